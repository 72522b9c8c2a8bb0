#pragma once
// The shape every generated class shares. A class file states only its items (a .def table),
// its assignments and its equations; kt_class_body.inc (in the class) and kt_class_impl.inc
// (in its source file) build the rest from the table, with the shared bodies below.
#include "kt_globals_table.h"
#include "kt_platform_arrays.h"
#include "kt_passes.h"

#define KT_UNPAREN(...) __VA_ARGS__

namespace kt {

// The bodies of the operations every generated class overrides, shared by all of them.
// Self is the class, Base its one base; the class's own members call these.

// Assignments: base first (one level down), global defaults once, then the index sets in
// pass 0, the other assignments once, the index sets again in pass 1; the base's status.
template <class Self, class Base>
long RunAssignments(Self& s, int level, int context)
{
    // What a section read after its last statement (a condition that was false, a read before a
    // return) built nothing: the next section's first statement does not take it.
    Assigner::sectionEnds();
    long status = s.Base::ExecuteAssignments(level - 1, context);
    Assigner a(s, level, context);
    a.sectionEnds();
    s.AssignGlobalDefaults(a);
    a.sectionEnds();
    int pass = 0;
    for (;;) {
        s.IndexSets(a, pass);
        a.sectionEnds();
        int noted = pass++;
        if (noted != 0) break;
        s.Assignments(a);
        a.sectionEnds();
    }
    return status;
}

// Counting pass.
template <class Self, class Base>
int CountEquations(Self& s)
{
    int base = s.Base::SetUpEquations();
    if (base < 0) return base;
    s.m_nFirstGroup = KT_ModelType::m_stLastGroup;
    s.m_nLocalEqns = 0;
    int count = base;
    CountPass<Self> pass(s, count, s.m_nFirstGroup);
    s.Equations(pass);
    if (pass.failed) return -1;
    s.m_nLocalEqns = count - base;
    return s.SetLocalEqnCount(count);
}

// Symbolic pass; reads the first group the counting pass stored.
template <class Self, class Base>
int StateEquations(Self& s, int*& p, int*& q, KT_EquationType** r)
{
    s.ResetExpressions();
    int count = s.Base::JacPattern(p, q, r);
    int* start = p;
    SymbolicPass<Self> pass(s, p, q, count, s.m_nFirstGroup);
    s.Equations(pass);
    s.m_nLocalNonZeros = static_cast<int>(p - start);
    if (pass.failed) return -1;
    return count;
}

template <class Self, class Base>
bool DerivesFrom(Self& s, const char* text)
{
    if (XRValue::CompareCI(Self::KT_ContainerId(), text) == 0) return true;
    return s.Base::ContainerDerivesFrom(text);
}

// Dimensions an array over its sets, each a set or a link to one, when the array and every set
// exist: an external or virtual whose object could not be made has nothing to dimension or to be
// dimensioned over (its refusal is journalled). Each link is followed once.
template <class A, class... S>
void DimensionOver(A* array, S*... sets)
{
    if (array && ((sets != nullptr) && ...)) array->SetDim(*sets...);
}
template <class A, class... S>
void Dimension(A& array, S&&... sets)
{
    DimensionOver(ptr(array), ptr(sets)...);
}

// Builds an object through its factory protocol: storage from the runtime, flag true, one reference.
template <class T>
T* Factory()
{
    T* obj = HostCreate<T>();
    if (obj) obj->AddRef();
    return obj;
}

}  // namespace kt

// Per-class exports: factory, property information and the two data words.
#define KT_DEFINE_EXPORTS(NAME, CLS)                                                           \
    namespace {                                                                                \
    int NAME##_propertyInfo = 0;                                                               \
    }                                                                                          \
    extern "C" CORVANE_API KT_ModelType* NAME##Factory() { return kt::Factory<CLS>(); }        \
    extern "C" CORVANE_API int* NAME##PropertyInfo() { return &NAME##_propertyInfo; }          \
    extern "C" CORVANE_API const int _Compatibility##NAME = 6;                                 \
    extern "C" CORVANE_API const int _JacData##NAME[23] = {22, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, \
                                                          0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The exported link and slot wrappers over a class or option type of the library: declared in its
// header, instantiated in its source file. (Variadic, so a template-id with a comma passes whole.)
#define KT_DECLARE_WRAPPERS(...)                                   \
    extern template class CORVANE_API KT_External<__VA_ARGS__>;    \
    extern template class CORVANE_API KT_Virtual<__VA_ARGS__>;
#define KT_DEFINE_WRAPPERS(...)                \
    template class KT_External<__VA_ARGS__>;   \
    template class KT_Virtual<__VA_ARGS__>;

// An input, output or input-output multiport class over a port type of the library; the model
// that declares it gives it its direction and export mark.
#define KT_DECLARE_MULTIPORT(NAME, PORT)                        \
    class CORVANE_API NAME : public KT_MULTIPORT<PORT> {        \
    public:                                                     \
        NAME();                                                 \
        ~NAME() override;                                       \
        static void operator delete(void* p) { HostDelete(p); } \
        static void operator delete(void*, void*) noexcept {}   \
        NAME& operator=(const NAME& o);                         \
        NAME& operator*();                                      \
    };                                                          \
    KT_DECLARE_WRAPPERS(NAME)
#define KT_DEFINE_MULTIPORT(NAME, PORT)          \
    NAME::NAME() = default;                      \
    NAME::~NAME() = default;                     \
    NAME& NAME::operator=(const NAME& o)         \
    {                                            \
        KT_MULTIPORT<PORT>::operator=(o);        \
        return *this;                            \
    }                                            \
    NAME& NAME::operator*() { return *this; }    \
    KT_DEFINE_WRAPPERS(NAME)

// The array a holder keeps a conditional sub-model in, with its wrappers. Declared extern: a
// holder's own copy of a member it calls would be hidden, and the linker would then hide the
// exported one of the explicit instantiation as well.
#define KT_DECLARE_ELEMENT_ARRAY(T)                     \
    extern template class CORVANE_API KT_ARRAY_I<T, T>; \
    KT_DECLARE_WRAPPERS(KT_ARRAY_I<T, T>)
#define KT_DEFINE_ELEMENT_ARRAY(T)                  \
    template class KT_ARRAY_I<T, T>;                \
    KT_DEFINE_WRAPPERS(KT_ARRAY_I<T, T>)
