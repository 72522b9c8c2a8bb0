// Reverse-flow distribution over its synthetic domain: index sets and defaults, which statements
// each method states in which order, exactness of the stencils at the placed nodes, and the
// refusal of sections too short for their stencils.
#include "distribution1drev.h"
#include "domain_fixture.h"
#include "model_run.h"

#include <cmath>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kt_test;
using Names = std::vector<std::string>;

// The library name each run in these tests is built from; Distribution() relies on it, since its
// cast only succeeds on a model of that type.
const char* const kModel = "DISTRIBUTION1DREV";

// One parsed equation line. A conditional pair gives two of these for a single equation index, so
// the length of a list of them can exceed the number of equations.
struct EqLine {
    std::string name;
    int group;
};

// The equation lines of the distribution's own block, in listing order.
std::vector<EqLine> Equations(const ModelRun& r)
{
    std::vector<EqLine> out;
    std::istringstream in(r.run->Listing());
    std::string line;
    // Captures index, name and group; only the last two are kept. "eq 1 KT_Eqn10 g+3: Plus ..."
    // becomes {"KT_Eqn10", 3}.
    static const std::regex eq(R"(^eq (\d+) (\S+) g\+(\d+): )");
    std::smatch m;
    while (std::getline(in, line)) {
        // The domain's block follows the distribution's in the listing, so reading on would mix
        // its equations into the result. Searching backwards from position 0 makes rfind a pure
        // prefix test.
        if (line.rfind("model XDOMAIN ", 0) == 0) break;
        if (std::regex_search(line, m, eq)) out.push_back({m[2], std::stoi(m[3])});
    }
    return out;
}

Names NamesOf(const std::vector<EqLine>& lines)
{
    // Drops the groups but keeps listing order and repeats, so comparing the result checks order
    // and instance counts at once.
    Names n;
    for (auto& l : lines) n.push_back(l.name);
    return n;
}

// The parentheses pick the count-and-value constructor: Repeat("KT_Eqn3", 7) is seven equal names
// in a row.
Names Repeat(const std::string& name, int times) { return Names(static_cast<size_t>(times), name); }

// Concatenates in argument order, which lets a case write single names and Repeat() runs side by
// side in the sequence the listing must show.
Names Join(std::initializer_list<Names> parts)
{
    Names out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Null when the run holds a model of another type. Callers dereference the result unchecked, so
// ask for r.ok() first.
KT_DISTRIBUTION1DREV* Distribution(const ModelRun& r) { return dynamic_cast<KT_DISTRIBUTION1DREV*>(r.model()); }

// ---- index sets and defaults ------------------------------------------------------------

TEST(DistributionSets, SizedFromTheDomainAndTheDerivativeOrder)
{
    // Each row gives the settings and the resulting index sets, then K and U. The default domain
    // has nodes 0 to 8. In the OCFE3 row the nodes run to 9 in elements of three, so dropping the
    // joints 3 and 6 and the ends 0 and 9 leaves 1, 2, 4, 5, 7, 8. The last row keeps K at its
    // locked 1 while the domain's order still raises U to 2.
    const struct {
        const char* what;
        Pairs sets;
        std::vector<int> ddx, d2dx2, idx;
        int k, u;
    } cases[] = {
        {"defaults", {}, Span(0, 8), {}, {}, 1, 1},
        {"U 0: DDX holds node 0", {{"HIGHESTORDERXDERIVATIVEUSED", "0"}}, {0}, {}, {}, 1, 0},
        {"U 2: D2DX2 over the interior", {{"HIGHESTORDERXDERIVATIVEUSED", "2"}}, Span(0, 8), Span(1, 7), {}, 1, 2},
        {"U 2 over OCFE3 at order 2: only the points inside the elements",
         {{"XDOMAIN.DISCRETIZATIONMETHOD", "OCFE3"}, {"XDOMAIN.HIGHESTORDERDERIVATIVE", "2"}},
         Span(0, 9),
         {1, 2, 4, 5, 7, 8},
         {},
         2,
         2},
        {"idx", {{"INTEGRALS", "{idx}"}}, Span(0, 8), {}, Span(0, 8), 1, 1},
        {"order 2 in the domain, 1 locked here: U raised to 2",
         {{"XDOMAIN.HIGHESTORDERDERIVATIVE", "2"}, {"HIGHESTORDERXDERIVATIVE", "1"}},
         Span(0, 8),
         Span(1, 7),
         {},
         1,
         2},
    };
    for (const auto& c : cases) {
        ModelRun r(kModel, kt_test::UserValues(c.what, c.sets));
        // A fatal assertion, because the cast and the set reads below need a model that was built.
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        auto* d = Distribution(r);
        EXPECT_EQ(Ints(d->KT_DDX_SET1.v()), c.ddx) << c.what;
        EXPECT_EQ(Ints(d->KT_D2DX2_SET1.v()), c.d2dx2) << c.what;
        EXPECT_EQ(Ints(d->KT_IDX_SET1.v()), c.idx) << c.what;
        EXPECT_EQ(d->HIGHESTORDERXDERIVATIVE.v(), c.k) << c.what;
        EXPECT_EQ(d->HIGHESTORDERXDERIVATIVEUSED.v(), c.u) << c.what;
        // Every value needs a direction at the same node, so the two sets must agree whatever the
        // settings are.
        EXPECT_EQ(Ints(d->KT_VALUE_SET1.v()), Ints(d->KT_DIRECTION_SET1.v())) << c.what;
    }
}

// Without "idx" and with ENDNODE 0 the integral set is 0..0: the one element IDX(0).
TEST(DistributionSets, NoIntegralsAtEndNodeZeroLeaveIdxZero)
{
    ModelRun r(kModel, kt_test::UserValues("end node 0", {{"XDOMAIN.ENDNODE", "0"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* d = Distribution(r);
    EXPECT_EQ(Ints(d->KT_IDX_SET1.v()), std::vector<int>{0});
    EXPECT_EQ(Ints(d->KT_VALUE_SET1.v()), std::vector<int>{0});
    EXPECT_STREQ(d->KT_DefaultDESCRIPTION(), "Model DISTRIBUTION1DREV\tV7.2");
    // The external reference must report the same type text as the model's own description, tab
    // and version included.
    KT_External<KT_DISTRIBUTION1DREV> ref;
    EXPECT_STREQ(ref.ExternalTypeName(), "Model DISTRIBUTION1DREV\tV7.2");
}

TEST(DistributionAssignments, OrdinalsOfOnePass)
{
    ModelRun r(kModel, kt_test::UserValues("defaults", {}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::istringstream in(r.run->Listing());
    std::string line, seq;
    // The pass part is optional: only some ordinals carry it. It matches a single digit, which is
    // also all that the token built below keeps.
    static const std::regex head(R"(^(assign|indexset) #(\d+) (pass=\d )?)");
    std::smatch m;
    while (std::getline(in, line)) {
        if (line.rfind("model XDOMAIN ", 0) == 0) break;
        // "assign #1 pass=0 " adds "1p0 ", while a head without a pass adds just its ordinal, such
        // as "6 ". Character 5 of "pass=0 " is the digit.
        if (std::regex_search(line, m, head)) seq += m[2].str() + (m[3].length() ? "p" + m[3].str().substr(5, 1) : "") + " ";
    }
    std::string nodes8, nodes9;
    // Ordinals 8 and 9 are expected once per node, nine times each on nodes 0 to 8, all of the 8s
    // before the first 9.
    for (int i = 0; i <= 8; ++i) nodes8 += "8 ", nodes9 += "9 ";
    // The whole order is compared as one string: ordinals 1 to 5 in pass 0, the sets and per-node
    // assignments, then 1 to 5 again in pass 1. Anything added, lost or moved in the listing
    // changes it.
    EXPECT_EQ(seq, "1p0 2p0 3p0 4p0 5p0 6 7 " + nodes8 + nodes9 + "11 1p1 2p1 3p1 4p1 5p1 ");
}

// ---- counts, names and order --------------------------------------------------------------

struct CountCase {
    const char* what;
    Pairs sets;
    Names names;
    // KT_Eqn1 is exempt and must lie in group 1. The value 0 stands in rows that expect no
    // method-block line, where it is never compared.
    int group;  // of every method-block instance
};

TEST(DistributionEquations, NamesAndOrderByMethod)
{
    const Pairs u2idx = {{"HIGHESTORDERXDERIVATIVEUSED", "2"}, {"INTEGRALS", "{idx}"}};
    // Takes the first list by value and appends to that copy, so u2idx can be shared by several
    // rows without collecting their settings.
    auto with = [](Pairs a, const Pairs& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The first derivatives come first, then the second, then the integrals. With BFD1, n = 4, U 2
    // and idx this is KT_Eqn1 and KT_Eqn2, three KT_Eqn3, one KT_Eqn6, three KT_Eqn7 and four
    // KT_Eqn9, 13 in all. Without smoothing each KT_Eqn3 becomes the pair KT_Eqn4 and KT_Eqn5.
    // With two sections the interior and end statements repeat per section, and KT_Eqn8 follows
    // once after both sections' second derivatives.
    const CountCase cases[] = {
        {"defaults", {}, Join({{"KT_Eqn2"}, Repeat("KT_Eqn3", 7), {"KT_Eqn6"}}), 2},
        {"BFD1 n = 4, U 2, idx", with(u2idx, {{"XDOMAIN.SPACINGPREFERENCE", "0.25"}}),
         Join({{"KT_Eqn1", "KT_Eqn2"}, Repeat("KT_Eqn3", 3), {"KT_Eqn6"}, Repeat("KT_Eqn7", 3), Repeat("KT_Eqn9", 4)}), 2},
        {"BFD1 n = 4, U 2, idx, no smoothing",
         with(u2idx, {{"XDOMAIN.SPACINGPREFERENCE", "0.25"}, {"XDOMAIN.USESMOOTHING", "No"}}),
         Join({{"KT_Eqn1", "KT_Eqn2", "KT_Eqn4", "KT_Eqn5", "KT_Eqn4", "KT_Eqn5", "KT_Eqn4", "KT_Eqn5", "KT_Eqn6"},
               Repeat("KT_Eqn7", 3), Repeat("KT_Eqn9", 4)}),
         2},
        {"two BFD1 sections of n = 2, idx", with(u2idx, {{"XDOMAIN.NUMSECTIONS", "2"}, {"XDOMAIN.SPACINGPREFERENCE", "0.25"}}),
         Join({{"KT_Eqn1", "KT_Eqn2", "KT_Eqn3", "KT_Eqn6", "KT_Eqn3", "KT_Eqn6", "KT_Eqn7", "KT_Eqn7", "KT_Eqn8"},
               Repeat("KT_Eqn9", 4)}),
         2},
        {"two BFD1 sections of n = 2",
         {{"HIGHESTORDERXDERIVATIVEUSED", "2"}, {"XDOMAIN.NUMSECTIONS", "2"}, {"XDOMAIN.SPACINGPREFERENCE", "0.25"}},
         {"KT_Eqn2", "KT_Eqn3", "KT_Eqn6", "KT_Eqn3", "KT_Eqn6", "KT_Eqn7", "KT_Eqn7", "KT_Eqn8"}, 2},
        {"BFD2 n = 4, no smoothing, idx",
         {{"XDOMAIN.DISCRETIZATIONMETHOD", "BFD2"}, {"XDOMAIN.SPACINGPREFERENCE", "0.25"}, {"XDOMAIN.USESMOOTHING", "No"},
          {"INTEGRALS", "{idx}"}},
         {"KT_Eqn1", "KT_Eqn10", "KT_Eqn12", "KT_Eqn13", "KT_Eqn15", "KT_Eqn16", "KT_Eqn18", "KT_Eqn19", "KT_Eqn20",
          "KT_Eqn23", "KT_Eqn24", "KT_Eqn23", "KT_Eqn24"},
         3},
        {"FFD2 n = 2", {{"XDOMAIN.DISCRETIZATIONMETHOD", "FFD2"}, {"XDOMAIN.SPACINGPREFERENCE", "0.5"}},
         {"KT_Eqn31", "KT_Eqn33", "KT_Eqn34"}, 5},
        {"CFD2, U 1", {{"XDOMAIN.DISCRETIZATIONMETHOD", "CFD2"}},
         Join({{"KT_Eqn39"}, Repeat("KT_Eqn40", 7), {"KT_Eqn41"}}), 6},
        {"CFD4 n = 4, U 2, idx", with(u2idx, {{"XDOMAIN.DISCRETIZATIONMETHOD", "CFD4"}, {"XDOMAIN.SPACINGPREFERENCE", "0.25"}}),
         {"KT_Eqn1", "KT_Eqn46", "KT_Eqn47", "KT_Eqn48", "KT_Eqn49", "KT_Eqn50", "KT_Eqn51", "KT_Eqn52", "KT_Eqn53",
          "KT_Eqn55", "KT_Eqn56", "KT_Eqn57", "KT_Eqn58"},
         7},
        {"OCFE2 m = 2, U 1", {{"XDOMAIN.DISCRETIZATIONMETHOD", "OCFE2"}, {"XDOMAIN.SPACINGPREFERENCE", "0.25"}},
         {"KT_Eqn80", "KT_Eqn81", "KT_Eqn82", "KT_Eqn81", "KT_Eqn82"}, 9},
        {"OCFE2 m = 2, U 2, K 2",
         {{"XDOMAIN.DISCRETIZATIONMETHOD", "OCFE2"}, {"XDOMAIN.SPACINGPREFERENCE", "0.25"},
          {"XDOMAIN.HIGHESTORDERDERIVATIVE", "2"}},
         {"KT_Eqn80", "KT_Eqn81", "KT_Eqn82", "KT_Eqn81", "KT_Eqn82", "KT_Eqn84", "KT_Eqn83", "KT_Eqn84"}, 9},
        {"UBFD4 n = 8, U 2, idx", with(u2idx, {{"XDOMAIN.DISCRETIZATIONMETHOD", "UBFD4"}}),
         Join({{"KT_Eqn1", "KT_Eqn59", "KT_Eqn60", "KT_Eqn61"}, Repeat("KT_Eqn64", 3),
               {"KT_Eqn67", "KT_Eqn70", "KT_Eqn71", "KT_Eqn72", "KT_Eqn73"}, Repeat("KT_Eqn74", 5),
               {"KT_Eqn76", "KT_Eqn77", "KT_Eqn78", "KT_Eqn79", "KT_Eqn76", "KT_Eqn77", "KT_Eqn78", "KT_Eqn79"}}),
         8},
        {"two UBFD4 sections of n = 8, U 2",
         {{"XDOMAIN.DISCRETIZATIONMETHOD", "UBFD4"}, {"XDOMAIN.NUMSECTIONS", "2"}, {"XDOMAIN.SPACINGPREFERENCE", "0.0625"},
          {"HIGHESTORDERXDERIVATIVEUSED", "2"}},
         Join({{"KT_Eqn59", "KT_Eqn60", "KT_Eqn61"}, Repeat("KT_Eqn64", 3), {"KT_Eqn67", "KT_Eqn70", "KT_Eqn71"},
               {"KT_Eqn60", "KT_Eqn61"}, Repeat("KT_Eqn64", 3), {"KT_Eqn67", "KT_Eqn70", "KT_Eqn71"},
               {"KT_Eqn72", "KT_Eqn73"}, Repeat("KT_Eqn74", 5), {"KT_Eqn72", "KT_Eqn73"}, Repeat("KT_Eqn74", 5),
               {"KT_Eqn75"}}),
         8},
        {"OCFE3 m = 2, U 2, K 2, idx",
         {{"XDOMAIN.DISCRETIZATIONMETHOD", "OCFE3"}, {"XDOMAIN.SPACINGPREFERENCE", "0.16666666666666666"},
          {"XDOMAIN.HIGHESTORDERDERIVATIVE", "2"}, {"INTEGRALS", "{idx}"}},
         {"KT_Eqn1", "KT_Eqn87", "KT_Eqn88", "KT_Eqn89", "KT_Eqn90", "KT_Eqn88", "KT_Eqn89", "KT_Eqn90", "KT_Eqn92",
          "KT_Eqn93", "KT_Eqn91", "KT_Eqn92", "KT_Eqn93", "KT_Eqn94", "KT_Eqn95", "KT_Eqn96", "KT_Eqn94", "KT_Eqn95",
          "KT_Eqn96"},
         10},
        {"OCFE3 m = 2, U 2, K 1, idx",
         {{"XDOMAIN.DISCRETIZATIONMETHOD", "OCFE3"}, {"XDOMAIN.SPACINGPREFERENCE", "0.16666666666666666"},
          {"HIGHESTORDERXDERIVATIVEUSED", "2"}, {"INTEGRALS", "{idx}"}},
         {"KT_Eqn1", "KT_Eqn87", "KT_Eqn88", "KT_Eqn89", "KT_Eqn90", "KT_Eqn88", "KT_Eqn89", "KT_Eqn90", "KT_Eqn92",
          "KT_Eqn93", "KT_Eqn92", "KT_Eqn93", "KT_Eqn94", "KT_Eqn95", "KT_Eqn96", "KT_Eqn94", "KT_Eqn95", "KT_Eqn96"},
         10},
        {"OCFE4 in lower case, m = 1", {{"XDOMAIN.DISCRETIZATIONMETHOD", "ocfe4"}, {"XDOMAIN.SPACINGPREFERENCE", "0.25"}},
         {"KT_Eqn97", "KT_Eqn98", "KT_Eqn99", "KT_Eqn100", "KT_Eqn101"}, 11},
        {"U 0 without idx: nothing", {{"HIGHESTORDERXDERIVATIVEUSED", "0"}}, {}, 0},
        {"an unknown method: only the integral's start", {{"XDOMAIN.DISCRETIZATIONMETHOD", "BFD3"}, {"INTEGRALS", "{idx}"}},
         {"KT_Eqn1"}, 0},
    };
    for (const auto& c : cases) {
        ModelRun r(kModel, kt_test::UserValues(c.what, c.sets));
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        auto lines = Equations(r);
        EXPECT_EQ(NamesOf(lines), c.names) << c.what;
        // KT_Eqn1 starts the integral and belongs to no method, so it keeps group 1 under every
        // discretization.
        for (auto& l : lines) EXPECT_EQ(l.group, l.name == "KT_Eqn1" ? 1 : c.group) << c.what << " " << l.name;
        // A conditional pair lists two lines on one index.
        std::set<int> indices;
        for (auto& [i, res] : r.Residuals()) indices.insert(i);
        // Compared with distinct indices, not with listed lines: BFD1 with n = 4, idx and no
        // smoothing lists 16 lines, but its three pairs share indices, so the count is 13.
        EXPECT_EQ(r.top().countResult, static_cast<int>(indices.size())) << c.what;
        EXPECT_EQ(Distribution(r)->m_nLocalEqns, static_cast<int>(indices.size())) << c.what;
        // The counting pass and the symbolic pass must walk the same statements; a difference
        // would leave the equation numbering of one out of step with the other.
        EXPECT_EQ(r.top().symbolicResult, r.top().countResult) << c.what;
    }
}

// A pair takes one index and two AddConditional calls in each pass.
TEST(DistributionEquations, ConditionalPairAdvancesTheCountByOne)
{
    ModelRun r(kModel, kt_test::UserValues("BFD1 n = 2, no smoothing",
                              {{"XDOMAIN.SPACINGPREFERENCE", "0.5"}, {"XDOMAIN.USESMOOTHING", "No"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Node 0, the pair at node 1 and the end node 2: three equations, although four lines are
    // listed.
    EXPECT_EQ(r.top().countResult, 3);
    int counting = 0, symbolic = 0;
    auto& ev = kt::GetJournal().events;
    // The run marks each pass as a half-open range of positions in the shared journal, so the two
    // passes can be counted apart.
    for (size_t i = r.top().countBegin; i < r.top().countEnd; ++i)
        if (ev[i].kind == kt::Event::Conditional) ++counting;
    for (size_t i = r.top().symbolicBegin; i < r.top().symbolicEnd; ++i)
        if (ev[i].kind == kt::Event::Conditional) ++symbolic;
    // One pair means two calls, its THEN and its ELSE branch, and both passes have to make them.
    EXPECT_EQ(counting, 2);
    EXPECT_EQ(symbolic, 2);
    std::string listing = r.run->Listing();
    // The condition is direction >= 0, so zero falls to the THEN branch.
    // DirectionZeroTakesBackwardInPairsAndForwardInTheBlend checks the same choice by numbers.
    EXPECT_NE(listing.find("if KT_If7 depth=1 first=1 last=1: Ge DIRECTION(1) 0\n"), std::string::npos) << listing;
}

// The literals as written: 1.0 in the one blend, 1 in the others; the quadrature reals as sent.
TEST(DistributionEquations, LiteralsAsWritten)
{
    ModelRun r(kModel, kt_test::UserValues("UBFD4 n = 8, idx", {{"XDOMAIN.DISCRETIZATIONMETHOD", "UBFD4"}, {"INTEGRALS", "{idx}"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::string listing = r.run->Listing();
    // These are text searches, so a literal that is equal in value but written differently, 1 for
    // 1.0, fails them even though no residual would change.
    EXPECT_NE(listing.find("KT_Eqn64 g+8: Negate Plus Times DIRECTION(3)"), std::string::npos);
    EXPECT_NE(listing.find("Times Minus 1.0 DIRECTION(3)"), std::string::npos);
    EXPECT_NE(listing.find("Times Minus 1 DIRECTION(2)"), std::string::npos);
    EXPECT_NE(listing.find("Times 0.001388888888888889 Times XDOMAIN.SECTION(1).ELEMENTLENGTH"), std::string::npos);
    ModelRun o(kModel, kt_test::UserValues("OCFE2, idx", {{"XDOMAIN.DISCRETIZATIONMETHOD", "OCFE2"}, {"INTEGRALS", "{idx}"}}));
    std::string ocfe = o.run->Listing();
    EXPECT_NE(ocfe.find("Times -0.04166 VALUE(0)"), std::string::npos);
    // The listing is in prefix form with a binary Minus. Read out, it is DDX(0)*L + VALUE(2) +
    // 3*VALUE(0) - 4*VALUE(1), the one-sided three-point derivative; L needs no factor 2 because
    // an OCFE2 element already spans two node intervals.
    EXPECT_NE(ocfe.find("KT_Eqn80 g+9: Plus Times DDX(0) XDOMAIN.SECTION(1).ELEMENTLENGTH Minus VALUE(2) Plus Times -3.0 "
                        "VALUE(0) Times 4.0 VALUE(1)"),
              std::string::npos)
        << ocfe;
    ModelRun b(kModel, kt_test::UserValues("BFD2", {{"XDOMAIN.DISCRETIZATIONMETHOD", "BFD2"}, {"INTEGRALS", "{idx}"}}));
    std::string bfd2 = b.run->Listing();
    // The same three-point derivative as in OCFE2, but here an element is one node interval, hence
    // the factor 2. For x squared at nodes 0, 1, 2 the values are 0, 1, 4 and the slope is 0,
    // which gives 0 + 0 + 4 - 4 = 0. The index is 1 because KT_Eqn1 has taken 0.
    EXPECT_NE(bfd2.find("eq 1 KT_Eqn10 g+3: Plus Times 2 Times DDX(0) XDOMAIN.SECTION(1).ELEMENTLENGTH Plus Times 3 "
                        "VALUE(0) Minus VALUE(2) Times 4 VALUE(1)\n"),
              std::string::npos)
        << bfd2;
    EXPECT_NE(bfd2.find("KT_Eqn23 g+3: Plus Divide IDX(1) Times 0.08333333333333333 XDOMAIN.SECTION(1).ELEMENTLENGTH Minus VALUE(2)"),
              std::string::npos);
}

// ---- sections too short for their stencils ----------------------------------------------

int MissingNodes(const ModelRun& r, const std::string& node)
{
    // Counts over the whole journal, so both passes contribute. The parentheses around the node
    // keep "3" from matching "(13)".
    int n = 0;
    for (auto& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Missing && e.text.find("(" + node + ")") != std::string::npos) ++n;
    return n;
}

TEST(DistributionRefusal, NodesOutsideTheDomainFailBothPasses)
{
    // The node is the first one a stencil asks for beyond the domain: with BFD2 and n = 2 the last
    // node is 2, so 3 is missing. Without smoothing the first section reaches back to -1 instead.
    const struct {
        const char* what;
        Pairs sets;
        const char* node;       // the first node out of reach
        const char* condition;  // the refused pair's, which must not go out half
    } cases[] = {
        {"BFD2 n = 2, one section", {{"XDOMAIN.DISCRETIZATIONMETHOD", "BFD2"}, {"XDOMAIN.SPACINGPREFERENCE", "0.5"}}, "3",
         "if KT_If15"},
        {"BFD2 n = 2, no smoothing: the first section reaches node -1",
         {{"XDOMAIN.DISCRETIZATIONMETHOD", "BFD2"}, {"XDOMAIN.USESMOOTHING", "No"}, {"XDOMAIN.NUMSECTIONS", "2"},
          {"XDOMAIN.SPACINGPREFERENCE", "1"}},
         "-1", "if KT_If19"},
        {"UBFD4 n = 4, the last section reaches beyond the end",
         {{"XDOMAIN.DISCRETIZATIONMETHOD", "UBFD4"}, {"XDOMAIN.SPACINGPREFERENCE", "0.25"}}, "5", "if KT_If51"},
        {"UBFD4 n = 4 in three sections, no smoothing",
         {{"XDOMAIN.DISCRETIZATIONMETHOD", "UBFD4"}, {"XDOMAIN.NUMSECTIONS", "3"}, {"XDOMAIN.SPACINGPREFERENCE", "1"},
          {"XDOMAIN.USESMOOTHING", "No"}},
         "-1", "if KT_If55"},
    };
    for (const auto& c : cases) {
        // Taken before the run exists; the inner block destroys the run before the count is
        // compared again.
        long long live = kt::GetAllocStats().live;
        {
            ModelRun r(kModel, kt_test::UserValues(c.what, c.sets));
            // A refusal is no failure to build: the run is still ok, and only the equation counts
            // report it.
            ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
            // A missing node makes the whole pass return -1 rather than a partial count, and both
            // passes must agree on that.
            EXPECT_EQ(r.top().countResult, -1) << c.what;
            EXPECT_EQ(r.top().symbolicResult, -1) << c.what;
            EXPECT_GT(MissingNodes(r, c.node), 0) << c.what;
            // Nothing of the refused statement went out: no condition without its pair.
            EXPECT_EQ(r.run->Listing().find(c.condition), std::string::npos) << c.what;
        }
        // The refused path has to release whatever it had built before the node was found missing.
        EXPECT_EQ(kt::GetAllocStats().live, live) << c.what;
    }
}

// A middle section at the minimum count addresses only nodes of its neighbours and states two
// first-derivative instances at one node; the first and the last refuse.
TEST(DistributionRefusal, AShortMiddleSectionIsStated)
{
    for (const char* method : {"UBFD4", "BFD2"}) {
        const bool ubfd4 = std::string(method) == "UBFD4";
        // The runs are driven by hand here, because the section's element count is changed between
        // two executions of one model.
        ModelRun r(kModel, kt_test::UserValues(method, {{"XDOMAIN.DISCRETIZATIONMETHOD", method}, {"XDOMAIN.NUMSECTIONS", "3"}}), false);
        ASSERT_TRUE(r.ok()) << r.error;
        r.run->Execute();
        std::string error;
        // 4 elements for UBFD4 and 2 for BFD2 are the minimum counts; sections 1 and 3 keep their
        // longer ones, so only the middle one is short.
        ASSERT_TRUE(r.run->SetValue("XDOMAIN.SECTION(2).NUMELEMENTS", ubfd4 ? "4" : "2", true, error)) << error;
        r.run->Execute();
        EXPECT_GE(r.top().countResult, 0) << method;
        EXPECT_EQ(r.top().countResult, r.top().symbolicResult) << method;
        EXPECT_EQ(r.problems(), "") << method;
        Names names = NamesOf(Equations(r));
        // The middle section's node f+2 (UBFD4) or f+1 (BFD2) takes both of its inner stencils.
        const char* first = ubfd4 ? "KT_Eqn61" : "KT_Eqn11";
        const char* second = ubfd4 ? "KT_Eqn67" : "KT_Eqn17";
        auto at = std::find(names.begin(), names.end(), first);
        int firsts = static_cast<int>(std::count(names.begin(), names.end(), first));
        // One instance of each inner stencil per section, hence three. In the short middle section
        // both are still stated, even though they fall on the same node.
        EXPECT_EQ(firsts, 3) << method;
        EXPECT_EQ(static_cast<int>(std::count(names.begin(), names.end(), second)), 3) << method;
        EXPECT_NE(at, names.end());

        std::string e2;
        // Now the last section is short as well. It has no neighbour behind it to supply nodes, so
        // the model that was just accepted must be refused.
        ASSERT_TRUE(r.run->SetValue("XDOMAIN.SECTION(3).NUMELEMENTS", ubfd4 ? "4" : "2", true, e2)) << e2;
        r.run->Execute();
        EXPECT_EQ(r.top().countResult, -1) << method << ": the last section is short too";
        EXPECT_EQ(r.top().symbolicResult, -1) << method;
    }
}

// ---- exactness at the placed nodes -------------------------------------------------------

struct Poly {
    std::vector<double> c;  // c[0] + c[1] x + ...
    // Horner's scheme from the highest coefficient down. The test in "k-- > 0" runs before the
    // decrement, so the unsigned k never wraps inside the body. For 0.7 - 1.3x at x = 2: -1.3,
    // then -1.3*2 + 0.7 = -1.9.
    double at(double x) const
    {
        double v = 0;
        for (size_t k = c.size(); k-- > 0;) v = v * x + c[k];
        return v;
    }
    double d1(double x) const
    {
        double v = 0;
        // Horner again over k*c[k], stopping at k = 1. For 0.7 - 1.3x + 0.9x^2 it gives 1.8, then
        // 1.8x - 1.3; a constant never enters the loop and yields 0.
        for (size_t k = c.size(); k-- > 1;) v = v * x + k * c[k];
        return v;
    }
    double d2(double x) const
    {
        double v = 0;
        // Stops at k = 2, so polynomials below degree 2 give 0. With cubic coefficient 0.6 and
        // quadratic 0.9 it builds 3.6, then 3.6x + 1.8.
        for (size_t k = c.size(); k-- > 2;) v = v * x + k * (k - 1) * c[k];
        return v;
    }
    double integral(double a, double b) const
    {
        double va = 0, vb = 0;
        for (size_t k = c.size(); k-- > 0;) {
            // The antiderivative's coefficients c[k]/(k+1) are summed without their common factor
            // x, which the return supplies. For 0.7 - 1.3x from 0 to 1: -0.65, then 0.05, times 1,
            // minus 0.
            va = va * a + c[k] / (k + 1);
            vb = vb * b + c[k] / (k + 1);
        }
        return vb * b - va * a;
    }
};

// Reads the position the domain has actually placed, so the tests assume no even spacing. An
// unresolved name records a failure and returns 0 instead of ending the test.
double NodeAt(const ModelRun& r, int i)
{
    std::string error;
    auto* p = dynamic_cast<KT_REALPARAMETER*>(r.run->Resolve("XDOMAIN.VALUE(" + std::to_string(i) + ")", error));
    EXPECT_NE(p, nullptr) << error;
    return p ? p->v() : 0;
}

// The distribution's values from the polynomial at the placed nodes; DIRECTION as given.
void Fill(ModelRun& r, const Poly& q, double direction)
{
    auto* d = Distribution(r);
    int end = kt::ptr(d->XDOMAIN)->ENDNODE.v();
    Pairs v;
    auto num = [](double x) {
        char buf[64];
        // 17 significant digits bring a double back unchanged from text. The six decimals of
        // std::to_string would swamp tolerances of 1e-12.
        std::snprintf(buf, sizeof buf, "%.17g", x);
        return std::string(buf);
    };
    for (int i = 0; i <= end; ++i) {
        std::string n = "(" + std::to_string(i) + ")";
        double x = NodeAt(r, i);
        v.emplace_back("VALUE" + n, num(q.at(x)));
        v.emplace_back("DIRECTION" + n, num(direction));
        v.emplace_back("DDX" + n, num(q.d1(x)));
        // The second derivative and the integral exist only on their own sets, which depend on
        // method and options, so each node is checked before a value is sent for it.
        if (kt::at(d->D2DX2, i)) v.emplace_back("D2DX2" + n, num(q.d2(x)));
        // IDX(i) holds the integral over the single interval from node i-1 to node i, not the
        // running total; node 0 has no interval before it and gets 0.
        if (kt::at(d->IDX, i)) v.emplace_back("IDX" + n, num(i == 0 ? 0.0 : q.integral(NodeAt(r, i - 1), x)));
    }
    r.Values(v);
}

double Worst(const ModelRun& r)
{
    double worst = 0;
    // The key is the equation index and res.second the residual. With no equations the result is
    // 0, so a caller checking for small residuals has to make sure that some were stated.
    for (auto& [i, res] : r.Residuals()) worst = std::max(worst, std::fabs(res.second));
    return worst;
}

TEST(DistributionNumeric, StencilsExactForTheirDegreeAtThePlacedNodes)
{
    // pN has degree N, the highest degree that the method paired with it below reproduces exactly.
    const Poly p1{{0.7, -1.3}}, p2{{0.7, -1.3, 0.9}}, p3{{0.7, -1.3, 0.9, 0.6}}, p4{{0.7, -1.3, 0.9, 0.6, -0.8}};
    // The OCFE rows allow 1e-4: the quadrature real seen in LiteralsAsWritten, -0.04166, carries
    // only four significant digits. The last rows repeat some methods with two sections, which
    // brings in the statements at the join.
    const struct {
        const char* method;
        const Poly* exact;
        double tolerance;
        Pairs extra;
    } cases[] = {
        {"BFD1", &p1, 1e-12, {}},
        {"FFD1", &p1, 1e-12, {}},
        {"BFD2", &p2, 1e-12, {}},
        {"FFD2", &p2, 1e-12, {}},
        {"CFD2", &p2, 1e-12, {}},
        {"CFD4", &p4, 1e-11, {}},
        {"UBFD4", &p4, 1e-11, {}},
        {"OCFE2", &p2, 1e-4, {}},
        {"OCFE3", &p3, 1e-4, {}},
        {"OCFE4", &p4, 1e-4, {}},
        {"BFD1", &p1, 1e-12, {{"XDOMAIN.NUMSECTIONS", "2"}}},
        {"OCFE3", &p3, 1e-4, {{"XDOMAIN.NUMSECTIONS", "2"}}},
        {"UBFD4", &p4, 1e-11, {{"XDOMAIN.NUMSECTIONS", "2"}, {"XDOMAIN.SPACINGPREFERENCE", "0.0625"}}},
    };
    for (const auto& c : cases) {
        for (const char* smoothing : {"Yes", "No"}) {
            // 1 and 0 select one pure stencil of the blend, -1 reaches the ELSE branch of the
            // pairs, and 0.5 weighs both stencils equally.
            for (double direction : {1.0, 0.0, -1.0, 0.5}) {
                // The blend away from 0 and 1 mixes two stencils, each exact on its own.
                if (!std::string(smoothing).compare("No") && direction == 0.5) continue;
                // Order 2 and idx together state first derivatives, second derivatives and
                // integrals in one run, so a single worst residual covers them all.
                Pairs sets = {{"XDOMAIN.DISCRETIZATIONMETHOD", c.method},
                              {"XDOMAIN.USESMOOTHING", smoothing},
                              {"XDOMAIN.HIGHESTORDERDERIVATIVE", "2"},
                              {"INTEGRALS", "{idx}"}};
                sets.insert(sets.end(), c.extra.begin(), c.extra.end());
                std::string what = std::string(c.method) + " smoothing " + smoothing + " direction " + std::to_string(direction);
                ModelRun r(kModel, kt_test::UserValues(what, sets));
                ASSERT_TRUE(r.ok()) << r.error;
                // An empty model would have a worst residual of 0 and pass the tolerance check
                // without testing anything.
                ASSERT_GT(r.top().countResult, 0) << what;
                Fill(r, *c.exact, direction);
                // Relative to the values' size, which is about 1 here.
                EXPECT_LT(Worst(r), c.tolerance) << what;
                // One node moved off the polynomial breaks the equations that read it.
                r.Values({{"VALUE(3)", "5"}});
                // The counterpart of the check above: it shows that the small residuals come from
                // the values and are not simply zero whatever is filled in.
                EXPECT_GT(Worst(r), 1e-3) << what;
            }
        }
    }
}

// DIRECTION 0: the conditional form takes the backward (THEN) stencil, the blend the forward one.
TEST(DistributionNumeric, DirectionZeroTakesBackwardInPairsAndForwardInTheBlend)
{
    // A cubic is beyond both first-order stencils, and they miss it by different amounts: for x^3
    // with spacing h the backward slope is off by 3xh - h^2, the forward one by 3xh + h^2. The
    // residual's size therefore tells which stencil was used.
    const Poly cubic{{0.0, 0.0, 0.0, 1.0}};
    auto residualAt = [&](const char* smoothing, double direction) {
        ModelRun r(kModel, kt_test::UserValues(smoothing, {{"XDOMAIN.USESMOOTHING", smoothing}}));
        EXPECT_TRUE(r.ok()) << r.error;
        Fill(r, cubic, direction);
        // The defaults state no integral, so no KT_Eqn1 shifts the numbering and index 3 is node
        // 3.
        return std::fabs(r.Residuals().at(3).second);  // node 3, the fourth first-derivative instance
    };
    // With smoothing, direction 1 leaves only the backward part of the blend and 0 only the
    // forward part. These two serve as references for the conditional form.
    double backward = residualAt("Yes", 1.0), forward = residualAt("Yes", 0.0);
    EXPECT_GT(std::fabs(backward - forward), 1e-6);
    EXPECT_DOUBLE_EQ(residualAt("No", 0.0), backward);
    EXPECT_DOUBLE_EQ(residualAt("No", -1.0), forward);
}

// The degree above a stencil's own is not met: the tests would see a wrong weight or node.
TEST(DistributionNumeric, OneDegreeMoreIsNotExact)
{
    const Poly p2{{0.7, -1.3, 0.9}}, p3{{0.7, -1.3, 0.9, 0.6}}, p5{{0.7, -1.3, 0.9, 0.6, -0.8, 1.1}};
    // The first element names std::pair so that the list's type can be deduced; the braces after
    // it convert to that type. Each polynomial is one degree above what its method reproduces.
    for (auto [method, q] : {std::pair{"BFD1", &p2}, {"BFD2", &p3}, {"UBFD4", &p5}, {"OCFE2", &p3}}) {
        ModelRun r(kModel, kt_test::UserValues(method, {{"XDOMAIN.DISCRETIZATIONMETHOD", method}, {"INTEGRALS", "{idx}"}}));
        ASSERT_TRUE(r.ok()) << r.error;
        // Direction 1 keeps the blend on its backward stencil alone, so the forward one cannot
        // hide or cause the error.
        Fill(r, *q, 1.0);
        EXPECT_GT(Worst(r), 1e-6) << method;
    }
}

// ---- conformance: every method and option over sections at their minimum counts ------

class DistributionConforms : public ::testing::TestWithParam<const char*> {};

TEST_P(DistributionConforms, EveryConfiguration)
{
    const std::string method = GetParam();
    // Case-insensitive because the suite also runs "ubfd4", which must be refused in exactly the
    // configurations where "UBFD4" is.
    const bool bfd2 = XRValue::CompareCI(method.c_str(), "BFD2") == 0;
    const bool ubfd4 = XRValue::CompareCI(method.c_str(), "UBFD4") == 0;
    for (const char* smoothing : {"Yes", "No"})
        for (int u : {0, 1, 2})
            for (int k : {1, 2})
                for (bool idx : {false, true})
                    for (int sections : {1, 2, 3})
                        for (bool minimum : {false, true}) {
                            // 144 combinations per method: 2 smoothings, 3 values of U, 2 of K,
                            // with and without idx, 1 to 3 sections, and default or minimum
                            // spacing.
                            Pairs sets = {{"XDOMAIN.DISCRETIZATIONMETHOD", method},
                                          {"XDOMAIN.USESMOOTHING", smoothing},
                                          {"XDOMAIN.NUMSECTIONS", std::to_string(sections)},
                                          {"HIGHESTORDERXDERIVATIVEUSED", std::to_string(u)},
                                          {"HIGHESTORDERXDERIVATIVE", std::to_string(k)}};
                            if (idx) sets.emplace_back("INTEGRALS", "{idx}");
                            // A spacing beyond the section leaves each its minimum count.
                            if (minimum) sets.emplace_back("XDOMAIN.SPACINGPREFERENCE", "10");
                            // Names the full combination in every message, since all of them run
                            // inside one test.
                            std::string what = method + " " + smoothing + " U" + std::to_string(u) + " K" +
                                               std::to_string(k) + (idx ? " idx " : " ") + std::to_string(sections) +
                                               (minimum ? " minimum" : "");
                            long long live = kt::GetAllocStats().live;
                            {
                                ModelRun r(kModel, kt_test::UserValues(what, sets));
                                ASSERT_TRUE(r.ok()) << what << ": " << r.error;
                                // Must stay empty for refused configurations too: a refusal shows
                                // only in the counts.
                                EXPECT_EQ(r.problems(), "") << what;
                                EXPECT_EQ(r.top().countResult, r.top().symbolicResult) << what;
                                // At minimum spacing the first and last sections are short, and
                                // these two methods then reach outside the domain. U 0 states no
                                // derivative stencils, so it is never refused.
                                const bool refused = minimum && u > 0 && (bfd2 || ubfd4);
                                if (refused) EXPECT_EQ(r.top().countResult, -1) << what;
                                else EXPECT_GE(r.top().countResult, 0) << what;
                            }
                            EXPECT_EQ(kt::GetAllocStats().live, live) << what;
                        }
}

// "Spline" is not a known method: it must still run and return a count of at least 0. Each string
// also becomes the test's name suffix, so a new entry must be unique and purely alphanumeric.
INSTANTIATE_TEST_SUITE_P(Methods, DistributionConforms,
                         ::testing::Values("BFD1", "BFD2", "CFD2", "CFD4", "FFD1", "FFD2", "OCFE2", "OCFE3", "OCFE4",
                                           "UBFD4", "ubfd4", "oCfE3", "Spline"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
