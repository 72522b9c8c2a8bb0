// The Jacobian of a procedure call: finite differences for routines without derivatives, the
// routine's own derivatives for the others, and what is kept between requests.
#include "kt_procedures.h"
#include "procedure_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kUnset = -777.0;  // what J holds where nothing may be written
constexpr double kBound = 1.79769313486231e308;
constexpr int kAssigned = 0x3E000000;

// One routine call as the fake routine sees it.
struct Call {
    double* buf;
    int* inDims;
    int* inOff;
    int* outOff;
    int* status;
    double* derivs;
    int outputs;
    int items;
    int type;

    const double* In(int arg) const { return buf + inOff[arg] - 1; }
    double R(int arg, int e = 0) const { return In(arg)[e]; }
    int I(int arg) const
    {
        int v;
        std::memcpy(&v, In(arg), sizeof v);
        return v;
    }
    std::string S(int arg) const
    {
        std::string s(reinterpret_cast<const char*>(In(arg)), 40);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    double& Out(int k) const { return buf[outOff[0] - 1 + k]; }
};

std::function<void(Call&)> g_body;
int g_calls = 0;
std::vector<int> g_types;

void Routine(double* in, int* inDims, double*, int*, int* inOff, int* outOff, int* status, int*, double*, int*,
             double* derivs, int* outputs, int* items, int* type)
{
    ++g_calls;
    g_types.push_back(*type);
    Call c{in, inDims, inOff, outOff, status, derivs, *outputs, *items, *type};
    if (g_body) g_body(c);
}

template <class P>
using Owned = std::unique_ptr<P, kt_test::ReleaseProcedure>;

template <class P, class Declare, class... Args>
Owned<P> Make(Declare&& declare, Args&&... args)
{
    return Owned<P>(kt_test::MakeProcedure<P>(std::forward<Declare>(declare), std::forward<Args>(args)...));
}

void SetBounds(KT_REALVARIABLE& v, double lo, double hi)
{
    v.LOWER().SetRaw(XRValue(lo));
    v.UPPER().SetRaw(XRValue(hi));
}

// The valve with one solver input, x, as its fifth argument (real 4 of the buffer); the rest are
// parameters and constants.
struct OneSolverInputValve {
    KT_INTEGERPARAMETER n;
    KT_REALPARAMETER e1, e2, q;
    KT_REALVARIABLE x, y;
    Owned<KTProc_PUSRVAL> Build()
    {
        return Make<KTProc_PUSRVAL>([&](KTProc_PUSRVAL& d) {
            d.Argument(n);
            d.Argument();
            d.SetDimensionSize(1);
            d.Element(e1);
            d.Argument();
            d.SetDimensionSize(1);
            d.Element(e2);
            d.Argument(1.0);
            d.Argument(x);
            d.Argument(q);
            d.Argument(0);
            d.Argument(y);
        });
    }
};

void AssignDefault(KT_VarParam& v, double x)
{
    KT_Value value(x, kAssigned);
    v.Assign(&value);
}

// A parameter whose solver status a test can change after the layout.
struct Flippable : KT_REALPARAMETER {
    bool solver = false;
    bool IsSolverVariable() const override { return solver; }
};

// An update controller that leaves some elements out and remembers whom it was asked about.
struct Controller : KT_IncrementalUpdate {
    std::set<KT_VarParam*> excluded;
    std::vector<KT_VarParam*> asked;
    bool Includes(KT_VarParam* e) override
    {
        asked.push_back(e);
        return excluded.count(e) == 0;
    }
};

// KTProc_PUSRVAL (I R[1] R[1] R R R I -> R) with both arrays of two elements, one of them a
// parameter, a real constant third and an integer constant last.
struct Valve {
    KT_INTEGERPARAMETER n;
    KT_REALVARIABLE a0, a1;  // first array
    KT_REALPARAMETER p;      // second array, element 0
    KT_REALVARIABLE b;       // second array, element 1
    KT_REALVARIABLE c;
    KT_REALPARAMETER q;
    KT_REALVARIABLE y;

    Valve()
    {
        n.SetCurrentValue(4.0);
        a0.SetCurrentValue(0.5);
        a1.SetCurrentValue(-250.0);
        p.SetCurrentValue(2.0);
        AssignDefault(b, 0.1);
        c.SetCurrentValue(3000.0);
        q.SetCurrentValue(0.01);
        y.SetCurrentValue(0.75);
    }
    void Declare(KTProc_PUSRVAL& d)
    {
        d.Argument(n);
        d.Argument();
        d.SetDimensionSize(2);
        d.Element(a0);
        d.Element(a1);
        d.Argument();
        d.SetDimensionSize(2);
        d.Element(p);
        d.Element(b);
        d.Argument(2.5);
        d.Argument(c);
        d.Argument(q);
        d.Argument(3);
        d.Argument(y);
    }
    Owned<KTProc_PUSRVAL> Build()
    {
        return Make<KTProc_PUSRVAL>([this](KTProc_PUSRVAL& d) { Declare(d); });
    }
    std::vector<KT_VarParam*> Solver() { return {&a0, &a1, &b, &c}; }
    // The current values of the real inputs in item order, as the routine sees them.
    std::vector<double> Reals() const { return {a0.Real(), a1.Real(), p.Real(), b.Real(), 2.5, c.Real(), q.Real()}; }
};

// The real input elements of a PUSRVAL call, in item order.
std::vector<double> ValveReals(const Call& c)
{
    std::vector<double> r;
    for (int arg = 1; arg <= 2; ++arg)
        for (int e = 0; e < c.inDims[arg - 1]; ++e) r.push_back(c.R(arg, e));
    for (int arg = 3; arg <= 5; ++arg) r.push_back(c.R(arg));
    return r;
}

// The solver elements of the standard valve sit at these positions among its reals.
const int kValveSolverReals[] = {0, 1, 3, 5};
const double kValveA[] = {0.75, -1.25, 4.0, 0.5, 3.0, 2.0, -6.0};
constexpr double kValveB = 0.4;

class ProcedureJacobian : public kt_test::ProcedureTest {
protected:
    void SetUp() override
    {
        ProcedureTest::SetUp();
        g_body = nullptr;
        g_calls = 0;
        g_types.clear();
        m_seen.clear();
    }
    void TearDown() override
    {
        g_body = nullptr;
        kt::FailAllocationAfter(-1);
        ProcedureTest::TearDown();
    }

    void Use(const KT_ProcedureType& p, std::function<void(Call&)> body)
    {
        kt::RegisterRoutine(p.DLLName(), p.ProcedureName(), &Routine);
        g_body = std::move(body);
    }

    // The valve's affine routine out = B + A (r - r0), r0 the values at the time of the call to
    // this helper; every call's reals are kept in m_seen. fail(reals) gives a status to report.
    void UseLinearValve(const KT_ProcedureType& p, const Valve& v,
                        std::function<int(const std::vector<double>&)> fail = nullptr)
    {
        std::vector<double> r0 = v.Reals();
        Use(p, [this, r0, fail](Call& c) {
            std::vector<double> r = ValveReals(c);
            m_seen.push_back(r);
            double out = kValveB;
            for (std::size_t k = 0; k < r.size(); ++k) out += kValveA[k] * (r[k] - r0[k]);
            c.Out(0) = out;
            int s = fail ? fail(r) : 1;
            if (s < 0) {
                // A failing routine leaves no usable output behind.
                *c.status = s;
                c.Out(0) = 12345.0;
            }
        });
    }

    std::vector<std::vector<double>> m_seen;
};

// ---- finite differences of a linear routine -------------------------------------------------

TEST_F(ProcedureJacobian, LinearValveGivesMinusAInSolverElementOrder)
{
    Valve v;
    auto p = v.Build();
    ASSERT_TRUE(p);
    UseLinearValve(*p, v);
    ASSERT_EQ(p->m_nSolverInputs, 4);
    ASSERT_EQ(p->m_nInputItems, 9);

    std::vector<double> J(16, kUnset);
    int n = 3;
    int status = p->Jacobian(J.data(), n);
    EXPECT_GE(status, 0);
    EXPECT_EQ(n, 3 + 1 * (4 + 1));
    EXPECT_EQ(g_calls, 1 + 4) << "one base call and one per solver element";
    EXPECT_EQ(J[3], 1.0);
    for (int col = 0; col < 4; ++col) {
        double a = kValveA[kValveSolverReals[col]];
        EXPECT_NEAR(J[4 + col], -a, 1e-8 * std::fabs(a)) << "column " << col;
    }
    for (int i : {0, 1, 2, 8, 9})
        EXPECT_EQ(J[i], kUnset) << "outside the call's entries, at " << i;

    // Items: n, a0, a1, p, b, 2.5, c, q, 3; only the solver elements' entries are filled.
    const double* store = p->m_pdDerivatives;
    ASSERT_NE(store, nullptr);
    const int solverItems[] = {1, 2, 4, 6};
    for (int col = 0; col < 4; ++col) EXPECT_EQ(store[solverItems[col]], J[4 + col]) << "item " << solverItems[col];
    for (int item : {0, 3, 5, 7, 8}) EXPECT_EQ(store[item], 0.0) << "item " << item;
}

// Ten outputs, a string and integers by reference, an integer and a real constant, and reals that
// are variables or parameters: every row is 1.0 and the solver columns in order.
TEST_F(ProcedureJacobian, LinearHydraulicsFillsTenRowsOfSolverColumns)
{
    KT_STRINGPARAMETER tray;
    KT_INTEGERPARAMETER i1, i2;
    KT_REALVARIABLE var[11];
    KT_REALPARAMETER par[11];
    KT_REALVARIABLE out[10];
    const double x0[11] = {0.5, -250.0, 7.0, 1.0, 0.02, 1.0, -3.5, 12.0, 0.9, 4000.0, -0.25};
    // Real argument j: 'v' a solver variable, 'p' a parameter, 'c' the constant x0[j].
    const char kind[] = "vvpvvcvpvvv";
    tray.SetCurrentValue("TRAY");
    i1.SetCurrentValue(2.0);
    i2.SetCurrentValue(5.0);
    for (int j = 0; j < 11; ++j) {
        var[j].SetCurrentValue(x0[j]);
        par[j].SetCurrentValue(x0[j]);
    }
    for (int o = 0; o < 10; ++o) out[o].SetCurrentValue(0.1 * o);
    auto p = Make<KTProc_PHYDRA>([&](KTProc_PHYDRA& d) {
        d.Argument(tray);
        d.Argument(i1);
        d.Argument(i2);
        d.Argument(3);
        for (int j = 0; j < 11; ++j) {
            if (kind[j] == 'v') d.Argument(var[j]);
            if (kind[j] == 'p') d.Argument(par[j]);
            if (kind[j] == 'c') d.Argument(x0[j]);
        }
        for (auto& o : out) d.Argument(o);
    });
    ASSERT_TRUE(p);
    auto A = [](int o, int j) { return (j % 2 ? -1.0 : 1.0) * ((o + 1) * 0.5 + 0.25 * (j + 1)); };
    auto B = [](int o) { return 0.05 * (o + 1); };
    Use(*p, [&](Call& c) {
        EXPECT_EQ(c.S(0), "TRAY");
        EXPECT_EQ(c.I(3), 3);
        for (int o = 0; o < 10; ++o) {
            double sum = B(o);
            for (int j = 0; j < 11; ++j) sum += A(o, j) * (c.R(4 + j) - x0[j]);
            c.Out(o) = sum;
        }
    });
    std::vector<int> solverArgs;
    for (int j = 0; j < 11; ++j)
        if (kind[j] == 'v') solverArgs.push_back(j);
    const int S = static_cast<int>(solverArgs.size());
    ASSERT_EQ(p->m_nSolverInputs, S);

    std::vector<double> J(10 * (S + 1) + 4, kUnset);
    int n = 2;
    EXPECT_GE(p->Jacobian(J.data(), n), 0);
    EXPECT_EQ(n, 2 + 10 * (S + 1));
    EXPECT_EQ(g_calls, 1 + S);
    for (int o = 0; o < 10; ++o) {
        const double* row = J.data() + 2 + o * (S + 1);
        EXPECT_EQ(row[0], 1.0) << "row " << o;
        for (int col = 0; col < S; ++col) {
            double a = A(o, solverArgs[col]);
            EXPECT_NEAR(row[1 + col], -a, 1e-8 * std::fabs(a)) << "row " << o << " column " << col;
        }
    }
    EXPECT_EQ(J[0], kUnset);
    EXPECT_EQ(J[1], kUnset);
    EXPECT_EQ(J[n], kUnset);
    EXPECT_EQ(J[n + 1], kUnset);
}

// ---- finite differences of a nonlinear routine ----------------------------------------------

// Forward differences are off by f''h/2 (h signed): the error has that size and sign, and every
// perturbed call sees one element moved to exactly x + h, x - h or its bound.
TEST_F(ProcedureJacobian, NonlinearErrorIsHalfSecondDerivativeTimesStep)
{
    Valve v;
    v.b.SetCurrentValue(1.0);
    SetBounds(v.b, -10.0, 1.0);  // at its upper bound: steps back
    v.c.SetCurrentValue(0.3);
    const double lo = 0.3 - 1e-7, hi = 0.3 + 5e-7;
    SetBounds(v.c, lo, hi);  // closer than the step on both sides: steps to the upper bound
    auto p = v.Build();
    ASSERT_TRUE(p);
    Use(*p, [this](Call& c) {
        std::vector<double> r = ValveReals(c);
        m_seen.push_back(r);
        c.Out(0) = std::exp(r[0]) + 1e-5 * r[1] * r[1] + r[3] * r[3] * r[3] + 20.0 * std::sin(r[5]) + r[2] * r[6];
    });
    const double a0 = 0.5, a1 = -250.0, b = 1.0, c = 0.3;
    struct Expected {
        double x, xp, h, d1, d2;
    } expected[] = {
        {a0, a0 + 1e-6, 1e-6, std::exp(a0), std::exp(a0)},
        {a1, a1 + 1e-6 * 250.0, 1e-6 * 250.0, 2e-5 * a1, 2e-5},
        {b, b - 1e-6, -1e-6, 3 * b * b, 6 * b},
        {c, hi, hi - c, 20.0 * std::cos(c), -20.0 * std::sin(c)},
    };

    std::vector<double> J(8, kUnset);
    int n = 0;
    EXPECT_GE(p->Jacobian(J.data(), n), 0);
    ASSERT_EQ(m_seen.size(), 5u);
    const std::vector<double> base = m_seen[0];
    EXPECT_EQ(base, v.Reals());
    for (int col = 0; col < 4; ++col) {
        const Expected& e = expected[col];
        const int at = kValveSolverReals[col];
        // The perturbed call saw only this element moved, to exactly the expected value.
        std::vector<double> want = base;
        want[at] = e.xp;
        EXPECT_EQ(m_seen[1 + col], want) << "call for column " << col;
        double error = J[1 + col] + e.d1;  // J holds minus the derivative
        double predicted = -e.d2 * e.h / 2;
        EXPECT_NEAR(error, predicted, 0.05 * std::fabs(predicted)) << "column " << col;
    }
    EXPECT_EQ(v.a0.Real(), a0);
    EXPECT_EQ(v.a1.Real(), a1);
    EXPECT_EQ(v.b.Real(), b);
    EXPECT_EQ(v.c.Real(), c);
}

// ---- the step -------------------------------------------------------------------------------

enum class StepTo { Forward, Backward, Upper, Lower };

struct StepCase {
    const char* name;
    double x, lower, upper;
    StepTo to;
    double size;  // |h| for a forward or backward step
};

void PrintTo(const StepCase& s, std::ostream* os) { *os << s.name; }

const StepCase kSteps[] = {
    {"RelativeBelowOne", 0.5, -1e35, 1e35, StepTo::Forward, 1e-6},
    {"RelativeAboveOne", -250.0, -1e35, 1e35, StepTo::Forward, 2.5e-4},
    {"ThresholdOneIsAbsolute", 1.0, -1e35, 1e35, StepTo::Forward, 1e-6},
    {"JustAboveOne", 2.0, -1e35, 1e35, StepTo::Forward, 2e-6},
    {"ForwardOntoUpperBoundIsAccepted", 0.5, -1e35, 0.5 + 1e-6, StepTo::Forward, 1e-6},
    {"AboveUpperGoesBack", 1.0, 0.0, 1.0, StepTo::Backward, 1e-6},
    {"AboveUpperGoesBackScaled", -250.0, -300.0, -250.0, StepTo::Backward, 2.5e-4},
    {"BothTightUpperHasMoreRoom", 0.3, 0.3 - 1e-7, 0.3 + 5e-7, StepTo::Upper, 0},
    {"BothTightLowerHasMoreRoom", 0.3, 0.3 - 5e-7, 0.3 + 1e-7, StepTo::Lower, 0},
    {"BothTightTieGoesUp", 0.0, -1e-7, 1e-7, StepTo::Upper, 0},
    {"AtLowerBoundTightAbove", 0.5, 0.5, 0.5 + 1e-7, StepTo::Upper, 0},
    {"PinnedByEqualBounds", 0.7, 0.7, 0.7, StepTo::Upper, 0},
};

class ProcedureJacobianStep : public ProcedureJacobian, public ::testing::WithParamInterface<StepCase> {};

double RelativeStep(double x) { return std::fabs(x) > 1.0 ? 1e-6 * std::fabs(x) : 1e-6; }

// The perturbed value and signed step a case should give.
void Expect(const StepCase& s, double& xp, double& h)
{
    switch (s.to) {
    case StepTo::Forward:
        h = RelativeStep(s.x);
        xp = s.x + h;
        break;
    case StepTo::Backward:
        h = -RelativeStep(s.x);
        xp = s.x + h;
        break;
    case StepTo::Upper:
        xp = s.upper;
        h = s.upper - s.x;
        break;
    case StepTo::Lower:
        xp = s.lower;
        h = s.lower - s.x;
        break;
    }
}

TEST_P(ProcedureJacobianStep, DifferenceStepChoosesStepAndValue)
{
    const StepCase& s = GetParam();
    double wantXp, wantH;
    Expect(s, wantXp, wantH);
    double h = 99.0;
    double xp = kt::DifferenceStep(s.x, s.lower, s.upper, h);
    EXPECT_DOUBLE_EQ(h, wantH);
    if (s.size != 0) {
        EXPECT_DOUBLE_EQ(std::fabs(h), s.size);
    }
    if (s.to == StepTo::Upper || s.to == StepTo::Lower) {
        EXPECT_EQ(xp, wantXp) << "exactly the bound";
        EXPECT_EQ(h, wantH) << "exactly the signed distance";
    } else {
        EXPECT_EQ(xp, s.x + h) << "exactly x + h";
    }
    EXPECT_GE(xp, s.lower);
    EXPECT_LE(xp, s.upper);
}

// The same cases through a Jacobian: the routine sees the perturbed value, the entry divides by
// the step, and a zero step costs no call and gives 0.0.
TEST_P(ProcedureJacobianStep, JacobianPerturbsToTheStep)
{
    const StepCase& s = GetParam();
    double wantXp, wantH;
    Expect(s, wantXp, wantH);
    OneSolverInputValve v;
    KT_REALVARIABLE& x = v.x;
    x.SetCurrentValue(s.x);
    SetBounds(x, s.lower, s.upper);
    auto p = v.Build();
    ASSERT_TRUE(p);
    std::vector<double> seen;
    Use(*p, [&](Call& c) {
        seen.push_back(c.R(4));
        c.Out(0) = 3.0 * c.R(4) + 0.25;
    });
    double J[4] = {kUnset, kUnset, kUnset, kUnset};
    int at = 1;
    EXPECT_GE(p->Jacobian(J, at), 0);
    EXPECT_EQ(at, 3);
    EXPECT_EQ(J[1], 1.0);
    EXPECT_EQ(x.Real(), s.x);
    if (wantH == 0.0) {
        EXPECT_EQ(seen.size(), 1u) << "no perturbed call";
        EXPECT_EQ(J[2], 0.0);
        return;
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], s.x);
    EXPECT_EQ(seen[1], wantXp);
    double f0 = 3.0 * s.x + 0.25, f1 = 3.0 * wantXp + 0.25;
    EXPECT_DOUBLE_EQ(J[2], -(f1 - f0) / wantH);
    EXPECT_NEAR(J[2], -3.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProcedureJacobianStep, ::testing::ValuesIn(kSteps),
                         [](const ::testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

TEST(ProcedureJacobianQuotient, BoundedWhereTheQuotientWouldOverflow)
{
    ASSERT_LT(kBound, std::numeric_limits<double>::max()) << "the bound is just below the largest double";
    struct {
        double d, h, q;
    } cases[] = {
        {1.0, 1e-310, -kBound},  // same signs
        {-1.0, 1e-310, kBound},
        {1.0, -1e-310, kBound},
        {-1.0, -1e-310, -kBound},
        {0.0, 1e-310, 0.0},       // no change, no bound
        {1.0, 1e-300, -1e300},  // large, but a double
        {3.0, 1e-6, -3e6},
        {2.0, -4.0, 0.5},
    };
    for (auto& c : cases) EXPECT_DOUBLE_EQ(kt::DifferenceQuotient(c.d, c.h), c.q) << c.d << " / " << c.h;
    EXPECT_EQ(kt::DifferenceQuotient(1.0, 1e-310), -1.79769313486231e308);
}

// A step limited to 1e-310 by the bounds, with the output jumping by +1 or -1.
TEST_F(ProcedureJacobian, BoundLimitedTinyStepIsClamped)
{
    for (double jump : {1.0, -1.0}) {
        SCOPED_TRACE(jump);
        g_calls = 0;
        OneSolverInputValve v;
        KT_REALVARIABLE& x = v.x;
        x.SetCurrentValue(0.0);
        SetBounds(x, 0.0, 1e-310);
        auto p = v.Build();
        ASSERT_TRUE(p);
        double seen = -1.0;
        Use(*p, [&](Call& c) {
            seen = c.R(4);
            c.Out(0) = c.R(4) > 0.0 ? jump : 0.0;
        });
        double J[2] = {kUnset, kUnset};
        int at = 0;
        EXPECT_GE(p->Jacobian(J, at), 0);
        EXPECT_EQ(g_calls, 2);
        EXPECT_EQ(seen, 1e-310);
        EXPECT_EQ(J[1], jump > 0 ? -1.79769313486231e308 : 1.79769313486231e308);
        EXPECT_EQ(x.Real(), 0.0);
    }
}

// ---- what is kept between requests ----------------------------------------------------------

TEST_F(ProcedureJacobian, UnchangedInputsAreServedFromThePass)
{
    Valve v;
    auto p = v.Build();
    ASSERT_TRUE(p);
    UseLinearValve(*p, v);
    const std::vector<double> original = v.Reals();
    ASSERT_TRUE(v.b.IsDefaultAssignment());
    ASSERT_FALSE(v.a0.IsDefaultAssignment());

    std::vector<double> J1(5, kUnset);
    int n = 0;
    ASSERT_GE(p->Jacobian(J1.data(), n), 0);
    ASSERT_EQ(g_calls, 5);
    // The assigned element was perturbed like the others, and every input is back exactly.
    EXPECT_EQ(m_seen[3][3], 0.1 + 1e-6);
    EXPECT_EQ(v.Reals(), original);
    EXPECT_TRUE(v.b.IsDefaultAssignment()) << "an assigned value is restored as an assignment";
    EXPECT_FALSE(v.a0.IsDefaultAssignment());
    EXPECT_FALSE(v.c.IsDefaultAssignment());

    // The buffer holds the unperturbed point: inputs and outputs.
    const double* buf = p->m_pdBuffer;
    EXPECT_EQ(buf[p->GetOffset(1)], 0.5);
    EXPECT_EQ(buf[p->GetOffset(1) + 1], -250.0);
    EXPECT_EQ(buf[p->GetOffset(2) + 1], 0.1);
    EXPECT_EQ(buf[p->GetOffset(4)], 3000.0);
    EXPECT_EQ(buf[p->GetOffset(7)], kValveB);

    // A residual in between calls nothing and gives the unperturbed residual.
    double R[1] = {kUnset};
    n = 0;
    EXPECT_EQ(p->Residuals(R, n), 0);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(R[0], 0.75 - kValveB);
    EXPECT_EQ(g_calls, 5);

    std::vector<double> J2(5, kUnset);
    n = 0;
    EXPECT_EQ(p->Jacobian(J2.data(), n), 0) << "nothing called";
    EXPECT_EQ(n, 5);
    EXPECT_EQ(g_calls, 5);
    EXPECT_EQ(J2, J1);

    // A changed solver input: the next request runs a new pass around the new point.
    v.c.SetCurrentValue(3001.0);
    n = 0;
    EXPECT_GE(p->Jacobian(J2.data(), n), 0);
    EXPECT_EQ(g_calls, 10);
    EXPECT_EQ(m_seen[9][5], 3001.0 + 1e-6 * 3001.0);
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(J2[1 + col], J1[1 + col], 1e-8);

    // A residual at a changed parameter runs the routine, so the next Jacobian runs a pass too,
    // without a base call of its own.
    v.q.SetCurrentValue(0.02);
    n = 0;
    EXPECT_GE(p->Residuals(R, n), 0);
    EXPECT_EQ(g_calls, 11);
    n = 0;
    EXPECT_EQ(p->Jacobian(J2.data(), n), 0) << "the base call finds nothing changed";
    EXPECT_EQ(g_calls, 15);
    n = 0;
    EXPECT_EQ(p->Jacobian(J2.data(), n), 0);
    EXPECT_EQ(g_calls, 15);
    EXPECT_EQ(v.c.Real(), 3001.0);
    EXPECT_EQ(v.b.Real(), 0.1);
}

// Residuals first: one call there, then one per solver element for the Jacobian, none after.
TEST_F(ProcedureJacobian, ResidualsThenJacobianAddOnlyThePerturbedCalls)
{
    Valve v;
    auto p = v.Build();
    ASSERT_TRUE(p);
    UseLinearValve(*p, v);
    double R[1];
    int n = 0;
    EXPECT_GE(p->Residuals(R, n), 0);
    EXPECT_EQ(g_calls, 1);
    std::vector<double> J(5, kUnset);
    n = 0;
    EXPECT_EQ(p->Jacobian(J.data(), n), 0);
    EXPECT_EQ(g_calls, 5);
    EXPECT_EQ(g_types, std::vector<int>(5, 0)) << "a routine without derivatives only sees call type 0";
    EXPECT_NEAR(J[4], -kValveA[5], 1e-8 * kValveA[5]);
}

// ---- routines that return derivatives -------------------------------------------------------

TEST_F(ProcedureJacobian, DivideServesTheRoutinesDerivativesWithoutPerturbing)
{
    KT_REALVARIABLE a, b, y;
    a.SetCurrentValue(3.0);
    b.SetCurrentValue(0.5);
    y.SetCurrentValue(2.0);
    auto p = Make<KTProc_PDIVIDE>([&](KTProc_PDIVIDE& d) {
        d.Argument(a);
        d.Argument(b);
        d.Argument(y);
    });
    ASSERT_TRUE(p);
    std::vector<std::pair<double, double>> seen;
    bool failing = false;
    Use(*p, [&](Call& c) {
        double u = c.R(0), w = c.R(1);
        seen.emplace_back(u, w);
        c.Out(0) = u / w;
        c.derivs[0] = failing ? 555.0 : 1.0 / w;
        c.derivs[1] = failing ? 555.0 : -u / (w * w);
        if (failing) *c.status = -4;
    });

    double R[1];
    int n = 0;
    EXPECT_GE(p->Residuals(R, n), 0);
    EXPECT_EQ(R[0], 2.0 - 6.0);
    double J[4] = {kUnset, kUnset, kUnset, kUnset};
    n = 0;
    EXPECT_EQ(p->Jacobian(J, n), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(g_types, std::vector<int>{4}) << "Residuals then Jacobian at the same inputs: one call, type 4";
    EXPECT_EQ(J[0], 1.0);
    EXPECT_EQ(J[1], -2.0);   // -(1/b)
    EXPECT_EQ(J[2], 12.0);   // -(-a/b^2)
    EXPECT_EQ(J[3], kUnset);

    // A new point: one derivative call, its derivatives served; nothing is ever perturbed.
    a.SetCurrentValue(-1.0);
    b.SetCurrentValue(4.0);
    n = 0;
    EXPECT_GE(p->Jacobian(J, n), 0);
    EXPECT_EQ(J[1], -0.25);
    EXPECT_EQ(J[2], -1.0 / 16.0);
    n = 0;
    EXPECT_EQ(p->Jacobian(J, n), 0);
    EXPECT_EQ(g_types, (std::vector<int>{4, 4}));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(3.0, 0.5));
    EXPECT_EQ(seen[1], std::make_pair(-1.0, 4.0));

    // A failing call: the derivatives of the last good call are served, with its status.
    failing = true;
    b.SetCurrentValue(8.0);
    n = 0;
    EXPECT_EQ(p->Jacobian(J, n), -4);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(J[0], 1.0);
    EXPECT_EQ(J[1], -0.25);
    EXPECT_EQ(J[2], -1.0 / 16.0);
    EXPECT_EQ(seen.size(), 3u);
}

// Constants and parameters hold items of the derivative array but no column.
TEST_F(ProcedureJacobian, ChairxMapsItemsPastConstantsAndParameters)
{
    KT_REALVARIABLE v1, v3, v4, v6, y0, y1;
    KT_REALPARAMETER v2, v5;
    v1.SetCurrentValue(0.5);
    v2.SetCurrentValue(2.0);
    v3.SetCurrentValue(-1.5);
    v4.SetCurrentValue(3.0);
    v5.SetCurrentValue(0.25);
    v6.SetCurrentValue(10.0);
    auto p = Make<KTProc_PCHAIRX>([&](KTProc_PCHAIRX& d) {
        d.Argument(1.0);
        d.Argument(v1);
        d.Argument(v2);
        d.Argument(v3);
        d.Argument(v4);
        d.Argument(v5);
        d.Argument(v6);
        d.Argument(1);
        d.Argument(y0);
        d.Argument(y1);
    });
    ASSERT_TRUE(p);
    ASSERT_EQ(p->m_nInputItems, 8);
    ASSERT_EQ(p->m_nSolverInputs, 4);
    // out0 = k x0 x1 x3 + x4^2 + x2 x5 + x6, out1 = sin(x1) + x3 x4 x6 - x0 x2 (x0 the constant,
    // k the integer constant); derivatives by item, the constants' included.
    Use(*p, [&](Call& c) {
        double x[7];
        for (int i = 0; i < 7; ++i) x[i] = c.R(i);
        double k = c.I(7);
        c.Out(0) = k * x[0] * x[1] * x[3] + x[4] * x[4] + x[2] * x[5] + x[6];
        c.Out(1) = std::sin(x[1]) + x[3] * x[4] * x[6] - x[0] * x[2];
        const double d0[8] = {k * x[1] * x[3], k * x[0] * x[3], x[5], k * x[0] * x[1], 2 * x[4], x[2], 1.0, 99.0};
        const double d1[8] = {-x[2], std::cos(x[1]), -x[0], x[4] * x[6], x[3] * x[6], 0.0, x[3] * x[4], -99.0};
        for (int i = 0; i < 8; ++i) {
            c.derivs[i] = d0[i];
            c.derivs[8 + i] = d1[i];
        }
    });

    std::vector<double> J(12, kUnset);
    int n = 1;
    EXPECT_GE(p->Jacobian(J.data(), n), 0);
    EXPECT_EQ(n, 1 + 2 * 5);
    EXPECT_EQ(g_types, std::vector<int>{4});
    const double x1 = 0.5, x3 = -1.5, x4 = 3.0, x6 = 10.0;
    const double rows[2][5] = {
        {1.0, -(1.0 * x3), -(1.0 * x1), -(2 * x4), -1.0},
        {1.0, -std::cos(x1), -(x4 * x6), -(x3 * x6), -(x3 * x4)},
    };
    for (int o = 0; o < 2; ++o)
        for (int col = 0; col < 5; ++col) EXPECT_EQ(J[1 + o * 5 + col], rows[o][col]) << "row " << o << " col " << col;
    EXPECT_EQ(J[0], kUnset);
    EXPECT_EQ(J[11], kUnset);
}

// A string input by reference and a component list: the list brackets the one routine call.
TEST_F(ProcedureJacobian, VtvolWithStringAndListMakesOneCall)
{
    KT_COMPONENTLISTNAME list;
    KT_REALVARIABLE t, pr, y;
    KT_STRINGPARAMETER phase;
    t.SetCurrentValue(350.0);
    pr.SetCurrentValue(2.0);
    phase.SetCurrentValue("LIQUID");
    auto p = Make<KTProc_PVTVOL>(
        [&](KTProc_PVTVOL& d) {
            d.Argument(t);
            d.Argument(pr);
            d.Argument(phase);
            d.Argument(y);
        },
        &list);
    ASSERT_TRUE(p);
    int depth = -1;
    Use(*p, [&](Call& c) {
        depth = list.PropertiesCallDepth();
        EXPECT_EQ(c.S(2), "LIQUID");
        c.Out(0) = c.R(0) / c.R(1);
        c.derivs[0] = 1.0 / c.R(1);
        c.derivs[1] = -c.R(0) / (c.R(1) * c.R(1));
        c.derivs[2] = 42.0;  // the string's item: no column
    });
    double R[1];
    int n = 0;
    EXPECT_GE(p->Residuals(R, n), 0);
    double J[4] = {kUnset, kUnset, kUnset, kUnset};
    n = 0;
    EXPECT_EQ(p->Jacobian(J, n), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(J[0], 1.0);
    EXPECT_EQ(J[1], -0.5);
    EXPECT_EQ(J[2], 87.5);
    EXPECT_EQ(J[3], kUnset);
    EXPECT_EQ(g_types, std::vector<int>{4});
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(list.PropertiesCalls(), 1);
    EXPECT_EQ(list.PropertiesCallDepth(), 0);
}

// ---- failures --------------------------------------------------------------------------------

TEST_F(ProcedureJacobian, FailedBaseCallCopiesTheStoreAsItWas)
{
    Valve v;
    auto p = v.Build();
    ASSERT_TRUE(p);
    bool failing = true;
    UseLinearValve(*p, v, [&](const std::vector<double>&) { return failing ? -7 : 1; });

    // The very first request: the store is new and zero.
    std::vector<double> J(6, kUnset);
    int n = 0;
    EXPECT_EQ(p->Jacobian(J.data(), n), -7);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(g_calls, 1) << "no perturbed call after a failed base call";
    EXPECT_EQ(J, (std::vector<double>{1.0, 0.0, 0.0, 0.0, 0.0, kUnset}));

    // A good pass, then a failing call at a new point: the old pass is served.
    failing = false;
    v.a0.SetCurrentValue(0.6);
    n = 0;
    ASSERT_GE(p->Jacobian(J.data(), n), 0);
    const std::vector<double> good = J;
    failing = true;
    v.c.SetCurrentValue(2000.0);
    int before = g_calls;
    std::fill(J.begin(), J.end(), kUnset);
    n = 0;
    EXPECT_EQ(p->Jacobian(J.data(), n), -7);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(g_calls, before + 1);
    EXPECT_EQ(J, good);
}

// The routine fails for a1 (status -3) and c (status -5): their columns are 0.0, the others are
// right, the first failure is the result and nothing is kept.
TEST_F(ProcedureJacobian, FailedPerturbedCallZeroesItsColumnAndIsNotKept)
{
    Valve v;
    auto p = v.Build();
    ASSERT_TRUE(p);
    const std::vector<double> original = v.Reals();
    bool failing = true;
    UseLinearValve(*p, v, [&](const std::vector<double>& r) {
        if (!failing) return 1;
        if (r[1] != original[1]) return -3;
        if (r[5] != original[5]) return -5;
        return 1;
    });
    std::vector<double> J(5, kUnset);
    int n = 0;
    EXPECT_EQ(p->Jacobian(J.data(), n), -3);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(g_calls, 5);
    EXPECT_EQ(J[0], 1.0);
    EXPECT_NEAR(J[1], -kValveA[0], 1e-8);
    EXPECT_EQ(J[2], 0.0);
    EXPECT_NEAR(J[3], -kValveA[3], 1e-8);
    EXPECT_EQ(J[4], 0.0);
    for (int item = 0; item < 9; ++item) EXPECT_EQ(p->m_pdDerivatives[item], 0.0) << "store untouched, item " << item;
    EXPECT_EQ(v.Reals(), original);
    EXPECT_TRUE(v.b.IsDefaultAssignment());

    // Inputs and buffer are back at the point, but the last call on record failed: the residual
    // calls once more rather than trust the buffer.
    double R[1];
    n = 0;
    EXPECT_EQ(p->Residuals(R, n), 1);
    EXPECT_EQ(R[0], 0.75 - kValveB);
    EXPECT_EQ(g_calls, 6);

    // The next request at the same inputs computes the pass again, and keeps it this time.
    failing = false;
    n = 0;
    EXPECT_EQ(p->Jacobian(J.data(), n), 0);
    EXPECT_EQ(g_calls, 10);
    for (int col = 0; col < 4; ++col) {
        double a = kValveA[kValveSolverReals[col]];
        EXPECT_NEAR(J[1 + col], -a, 1e-8 * std::fabs(a));
    }
    n = 0;
    EXPECT_EQ(p->Jacobian(J.data(), n), 0);
    EXPECT_EQ(g_calls, 10);
}

// An output that is not finite fails the perturbed call just as a status does.
TEST_F(ProcedureJacobian, NonFiniteOutputOfAPerturbedCallFailsIt)
{
    Valve v;
    auto p = v.Build();
    ASSERT_TRUE(p);
    Use(*p, [&](Call& c) {
        std::vector<double> r = ValveReals(c);
        c.Out(0) = r[0] != 0.5 ? std::numeric_limits<double>::infinity() : kValveB + 2.0 * (r[5] - 3000.0);
    });
    std::vector<double> J(5, kUnset);
    int n = 0;
    EXPECT_LT(p->Jacobian(J.data(), n), 0);
    EXPECT_EQ(J[1], 0.0);
    EXPECT_NEAR(J[4], -2.0, 1e-8);
    EXPECT_EQ(p->m_pdBuffer[p->GetOffset(7)], kValveB) << "outputs of the unperturbed point";
}

TEST_F(ProcedureJacobian, ExcludedElementGetsAZeroColumnAndNoCall)
{
    Valve v;
    auto p = v.Build();
    ASSERT_TRUE(p);
    Controller ctl;
    ctl.excluded.insert(&v.a1);
    p->SetUpdateController(&ctl);
    UseLinearValve(*p, v);
    std::vector<double> J(6, kUnset);
    int n = 0;
    EXPECT_GE(p->Jacobian(J.data(), n), 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(g_calls, 1 + 3);
    EXPECT_EQ(ctl.asked, v.Solver()) << "asked about the solver elements only, in order";
    for (const auto& r : m_seen) EXPECT_EQ(r[1], -250.0) << "a1 is never moved";
    EXPECT_EQ(J[0], 1.0);
    EXPECT_NEAR(J[1], -kValveA[0], 1e-8);
    EXPECT_EQ(J[2], 0.0);
    EXPECT_NEAR(J[3], -kValveA[3], 1e-8);
    EXPECT_NEAR(J[4], -kValveA[5], 1e-8);
    EXPECT_EQ(J[5], kUnset);
    p->SetUpdateController(nullptr);
}

// An element whose solver status differs from the layout's: nothing is written and no routine runs.
TEST_F(ProcedureJacobian, SolverStatusChangedSinceLayoutWritesNothing)
{
    for (bool atLayout : {true, false}) {
        SCOPED_TRACE(atLayout ? "was a solver variable" : "became a solver variable");
        g_calls = 0;
        Valve v;
        Flippable f;
        f.solver = atLayout;
        f.SetCurrentValue(1.5);
        // The last real scalar is the flippable one instead of q.
        auto q = Make<KTProc_PUSRVAL>([&](KTProc_PUSRVAL& d) {
            d.Argument(v.n);
            d.Argument();
            d.SetDimensionSize(2);
            d.Element(v.a0);
            d.Element(v.a1);
            d.Argument();
            d.SetDimensionSize(2);
            d.Element(v.p);
            d.Element(v.b);
            d.Argument(2.5);
            d.Argument(v.c);
            d.Argument(f);
            d.Argument(3);
            d.Argument(v.y);
        });
        ASSERT_TRUE(q);
        const int S = atLayout ? 5 : 4;
        ASSERT_EQ(q->m_nSolverInputs, S);
        UseLinearValve(*q, v);
        f.solver = !atLayout;
        std::vector<double> J(8, kUnset);
        int n = 1;
        EXPECT_LT(q->Jacobian(J.data(), n), 0);
        EXPECT_EQ(n, 1 + S + 1);
        EXPECT_EQ(J, std::vector<double>(8, kUnset));
        EXPECT_EQ(g_calls, 0);
        // Back as laid out, it works.
        f.solver = atLayout;
        n = 1;
        EXPECT_GE(q->Jacobian(J.data(), n), 0);
        EXPECT_EQ(n, 1 + S + 1);
        EXPECT_EQ(g_calls, 1 + S);
    }
}

// The same with two elements changing in opposite directions, so the count still matches: the
// rows would put one element's derivative in the other's registered column.
TEST_F(ProcedureJacobian, SwappedSolverStatusesWriteNothing)
{
    Valve v;
    Flippable f, g;
    f.solver = true;
    g.solver = false;
    auto p = Make<KTProc_PUSRVAL>([&](KTProc_PUSRVAL& d) {
        d.Argument(v.n);
        d.Argument();
        d.SetDimensionSize(2);
        d.Element(v.a0);
        d.Element(v.a1);
        d.Argument();
        d.SetDimensionSize(2);
        d.Element(f);
        d.Element(g);
        d.Argument(2.5);
        d.Argument(v.c);
        d.Argument(v.q);
        d.Argument(3);
        d.Argument(v.y);
    });
    ASSERT_TRUE(p);
    ASSERT_EQ(p->m_nSolverInputs, 4);
    UseLinearValve(*p, v);
    f.solver = false;
    g.solver = true;
    std::vector<double> J(6, kUnset);
    int n = 0;
    EXPECT_LT(p->Jacobian(J.data(), n), 0);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(J, std::vector<double>(6, kUnset));
    EXPECT_EQ(g_calls, 0);
}

// The n-th allocation of the request fails: 0 is the derivative store, 1 the saved outputs.
TEST_F(ProcedureJacobian, AllocationFailureFailsTheRequestAndRecovers)
{
    for (int failAt : {0, 1}) {
        SCOPED_TRACE(failAt);
        g_calls = 0;
        m_seen.clear();
        Valve v;
        auto p = v.Build();
        ASSERT_TRUE(p);
        UseLinearValve(*p, v);
        std::vector<double> J(6, kUnset);
        int n = 0;
        kt::FailAllocationAfter(failAt);
        int status = p->Jacobian(J.data(), n);
        kt::FailAllocationAfter(-1);
        EXPECT_LT(status, 0);
        EXPECT_EQ(n, 5);
        EXPECT_EQ(g_calls, failAt == 0 ? 0 : 1) << "the store is taken before the base call";
        EXPECT_EQ(v.Reals(), Valve().Reals()) << "nothing perturbed";
        n = 0;
        EXPECT_GE(p->Jacobian(J.data(), n), 0);
        EXPECT_EQ(n, 5);
        EXPECT_EQ(g_calls, 5);
        for (int col = 0; col < 4; ++col) {
            double a = kValveA[kValveSolverReals[col]];
            EXPECT_NEAR(J[1 + col], -a, 1e-8 * std::fabs(a));
        }
    }
}

// A failed call followed by a good one at the same inputs: the routine must run again, or the
// Jacobian differences against the outputs the failed call left behind.
TEST_F(ProcedureJacobian, GoodRequestAfterFailedBaseCallRunsTheRoutine)
{
    Valve v;
    auto p = v.Build();
    ASSERT_TRUE(p);
    bool failing = false;
    UseLinearValve(*p, v, [&](const std::vector<double>&) { return failing ? -7 : 1; });
    std::vector<double> J(5, kUnset);
    int n = 0;
    ASSERT_GE(p->Jacobian(J.data(), n), 0);
    ASSERT_EQ(g_calls, 5);

    failing = true;
    v.c.SetCurrentValue(3000.5);
    n = 0;
    ASSERT_EQ(p->Jacobian(J.data(), n), -7);
    ASSERT_EQ(g_calls, 6);

    failing = false;
    n = 0;
    EXPECT_GE(p->Jacobian(J.data(), n), 0);
    EXPECT_EQ(g_calls, 6 + 1 + 4) << "base call again, then the pass";
    for (int col = 0; col < 4; ++col) {
        double a = kValveA[kValveSolverReals[col]];
        EXPECT_NEAR(J[1 + col], -a, 1e-8 * std::fabs(a)) << "column " << col;
    }
    double R[1];
    n = 0;
    p->Residuals(R, n);
    EXPECT_EQ(R[0], 0.75 - (kValveB + kValveA[5] * 0.5));
}

// ---- empty arrays and calls without solver inputs -------------------------------------------

TEST_F(ProcedureJacobian, EmptyArrayTakesNoColumnAndNoItem)
{
    Valve v;
    auto p = Make<KTProc_PUSRVAL>([&](KTProc_PUSRVAL& d) {
        d.Argument(v.n);
        d.Argument();
        d.SetDimensionSize(0);
        d.Argument();
        d.SetDimensionSize(2);
        d.Element(v.p);
        d.Element(v.b);
        d.Argument(2.5);
        d.Argument(v.c);
        d.Argument(v.q);
        d.Argument(3);
        d.Argument(v.y);
    });
    ASSERT_TRUE(p);
    EXPECT_EQ(p->m_nInputItems, 7);
    EXPECT_EQ(p->m_nSolverInputs, 2);
    const double p0 = v.p.Real(), b0 = v.b.Real(), c0 = v.c.Real();
    Use(*p, [&](Call& c) {
        EXPECT_EQ(c.inDims[0], 0);
        EXPECT_EQ(c.items, 7);
        c.Out(0) = 0.5 + 4.0 * (c.R(2, 0) - p0) - 1.5 * (c.R(2, 1) - b0) + 2.0 * (c.R(4) - c0);
    });
    std::vector<double> J(4, kUnset);
    int n = 0;
    EXPECT_GE(p->Jacobian(J.data(), n), 0);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(g_calls, 3);
    EXPECT_EQ(J[0], 1.0);
    EXPECT_NEAR(J[1], 1.5, 1e-8);
    EXPECT_NEAR(J[2], -2.0, 1e-8);
    EXPECT_EQ(J[3], kUnset);
    // Items: n, p, b, 2.5, c, q, 3.
    EXPECT_EQ(p->m_pdDerivatives[2], J[1]);
    EXPECT_EQ(p->m_pdDerivatives[4], J[2]);
    EXPECT_EQ(p->m_pdDerivatives[1], 0.0);
}

TEST_F(ProcedureJacobian, NoSolverInputWritesOnePerRowAndPerturbsNothing)
{
    KT_STRINGPARAMETER tray;
    KT_INTEGERPARAMETER i1, i2, i3;
    KT_REALPARAMETER par[11];
    KT_REALVARIABLE out[10];
    tray.SetCurrentValue("T1");
    for (int j = 0; j < 11; ++j) par[j].SetCurrentValue(j + 0.5);
    auto p = Make<KTProc_PHYDRA>([&](KTProc_PHYDRA& d) {
        d.Argument(tray);
        d.Argument(i1);
        d.Argument(i2);
        d.Argument(i3);
        for (auto& x : par) d.Argument(x);
        for (auto& o : out) d.Argument(o);
    });
    ASSERT_TRUE(p);
    ASSERT_EQ(p->m_nSolverInputs, 0);
    Use(*p, [&](Call& c) {
        for (int o = 0; o < 10; ++o) c.Out(o) = c.R(4 + o) * 2.0;
    });
    std::vector<double> J(12, kUnset);
    int n = 1;
    EXPECT_GE(p->Jacobian(J.data(), n), 0);
    EXPECT_EQ(n, 11);
    EXPECT_EQ(g_calls, 1) << "the base call only";
    EXPECT_EQ(J[0], kUnset);
    for (int o = 0; o < 10; ++o) EXPECT_EQ(J[1 + o], 1.0);
    EXPECT_EQ(J[11], kUnset);
    n = 1;
    EXPECT_EQ(p->Jacobian(J.data(), n), 0);
    EXPECT_EQ(g_calls, 1);
}

}  // namespace
