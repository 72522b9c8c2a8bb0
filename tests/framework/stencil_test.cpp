// Equations compiled from their written form: the residual form of each kind of equation, the
// literal kinds, nodes as i, f and n, and that the programs compute what the text says.
#include "kt_stencil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using kt::stencil::Compile;
using kt::stencil::Kind;
using kt::stencil::Program;

constexpr std::array<std::string_view, 3> kNames{"V", "D", "h"};

// The program as the listing would write it: operators by name, operands as NAME[node].
std::string Text(const Program& p)
{
    std::string s;
    for (int k = 0; k < p.size; ++k) {
        const auto& t = p.tokens[k];
        if (k) s += " ";
        switch (t.kind) {
        case Kind::Op:
            s += t.op == EOpPlus ? "Plus" : t.op == EOpMinus ? "Minus" : t.op == EOpTimes ? "Times"
               : t.op == EOpDivide ? "Divide" : t.op == EOpNegate ? "Negate" : t.op == EOpIdentity ? "Identity"
               : t.op == EOpSqr ? "Sqr" : "?";
            break;
        case Kind::Int: s += std::to_string(t.integer); break;
        case Kind::Real: s += std::to_string(t.real) + "r"; break;
        case Kind::Operand: {
            s += std::string(kNames[t.operand]);
            if (t.operand == 2) break;
            s += "[" + std::to_string(t.node.ci) + "i" + std::to_string(t.node.cf) + "f" + std::to_string(t.node.cn) + "n" +
                 std::to_string(t.node.k) + "]";
            break;
        }
        }
    }
    return s;
}

// Evaluates a program in prefix order with V and D as functions of the node (i = 0, f = 0, n = 0).
double Evaluate(const Program& p, const std::function<double(int, long long)>& operand)
{
    int k = 0;
    std::function<double()> next = [&]() -> double {
        const auto& t = p.tokens[k++];
        switch (t.kind) {
        case Kind::Int: return t.integer;
        case Kind::Real: return t.real;
        case Kind::Operand: return operand(t.operand, t.node.at(0, 0, 0));
        case Kind::Op: break;
        }
        if (t.op == EOpNegate) return -next();
        if (t.op == EOpIdentity) return next();
        if (t.op == EOpSqr) {
            double a = next();
            return a * a;
        }
        double a = next();
        double b = next();
        return t.op == EOpPlus ? a + b : t.op == EOpMinus ? a - b : t.op == EOpTimes ? a * b : a / b;
    };
    return next();
}

TEST(Stencil, EachEquationFormGoesAsTheResidualForm)
{
    const struct {
        const char* text;
        const char* sent;
    } cases[] = {
        {"D(i) * h = V(i+1) - V(i)", "Plus Times D[1i0f0n0] h Minus V[1i0f0n0] V[1i0f0n1]"},
        {"D(i) * h + V(i-1) = V(i+1)", "Minus Plus Times D[1i0f0n0] h V[1i0f0n-1] V[1i0f0n1]"},
        {"0 = V(i) + V(i+1)", "Negate Plus V[1i0f0n0] V[1i0f0n1]"},
        {"D(0) = 0", "Identity D[0i0f0n0]"},
        {"@2 * (D(i) * h) + (3 * V(i) + V(i+2))", "Plus Times 2 Times D[1i0f0n0] h Plus Times 3 V[1i0f0n0] V[1i0f0n2]"},
        {"D(f+n-1) * sqr(h) = -3 * V(f) - 0.5 * V(f+n)",
         "Plus Times D[0i1f1n-1] Sqr h Minus Times 0.500000r V[0i1f1n0] Times -3 V[0i1f0n0]"},
        {"V(i) = (1.0 - V(i)) * V(i)", "Minus V[1i0f0n0] Times Minus 1.000000r V[1i0f0n0] V[1i0f0n0]"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(Compile(c.text, kNames)), c.sent) << c.text;
}

TEST(Stencil, LiteralsKeepTheirKindAndExactValue)
{
    constexpr Program p = Compile("V(i) = 0.08333333333333333 * V(i) + -0.04166 * V(i) + 0.001388888888888889 + 7", kNames);
    std::vector<double> reals;
    std::vector<int> ints;
    for (int k = 0; k < p.size; ++k) {
        if (p.tokens[k].kind == Kind::Real) reals.push_back(p.tokens[k].real);
        if (p.tokens[k].kind == Kind::Int) ints.push_back(p.tokens[k].integer);
    }
    EXPECT_EQ(reals, (std::vector<double>{0.08333333333333333, -0.04166, 0.001388888888888889}));
    EXPECT_EQ(ints, std::vector<int>{7});
    EXPECT_EQ(p.operands, 3);
}

// A program computes its text: exact on the data its stencil is exact for, and a wrong weight,
// sign or node shows on the same data.
TEST(Stencil, ProgramsComputeTheirTextSoWrongStencilsShow)
{
    const double h = 0.25;
    auto quadratic = [&](int id, long long node) {
        double x = h * static_cast<double>(node);
        return id == 0 ? 1 + 2 * x - 3 * x * x : id == 1 ? 2 - 6 * x : h;
    };
    auto residual = [&](const char* text) { return Evaluate(Compile(text, kNames), quadratic); };
    EXPECT_NEAR(residual("2 * (D(i) * h) = V(i-2) - 4 * V(i-1) + 3 * V(i)"), 0, 1e-14);
    EXPECT_NEAR(residual("2 * (D(i) * h) = V(i+1) - V(i-1)"), 0, 1e-14);
    EXPECT_GT(std::fabs(residual("2 * (D(i) * h) = V(i-2) - 4 * V(i-1) + 2 * V(i)")), 1e-3);  // weight
    EXPECT_GT(std::fabs(residual("2 * (D(i) * h) = V(i-2) + 4 * V(i-1) + 3 * V(i)")), 1e-3);  // sign
    EXPECT_GT(std::fabs(residual("2 * (D(i) * h) = V(i-2) - 4 * V(i+1) + 3 * V(i)")), 1e-3);  // node
}

}  // namespace
