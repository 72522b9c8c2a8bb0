#include "kt_system_domain.h"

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

// Over the nodes of the domain the holder maps XDOMAIN to; nothing while there is none.
void KT_DISTRIBUTION1D::SetDims()
{
    if (auto* domain = dynamic_cast<KT_DOMAIN*>(XDOMAIN.ExternalLink())) {
        if (KT_BASE_I* values = ArrayIn(VALUE)) values->SetDim(domain->NODES);
        DDX.SetDim(domain->NODES);
    }
    KT_ModelTypeEx::SetDims();
}
