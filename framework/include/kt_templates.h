/*
 * These templates put a static type T over untyped base classes: the bases handle the elements or
 * the link, and the templates add the casts, the creation of T objects and the reported type ids.
 * A multiport builds on this by keeping its ports in a string-indexed array dimensioned by the set
 * of its connection names. Lookups and links can yield null; kt::ptr, kt::at and kt::mem pass that
 * null along a chain of accesses, while operator* on a link and operator() on an array dereference
 * without a test.
 */
#pragma once
// Typed arrays, external references, virtual slots, global references and multiports.
#include "kt_host.h"
#include "kt_runtime.h"

#include <type_traits>

// ---- typed arrays ----------------------------------------------------------

template <class T, class T2>
class KT_ARRAY_I : public KT_BASE_I {
public:
    KT_ARRAY_I() = default;
    KT_ARRAY_I(const KT_ARRAY_I& o) : KT_BASE_I(o) {}
    ~KT_ARRAY_I() override;
    static void operator delete(void* p) { HostDelete(p); }
    // Counterpart of placement new, called if a constructor throws. It does nothing because the
    // storage belongs to whoever supplied it: NewDefaultVirtual, for one, frees its block itself,
    // and releasing it here too would free it twice.
    static void operator delete(void*, void*) noexcept {}
    KT_ARRAY_I& operator=(const KT_ARRAY_I& o)
    {
        KT_BASE_I::operator=(o);
        return *this;
    }
    KT_ARRAY_I& operator*() { return *this; }
    KT_ARRAY_I& v() { return *this; }
    // Requires that the element exists, since the result of Find is dereferenced untested; kt::at
    // is the form for an index that may be absent.
    T& operator()(int i) { return *static_cast<T*>(Find(i)); }
    KT_Type* NewElement() override { return kt::HostCreate<T>(); }
    using element_type = T;
};

template <class T, class T2>
class KT_ARRAY_S : public KT_BASE_S {
public:
    KT_ARRAY_S() = default;
    KT_ARRAY_S(const KT_ARRAY_S& o) : KT_BASE_S(o) {}
    ~KT_ARRAY_S() override;
    static void operator delete(void* p) { HostDelete(p); }
    static void operator delete(void*, void*) noexcept {}
    KT_ARRAY_S& operator=(const KT_ARRAY_S& o)
    {
        KT_BASE_S::operator=(o);
        return *this;
    }
    KT_ARRAY_S& operator*() { return *this; }
    KT_ARRAY_S& v() { return *this; }
    T& operator()(const char* s) { return *static_cast<T*>(Find(s)); }
    KT_Type* NewElement() override { return kt::HostCreate<T>(); }
    using element_type = T;
};

namespace kt {
// The type id that links and slots report for T: arrays share the runtime's array id.
template <class T>
const char* TypeIdOf()
{
    // The base classes are tested first, so that any array or multiport type gives the shared id
    // of its family, whatever its element type.
    if constexpr (std::is_base_of_v<KT_Matrix, T>) return KT_Matrix::KT_ContainerId();
    else if constexpr (std::is_base_of_v<KT_MULTIPORT_BaseType, T>) return KT_MULTIPORT_BaseType::KT_ContainerId();
    else return T::KT_ContainerId();
}
}  // namespace kt

// ---- links -----------------------------------------------------------------

template <class T>
class KT_External : public KT_ExternalBase {
public:
    KT_External() : KT_ExternalBase(nullptr) {}
    KT_External(const KT_External& o) : KT_ExternalBase(o) {}
    ~KT_External() override;
    static void operator delete(void* p) { HostDelete(p); }
    static void operator delete(void*, void*) noexcept {}
    KT_External& operator=(const KT_External& o)
    {
        KT_ExternalBase::operator=(o);
        return *this;
    }
    T& operator*() { return *static_cast<T*>(ExternalLink()); }
    const char* ExternalTypeName() const override { return kt::TypeIdOf<T>(); }
    using element_type = T;
};

template <class T>
class KT_Virtual : public KT_VirtualBase {
public:
    // Called from this constructor rather than left to the base, so that any virtual call it makes
    // reaches the overrides of this class.
    KT_Virtual() { InitializeSystemAttributes(); }
    ~KT_Virtual() override;
    static void operator delete(void* p) { HostDelete(p); }
    static void operator delete(void*, void*) noexcept {}
    KT_Virtual& operator=(const KT_Virtual& o)
    {
        KT_VirtualBase::operator=(o);
        return *this;
    }
    // The cast is unchecked: the linked object must really be a T, and the link must not be null.
    T& operator*() { return *static_cast<T*>(VirtualLink()); }
    KT_Type* NewDefaultVirtual() override
    {
        // Arrays and multiports are constructed in place in host memory, which their operator
        // delete later returns with HostDelete. Other types go through HostCreate.
        if constexpr (std::is_base_of_v<KT_Matrix, T> || std::is_base_of_v<KT_MULTIPORT_BaseType, T>) {
            void* p = HostNew(sizeof(T));
            if (!p) return nullptr;
            try {
                return new (p) T();
            } catch (...) {
                // The block is not yet owned by any object, so it has to be returned here before
                // the exception travels on.
                HostDelete(p);
                throw;
            }
        } else {
            return kt::HostCreate<T>();
        }
    }
    const char* VirtualBaseType() const override { return kt::TypeIdOf<T>(); }
    using element_type = T;
};

template <class T>
class KT_Global : public KT_GlobalBase {
public:
    KT_Global() : KT_GlobalBase(nullptr) {}
    KT_Global(const KT_Global& o) : KT_GlobalBase(o) {}
    ~KT_Global() override;
    static void operator delete(void* p) { HostDelete(p); }
    static void operator delete(void*, void*) noexcept {}
    KT_Global& operator=(const KT_Global& o)
    {
        KT_GlobalBase::operator=(o);
        return *this;
    }
    T& operator*() { return *static_cast<T*>(GlobalLink()); }
    KT_Type* NewDefaultGlobal() override { return kt::HostCreate<T>(); }
    using element_type = T;
};

// ---- multiports --------------------------------------------------------------

template <class P>
class KT_MULTIPORT : public KT_MULTIPORT_BaseType {
public:
    KT_MULTIPORT()
    {
        CONNECTION.AddProperty(this, "CONNECTION", "Active Multiport connections", 0, false);
        // m_connections is a member of the base class and therefore already constructed when the
        // array is tied to it.
        CONNECTION.SetDim(m_connections);
    }
    ~KT_MULTIPORT() override;
    static void operator delete(void* p) { HostDelete(p); }
    static void operator delete(void*, void*) noexcept {}
    KT_MULTIPORT& operator=(const KT_MULTIPORT& o)
    {
        KT_MULTIPORT_BaseType::operator=(o);
        CONNECTION = o.CONNECTION;
        return *this;
    }
    KT_MULTIPORT& operator*() { return *this; }

    KT_PortType* CreateConnectionPort(const char* name, unsigned context) override
    {
        // Direction and export settings are in place before the assignment below changes the set
        // that dimensions CONNECTION.
        CONNECTION.SetDirection(Direction());
        if (IsToBeExported()) CONNECTION.HostPortType(KT_Type::HostPortType());
        else CONNECTION.UnsetIsToBeExported();
        // Starts from the current names, so that assigning the enlarged set keeps the existing
        // connections.
        KT_StrSetValue names(m_connections.v());
        names += name;
        KT_Value value(names, static_cast<int>(context));
        m_connections.Assign(&value);
        return FindConnectionPort(name);
    }
    KT_PortType* FindConnectionPort(const char* name) override { return static_cast<P*>(CONNECTION.Find(name)); }
    // The extra one is the multiport itself, which GetPort returns for index 0.
    int PortCount(bool) override { return CONNECTION.PortCount(false) + 1; }
    KT_Type* GetPort(int& index, bool) override
    {
        // Index 0 becomes -1 and selects the multiport; index 3 becomes 2 and is looked up in
        // CONNECTION. The index is a reference, so the caller sees the decrement.
        --index;
        if (index < 0) return this;
        return CONNECTION.GetPort(index, false);
    }

    KT_ARRAY_S<P, P> CONNECTION;
};

// Destructors out of line, so that an explicit instantiation emits (and exports) them.
template <class T, class T2>
KT_ARRAY_I<T, T2>::~KT_ARRAY_I() = default;
template <class T, class T2>
KT_ARRAY_S<T, T2>::~KT_ARRAY_S() = default;
template <class T>
KT_External<T>::~KT_External() = default;
template <class T>
KT_Virtual<T>::~KT_Virtual() = default;
template <class T>
KT_Global<T>::~KT_Global() = default;
template <class P>
KT_MULTIPORT<P>::~KT_MULTIPORT() = default;

// ---- null-safe access for the generated code ---------------------------------
// A lookup that finds nothing yields null, never a reference to nothing; the passes
// and assignments turn that into a failed pass or a skipped statement.
namespace kt {

// Turns an object, a pointer or a link into a plain pointer. The overloads for links are more
// specialized than this one, so a link gives its target and not its own address.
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

// The null test lets a failed earlier step pass through, so lookups can be nested without checks
// between them.
template <class A>
auto at(A* array, const char* s) -> typename A::element_type*
{
    return array ? static_cast<typename A::element_type*>(array->Find(s)) : nullptr;
}
template <class A>
auto at(A* array, int i) -> typename A::element_type*
{
    return array ? static_cast<typename A::element_type*>(array->Find(i)) : nullptr;
}
template <class A, class I>
auto at(A& array, I i)
{
    // ptr returns a temporary pointer, which cannot bind to A&, so this call picks one of the
    // pointer overloads and does not recurse.
    return at(ptr(array), i);
}

// Member of an object that may be absent.
template <class O, class M>
M* mem(O* obj, M O::*member)
{
    // Without the test, a null object plus the member's offset could give a pointer that is not
    // null and would slip past later checks.
    return obj ? &(obj->*member) : nullptr;
}

}  // namespace kt
