// The Ziegler-Natta kinetics model: its items, its defaults, the instances and operands of its
// statements over a reaction set, their token forms and their physics through the evaluator.
#include "ziegler_natta.h"
#include "kt_journal.h"
#include "model_run.h"

#include <cmath>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>

namespace {

using kt_test::Lines;
using kt_test::MakeConfig;
using kt_test::Num;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::OwnBlock;
using kt_test::Pairs;

const char* const kModel = "ZIEGLERNATTA4";

// The reaction types as the reaction set switches them, with their codes, in the order the
// rate-constant statements take them.
const std::pair<const char*, const char*> kTypes[] = {
    {"ACT-SPON", "SSA"},     {"ACT-COCAT", "SAC"},    {"ACT-EDONOR", "SAE"},   {"ACT-H2", "SAH"},
    {"ACT-MON", "SAM"},      {"CHAIN-INI", "CI"},     {"PROPAGATION", "CP"},   {"CHAT-MON", "CTM"},
    {"CHAT-AGENT", "CTA"},   {"CHAT-SOL", "CTS"},     {"CHAT-COCAT", "CTC"},   {"CHAT-H2", "CTH"},
    {"CHAT-EDONOR", "CTE"},  {"CHAT-SPON", "SCT"},    {"DEACT-POISON", "SDP"}, {"DEACT-COCAT", "SDC"},
    {"DEACT-MON", "SDM"},    {"DEACT-EDONOR", "SDE"}, {"DEACT-H2", "SDH"},     {"DEACT-SPON", "SSD"},
    {"COCAT-POISON", "CCP"}, {"FSINH-H2", "SIH"},     {"RSINH-H2", "SRH"},     {"FSINH-POISON", "SIP"},
    {"RSINH-POISON", "SRP"}, {"TDB-POLY", "TDB"},     {"ATACT-PROP", "ATA"},   {"CAT-ACTIVATE", "ACC"}};

// The keyword goes into the name in double quotes, so CHAIN-INI gives RS.REACTION("CHAIN-INI").
// The RS in front is the name under which WithSet puts the reaction set into the run.
std::string Switch(const char* keyword)
{
    return std::string("RS.REACTION(\"") + keyword + "\")";
}

// A run whose model names the reaction set RS of the run.
ModelConfig WithSet(std::string what, std::vector<std::string> comps, Pairs sets)
{
    // Every argument is moved from, so the caller gives up its copies. The pair that binds ZN to
    // RS goes in front of the sets passed in, and those keep their order behind it.
    ModelConfig c = MakeConfig(std::move(what), std::move(comps), std::move(sets));
    c.structures = {{"RS", "ZNGLOBAL"}};
    c.sets.insert(c.sets.begin(), {"ZN", "RS"});
    return c;
}

// Gives one pair per row of kTypes, all with the same value. A test that wants a single type to
// differ appends another pair for that switch afterwards.
Pairs AllTypes(const char* value)
{
    Pairs p;
    for (auto& [keyword, code] : kTypes) p.push_back({Switch(keyword), value});
    return p;
}

// Works on its own copy of the first list, so a shared base such as the one of the worked examples
// stays unchanged. The second list follows the first, and the tests rely on the later of two pairs
// with the same name being the one that counts.
Pairs Joined(Pairs a, const Pairs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the statements of one group offset state: instances, and the variable and parameter
// operands they send (what the counting pass registers).
struct Stated {
    int instances = 0;
    int operands = 0;
    // Compares both numbers, so one EXPECT_EQ covers instances and operands together. A group that
    // is absent compares equal to an expected 0/0.
    bool operator==(const Stated&) const = default;
};
// Lets a failed comparison print a pair as 39/243. The operator stands in the same namespace as
// Stated, which is where the test library's printing looks it up.
std::ostream& operator<<(std::ostream& os, const Stated& s)
{
    return os << s.instances << "/" << s.operands;
}

// Reads the counts back from the listing text: the first capture is the group offset after g+, the
// second the token form. Groups without an instance get no entry, which Span then adds as nothing.
std::map<int, Stated> ByGroup(const std::string& block)
{
    // Operators have to be listed here because an operand is recognised by elimination. A new
    // operator in the token forms that is not added to this set would be counted as an operand and
    // raise the count of its group.
    static const std::set<std::string> ops{"Plus", "Minus", "Times", "Divide", "Power", "Identity", "Negate",
                                           "Exp",  "Ln",    "Sigma", "End",    "Max",   "Min",      "Sqr"};
    static const std::regex eq("^eq \\d+ \\S+ g\\+(\\d+): (.*)$");
    std::map<int, Stated> out;
    for (const std::string& line : Lines(block, "eq ")) {
        std::smatch m;
        // Equation lines of another shape, for instance without a group offset, are passed over
        // and add to no group.
        if (!std::regex_match(line, m, eq)) continue;
        Stated& s = out[std::stoi(m[1])];
        ++s.instances;
        std::istringstream tokens(m[2].str());
        std::string t;
        // Subscripts contain no blank, so CVS("A",1) is one token. Quoted texts and numbers,
        // negative ones included, are left out. "Minus Times 1e+05 CVS("A",1) Times 1e+05 Times
        // SUMCVS(1) FRACCVS("A",1)" therefore has three operands, and "Plus -1.0 FRACCVS("A",1)"
        // has one.
        while (tokens >> t)
            if (!ops.count(t) && t[0] != '"' && !std::isdigit(static_cast<unsigned char>(t[0])) && t[0] != '-')
                ++s.operands;
    }
    return out;
}

// Both ends are included, so Span(groups, g, g) reads a single group. Offsets missing from the map
// add nothing, and a range without any statement gives 0/0 instead of failing.
Stated Span(const std::map<int, Stated>& groups, int first, int last)
{
    Stated s;
    for (auto& [g, n] : groups)
        if (g >= first && g <= last) s.instances += n.instances, s.operands += n.operands;
    return s;
}

TEST(ZieglerNatta, DeclaresItsItemsInTableOrder)
{
    ModelRun r(kModel, MakeConfig("alone", {"A", "B", "C"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    const auto declared = Lines(OwnBlock(r), "declare ");
    // The positions below index into this list up to 131, so the size is asserted first and a
    // shorter list ends the test before it is read out of range.
    ASSERT_EQ(declared.size(), 132u);
    const std::pair<int, const char*> at[] = {{0, "CATATTSET global"},     {7, "GLOBALMAX_SITES global"},
                                              {20, "MWS external"},        {27, "ZN "},
                                              {29, "SITES set"},           {39, "KT_POLSCALES_SET1 set"},
                                              {40, "POLSCALES array"},     {52, "KT_K_SSA_SET1 set"},
                                              {53, "K_SSA array"},         {106, "KT_K_ACC_SET1 set"},
                                              {107, "K_ACC array"},        {108, "MU0 array"},
                                              {130, "MAX_SITES variable"}, {131, "TAU array"}};
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The rest of the declaration line is free to change.
    for (auto& [i, text] : at) EXPECT_EQ(declared[i].rfind(std::string("declare ") + text, 0), 0u) << declared[i];
    // A line with "desc=-" counts as having no description. Two declarations lack that mark, and
    // DISTRIBUTION, checked below with its text, is one of them.
    int described = 0;
    for (auto& d : declared) described += d.find("desc=-") == std::string::npos;
    EXPECT_EQ(described, 2);
    EXPECT_NE(OwnBlock(r).find("declare DISTRIBUTION global dir=0 desc=\"Switch for Polymer MWD\""), std::string::npos);
}

// Without a reaction set the model reaches its reference's empty dummy: only the statements
// over the components, and the mass sums over empty roles.
TEST(ZieglerNatta, AloneStatesTheComponentsAndEmptyMassSums)
{
    ModelRun r(kModel, MakeConfig("alone", {"A", "B", "C"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    const std::string block = OwnBlock(r);
    std::vector<std::string> stated;
    // The search from position 3 skips "eq " and finds the blank after the index. In "eq 0 KT_Eqn1
    // g+1: ..." that blank is at 4 and the colon at 16, so eleven characters from position 5 are
    // kept: "KT_Eqn1 g+1".
    for (auto& line : Lines(block, "eq "))
        stated.push_back(line.substr(line.find(' ', 3) + 1, line.find(':') - line.find(' ', 3) - 1));
    // Statements 2, 3 and 53 run over the components and appear three times, once each for A, B
    // and C. Statements 43 and 44 are single equations whose sums have no member here, yet they
    // are still stated. The order is checked along with the names.
    const std::vector<std::string> expected{"KT_Eqn1 g+1",   "KT_Eqn2 g+2",    "KT_Eqn2 g+2",    "KT_Eqn2 g+2",
                                            "KT_Eqn3 g+3",   "KT_Eqn3 g+3",    "KT_Eqn3 g+3",    "KT_Eqn71 g+43",
                                            "KT_Eqn72 g+44", "KT_Eqn104 g+53", "KT_Eqn104 g+53", "KT_Eqn104 g+53"};
    EXPECT_EQ(stated, expected);
    EXPECT_NE(block.find("KT_Eqn71 g+43: Minus RPOLY Sigma End\n"), std::string::npos);
    for (const char* line : {"assign #8 GLOBALMAX_SITES := 1.0 real", "assign #9 GLOBALMAX_SITES.SPEC := 1 spec",
                             "assign #102 RGAS := 8.31439e-06 real"})
        EXPECT_NE(block.find(line), std::string::npos) << line;
    EXPECT_LT(block.find("assign #98 MAX_SITES.SPEC := 4 spec"), block.find("assign #99 MAX_SITES := 1.0 real"));
}

// The component list's options land in the model's own items; the attribute sets are the
// selections the simulation knows, and only selected attributes get a scale.
TEST(ZieglerNatta, TakesSitesPolymerAndSelectionsFromTheListsOptions)
{
    // The last argument holds the run back, as the options have to be in the component list before
    // the assignments read them. Execute() below then starts it.
    ModelRun r(kModel, MakeConfig("options", {"A", "B"}, {}), false);
    ASSERT_TRUE(r.ok()) << r.error;
    auto options = r.model()->ComponentListName()->Options();
    // Each element of a set literal ends with a double quote, so "S1\"S2\"" holds two names. The
    // site count also comes as text in a set of one element: 3 becomes NSITES := 3 and from there
    // SITES := {1,2,3}.
    options.Set("SITES", KT_StrSetValue("3\""));
    options.Set("POLYMER", KT_StrSetValue("B\""));
    options.Set("SEGMENTS", KT_StrSetValue("S1\"S2\""));
    // One option feeds two sets: SZMOM goes to SITEATTS and SSFLOW to SITESEGATTS. The index set
    // of POLSCALES gathers these and the catalyst attribute, and three scales are assigned.
    options.Set("POLY-ATT", KT_StrSetValue("SZMOM\"SSFLOW\""));
    options.Set("CATA-ATT", KT_StrSetValue("CPSFLOW\""));
    r.run->Execute();
    const std::string block = OwnBlock(r);
    for (const char* line :
         {"assign #51 NSITES := 3 integer", "assign #52 SITES := {1,2,3} set", "assign #53 POLYMER := {B}",
          "assign #57 SEGLIST := {S1,S2}", "assign #58 SITEATTS := {SZMOM}", "assign #59 SITESEGATTS := {SSFLOW}",
          "assign #60 CATATTS := {CPSFLOW}", "assign #61 CATSITEATTS := {}",
          "indexset #22 pass=1 KT_POLSCALES_SET1 := {SZMOM,SSFLOW,CPSFLOW}",
          "assign #62 POLSCALES(\"SZMOM\") := 0.001 real", "assign #63 POLSCALES(\"SSFLOW\") := 0.001 real",
          "assign #72 POLSCALES(\"CPSFLOW\") := 1e-06 real", "indexset #48 pass=0 KT_K_TDB_SET1 := {TDB}",
          "assign #100 TAU(3) := 1e-04 real"})
        EXPECT_NE(block.find(line), std::string::npos) << line;
    // Eleven keys are not selected: their rows find nothing and assign nothing.
    EXPECT_EQ(Lines(block, "assign #64 ").size() + Lines(block, "assign #75 ").size(), 0u);
}

// The worked examples: one catalyst A, cocatalyst B, monomer C, polymer D and an inert E, two
// sites, every type switched on; the site statements with one segment, three site-segment
// attributes and "LSSMOM" selected, and again with a terminal-double-bond segment and "SLCB".
struct WorkedCase {
    const char* what;
    const char* types;
    Pairs more;
    // The totals of groups 1 to 45 and of groups 46 to 53. A case that leaves the second at zero
    // instances has its site statements unchecked.
    Stated rates, sites;
    std::map<int, Stated> groups;  // of statements 46 to 53
};

TEST(ZieglerNatta, WorkedExamplesOfTheCounts)
{
    const Pairs base{{"RS.CATALYST(1)", "A"},    {"RS.NCOCAT", "1"},
                     {"RS.COCATALYST(1)", "B"},  {"RS.MONOMER(1)", "C"},
                     {"RS.NSITES", "2"},         {"NSITES", "2"},
                     {"POLYMER", "{D}"},         {"SEGMENTS", "{S1}"},
                     {"RS.SEGMENTS", "{S1,T1}"}, {"CATATTSEL", "{CPSFLOW,CDSFLOW,CVSFLOW}"}};
    const Pairs lssmom{{"POLYATTSEL", "{LSEFLOW,LSSFLOW,SSFLOW,LSSMOM,SZMOM,SSMOM}"}};
    const Pairs slcb{{"POLYATTSEL", "{LSEFLOW,LSSFLOW,SSFLOW,LSSMOM,SZMOM,SSMOM,SLCB}"}, {"RS.TDB", "T1"}};
    // In the first two cases 24 rate constants are stated, twelve types with one instance for each
    // of the two sites. Switched on, each has six operands, hidden just one, so 243 falls by 24 *
    // 5 to 123. The third case adds the double-bond constant at both sites: two more instances and
    // twelve more operands, giving 41 and 255.
    const WorkedCase cases[] = {
        {"all types on",
         "Yes",
         lssmom,
         {39, 243},
         {42, 480},
         {{46, {2, 2}}, {47, {7, 147}}, {49, {2, 6}}, {50, {6, 6}}, {51, {20, 304}}, {53, {5, 15}}}},
        {"all types hidden", "Hide", lssmom, {39, 123}, {}, {}},
        {"terminal double bonds and SLCB", "Yes", slcb, {41, 255}, {51, 591}, {{51, {22, 360}}, {52, {7, 55}}}},
    };
    for (const auto& c : cases) {
        ModelRun r(kModel, WithSet(c.what, {"A", "B", "C", "D", "E"}, Joined(Joined(base, c.more), AllTypes(c.types))));
        ASSERT_TRUE(r.ok()) << r.error;
        const auto groups = ByGroup(OwnBlock(r));
        EXPECT_EQ(Span(groups, 1, 45), c.rates) << c.what;
        if (c.sites.instances) {
            EXPECT_EQ(Span(groups, 46, 53), c.sites) << c.what;
        }
        // These single groups add up to the site total where they are given in full: 2 + 7 + 2 + 6
        // + 20 + 5 is the 42 of the first case. A wrong total can so be traced to its statement.
        for (auto& [g, s] : c.groups) EXPECT_EQ(Span(groups, g, g), s) << c.what << " g+" << g;
    }
}

// A reaction set over every role (one species each, catalysts and monomers as given), sites, the
// polymer D, segments SC and SC2 of the monomers, X and the double-bond segment T1, and the
// selections the statements read; more selections, switches and values come with each case.
struct Reaction {
    // The cases fill this struct with designated initializers, which C++ requires in the order of
    // declaration. Moving a field means reordering the cases that name it.
    const char* what;
    int catalysts = 1;
    int monomers = 1;
    int sites = 2;
    const char* types = "Yes";
    const char* polyAtt = "";  // selected besides what every statement reads
    // Adds CISFLOW to the catalyst selection, and with it the inhibited-site statement, group 48.
    bool cis = false;
    const char* distribution = "Off";
    // Names T1 as the double-bond segment of the reaction set. Without it T1 remains an ordinary
    // segment and stays in SEGLIST.
    bool tdbSegment = false;
    const char* tdbSwitch = nullptr;  // TDB-POLY's own switch; else the others'
};

// The list is the same for every case, whatever its counts. With one catalyst and one monomer, A2
// and C2 are still components of the run but have no role, as E never has one.
const std::vector<std::string> kComponents{"A", "A2", "B", "C", "C2", "D", "H", "Q", "P", "V", "G", "N", "Y", "E"};

ModelConfig Configure(const Reaction& u)
{
    const std::string n = std::to_string(u.sites);
    // The site count goes to the reaction set and to the model alike, and the segments are
    // likewise given to both. The model sums over its own SITES while the constants it reads are
    // indexed by those of the set, so the two have to agree.
    Pairs sets{{"RS.NCAT", std::to_string(u.catalysts)},
               {"RS.NMON", std::to_string(u.monomers)},
               {"RS.NCOCAT", "1"},
               {"RS.COCATALYST(1)", "B"},
               {"RS.NH2", "1"},
               {"RS.HYDROGEN(1)", "H"},
               {"RS.NPOI", "1"},
               {"RS.POISON(1)", "Q"},
               {"RS.NPRECAT", "1"},
               {"RS.PRECATALYST(1)", "P"},
               {"RS.NSOL", "1"},
               {"RS.SOLVENT(1)", "V"},
               {"RS.NAG", "1"},
               {"RS.AGENT(1)", "G"},
               {"RS.NDONOR", "1"},
               {"RS.DONOR(1)", "N"},
               {"RS.NBYP", "1"},
               {"RS.BYPRODUCT(1)", "Y"},
               {"RS.NSITES", n},
               {"NSITES", n},
               {"POLYMER", "{D}"},
               {"RS.SEGMENTS", "{SC,SC2,X,T1}"},
               {"SEGMENTS", "{SC,SC2,X,T1}"},
               {"DISTRIBUTION", u.distribution}};
    // Two names are there for each of these roles, so a case may ask for at most two catalysts and
    // two monomers. The loops do not check this.
    const char* catalysts[] = {"A", "A2"};
    const char* monomers[] = {"C", "C2"};
    for (int i = 0; i < u.catalysts; ++i) sets.push_back({"RS.CATALYST(" + std::to_string(i + 1) + ")", catalysts[i]});
    for (int i = 0; i < u.monomers; ++i) {
        sets.push_back({"RS.MONOMER(" + std::to_string(i + 1) + ")", monomers[i]});
        sets.push_back({"RS.SEGMON(\"" + std::string(monomers[i]) + "\")", i ? "SC2" : "SC"});
    }
    if (u.tdbSegment) sets.push_back({"RS.TDB", "T1"});
    sets = Joined(sets, AllTypes(u.types));
    // Has to come after AllTypes, which has already set TDB-POLY with the others; the later pair
    // decides.
    if (u.tdbSwitch) sets.push_back({Switch("TDB-POLY"), u.tdbSwitch});
    // The extra attributes of a case are pasted into the literal as they are, so a non-empty text
    // has to begin with a comma, as ",SLCB" does.
    sets.push_back({"POLYATTSEL", std::string("{LSEFLOW,LSSFLOW,SSFLOW,SZMOM,SSMOM") + u.polyAtt + "}"});
    sets.push_back({"CATATTSEL", std::string("{CPSFLOW,CDSFLOW,CVSFLOW") + (u.cis ? ",CISFLOW}" : "}")});
    return WithSet(u.what, kComponents, sets);
}

TEST(ZieglerNatta, ConformsInEveryConfiguration)
{
    // The zero counts empty the sums and loops over a role, and two monomers bring in terms
    // between different monomers that one alone does not have. The lower-case values run beside
    // "Hide" and "On". The last setup turns the options on together, where they meet in the same
    // statements.
    const Reaction setups[] = {
        {.what = "every type on"},
        {.what = "every type off", .types = "No"},
        {.what = "every type hidden", .types = "Hide"},
        {.what = "hidden in lower case", .types = "hide"},
        {.what = "no catalyst", .catalysts = 0, .cis = true},
        {.what = "two catalysts and two monomers", .catalysts = 2, .monomers = 2},
        {.what = "no site", .sites = 0},
        {.what = "one site", .sites = 1},
        {.what = "inhibited sites", .cis = true},
        {.what = "LSSMOM", .polyAtt = ",LSSMOM"},
        {.what = "STMOM", .monomers = 2, .polyAtt = ",LSSMOM,STMOM"},
        {.what = "SATFLOW", .monomers = 2, .polyAtt = ",SATFLOW"},
        {.what = "SLCB without a double-bond segment", .polyAtt = ",SLCB"},
        {.what = "SLCB with one", .polyAtt = ",SLCB", .tdbSegment = true},
        {.what = "a double-bond segment, its reaction off", .polyAtt = ",SLCB", .tdbSegment = true, .tdbSwitch = "No"},
        {.what = "distribution On", .distribution = "On"},
        {.what = "distribution on", .monomers = 2, .distribution = "on"},
        {.what = "everything",
         .catalysts = 2,
         .monomers = 2,
         .polyAtt = ",LSSMOM,STMOM,SATFLOW,SLCB,ASEFLOW",
         .cis = true,
         .distribution = "On",
         .tdbSegment = true},
    };
    for (const auto& u : setups) kt_test::ExpectConforms(kModel, Configure(u));
}

// With no reaction set to reach (its reference's dummy cannot be made), the arrays over its sets
// have no element and both passes fail, naming the reference; nothing is left behind.
TEST(ZieglerNatta, WithoutAReactionSetToReachBothPassesFail)
{
    const long long live = kt::GetAllocStats().live;
    {
        KT_ModelType* made = kt::sim::LinkedFactory(kModel)();
        ASSERT_NE(made, nullptr);
        auto& m = *static_cast<KT_ZIEGLERNATTA4*>(made);
        // The passes take their output pointers by reference and may move them. The arrays stay as
        // the starting points, so comparing pp with p shows that the failed pass put nothing out.
        int p[4] = {}, q[4] = {};
        int* pp = p;
        int* qq = q;
        // Allocation fails from before SetDims, the first step at which the reference could want
        // its dummy, until both passes are over. It works again before the expectations, which may
        // need storage themselves.
        kt::FailAllAllocations(true);
        m.SetDims();
        const int count = m.SetUpEquations();
        const int symbolic = m.JacPattern(pp, qq, nullptr);
        kt::FailAllAllocations(false);
        EXPECT_EQ(count, -1);
        EXPECT_EQ(symbolic, -1);
        EXPECT_EQ(pp, p);
        EXPECT_EQ(m.CPS.Find("A"), nullptr);
        made->Release();
    }
    // The model is released and the globals are reset before the count of live allocations is
    // compared. In another order, whatever those two still hold would look like a leak.
    kt::ResetGlobals();
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// A site count past the runtime's ceiling is refused: no site, and the passes state what needs none.
TEST(ZieglerNatta, AnAbsurdSiteCountIsRefused)
{
    // Two thousand million still fits a 32-bit int, whose limit is 2147483647. It is thus the size
    // that gets refused and not a number that could not be read.
    ModelRun r(kModel, MakeConfig("absurd sites", {"A"}, {{"NSITES", "2000000000"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(SetElementCount(static_cast<KT_ZIEGLERNATTA4*>(r.model())->SITES.v()), 0);
    EXPECT_EQ(r.top().countResult, r.top().symbolicResult);
    // Equal results alone would also hold if both passes had failed with -1, so the sign is
    // checked as well.
    EXPECT_GE(r.top().countResult, 0);
}

// SEGLIST: the segments less the double-bond segment and the monomers' segments, a segment two
// monomers share counted once; without monomers only the double-bond segment goes.
TEST(ZieglerNatta, SegmentsWithoutKineticsOfTheirOwn)
{
    const struct {
        const char* what;
        Pairs sets;
        const char* seglist;
        // The expected number of distinct segments of the monomers. C and C2 both map to SC, so
        // the union has one element; from {SC,X,T1} then go T1 and SC, and X is left. With no
        // monomer the union is empty and SC stays. The underscore is there because union is a
        // keyword.
        int union_;
    } cases[] = {
        {"two monomers, one segment",
         {{"RS.NMON", "2"}, {"RS.MONOMER(1)", "C"}, {"RS.MONOMER(2)", "C2"}, {"RS.SEGMON(\"C\")", "SC"},
          {"RS.SEGMON(\"C2\")", "SC"}, {"RS.TDB", "T1"}},
         "assign #57 SEGLIST := {X}",
         1},
        {"no monomer", {{"RS.NMON", "0"}, {"RS.TDB", "T1"}}, "assign #57 SEGLIST := {SC,X}", 0},
    };
    for (const auto& c : cases) {
        Pairs sets{{"RS.SEGMENTS", "{SC,X,T1}"}, {"SEGMENTS", "{SC,X,T1}"}};
        ModelRun r(kModel, WithSet(c.what, {"A", "C", "C2"}, Joined(sets, c.sets)));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_NE(OwnBlock(r).find(c.seglist), std::string::npos) << c.what;
        EXPECT_EQ(static_cast<KT_ZIEGLERNATTA4*>(r.model())->UnionFn129721736().SetSize(), c.union_) << c.what;
    }
}

// Statement 49 keeps its group whether or not the inhibited sites are stated.
TEST(ZieglerNatta, InhibitedSitesOnlyWhenSelected)
{
    for (bool cis : {false, true}) {
        ModelRun r(kModel, Configure({.what = "inhibited sites", .catalysts = 2, .cis = cis}));
        ASSERT_TRUE(r.ok()) << r.error;
        const auto groups = ByGroup(OwnBlock(r));
        // Per site one instance plus two for every catalyst: with two sites and two catalysts 2 *
        // (1 + 2 * 2) = 10, or none when CISFLOW is not selected. KT_Eqn84 has one instance per
        // site in both cases.
        EXPECT_EQ(Span(groups, 48, 48).instances, cis ? 2 * (1 + 2 * 2) : 0);
        EXPECT_EQ(r.Count("KT_Eqn84"), 2);
        EXPECT_EQ(Span(groups, 49, 49).instances, 2);
    }
}

// A fixed attribute the selection lacks fails both passes at its first use, and the journal
// names the element looked for.
TEST(ZieglerNatta, AnAttributeTheSelectionLacksFailsBothPasses)
{
    ModelConfig c = Configure({.what = "no SZMOM"});
    // Replaces the selection Configure has already put in, by standing behind it. It differs from
    // the usual one just by the missing SZMOM.
    c.sets.push_back({"POLYATTSEL", "{LSEFLOW,LSSFLOW,SSFLOW,SSMOM}"});
    ModelRun r(kModel, c);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.top().countResult, -1);
    EXPECT_EQ(r.top().symbolicResult, -1);
    auto* model = static_cast<KT_ZIEGLERNATTA4*>(r.model());
    // The journal may hold the same miss many times, so the phases are gathered in a set. The
    // event must come from POLSCALES itself and mention SZMOM, which keeps misses on other arrays
    // out.
    std::set<kt::Phase> named;
    for (const auto& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Missing && e.obj == &model->POLSCALES && e.text.find("SZMOM") != std::string::npos)
            named.insert(e.phase);
    // The assignment of its scale is skipped too.
    EXPECT_EQ(named, (std::set<kt::Phase>{kt::Phase::Assign, kt::Phase::Count, kt::Phase::Symbolic}));
}

// One draw of set sizes and switches: what the counts of each statement follow from.
struct Draw {
    // The order has to match the rows of kRoles, which Configure reads with the same index. ROLES
    // stands last and so gives the number of roles.
    enum Role { CAT, COCAT, MON, H2, POI, PRECAT, SOL, AG, DON, BYP, ROLES };
    int n[ROLES] = {};
    int sites = 0, polymers = 0, extraSegments = 0, extraAttributes = 0;
    // Holds "No", "Yes" or "Hide" per type, at the index the type has in kTypes.
    std::string sw[std::size(kTypes)];
    bool lssmom = false, stmom = false, satflow = false, slcb = false, cis = false, distribution = false,
         tdbSegment = false;

    // Gives the factor a type contributes to the counting formulas. "Hide" counts as 1 like "Yes",
    // because a hidden type keeps its terms and its constant's instance; what it saves is
    // operands, and Expected handles that apart. An unknown code gives 0.
    int R(const char* code) const
    {
        for (size_t i = 0; i < std::size(kTypes); ++i)
            if (std::string(kTypes[i].second) == code) return sw[i] == "No" ? 0 : 1;
        return 0;
    }
};

// Per role the name of its count, the name of its array and the letter its species start with. The
// letters must differ from one another and from the D and E used for polymers and the inert
// component, or two components would share a name.
const char* const kRoles[][3] = {
    {"NCAT", "CATALYST", "K"}, {"NCOCAT", "COCATALYST", "B"},   {"NMON", "MONOMER", "M"}, {"NH2", "HYDROGEN", "H"},
    {"NPOI", "POISON", "Q"},   {"NPRECAT", "PRECATALYST", "P"}, {"NSOL", "SOLVENT", "V"}, {"NAG", "AGENT", "G"},
    {"NDONOR", "DONOR", "N"},  {"NBYP", "BYPRODUCT", "Y"}};

ModelConfig Configure(const Draw& d)
{
    std::vector<std::string> comps{"E"};
    Pairs sets;
    // T1 is always a segment. Each monomer then adds one of its own, so M2 brings SM2, and no two
    // monomers share a segment here, which the formula for SEGLIST depends on.
    std::string segments = "T1";
    for (int r = 0; r < Draw::ROLES; ++r) {
        sets.push_back({std::string("RS.") + kRoles[r][0], std::to_string(d.n[r])});
        for (int i = 1; i <= d.n[r]; ++i) {
            std::string name = kRoles[r][2] + std::to_string(i);
            comps.push_back(name);
            sets.push_back({"RS." + std::string(kRoles[r][1]) + "(" + std::to_string(i) + ")", name});
            if (r == Draw::MON) {
                sets.push_back({"RS.SEGMON(\"" + name + "\")", "S" + name});
                segments += ",S" + name;
            }
        }
    }
    std::string polymers;
    for (int i = 1; i <= d.polymers; ++i) {
        comps.push_back("D" + std::to_string(i));
        // The name was appended to the components just before, so back() is the polymer of this
        // step. With no polymer the text stays empty and the literal becomes {}.
        polymers += (i > 1 ? "," : "") + comps.back();
    }
    for (int i = 1; i <= d.extraSegments; ++i) segments += ",X" + std::to_string(i);
    const char* extra[] = {",ASEFLOW", ",ASSFLOW", ",DSEFLOW", ",DSSFLOW"};
    std::string polyAtt = "{LSEFLOW,LSSFLOW,SSFLOW,SZMOM,SSMOM";
    // Reads the first extraAttributes entries of a list of four, so a draw may not exceed four.
    for (int i = 0; i < d.extraAttributes; ++i) polyAtt += extra[i];
    // STMOM brings LSSMOM with it even when the draw did not ask for that. Expected repeats the
    // rule in L; a change here has to be made there too.
    if (d.lssmom || d.stmom) polyAtt += ",LSSMOM";
    if (d.stmom) polyAtt += ",STMOM";
    if (d.satflow) polyAtt += ",SATFLOW";
    if (d.slcb) polyAtt += ",SLCB";
    const std::string n = std::to_string(d.sites);
    sets = Joined(sets, {{"RS.NSITES", n},
                         {"NSITES", n},
                         {"POLYMER", "{" + polymers + "}"},
                         {"RS.SEGMENTS", "{" + segments + "}"},
                         {"SEGMENTS", "{" + segments + "}"},
                         {"DISTRIBUTION", d.distribution ? "On" : "Off"},
                         {"POLYATTSEL", polyAtt + "}"},
                         {"CATATTSEL", d.cis ? "{CPSFLOW,CDSFLOW,CVSFLOW,CISFLOW}" : "{CPSFLOW,CDSFLOW,CVSFLOW}"}});
    if (d.tdbSegment) sets.push_back({"RS.TDB", "T1"});
    for (size_t i = 0; i < std::size(kTypes); ++i) sets.push_back({Switch(kTypes[i].first), d.sw[i]});
    return WithSet("drawn", comps, sets);
}

// The instances and registrations each statement has by its counting formulas.
std::map<int, Stated> Expected(const Draw& d)
{
    const int CAT = d.n[Draw::CAT], COCAT = d.n[Draw::COCAT], MON = d.n[Draw::MON], H2 = d.n[Draw::H2],
              POI = d.n[Draw::POI], PRECAT = d.n[Draw::PRECAT], SOL = d.n[Draw::SOL], AG = d.n[Draw::AG],
              DON = d.n[Draw::DON], BYP = d.n[Draw::BYP];
    // The leading 1 is the inert component E. It is also the only one without a role, which is why
    // statement 3 is expected exactly once.
    const int S = d.sites, P = d.polymers, TDBSEG = d.tdbSegment,
              C = 1 + P + CAT + COCAT + MON + H2 + POI + PRECAT + SOL + AG + DON + BYP;
    // T1 drops out of SEGLIST when it is the double-bond segment, and the monomers' own segments
    // always do. Two monomers, one extra segment and no double-bond segment give four segments in
    // all and a SEGLIST of two, T1 and X1.
    const int SEGMENTS = 1 + MON + d.extraSegments, SEGLIST = d.extraSegments + (d.tdbSegment ? 0 : 1);
    const int SSATTS = 3 + d.extraAttributes, N1 = SSATTS - 1;
    auto R = [&](const char* code) { return d.R(code); };
    const int SSA = R("SSA"), SAC = R("SAC"), SAE = R("SAE"), SAH = R("SAH"), SAM = R("SAM"), CI = R("CI"),
              CP = R("CP"), CTM = R("CTM"), CTA = R("CTA"), CTS = R("CTS"), CTC = R("CTC"), CTH = R("CTH"),
              CTE = R("CTE"), SCT = R("SCT"), SDP = R("SDP"), SDC = R("SDC"), SDM = R("SDM"), SDE = R("SDE"),
              SDH = R("SDH"), SSD = R("SSD"), CCP = R("CCP"), SIH = R("SIH"), SRH = R("SRH"), SIP = R("SIP"),
              SRP = R("SRP"), TDB = R("TDB"), ATA = R("ATA"), ACC = R("ACC");
    const int L = d.lssmom || d.stmom, T = d.stmom, A = d.satflow, D = d.distribution, B = d.slcb;
    // Both the segment and its reaction are needed. If either is missing, group 52 is not stated
    // and the SLCB equation shrinks to a single operand, as in r99.
    const bool tdb = TDBSEG && TDB;
    std::map<int, Stated> e;
    e[1] = {1, 2};
    e[2] = {C, 3 * C};
    e[3] = {1, 1};
    // One entry per type, in the order of kTypes: the product of the sizes of the sets its
    // constant runs over. An empty role makes the product zero, and the statement then has no
    // instance whatever its switch says.
    const int loops[] = {S * CAT,          S * CAT * COCAT, S * CAT * DON, S * CAT * H2, S * CAT * MON,
                         S * MON,          S * MON * MON,   S * MON * MON, S * MON * AG, S * MON * SOL,
                         S * MON * COCAT,  S * MON * H2,    S * MON * DON, S * MON,      S * POI,
                         S * COCAT,        S * MON,         S * DON,       S * H2,       S,
                         COCAT * POI,      S * H2,          S * H2,        S * POI,      S * POI,
                         S * MON * TDBSEG, S * MON * MON,   PRECAT * CAT};
    for (size_t i = 0; i < std::size(kTypes); ++i) {
        const int n = d.R(kTypes[i].second) * loops[i];
        // The six operands are the constant itself, its K0, AE and TR from the reaction set, and
        // RGAS and TK. A hidden type is stated as the bare constant and has one.
        e[4 + static_cast<int>(i)] = {n, n * (d.sw[i] == "Hide" ? 1 : 6)};
    }
    // From here on the recurring factors are operands per reaction term. A 3 stands for a
    // constant, one concentration and either an order or a second concentration; a 4 also has the
    // amount of a site species. Propagation, for example, takes K_CP, MU0, CONC and ORD_CP.
    e[32] = {PRECAT, PRECAT * (1 + 3 * ACC * CAT)};
    e[33] = {CAT, CAT * (1 + 3 * ACC * PRECAT)};
    e[34] = {H2, H2 * (1 + 3 * SRH * S + 4 * SAH * S * CAT + 4 * CTH * S * MON + 4 * SDH * S + 4 * SIH * S)};
    e[35] = {COCAT, COCAT * (4 * SAC * S * CAT + 4 * CTC * S * MON + 1 + 4 * SDC * S + 3 * CCP * POI)};
    e[36] = {DON, DON * (1 + 4 * SAE * S * CAT + 4 * CTE * S * MON + 4 * SDE * S)};
    e[37] = {AG, AG * (1 + 4 * CTA * S * MON)};
    e[38] = {SOL, SOL * (1 + 4 * CTS * S * MON)};
    e[39] = {BYP, BYP * (1 + 3 * CCP * COCAT * POI)};
    e[40] = {POI, POI * (1 + 3 * SRP * S + 4 * SDP * S + 4 * SIP * S + 3 * CCP * COCAT)};
    e[41] = {MON, MON * (4 * SAM * S * CAT + 4 * CTM * S * MON + 1 + 4 * CP * S * MON + 4 * SDM * S + 4 * CI * S)};
    e[42] = {S, S * (1 + CAT)};
    e[43] = {1, 1 + 2 * MON};
    // CORR plus a rate and a molecular weight for each species summed. Monomers are missing
    // because RPOLY carries them, and catalysts and precatalysts are not part of this sum.
    e[44] = {1, 1 + 2 * (H2 + AG + SOL + POI + COCAT + BYP + DON)};
    e[45] = {P, 4 * P};
    // A single catalyst has its fraction fixed at 1, with FRACCVS as the sole operand. Two or more
    // use the ratio form, with CVS, SUMCVS and FRACCVS.
    e[46] = {CAT * S, CAT * S * (CAT > 1 ? 3 : 1)};
    // The number in a name such as r77 or r98 is that of the equation it counts, for one instance.
    // Terms without such a name are short enough to be written straight into the group's total.
    const int r77 = 4 + 3 * ACC * PRECAT + 4 * S * (SAC * COCAT + SAE * DON + SAH * H2 + SAM * MON) + 3 * S * SSA;
    const int r78 = 2 + 5 * S * (SDH * H2 + SDP * POI + SDM * MON + SDC * COCAT + SDE * DON) + 3 * S * SSD;
    const int r80 = 8 + 4 * (SAC * COCAT + SAE * DON + SAH * H2 + SAM * MON) + 3 * SSA + 4 * CI * MON +
                    4 * MON * (CTH * H2 + CTE * DON + CTC * COCAT + CTA * AG + CTS * SOL) + 2 * SCT * MON +
                    4 * (SDH * H2 + SIH * H2 + SDP * POI + SIP * POI + SDM * MON + SDC * COCAT + SDE * DON) +
                    3 * (SRH * H2 + SRP * POI) + 2 * SSD;
    // For the first worked example, with one catalyst, cocatalyst and monomer and two sites, r77
    // is 26, r78 is 28 and r80 is 39. The group then has 5 + 26 + 28 + 2 * (5 + 39) = 147 operands
    // in 3 + 2 * 2 = 7 instances.
    e[47] = {CAT * (3 + 2 * S), CAT * (5 + r77 + r78 + S * (5 + r80))};
    const int r82 = 2 + 4 * SIH * H2 + 3 * SRH * H2 + 4 * SIP * POI + 3 * SRP * POI;
    e[48] = d.cis ? Stated{S * (1 + 2 * CAT), S * (1 + CAT + CAT * (r82 + 5))} : Stated{};
    e[49] = {S, S * (2 + MON)};
    e[50] = {SEGLIST * S * SSATTS, SEGLIST * S * SSATTS};
    const int r86 = 1 + 3 * (SDC * COCAT + SDE * DON + SDH * H2 + SDP * POI + SDM * MON) + SSD +
                    3 * (CTH * H2 + CTC * COCAT + CTS * SOL + CTA * AG + CTE * DON + CTM * MON) + SCT;
    const int r88 = 4 + 4 * CI + 4 * CTM * MON + 8 * CP * MON;
    const int r90 = 6 + 4 * CI + 4 * CTM * MON + 4 * CP * MON + 3 * MON + 2 * TDB * MON * TDBSEG + S;
    const int r91 = 2 + 4 * CI + 4 * CTM * MON + 4 * CP * MON;
    // The term with MON - 1 covers pairs of different monomers and vanishes when there is one. The
    // counts here grow quickly with the monomers, so a slip in a power of MON would go unnoticed
    // with one monomer but not in the random draws.
    const int r93 = 6 + 2 * MON + 4 * CI * MON + 4 * CTM * MON * MON + 6 * CP * MON * MON +
                    10 * CP * MON * MON * (MON - 1) + TDB * MON * TDBSEG * P * (8 + S + MON + MON * S);
    const int r94 = 6 + 4 * CI * MON + 4 * CTM * MON * MON + 2 * TDB * MON * TDBSEG + S;
    const int r95 = 9 + 4 * CI * MON + 4 * CTM * MON * MON + 4 * CP * MON * MON + 5 * CP * MON * MON * MON +
                    2 * TDB * MON * TDBSEG + SEGMENTS + SEGMENTS * S;
    const int r96 = 16 + 4 * CI * MON + 4 * CTM * MON * MON + 9 * CP * MON * MON * P + 5 * CP * MON * MON * MON +
                    2 * TDB * MON * TDBSEG + SEGMENTS + S + SEGMENTS * S;
    const int r97 = 2 + 4 * ATA * MON * MON;
    const int r98 = 1 + 4 * CP * MON * MON + 4 * MON * (CTH * H2 + CTC * COCAT + CTS * SOL + CTA * AG + CTE * DON) +
                    2 * SCT * MON + 4 * CTM * MON * MON + 4 * MON * (SDC * COCAT + SDE * DON + SDH * H2 + SDP * POI) +
                    2 * SSD * MON + 4 * SDM * MON * MON;
    const int r99 = tdb ? 2 + 7 * TDB * MON * TDBSEG * P : 1;
    // In the first worked example L is 1 and T, A, D and B are 0, so the two sites have 2 * (1 *
    // (4 + 3) + 1 * (2 + 1)) = 20 instances. Each optional attribute adds its instances through
    // its own 0 or 1 factor; SLCB raises this by one per site to 22.
    e[51] = {S * (MON * (4 + 3 * P) + P * (2 + L + T) + A + D + B),
             S * (MON * (r86 + 5 * P + r88 + 5 * P + P * r90 + r91) + MON * (2 + MON) + L * P * r93 + P * r94 +
                  P * r95 + T * P * r96 + A * r97 + D * r98 + B * r99)};
    const int r103 = 2 + 5 * MON * (CTH * H2 + CTC * COCAT + CTS * SOL + CTA * AG + CTE * DON + CTM * MON) +
                     3 * SCT * MON + 7 * TDB * MON * TDBSEG * P;
    // With one polymer, two sites and three site-segment attributes, N1 is 2 and there are 1 + 2 *
    // 2 + 2 = 7 instances. r103 is 22 for the species of the worked example, which gives 3 + 2 + 2
    // + 4 + 2 * 22 = 55 operands.
    e[52] = tdb ? Stated{1 + TDBSEG * S * N1 + S * TDBSEG, 3 + S + TDBSEG * S + TDBSEG * S * N1 + S * TDBSEG * r103}
                : Stated{};
    e[53] = {C, 3 * C};
    return e;
}

// Random sizes from 0 to 3 and random switches: every statement's instances and registrations
// follow the counting formulas.
TEST(ZieglerNatta, CountsFollowTheFormulasOverRandomSets)
{
    // The seed is fixed and the standard prescribes the generator's numbers. The remainder is
    // taken by hand because the results of the library's distributions may differ between
    // implementations. Every platform thus draws the same sets, but an added or moved pick changes
    // all draws after it.
    std::mt19937 random(20261218);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* values[] = {"No", "Yes", "Hide"};
    for (int trial = 0; trial < 12; ++trial) {
        Draw d;
        for (int& n : d.n) n = pick(4);
        d.sites = pick(4);
        d.polymers = pick(4);
        d.extraSegments = pick(3);
        // Gives 0 to 4, which is as many names as Configure has for extra attributes.
        d.extraAttributes = pick(5);
        for (auto& s : d.sw) s = values[pick(3)];
        d.lssmom = pick(2), d.stmom = pick(2), d.satflow = pick(2), d.slcb = pick(2), d.cis = pick(2);
        d.distribution = pick(2), d.tdbSegment = pick(2);
        ModelRun r(kModel, Configure(d));
        ASSERT_TRUE(r.ok()) << r.error;
        // Stops at the first draw that reports a problem, since counts from a failed pass would
        // only add misleading differences.
        ASSERT_EQ(r.problems(), "") << "trial " << trial;
        const auto stated = ByGroup(OwnBlock(r));
        for (auto& [g, s] : Expected(d)) EXPECT_EQ(Span(stated, g, g), s) << "trial " << trial << ", g+" << g;
    }
}

// The token forms: literals as the protocol writes them, factors of scaled constants as the
// double product gives them, sums kept when empty, the by-products' mass added to the others'.
TEST(ZieglerNatta, StatesItsEquationsInTheirTokenForms)
{
    const struct {
        Reaction setup;
        std::vector<std::string> lines;
    } cases[] = {
        {{.what = "two catalysts", .catalysts = 2, .sites = 1},
         {"KT_Eqn70 g+42: Minus Times 1e+05 SUMCVS(1) Times 1e+05 Sigma CVS(\"A\",1) CVS(\"A2\",1) End",
          "KT_Eqn74 g+46: Minus Times 1e+05 CVS(\"A\",1) Times 1e+05 Times SUMCVS(1) FRACCVS(\"A\",1)"}},
        {{.what = "one catalyst", .sites = 1, .distribution = "On"},
         {"KT_Eqn5 g+4: Minus K_SSA(\"SSA\",1,\"A\") Times 3600 Times RS.K0_SSA(\"SSA\",1,\"A\") Exp Negate Times "
          "Divide "
          "RS.AE_SSA(\"SSA\",1,\"A\") RGAS Minus Divide 1 TK Divide 1 RS.TR_SSA(\"SSA\",1,\"A\")",
          "KT_Eqn27 g+15: Minus Times 1e-05 K_CTH(\"CTH\",1,\"C\",\"H\") Times 0.036000000000000004 Times "
          "RS.K0_CTH(\"CTH\",1,\"C\",\"H\") Exp",
          "KT_Eqn75 g+46: Plus -1.0 FRACCVS(\"A\",1)",
          "KT_Eqn92 g+51: Minus FEG(\"C\",1) Divide MU0(\"C\",1) Plus 1e-12 Sigma MU0(\"C\",1) End",
          "KT_Eqn98 g+51: Minus Times 10000.0 TAU(1) Times Divide 10000.0 Plus 1e-10 Sigma Times Times K_CP(",
          "KT_Eqn72 g+44: Minus CORR Plus Plus Plus Plus Sigma Times RATES(\"H\") MWS(\"H\") End Sigma Times "
          "RATES(\"G\") "
          "MWS(\"G\") End Plus Plus Sigma Times RATES(\"V\") MWS(\"V\") End Sigma Times RATES(\"Q\") MWS(\"Q\") End "
          "Sigma "
          "Times RATES(\"B\") MWS(\"B\") End Sigma Times RATES(\"Y\") MWS(\"Y\") End Sigma Times RATES(\"N\") "
          "MWS(\"N\") End",
          "KT_Eqn73 g+45: Plus Times RATES(\"D\") MWS(\"D\") Plus RPOLY CORR"}},
        {{.what = "hidden", .sites = 1, .types = "Hide"}, {"KT_Eqn4 g+4: Identity K_SSA(\"SSA\",1,\"A\")"}},
        {{.what = "every type off", .sites = 1, .types = "No"},
         {"KT_Eqn61 g+33: Minus RATES(\"A\") Sigma End", "KT_Eqn60 g+32: Plus RATES(\"P\") Sigma End",
          "KT_Eqn63 g+35: Plus Plus Sigma End Sigma End Plus RATES(\"B\") Plus Sigma End Sigma End",
          "KT_Eqn84 g+49: Minus Times 1e+05 CAS(1) Times 1e+05 Plus Sigma MU0(\"C\",1) End SUMCVS(1)"}},
    };
    // A line is looked for as part of the block, so an expected text may stop early: the one for
    // KT_Eqn98 ends inside its first sum. On failure the message shows the line that begins with
    // the same equation and group.
    for (const auto& c : cases) {
        ModelRun r(kModel, Configure(c.setup));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string block = OwnBlock(r);
        for (const std::string& line : c.lines)
            EXPECT_NE(block.find(line), std::string::npos)
                << c.setup.what << ": " << line
                << "\n  got: " << kt_test::ListingLine(block, line.substr(0, line.find(':')));
    }
}

// K0 = 1, AE / RGAS = 1000 K, TK = 400 K and TR = 500 K: K = 3600 e^-0.5 per hour, the unscaled
// form and the form scaled by 1e-05 alike.
TEST(ZieglerNatta, RateConstantsFollowArrhenius)
{
    ModelRun r(kModel, Configure({.what = "one site", .sites = 1}));
    const double k = 3600.0 * std::exp(-0.5);
    // The values enter the run as text. Checking the digits first makes sure that Num keeps the
    // full precision, without which the residuals would measure rounding.
    ASSERT_EQ(Num(k), "2183.5103749654804");
    const double ae = 1000.0 * 8.31439e-06;
    // With TK at 450 the exponent is -1000 * (1/450 - 1/500) = -0.222 instead of -0.5, and with TR
    // at 450 it is -0.278. Neither agrees with the K given here, so each change puts its equation
    // out of balance.
    kt_test::ExpectBalanced(r,
                            {{"TK", "400"},
                             {"RS.K0_SSA(\"SSA\",1,\"A\")", "1"},
                             {"RS.AE_SSA(\"SSA\",1,\"A\")", Num(ae)},
                             {"RS.TR_SSA(\"SSA\",1,\"A\")", "500"},
                             {"K_SSA(\"SSA\",1,\"A\")", Num(k)},
                             {"RS.K0_CTH(\"CTH\",1,\"C\",\"H\")", "1"},
                             {"RS.AE_CTH(\"CTH\",1,\"C\",\"H\")", Num(ae)},
                             {"RS.TR_CTH(\"CTH\",1,\"C\",\"H\")", "500"},
                             {"K_CTH(\"CTH\",1,\"C\",\"H\")", Num(k)}},
                            {{"KT_Eqn5", {{"TK", "450"}}}, {"KT_Eqn27", {{"RS.TR_CTH(\"CTH\",1,\"C\",\"H\")", "450"}}}},
                            1e-8);
}

// The terminal-unit fractions of a site sum to the share of its live chains above the guard.
TEST(ZieglerNatta, TerminalFractionsShareTheLiveChains)
{
    ModelRun r(kModel, Configure({.what = "two monomers", .monomers = 2, .sites = 1}));
    const double total = 1e-12 + 3.0 + 1.0;
    // The shares are 3/4 and 1/4 apart from the guard. Each instance is disturbed through the
    // other monomer's chains, which reach it through the sum alone: C's share would become 3/5 and
    // C2's 1/3. That shows the denominator covers both monomers.
    kt_test::ExpectBalanced(r,
                            {{"MU0(\"C\",1)", "3"},
                             {"MU0(\"C2\",1)", "1"},
                             {"FEG(\"C\",1)", Num(3.0 / total)},
                             {"FEG(\"C2\",1)", Num(1.0 / total)}},
                            {{"KT_Eqn92", 0, {{"MU0(\"C2\",1)", "2"}}}, {"KT_Eqn92", 1, {{"MU0(\"C\",1)", "2"}}}});
    EXPECT_NEAR(3.0 / total + 1.0 / total, 4.0 / total, 1e-15);
}

// A state that satisfies the species rates and the polymer's mass balance, with catalyst
// activation, cocatalyst poisoning into a by-product and propagation: no mass is made or lost.
TEST(ZieglerNatta, TheSpeciesRatesConserveMass)
{
    ModelConfig c = Configure({.what = "mass balance", .sites = 1, .types = "No"});
    for (const char* keyword : {"CAT-ACTIVATE", "COCAT-POISON", "PROPAGATION"})
        c.sets.push_back({Switch(keyword), "Yes"});
    ModelRun r(kModel, c);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    const std::map<std::string, double> weight{{"P", 200}, {"A", 200}, {"A2", 200}, {"B", 100}, {"Q", 30},
                                               {"Y", 50},  {"C", 28},  {"C2", 28},  {"D", 28},  {"H", 2},
                                               {"V", 80},  {"G", 60},  {"N", 90},   {"E", 40}};
    // The rates are 6, 4 and 1. Activation turns P into A of equal weight. Poisoning turns 130 of
    // B and Q into 50 of Y, so on its own it does not balance, and CORR carries the difference to
    // the polymer.
    const double activation = 2.0 * 3.0, poisoning = 0.5 * 2.0 * 4.0, propagation = 0.1 * 5.0 * 2.0;
    std::map<std::string, double> rates{{"P", -activation}, {"A", activation}, {"B", -poisoning},
                                        {"Q", -poisoning},  {"Y", poisoning},  {"C", -propagation}};
    const double rpoly = weight.at("C") * rates["C"];
    const double corr = rates["Q"] * weight.at("Q") + rates["B"] * weight.at("B") + rates["Y"] * weight.at("Y");
    // RPOLY is -28 and CORR is -4 * 30 - 4 * 100 + 4 * 50 = -320, so the polymer gains 348 in
    // mass, or 348 / 28 in moles. Activation cancels within itself and the total comes to zero.
    rates["D"] = -(rpoly + corr) / weight.at("D");
    Pairs state{
        {"K_ACC(\"ACC\",\"P\",\"A\")", "2"},      {"CONC(\"P\")", "3"},  {"RS.ORD_ACC(\"ACC\",\"P\",\"A\")", "1"},
        {"K_CCP(\"CCP\",\"B\",\"Q\")", "0.5"},    {"CONC(\"Q\")", "2"},  {"CONC(\"B\")", "4"},
        {"K_CP(\"CP\",1,\"C\",\"C\")", "0.1"},    {"MU0(\"C\",1)", "5"}, {"CONC(\"C\")", "2"},
        {"RS.ORD_CP(\"CP\",1,\"C\",\"C\")", "1"}, {"RPOLY", Num(rpoly)}, {"CORR", Num(corr)}};
    double total = 0.0;
    for (auto& [comp, w] : weight) {
        // Species without a reaction take a rate of zero explicitly, so that every component has a
        // weight, a rate and a mass rate in the state.
        const double rate = rates.count(comp) ? rates[comp] : 0.0;
        state.push_back({"MWS(\"" + comp + "\")", Num(w)});
        state.push_back({"RATES(\"" + comp + "\")", Num(rate)});
        state.push_back({"RI(\"" + comp + "\")", Num(rate * w)});
        total += rate * w;
    }
    r.Values(state);
    for (auto& [i, res] : r.Residuals()) {
        // Skips the six characters of "KT_Eqn" to read the number. Equations 60 to 73 are groups
        // 32 to 45, the rates and mass sums, and 104 gives the mass rates. The state is not built
        // to solve the others, such as those of the rate constants.
        const int n = std::atoi(res.first.c_str() + 6);
        if ((n >= 60 && n <= 73) || n == 104) {
            EXPECT_NEAR(res.second, 0.0, 1e-9) << res.first << " #" << i;
        }
    }
    EXPECT_NEAR(total, 0.0, 1e-9);
    // Taken away from the other species' mass, the by-products would miss twice their mass rate.
    r.Values({{"CORR", Num(corr - 2 * rates["Y"] * weight.at("Y"))}});
    // CORR goes from -320 to -720, as if the 200 of by-product were subtracted, and the equation
    // misses by 400. The absolute value keeps the check independent of the side on which the
    // equation puts CORR.
    EXPECT_NEAR(std::fabs(r.Residual("KT_Eqn72")), 2 * rates["Y"] * weight.at("Y"), 1e-9);
}

// With one monomer, propagation of chains ending in it adds as many ends as it takes away.
TEST(ZieglerNatta, OneMonomersPropagationLeavesItsLiveEndsAlone)
{
    ModelRun r(kModel, Configure({.what = "one monomer", .sites = 1}));
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"MU0(\"C\",1)", "5"},
              {"CONC(\"C\")", "2"},
              {"RS.ORD_CP(\"CP\",1,\"C\",\"C\")", "1.5"},
              {"K_CP(\"CP\",1,\"C\",\"C\")", "1"}});
    // This residual need not be zero, for only its change matters. Each unit of K_CP makes and
    // removes 5 * 2^1.5 = 14.1 live ends, so going from 1 to 7 must leave it as it was. If one of
    // the two terms were missing it would shift by about 85.
    const double slow = r.Residual("KT_Eqn88");
    r.Values({{"K_CP(\"CP\",1,\"C\",\"C\")", "7"}});
    EXPECT_NEAR(r.Residual("KT_Eqn88"), slow, 1e-12);
}

// TAU: the site's chain stopping over its propagation.
TEST(ZieglerNatta, ChainLengthParameterIsStoppingOverPropagation)
{
    ModelConfig c = Configure({.what = "distribution", .sites = 1, .types = "No", .distribution = "On"});
    for (const char* keyword : {"PROPAGATION", "CHAT-MON"}) c.sets.push_back({Switch(keyword), "Yes"});
    ModelRun r(kModel, c);
    // Propagation is 24 and stopping 3, so TAU is 0.125. The 1e-10 is the equation's own guard
    // against division by zero and is repeated here to match. Doubling K_CTM would call for 0.25.
    const double propagation = 4.0 * 2.0 * 3.0, stopping = 0.5 * 2.0 * 3.0;
    kt_test::ExpectBalanced(r,
                            {{"K_CP(\"CP\",1,\"C\",\"C\")", "4"},
                             {"K_CTM(\"CTM\",1,\"C\",\"C\")", "0.5"},
                             {"MU0(\"C\",1)", "2"},
                             {"CONC(\"C\")", "3"},
                             {"RS.ORD_CP(\"CP\",1,\"C\",\"C\")", "1"},
                             {"RS.ORD_CTM(\"CTM\",1,\"C\",\"C\")", "1"},
                             {"TAU(1)", Num(stopping / (1e-10 + propagation))}},
                            {{"KT_Eqn98", {{"K_CTM(\"CTM\",1,\"C\",\"C\")", "1"}}}}, 1e-8);
}

// The sums' members, each with the loops around its sum standing at their first elements.
struct TextsOf {
    // Just points to a set of the model or the reaction set, which has to outlive the call. Its
    // type selects the overload of First, and with it the kind of iterator.
    const KT_Set* set;
};
struct IntegersOf {
    const KT_Set* set;
};
KT_StringSetIter First(TextsOf d)
{
    // A new iterator has to be moved once before it stands at an element. The set must not be
    // empty, which the configuration of the test below sees to.
    KT_StringSetIter it(d.set->v());
    it.Next();
    return it;
}
KT_IntegerSetIter First(IntegersOf d)
{
    KT_IntegerSetIter it(d.set->v());
    it.Next();
    return it;
}

struct SumMember {
    const char* name;
    int equation;
    // Counted from 1 among the sums of the equation, hence the subtraction when the evaluator's
    // list is indexed.
    int position;
    // The member's value at the first elements; false when it moved an iterator.
    std::pair<double, bool> (*call)(KT_ZIEGLERNATTA4&, KT_ZNGLOBAL&);
};

// Turns the tuple of sets into a tuple of iterators, one per loop around the sum, and passes them
// to the member as lvalues. A member that moved its caller's iterator is found by comparing the
// positions before and after.
template <class F, class... D>
std::pair<double, bool> CallAtFirst(KT_ZIEGLERNATTA4& m, F member, std::tuple<D...> sets)
{
    auto its = std::apply([](auto... d) { return std::make_tuple(First(d)...); }, sets);
    auto where = std::apply([](auto&... it) { return std::vector<int>{it.Position()...}; }, its);
    double v = std::apply([&](auto&... it) { return (m.*member)(it...); }, its);
    auto after = std::apply([](auto&... it) { return std::vector<int>{it.Position()...}; }, its);
    return {v, where == after};
}

// These macros are used in the argument lists of the table and refer to m and zn, the parameters
// of the lambda in KT_ZN_SIGMA. They make sense only where that macro puts them.
#define KT_ZN_SET(X) \
    TextsOf          \
    {                \
        &zn.X        \
    }
#define KT_ZN_SITES \
    IntegersOf      \
    {               \
        &m.SITES    \
    }
#define KT_ZN_OWN(X) \
    TextsOf          \
    {                \
        &m.X         \
    }
#define KT_ZN_BOTH(X) \
    TextsOf           \
    {                 \
        &zn.X         \
    }
// ARGUMENTS brings its own parentheses and so completes the call of make_tuple. PARAMETERS, LOOPS
// and TERM are accepted for the table's sake and not used here. The lambda captures nothing, which
// allows it to become the plain function pointer in SumMember.
#define KT_ZN_SIGMA(NAME, EQUATION, POSITION, PARAMETERS, ARGUMENTS, LOOPS, TERM)   \
    {#NAME, EQUATION, POSITION, [](KT_ZIEGLERNATTA4& m, KT_ZNGLOBAL& zn) {          \
         return CallAtFirst(m, &KT_ZIEGLERNATTA4::NAME, std::make_tuple ARGUMENTS); \
     }},
const SumMember kSumMembers[] = {
#include "ziegler_natta_sums.def"
};
#undef KT_ZN_SIGMA
#undef KT_ZN_SET
#undef KT_ZN_SITES
#undef KT_ZN_OWN
#undef KT_ZN_BOTH

// Two catalysts, monomers and sites, one species of every other role, one polymer and one
// double-bond segment, every type and attribute on, every operand its own value: each member at
// the first elements gives what the evaluator gives for the span of its sum, and leaves the
// caller's iterators where they stood.
TEST(ZieglerNatta, SumMembersEqualTheirSums)
{
    // Together with the count of distinct names at the end, this shows that no member appears
    // twice in the table.
    ASSERT_EQ(std::size(kSumMembers), 156u);
    ModelRun r(kModel, Configure({.what = "all on",
                                  .catalysts = 2,
                                  .monomers = 2,
                                  .polyAtt = ",LSSMOM,STMOM,SATFLOW,SLCB",
                                  .cis = true,
                                  .distribution = "On",
                                  .tdbSegment = true}));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    Pairs values;
    int n = 0;
    // Gives values from 1 to 3.25 in steps of 1/8: the first operand gets 1, the second 1 + 18/8 =
    // 3.25, the third 3.125. All are positive and exact in binary, so divisions and powers are
    // well defined and neighbouring operands differ, which exposes a mixed-up index.
    for (const std::string& o : kt_test::Operands(r)) values.push_back({o, Num(1.0 + (n++ * 37 % 19) / 8.0)});
    r.Values(values);

    auto& m = *static_cast<KT_ZIEGLERNATTA4*>(r.model());
    auto* zn = kt::ptr(m.ZN);
    ASSERT_NE(zn, nullptr);
    std::set<std::string> names;
    for (const auto& s : kSumMembers) {
        names.insert(s.name);
        const std::string equation = "KT_Eqn" + std::to_string(s.equation);
        const auto instances = r.Indices(equation);
        ASSERT_FALSE(instances.empty()) << s.name << ": no " << equation;
        // The first instance has its loops at their first elements, which is where CallAtFirst
        // puts the iterators. Taking another instance would compare different elements.
        const auto sums = r.run->Sums(r.model(), instances[0]);
        ASSERT_GE(static_cast<int>(sums.size()), s.position) << s.name;
        const double expected = sums[static_cast<size_t>(s.position - 1)];
        const auto [value, unmoved] = s.call(m, *zn);
        // The tolerance is relative for sums above 1 and absolute below, so small sums are not
        // held to less than rounding allows.
        EXPECT_NEAR(value, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << s.name << " of " << equation;
        EXPECT_NE(expected, 0.0) << s.name << ": a sum over nothing proves little";
        EXPECT_TRUE(unmoved) << s.name;
    }
    EXPECT_EQ(names.size(), 156u);
}

}  // namespace
