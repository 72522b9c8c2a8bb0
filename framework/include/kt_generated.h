#pragma once
// The shape every generated class shares. A class file states only its items (a .def table),
// its assignments and its equations; this template and kt_class_body.inc do the rest.
#include "kt_globals_table.h"
#include "kt_passes.h"

#define KT_UNPAREN(...) __VA_ARGS__

namespace kt {

template <class Self, class Base>
class Generated : public Base {
public:
    using BaseType = Base;

    explicit Generated(bool) : Base(false) {}
    Generated(const Generated&) = delete;
    Generated& operator=(const Generated& o)
    {
        Base::operator=(o);
        return *this;
    }

    const char* KT_DefaultDESCRIPTION() const override { return Self::KT_ContainerId(); }

    bool ContainerDerivesFrom(const char* text) override
    {
        if (XRValue::CompareCI(Self::KT_ContainerId(), text) == 0) return true;
        return Base::ContainerDerivesFrom(text);
    }

    int Residuals(double*, int, int) override { return 0; }
    int Jacobian(double*, int, int) override { return 0; }

    long ExecuteAssignments(int level, int context) override { return self().ExecuteAssignments0(level, context, 0); }

    // Counting pass.
    int SetUpEquations() override
    {
        int base = Base::SetUpEquations();
        if (base < 0) return base;
        Self& s = self();
        s.m_nFirstGroup = KT_ModelType::m_stLastGroup;
        s.m_nLocalEqns = 0;
        int count = base;
        CountPass<Self> pass(s, count, s.m_nFirstGroup);
        s.Equations(pass);
        if (pass.failed) return -1;
        s.m_nLocalEqns = count - base;
        return this->SetLocalEqnCount(count);
    }

    // Symbolic pass; reads the first group the counting pass stored.
    int JacPattern(int*& p, int*& q, KT_EquationType** r) override
    {
        this->ResetExpressions();
        int count = Base::JacPattern(p, q, r);
        Self& s = self();
        int* start = p;
        SymbolicPass<Self> pass(s, p, q, count, s.m_nFirstGroup);
        s.Equations(pass);
        s.m_nLocalNonZeros = static_cast<int>(p - start);
        if (pass.failed) return -1;
        return count;
    }

protected:
    // The class's assignment routine: base first, global defaults once, then the index
    // sets in pass 0, the other assignments once, the index sets again in pass 1.
    long RunAssignments(int level, int context)
    {
        long status = Base::ExecuteAssignments(level - 1, context);
        Self& s = self();
        Assigner a(s, level, context);
        s.AssignGlobalDefaults(a);
        int pass = 0;
        for (;;) {
            s.IndexSets(a, pass);
            int noted = pass++;
            if (noted != 0) break;
            s.Assignments(a);
        }
        return status;
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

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

// Out-of-line members of a generated class: its destructor (so its table lives here) and
// the two instantiations of its one equation description.
#define KT_DEFINE_CLASS(CLS)                                              \
    CLS::~CLS() = default;                                                \
    template void CLS::Equations<kt::CountPass<CLS>>(kt::CountPass<CLS>&); \
    template void CLS::Equations<kt::SymbolicPass<CLS>>(kt::SymbolicPass<CLS>&);
