#pragma once
// Typed arrays, external references, virtual slots, global references and multiports.
#include "kt_allocation.h"
#include "kt_runtime.h"
#include "kt_system.h"
#include "kt_globals.h"

#include <type_traits>
#include <typeinfo>

// ---- typed arrays ----------------------------------------------------------
// KT_ARRAY_ + the letters of its index form, over an element type T given twice. The base
// holds the sets and the elements; this layer builds elements and hands them out as T.

#define KT_ARRAY_FORM(L, PARAMS, ARGS)                                              \
    template <class T, class T2>                                                    \
    class KT_ARRAY_##L : public KT_BASE_##L {                                       \
    public:                                                                         \
        KT_ARRAY_##L() = default;                                                   \
        KT_ARRAY_##L(const KT_ARRAY_##L& o);                                        \
        ~KT_ARRAY_##L() override;                                                   \
        static void operator delete(void* p);                                       \
        static void operator delete(void*, void*) noexcept {}                       \
        KT_ARRAY_##L& operator=(const KT_ARRAY_##L& o);                             \
        KT_ARRAY_##L& operator*();                                                  \
        KT_ARRAY_##L& v();                                                          \
        T& operator() PARAMS;                                                       \
        KT_Type* NewElement() override;                                             \
        bool HoldsBranches() const override;                                        \
        using element_type = T;                                                     \
    };                                                                              \
    /* Out of line, like the links' members: MinGW exports no member defined */    \
    /* inside a class template. */                                                  \
    template <class T, class T2>                                                    \
    KT_ARRAY_##L<T, T2>::KT_ARRAY_##L(const KT_ARRAY_##L& o) : KT_BASE_##L(o)       \
    {                                                                               \
    }                                                                               \
    template <class T, class T2>                                                    \
    KT_ARRAY_##L<T, T2>::~KT_ARRAY_##L() = default;                                 \
    template <class T, class T2>                                                    \
    void KT_ARRAY_##L<T, T2>::operator delete(void* p)                              \
    {                                                                               \
        HostDelete(p);                                                              \
    }                                                                               \
    template <class T, class T2>                                                    \
    KT_ARRAY_##L<T, T2>& KT_ARRAY_##L<T, T2>::operator=(const KT_ARRAY_##L& o)      \
    {                                                                               \
        KT_BASE_##L::operator=(o);                                                  \
        return *this;                                                               \
    }                                                                               \
    template <class T, class T2>                                                    \
    KT_ARRAY_##L<T, T2>& KT_ARRAY_##L<T, T2>::operator*()                           \
    {                                                                               \
        return *this;                                                               \
    }                                                                               \
    template <class T, class T2>                                                    \
    KT_ARRAY_##L<T, T2>& KT_ARRAY_##L<T, T2>::v()                                   \
    {                                                                               \
        return *this;                                                               \
    }                                                                               \
    template <class T, class T2>                                                    \
    T& KT_ARRAY_##L<T, T2>::operator() PARAMS                                       \
    {                                                                               \
        return *static_cast<T*>(this->Find ARGS);                                   \
    }                                                                               \
    template <class T, class T2>                                                    \
    KT_Type* KT_ARRAY_##L<T, T2>::NewElement()                                      \
    {                                                                               \
        return kt::HostCreate<T>();                                                 \
    }                                                                               \
    template <class T, class T2>                                                    \
    bool KT_ARRAY_##L<T, T2>::HoldsBranches() const                                 \
    {                                                                               \
        return std::is_base_of_v<KT_Container, T> || std::is_base_of_v<KT_Matrix, T>; \
    }

KT_ARRAY_FORM(I, (int a), (a))
KT_ARRAY_FORM(S, (const char* a), (a))
KT_ARRAY_FORM(II, (int a, int b), (a, b))
KT_ARRAY_FORM(IS, (int a, const char* b), (a, b))
KT_ARRAY_FORM(SI, (const char* a, int b), (a, b))
KT_ARRAY_FORM(SS, (const char* a, const char* b), (a, b))
KT_ARRAY_FORM(III, (int a, int b, int c), (a, b, c))
KT_ARRAY_FORM(SII, (const char* a, int b, int c), (a, b, c))
KT_ARRAY_FORM(SIS, (const char* a, int b, const char* c), (a, b, c))
KT_ARRAY_FORM(SSS, (const char* a, const char* b, const char* c), (a, b, c))
KT_ARRAY_FORM(SISS, (const char* a, int b, const char* c, const char* d), (a, b, c, d))
// The base library's component-attribute arrays (substream, component, attribute).
KT_ARRAY_FORM(ISS, (int a, const char* b, const char* c), (a, b, c))
#undef KT_ARRAY_FORM

namespace kt {
// The type id that links and slots report for T: arrays share the runtime's array id.
template <class T>
const char* TypeIdOf()
{
    if constexpr (std::is_base_of_v<KT_Matrix, T>) return KT_Matrix::KT_ContainerId();
    else if constexpr (std::is_base_of_v<KT_MULTIPORT_BaseType, T>) return KT_MULTIPORT_BaseType::KT_ContainerId();
    else return T::KT_ContainerId();
}

// A new T in storage from the runtime allocator, built as a slot's default object is: arrays
// and multiports without flag, everything else with true. Null when there is no storage.
template <class T>
KT_Type* NewDefaultObject()
{
    if constexpr (std::is_base_of_v<KT_Matrix, T> || std::is_base_of_v<KT_MULTIPORT_BaseType, T>) {
        void* p = HostNew(sizeof(T));
        if (!p) return nullptr;
        try {
            return ::new (p) T();
        } catch (...) {
            HostDelete(p);
            throw;
        }
    } else {
        return HostCreate<T>();
    }
}
}  // namespace kt

// ---- links -----------------------------------------------------------------

template <class T>
class KT_External : public KT_ExternalBase {
public:
    KT_External();
    KT_External(const KT_External& o);
    ~KT_External() override;
    static void operator delete(void* p);
    static void operator delete(void*, void*) noexcept {}
    KT_External& operator=(const KT_External& o);
    T& operator*();
    const char* ExternalTypeName() const override;
    using element_type = T;

private:
    // How the runtime makes a T for a model run alone, whose enclosing block has none.
    static inline int s_standIn = kt::RegisterStandInMaker(typeid(KT_External).name(), &kt::NewDefaultObject<T>);
};

template <class T>
class KT_Virtual : public KT_VirtualBase {
public:
    KT_Virtual();
    ~KT_Virtual() override;
    static void operator delete(void* p);
    static void operator delete(void*, void*) noexcept {}
    KT_Virtual& operator=(const KT_Virtual& o);
    T& operator*();
    KT_Type* NewDefaultVirtual() override;
    const char* VirtualBaseType() const override;
    using element_type = T;
};

template <class T>
class KT_Global : public KT_GlobalBase {
public:
    KT_Global();
    KT_Global(const KT_Global& o);
    ~KT_Global() override;
    static void operator delete(void* p);
    static void operator delete(void*, void*) noexcept {}
    KT_Global& operator=(const KT_Global& o);
    T& operator*();
    KT_Type* NewDefaultGlobal() override;
    using element_type = T;
};

// ---- global-structure references ----------------------------------------------
// A reference to a global structure of type S, itself a string parameter holding its name.

template <class S>
class KT_GLOBALSTRUCTUREREFNAME : public KT_GlobalStructureRefBase {
public:
    KT_GLOBALSTRUCTUREREFNAME();
    ~KT_GLOBALSTRUCTUREREFNAME() override;
    static void operator delete(void* p);
    static void operator delete(void*, void*) noexcept {}
    KT_GLOBALSTRUCTUREREFNAME& operator=(const KT_GLOBALSTRUCTUREREFNAME& o);
    S& operator*();
    operator S&();
    KT_ModelType* CreateDummyInstance() override;
    bool CheckCompatibleStructureType(KT_ModelType* model) override;
    using element_type = S;
};

// ---- multiports --------------------------------------------------------------

template <class P>
class KT_MULTIPORT : public KT_MULTIPORT_BaseType {
public:
    KT_MULTIPORT();
    ~KT_MULTIPORT() override;
    static void operator delete(void* p);
    static void operator delete(void*, void*) noexcept {}
    KT_MULTIPORT& operator=(const KT_MULTIPORT& o);
    KT_MULTIPORT& operator*();

    KT_PortType* CreateConnectionPort(const char* name, unsigned context) override;
    KT_PortType* FindConnectionPort(const char* name) override;
    int PortCount(bool) override;
    KT_Type* GetPort(int& index, bool) override;
    void DumpStructure() override;

    KT_ARRAY_S<P, P> CONNECTION;
};

// Members out of line, so that an explicit instantiation emits (and exports) them all: MinGW
// exports no member defined inside a class template, and the other modules reach them through
// the exported instantiations.
template <class T>
KT_External<T>::KT_External() : KT_ExternalBase(nullptr)
{
    (void)s_standIn;  // naming the maker makes it register with the instantiation
}
template <class T>
KT_External<T>::KT_External(const KT_External& o) : KT_ExternalBase(o)
{
}
template <class T>
KT_External<T>::~KT_External() = default;
template <class T>
void KT_External<T>::operator delete(void* p)
{
    HostDelete(p);
}
template <class T>
KT_External<T>& KT_External<T>::operator=(const KT_External& o)
{
    KT_ExternalBase::operator=(o);
    return *this;
}
template <class T>
T& KT_External<T>::operator*()
{
    return *static_cast<T*>(ExternalLink());
}
template <class T>
const char* KT_External<T>::ExternalTypeName() const
{
    return kt::TypeIdOf<T>();
}
template <class T>
KT_Virtual<T>::KT_Virtual()
{
    InitializeSystemAttributes();
}
template <class T>
KT_Virtual<T>::~KT_Virtual() = default;
template <class T>
void KT_Virtual<T>::operator delete(void* p)
{
    HostDelete(p);
}
template <class T>
KT_Virtual<T>& KT_Virtual<T>::operator=(const KT_Virtual& o)
{
    KT_VirtualBase::operator=(o);
    return *this;
}
template <class T>
T& KT_Virtual<T>::operator*()
{
    return *static_cast<T*>(VirtualLink());
}
template <class T>
KT_Type* KT_Virtual<T>::NewDefaultVirtual()
{
    return kt::NewDefaultObject<T>();
}
template <class T>
const char* KT_Virtual<T>::VirtualBaseType() const
{
    return kt::TypeIdOf<T>();
}
template <class T>
KT_Global<T>::KT_Global() : KT_GlobalBase(nullptr)
{
}
template <class T>
KT_Global<T>::KT_Global(const KT_Global& o) : KT_GlobalBase(o)
{
}
template <class T>
KT_Global<T>::~KT_Global() = default;
template <class T>
void KT_Global<T>::operator delete(void* p)
{
    HostDelete(p);
}
template <class T>
KT_Global<T>& KT_Global<T>::operator=(const KT_Global& o)
{
    KT_GlobalBase::operator=(o);
    return *this;
}
template <class T>
T& KT_Global<T>::operator*()
{
    return *static_cast<T*>(GlobalLink());
}
template <class T>
KT_Type* KT_Global<T>::NewDefaultGlobal()
{
    return kt::HostCreate<T>();
}
template <class S>
KT_GLOBALSTRUCTUREREFNAME<S>::KT_GLOBALSTRUCTUREREFNAME() : KT_GlobalStructureRefBase(nullptr)
{
}
template <class S>
KT_GLOBALSTRUCTUREREFNAME<S>::~KT_GLOBALSTRUCTUREREFNAME() = default;
template <class S>
void KT_GLOBALSTRUCTUREREFNAME<S>::operator delete(void* p)
{
    HostDelete(p);
}
template <class S>
KT_GLOBALSTRUCTUREREFNAME<S>& KT_GLOBALSTRUCTUREREFNAME<S>::operator=(const KT_GLOBALSTRUCTUREREFNAME& o)
{
    KT_GlobalStructureRefBase::operator=(o);
    return *this;
}
template <class S>
S& KT_GLOBALSTRUCTUREREFNAME<S>::operator*()
{
    return *static_cast<S*>(Dereference());
}
template <class S>
KT_GLOBALSTRUCTUREREFNAME<S>::operator S&()
{
    return *static_cast<S*>(Dereference());
}
// No reference is taken: the runtime owns what it asked for.
template <class S>
KT_ModelType* KT_GLOBALSTRUCTUREREFNAME<S>::CreateDummyInstance()
{
    return kt::HostCreate<S>();
}
template <class S>
bool KT_GLOBALSTRUCTUREREFNAME<S>::CheckCompatibleStructureType(KT_ModelType* model)
{
    return model && model->ContainerDerivesFrom(S::KT_ContainerId());
}
template <class P>
KT_MULTIPORT<P>::KT_MULTIPORT()
{
    CONNECTION.AddProperty(this, "CONNECTION", "Active Multiport connections", 0, false);
    CONNECTION.SetDim(m_connections);
}
template <class P>
KT_MULTIPORT<P>::~KT_MULTIPORT() = default;
template <class P>
void KT_MULTIPORT<P>::operator delete(void* p)
{
    HostDelete(p);
}
template <class P>
KT_MULTIPORT<P>& KT_MULTIPORT<P>::operator=(const KT_MULTIPORT& o)
{
    KT_MULTIPORT_BaseType::operator=(o);
    CONNECTION = o.CONNECTION;
    return *this;
}
template <class P>
KT_MULTIPORT<P>& KT_MULTIPORT<P>::operator*()
{
    return *this;
}
template <class P>
KT_PortType* KT_MULTIPORT<P>::CreateConnectionPort(const char* name, unsigned context)
{
    CONNECTION.SetDirection(Direction());
    if (IsToBeExported()) CONNECTION.HostPortType(KT_Type::HostPortType());
    else CONNECTION.UnsetIsToBeExported();
    KT_StrSetValue names(m_connections.v());
    names += name;
    KT_Value value(names, static_cast<int>(context));
    m_connections.Assign(&value);
    return FindConnectionPort(name);
}
template <class P>
KT_PortType* KT_MULTIPORT<P>::FindConnectionPort(const char* name)
{
    return static_cast<P*>(CONNECTION.Find(name));
}
template <class P>
int KT_MULTIPORT<P>::PortCount(bool)
{
    return CONNECTION.PortCount(false) + 1;
}
template <class P>
KT_Type* KT_MULTIPORT<P>::GetPort(int& index, bool)
{
    --index;
    if (index < 0) return this;
    return CONNECTION.GetPort(index, false);
}
template <class P>
void KT_MULTIPORT<P>::DumpStructure()
{
    KT_PortType::DumpStructure();
}

// ---- null-safe access for the generated code ---------------------------------
// A lookup that finds nothing yields null, never a reference to nothing; the passes
// and assignments turn that into a failed pass or a skipped statement.
namespace kt {

template <class T>
T* ptr(T& x)
{
    return &x;
}
template <class T>
T* ptr(T* x)
{
    return x;
}
template <class T>
T* ptr(KT_Global<T>& g)
{
    return static_cast<T*>(g.GlobalLink());
}
template <class T>
T* ptr(KT_External<T>& e)
{
    return static_cast<T*>(e.ExternalLink());
}
template <class T>
T* ptr(KT_Virtual<T>& v)
{
    return static_cast<T*>(v.VirtualLink());
}
template <class S>
S* ptr(KT_GLOBALSTRUCTUREREFNAME<S>& r)
{
    return static_cast<S*>(r.Dereference());
}

// An element of a typed array by its indices (a name per string index, a number per integer
// index), or null when the array or the element does not exist (the runtime journals the miss).
template <class A, class... I>
auto at(A* array, I... idx) -> typename A::element_type*
{
    return array ? static_cast<typename A::element_type*>(array->Find(idx...)) : nullptr;
}
template <class A, class... I>
auto at(A& array, I... idx)
{
    return at(ptr(array), idx...);
}

// Member of an object that may be absent.
template <class O, class M>
M* mem(O* obj, M O::*member)
{
    return obj ? &(obj->*member) : nullptr;
}

}  // namespace kt
