// The decanter: conformance over its options, return streams and feeds, the ordinals of its
// assignments, the equations each configuration states, the combined draw without a first return
// stream, and its residuals at states built by hand.
#include "decanterkol.h"
#include "model_run.h"

#include <cmath>
#include <map>

namespace {

using kt_test::AssignmentOrdinals;
using kt_test::ExpectConforms;
using kt_test::ListingLine;
using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Num;
using kt_test::Pairs;
using Conns = std::vector<std::pair<std::string, std::vector<std::string>>>;

// The static_casts to KT_DECANTERKOL below depend on this name building that very model.
const char* const kModel = "DECANTERKOL";

// Feeds into FON (0, 1 or 2 connections) and LIQDRAW connected or not.
Conns Ports(int feeds, bool draw)
{
    // feeds is used directly as an index into this list, so it must be 0, 1 or 2; nothing checks
    // it.
    static const std::vector<std::vector<std::string>> names{{}, {"S1"}, {"S1", "S2"}};
    Conns c{{"FON", names[feeds]}};
    if (draw) c.push_back({"LIQDRAW", {"D"}});
    return c;
}

// ---- conformance ----------------------------------------------------------------------------

TEST(DecanterConformance, PhasesDrawsReturnStreamsAndFeeds)
{
    // Component lists and feeds are both chosen by n % 3, so they go together: no components with
    // no feeds, A with S1, and three components with S1 and S2.
    static const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    // The loops give 4 * 2 * 2 * 4 = 64 combinations. The 8 that combine a draw with MAXRET 0 are
    // skipped, so 56 are run.
    int n = 0;
    for (const char* phases : {"Liquid-Liquid", "liquid-LIQUID", "liquid-freewater", "Vapor-Liquid"})
        for (bool draw : {false, true})
            for (const char* driven : {"false", "true"})
                for (const char* maxret : {"0", "1", "2", "3"}) {
                    if (draw && std::string(maxret) == "0") continue;  // no first stream: a failure case below
                    // Counted after the skip, so n numbers the cases that run and starts at 1. The
                    // first case therefore has component A, one feed, and GLOBALLIQHEAD Yes
                    // because n is odd.
                    ++n;
                    ExpectConforms(kModel, MakeConfig(std::string(phases) + (draw ? " / draw" : "") + " / driven " + driven +
                                                      " / MAXRET " + maxret,
                                                  comps[n % 3],
                                                  {{"VALIDPHASES", phases},
                                                   {"GLOBALPDRIVEN", driven},
                                                   {"MAXRET", maxret},
                                                   {"GLOBALLIQHEAD", n % 2 ? "Yes" : "No"}},
                                                  Ports(n % 3, draw)));
                }
}

// ---- the combined draw without a first return stream ------------------------------------------------

bool JournalledMissing(const ModelRun& r, const std::string& what)
{
    // Searches only the events between countBegin and countEnd, the stretch of the journal that
    // belongs to the counting pass, and among those only missing-object events raised by this
    // model itself. The check against size() keeps the index valid if the journal is shorter than
    // the stretch recorded.
    const auto& ev = kt::GetJournal().events;
    for (size_t i = r.top().countBegin; i < r.top().countEnd && i < ev.size(); ++i)
        if (ev[i].kind == kt::Event::Missing && ev[i].model == r.model() && ev[i].text.find(what) != std::string::npos)
            return true;
    return false;
}

TEST(DecanterFailure, CombinedDrawWithoutAFirstReturnStreamFailsBothPasses)
{
    // Taken before the inner block: the run in that block must be destroyed before the second
    // reading, or its own objects would count as left over.
    long long live = kt::GetAllocStats().live;
    {
        // LIQDRAW is connected but MAXRET 0 gives no return streams, so the combined draw has no
        // first element of LIQ1DRAW and LIQ2DRAW to refer to.
        ModelRun r(kModel, MakeConfig("no return streams", {"A", "B"}, {{"MAXRET", "0"}}, Ports(1, true)));
        ASSERT_TRUE(r.ok()) << r.error;
        // Both passes must report -1. If only the counting pass failed, the symbolic pass would go
        // on with a structure that was never counted.
        EXPECT_EQ(r.top().countResult, -1);
        EXPECT_EQ(r.top().symbolicResult, -1);
        // The event must name the index, (1), so that the absent stream can be told from other
        // missing objects.
        EXPECT_TRUE(JournalledMissing(r, "(1)")) << r.run->Listing();
        // The failure is reported through the pass results and the journal; problems() stays
        // empty.
        EXPECT_EQ(r.problems(), "");
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
    // Return streams that start above 1 miss it just the same.
    ModelRun r(kModel, MakeConfig("streams 2 and 3", {"A"}, {{"SMAXRET", "{2:3}"}}, Ports(0, true)));
    EXPECT_EQ(r.top().countResult, -1);
    // The counterpart: with LIQDRAW unconnected nothing refers to the first stream, so having no
    // streams is allowed and the count isn't negative.
    ModelRun unconnected(kModel, MakeConfig("no streams, no draw", {"A"}, {{"MAXRET", "0"}}));
    EXPECT_GE(unconnected.top().countResult, 0);
}

// ---- assignments --------------------------------------------------------------------------------

TEST(DecanterAssignments, OrdinalsOnePerElement)
{
    // maxret may be null, which leaves the model's default in force; streams is then the number of
    // return streams that this default gives.
    struct Case {
        std::vector<std::string> comps;
        const char* maxret;
        int streams;
    };
    // The expected lists have 54, 42 and 60 entries: 42 that don't depend on the case, 4 per
    // component and 2 per stream. For A and B with two streams that is 42 + 8 + 4 = 54.
    for (const Case& c : {Case{{"A", "B"}, nullptr, 2}, Case{{}, "0", 0}, Case{{"A", "B", "C"}, "3", 3}}) {
        Pairs sets;
        if (c.maxret) sets.push_back({"MAXRET", c.maxret});
        ModelRun r(kModel, MakeConfig("ordinals", c.comps, sets));
        ASSERT_TRUE(r.ok()) << r.error;
        const int nc = static_cast<int>(c.comps.size());
        std::vector<int> expected;
        // The first 34 assignments run once each, whatever the components and streams.
        for (int i = 1; i <= 34; ++i) expected.push_back(i);
        // Appends one ordinal as many times as its set has elements; a count of 0 appends nothing,
        // which is what the case without components relies on.
        auto repeat = [&](int o, int times) { expected.insert(expected.end(), times, o); };
        repeat(35, nc);
        repeat(36, nc);
        for (int i = 37; i <= 39; ++i) expected.push_back(i);
        repeat(40, nc);
        expected.push_back(41);
        repeat(42, nc);
        expected.push_back(43);
        expected.push_back(44);
        // Ordinals 45 and 46 run over the return streams, not the components; they set FL1_OVER
        // and FL2_OVER.
        repeat(45, c.streams);
        repeat(46, c.streams);
        // The index sets 14 and 15 are stated in pass 0, as part of the 34 above, and again in
        // pass 1, which puts them at the end of the list.
        expected.push_back(14);
        expected.push_back(15);
        std::string text = r.run->Listing();
        EXPECT_EQ(AssignmentOrdinals(text), expected) << text;
    }
}

TEST(DecanterAssignments, SetsDefaultsAndGlobalsTheModelCopies)
{
    // Each option here is set once on the model and must reappear in the variables copied from it:
    // DEL_VL, for example, in both DEL_VL1 and DEL_VL2. Four components give a default fraction of
    // exactly 0.25, which prints without rounding.
    ModelRun r(kModel, MakeConfig("globals", {"A", "B", "C", "D"},
                              {{"GLOBALLIQHEAD", "Yes"}, {"GLOBALPDRIVEN", "true"}, {"DEL_VL", "-0.01"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::string text = r.run->Listing();
    // SMAXRET isn't set here, so {1,2} is the default, and FL1_OVER and FL2_OVER each have an
    // element for stream 2.
    for (const char* s : {"assign #19 SMAXRET := {1,2} set", "assign #45 FL1_OVER(2) := 0.0 real",
                          "assign #46 FL2_OVER(1) := 0.0 real", "assign #24 LIQUIDHEAD := \"Yes\" text",
                          "assign #17 PDRIVEN := true logical", "assign #20 DEL_VL1 := -0.01 real",
                          "assign #21 DEL_VL2 := -0.01 real", "assign #36 Z(\"D\") := 0.25 real",
                          "assign #40 X1(\"A\") := 0.25 real", "assign #42 X2(\"C\") := 0.25 real",
                          "assign #23 H_TYPE := \"Elliptical\" text", "declare LIQ1DRAW array dir=8 desc=- unexported",
                          "declare LIQ2DRAW array dir=8 desc=- unexported"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    EXPECT_EQ(text.find("VALIDPHASES :="), std::string::npos) << "the type's default stands";
    auto* m = static_cast<KT_DECANTERKOL*>(r.model());
    // at() gives null for an element that doesn't exist, so both arrays hold stream 2 and end
    // there, in agreement with SMAXRET.
    for (auto* draws : {&m->LIQ1DRAW, &m->LIQ2DRAW}) {
        EXPECT_NE(kt::at(*draws, 2), nullptr);
        EXPECT_EQ(kt::at(*draws, 3), nullptr);
    }
    // The three texts reach the three outcomes: the liquid-liquid set, the free-water set in mixed
    // letter case, and a choice that matches neither and leaves both sets empty.
    for (const char* phases : {"Liquid-Liquid", "LIQUID-freewater", "Vapor-Liquid"}) {
        ModelRun p(kModel, MakeConfig(phases, {"A"}, {{"VALIDPHASES", phases}}));
        std::string t = p.run->Listing();
        const bool lle = kt::Is(phases, "Liquid-Liquid"), lwe = kt::Is(phases, "Liquid-FreeWater");
        // Both passes work out the index sets afresh and must agree, or the symbolic pass would
        // state other equations than were counted.
        for (const char* pass : {"pass=0", "pass=1"}) {
            EXPECT_NE(t.find(std::string("indexset #14 ") + pass + " KT_PLLE_SET1 := " + (lle ? "{1}" : "{}")),
                      std::string::npos)
                << phases;
            EXPECT_NE(t.find(std::string("indexset #15 ") + pass + " KT_PLWE_SET1 := " + (lwe ? "{1}" : "{}")),
                      std::string::npos)
                << phases;
        }
    }
}

// ---- equations per configuration -------------------------------------------------------------

struct CountCase {
    ModelConfig config;
    // The total the model must hold in m_nLocalEqns, added up by the formula below. The defaults,
    // with two components and two streams, give 16 + 15 + 3 + 0 + 32 + 5 = 71. With unknown phases
    // the binding part is missing, so one component without streams gives 13 + 3 + 5 = 21. The
    // combined draw ends in 1 for a pressure-driven and 2 for a flow-driven split.
    int own;
    std::map<std::string, int> names;  // instances per name (0: not stated)
};
// Lets Google Test print a failing row by its description instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const CountCase& c) { return os << c.config.what; }

// own = binding (10 + 3 nc) + holdups and balances (11 + 2 nc) + 3 + combined draw (6 + nc + 1 or 2)
//       + per return stream 2 (6 + nc) + 5
const std::vector<CountCase> kCounts{
    {MakeConfig("defaults", {"A", "B"}, {}), 16 + 15 + 3 + 0 + 32 + 5,
     {{"KT_Eqn1", 1}, {"KT_Eqn3", 2}, {"KT_Eqn14", 0}, {"KT_Eqn28", 2}, {"KT_Eqn36", 2}, {"KT_Eqn43", 1},
      {"KT_Eqn45", 0}, {"KT_Eqn55[1]", 2}, {"KT_Eqn55[2]", 2}, {"KT_Eqn56", 4}, {"KT_Eqn61[2]", 2},
      {"KT_Eqn62", 4}, {"KT_Eqn67[1]", 1}, {"KT_Eqn71[1]", 1}}},
    {MakeConfig("no components", {}, {}), 10 + 11 + 3 + 24 + 5, {{"KT_Eqn3", 0}, {"KT_Eqn27", 1}, {"KT_Eqn28", 0}}},
    {MakeConfig("unknown phases, no return streams", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}, {"MAXRET", "0"}}),
     13 + 3 + 5, {{"KT_Eqn1", 0}, {"KT_Eqn14", 0}, {"KT_Eqn55[1]", 0}, {"KT_Eqn67[1]", 1}}},
    {MakeConfig("free water, pressure driven draw, one stream", {"A", "B", "C"},
            {{"VALIDPHASES", "Liquid-FreeWater"}, {"GLOBALPDRIVEN", "true"}, {"MAXRET", "1"}, {"GLOBALLIQHEAD", "yes"}},
            Ports(2, true)),
     19 + 17 + 3 + 10 + 18 + 5,
     {{"KT_Eqn16", 3}, {"KT_Eqn41", 1}, {"KT_Eqn42", 1}, {"KT_Eqn47", 3}, {"KT_Eqn52", 1}, {"KT_Eqn53", 0},
      {"KT_Eqn55[1]", 1}}},
    {MakeConfig("flow driven draw, three streams", {"A", "B"}, {{"MAXRET", "3"}}, Ports(1, true)),
     16 + 15 + 3 + 10 + 48 + 5, {{"KT_Eqn52", 0}, {"KT_Eqn53", 1}, {"KT_Eqn54", 1}, {"KT_Eqn61[1]", 3}}},
};

// No state of its own; the type only gives the table of counts its suite.
class DecanterCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(DecanterCounts, StatesTheEquationsOfItsConfiguration)
{
    const CountCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    // The total and the counts by name complement each other: the total catches an equation that
    // no row names, the names show when two errors cancel out in the total.
    EXPECT_EQ(static_cast<KT_DECANTERKOL*>(r.model())->m_nLocalEqns, c.own);
    for (auto& [name, n] : c.names) EXPECT_EQ(r.Count(name), n) << name;
}

// The descriptions become the test names, so they must remain distinct once TestNameOf has reduced
// them.
INSTANTIATE_TEST_SUITE_P(Table, DecanterCounts, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

TEST(DecanterEquations, EmptyReturnSetsKeepTheirSumsAndOffsets)
{
    // Without streams, draws or feeds, the sums over them have no terms, but their places in the
    // equations must remain.
    ModelRun r(kModel, MakeConfig("none", {"A"}, {{"MAXRET", "0"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::string t = r.run->Listing();
    // The space after the number keeps "eq 14 " from matching eq 140. Of the component balance,
    // the accumulation $MC * 3600 / TIMESCALER and the inflow LIQIN.F * LIQIN.Z are left.
    EXPECT_EQ(ListingLine(t, "eq 14 "), "eq 14 KT_Eqn28 g+28: Plus Plus Sigma End Sigma End Plus Times $MC(\"A\") Divide 3600 "
                                 "TIMESCALER Plus Sigma End Minus Sigma End Plus Times LIQIN.F LIQIN.Z(\"A\") Sigma End");
    // The energy balance has the same shape; Q stands with the inflow, so a positive Q counts as
    // heat put in.
    EXPECT_EQ(ListingLine(t, "eq 15 "), "eq 15 KT_Eqn29 g+29: Plus Plus Sigma End Sigma End Plus Times $E Divide 3600 "
                                 "TIMESCALER Plus Sigma End Minus Sigma End Plus Plus Q Times LIQIN.F LIQIN.H Sigma End");
    // The offsets g+42 to g+44 belong to the combined draw and the two return-stream blocks, as
    // the next test shows. They stay reserved when those blocks are empty, so KT_Eqn67 is at g+45
    // either way and the five calls end at g+49.
    for (const char* s : {"KT_Eqn67[1] g+45 XR55IF_spvtvol: out V in HT DIAM", "KT_Eqn68[1] g+46 XR55IF_splevv",
                          "KT_Eqn69[1] g+47 XR55IF_splevv: out VL2 in LEVELL2", "KT_Eqn70[1] g+48 XR55IF_spqspc",
                          "KT_Eqn71[1] g+49 XR55IF_spminrmp: out P_DROP in P_DROPR P"})
        EXPECT_NE(t.find(s), std::string::npos) << s;
}

TEST(DecanterEquations, FormsOfTheDrawsAndFeeds)
{
    // One return stream keeps the sums over streams to a single term, while two feeds show how a
    // sum over connections is written out.
    ModelRun r(kModel, MakeConfig("draws", {"A"}, {{"GLOBALPDRIVEN", "true"}, {"MAXRET", "1"}}, Ports(2, true)));
    ASSERT_TRUE(r.ok()) << r.error;
    std::string t = r.run->Listing();
    // Instances of one block share an offset: KT_Eqn45 and KT_Eqn52 are both at g+42. KT_Eqn55[1]
    // and KT_Eqn55[2] are two outputs of one call, AV and FL1_OVER. The call for liquid 2 takes
    // VL2 before VL1, so swapping the arguments would exchange the two liquids.
    for (const char* s :
         {"KT_Eqn28 g+28: Plus Plus Sigma Times FL1_OVER(1) LIQ1DRAW(1).Z(\"A\") End Sigma Times FL2_OVER(1) "
          "LIQ2DRAW(1).Z(\"A\") End Plus Times $MC(\"A\") Divide 3600 TIMESCALER Plus Sigma Times LIQ2DRAW(1).F "
          "LIQ2DRAW(1).Z(\"A\") End Minus Sigma Times LIQ1DRAW(1).F LIQ1DRAW(1).Z(\"A\") End Plus Times LIQIN.F "
          "LIQIN.Z(\"A\") Sigma Times FON.CONNECTION(\"S1\").F FON.CONNECTION(\"S1\").Z(\"A\") Times "
          "FON.CONNECTION(\"S2\").F FON.CONNECTION(\"S2\").Z(\"A\") End",
          "KT_Eqn37 g+37: Plus E Minus Times Times UCF13 P VL Plus Times ML1 HL1 Times ML2 HL2",
          "KT_Eqn32 g+32: Minus 1.0 Times RHOML Plus Divide LF1 RHOML1 Divide LF2 RHOML2",
          "KT_Eqn40 g+40: Plus P Minus P_DROP LIQIN.P",
          "KT_Eqn45 g+42: Minus LIQDRAW.AV Max LIQ1DRAW(1).AV LIQ2DRAW(1).AV",
          "KT_Eqn52 g+42: Minus LIQ1DRAW(1).F Times LIQDRAW.F Plus Times Times LF1_OUT LIQ1DRAW(1).AV LIQ2DRAW(1).AV "
          "Times LIQ1DRAW(1).AV Minus Minus 2.0 LIQ2DRAW(1).AV LIQ1DRAW(1).AV",
          "KT_Eqn55[1] g+43 XR55IF_spl12x: out LIQ1DRAW(1).AV in VL1 VL2 V",
          "KT_Eqn55[2] g+43 XR55IF_spl12x: out FL1_OVER(1) in VL1 VL2 V",
          "KT_Eqn61[1] g+44 XR55IF_spl12x: out LIQ2DRAW(1).AV in VL2 VL1 V",
          "KT_Eqn64 g+44: Minus LIQ2DRAW(1).P Plus P PHEAD2"})
        EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
}

// The combined draw's composition runs over the components all three ports carry.
TEST(DecanterEquations, CombinedCompositionOverThreeComponentLists)
{
    // This run states the equations with equal component lists; the lists are changed afterwards
    // and the model is executed again.
    ModelRun r(kModel, MakeConfig("lists", {"A", "B", "C"}, {{"MAXRET", "1"}}, Ports(0, true)));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_DECANTERKOL*>(r.model());
    // The balances need every model component on the draws; the combined draw lacks A and has D
    // and E, which one draw each lacks.
    m->LIQDRAW.ComponentList().SetRaw(KT_StrSetValue("B\"C\"D\"E\""));
    kt::at(m->LIQ1DRAW, 1)->ComponentList().SetRaw(KT_StrSetValue("A\"B\"C\"D\""));
    kt::at(m->LIQ2DRAW, 1)->ComponentList().SetRaw(KT_StrSetValue("A\"B\"C\"E\""));
    // Needed so that the equations are stated again with the new lists; the counts and the listing
    // read below come from this second execution.
    r.run->Execute();
    EXPECT_EQ(r.problems(), "");
    std::string t = r.run->Listing();
    // A is missing from LIQDRAW, D from LIQ2DRAW and E from LIQ1DRAW, so the three lists share
    // just B and C.
    EXPECT_EQ(r.Count("KT_Eqn47"), 2);
    EXPECT_NE(t.find("LIQDRAW.Z(\"B\")"), std::string::npos);
    EXPECT_NE(t.find("LIQDRAW.Z(\"C\")"), std::string::npos);
    EXPECT_EQ(r.Count("KT_Eqn56"), 3);  // each draw's own list against the model's
    EXPECT_EQ(r.Count("KT_Eqn62"), 3);
}

// ---- residuals at states built by hand -------------------------------------------------------------

// The pressure-driven split: both available gives LF1_OUT of the flow, liquid 1 alone all of it,
// liquid 1 unavailable none.
TEST(DecanterResiduals, PressureDrivenSplitOfTheCombinedDraw)
{
    // MAXRET 1 with LIQDRAW connected and pressure-driven flow is the configuration that states
    // KT_Eqn52.
    ModelRun r(kModel, MakeConfig("split", {"A"}, {{"GLOBALPDRIVEN", "true"}, {"MAXRET", "1"}}, Ports(0, true)));
    ASSERT_TRUE(r.ok()) << r.error;
    struct Split {
        const char* a1;
        const char* a2;
        double liquid1;
    };
    // The share of liquid 1 is LF1_OUT * AV1 * AV2 + AV1 * (2 - AV2 - AV1). For 1/1 it is 0.3 + 0,
    // so 3.6 of 12; for 1/0 it is 0 + 1, the whole flow; with AV1 = 0 both terms vanish, whatever
    // AV2 is.
    for (const Split& s : {Split{"1", "1", 0.3 * 12}, Split{"1", "0", 12}, Split{"0", "0.7", 0}, Split{"0", "1", 0}}) {
        r.Values({{"LIQDRAW.F", "12"}, {"LF1_OUT", "0.3"}, {"LIQ1DRAW(1).AV", s.a1}, {"LIQ2DRAW(1).AV", s.a2},
                  {"LIQ1DRAW(1).F", Num(s.liquid1)}});
        EXPECT_NEAR(r.Residual("KT_Eqn52"), 0.0, 1e-12) << s.a1 << "/" << s.a2;
        // Only this flow is set again; the other values stand. The flow enters the residual with
        // factor 1, so an excess of 0.5 must show as exactly that, which also proves that the zero
        // above wasn't trivial.
        r.Values({{"LIQ1DRAW(1).F", Num(s.liquid1 + 0.5)}});
        EXPECT_NEAR(r.Residual("KT_Eqn52"), 0.5, 1e-12) << s.a1 << "/" << s.a2;
    }
}

TEST(DecanterResiduals, HeadsAndMixtureDensity)
{
    // GLOBALLIQHEAD Yes turns on the static heads that KT_Eqn41 and KT_Eqn42 compute.
    ModelRun r(kModel, MakeConfig("heads", {"A"}, {{"GLOBALLIQHEAD", "Yes"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Head is density * 9.80665 * height, and 1e-5 turns pascal into bar. The height is level plus
    // vessel head: 2 + 1 = 3 m at 900 kg/m3 gives about 0.265 bar, and 0.5 m at 1000 kg/m3 about
    // 0.049 bar.
    r.Values({{"RHOML", "900"}, {"LEVEL", "2"}, {"VESHEAD", "1"}, {"PHEAD", Num(900 * 9.80665 * 3 * 1e-5)},
              {"RHOML2", "1000"}, {"LEVELL2", "0.5"}, {"VESHEAD2", "0"}, {"PHEAD2", Num(1000 * 9.80665 * 0.5 * 1e-5)},
              {"RHOML1", "800"}, {"LF1", "0.4"}, {"LF2", "0.6"}});
    EXPECT_NEAR(r.Residual("KT_Eqn41"), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn42"), 0.0, 1e-12);
    // Mass fractions mix by volume: 1 / (0.4 / 800 + 0.6 / 1000) = 1 / 0.0011, about 909.1. RHOML
    // changes only now because the head check above was worked out with 900.
    r.Values({{"RHOML", Num(1.0 / (0.4 / 800 + 0.6 / 1000))}});
    EXPECT_NEAR(r.Residual("KT_Eqn32"), 0.0, 1e-12);
    // Wrong values must show. Raising the level by 0.1 m moves the head by about 0.0098, and a
    // density of 900 leaves 1 - 900 * 0.0011 = 0.01; both lie well above the thresholds.
    r.Values({{"LEVELL2", "0.6"}, {"RHOML", "900"}});
    EXPECT_GT(std::fabs(r.Residual("KT_Eqn42")), 1e-4);
    EXPECT_GT(std::fabs(r.Residual("KT_Eqn32")), 1e-3);
}

// One return stream per liquid and one feed besides LIQIN, 10 kmol/h of 30/70 in and out: the
// component residuals vanish; with liquid 1's draw raised by 1 they sum to the total excess.
TEST(DecanterResiduals, SteadyComponentBalances)
{
    // One feed besides LIQIN and one stream per liquid, so that each sum in the balance has a
    // term.
    ModelRun r(kModel, MakeConfig("steady", {"A", "B"}, {{"MAXRET", "1"}}, Ports(1, false)));
    ASSERT_TRUE(r.ok()) << r.error;
    // In: 6 + 4 = 10. Out: 5 + 4 through the draws and 0.5 + 0.5 through the two overflow terms,
    // also 10. Setting $MC to 0 removes the accumulation.
    Pairs steady{{"LIQIN.F", "6"}, {"FON.CONNECTION(\"S1\").F", "4"}, {"LIQ1DRAW(1).F", "5"}, {"LIQ2DRAW(1).F", "4"},
                 {"FL1_OVER(1)", "0.5"}, {"FL2_OVER(1)", "0.5"}, {"$MC(\"A\")", "0"}, {"$MC(\"B\")", "0"}};
    // With the same composition in all four ports, each component balances as soon as the total
    // flow does.
    for (const char* port : {"LIQIN", "FON.CONNECTION(\"S1\")", "LIQ1DRAW(1)", "LIQ2DRAW(1)"}) {
        steady.push_back({std::string(port) + ".Z(\"A\")", "0.3"});
        steady.push_back({std::string(port) + ".Z(\"B\")", "0.7"});
    }
    r.Values(steady);
    // The second argument picks the instance of the equation: 0 is component A and 1 is component
    // B.
    EXPECT_NEAR(r.Residual("KT_Eqn28", 0), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn28", 1), 0.0, 1e-12);
    r.Values({{"LIQ1DRAW(1).F", "6"}});
    // One unit more of liquid 1 leaves with the composition 0.3/0.7, so the residuals become 0.3
    // and 0.7 and add up to 1.
    EXPECT_NEAR(r.Residual("KT_Eqn28", 0), 0.3, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn28", 0) + r.Residual("KT_Eqn28", 1), 1.0, 1e-12);
}

// ---- identity, option type and aggregates ---------------------------------------------------------

TEST(DecanterModel, IdentityOptionTypeAndSums)
{
    ModelRun r(kModel, MakeConfig("identity", {"A", "B"}, {{"MAXRET", "1"}}, Ports(1, false)));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_DECANTERKOL*>(r.model());
    // The identifier matches in any letter case but has to be complete: without tab and version it
    // is refused on the next line.
    EXPECT_TRUE(m->ContainerDerivesFrom("MODEL decanterkol\tv7.2"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model DECANTERKOL"));
    EXPECT_STREQ(m->VALIDPHASES.v(), "Liquid-Liquid");
    KT_VALIDDECPHASETYPE_DECANTERKOL other;
    // A second, independent object returns the same pointer, so the default is held once for the
    // type.
    EXPECT_EQ(m->VALIDPHASES.KT_DefaultVALUE(), other.KT_DefaultVALUE());
    // Two phase choices are valid. Vapor-Liquid isn't the default and, as the tests above show,
    // states no binding equations.
    EXPECT_EQ(SetElementCount(other.KT_DefaultVALID()->value), 2);
    EXPECT_TRUE(SetContainsString("Liquid-FreeWater", other.KT_DefaultVALID()->value));
    EXPECT_STREQ(KT_External<KT_VALIDDECPHASETYPE_DECANTERKOL>().ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
    EXPECT_STREQ(KT_External<KT_DECANTERKOL>().ExternalTypeName(), "Model DECANTERKOL\tV7.2");
    // The values are chosen so that the sums compared below differ in their factors; mixing up two
    // streams or two properties then gives another number.
    r.Values({{"MC(\"A\")", "2"}, {"MC(\"B\")", "3"}, {"FL1_OVER(1)", "0.5"}, {"FL2_OVER(1)", "0.25"},
              {"LIQ1DRAW(1).Z(\"A\")", "0.4"}, {"LIQ2DRAW(1).Z(\"A\")", "0.8"}, {"LIQ1DRAW(1).F", "3"},
              {"LIQ2DRAW(1).F", "2"}, {"LIQ1DRAW(1).H", "-10"}, {"LIQ2DRAW(1).H", "-20"},
              {"FON.CONNECTION(\"S1\").F", "4"}, {"FON.CONNECTION(\"S1\").Z(\"A\")", "0.5"},
              {"FON.CONNECTION(\"S1\").H", "-5"}});
    KT_StrSetValue comps("A\"");
    KT_StringSetIter a(comps);
    // The iterator has to be moved to its first element before a sum can read the component from
    // it.
    ASSERT_TRUE(a.Next());
    // Exact comparison works because 2 + 3 has no rounding, and each sum below has one term whose
    // expected value is written as the same product.
    EXPECT_EQ(m->Sigma190469016(), 5.0);
    EXPECT_EQ(m->Sigma190469520(a), 0.5 * 0.4);
    EXPECT_EQ(m->Sigma190470480(a), 0.25 * 0.8);
    EXPECT_EQ(m->Sigma190472040(a), 2 * 0.8);
    EXPECT_EQ(m->Sigma190473144(a), 3 * 0.4);
    EXPECT_EQ(m->Sigma190474784(a), 4 * 0.5);
    // The sums without an iterator carry enthalpies: overflow, draws and feeds each multiply a
    // flow by H, and the signs of H must survive.
    EXPECT_EQ(m->Sigma190476560(), 0.5 * -10);
    EXPECT_EQ(m->Sigma190477384(), 0.25 * -20);
    EXPECT_EQ(m->Sigma190478672(), 2 * -20);
    EXPECT_EQ(m->Sigma190479632(), 3 * -10);
    EXPECT_EQ(m->Sigma190481136(), 4 * -5);
    // Without components, streams or feeds the sums have no terms and must give 0, not an
    // undefined value.
    ModelRun none(kModel, MakeConfig("none", {}, {{"MAXRET", "0"}}));
    auto* n = static_cast<KT_DECANTERKOL*>(none.model());
    EXPECT_EQ(n->Sigma190469016(), 0.0);
    EXPECT_EQ(n->Sigma190476560(), 0.0);
    EXPECT_EQ(n->Sigma190481136(), 0.0);
}

}  // namespace
