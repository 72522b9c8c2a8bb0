// Procedure calls through the harness: what the two passes state for them, how the listing and
// the residuals show them, and what the shared check makes of calls that break the protocol.
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_procedures.h"
#include "ktsim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Ends every line with a newline, so no lines at all gives the empty string; the tests compare
// with "" to ask for no problems, and a failure prints one problem per line.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

// The lines of a listing that start with one of the words.
std::string LinesOf(const std::string& listing, std::initializer_list<const char*> words)
{
    // The result keeps the listing's order, not the order of the words. A word counts only at the
    // very start of a line with a space after it, so "eq" picks "eq 9 KT_Eqn10 ..." but not a line
    // that merely contains it.
    std::istringstream in(listing);
    std::string out;
    for (std::string line; std::getline(in, line);)
        for (const char* w : words)
            if (line.rfind(std::string(w) + " ", 0) == 0) out += line + "\n";
    return out;
}

// Counts the events of one kind that the model's last symbolic pass journalled. The journal is
// shared by the passes, hence the bounds symbolicBegin to symbolicEnd (end excluded) and the test
// of the model. With nullProc set, only events whose extra() holds no procedure count; otherwise
// extra() is not touched.
int EventsOf(const kt::sim::ModelRun& r, kt::Event::Kind kind, bool nullProc = false)
{
    int n = 0;
    const auto& ev = kt::GetJournal().events;
    for (size_t i = r.symbolicBegin; i < r.symbolicEnd; ++i)
        if (ev[i].kind == kind && ev[i].model == r.model && (!nullProc || !ev[i].extra().proc)) ++n;
    return n;
}

}  // namespace

// ---- a generated class whose equations are mostly procedure calls ----

// Outside the unnamed namespace: a generated class exports every member, used or not.
class KT_PROCPROBE : public KT_GENERICMODEL {
// The class body and the implementation further down are both made from these names, so class,
// base and item list have to be the same in the two places.
#define KT_CLASS KT_PROCPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "procprobe.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_PROCPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "procprobe.def"
#define KT_TYPE_ID "Model PROCPROBE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_PROCPROBE::Assignments(kt::Assigner&) {}

// States 2m + 7 equations for m components: m from KT_Eqn1, m from KT_Eqn2, one from the WITHRATIO
// choice, one from KT_If5, two from KT_Eqn8, and one each from KT_Eqn9, KT_Eqn10 and KT_If11.
// ProbeConfig repeats these sums by hand, so a statement changed here needs its formulas and the
// expected listings changed too.
template <class P>
void KT_PROCPROBE::EquationSection(P& x)
{
    using namespace kt::op;
    using kt::at;
    using kt::Over;
    auto& comps = ComponentList();
    // All molar enthalpies from one call; the reference pressure is a parameter.
    x.stmt([&] {
        // The number after the equation name runs through the calls from 1 to 9 and is not the
        // group: KT_Eqn7 passes 6 yet is listed in g+4, because the group follows the statement
        // and both arms of a condition share it.
        kt::call<KTProc_PENTH_MOLAR>(x, "KT_Eqn1", 1, 0, [&](auto& a) {
            a.ref(T);
            a.ref(PREF);
            a.value(2);
            // The output vector decides how many equations the call makes: one per component, and
            // none when the list is empty.
            a.vector(Over(comps), [&](const char* j) { return at(HM, j); });
        });
    });
    // Unlike KT_Eqn1 this makes a separate call for each component, each with a single output.
    // That is why the listing shows KT_Eqn2[1] for every component, where the one call of KT_Eqn1
    // gives [1_1] and [1_2].
    x.stmt([&] {
        x.each(Over(comps), [&](const char* j) {
            kt::call<KTProc_PDIVIDE>(x, "KT_Eqn2", 2, 0, [&](auto& a) {
                a.ref(at(NUM, j));
                a.ref(DEN);
                a.ref(at(FRAC, j));
            });
        });
    });
    // An ordinary branch on a value that is read, not a condition of the model: only the chosen
    // call is stated. KT_Eqn3 sends three operands (Q, A, B); KT_Eqn4 sends Q alone, since both
    // its inputs are the parameter PREF.
    x.stmt([&] {
        if (x.read(WITHRATIO)) {
            kt::call<KTProc_PDIVIDE>(x, "KT_Eqn3", 3, 0, [&](auto& a) {
                a.ref(A);
                a.ref(B);
                a.ref(Q);
            });
        } else {
            kt::call<KTProc_PDIVIDE>(x, "KT_Eqn4", 4, 0, [&](auto& a) {
                a.ref(PREF);
                a.ref(PREF);
                a.ref(Q);
            });
        }
    });
    // Both arms are stated whatever T is, and both carry the same equation index. The pair
    // therefore adds one equation but the non-zeros of two calls, 3 + 3.
    x.stmt([&] {
        x.cond(
            "KT_If5", Gt(T, TSW),
            [&] {
                kt::call<KTProc_PDIVIDE>(x, "KT_Eqn6", 5, 0, [&](auto& a) {
                    a.ref(A);
                    a.ref(DEN);
                    a.ref(S);
                });
            },
            [&] {
                kt::call<KTProc_PDIVIDE>(x, "KT_Eqn7", 6, 0, [&](auto& a) {
                    a.ref(B);
                    a.ref(DEN);
                    a.ref(S);
                });
            });
    });
    x.stmt([&] {
        // One call with two outputs, R1 and R2, so two equations. Each sends its output and all
        // five solver inputs T, A, B, DEN and TSW; PREF and the plain values send nothing, which
        // makes 2 * 6 non-zeros.
        kt::call<KTProc_PCHAIRX>(x, "KT_Eqn8", 7, 0, [&](auto& a) {
            a.ref(T);
            a.value(1.0);
            a.ref(A);
            a.ref(B);
            a.ref(PREF);
            a.ref(DEN);
            a.ref(TSW);
            a.value(1);
            a.ref(R1);
            a.ref(R2);
        });
    });
    x.stmt([&] {
        // The length of N changes the number of inputs, not of equations: each point adds one CV
        // operand, while CK adds none. With V, A and B that is pointCount + 3 non-zeros.
        kt::call<KTProc_PUSRVAL>(x, "KT_Eqn9", 8, 0, [&](auto& a) {
            a.value(3);
            a.vector(Over(N), [&](auto i) { return at(CV, i); });
            a.vector(Over(N), [&](auto i) { return at(CK, i); });
            a.ref(A);
            a.ref(B);
            a.ref(PREF);
            a.value(4);
            a.ref(V);
        });
    });
    // An equation without a procedure between the calls, so that the checks see both kinds share
    // the index sequence and the cursor buffers. It sends DEN and one NUM per component.
    x.stmt([&] { x.eq("KT_Eqn10", Minus(DEN, Sigma(Over(comps), [&](const char* j) { return at(NUM, j); }))); });
    // Mixes the two kinds under one index: a plain equation in the first arm, a call in the
    // second. Which kind the index has at a given state then depends on T, which the residual test
    // relies on.
    x.stmt([&] {
        x.cond("KT_If11", Lt(T, TSW), [&] { x.eq("KT_Eqn12", Minus(S, A)); },
               [&] {
                   kt::call<KTProc_PDIVIDE>(x, "KT_Eqn13", 9, 0, [&](auto& a) {
                       a.ref(A);
                       a.ref(B);
                       a.ref(S);
                   });
               });
    });
}

namespace {

KT_ModelType* MakeProcProbe() { return kt::Factory<KT_PROCPROBE>(); }

// One setup of the probe with the counts it must yield. Only points reaches the run and only
// pointCount enters the formulas, so the two have to describe the same set.
struct ProbeConfig {
    std::vector<std::string> components;
    bool withRatio;
    bool hot;                // T above TSW
    const char* points;      // the integer set N
    int pointCount;

    // For three components this is 2 * 3 + 7 = 13. Neither the size of N nor the two flags change
    // it.
    int Equations() const { return 2 * static_cast<int>(components.size()) + 7; }
    // Each output element: its output and its solver inputs (PREF and CK are parameters).
    int ProcNonZeros() const
    {
        // The terms below follow the statements in order: KT_Eqn1, KT_Eqn2, the WITHRATIO choice,
        // both arms of KT_If5, KT_Eqn8, KT_Eqn9 and KT_Eqn13. With two components, the ratio and
        // two points they give 4 + 6 + 3 + 3 + 3 + 12 + 5 + 3 = 39.
        int m = static_cast<int>(components.size());
        return 2 * m + 3 * m + (withRatio ? 3 : 1) + 3 + 3 + 2 * 6 + (pointCount + 3) + 3;
    }
    // KT_Eqn10 and KT_Eqn12.
    int PlainNonZeros() const { return 1 + static_cast<int>(components.size()) + 2; }
};

// Returns a run that has been through Execute already, so a test calling Count or Symbolic
// afterwards makes a further pass. The caller owns it, and its blocks stay live until it is
// destroyed.
std::unique_ptr<kt::sim::Run> RunProbe(const ProbeConfig& c)
{
    auto run = std::make_unique<kt::sim::Run>(MakeProcProbe, "PROCPROBE");
    kt::sim::Options o;
    // Set for an empty list as well, because a run without components is one of the cases under
    // test.
    o.haveComponents = true;
    o.components = c.components;
    o.sets = {{"WITHRATIO", c.withRatio ? "true" : "false"}, {"N", c.points}};
    // TSW is fixed at 50, so T at 80 selects the first arm of KT_If5 (T > TSW) and the second of
    // KT_If11 (T < TSW fails); T at 20 selects the opposite arms.
    o.values = {{"T", c.hot ? "80" : "20"}, {"TSW", "50"}};
    std::string error;
    // An EXPECT, since the ASSERT macros return without a value and cannot be used in a function
    // that returns one. After a failure the run is still executed and handed back.
    EXPECT_TRUE(run->Apply(o, error)) << error;
    run->Execute();
    return run;
}

// Builds names such as m3_ratio_hot_n3. GoogleTest needs them unique and made of letters, digits
// and underscores; the number of components stands in for the list, so two lists of equal length
// would clash.
std::string ConfigName(const ::testing::TestParamInfo<ProbeConfig>& info)
{
    const ProbeConfig& c = info.param;
    return "m" + std::to_string(c.components.size()) + (c.withRatio ? "_ratio" : "_noratio") +
           (c.hot ? "_hot" : "_cold") + "_n" + std::to_string(c.pointCount);
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ProbeConfig. The index 0 is only a filler that ConfigName does not read.
void PrintTo(const ProbeConfig& c, std::ostream* os) { *os << ConfigName({c, 0}); }

// Every combination of three component lists, two ratios, two temperatures and two point sets: 3 *
// 2 * 2 * 2 = 24 configurations, including those where both the components and N are empty.
std::vector<ProbeConfig> ProbeConfigs()
{
    std::vector<ProbeConfig> out;
    const std::vector<std::vector<std::string>> lists{{}, {"CO"}, {"CO", "H2", "CH4"}};
    for (const auto& comps : lists)
        for (bool ratio : {true, false})
            for (bool hot : {true, false})
                for (int n : {0, 3}) out.push_back({comps, ratio, hot, n ? "{1:3}" : "{}", n});
    return out;
}

class ProcedureProbe : public ::testing::TestWithParam<ProbeConfig> {};

TEST_P(ProcedureProbe, PassesAgreeAndEveryBlockComesBack)
{
    const ProbeConfig& c = GetParam();
    // Taken before the inner block, which destroys the run at its end; the comparison after it
    // would otherwise count blocks that the run still holds.
    long long liveBefore = kt::GetAllocStats().live;
    {
        auto run = RunProbe(c);
        EXPECT_EQ(Joined(run->Conformance()), "");
        // An ASSERT, because front() on an empty vector is undefined.
        ASSERT_EQ(run->Models().size(), 1u);
        const kt::sim::ModelRun& r = run->Models().front();
        EXPECT_EQ(r.countResult, c.Equations());
        EXPECT_EQ(r.symbolicResult, c.Equations());
        EXPECT_EQ(r.procNonZeros, c.ProcNonZeros());
        // The cursors move for plain terms too, so this total is larger than procNonZeros by the
        // terms of KT_Eqn10 and KT_Eqn12.
        EXPECT_EQ(r.cursorMoved, c.ProcNonZeros() + c.PlainNonZeros());
        EXPECT_EQ(static_cast<KT_PROCPROBE*>(run->Model())->m_nLocalNonZeros, r.cursorMoved);
        // Without components the enthalpy call has no output element: it hands over no procedure.
        EXPECT_EQ(EventsOf(r, kt::Event::ProcCall, true), c.components.empty() ? 1 : 0);
        // The number of procedure equations equals the number of all equations by balance: the
        // plain KT_Eqn10 takes one away, and the second arm of KT_If5 adds one at an index already
        // used.
        EXPECT_EQ(EventsOf(r, kt::Event::ProcEquation), c.Equations());  // KT_Eqn7 shares KT_Eqn6's index, KT_Eqn12 KT_Eqn13's
    }
    EXPECT_EQ(kt::GetAllocStats().live, liveBefore);
}

INSTANTIATE_TEST_SUITE_P(Configurations, ProcedureProbe, ::testing::ValuesIn(ProbeConfigs()), ConfigName);

TEST(ProcedureListing, OneProcLinePerOutputElement)
{
    auto run = RunProbe({{"CO", "H2"}, true, true, "{1:2}", 2});
    // The arms of KT_If5 both appear at index 5 with the condition's line between them, and
    // KT_Eqn8 takes two indices within one group. PREF is a call argument several times but shows
    // up in no input list, being a parameter.
    EXPECT_EQ(LinesOf(run->Listing(), {"proc", "eq", "if"}),
              "proc 0 KT_Eqn1[1_1] g+1 XR55IF_spenth_molar: out HM(\"CO\") in T\n"
              "proc 1 KT_Eqn1[1_2] g+1 XR55IF_spenth_molar: out HM(\"H2\") in T\n"
              "proc 2 KT_Eqn2[1] g+2 XR55IF_spdivi: out FRAC(\"CO\") in NUM(\"CO\") DEN\n"
              "proc 3 KT_Eqn2[1] g+2 XR55IF_spdivi: out FRAC(\"H2\") in NUM(\"H2\") DEN\n"
              "proc 4 KT_Eqn3[1] g+3 XR55IF_spdivi: out Q in A B\n"
              "proc 5 KT_Eqn6[1] g+4 XR55IF_spdivi: out S in A DEN\n"
              "if KT_If5 depth=1 first=5 last=5: Gt T TSW\n"
              "proc 5 KT_Eqn7[1] g+4 XR55IF_spdivi: out S in B DEN\n"
              "proc 6 KT_Eqn8[1] g+5 XR55IF_spchrx: out R1 in T A B DEN TSW\n"
              "proc 7 KT_Eqn8[2] g+5 XR55IF_spchrx: out R2 in T A B DEN TSW\n"
              "proc 8 KT_Eqn9[1] g+6 XR55IF_spvalve: out V in CV(1) CV(2) A B\n"
              "eq 9 KT_Eqn10 g+7: Minus DEN Sigma NUM(\"CO\") NUM(\"H2\") End\n"
              "eq 10 KT_Eqn12 g+8: Minus S A\n"
              "if KT_If11 depth=1 first=10 last=10: Lt T TSW\n"
              "proc 10 KT_Eqn13[1] g+8 XR55IF_spdivi: out S in A B\n");
}

TEST(ProcedureListing, CallWithoutSolverInputAndCallWithoutOutput)
{
    auto run = RunProbe({{}, false, true, "{}", 0});
    // Without components KT_Eqn1 and KT_Eqn2 leave no line, yet their groups stay reserved: index
    // 0 begins at g+3. KT_Eqn4 lists no inputs at all, and the empty sum is left as "Sigma End".
    EXPECT_EQ(LinesOf(run->Listing(), {"proc", "eq", "if"}),
              "proc 0 KT_Eqn4[1] g+3 XR55IF_spdivi: out Q\n"
              "proc 1 KT_Eqn6[1] g+4 XR55IF_spdivi: out S in A DEN\n"
              "if KT_If5 depth=1 first=1 last=1: Gt T TSW\n"
              "proc 1 KT_Eqn7[1] g+4 XR55IF_spdivi: out S in B DEN\n"
              "proc 2 KT_Eqn8[1] g+5 XR55IF_spchrx: out R1 in T A B DEN TSW\n"
              "proc 3 KT_Eqn8[2] g+5 XR55IF_spchrx: out R2 in T A B DEN TSW\n"
              "proc 4 KT_Eqn9[1] g+6 XR55IF_spvalve: out V in A B\n"
              "eq 5 KT_Eqn10 g+7: Minus DEN Sigma End\n"
              "eq 6 KT_Eqn12 g+8: Minus S A\n"
              "if KT_If11 depth=1 first=6 last=6: Lt T TSW\n"
              "proc 6 KT_Eqn13[1] g+8 XR55IF_spdivi: out S in A B\n");
}

// No routine is registered here, so procedure equations have no value; the arm a condition selects decides which kind
// of equation an index is.
TEST(ProcedureResiduals, NotAvailableForTheArmThatIsACall)
{
    for (bool hot : {true, false}) {
        SCOPED_TRACE(hot ? "hot" : "cold");
        auto run = RunProbe({{"CO", "H2"}, true, hot, "{1:2}", 2});
        std::string error;
        // Chosen so that the plain equations have known residuals: DEN - (2 + 3) = 5 - 5 = 0 for
        // KT_Eqn10, and S - A = 7 - 4.5 = 2.5 for KT_Eqn12.
        for (auto [path, value] : {std::pair{"DEN", "5"}, {"NUM(\"CO\")", "2"}, {"NUM(\"H2\")", "3"},
                                   {"S", "7"}, {"A", "4.5"}})
            ASSERT_TRUE(run->SetValue(path, value, false, error)) << error;
        std::string residuals = LinesOf(run->Listing(true), {"residual"});
        std::string expected = "residual 0 KT_Eqn1[1_1] n/a\n"
                               "residual 1 KT_Eqn1[1_2] n/a\n"
                               "residual 2 KT_Eqn2[1] n/a\n"
                               "residual 3 KT_Eqn2[1] n/a\n"
                               "residual 4 KT_Eqn3[1] n/a\n";
        // Index 5 is a call in either arm, so only the name changes with the temperature and the
        // value is missing both times.
        expected += hot ? "residual 5 KT_Eqn6[1] n/a\n" : "residual 5 KT_Eqn7[1] n/a\n";
        expected += "residual 6 KT_Eqn8[1] n/a\n"
                    "residual 7 KT_Eqn8[2] n/a\n"
                    "residual 8 KT_Eqn9[1] n/a\n"
                    "residual 9 KT_Eqn10 0.0\n";
        // Here the kind changes as well: when cold, 20 < 50 selects the plain KT_Eqn12, which can
        // be evaluated; when hot, the call KT_Eqn13 takes the index and has no value.
        expected += hot ? "residual 10 KT_Eqn13[1] n/a\n" : "residual 10 KT_Eqn12 2.5\n";
        EXPECT_EQ(residuals, expected);
        auto rs = run->Residuals(run->Model());
        // What the listing prints as n/a is a NaN in the pairs. It has to be tested with isnan, as
        // a NaN compares unequal even to itself.
        EXPECT_TRUE(std::isnan(rs.at(0).second));
        EXPECT_EQ(rs.at(9).second, 0.0);
    }
}

// A pass run again adds to the model's total once more; the buffers still fit the last count.
TEST(ProcedureHarness, CursorBuffersFitTheLastCountingPass)
{
    ProbeConfig c{{"CO", "H2"}, true, true, "{1:2}", 2};
    auto run = RunProbe(c);
    // The second count of this run, the first being in RunProbe. The symbolic pass comes after it
    // because the buffers it fills are sized by the count before it.
    run->Count();
    run->Symbolic();
    const kt::sim::ModelRun& r = run->Models().front();
    EXPECT_EQ(r.procNonZeros, c.ProcNonZeros());
    // The model's total covers procedure operands only and has now been added to twice, 2 * 39 =
    // 78, while procNonZeros is the share of the last pass, 39. Buffers sized from the total would
    // be too large.
    EXPECT_EQ(run->Model()->m_nNonZeros, 2 * c.ProcNonZeros());
    // 39 procedure operands, 5 plain ones and one spare element make 45.
    EXPECT_EQ(r.pBuffer.size(), static_cast<size_t>(c.ProcNonZeros() + c.PlainNonZeros() + 1));
    EXPECT_EQ(Joined(run->Conformance()), "");
}

// A symbolic pass refused a procedure object fails for want of room, though nothing it looked for
// is missing: the journal says so once within the pass, naming the ceiling where that was the cause.
TEST(ProcedureHarness, APassRefusedAnObjectJournalsTheRefusal)
{
    const std::string made = "an object of the symbolic pass not made: allocation failed";
    // The first case changes nothing and shows that a repeated symbolic pass succeeds by itself,
    // so the failures of the other two come from the refusal.
    const struct {
        const char* what;
        bool failAll, ceiling;
    } cases[] = {
        {"room", false, false},
        {"every allocation failing", true, false},
        {"the ceiling reached", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProbeConfig config{{"CO", "H2"}, true, true, "{1:2}", 2};
        auto run = RunProbe(config);
        // Measured after RunProbe, since the ceiling has to be set from what the finished run
        // holds. The live + 1 leaves room for the bookkeeping of one more block but for none of
        // that block's own bytes.
        const kt::AllocStats now = kt::GetAllocStats();
        // No block more fits, while the journal, which pays no bookkeeping per block, has room.
        const long long ceiling = now.liveBytes + (now.live + 1) * kt::kBlockBookkeeping + kt::JournalBytes();
        if (c.ceiling) kt::SetAllocationCeiling(ceiling);
        kt::FailAllAllocations(c.failAll);
        run->Symbolic();
        // Both limits are lifted before anything is checked, so that the checks and the next
        // case's run do not allocate under them.
        kt::FailAllAllocations(false);
        kt::SetAllocationCeiling(0);
        const kt::sim::ModelRun& r = run->Models().front();
        std::vector<std::string> refusals, expected;
        if (c.failAll) expected = {made};
        if (c.ceiling) expected = {made + " past " + std::to_string(ceiling) + " live bytes"};
        const auto& ev = kt::GetJournal().events;
        // Only this pass's part of the journal is read. Comparing whole vectors also demands that
        // the refusal be journalled exactly once, however many objects were refused.
        for (size_t i = r.symbolicBegin; i < r.symbolicEnd; ++i)
            if (ev[i].kind == kt::Event::Missing) refusals.push_back(ev[i].text);
        EXPECT_EQ(refusals, expected);
        // With two components the unhindered pass returns 2 * 2 + 7 = 11 equations; either refusal
        // turns the result into -1.
        EXPECT_EQ(r.symbolicResult, expected.empty() ? config.Equations() : -1);
    }
}

// A procedure's derivative array refused leaves no call to make: the symbolic pass fails and the
// journal names the array, wherever among the pass's allocations the refusal falls.
TEST(ProcedureHarness, ADerivativeArrayRefusedFailsThePassAndIsJournalled)
{
    const std::string refused = "routine derivatives of XR55IF_spdivi";
    int seen = 0;
    // Each turn builds a fresh run and lets n allocations of its symbolic pass through before one
    // fails, so the refusal moves through the pass one allocation at a time. The 200 only bounds
    // the sweep; the break normally ends it.
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(n);
        ProbeConfig config{{"CO", "H2"}, true, true, "{1:2}", 2};
        auto run = RunProbe(config);
        // The failure count is cumulative, so it is read just before the injection: if it has not
        // moved after the pass, no allocation was refused and larger values of n would refuse none
        // either.
        const long long failed = kt::GetAllocStats().failed;
        kt::FailAllocationAfter(n);
        run->Symbolic();
        kt::FailAllocationAfter(-1);
        if (kt::GetAllocStats().failed == failed) break;  // the pass makes fewer than n + 1
        const kt::sim::ModelRun& r = run->Models().front();
        const auto& ev = kt::GetJournal().events;
        // Most refusals may hit something other than the array; those turns are passed over, and
        // only events whose text starts with the array's name are checked.
        for (size_t i = r.symbolicBegin; i < r.symbolicEnd; ++i)
            if (ev[i].kind == kt::Event::Missing && ev[i].text.rfind(refused, 0) == 0) {
                ++seen;
                EXPECT_EQ(r.symbolicResult, -1);
                EXPECT_NE(ev[i].text.find("not made: allocation failed"), std::string::npos) << ev[i].text;
            }
    }
    // Without this the test would pass even if no turn ever hit a derivative array, as the checks
    // above would then not run.
    EXPECT_GT(seen, 0);
}

}  // namespace

// ---- a generated class whose passes declare different elements ----

namespace {
enum class Declares { Alike, CountingShort, ElementRoundShort };
// Read by EquationSection each time a pass runs, so it has to be set before Execute and put back
// afterwards for the tests that follow.
Declares g_declares = Declares::Alike;
}  // namespace

class KT_PROCFAULT : public KT_GENERICMODEL {
#define KT_CLASS KT_PROCFAULT
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "procfault.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_PROCFAULT
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "procfault.def"
#define KT_TYPE_ID "Model PROCFAULT\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_PROCFAULT::Assignments(kt::Assigner&) {}

// The output runs over N, or over M (one element fewer) where the fault says.
template <class P>
void KT_PROCFAULT::EquationSection(P& x)
{
    using kt::at;
    using kt::Over;
    x.stmt([&] {
        // Declared inside the statement so that each pass starts again from 0. The argument lambda
        // runs more than once within one symbolic call, and this tells the runs apart.
        int round = 0;
        kt::call<KTProc_PENTH_MOLAR>(x, "KT_Eqn1", 1, 0, [&](auto& a) {
            // The counter advances only in the symbolic pass, as && skips the increment otherwise.
            // It is true for the second run of the lambda alone, the one that supplies the
            // elements.
            bool symbolicElements = P::symbolic && round++ == 1;
            // With N of 3 and M of 2, CountingShort counts 2 equations and 4 non-zeros (one HV and
            // T each) while the symbolic pass sends 6 operands, overrunning by 2.
            // ElementRoundShort counts 3, then the symbolic pass declares 3 elements and supplies
            // 2, and fails.
            bool shorter = (g_declares == Declares::CountingShort && !P::symbolic) ||
                           (g_declares == Declares::ElementRoundShort && symbolicElements);
            a.ref(T);
            a.ref(PREF);
            a.value(2);
            a.vector(Over(shorter ? M : N), [&](auto i) { return at(HV, i); });
        });
    });
}

namespace {

KT_ModelType* MakeProcFault() { return kt::Factory<KT_PROCFAULT>(); }

// A fault together with the results of both passes, counted for the counting pass and stated for
// the symbolic one, where -1 means that the pass failed.
struct DeclarationFault {
    const char* what;
    Declares declares;
    int counted, stated;
    std::vector<const char*> expected;  // fragments of the problems; none for a clean run
};

void PrintTo(const DeclarationFault& f, std::ostream* os) { *os << f.what; }

class ProcedureDeclarationFaults : public ::testing::TestWithParam<DeclarationFault> {};

TEST_P(ProcedureDeclarationFaults, CheckNamesThem)
{
    const DeclarationFault& f = GetParam();
    long long liveBefore = kt::GetAllocStats().live;
    g_declares = f.declares;
    {
        kt::sim::Run run(MakeProcFault, "PROCFAULT");
        kt::sim::Options o;
        o.sets = {{"N", "{1:3}"}, {"M", "{1:2}"}};
        std::string error;
        ASSERT_TRUE(run.Apply(o, error)) << error;
        run.Execute();
        EXPECT_EQ(run.Models().front().countResult, f.counted);
        EXPECT_EQ(run.Models().front().symbolicResult, f.stated);
        std::string problems = Joined(run.Conformance());
        if (f.expected.empty()) {
            EXPECT_EQ(problems, "");
        }
        // Looks only for the fragments, so further problems may stand beside them; a case without
        // fragments demands that there be no problem at all.
        for (const char* e : f.expected) EXPECT_NE(problems.find(e), std::string::npos) << e << "\n" << problems;
    }
    g_declares = Declares::Alike;
    EXPECT_EQ(kt::GetAllocStats().live, liveBefore);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Procfault, ProcedureDeclarationFaults, ::testing::Values(
    DeclarationFault{"alike", Declares::Alike, 3, 3, {}},
    DeclarationFault{"counting_pass_one_element_short", Declares::CountingShort, 2, 3,
                     {"PROCFAULT: counting pass counts 2 equations, symbolic pass 3",
                      "PROCFAULT: counting pass adds 4 procedure nonzeros, procedure equations send 6 operands",
                      "PROCFAULT: symbolic pass overran its cursor buffer 2 times"}},
    DeclarationFault{"element_round_one_element_short", Declares::ElementRoundShort, 3, -1,
                     {"PROCFAULT: symbolic pass failed with -1 after the counting pass counted 3 equations, "
                      "and journalled no missing item"}}),
    [](const ::testing::TestParamInfo<DeclarationFault>& info) { return std::string(info.param.what); });
// clang-format on

// ---- a hand-made model that states one call the way the fault says ----

enum class Slip { None, FewerNonZeros, NoExpr, OrdinalTwo, ExprIndex, OutputLast, CallGroup, NullCall, NoCall };
// Read by SetUpEquations and JacPattern while the passes run, so the test sets it before Execute
// and resets it afterwards.
Slip g_slip = Slip::None;

// One quotient Z = X / Y, counted and stated through the runtime's own calls.
class ScriptedCall : public KT_GENERICMODEL {
public:
    // The base is given false and Construct is called from this body, where X, Y and Z already
    // exist; the base constructor runs before they are initialised.
    explicit ScriptedCall(bool flag = true) : KT_GENERICMODEL(false)
    {
        if (flag) Construct();
    }

    void Construct()
    {
        X.AddProperty(this, "X", nullptr, 0, false);
        Y.AddProperty(this, "Y", nullptr, 0, false);
        Z.AddProperty(this, "Z", nullptr, 0, false);
    }

    int SetUpEquations() override
    {
        // The group before this model's own is kept for JacPattern, which states its equation in
        // m_first + 1, so this method has to run first.
        m_first = KT_ModelType::m_stLastGroup;
        SetGroupLimits(m_first + 1);
        // Three is one operand each for Z, X and Y. The slip announces 2 while JacPattern still
        // sends 3; the equation count stays right, so only the non-zeros disagree.
        m_nNonZeros += g_slip == Slip::FewerNonZeros ? 2 : 3;
        return SetLocalEqnCount(1);
    }

    int JacPattern(int*& p, int*& q, KT_EquationType**) override
    {
        ResetExpressions();
        int count = 0;
        int group = m_first + 1;
        auto* proc = ::new (HostNew(sizeof(KTProc_PDIVIDE))) KTProc_PDIVIDE(false, 20);
        // Declares the same arguments twice, as the symbolic pass also goes through the arguments
        // of a kt::call more than once. The output Z comes last here, although its term has to be
        // sent first.
        for (int round = 0; round < 2; ++round) {
            proc->Argument(X);
            proc->Argument(Y);
            proc->Argument(Z);
            proc->LastArgument();
        }
        // count is still 0, so the equation takes index 0. The expression added next must repeat
        // that index and carry ordinal 1; OrdinalTwo and ExprIndex each alter one of the two.
        auto* eq = ::new (HostNew(sizeof(KT_ProcedureEquationType)))
            KT_ProcedureEquationType(proc, 1, 1, this, "KT_Eqn1", count, 0, "[1]");
        AddEquation(eq, count, group);
        if (g_slip != Slip::NoExpr)
            AddProcExpression(proc, g_slip == Slip::OrdinalTwo ? 2 : 1, g_slip == Slip::ExprIndex ? 1 : 0, "KT_Eqn1");
        // The same three terms in another order: the number of operands still agrees with the
        // count, and only the rule that an equation's output precedes its inputs is broken.
        if (g_slip == Slip::OutputLast) {
            AddTerm(X, p, q, 0);
            AddTerm(Y, p, q, 0);
            AddTerm(Z, p, q, 0);
        } else {
            AddTerm(Z, p, q, 0);
            AddTerm(X, p, q, 0);
            AddTerm(Y, p, q, 0);
        }
        // The call closes the equations stated before it and belongs in their group. NoCall leaves
        // them open, NullCall closes them without a procedure, and CallGroup places the call one
        // group too far.
        if (g_slip != Slip::NoCall)
            AddProcCall(g_slip == Slip::NullCall ? nullptr : proc, g_slip == Slip::CallGroup ? group + 1 : group);
        // Left until the equation, the expression and the call have been given proc, since this
        // function does not use it afterwards. The live block count compared in the test covers
        // this object too.
        proc->Release();
        return count;
    }

    KT_FLOW_MOL X{true}, Y{true}, Z{true};

private:
    int m_first = 0;
};

struct CallFault {
    const char* what;
    Slip slip;
    std::vector<const char*> expected;
};

void PrintTo(const CallFault& f, std::ostream* os) { *os << f.what; }

class ProcedureCallFaults : public ::testing::TestWithParam<CallFault> {};

TEST_P(ProcedureCallFaults, CheckNamesThem)
{
    const CallFault& f = GetParam();
    long long liveBefore = kt::GetAllocStats().live;
    g_slip = f.slip;
    {
        kt::sim::Run run([]() -> KT_ModelType* { return kt::Factory<ScriptedCall>(); }, "SCRIPTED");
        run.Execute();
        std::string problems = Joined(run.Conformance());
        if (f.expected.empty()) {
            EXPECT_EQ(problems, "");
        }
        // As for the declaration faults, each fragment must occur somewhere in the joined
        // problems, whatever else is reported there.
        for (const char* e : f.expected) EXPECT_NE(problems.find(e), std::string::npos) << e << "\n" << problems;
    }
    g_slip = Slip::None;
    EXPECT_EQ(kt::GetAllocStats().live, liveBefore);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scripted, ProcedureCallFaults, ::testing::Values(
    CallFault{"clean", Slip::None, {}},
    CallFault{"fewer_procedure_nonzeros", Slip::FewerNonZeros,
              {"SCRIPTED: counting pass adds 2 procedure nonzeros, procedure equations send 3 operands with cursors"}},
    CallFault{"no_expression", Slip::NoExpr, {"SCRIPTED: KT_Eqn1[1] [0]: no ProcExpr follows it"}},
    CallFault{"ordinal_from_two", Slip::OrdinalTwo, {"KT_Eqn1[1] [0]: ProcExpr ordinal 2 where 1 was due"}},
    CallFault{"expression_of_another_index", Slip::ExprIndex, {"KT_Eqn1[1] [0]: its ProcExpr carries index 1"}},
    CallFault{"output_sent_last", Slip::OutputLast,
              {"KT_Eqn1[1] [0]: its first term is not output element 1 of its procedure"}},
    CallFault{"call_in_another_group", Slip::CallGroup,
              {"KT_Eqn1[1] [0]: group g+1, its call's group g+2",
               "equation or call 0: group g+1 in the counting pass, g+2 in the symbolic pass"}},
    CallFault{"equations_ended_by_a_null_call", Slip::NullCall,
              {"a call of XR55IF_spdivi without procedure ends 1 procedure equations"}},
    CallFault{"equations_never_ended", Slip::NoCall,
              {"1 procedure equations from KT_Eqn1[1] [0] not ended by their call at the end of the pass",
               "counting pass sets 1 group limits, symbolic pass opens 0 equations and procedure calls"}}),
    [](const ::testing::TestParamInfo<CallFault>& info) { return std::string(info.param.what); });
// clang-format on

}  // namespace
