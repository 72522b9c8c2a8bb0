#include "kt_system_domain.h"

#include <climits>
#include <cmath>

KT_STRING_OPTION_IMPL(KT_DISCRETIZATIONMETHODPARAM_DOMAIN, "BFD1", "BFD1\"")

namespace {

// The runtime's model bases declare nothing of their own; the system's generic bases do.
template <class Base, class Self>
void ConstructBase(Self& self)
{
    if constexpr (requires { self.Base::Construct(); }) self.Base::Construct();
}

// What a slot holds is whatever array a derived class bound, or the slot's default array.
KT_BASE_I* ArrayIn(KT_VirtualBase& slot) { return dynamic_cast<KT_BASE_I*>(slot.VirtualLink()); }

}  // namespace

#define TANDREL_NO_MEMBER(NAME, MEMBER, ...)

// Identity, construction, destruction, type test.
#define TANDREL_MODEL(NAME, BASE, ARGS, ID)                                             \
    NAME::NAME(bool flag) : BASE ARGS                                                   \
    {                                                                                   \
        if (flag) Construct();                                                          \
    }                                                                                   \
    NAME::~NAME() = default;                                                            \
    const char* NAME::KT_ContainerId() { return ID; }                                   \
    const char* NAME::KT_DefaultDESCRIPTION() const { return ID; }                      \
    bool NAME::ContainerDerivesFrom(const char* text)                                   \
    {                                                                                   \
        return XRValue::CompareCI(ID, text) == 0 || BASE::ContainerDerivesFrom(text);   \
    }
#define TANDREL_ITEM TANDREL_NO_MEMBER
#define TANDREL_PLAIN TANDREL_NO_MEMBER
#define TANDREL_END(NAME)
#include "system_models.def"
#include "domain_models.def"
#undef TANDREL_MODEL
#undef TANDREL_ITEM
#undef TANDREL_PLAIN
#undef TANDREL_END

// Declarations: the base's first, then the members in order.
#define TANDREL_MODEL(NAME, BASE, ARGS, ID) \
    void NAME::Construct()                  \
    {                                       \
        ConstructBase<BASE>(*this);
#define TANDREL_REGISTER(NAME, MEMBER, TYPE, DESC, LABEL) MEMBER.AddProperty(this, #MEMBER, DESC, 0, false);
#define TANDREL_ITEM TANDREL_REGISTER
#define TANDREL_PLAIN TANDREL_REGISTER
#define TANDREL_END(NAME) }
#include "system_models.def"
#include "domain_models.def"
#undef TANDREL_MODEL
#undef TANDREL_ITEM
#undef TANDREL_PLAIN
#undef TANDREL_END
#undef TANDREL_REGISTER

// Copy assignment, member by member.
#define TANDREL_MODEL(NAME, BASE, ARGS, ID) \
    NAME& NAME::operator=(const NAME& o)    \
    {                                       \
        BASE::operator=(o);
#define TANDREL_COPY(NAME, MEMBER, ...) MEMBER = o.MEMBER;
#define TANDREL_ITEM TANDREL_COPY
#define TANDREL_PLAIN TANDREL_COPY
#define TANDREL_END(NAME) \
    return *this;         \
    }
#include "system_models.def"
#include "domain_models.def"
#undef TANDREL_MODEL
#undef TANDREL_ITEM
#undef TANDREL_PLAIN
#undef TANDREL_END
#undef TANDREL_COPY
#undef TANDREL_NO_MEMBER

// ---- dimensions: each class sizes what it holds, then its base ---------------------------

void KT_GENERICSTREAM::SetDims() { KT_GENERICMODEL::SetDims(); }
void KT_CONTROLPORT::SetDims() { KT_GENERICPORT::SetDims(); }
void KT_SECTIONDATAMODEL::SetDims() { KT_GENERICMODEL::SetDims(); }

void KT_DOMAIN::SetDims()
{
    if (KT_BASE_I* sections = ArrayIn(SECTION)) sections->SetDim(SECTIONS);
    if (KT_BASE_I* locations = ArrayIn(VALUE)) locations->SetDim(NODES);
    KT_ModelTypeEx::SetDims();
}

// ---- node placement of the plain domain ---------------------------------------------------

namespace {

template <class T, class V>
void AssignTo(T* target, const V& value, int context, int level, int ordinal)
{
    if (!target) return;
    KT_Value v(value, context, level, ordinal);
    target->Assign(&v);
}

// Node intervals of a length at a preferred spacing: the nearest whole number, at least the two a
// first-order method needs; a spacing that gives no number (zero, negative) gives the two.
int UniformIntervals(double length, double spacing)
{
    const double ratio = length / spacing;
    if (!std::isfinite(ratio) || ratio < 2.0) return 2;
    return ratio >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ratio + 0.5);
}

}  // namespace

// One section over the whole length, its nodes spaced uniformly at the preferred spacing. By
// default the length is 1 and the spacing an eighth of it: nodes 0 to 8. Each value is read back
// from its property, so a value the holder or a user gave wins.
long KT_DOMAIN::ExecuteAssignments(int level, int context)
{
    const long status = KT_ModelTypeEx::ExecuteAssignments(level - 1, context);
    auto* length = dynamic_cast<KT_REALPARAMETER*>(LENGTH.VirtualLink());
    auto* spacing = dynamic_cast<KT_REALPARAMETER*>(SPACINGPREFERENCE.VirtualLink());
    AssignTo(length, 1.0, context, level, 1);
    if (length) AssignTo(spacing, length->v() * 0.125, context, level, 2);
    AssignTo(&HIGHESTORDERDERIVATIVE, 1, context, level, 3);
    AssignTo(&SECTIONS, KT_IntSetValue(1, 1), context, level, 4);
    const double total = length ? static_cast<double>(length->v()) : 0.0;
    const int intervals = UniformIntervals(total, spacing ? static_cast<double>(spacing->v()) : 0.0);
    AssignTo(&ENDNODE, intervals, context, level, 5);
    const int last = ENDNODE.v();
    AssignTo(&NODES, KT_IntSetValue(0, last), context, level, 6);
    // Past the first location that does not exist (a node set refused for its size) none follows.
    if (KT_BASE_I* locations = ArrayIn(VALUE))
        for (int i = 0; i <= last; ++i) {
            auto* x = dynamic_cast<KT_REALPARAMETER*>(locations->Find(i));
            if (!x) break;
            AssignTo(x, last > 0 ? total * i / last : 0.0, context, level, 7);
        }
    return status;
}

// Over the nodes of the domain the holder maps XDOMAIN to; nothing while there is none.
void KT_DISTRIBUTION1D::SetDims()
{
    if (auto* domain = dynamic_cast<KT_DOMAIN*>(XDOMAIN.ExternalLink())) {
        if (KT_BASE_I* values = ArrayIn(VALUE)) values->SetDim(domain->NODES);
        DDX.SetDim(domain->NODES);
    }
    KT_ModelTypeEx::SetDims();
}
