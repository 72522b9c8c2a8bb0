// The platform catalogues against the classes built from them: each table row must come out as a
// registered member, in row order, with its description, sized and copied as its kind says.
#include "kt_base.h"
#include "kt_system_domain.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using kt::Event;

// ---- the container table, read through its own rows ------------------------------------

enum class Kind { Scalar, Components, Set, Array, StructRef, External };

struct Row {
    const char* member;
    const char* desc;
    const char* labels;  // "(a b c)"
    Kind kind;
    const char* dims;  // "(S1, S2)" for an array row, else ""
};

struct Block {
    const char* type;
    const char* id;
    const char* baseId;
    KT_ModelType* (*make)(bool flag);
    void (*copy)(KT_ModelType& to, const KT_ModelType& from);
    std::vector<Row> rows;
};

void PrintTo(const Block& b, std::ostream* os) { *os << b.type; }

template <class T>
KT_ModelType* Make(bool flag)
{
    void* p = HostNew(sizeof(T));
    return p ? ::new (p) T(flag) : nullptr;
}

template <class T>
void Copy(KT_ModelType& to, const KT_ModelType& from)
{
    static_cast<T&>(to) = static_cast<const T&>(from);
}

const std::vector<Block>& Blocks()
{
#define VORNEL_CONTAINER(NAME, BASE, ID) Block{#NAME, ID, BASE::KT_ContainerId(), &Make<NAME>, &Copy<NAME>, {
#define VORNEL_MEMBER(NAME, MEMBER, TYPE, DESC, LABEL) Row{#MEMBER, DESC, #LABEL, Kind::Scalar, ""},
#define VORNEL_COMPONENTS(NAME, MEMBER, ELEMENT, DESC, LABEL) Row{#MEMBER, DESC, #LABEL, Kind::Components, ""},
#define VORNEL_SET(NAME, MEMBER, SETTYPE, DESC, LABEL) Row{#MEMBER, DESC, #LABEL, Kind::Set, ""},
#define VORNEL_ARRAY(NAME, MEMBER, ARRAY, DIMS, DESC, LABEL) Row{#MEMBER, DESC, #LABEL, Kind::Array, #DIMS},
#define VORNEL_STRUCTREF(NAME, MEMBER, STRUCT, DESC, LABEL) Row{#MEMBER, DESC, #LABEL, Kind::StructRef, ""},
#define VORNEL_EXTERNAL(NAME, MEMBER, TYPE, LABEL) Row{#MEMBER, nullptr, #LABEL, Kind::External, ""},
#define VORNEL_RANGE(...)
#define VORNEL_END(NAME) }},
#define VORNEL_MULTIPORT(NAME, PORT)
    static const std::vector<Block> blocks = {
#include "containers.def"
    };
#include "vornel_rows_undef.inc"
    return blocks;
}

std::string Lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Words(std::string text)
{
    for (char& c : text)
        if (c == '(' || c == ')' || c == ',') c = ' ';
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A value of the member's own kind that no default has.
XRValue Marker(KT_Containable* p, int k)
{
    if (dynamic_cast<KT_INTEGERSET*>(p)) return KT_IntSetValue(k + 1, k + 2);
    if (dynamic_cast<KT_STRINGSET*>(p)) return KT_StrSetValue(KT_Concat(("m" + std::to_string(k)).c_str(), "\""));
    if (dynamic_cast<KT_INTEGERPARAMETER*>(p)) return XRValue(k + 7);
    if (dynamic_cast<KT_STRINGPARAMETER*>(p)) return XRValue(("copied" + std::to_string(k)).c_str());
    return XRValue(100.5 + k);
}

class Container : public ::testing::TestWithParam<Block> {
protected:
    void SetUp() override { baseline = kt::GetAllocStats().live; }
    void TearDown() override { EXPECT_EQ(kt::GetAllocStats().live, baseline) << "every block comes back"; }
    long long baseline = 0;
};

KT_Containable* Member(KT_ModelType& m, const char* name)
{
    KT_Containable* p = m.FindProperty(name);
    EXPECT_NE(p, nullptr) << name;
    return p;
}

TEST_P(Container, RegistersItsRowsInOrderWithTheirDescriptions)
{
    const Block& b = GetParam();
    kt::ClearJournal();
    KT_ModelType* quiet = b.make(false);
    ASSERT_NE(quiet, nullptr);
    EXPECT_TRUE(quiet->Properties().empty()) << "built with false, it declares nothing";
    delete quiet;

    KT_ModelType* m = b.make(true);
    ASSERT_NE(m, nullptr);
    std::vector<const Event*> declared;
    for (const Event& e : kt::GetJournal().events)
        if (e.kind == Event::Declare && e.model == m) declared.push_back(&e);
    ASSERT_EQ(declared.size(), b.rows.size());
    ASSERT_EQ(m->Properties().size(), b.rows.size());
    for (size_t i = 0; i < b.rows.size(); ++i) {
        const Row& r = b.rows[i];
        EXPECT_EQ(declared[i]->text, r.member) << i;
        EXPECT_EQ(declared[i]->obj, m->Properties()[i]) << r.member;
        EXPECT_EQ(declared[i]->a, 0) << r.member;
        EXPECT_EQ(declared[i]->b != 0, r.desc != nullptr) << r.member;
        if (r.desc) {
            EXPECT_EQ(declared[i]->extra().text2, r.desc) << r.member;
        }
        EXPECT_EQ(std::string(declared[i]->obj->KindWord()) == "external", r.kind == Kind::External) << r.member;
        // As a generated class declares them: its references ahead of its other items, by name.
        if (r.kind == Kind::External && i > 0) {
            const Row& prev = b.rows[i - 1];
            EXPECT_EQ(prev.kind, Kind::External) << r.member << " after " << prev.member;
            EXPECT_LT(Lower(prev.member), Lower(r.member)) << r.member;
        }
    }

    EXPECT_STREQ(m->KT_DefaultDESCRIPTION(), b.id);
    EXPECT_TRUE(m->ContainerDerivesFrom(Lower(b.id).c_str()));
    EXPECT_TRUE(m->ContainerDerivesFrom(b.baseId));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model PROPS_NONE\tV7.2"));
    delete m;
}

// The LABEL column is how model code turns a Part's name for a member into the member.
TEST_P(Container, NoLabelNamesTwoMembersOrAnotherMembersDeclaredName)
{
    const Block& b = GetParam();
    // Compared without regard to case, as the runtime finds names.
    std::map<std::string, std::string> declared;
    for (const Row& r : b.rows) EXPECT_TRUE(declared.emplace(Lower(r.member), r.member).second) << r.member;
    std::map<std::string, std::string> owner;
    for (const Row& r : b.rows) {
        for (const std::string& label : Words(r.labels)) {
            auto [at, fresh] = owner.emplace(Lower(label), r.member);
            EXPECT_TRUE(fresh) << label << " names " << at->second << " and " << r.member;
            auto other = declared.find(Lower(label));
            if (other != declared.end()) {
                EXPECT_EQ(other->second, r.member) << label << " is another member's name";
            }
        }
    }
}

TEST_P(Container, ArraysFollowTheComponentListAndTheirOwnSets)
{
    const Block& b = GetParam();
    KT_ModelType* m = b.make(true);
    ASSERT_NE(m, nullptr);
    KT_COMPONENTLISTNAME* list = m->ComponentListName();
    ASSERT_NE(list, nullptr);
    list->SetRaw(KT_StrSetValue("A\"B\""));
    std::map<std::string, int> sizes;
    for (const Row& r : b.rows) {
        if (r.kind != Kind::Set) continue;
        auto* set = dynamic_cast<KT_Set*>(Member(*m, r.member));
        ASSERT_NE(set, nullptr) << r.member;
        bool integers = dynamic_cast<KT_INTEGERSET*>(set) != nullptr;
        set->SetRaw(integers ? XRValue(KT_IntSetValue(1, 2)) : XRValue(KT_StrSetValue("a\"b\"c\"")));
        sizes[r.member] = integers ? 2 : 3;
    }
    m->SetDims();
    auto elements = [&](const Row& r) {
        KT_Matrix* a = Member(*m, r.member)->AsMatrix();
        EXPECT_NE(a, nullptr) << r.member;
        return a ? a->ElementCount() : -1;
    };
    for (const Row& r : b.rows) {
        if (r.kind == Kind::Components) {
            EXPECT_EQ(elements(r), 2) << r.member;
        }
        if (r.kind != Kind::Array) continue;
        std::vector<std::string> dims = Words(r.dims);
        int expected = dims.empty() ? 0 : 1;
        // A dimension over a simulation-wide global: the test makes none, so it is empty.
        for (const std::string& d : dims) expected *= sizes.count(d) ? sizes.at(d) : 0;
        EXPECT_EQ(elements(r), expected) << r.member << " over " << r.dims;
    }
    list->SetRaw(KT_StrSetValue("A\"B\"C\""));
    for (const Row& r : b.rows)
        if (r.kind == Kind::Components) {
            EXPECT_EQ(elements(r), 3) << r.member;
        }
    delete m;
}

TEST_P(Container, CopyAssignmentCopiesEveryValue)
{
    const Block& b = GetParam();
    KT_ModelType* from = b.make(true);
    KT_ModelType* to = b.make(true);
    ASSERT_TRUE(from && to);
    int k = 0;
    for (const Row& r : b.rows) {
        if (r.kind == Kind::Components || r.kind == Kind::Array || r.kind == Kind::External) continue;
        auto* p = dynamic_cast<KT_VarParamProp*>(Member(*from, r.member));
        ASSERT_NE(p, nullptr) << r.member;
        p->SetRaw(Marker(p, k++));
    }
    b.copy(*to, *from);
    for (const Row& r : b.rows) {
        if (r.kind == Kind::Components || r.kind == Kind::Array || r.kind == Kind::External) continue;
        auto* src = dynamic_cast<KT_VarParamProp*>(Member(*from, r.member));
        auto* dst = dynamic_cast<KT_VarParamProp*>(Member(*to, r.member));
        ASSERT_TRUE(src && dst) << r.member;
        EXPECT_TRUE(dst->Raw() == src->Raw()) << r.member;
        EXPECT_NE(dst, src);
    }
    delete from;
    delete to;
}

// A model of the base library reports the count its counting pass ends with, as every model does;
// a failed base count goes back unreported, and ports and structures report nothing.
TEST_P(Container, ModelsReportTheirEquationCount)
{
    const Block& b = GetParam();
    const bool model = std::strcmp(b.baseId, KT_GENERICMODEL::KT_ContainerId()) == 0;
    KT_ModelType* m = b.make(true);
    ASSERT_NE(m, nullptr);
    for (int base : {3, -1}) {
        kt::GenericModelResults().count = base;
        kt::ClearJournal();
        int result = m->SetUpEquations();
        if (model) {
            EXPECT_EQ(result, base) << b.type;
        }
        int reported = 0;
        for (const Event& e : kt::GetJournal().events)
            if (e.kind == Event::LocalEqnCount && e.model == m) {
                ++reported;
                EXPECT_EQ(e.a, base);
            }
        EXPECT_EQ(reported, model && base >= 0 ? 1 : 0) << b.type;
    }
    kt::GenericModelResults() = {};
    delete m;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Container, ::testing::ValuesIn(Blocks()),
                         [](const ::testing::TestParamInfo<Block>& info) { return std::string(info.param.type); });

// ---- multiports: each connection gets a port of the row's port type ------------------------

struct Multiport {
    const char* type;
    const char* portId;
    KT_MULTIPORT_BaseType* (*make)();
};

template <class M>
KT_MULTIPORT_BaseType* MakeMultiport()
{
    void* p = HostNew(sizeof(M));
    return p ? ::new (p) M() : nullptr;
}

TEST(Multiports, EachConnectionIsAPortOfItsType)
{
#define VORNEL_CONTAINER(NAME, BASE, ID)
#define VORNEL_MEMBER(...)
#define VORNEL_COMPONENTS(...)
#define VORNEL_SET(...)
#define VORNEL_ARRAY(...)
#define VORNEL_STRUCTREF(...)
#define VORNEL_EXTERNAL(...)
#define VORNEL_RANGE(...)
#define VORNEL_END(NAME)
#define VORNEL_MULTIPORT(NAME, PORT) Multiport{#NAME, PORT::KT_ContainerId(), &MakeMultiport<NAME>},
    const Multiport multiports[] = {
#include "containers.def"
    };
#include "vornel_rows_undef.inc"
    ASSERT_EQ(std::size(multiports), 5u);
    for (const Multiport& mp : multiports) {
        KT_MULTIPORT_BaseType* m = mp.make();
        ASSERT_NE(m, nullptr) << mp.type;
        KT_PortType* port = m->CreateConnectionPort("S1", 0);
        ASSERT_NE(port, nullptr) << mp.type;
        EXPECT_TRUE(port->ContainerDerivesFrom(mp.portId)) << mp.type;
        EXPECT_EQ(m->FindConnectionPort("s1"), port) << mp.type;
        delete m;
    }
}

// ---- variable types ----------------------------------------------------------------------

struct Variable {
    const char* type;
    const char* id;
    double value, lower, upper;
    KT_REALVARIABLE* (*make)(bool flag);
};

void PrintTo(const Variable& v, std::ostream* os) { *os << v.type; }

template <class T>
KT_REALVARIABLE* MakeVariable(bool flag)
{
    void* p = HostNew(sizeof(T));
    return p ? ::new (p) T(flag) : nullptr;
}

// The derivations the models rely on (a rate is a flow, a mole fraction a fraction ...).
static_assert(std::is_base_of_v<KT_POSITIVE, KT_POS_LARGE> && std::is_base_of_v<KT_VOL_MOL, KT_VOL_ACT> &&
              std::is_base_of_v<KT_TEMPERATURE_ABS, KT_REFTEMP> && std::is_base_of_v<KT_FRACTION, KT_MOLEFRACTION> &&
              std::is_base_of_v<KT_FLOW_MOL, KT_FLOW_MOL_>);

class VariableType : public ::testing::TestWithParam<Variable> {};

TEST_P(VariableType, IdAndDefaultsFromItsRow)
{
    const Variable& t = GetParam();
    KT_REALVARIABLE* v = t.make(true);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Raw().Real(), t.value);
    EXPECT_EQ(v->LOWER().Raw().Real(), t.lower);
    EXPECT_EQ(v->UPPER().Raw().Real(), t.upper);
    EXPECT_LE(t.lower, t.value);
    EXPECT_LE(t.value, t.upper);
    delete v;
    // Built with false, as by a derived type, it leaves the runtime's defaults to be overridden.
    KT_REALVARIABLE* bare = t.make(false);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->LOWER().Raw().Real(), -1e35);
    EXPECT_EQ(bare->UPPER().Raw().Real(), 1e35);
    delete bare;
}

const Variable kVariables[] = {
#define VORNEL_VARIABLE(NAME, BASE, VAL, LO, HI) Variable{#NAME, NAME::KT_ContainerId(), VAL, LO, HI, &MakeVariable<NAME>},
#include "variable_types.def"
#undef VORNEL_VARIABLE
};

INSTANTIATE_TEST_SUITE_P(Catalogue, VariableType, ::testing::ValuesIn(kVariables),
                         [](const ::testing::TestParamInfo<Variable>& info) { return std::string(info.param.type); });

// A variable type, and an option type over one, answers with the runtime real variable's id.
TEST(VariableTypes, AnswerAsTheRuntimeRealVariable)
{
    for (const Variable& t : kVariables) EXPECT_STREQ(t.id, KT_REALVARIABLE::KT_ContainerId()) << t.type;
}

}  // namespace

// A model library's type over a base type overrides only what it changes.
KT_VARIABLE_OPTION(, KT_TEST_PRESSURE, KT_PRESSURE)
KT_VARIABLE_OPTION_IMPL(KT_TEST_PRESSURE, 2.0, 0.5)

namespace {

TEST(VariableTypes, DerivedTypeKeepsWhatItDoesNotOverride)
{
    KT_TEST_PRESSURE p(true);
    EXPECT_STREQ(KT_TEST_PRESSURE::KT_ContainerId(), KT_REALVARIABLE::KT_ContainerId());
    EXPECT_EQ(p.Raw().Real(), 2.0);
    EXPECT_EQ(p.LOWER().Raw().Real(), 0.5);
    EXPECT_EQ(p.UPPER().Raw().Real(), 500.0);
    KT_TEST_PRESSURE copy(true);
    p.SetRaw(XRValue(3.0));
    copy = p;
    EXPECT_EQ(copy.Raw().Real(), 3.0);
}

// ---- option types ------------------------------------------------------------------------

struct Option {
    const char* type;
    const char* literalDefault;
    KT_STRINGPARAMETER* (*make)();
    bool open = false;  // a default, but no valid set
};

void PrintTo(const Option& o, std::ostream* os) { *os << o.type; }

template <class T>
KT_STRINGPARAMETER* MakeOption()
{
    void* p = HostNew(sizeof(T));
    return p ? ::new (p) T(true) : nullptr;
}

class OptionType : public ::testing::TestWithParam<Option> {};

TEST_P(OptionType, DefaultIsAValidValueAndTheStaticsAreShared)
{
    const Option& o = GetParam();
    KT_STRINGPARAMETER* a = o.make();
    KT_STRINGPARAMETER* b = o.make();
    ASSERT_TRUE(a && b);
    if (!o.literalDefault) {
        // The base library fixes no values for it: the runtime's empty text, no valid set.
        EXPECT_EQ(a->KT_DefaultVALUE(), nullptr);
        EXPECT_EQ(a->KT_VALIDValue().SetSize(), 0);
    } else if (o.open) {
        // Its default only: any other text is one the classes holding it take as well.
        ASSERT_NE(a->KT_DefaultVALUE(), nullptr);
        EXPECT_EQ(a->KT_DefaultVALUE(), b->KT_DefaultVALUE());
        EXPECT_STREQ(a->Raw().String(), o.literalDefault);
        EXPECT_EQ(a->KT_DefaultVALID(), nullptr);
        EXPECT_EQ(a->KT_VALIDValue().SetSize(), 0);
    } else {
        ASSERT_NE(a->KT_DefaultVALUE(), nullptr);
        EXPECT_EQ(a->KT_DefaultVALUE(), b->KT_DefaultVALUE());
        EXPECT_EQ(a->KT_DefaultVALID(), b->KT_DefaultVALID());
        EXPECT_STREQ(a->Raw().String(), o.literalDefault);
        const KT_SetValue& valid = a->KT_VALIDValue();
        ASSERT_GT(valid.SetSize(), 0);
        EXPECT_STREQ(valid.String(0), o.literalDefault) << "the first valid value is the default";
        EXPECT_TRUE(valid >= a->Raw().String());
        std::set<std::string> seen;
        for (int i = 0; i < valid.SetSize(); ++i) {
            EXPECT_TRUE(seen.insert(Lower(valid.String(i))).second) << valid.String(i);
        }
    }
    delete a;
    delete b;
}

const Option kOptions[] = {
#define VORNEL_STRING_OPTION(NAME, DEFAULT, VALID) Option{#NAME, DEFAULT, &MakeOption<NAME>},
#define VORNEL_OPEN_OPTION(NAME, DEFAULT) Option{#NAME, DEFAULT, &MakeOption<NAME>, true},
#define VORNEL_STRING_PARAMETER(NAME) Option{#NAME, nullptr, &MakeOption<NAME>},
#define VORNEL_REAL_PARAMETER(NAME)
#include "option_types.def"
#undef VORNEL_STRING_OPTION
#undef VORNEL_OPEN_OPTION
#undef VORNEL_STRING_PARAMETER
#undef VORNEL_REAL_PARAMETER
};

INSTANTIATE_TEST_SUITE_P(Catalogue, OptionType, ::testing::ValuesIn(kOptions),
                         [](const ::testing::TestParamInfo<Option>& info) { return std::string(info.param.type); });

// ---- the system library's models -------------------------------------------------------

struct SystemModel {
    const char* type;
    KT_ModelType* (*make)(bool flag);
    struct Member {
        const char* name;
        const char* desc;
        const char* labels;
    };
    std::vector<Member> rows;
};

TEST(SystemModels, RegisterTheirSlotsAndMembersInOrder)
{
#define TANDREL_MODEL(NAME, BASE, ARGS, ID) SystemModel{#NAME, &Make<NAME>, {
#define TANDREL_ITEM(NAME, MEMBER, TYPE, DESC, LABEL) {#MEMBER, DESC, #LABEL},
#define TANDREL_PLAIN(NAME, MEMBER, TYPE, DESC, LABEL) {#MEMBER, DESC, #LABEL},
#define TANDREL_END(NAME) }},
    const SystemModel models[] = {
#include "system_models.def"
#include "domain_models.def"
    };
#undef TANDREL_MODEL
#undef TANDREL_ITEM
#undef TANDREL_PLAIN
#undef TANDREL_END
    for (const SystemModel& s : models) {
        KT_ModelType* m = s.make(true);
        ASSERT_NE(m, nullptr) << s.type;
        ASSERT_EQ(m->Properties().size(), s.rows.size()) << s.type;
        std::map<std::string, std::string> owner;
        for (size_t i = 0; i < s.rows.size(); ++i) {
            const auto& r = s.rows[i];
            EXPECT_STREQ(m->Properties()[i]->Name(), r.name) << s.type;
            const char* desc = m->Properties()[i]->Description();
            if (r.desc) {
                EXPECT_STREQ(desc, r.desc) << r.name;
            } else {
                EXPECT_EQ(desc, nullptr) << r.name;
            }
            for (const std::string& label : Words(r.labels)) {
                auto [at, fresh] = owner.emplace(Lower(label), r.name);
                EXPECT_TRUE(fresh) << label << " names " << at->second << " and " << r.name;
            }
        }
        delete m;
    }
    KT_SECTIONDATAMODEL section(true);
    EXPECT_TRUE(section.ContainerDerivesFrom("model genericmodel\tV7.2"));
    KT_DOMAIN domain(true);
    EXPECT_FALSE(domain.ContainerDerivesFrom(KT_GENERICMODEL::KT_ContainerId())) << "the runtime's model, not the generic one";
    EXPECT_STREQ(domain.DISCRETIZATIONMETHOD.Raw().String(), "BFD1");
}

// A derived domain binds its own node storage before the base declares; SetDims sizes whatever
// the slots hold, and a distribution sizes its arrays over the nodes of the domain it is mapped to.
class BoundDomain : public KT_DOMAIN {
public:
    BoundDomain() : KT_DOMAIN(false)
    {
        VALUE.SetVirtual(&nodes);
        Construct();
    }
    KT_ARRAY_I<KT_REALPARAMETER, KT_REALPARAMETER> nodes;
};

TEST(SystemModels, DomainAndDistributionSizeWhatTheirSlotsHold)
{
    const long long baseline = kt::GetAllocStats().live;
    {
        KT_GENERICMODEL holder(true);
        BoundDomain xlen;
        xlen.AddProperty(&holder, "XLEN", nullptr, 0, false);
        KT_DISTRIBUTION1D dist(true);
        dist.AddProperty(&holder, "FH", nullptr, 0, false);
        dist.ExternalsMap("XDOMAIN\0XLEN\0");

        xlen.SECTIONS.SetRaw(KT_IntSetValue(1, 2));
        xlen.NODES.SetRaw(KT_IntSetValue(0, 10));
        xlen.SetDims();
        EXPECT_EQ(xlen.nodes.ElementCount(), 11);
        auto* sections = dynamic_cast<KT_Matrix*>(xlen.SECTION.VirtualLink());
        ASSERT_NE(sections, nullptr);
        ASSERT_EQ(sections->ElementCount(), 2);
        auto* first = dynamic_cast<KT_SECTIONDATAMODEL*>(sections->ElementAt(0));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->Properties().size(), 9u) << "an element is a section built with true";

        dist.SetDims();
        EXPECT_EQ(dist.DDX.ElementCount(), 11);
        auto* values = dynamic_cast<KT_Matrix*>(dist.VALUE.VirtualLink());
        ASSERT_NE(values, nullptr);
        EXPECT_EQ(values->ElementCount(), 11);
        xlen.NODES.SetRaw(KT_IntSetValue(0, 4));
        EXPECT_EQ(dist.DDX.ElementCount(), 5) << "the arrays follow the domain's nodes";
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

}  // namespace
