#include "kt_system.h"

namespace kt {
GenericResults& GenericModelResults()
{
    static GenericResults r;
    return r;
}
}  // namespace kt

KT_GENERICMODEL::KT_GENERICMODEL(bool) { m_componentList.SetIdentity(this, "COMPONENTLIST", nullptr, 0); }

KT_GENERICMODEL& KT_GENERICMODEL::operator=(const KT_GENERICMODEL& o)
{
    KT_ModelTypeEx::operator=(o);
    m_componentList.SetRaw(o.m_componentList.Raw());
    return *this;
}

const char* KT_GENERICMODEL::KT_ContainerId() { return "Model GENERICMODEL\tV7.2"; }
const char* KT_GENERICMODEL::KT_DefaultDESCRIPTION() const { return KT_ContainerId(); }

bool KT_GENERICMODEL::ContainerDerivesFrom(const char* text)
{
    return XRValue::CompareCI(KT_ContainerId(), text) == 0;
}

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

KT_GENERICPORT::KT_GENERICPORT(bool) { m_componentList.SetIdentity(this, "COMPONENTLIST", nullptr, 0); }

KT_GENERICPORT& KT_GENERICPORT::operator=(const KT_GENERICPORT& o)
{
    KT_PortTypeEx::operator=(o);
    m_componentList.SetRaw(o.m_componentList.Raw());
    return *this;
}

const char* KT_GENERICPORT::KT_ContainerId() { return "Port GENERICPORT\tV7.2"; }
const char* KT_GENERICPORT::KT_DefaultDESCRIPTION() const { return KT_ContainerId(); }

bool KT_GENERICPORT::ContainerDerivesFrom(const char* text)
{
    return XRValue::CompareCI(KT_ContainerId(), text) == 0;
}

KT_CONNECTION::KT_CONNECTION(bool) {}
KT_CONNECTION::~KT_CONNECTION() = default;
const char* KT_CONNECTION::KT_ContainerId() { return "Model CONNECTION\tV7.2"; }
