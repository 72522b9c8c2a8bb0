// Procedure equations evaluated by the harness: the output less what the registered routine
// computes, one routine call per call and evaluation, overridden operands put back exactly.
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_procedures.h"
#include "ktsim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Outside the unnamed namespace: a generated class exports every member, used or not.
class KT_PROCEVALPROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_PROCEVALPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "procevalprobe.def"
#include "kt_class_body.inc"
};

// The implementation include takes the same three names as the class body above. Both must name
// the same item list, or the members declared and the members defined would differ.
#define KT_CLASS KT_PROCEVALPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "procevalprobe.def"
#define KT_TYPE_ID "Model PROCEVALPROBE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

// A comes from an assignment, so its restoration must keep that.
void KT_PROCEVALPROBE::Assignments(kt::Assigner& a) { a.set(1, A, 1.5); }

// Statement order fixes the residual indexes the tests use: the enthalpy call takes 0 and 1 for
// its two components, Q takes 2, both arms of the conditional share 3 and DEN takes 4. Moving a
// statement means changing Expected and the listings at the end as well.
template <class P>
void KT_PROCEVALPROBE::EquationSection(P& x)
{
    using namespace kt::op;
    using kt::at;
    using kt::Over;
    auto& comps = ComponentList();
    x.stmt([&] {
        // Arguments reach the routine in this order, so Enthalpy finds T, PREF and the constant 2
        // at input offsets 0, 1 and 2. The vector over the components is its output.
        kt::call<KTProc_PENTH_MOLAR>(x, "KT_Eqn1", 1, 0, [&](auto& a) {
            a.ref(T);
            a.ref(PREF);
            a.value(2);
            a.vector(Over(comps), [&](const char* j) { return at(HM, j); });
        });
    });
    x.stmt([&] {
        kt::call<KTProc_PDIVIDE>(x, "KT_Eqn2", 2, 0, [&](auto& a) {
            a.ref(A);
            a.ref(B);
            a.ref(Q);
        });
    });
    x.stmt([&] {
        // Both arms define S, through separate calls. With T = 80 above TSW = 50 it is A / DEN =
        // 1.5 / 2 = 0.75; with T = 40 it would be B / DEN = 0.25.
        x.cond(
            "KT_If3", Gt(T, TSW),
            [&] {
                kt::call<KTProc_PDIVIDE>(x, "KT_Eqn4", 3, 0, [&](auto& a) {
                    a.ref(A);
                    a.ref(DEN);
                    a.ref(S);
                });
            },
            [&] {
                kt::call<KTProc_PDIVIDE>(x, "KT_Eqn5", 4, 0, [&](auto& a) {
                    a.ref(B);
                    a.ref(DEN);
                    a.ref(S);
                });
            });
    });
    // No routine takes part here, so this residual has a number even when the procedure calls
    // fail.
    x.stmt([&] { x.eq("KT_Eqn6", Minus(DEN, Plus(A, B))); });
}

namespace {

// Routine calls by the buffer of the object that made them: one buffer per procedure object.
std::map<const double*, int> g_calls;

// h_j = k T + j PREF, k the constant argument, j counted from 1.
void Enthalpy(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
              double*, int* outputCount, int*, int*)
{
    ++g_calls[in];
    int k;
    // The constant is an integer whose bytes lie in a slot of the double buffer, so they are
    // copied out; reading the slot as a double would give another number. Offsets count from 1,
    // hence the - 1 on every access.
    std::memcpy(&k, in + inOffsets[2] - 1, sizeof k);
    double t = in[inOffsets[0] - 1];
    double pref = in[inOffsets[1] - 1];
    // With k = 2, T = 80 and PREF = 3 the two outputs are 163 and 166.
    for (int j = 0; j < *outputCount; ++j) out[outOffsets[0] - 1 + j] = k * t + (j + 1) * pref;
}

void Divide(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*, double*,
            int*, int*, int*)
{
    ++g_calls[in];
    out[outOffsets[0] - 1] = in[inOffsets[0] - 1] / in[inOffsets[1] - 1];
}

// Counts the call and reports a negative status without writing an output, so the tests can tell a
// routine that fails from one that was never registered.
void FailingDivide(double* in, int*, double*, int*, int*, int*, int* status, int*, double*, int*, double*, int*, int*,
                   int*)
{
    ++g_calls[in];
    *status = -3;
}

using State = std::map<std::string, double>;

// Every equation holds: HM = 2 T + j PREF, Q = A / B, S = A / DEN (T above TSW), DEN = A + B.
State Consistent()
{
    // CO is j = 1 and H2 is j = 2, following the component order given in Build: 2 * 80 + 3 = 163
    // and 2 * 80 + 6 = 166.
    return {{"T", 80.0},   {"TSW", 50.0}, {"PREF", 3.0}, {"HM(\"CO\")", 163.0}, {"HM(\"H2\")", 166.0},
            {"A", 1.5},    {"B", 0.5},    {"DEN", 2.0},  {"Q", 3.0},            {"S", 0.75}};
}

// The residuals the routines above make of a state, by equation index.
std::map<int, double> Expected(State v)
{
    // The comparison is strict, like the Gt of the model, so T equal to TSW takes the B arm. The
    // state is passed by value because operator[] does not work on a const map.
    double split = v["T"] > v["TSW"] ? v["A"] : v["B"];
    return {{0, v["HM(\"CO\")"] - (2 * v["T"] + 1 * v["PREF"])},
            {1, v["HM(\"H2\")"] - (2 * v["T"] + 2 * v["PREF"])},
            {2, v["Q"] - v["A"] / v["B"]},
            {3, v["S"] - split / v["DEN"]},
            {4, v["DEN"] - (v["A"] + v["B"])}};
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

std::string ResidualLines(const std::string& listing)
{
    std::istringstream in(listing);
    std::string out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("residual ", 0) == 0) out += line + "\n";
    return out;
}

// What a property holds, exactly.
struct Held {
    unsigned short type;
    double real;
    bool assigned;
    bool operator==(const Held& o) const
    {
        // Comparing the bytes is stricter than ==: 0.0 and -0.0 differ, while a NaN equals itself
        // if its bits are the same.
        return type == o.type && std::memcmp(&real, &o.real, sizeof real) == 0 && assigned == o.assigned;
    }
};

class ProcedureEvaluation : public ::testing::Test {
protected:
    // Routines and settings outlive a single test, so they are reset before the count of live
    // blocks is taken. That count is the baseline TearDown compares with, and it must precede
    // Build, which creates the run.
    void SetUp() override
    {
        kt::ClearRoutines();
        kt::SetProcedureSettings(kt::ProcedureSettings());
        g_calls.clear();
        m_live = kt::GetAllocStats().live;
    }

    void TearDown() override
    {
        // The run has to go before the count is compared, since the blocks it still holds would be
        // reported as not given back.
        run.reset();
        kt::ClearRoutines();
        kt::SetProcedureSettings(kt::ProcedureSettings());
        EXPECT_EQ(kt::GetAllocStats().live, m_live) << "runtime blocks not given back";
    }

    // The probe over two components in the consistent state, A left as its assignment made it.
    void Build()
    {
        run = std::make_unique<kt::sim::Run>([]() -> KT_ModelType* { return kt::Factory<KT_PROCEVALPROBE>(); },
                                             "PROCEVALPROBE");
        kt::sim::Options o;
        o.haveComponents = true;
        o.components = {"CO", "H2"};
        std::string error;
        ASSERT_TRUE(run->Apply(o, error)) << error;
        run->Execute();
        ASSERT_EQ(Joined(run->Conformance()), "");
        for (auto& [path, v] : Consistent()) {
            // A already holds 1.5 from the assignment. Setting it here would make it a given value
            // like T, and the tests could no longer see whether an override restores the assigned
            // mark.
            if (path == "A") continue;
            ASSERT_TRUE(run->SetValue(path, kt::sim::FormatReal(v), false, error)) << error;
        }
        ASSERT_TRUE(Var("A")->IsDefaultAssignment());
        ASSERT_FALSE(Var("T")->IsDefaultAssignment());
    }

    KT_VarParam* Var(const std::string& path)
    {
        std::string error;
        auto* v = dynamic_cast<KT_VarParam*>(run->Resolve(path, error));
        // ASSERT cannot be used in a function that returns a value, so a bad path is reported here
        // and null is returned.
        EXPECT_NE(v, nullptr) << path << ": " << error;
        return v;
    }

    // An empty state gives an empty map, which evaluates the model at the values it holds.
    std::map<const KT_Containable*, double> Overrides(const State& by)
    {
        std::map<const KT_Containable*, double> o;
        for (auto& [path, v] : by) o[Var(path)] = v;
        return o;
    }

    std::map<std::string, Held> Snapshot()
    {
        std::map<std::string, Held> s;
        for (auto& [path, v] : Consistent()) {
            KT_VarParam* p = Var(path);
            s[path] = {p->Raw().ValueType(), p->Real(), p->IsDefaultAssignment()};
        }
        return s;
    }

    std::unique_ptr<kt::sim::Run> run;
    long long m_live = 0;
};

struct Perturbation {
    const char* what;
    State overrides;
};

// The procedure's own call skipping stays on: a call after a perturbation sees its inputs
// put back and computes again.
TEST_F(ProcedureEvaluation, ResidualIsOutputLessRoutineAndOverridesArePutBack)
{
    kt::RegisterRoutine("Corvane", "XR55IF_spenth_molar", Enthalpy);
    kt::RegisterRoutine("Vornel", "XR55IF_spdivi", Divide);
    Build();
    const std::vector<Perturbation> cases{
        {"consistent", {}},
        {"assigned input of the scalar call", {{"A", 2.0}}},
        {"input of the vector call", {{"T", 90.0}}},
        {"output element of the vector call", {{"HM(\"H2\")", 170.0}}},
        {"parameter input", {{"PREF", 4.0}}},
        {"condition operand: the other arm's call", {{"T", 40.0}}},
        {"two inputs of one call", {{"A", 3.0}, {"DEN", 4.0}}},
        {"consistent again", {}},
    };
    // Taken once, ahead of the loop, so anything a case leaves behind also shows in the cases
    // after it.
    auto before = Snapshot();
    for (const Perturbation& c : cases) {
        SCOPED_TRACE(c.what);
        State state = Consistent();
        for (auto& [path, v] : c.overrides) state[path] = v;
        auto rs = run->Residuals(run->Model(), Overrides(c.overrides));
        // For A = 3 and DEN = 4, Q gives 3 - 3 / 0.5 = -3, S gives 0.75 - 3 / 4 = 0 and DEN gives
        // 4 - 3.5 = 0.5. The held outputs stay as they were; the routine's results are subtracted
        // from them.
        auto expected = Expected(state);
        ASSERT_EQ(rs.size(), expected.size());
        for (auto& [index, r] : expected) EXPECT_NEAR(rs.at(index).second, r, 1e-12) << rs.at(index).first;
        EXPECT_EQ(rs.at(3).first, state["T"] > state["TSW"] ? "KT_Eqn4[1]" : "KT_Eqn5[1]");
        EXPECT_TRUE(Snapshot() == before);
    }
}

TEST_F(ProcedureEvaluation, OneRoutineCallPerCallAndEvaluation)
{
    kt::RegisterRoutine("Corvane", "XR55IF_spenth_molar", Enthalpy);
    kt::RegisterRoutine("Vornel", "XR55IF_spdivi", Divide);
    kt::ProcedureSettings always;
    // With call skipping left on, a call whose inputs had not changed could be missing from the
    // counts.
    always.alwaysCall = true;
    kt::SetProcedureSettings(always);
    Build();
    std::vector<std::set<const double*>> called;
    for (const State& o : {State{}, State{{"A", 2.0}}, State{{"T", 40.0}}}) {
        // Cleared for each evaluation, so a count of 1 means one call in that evaluation. Both
        // enthalpy residuals come from a single call, which is why three objects cover four
        // procedure residuals.
        g_calls.clear();
        run->Residuals(run->Model(), Overrides(o));
        std::set<const double*> objects;
        for (auto& [buffer, n] : g_calls) {
            EXPECT_EQ(n, 1);
            objects.insert(buffer);
        }
        // The enthalpies, Q, and the arm's S.
        EXPECT_EQ(objects.size(), 3u);
        called.push_back(objects);
    }
    EXPECT_EQ(called[0], called[1]);
    std::set<const double*> shared;
    // T = 40 switches the arm: the enthalpy and Q objects are the same as before, and the third
    // buffer belongs to the call in the other arm.
    for (const double* b : called[2])
        if (called[0].count(b)) shared.insert(b);
    EXPECT_EQ(shared.size(), 2u) << "the other arm calls its own object";

    g_calls.clear();
    run->Listing(true);
    EXPECT_EQ(g_calls.size(), 3u);
    for (auto& [buffer, n] : g_calls) EXPECT_EQ(n, 1);
}

struct Registration {
    const char* what;
    // Null leaves that routine unregistered.
    KT_RoutineFn enthalpy, divide;
    const char* residuals;  // the listing's residual lines with Q one above A / B
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Registration; without it a failing parameter would be printed as raw bytes.
void PrintTo(const Registration& r, std::ostream* os) { *os << r.what; }

class ProcedureRegistration : public ProcedureEvaluation, public ::testing::WithParamInterface<Registration> {};

TEST_P(ProcedureRegistration, FailedCallIsNotAvailableAndTheRestEvaluates)
{
    const Registration& c = GetParam();
    if (c.enthalpy) kt::RegisterRoutine("Corvane", "XR55IF_spenth_molar", c.enthalpy);
    if (c.divide) kt::RegisterRoutine("Vornel", "XR55IF_spdivi", c.divide);
    Build();
    std::string error;
    // Q = 4 against A / B = 3 makes residual 2 equal 1.0, so a working division shows a number
    // other than zero in the listing.
    ASSERT_TRUE(run->SetValue("Q", "4", false, error)) << error;
    EXPECT_EQ(ResidualLines(run->Listing(true)), c.residuals);

    auto before = Snapshot();
    auto rs = run->Residuals(run->Model(), Overrides({{"A", 2.0}}));
    // The division is not available both when it is unregistered and when it fails, so anything
    // but Divide must give NaN.
    EXPECT_EQ(std::isnan(rs.at(2).second), c.divide != Divide);
    EXPECT_EQ(std::isnan(rs.at(0).second), c.enthalpy == nullptr);
    // 2 - (2 + 0.5) is exact in binary, so no tolerance is needed. It also shows that the override
    // of A reached an equation without a procedure, whatever is registered.
    EXPECT_EQ(rs.at(4).second, -0.5);
    EXPECT_TRUE(Snapshot() == before);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Routines, ProcedureRegistration, ::testing::Values(
    Registration{"both", Enthalpy, Divide,
                 "residual 0 KT_Eqn1[1_1] 0.0\n"
                 "residual 1 KT_Eqn1[1_2] 0.0\n"
                 "residual 2 KT_Eqn2[1] 1.0\n"
                 "residual 3 KT_Eqn4[1] 0.0\n"
                 "residual 4 KT_Eqn6 0.0\n"},
    Registration{"division_unregistered", Enthalpy, nullptr,
                 "residual 0 KT_Eqn1[1_1] 0.0\n"
                 "residual 1 KT_Eqn1[1_2] 0.0\n"
                 "residual 2 KT_Eqn2[1] n/a\n"
                 "residual 3 KT_Eqn4[1] n/a\n"
                 "residual 4 KT_Eqn6 0.0\n"},
    Registration{"division_fails", Enthalpy, FailingDivide,
                 "residual 0 KT_Eqn1[1_1] 0.0\n"
                 "residual 1 KT_Eqn1[1_2] 0.0\n"
                 "residual 2 KT_Eqn2[1] n/a\n"
                 "residual 3 KT_Eqn4[1] n/a\n"
                 "residual 4 KT_Eqn6 0.0\n"},
    Registration{"none", nullptr, nullptr,
                 "residual 0 KT_Eqn1[1_1] n/a\n"
                 "residual 1 KT_Eqn1[1_2] n/a\n"
                 "residual 2 KT_Eqn2[1] n/a\n"
                 "residual 3 KT_Eqn4[1] n/a\n"
                 "residual 4 KT_Eqn6 0.0\n"}),
    [](const ::testing::TestParamInfo<Registration>& info) { return std::string(info.param.what); });
// clang-format on

}  // namespace
