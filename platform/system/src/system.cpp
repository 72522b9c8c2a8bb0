#include "kt_system.h"

#include <iterator>

namespace kt {
GenericResults& GenericModelResults()
{
    static GenericResults r;
    return r;
}
}  // namespace kt

#define KT_SYSTEM_GENERIC_BASE(NAME, BASE, ID)                                              \
    NAME::NAME(bool) { m_componentList.SetIdentity(this, "COMPONENTLIST", nullptr, 0); }    \
    NAME::~NAME() = default;                                                                \
    NAME& NAME::operator=(const NAME& o)                                                    \
    {                                                                                       \
        BASE::operator=(o);                                                                 \
        m_componentList.SetRaw(o.m_componentList.Raw());                                   \
        return *this;                                                                       \
    }                                                                                       \
    const char* NAME::KT_ContainerId() { return ID; }                                       \
    const char* NAME::KT_DefaultDESCRIPTION() const { return KT_ContainerId(); }            \
    bool NAME::ContainerDerivesFrom(const char* text) { return XRValue::CompareCI(KT_ContainerId(), text) == 0; }
KT_SYSTEM_GENERIC_BASE(KT_GENERICMODEL, KT_ModelTypeEx, "Model GENERICMODEL\tV7.2")
KT_SYSTEM_GENERIC_BASE(KT_GENERICPORT, KT_PortTypeEx, "Port GENERICPORT\tV7.2")
KT_SYSTEM_GENERIC_BASE(KT_GENERICSTRUCTURE, KT_StructureTypeEx, "Structure GENERICSTRUCTURE\tV7.2")
#undef KT_SYSTEM_GENERIC_BASE

long KT_GENERICMODEL::ExecuteAssignments(int level, int context)
{
    if (kt::Recording()) {
        kt::Event e{kt::Event::Note, kt::CurrentPhase()};
        e.model = this;
        e.text = "base assignments";
        e.a = level;
        e.b = context;
        kt::Record(std::move(e));
    }
    return kt::GenericModelResults().assign;
}

int KT_GENERICMODEL::SetUpEquations() { return kt::GenericModelResults().count; }
int KT_GENERICMODEL::JacPattern(int*&, int*&, KT_EquationType**) { return kt::GenericModelResults().symbolic; }


KT_CONNECTION::KT_CONNECTION(bool) {}
KT_CONNECTION::~KT_CONNECTION() = default;
const char* KT_CONNECTION::KT_ContainerId() { return "Model CONNECTION\tV7.2"; }

// ---- array bases of two to four indices -------------------------------------------

namespace {
KT_Matrix::Key MakeKey(int i) { return {nullptr, i}; }
KT_Matrix::Key MakeKey(const char* s) { return {s ? s : "", 0}; }
}  // namespace

#define KT_SYSTEM_ARRAY_BASE(L, FIND_PARAMS, DIM_PARAMS, KEYS, SETS)       \
    KT_BASE_##L::~KT_BASE_##L() = default;                                 \
    void KT_BASE_##L::SetDim DIM_PARAMS                                    \
    {                                                                      \
        KT_Set* sets[] = {KT_UNPAREN_SYS SETS};                            \
        SetDimSets(sets, static_cast<int>(std::size(sets)));               \
    }                                                                      \
    KT_Type* KT_BASE_##L::Find FIND_PARAMS                                 \
    {                                                                      \
        const Key keys[] = {KT_UNPAREN_SYS KEYS};                          \
        return FindKeys(keys, static_cast<int>(std::size(keys)));          \
    }
#define KT_UNPAREN_SYS_(...) __VA_ARGS__
#define KT_UNPAREN_SYS KT_UNPAREN_SYS_
KT_SYSTEM_ARRAY_BASE(II, (int a, int b), (KT_Set & a, KT_Set& b), (MakeKey(a), MakeKey(b)), (&a, &b))
KT_SYSTEM_ARRAY_BASE(IS, (int a, const char* b), (KT_Set & a, KT_Set& b), (MakeKey(a), MakeKey(b)), (&a, &b))
KT_SYSTEM_ARRAY_BASE(SI, (const char* a, int b), (KT_Set & a, KT_Set& b), (MakeKey(a), MakeKey(b)), (&a, &b))
KT_SYSTEM_ARRAY_BASE(SS, (const char* a, const char* b), (KT_Set & a, KT_Set& b), (MakeKey(a), MakeKey(b)), (&a, &b))
KT_SYSTEM_ARRAY_BASE(III, (int a, int b, int c), (KT_Set & a, KT_Set& b, KT_Set& c), (MakeKey(a), MakeKey(b), MakeKey(c)),
                     (&a, &b, &c))
KT_SYSTEM_ARRAY_BASE(SII, (const char* a, int b, int c), (KT_Set & a, KT_Set& b, KT_Set& c),
                     (MakeKey(a), MakeKey(b), MakeKey(c)), (&a, &b, &c))
KT_SYSTEM_ARRAY_BASE(SIS, (const char* a, int b, const char* c), (KT_Set & a, KT_Set& b, KT_Set& c),
                     (MakeKey(a), MakeKey(b), MakeKey(c)), (&a, &b, &c))
KT_SYSTEM_ARRAY_BASE(SSS, (const char* a, const char* b, const char* c), (KT_Set & a, KT_Set& b, KT_Set& c),
                     (MakeKey(a), MakeKey(b), MakeKey(c)), (&a, &b, &c))
KT_SYSTEM_ARRAY_BASE(SISS, (const char* a, int b, const char* c, const char* d),
                     (KT_Set & a, KT_Set& b, KT_Set& c, KT_Set& d), (MakeKey(a), MakeKey(b), MakeKey(c), MakeKey(d)),
                     (&a, &b, &c, &d))
KT_SYSTEM_ARRAY_BASE(ISS, (int a, const char* b, const char* c), (KT_Set & a, KT_Set& b, KT_Set& c),
                     (MakeKey(a), MakeKey(b), MakeKey(c)), (&a, &b, &c))
#undef KT_SYSTEM_ARRAY_BASE
