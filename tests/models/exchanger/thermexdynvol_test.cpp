// The exchanger's dynamic volume: conformance over its options, its declarations, its
// assignments and its aggregate members.
#include "kt_journal.h"
#include "model_run.h"
#include "thermexdynvol.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

// The static_casts to KT_THERMEXDYNVOL below rest on this name building that class.
const char* const kModel = "THERMEXDYNVOL";

ModelConfig Config(std::string what, std::vector<std::string> comps, Pairs sets)
{
    ModelConfig c = kt_test::MakeConfig(std::move(what), std::move(comps), std::move(sets));
    // COAL and SAND are the names that Solids uses for its sets and analyses, so the lists and
    // that helper have to change together.
    c.componentLists = {{"NC1", {"COAL"}}, {"CI1", {"SAND"}}};
    return c;
}

// Later entries are meant to win over earlier ones of the same name. The distribution test depends
// on it: it appends RSET "{1,2}" after the "{1:3}" that Polymer supplies.
Pairs With(Pairs base, const Pairs& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// The polymer attribute sets with every fixed name the equations reach.
Pairs Polymer(const std::string& polymer, const std::string& sites, bool smom)
{
    // smom adds SMOM and SSMOM to the attribute sets. POLSCALESET holds the six names in both
    // cases, so a scale is found whichever attributes are switched on.
    return {{"POLYMERPROP", "true"},
            {"POLYMER", polymer},
            {"SEGMENTS", "{S1,S2}"},
            {"SITES", sites},
            {"ATTS", smom ? "{ZMOM,SMOM}" : "{ZMOM}"},
            {"SEGATTS", "{SFLOW}"},
            {"SITEATTS", smom ? "{SZMOM,SSMOM}" : "{SZMOM}"},
            {"SITESEGATTS", "{SSFLOW}"},
            {"POLSCALESET", "{ZMOM,SFLOW,SMOM,SZMOM,SSFLOW,SSMOM}"},
            {"RSET", "{1:3}"}};
}

// Solids of both kinds, with the analyses of COAL and the first user group of SAND.
Pairs Solids(const char* present, const char* nc, const char* ci, const char* psd, bool analyses)
{
    // present is passed through as text, so tests can try "yes" as well as "Yes". With "No" the
    // other sets are still filled, which lets a test show that the switch alone turns the solids
    // off.
    Pairs p{{"SOLIDSPRESENT", present}, {"NCSOLIDS", "{COAL}"}, {"CISOLIDS", "{SAND}"}, {"NCSOLID", nc},
            {"CISOLID", ci},           {"PSDNC", psd},      {"PSDCI", psd}};
    if (analyses) {
        for (const char* g : {"PROXANALCOMPS", "ULTANALCOMPS", "SULFANALCOMPS", "GENANALCOMPS"}) p.push_back({g, "{COAL}"});
        p.push_back({"CAUSR1COMPS", "{SAND}"});
    }
    return p;
}

// ---- conformance ---------------------------------------------------------------------------------

// Every phase option (in other letter case, and one unknown) with every true-component text; the
// other switches turn with the configuration's number, so each meets the others over the table.
TEST(ThermexDynVolConformance, PhasesSwitchesPolymerCatalystAndSolids)
{
    // Nine phase texts by three true-component texts make 27 configurations, with n running from 0
    // to 26.
    const std::vector<std::string> phases{"Solid-Only",   "Vapor-Only",          "Liquid-Only",
                                          "Liquid-FreeWater", "Vapor-Liquid",    "Vapor-Liquid-FreeWater",
                                          "Vapor-Liquid-Liquid", "vapor-liquid-freewater", "Plasma"};
    const std::vector<std::string> truecomps{"Yes", "No", "Perhaps"};
    const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    const std::vector<std::string> catalysts{"{}", "{A}", "{A,B}"};
    int n = 0;
    for (auto& vp : phases)
        for (auto& tc : truecomps) {
            const auto& cs = comps[n % 3];
            // The number is part of the name, so a failure can be traced back to the switches that
            // n selected.
            ModelConfig c = Config(vp + " / " + tc + " / " + std::to_string(n), cs,
                                   {{"VALIDPHASES", vp},
                                    {"TRUECOMPS", tc},
                                    {"EQHEATCAP", n % 2 ? "Yes" : "no"},
                                    {"DECANT", (n / 2) % 2 ? "true" : "false"},
                                    {"GLOBALRFLOW", (n / 3) % 2 ? "true" : "false"},
                                    {"PDRIVEN", (n / 5) % 2 ? "true" : "false"}});
            // For n = 13 the list is {A}, the distribution "On" (13 / 4 = 3, index 0), the sites
            // "{1,2,3}" (13 / 8 = 1) and SMOM is on (13 % 3 = 1).
            if (n % 4 == 1) {
                // The polymer with and without sites and SMOM, the distribution on, "on" or off.
                const char* dist[] = {"On", "on", "Off"};
                c.sets.push_back({"DISTRIBUTION", dist[(n / 4) % 3]});
                // With an empty component list the polymer set must be empty too, or it would name
                // a component that isn't there.
                c.sets = With(c.sets, Polymer(cs.empty() ? "{}" : "{A}", (n / 8) % 2 ? "{1,2,3}" : "{}", n % 3 != 0));
            }
            // This remainder is also the one that selects the three-component list, so "{A,B}"
            // names components that exist. When the polymer is on as well, as for n = 5, SITES
            // appears twice and this later entry is meant to hold.
            if (n % 3 == 2) {
                c.sets = With(c.sets, {{"CATALYSTPROP", "true"},
                                       {"CATALYST", catalysts[(n / 3) % 3]},
                                       {"SITES", "{1,2}"},
                                       {"CATSITEATTS", "{CIONFLOW}"},
                                       {"CATATTS", "{CPSFLOW}"}});
            }
            const char* present[] = {"No", "yes", "Yes"};
            c.sets = With(c.sets, Solids(present[n % 3], (n / 2) % 2 ? "{1}" : "{}", (n / 3) % 2 ? "{}" : "{1}",
                                         (n / 4) % 2 ? "1" : "0", (n / 6) % 2 == 0));
            // Must follow the last use of n above, since the name and the switches of one
            // configuration have to come from the same number.
            ++n;
            kt_test::ExpectConforms(kModel, c);
        }
}

// ---- declarations ------------------------------------------------------------------------------

TEST(ThermexDynVolDeclarations, TableOrderAndIndexSetsBeforeTheirArrays)
{
    ModelRun r(kModel, Config("defaults", {"A", "B", "C"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<std::string> names;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Declare && e.model == r.model()) names.push_back(e.text);
    // Stops the test before the positions below are read, the highest of which is 269.
    ASSERT_EQ(names.size(), 270u);
    // Position and name in declaration order. The pairs 141 and 142, 157 and 158, 211 and 212, and
    // 248 and 249 show an index set directly ahead of its array. A declaration added to the class
    // shifts the positions after it, and the total above.
    const std::vector<std::pair<size_t, std::string>> at{
        {0, "CAUSR1COMPS"}, {32, "UPPER"},  {33, "TIMESCALER"},   {39, "E"},        {78, "V"},
        {90, "IN_F_F"},     {111, "OUT_WD_F"}, {118, "SOLIDSPRESENT"}, {140, "CHEMISTRYNAME"},
        {141, "KT_PSOL_SET1"}, {142, "PSOL"}, {157, "KT_PFLASH3_SET1"}, {158, "PFLASH3"},
        {159, "POLYMER"},   {186, "IN_F_POLSCALAR"}, {199, "OUT_P_W"}, {211, "KT_WM_NC_SET1"},
        {212, "WM_NC"},     {248, "KT_SIGMAFPSD_CI_SET1"}, {249, "SIGMAFPSD_CI"}, {269, "MCAUSRE"}};
    for (auto& [i, name] : at) EXPECT_EQ(names[i], name) << i;
}

// ---- assignments -------------------------------------------------------------------------------

std::vector<const kt::Event*> Assigns(const ModelRun& r, int ordinal)
{
    // Returns pointers to journal entries, not copies, so use them before a further run records
    // events. An ordinal that was not reached gives an empty list.
    std::vector<const kt::Event*> out;
    const auto& ev = kt::GetJournal().events;
    // Keeps to the assignment pass of this run; index sets and plain assignments share one
    // numbering, so both kinds are accepted.
    for (size_t i = r.top().assignBegin; i < r.top().assignEnd; ++i)
        if ((ev[i].kind == kt::Event::Assign || ev[i].kind == kt::Event::IndexSet) && ev[i].a == ordinal &&
            ev[i].model == r.model())
            out.push_back(&ev[i]);
    return out;
}

// Globals once with their kinds, index sets in both passes, then the class's own in order.
TEST(ThermexDynVolAssignments, FrameOrdinalsAndKinds)
{
    // Four components give start fractions of 1 / 4 = 0.25. NINTERVALSCI at 3 differs from its
    // default of 10, which makes the configured value visible in the index sets below.
    ModelRun r(kModel, Config("four components", {"A", "B", "C", "D"}, {{"NINTERVALSCI", "3"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = kt_test::OwnBlock(r);
    std::vector<int> ordinals = kt_test::AssignmentOrdinals(text);
    // 33 globals plus 30 index set lines. The index sets take ordinals 34 to 48, fifteen of them,
    // each written in two passes.
    ASSERT_GE(ordinals.size(), 63u);
    for (int i = 0; i < 33; ++i) EXPECT_EQ(ordinals[i], i + 1);
    EXPECT_EQ(kt_test::Lines(text, "indexset #").size(), 30u);
    // The globals are logged with their defaults: NINTERVALSCI shows 10 here although the
    // configuration says 3. KT_WM_CI_SET1 follows the configured value and ends at 3, while the NC
    // set keeps 1 to 10. An empty index set is still logged, as "{}".
    for (const char* line :
         {"assign #13 F_MAX := 1e+06 real", "assign #21 NINTERVALSCI := 10 integer", "assign #33 UPPER := 100000 integer",
          "assign #12 DISTRIBUTION := \"Off\" text", "assign #17 GLOBALPDRIVEN := false logical",
          "indexset #43 pass=1 KT_WM_NC_SET1 := {1,2,3,4,5,6,7,8,9,10}",
          "indexset #46 pass=0 KT_WM_CI_SET1 := {1,2,3}", "indexset #39 pass=1 KT_PFLASH2_SET1 := {1}",
          "indexset #40 pass=1 KT_PEFLASH2_SET1 := {}", "assign #62 Z(\"D\") := 0.25 real",
          "assign #59 Y(\"A\") := 0.25 real", "assign #236 PSDCI := 0 integer", "assign #238 RHOM_NC := 1 integer"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The rest in ordinal order, each at most once per element.
    std::vector<int> own;
    // Leaves out the globals and the index sets; the latter run twice through their ordinals and
    // would break the sorted order.
    for (int o : ordinals)
        if (o > 48) own.push_back(o);
    EXPECT_TRUE(std::is_sorted(own.begin(), own.end()));
    // One assignment per component.
    EXPECT_EQ(Assigns(r, 57).size(), 4u);
}

// The sub-model that the phases and the true-component switch select takes the start values.
TEST(ThermexDynVolAssignments, StartValuesGoToTheSelectedSubModel)
{
    struct Case {
        const char* phases;
        const char* truecomps;
        // Ordinals of assignments that must have run, and of those that must not. The skipped ones
        // belong to sub-models that neighbouring rows select.
        std::vector<int> made, skipped;
    };
    // Liquid-Only and Vapor-Liquid come with both true-component settings and swap their lists: 97
    // and 101 give way to 102 to 108, and 121 gives way to 133. Lower-case "vapor-only" and "yes"
    // must select the same way as the usual spelling.
    const std::vector<Case> cases{
        {"Solid-Only", "No", {87, 91}, {92, 121, 147, 163}},
        {"vapor-only", "No", {92, 96}, {87, 97, 121}},
        {"Liquid-Only", "No", {97, 101}, {102, 121}},
        {"Liquid-Only", "Yes", {102, 103, 104, 108}, {97, 101}},
        {"Liquid-FreeWater", "No", {109, 113, 120}, {121}},
        {"Vapor-Liquid", "No", {121, 125, 132}, {133}},
        {"Vapor-Liquid", "yes", {133, 137, 146}, {121}},
        {"Vapor-Liquid-FreeWater", "No", {147, 152, 162}, {163}},
        {"Vapor-Liquid-Liquid", "No", {163, 168, 178}, {147, 162}},
    };
    for (const Case& c : cases) {
        ModelRun r(kModel, Config(c.phases, {"A", "B"}, {{"VALIDPHASES", c.phases}, {"TRUECOMPS", c.truecomps}}));
        ASSERT_TRUE(r.ok()) << r.error;
        for (int o : c.made) EXPECT_FALSE(Assigns(r, o).empty()) << c.phases << " #" << o;
        for (int o : c.skipped) EXPECT_TRUE(Assigns(r, o).empty()) << c.phases << " #" << o;
    }
}

// Two chemistries: CHEMID named twice, the structure bound with the second; a chemistry with the
// true-component approach and liquid phases switches to true components.
TEST(ThermexDynVolAssignments, ChemistryAndTrueComponents)
{
    ModelConfig c = Config("two chemistries", {"A", "B"}, {{"VALIDPHASES", "Liquid-Only"}});
    // Drops the solids lists that Config adds; this test is about the options of the component
    // list alone.
    c.componentLists = {};
    // With false the run is not executed on construction. The options have to be set first,
    // because the assignments read them during Execute.
    ModelRun r(kModel, c, false);
    ASSERT_TRUE(r.ok()) << r.error;
    auto options = r.model()->ComponentListName()->Options();
    // A quote mark closes each entry, so this text holds two names, GLYCOL and BRINE.
    options.Set("CHEMISTRY", KT_StrSetValue("GLYCOL\"BRINE\""));
    options.Set("TRUE-COMP", KT_StrSetValue("YES\""));
    r.run->Execute();
    const std::string text = kt_test::OwnBlock(r);
    // The space after the number keeps ordinals such as 820 from matching.
    const auto chem = kt_test::Lines(text, "assign #82 ");
    ASSERT_EQ(chem.size(), 2u);
    EXPECT_NE(chem[0].find("\"Chemistry.GLYCOL\""), std::string::npos);
    EXPECT_NE(chem[1].find("\"Chemistry.BRINE\""), std::string::npos);
    // The later chemistry overwrites the earlier one, so the name left behind is the second of the
    // two.
    EXPECT_NE(text.find("assign #83 CHEMISTRYNAME := \"Chemistry.BRINE\""), std::string::npos);
    // TRUECOMPS was not set in the configuration; the "Yes" comes from the option. The
    // true-component liquid sub-model must then exist, seen as {1} in its index set, and take the
    // start values, 1 / 2 for each of two components.
    EXPECT_NE(text.find("assign #85 TRUECOMPS := \"Yes\""), std::string::npos);
    EXPECT_NE(text.find("assign #179 MC(\"A\").SPEC := 1 spec"), std::string::npos);
    EXPECT_NE(text.find("indexset #37 pass=1 KT_PELIQ_SET1 := {1}"), std::string::npos);
    EXPECT_NE(text.find("assign #102 PELIQ(1).VALIDPHASES := \"Liquid-Only\""), std::string::npos);
    EXPECT_NE(text.find("assign #106 PELIQ(1).X(\"B\") := 0.5 real"), std::string::npos);
}

// The distribution at its initial (most probable) form, and the polymer hand-over.
TEST(ThermexDynVolAssignments, PolymerAndDistribution)
{
    ModelRun r(kModel, Config("polymer", {"A", "B"},
                              With(Polymer("{A}", "{}", true), {{"VALIDPHASES", "Vapor-Liquid-Liquid"},
                                                                {"DISTRIBUTION", "On"}, {"RSET", "{1,2}"}})));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = kt_test::OwnBlock(r);
    // Both values fit w(r) = r * t^2 * exp(-r * t) with t = 0.0002: 4e-08 * exp(-0.0002) for r = 1
    // and 8e-08 * exp(-0.0004) for r = 2. They are compared as text, so a change in the order of
    // the arithmetic can show up in the last digits.
    EXPECT_NE(text.find("assign #233 OUT_P_W(1) := 3.999200079994667e-08 real"), std::string::npos);
    EXPECT_NE(text.find("assign #233 OUT_P_W(2) := 7.996800639914675e-08 real"), std::string::npos);
    EXPECT_NE(text.find("assign #212 PFLASH3(1).POLYMERPROP := \"yes\""), std::string::npos);
    // Two lines, matching the segments S1 and S2.
    EXPECT_EQ(kt_test::Lines(text, "assign #215 PFLASH3(1).SFLOWC").size(), 2u);
    // Ordinal 202 starts the polymer settings of the vapour-liquid flash, which three phases don't
    // select.
    EXPECT_TRUE(Assigns(r, 202).empty());
}

// With true components the vapour-liquid flash does not exist: its polymer settings are not made.
TEST(ThermexDynVolAssignments, PolymerNeedsTheApparentFlash)
{
    ModelRun r(kModel, Config("true components", {"A"},
                              With(Polymer("{A}", "{}", true), {{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}})));
    ASSERT_TRUE(r.ok()) << r.error;
    for (int o = 202; o <= 206; ++o) EXPECT_TRUE(Assigns(r, o).empty()) << o;
    // Counting must still succeed without the flash, and the equation that would need it has no
    // instance.
    EXPECT_GE(r.top().countResult, 0);
    EXPECT_EQ(r.Count("KT_Eqn193"), 0);
}

// The solids' codes: none without solids; NC and CI blocks by their sets.
TEST(ThermexDynVolAssignments, SolidsBlocks)
{
    struct Case {
        Pairs sets;
        // Ordinal of the last assignment made: 240 when no solids code runs, 246 after the NC
        // block and 249 after the CI block.
        int last;
        std::vector<int> skipped;
    };
    // The first row has substreams of both kinds, so "No" alone must stop the blocks. The next two
    // empty one substream set at a time, and the last runs both.
    const std::vector<Case> cases{
        {Solids("No", "{1}", "{1}", "1", true), 240, {241, 247}},
        {Solids("yes", "{}", "{1}", "1", true), 249, {241, 243}},
        {Solids("Yes", "{1}", "{}", "1", true), 246, {247}},
        {Solids("Yes", "{1}", "{1}", "1", true), 249, {}},
    };
    for (const Case& c : cases) {
        ModelRun r(kModel, Config("solids", {"A"}, c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        auto assigned = kt_test::Lines(kt_test::OwnBlock(r), "assign #");
        // back() below needs at least one line.
        ASSERT_FALSE(assigned.empty());
        // Skips the eight characters of "assign #"; stoi then stops at the space after the number.
        EXPECT_EQ(std::stoi(assigned.back().substr(8)), c.last);
        for (int o : c.skipped) EXPECT_TRUE(Assigns(r, o).empty()) << o;
    }
    // Ash and sulfur stay out of the analysis holdups' codes.
    ModelRun r(kModel, Config("analyses", {"A"}, Solids("Yes", "{1}", "{}", "0", true)));
    const std::string text = kt_test::OwnBlock(r);
    // Three of the proximate attributes remain once ASH is left out.
    EXPECT_EQ(kt_test::Lines(text, "assign #243 ").size(), 3u);
    EXPECT_EQ(text.find("MPROX(\"COAL\",\"ASH\")"), std::string::npos);
    EXPECT_EQ(kt_test::Lines(text, "assign #244 ").size(), 6u);
    EXPECT_EQ(Assigns(r, 242).size(), 10u);
}

// ---- aggregate members ---------------------------------------------------------------------------

TEST(ThermexDynVolAggregates, RowsAgreeEmptySetsGiveZeroIteratorsStay)
{
    // Two NC substreams against one CI substream, so a sum that ran over the wrong set would give
    // a different result.
    ModelRun r(kModel, Config("solids", {"A", "B"},
                              With(Solids("Yes", "{1,2}", "{1}", "0", false),
                                   {{"SITES", "{1,2}"}, {"SEGMENTS", "{S1}"}, {"SITESEGATTS", "{SSFLOW}"}})));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_THERMEXDYNVOL*>(r.model());
    // The inputs give 1.5 + 2.5 = 4 for the holdups, 0.001 * (2 * 3 + 4 * 5) = 0.026 for the
    // enthalpy flow, 7 * 11 = 77 for the CI mass flow and 0.5 + 0.25 = 0.75 over the sites.
    r.Values({{"OUT_P_FM_NC(1)", "2"}, {"OUT_P_HM_NC(1)", "3"}, {"OUT_P_FM_NC(2)", "4"}, {"OUT_P_HM_NC(2)", "5"},
              {"MC(\"A\")", "1.5"}, {"MC(\"B\")", "2.5"}, {"OUT_P_F_CI(1)", "7"}, {"MW_CI(1)", "11"},
              {"OUT_P_POLSITESEG(\"S1\",1,\"SSFLOW\")", "0.5"}, {"OUT_P_POLSITESEG(\"S1\",2,\"SSFLOW\")", "0.25"}});
    EXPECT_DOUBLE_EQ(m->Sigma189043792(), 4.0);
    EXPECT_DOUBLE_EQ(m->Sigma189056320(), 0.026);
    // Three members carry the same sum under different numbers, and have to stay in step when one
    // of them changes.
    EXPECT_DOUBLE_EQ(m->Sigma189061064(), m->Sigma189056320());
    EXPECT_DOUBLE_EQ(m->Sigma189065072(), m->Sigma189056320());
    EXPECT_TRUE(std::isnan(m->Sigma189216840()));  // no "SZMOM" among the site attributes
    KT_IntegerSetIter nc(m->NCSOLID.v());
    // A new iterator stands before its first element, so Next must come before v() is read.
    ASSERT_TRUE(nc.Next());
    // The member gets the caller's iterator and sums over the CI substreams. The check of v()
    // afterwards shows that the caller's place is kept, which an enclosing loop depends on.
    EXPECT_DOUBLE_EQ(m->Sigma189329616(nc), 77.0);
    EXPECT_DOUBLE_EQ(m->Sigma189332640(nc), 77.0);
    EXPECT_EQ(static_cast<int>(nc.v()), 1);
    KT_StringSetIter seg(m->SEGMENTS.v());
    ASSERT_TRUE(seg.Next());
    EXPECT_DOUBLE_EQ(m->Sigma189217512(seg), 0.75);
    EXPECT_STREQ(static_cast<const char*>(seg.v()), "S1");
    // The set has one segment, so the iterator must now report its end, neither restarted nor
    // moved on by the sum.
    ASSERT_FALSE(seg.Next());

    ModelRun empty(kModel, Config("no solids", {}, {}));
    auto* e = static_cast<KT_THERMEXDYNVOL*>(empty.model());
    EXPECT_EQ(e->Sigma189043792(), 0.0);
    EXPECT_EQ(e->Sigma189056320(), 0.0);
    // Next is not called here: over an empty set there is no element to stand on, and the sum must
    // give 0 all the same.
    KT_IntegerSetIter none(e->NCSOLID.v());
    EXPECT_EQ(e->Sigma189354168(none), 0.0);
}

// ---- the volume variable ------------------------------------------------------------------------

TEST(ThermexDynVolVolume, SharedDefaultAndLowerBound)
{
    // Two objects are needed to show that the defaults belong to the type and not to an instance.
    KT_VOLUME_HX_THERMEXDYNVOL a, b;
    EXPECT_EQ(a.KT_DefaultVALUE(), b.KT_DefaultVALUE());
    EXPECT_EQ(a.KT_DefaultLOWER(), b.KT_DefaultLOWER());
    EXPECT_DOUBLE_EQ(a.v(), 1.0);
    EXPECT_DOUBLE_EQ(a.LOWER().v(), 1e-06);
    // The variable type has no type id of its own; the model's id is found in any letter case.
    KT_External<KT_VOLUME_HX_THERMEXDYNVOL> ext;
    // The external reports the id of the base variable type, so lookups by name find that type.
    EXPECT_STREQ(ext.ExternalTypeName(), KT_REALVARIABLE::KT_ContainerId());
    ModelRun r(kModel, Config("identity", {"A"}, {}));
    EXPECT_TRUE(r.model()->ContainerDerivesFrom("model thermexdynvol\tv7.2"));
    // Letter case is ignored but the tail after the tab is not: without the version text the id
    // doesn't match.
    EXPECT_FALSE(r.model()->ContainerDerivesFrom("Model THERMEXDYNVOL"));
    EXPECT_EQ(Square(-3.0), 9.0);
    EXPECT_EQ(Square(0.0), 0.0);
}

}  // namespace
