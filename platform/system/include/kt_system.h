#pragma once
// The system model library's generic bases as far as the models reach them.
#include "kt_runtime.h"
#include "tandrel_api.h"

namespace kt {
// What the generic bases' passes return; tests set them (all 0 by default).
struct GenericResults {
    long assign = 0;
    int count = 0;
    int symbolic = 0;
};
TANDREL_API GenericResults& GenericModelResults();
}  // namespace kt

class TANDREL_API KT_GENERICMODEL : public KT_ModelTypeEx {
public:
    explicit KT_GENERICMODEL(bool flag = true);
    KT_GENERICMODEL(const KT_GENERICMODEL&) = delete;
    KT_GENERICMODEL& operator=(const KT_GENERICMODEL& o);
    KT_GENERICMODEL& operator*() { return *this; }

    void Construct() {}
    static const char* KT_ContainerId();
    const char* KT_DefaultDESCRIPTION() const override;
    bool ContainerDerivesFrom(const char* text) override;
    long ExecuteAssignments(int level, int context) override;
    int SetUpEquations() override;
    int JacPattern(int*& p, int*& q, KT_EquationType** r) override;

    KT_COMPONENTLISTNAME* ComponentListName() override { return &m_componentList; }
    KT_COMPONENTLISTNAME& ComponentList() { return m_componentList; }

protected:
    KT_COMPONENTLISTNAME m_componentList;
};

class TANDREL_API KT_GENERICPORT : public KT_PortTypeEx {
public:
    explicit KT_GENERICPORT(bool flag = true);
    KT_GENERICPORT(const KT_GENERICPORT&) = delete;
    KT_GENERICPORT& operator=(const KT_GENERICPORT& o);
    KT_GENERICPORT& operator*() { return *this; }

    void Construct() {}
    static const char* KT_ContainerId();
    const char* KT_DefaultDESCRIPTION() const override;
    bool ContainerDerivesFrom(const char* text) override;

    KT_COMPONENTLISTNAME* ComponentListName() override { return &m_componentList; }
    KT_COMPONENTLISTNAME& ComponentList() { return m_componentList; }

protected:
    KT_COMPONENTLISTNAME m_componentList;
};

// A connection member: what a connection statement joins two ports through.
class TANDREL_API KT_CONNECTION : public KT_Container {
public:
    explicit KT_CONNECTION(bool flag = true);
    ~KT_CONNECTION() override;
    KT_CONNECTION& operator*() { return *this; }
    static const char* KT_ContainerId();
    const char* KindWord() const override { return "connection"; }
};
