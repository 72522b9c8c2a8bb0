// What the three reaction-set structures share beyond the generated pattern: a reference binds
// only its own type, creation under allocation failure gives null and leaks nothing, and each
// class's union results are its own statics, shared by its instances.
#include "frglobal.h"
#include "frglobal2.h"
#include "kt_globals.h"
#include "kt_journal.h"
#include "model_run.h"
#include "znglobal.h"

namespace {

TEST(ReactionSets, AReferenceBindsOnlyItsOwnType)
{
    KT_FRGLOBAL fr(true);
    KT_FRGLOBAL2 fr2(true);
    KT_ZNGLOBAL zn(true);
    KT_GENERICSTRUCTURE other(true);
    KT_GLOBALSTRUCTUREREFNAME<KT_FRGLOBAL> toFr;
    KT_GLOBALSTRUCTUREREFNAME<KT_FRGLOBAL2> toFr2;
    KT_GLOBALSTRUCTUREREFNAME<KT_ZNGLOBAL> toZn;
    KT_GlobalStructureRefBase* refs[] = {&toFr, &toFr2, &toZn};
    KT_ModelType* sets[] = {&fr, &fr2, &zn, &other};
    for (int r = 0; r < 3; ++r)
        for (int s = 0; s < 4; ++s) EXPECT_EQ(refs[r]->CheckCompatibleStructureType(sets[s]), r == s) << r << " " << s;
    EXPECT_TRUE(fr2.ContainerDerivesFrom("STRUCTURE FRGLOBAL2\tV7.2"));
    EXPECT_FALSE(fr2.ContainerDerivesFrom("Structure FRGLOBAL\tV7.2"));
}

// Bound by name in a simulation holding one of each free-radical set: a reference to the second
// set takes the second, and for the first set's name keeps its own dummy.
TEST(ReactionSets, AReferenceBindsByNameOnlyARegisteredSetOfItsType)
{
    {
        KT_FRGLOBAL* first = kt::Factory<KT_FRGLOBAL>();
        KT_FRGLOBAL2* second = kt::Factory<KT_FRGLOBAL2>();
        kt::RegisterStructure("FR1", first);
        kt::RegisterStructure("FR2", second);
        first->Release();
        second->Release();
        const struct {
            const char* name;
            KT_ModelType* expected;  // null: the reference's own dummy
        } cases[] = {{"FR2", second}, {"fr2", second}, {"FR1", nullptr}, {"", nullptr}};
        for (const auto& c : cases) {
            KT_GENERICMODEL holder(false);
            KT_GLOBALSTRUCTUREREFNAME<KT_FRGLOBAL2> ref;
            ref.AddProperty(&holder, "FR", nullptr, 0, false);
            KT_FRGLOBAL2* dummy = &*ref;
            KT_Value v(c.name, 7, 5, 3);
            (*ref).Assign(&v);
            EXPECT_EQ(static_cast<KT_ModelType*>(&*ref), c.expected ? c.expected : dummy) << c.name;
        }
    }
    kt::ResetGlobals();
}

template <class S>
void ExpectNullWithoutStorage(const char* name)
{
    long long live = kt::GetAllocStats().live;
    for (int after : {0, 1, 7, 60}) {
        kt::FailAllocationAfter(after);
        KT_ModelType* m = kt::sim::LinkedFactory(name)();
        kt::FailAllocationAfter(-1);
        if (m) m->Release();
        KT_GLOBALSTRUCTUREREFNAME<S> ref;
        kt::FailAllocationAfter(after);
        KT_ModelType* dummy = ref.CreateDummyInstance();
        kt::FailAllocationAfter(-1);
        delete dummy;
        EXPECT_EQ(kt::GetAllocStats().live, live) << name << " failing after " << after;
    }
    kt::FailAllocationAfter(0);
    EXPECT_EQ(kt::sim::LinkedFactory(name)(), nullptr) << name;
    kt::FailAllocationAfter(-1);
}

TEST(ReactionSets, CreationWithoutStorageGivesNullAndLeaksNothing)
{
    ExpectNullWithoutStorage<KT_FRGLOBAL>("FRGLOBAL");
    ExpectNullWithoutStorage<KT_FRGLOBAL2>("FRGLOBAL2");
    ExpectNullWithoutStorage<KT_ZNGLOBAL>("ZNGLOBAL");
}

TEST(ReactionSets, UnionResultsAreStaticsOfTheirOwnClass)
{
    KT_FRGLOBAL fr1(true), fr2(true);
    KT_FRGLOBAL2 second(true);
    KT_ZNGLOBAL zn1(true), zn2(true);
    EXPECT_EQ(&fr1.UnionFn80505224(), &fr2.UnionFn80505224());
    EXPECT_EQ(&zn1.UnionFn80977112(), &zn2.UnionFn80977112());
    EXPECT_NE(&fr1.UnionFn80505224(), &second.UnionFn79406776());
    EXPECT_NE(&zn1.UnionFn79347288(), &zn1.UnionFn78824536());
}

// Each assignment hands the runtime the kind of value its statement builds: a set for the valid
// names and the sets a list or a literal gives, the result of a set operation for what a union or
// an intersection yields. Every line of an ordinal carries its kind, and each ordinal is listed.
TEST(ReactionSets, AssignmentsCarryTheKindOfValueTheyBuild)
{
    using Kinds = std::vector<std::pair<int, const char*>>;
    const Kinds sets{{10, "set"}, {11, "xrvalue"}, {49, "set"}, {52, "xrvalue"}, {55, "xrvalue"}, {65, "xrvalue"}};
    const struct {
        const char* model;
        kt_test::Pairs sets;
        std::vector<std::pair<std::string, std::string>> structures;
        Kinds kinds;
    } cases[] = {
        {"ZNGLOBAL",
         {{"REACTION(\"PROPAGATION\")", "Yes"}},
         {},
         {{12, "set"}, {13, "xrvalue"}, {18, "set"}, {41, "set"}, {77, "set"}, {79, "xrvalue"}, {80, "xrvalue"}, {86, "xrvalue"},
          {107, "xrvalue"}}},
        {"FRGLOBAL", {{"REACTION(\"PROPAGATION\")", "Yes"}}, {}, sets},
        {"FRGLOBAL2", {{"REACTION(\"PROPAGATION\")", "Yes"}}, {}, sets},
        {"ZIEGLERNATTA4",
         {{"ZN", "RS"}},
         {{"RS", "ZNGLOBAL"}},
         {{52, "set"}, {57, "xrvalue"}, {58, "xrvalue"}, {59, "xrvalue"}, {60, "xrvalue"}, {61, "xrvalue"}}},
    };
    for (const auto& c : cases) {
        kt_test::ModelConfig config = kt_test::MakeConfig(c.model, {"A", "B"}, c.sets);
        config.structures = c.structures;
        kt_test::ModelRun r(c.model, config);
        ASSERT_TRUE(r.ok()) << c.model << ": " << r.error;
        const std::string own = kt_test::OwnBlock(r);
        for (const auto& [ordinal, kind] : c.kinds) {
            const auto lines = kt_test::Lines(own, "assign #" + std::to_string(ordinal) + " ");
            EXPECT_FALSE(lines.empty()) << c.model << " #" << ordinal;
            for (const std::string& line : lines)
                EXPECT_NE(line.find(std::string(" ") + kind + " level="), std::string::npos) << c.model << ": " << line;
        }
    }
}

}  // namespace
