// The side stripper: its declarations, conformance over stage counts, reboiler types, pressure
// driving and port flags, its index sets and assignments, its connection statements and equations
// in the worked configurations, and stage counts too small to build.
#include "condenser_fixture.h"
#include "stripper.h"

#include <algorithm>

namespace {

using kt_test::Config;
using kt_test::Lines;
using kt_test::Conns;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Ordinals;
using kt_test::Pairs;

// Names the model these tests build, and they vary the Config passed with it. Outside the
// conformance sweep a run takes one path: ModelRun builds the model, OwnBlock gives its listing as
// text, and the tests search that text for exact fragments, while Stated counts equations by name.
// A changed wording in the listing therefore breaks tests even where the model behaves as before.
const char* const kModel = "STRIPPER";

TEST(StripperDeclarations, SeventySixInTableOrderConnectionMembersLast)
{
    ModelRun r(kModel, Config("defaults", {"A"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    // The table counts from one, hence declares[row.n - 1], and the size must be asserted before
    // that indexing. rfind(text, 0) == 0 matches a prefix, so a row may leave out the rest of a
    // long declaration. The rows are samples: one declaration moved between them shifts its
    // neighbours and shows up there.
    auto declares = Lines(kt_test::OwnBlock(r), "declare ");
    ASSERT_EQ(declares.size(), 76u);
    struct Row {
        int n;
        const char* text;
    };
    for (const Row& row : {Row{1, "declare EPS global"}, Row{6, "declare REVERSEFLOW external"},
                           Row{14, "declare KT_REBOILER_SET1 set"}, Row{15, "declare REBOILER array"},
                           Row{17, "declare STAGE array"}, Row{30, "declare IN_SF multiport dir=4 desc=\"Feed (Required)\" hostport=0"},
                           Row{37, "declare INPUTSIGNAL2 port dir=4 desc=- unexported"}, Row{45, "declare BACKFLOW model"},
                           Row{57, "declare FON array"}, Row{58, "declare STEAM connection"}, Row{69, "declare KT_IS6_SET1 set"},
                           Row{70, "declare IS6 array"}, Row{76, "declare IS11 connection"}})
        EXPECT_EQ(declares[row.n - 1].rfind(row.text, 0), 0u) << row.n << ": " << declares[row.n - 1];
}

// ---- conformance ------------------------------------------------------------------------------

TEST(StripperConformance, StageCountsReboilersDrivingAndPortFlags)
{
    // Numbers the configurations actually run, 22 in all: 4 x 3 x 2 less the two skipped. Its
    // remainders by 2, 3, 4 and 5 pick components, ports and settings, which mixes them without a
    // full product. At n = 7 that gives three stages, "none", PDRIVEN false, components A and B,
    // feed S1, reliefs R1 and R2, and the ports OUT_OVERHEAD and IN_RHS.
    int n = 0;
    for (int nstage : {2, 3, 4, 5})
        for (const char* reboiler : {"None", "none", "Kettle"})
            for (const char* driven : {"true", "false"}) {
                // The skip stands before ++n, so a combination left out uses up no number. The
                // std::string is needed because == on two const char* would compare addresses.
                if (nstage == 2 && std::string(reboiler) == "Kettle") continue;  // one stage and the reboiler
                ModelConfig c = Config(std::to_string(nstage) + " / " + reboiler + " / " + driven, n % 2 ? std::vector<std::string>{"A", "B"} : std::vector<std::string>{},
                                       {{"NSTAGE", std::to_string(nstage)}, {"REBOILERTYPE", reboiler}, {"PDRIVEN", driven}},
                                       {{"IN_SF", n % 3 ? std::vector<std::string>{"S1"} : std::vector<std::string>{"S1", "S2"}},
                                        {"OUT_RELIEF", n % 2 ? std::vector<std::string>{"R1", "R2"} : std::vector<std::string>{}}});
                if (n % 2) c.connections.push_back({"OUT_OVERHEAD", {"O"}});
                if (n % 3 == 1) c.connections.push_back({"IN_RHS", {"H"}});
                if (n % 4 < 2) c.connections.push_back({"OUT_RHS", {"X"}});
                // R2 exists only for odd n, so at n = 7 and n = 17 the relief port holds a
                // connected R1 beside an R2 that leads nowhere.
                if (n % 5 == 2) c.sets.push_back({"OUT_RELIEF.CONNECTION(R2).ISCONNECTED", "false"});
                static const char* heats[] = {"Constant duty", "Constant temperature", "LMTD", "Dynamic", "Condensing"};
                if (std::string(reboiler) == "Kettle") c.sets.push_back({"REBOILER(1).HEATOPT", heats[n % 5]});
                ++n;
                kt_test::ExpectConforms(kModel, c);
            }
}

// Fewer than two stages name stages that do not exist: both passes fail and say which.
TEST(StripperFailure, TooFewStagesFailTheirPassesNamingTheStage)
{
    // Taken before the first run and compared after the last: a run whose passes fail must still
    // release what it allocated. The inner block ends the life of r before that comparison.
    const long long live = kt::GetAllocStats().live;
    for (int nstage : {0, 1}) {
        // Without this, a Missing event left by the run with no stages could satisfy the check for
        // the run with one.
        kt::ClearJournal();
        {
            ModelRun r(kModel, Config("few", {"A"}, {{"NSTAGE", std::to_string(nstage)}}, {{"IN_SF", {"S1"}}}));
            // The build itself succeeds with too few stages; the failure comes later, as -1 from
            // the counting and the symbolic pass. Asserting ok() keeps a build error from passing
            // for the expected failure.
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.top().countResult, -1) << nstage;
            EXPECT_EQ(r.top().symbolicResult, -1) << nstage;
            bool named = false;
            for (const kt::Event& e : kt::GetJournal().events)
                if (e.kind == kt::Event::Missing && e.text.find("no element (") != std::string::npos) named = true;
            EXPECT_TRUE(named) << nstage;
        }
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// ---- assignments ------------------------------------------------------------------------------

TEST(StripperAssignments, InnerStageSetsByStageCount)
{
    // The sets are written as the listing prints them, closing brace included, so "{3}" cannot
    // match "{3,4}". The inner set runs from 3 to NSTAGE - 1 with or without a reboiler: for five
    // stages it is {3,4}. STAGES does depend on it, since the kettle takes the last place and
    // leaves {1,2,3,4}.
    struct Case {
        int nstage;
        const char* reboiler;
        const char* inner;
        const char* stages;
    };
    for (const Case& c : {Case{3, "None", "{}", "{1,2,3}"}, Case{4, "None", "{3}", "{1,2,3,4}"},
                          Case{5, "None", "{3,4}", "{1,2,3,4,5}"}, Case{3, "Kettle", "{}", "{1,2}"},
                          Case{4, "Kettle", "{3}", "{1,2,3}"}, Case{5, "Kettle", "{3,4}", "{1,2,3,4}"}}) {
        ModelRun r(kModel, Config("sets", {"A"}, {{"NSTAGE", std::to_string(c.nstage)}, {"REBOILERTYPE", c.reboiler}}));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string own = kt_test::OwnBlock(r);
        // One expectation serves both sets, because the liquid links (IS6) and the vapour links
        // (IS7) cover the same pairs of stages, each indexed by the lower stage.
        for (const char* set : {"KT_IS6_SET1", "KT_IS7_SET1"})
            EXPECT_NE(own.find(std::string("pass=1 ") + set + " := " + c.inner), std::string::npos) << c.nstage << c.reboiler;
        EXPECT_NE(own.find(std::string("STAGES := ") + c.stages), std::string::npos) << c.nstage << c.reboiler;
        EXPECT_NE(own.find("pass=1 KT_STAGETEMP_SET1 := {1"), std::string::npos);
    }
}

// Statement numbers that must and must not occur for one configuration. The lists are samples: a
// number in neither goes unchecked, as 40 and 41 do in the case without a reboiler.
struct OrdinalCase {
    ModelConfig config;
    std::vector<int> present, absent;
};

TEST(StripperAssignments, OrdinalsFollowTheReboilerAndItsHeatOption)
{
    const Conns feed{{"IN_SF", {"S1"}}};
    const std::vector<OrdinalCase> cases{
        {Config("no reboiler", {"A"}, {}, feed), {25, 26, 27, 28, 29, 32, 38, 39, 42, 43, 62}, {30, 33, 44, 45, 54, 61}},
        {Config("constant duty", {"A"}, {{"REBOILERTYPE", "Kettle"}}, feed), {33, 44, 45, 54, 61}, {29, 32, 55, 62}},
        {Config("lmtd", {"A"}, {{"REBOILERTYPE", "Kettle"}, {"REBOILER(1).HEATOPT", "lmtd"}}, feed), {56, 57}, {54, 58}},
        {Config("dynamic", {"A"}, {{"REBOILERTYPE", "Kettle"}, {"REBOILER(1).HEATOPT", "Dynamic"}}, feed), {58, 59, 60}, {56}},
        {Config("condensing", {"A"}, {{"REBOILERTYPE", "Kettle"}, {"REBOILER(1).HEATOPT", "Condensing"}}, feed), {61},
         {54, 55, 56, 57, 58, 59, 60}},
        {Config("heat ports and overhead", {"A"}, {}, {{"IN_SF", {"S1"}}, {"IN_RHS", {"H"}}, {"OUT_RHS", {"X"}}, {"OUT_OVERHEAD", {"O"}}}),
         {30, 34, 36}, {35, 37}},
        {Config("five stages", {"A"}, {{"NSTAGE", "5"}}, feed), {40, 41}, {}},
    };
    for (const OrdinalCase& c : cases) {
        ModelRun r(kModel, c.config);
        ASSERT_TRUE(r.ok()) << r.error;
        auto all = Ordinals(r);
        auto has = [&](int o) { return std::find(all.begin(), all.end(), o) != all.end(); };
        for (int o : c.present) EXPECT_TRUE(has(o)) << c.config.what << ": " << o;
        for (int o : c.absent) EXPECT_FALSE(has(o)) << c.config.what << ": " << o;
        // In source order; the loop of the neighbours' links makes 40 and 41 per stage in turn.
        auto backwards = std::adjacent_find(all.begin() + 5, all.end() - 5,
                                            [](int a, int b) { return b < a && !(a == 41 && b == 40); });
        // adjacent_find returns its end iterator when no pair matches, so equality means that no
        // number falls below the one before it, except 40 after 41. Five stages give 40, 41, 40,
        // 41. The first and last five entries are left out, so the list needs at least ten.
        EXPECT_EQ(backwards, all.end() - 5) << c.config.what;
    }
    // The stripper's flooding options reach every stage.
    ModelRun r(kModel, Config("flooding", {"A"}, {{"FLOOD_CALC", "Yes"}}, feed));
    for (const char* line : {"assign #25 STAGE(1).FLOOD_CALC := \"Yes\"", "assign #25 STAGE(3).FLOOD_CALC := \"Yes\"",
                             "assign #27 STAGE(2).TRAY_FLOOD_CALC_METH := \"Fair\""})
        EXPECT_NE(kt_test::OwnBlock(r).find(line), std::string::npos) << line;
}

// ---- connections and equations ----------------------------------------------------------------

// The statements a configuration makes, by name, and the equations it states, by name.
std::map<std::string, int> Stated(const ModelRun& r)
{
    // Instances of one equation add up under its name. Callers keep the returned map non-const
    // because names[eq] inserts a zero for a name never stated, and the checks for absent
    // equations rely on that.
    std::map<std::string, int> names;
    for (auto& [i, res] : r.Residuals()) ++names[res.first];
    return names;
}

TEST(StripperEquations, NoReboilerTwoStages)
{
    // With two stages the top and the bottom are neighbours: IS8 and IS9 join them directly, and
    // statements 38 to 41, which link stages higher up, have nothing to do. Steam and OUT_B both
    // attach to STAGE(2).
    ModelRun r(kModel, Config("two stages", {"A"}, {{"NSTAGE", "2"}, {"PDRIVEN", "true"}},
                              {{"IN_SF", {"S1"}}, {"OUT_RELIEF", {"R1"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    const std::string own = kt_test::OwnBlock(r);
    for (const char* line : {"connect #28 FON(\"S1\"): IN_SF.CONNECTION(\"S1\") -> STAGE(1).FON",
                             "connect #29 STEAM: IN_STEAM -> STAGE(2).FON", "connect #31 IS0(\"R1\"): STAGE(1).RELIEF -> OUT_RELIEF.CONNECTION(\"R1\")",
                             "connect #32 IS1: STAGE(2).LIQDRAW -> OUT_B", "connect #42 IS8: STAGE(1).OUT_LIQ -> STAGE(2).IN_LIQ",
                             "connect #43 IS9: STAGE(2).OUT_VAP -> STAGE(1).IN_VAP"})
        EXPECT_NE(own.find(line), std::string::npos) << line;
    for (int o : {30, 33, 34, 35, 36, 37, 38, 39, 40, 41, 44, 45}) EXPECT_EQ(own.find("connect #" + std::to_string(o) + " "), std::string::npos) << o;
    auto names = Stated(r);
    for (const char* eq : {"KT_Eqn19", "KT_Eqn20", "KT_Eqn21", "KT_Eqn25"}) EXPECT_EQ(names[eq], 1) << eq;
    EXPECT_EQ(names["KT_Eqn28"], 2);
    EXPECT_EQ(names["KT_Eqn29"], 2);
    for (const char* eq : {"KT_Eqn1", "KT_Eqn11", "KT_Eqn13", "KT_Eqn16", "KT_Eqn22", "KT_Eqn26"}) EXPECT_EQ(names[eq], 0) << eq;
    // Equations are listed in prefix form. This one reads STAGE(2).P + (P_DROP - IN_STEAM.P),
    // which is zero when the steam enters at the bottom stage's pressure plus P_DROP.
    EXPECT_NE(own.find("KT_Eqn25 g+16: Plus STAGE(2).P Minus P_DROP IN_STEAM.P"), std::string::npos);
    EXPECT_GT(names["fon0"], 0);
    EXPECT_GT(names["steam0"], 0);
    EXPECT_EQ(names["ovhd0"], 0);
}

TEST(StripperEquations, ReboilerThreeStagesLmtd)
{
    // NSTAGE stays at its default of three and the kettle takes the last place, so STAGE(2) is the
    // bottom stage and exchanges liquid and vapour with REBOILER(1). OUT_B is then fed by
    // statement 33 instead of 32, and the steam statement 29 drops out.
    ModelRun r(kModel, Config("reboiler", {"A"}, {{"REBOILERTYPE", "Kettle"}, {"REBOILER(1).HEATOPT", "LMTD"}, {"PDRIVEN", "true"}},
                              {{"IN_SF", {"S1"}}, {"IN_RHS", {"H"}}, {"OUT_RHS", {"X"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    const std::string own = kt_test::OwnBlock(r);
    for (const char* line : {"connect #33 BOT: REBOILER(1).OUT_B -> OUT_B", "connect #35 HFR: IN_RHS -> REBOILER(1).IN_HS",
                             "connect #37 HPR: REBOILER(1).OUT_HS -> OUT_RHS", "connect #38 IS4: STAGE(2).OUT_VAP -> STAGE(1).IN_VAP",
                             "connect #44 IS10: STAGE(2).OUT_LIQ -> REBOILER(1).IN_LIQ",
                             "connect #45 IS11: REBOILER(1).OUT_VAP -> STAGE(2).IN_VAP"})
        EXPECT_NE(own.find(line), std::string::npos) << line;
    EXPECT_EQ(own.find("connect #29 "), std::string::npos);
    auto names = Stated(r);
    for (const char* eq : {"KT_Eqn1", "KT_Eqn4", "KT_Eqn5", "KT_Eqn6", "KT_Eqn11", "KT_Eqn12", "KT_Eqn16", "KT_Eqn17",
                           "KT_Eqn18", "KT_Eqn22", "KT_Eqn23", "KT_Eqn24", "KT_Eqn25", "KT_Eqn26", "KT_Eqn27"})
        EXPECT_EQ(names[eq], 1) << eq;
    EXPECT_EQ(names["KT_Eqn28"], 2);
    for (const char* eq : {"KT_Eqn2", "KT_Eqn3", "KT_Eqn7", "KT_Eqn13", "KT_Eqn19"}) EXPECT_EQ(names[eq], 0) << eq;
    EXPECT_NE(own.find("KT_Eqn25 g+16: Plus STAGE(2).P Minus P_DROP IN_STEAM.P"), std::string::npos);
    EXPECT_GT(names["bot0"], 0);
    EXPECT_GT(names["hfr0"], 0);
    EXPECT_GT(names["hpr0"], 0);
}

TEST(StripperEquations, FiveStagesJoinEveryNeighbourOnce)
{
    for (const char* reboiler : {"None", "Kettle"}) {
        ModelRun r(kModel, Config(reboiler, {"A"}, {{"NSTAGE", "5"}, {"REBOILERTYPE", reboiler}}, {{"IN_SF", {"S1"}}}));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.problems(), "");
        const std::string own = kt_test::OwnBlock(r);
        // These are the inner stages for NSTAGE 5, the ones the loop joins; i is the lower stage
        // of a pair. For i = 3 liquid runs from STAGE(2) to STAGE(3) and vapour from STAGE(3) to
        // STAGE(2).
        for (int i : {3, 4}) {
            const std::string n = std::to_string(i), m = std::to_string(i - 1);
            EXPECT_NE(own.find("connect #40 IS6(" + n + "): STAGE(" + m + ").OUT_LIQ -> STAGE(" + n + ").IN_LIQ"), std::string::npos);
            EXPECT_NE(own.find("connect #41 IS7(" + n + "): STAGE(" + n + ").OUT_VAP -> STAGE(" + m + ").IN_VAP"), std::string::npos);
            EXPECT_NE(own.find("KT_Connect2 g+9: Minus STAGE(" + m + ").OUT_LIQ.F STAGE(" + n + ").IN_LIQ.F"), std::string::npos);
            EXPECT_NE(own.find("KT_Connect3 g+9: Minus STAGE(" + n + ").OUT_VAP.F STAGE(" + m + ").IN_VAP.F"), std::string::npos);
            EXPECT_NE(own.find("KT_Eqn13 g+13: Minus STAGE(" + m + ").FV_INP STAGE(" + n + ").FV_OUT"), std::string::npos);
        }
        // Every pair of neighbouring column stages joined once by its liquid.
        for (int i = 2; i <= (std::string(reboiler) == "None" ? 5 : 4); ++i) {
            const std::string liquid = "STAGE(" + std::to_string(i - 1) + ").OUT_LIQ -> STAGE(" + std::to_string(i) + ").IN_LIQ";
            // A second hit after first + 1 would mean that the loop also joins a pair which has a
            // statement of its own at the top or bottom. If the first search fails, npos + 1 wraps
            // to 0 and the second search again finds nothing, so only the first check reports.
            size_t first = own.find(liquid);
            EXPECT_NE(first, std::string::npos) << liquid;
            EXPECT_EQ(own.find(liquid, first + 1), std::string::npos) << liquid;
        }
    }
}

TEST(StripperEquations, CondensingLeavesTheFirstEquationAlone)
{
    ModelRun r(kModel, Config("condensing", {"A"}, {{"REBOILERTYPE", "Kettle"}, {"REBOILER(1).HEATOPT", "Condensing"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string own = kt_test::OwnBlock(r);
    auto group11 = Lines(own, "eq ");
    // The space and colon in the search text keep the group number whole. The group offset is not
    // the equation number: KT_Eqn1 lies in group 11 and KT_Eqn11 in group 12.
    int in11 = 0;
    for (auto& l : group11)
        if (l.find(" g+11:") != std::string::npos) {
            ++in11;
            EXPECT_NE(l.find("KT_Eqn1 g+11: Minus QREB REBOILER(1).Q"), std::string::npos) << l;
        }
    EXPECT_EQ(in11, 1);
    EXPECT_NE(own.find("KT_Eqn11 g+12:"), std::string::npos);
}

// A relief connection whose port leads nowhere is joined in none of the three passes.
TEST(StripperConnections, AnUnconnectedReliefIsSkippedEverywhere)
{
    ModelRun r(kModel, Config("relief", {"A"}, {{"OUT_RELIEF.CONNECTION(R2).ISCONNECTED", "false"}},
                              {{"OUT_RELIEF", {"R1", "R2", "R3"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    auto* m = static_cast<KT_STRIPPER*>(r.model());
    int made[3] = {0, 0, 0};  // assignments, counting, symbolic
    for (const kt::Event& e : kt::GetJournal().events) {
        // Keeps only this model's events that touch R2 at either end: the outer connection as the
        // target, or the IS0 element as the object. Checking one end alone could miss a join
        // recorded by the other.
        if (e.model != m || (e.extra().to != kt::at((*m->OUT_RELIEF).CONNECTION, "R2") && e.obj != kt::at(m->IS0, "R2"))) continue;
        if (e.kind == kt::Event::Connect) ++made[0];
        if (e.kind == kt::Event::ConnectCount) ++made[1];
        if (e.kind == kt::Event::ConnectState) ++made[2];
    }
    EXPECT_EQ(made[0] + made[1] + made[2], 0);
    const std::string own = kt_test::OwnBlock(r);
    // R1 and R3 must still be joined, which shows that the unconnected R2 is passed over and does
    // not end the loop.
    EXPECT_NE(own.find("connect #31 IS0(\"R1\")"), std::string::npos);
    EXPECT_NE(own.find("connect #31 IS0(\"R3\")"), std::string::npos);
    EXPECT_EQ(own.find("OUT_RELIEF.CONNECTION(\"R2\").F"), std::string::npos);
    EXPECT_NE(own.find("KT_Connect1 g+4: Minus STAGE(1).RELIEF.CONNECTION(\"R3\").F OUT_RELIEF.CONNECTION(\"R3\").F"),
              std::string::npos);
}

// A statement that ends at a stage's or the reboiler's whole multiport makes the connection there
// under the name of the port it joins: a feed's or a relief's connection name, the stripper's port.
TEST(StripperConnections, AMultiportEndTakesTheNameOfThePortItJoins)
{
    struct Case {
        ModelConfig config;
        std::vector<const char*> lines;
    };
    // Both cases share these ports, so only the reboiler changes where they end. IN_RHS makes an
    // element called "IN_RHS" in STAGE(3).IN_HS without a kettle and in REBOILER(1).IN_HS with
    // one, while the feeds keep their names S1 and S2.
    const Conns ports{{"IN_SF", {"S1", "S2"}}, {"OUT_RELIEF", {"R1"}}, {"OUT_OVERHEAD", {"O"}}, {"IN_RHS", {"H"}}};
    const Case cases[] = {
        {Config("no reboiler", {"A"}, {}, ports),
         {"fon0 g+1: Minus IN_SF.CONNECTION(\"S2\").F STAGE(1).FON.CONNECTION(\"S2\").F",
          "steam0 g+2: Minus IN_STEAM.F STAGE(3).FON.CONNECTION(\"IN_STEAM\").F",
          "ovhd0 g+3: Minus STAGE(1).VAPDRAW.CONNECTION(\"OUT_OVERHEAD\").F OUT_OVERHEAD.F",
          "KT_Connect1 g+4: Minus STAGE(1).RELIEF.CONNECTION(\"R1\").F OUT_RELIEF.CONNECTION(\"R1\").F",
          "KT_Connect1 g+5: Minus STAGE(3).LIQDRAW.CONNECTION(\"OUT_B\").F OUT_B.F",
          "KT_Connect1 g+6: Minus IN_RHS.Q STAGE(3).IN_HS.CONNECTION(\"IN_RHS\").Q"}},
        {Config("reboiler", {"A"}, {{"REBOILERTYPE", "Kettle"}}, ports),
         {"fon0 g+1: Minus IN_SF.CONNECTION(\"S1\").F STAGE(1).FON.CONNECTION(\"S1\").F",
          "hfr0 g+6: Minus IN_RHS.Q REBOILER(1).IN_HS.CONNECTION(\"IN_RHS\").Q"}},
    };
    for (const Case& c : cases) {
        ModelRun r(kModel, c.config);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.problems(), "") << c.config.what;
        const std::string own = kt_test::OwnBlock(r);
        for (const char* line : c.lines) EXPECT_NE(own.find(line), std::string::npos) << c.config.what << ": " << line;
    }
}

}  // namespace
