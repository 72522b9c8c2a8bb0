// Equations stated as their source writes them come out in the runtime's residual normal form.
#include "kt_base.h"
#include "kt_expr.h"
#include "ktsim.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Collects the tokens an expression sends, in the listing's words.
struct TextPass {
    std::string text;
    bool failed = false;
    void Put(const std::string& w) { text += (text.empty() ? "" : " ") + w; }
    void op(EOp code) { Put(EOpName(code)); }
    void literal(int v) { Put(std::to_string(v)); }
    void literal(double v) { Put(kt::sim::FormatReal(v)); }
    void literal(const char* v) { Put(std::string("\"") + v + "\""); }
    void operand(KT_VarParam* v) { Put(v ? v->Name() : "?"); }
    void operand(KT_IntegerSetIter& it) { Put("@i=" + std::to_string(it.RawInteger())); }
    void fail() { failed = true; }
    template <class T>
    decltype(auto) read(const T& x) { return x.v(); }
};

template <class E>
std::string Tokens(const E& e)
{
    TextPass p;
    kt::expr(e).send(p);
    return p.text;
}

struct Vars {
    KT_FLOW_MOL X{true}, Y{true}, Z{true};
    Vars()
    {
        X.SetIdentity(nullptr, "X", nullptr, 0);
        Y.SetIdentity(nullptr, "Y", nullptr, 0);
        Z.SetIdentity(nullptr, "Z", nullptr, 0);
    }
};

TEST(NormalForm, EquationsAsTheRuntimeExpectsThem)
{
    using namespace kt::op;
    Vars v;
    auto& [X, Y, Z] = v;
    struct Case {
        std::string got, expected;
    };
    const Case cases[] = {
        {Tokens(Equals(X, 1.0)), "Plus -1.0 X"},
        {Tokens(Equals(1.0, Times(X, Y))), "Minus 1.0 Times X Y"},
        {Tokens(Equals(X, 0)), "Identity X"},
        {Tokens(Equals(X, 0.0)), "Identity X"},
        {Tokens(Equals(Times(X, Y), 0)), "Times X Y"},
        {Tokens(Equals(0, Sqrt(X))), "Negate Sqrt X"},
        {Tokens(Equals(0, Negate(X))), "X"},
        {Tokens(Equals(X, Y)), "Minus X Y"},
        {Tokens(Equals(X, Minus(Y, Z))), "Plus X Minus Z Y"},
        {Tokens(Equals(X, Negate(Y))), "Plus X Y"},
        {Tokens(Equals(X, 3)), "Plus -3 X"},
        {Tokens(Sub(X, 3)), "Plus -3 X"},
        {Tokens(Sub(3, X)), "Minus 3 X"},
        {Tokens(Add(X, 273.15)), "Plus 273.15 X"},
        {Tokens(Add(X, Negate(Y))), "Minus X Y"},
        {Tokens(Mul(X, 3600)), "Times 3600 X"},
        {Tokens(Div(X, 0.09290304)), "Times 10.763910416709722 X"},
        {Tokens(Div(X, 3600)), "Times 0.0002777777777777778 X"},
        {Tokens(Div(3600, X)), "Divide 3600 X"},
        {Tokens(Sub(X, Negate(Y))), "Plus X Y"},
        {Tokens(Neg(Neg(X))), "X"},
        {Tokens(Neg(2.0)), "-2.0"},
        {Tokens(Add(2, 3)), "5"},
        {Tokens(Mul(2, 0.5)), "1.0"},
        {Tokens(Div(1, 4)), "0.25"},
        {Tokens(Power(2800, 0.338)), "Power 2800 0.338"},
        {Tokens(Max(1e-07, X)), "Max 1e-07 X"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace

namespace {

// A loop over (A ∩ B) ∩ C walks A's order and keeps what both others hold; a missing set fails.
TEST(SetRanges, IntersectionOfThreeSetsInTheFirstSetsOrder)
{
    using namespace kt::op;
    KT_STRINGSET a(false), b(false), c(false);
    a.SetRaw(KT_StrSetValue("E\"B\"C\"D\""));
    b.SetRaw(KT_StrSetValue("A\"B\"C\"D\""));
    c.SetRaw(KT_StrSetValue("C\"B\"E\""));
    auto names = [](const char* e) { return e; };
    EXPECT_EQ(Tokens(Sigma(kt::Both(a, b, c), names)), "Sigma \"B\" \"C\" End");
    EXPECT_EQ(Tokens(Sigma(kt::Both(a, a, c), names)), "Sigma \"E\" \"B\" \"C\" End");
    EXPECT_EQ(Tokens(Sigma(kt::Both(a, b, b), names)), "Sigma \"B\" \"C\" \"D\" End");
    TextPass p;
    kt::expr(Sigma(kt::Both(a, static_cast<KT_STRINGSET*>(nullptr), c), names)).send(p);
    EXPECT_TRUE(p.failed);
}

// A literal set is walked in the literal's order, afresh each time.
TEST(SetRanges, LiteralSetInItsOwnOrder)
{
    using namespace kt::op;
    auto names = [](const char* e) { return e; };
    EXPECT_EQ(Tokens(Sigma(kt::Literal("leg\"product\""), names)), "Sigma \"leg\" \"product\" End");
    EXPECT_EQ(Tokens(Sigma(kt::Literal(""), names)), "Sigma End");
}

// A kept set value is walked in its order, as often as asked, without being copied.
TEST(SetRanges, KeptSetValueWalkedInPlace)
{
    using namespace kt::op;
    auto names = [](const char* e) { return e; };
    const KT_StrSetValue kept("Liquid\"Vapor\"");
    auto range = kt::OverValue(kept);
    EXPECT_EQ(range.value, &kept);
    EXPECT_EQ(Tokens(Sigma(range, names)), "Sigma \"Liquid\" \"Vapor\" End");
    EXPECT_EQ(Tokens(Sigma(range, names)), "Sigma \"Liquid\" \"Vapor\" End");
    EXPECT_EQ(Tokens(Sigma(kt::OverValue(KT_StrSetValue("")), names)), "Sigma End");
}

// Integer sets intersect the same way: the first set's order, the second's members.
TEST(SetRanges, IntersectionOfTwoIntegerSets)
{
    using namespace kt::op;
    KT_INTEGERSET a, b;
    a.SetRaw(KT_IntSetValue(1, 5));
    b.SetRaw(KT_IntSetValue(3, 9));
    auto self = [](auto e) { return e; };
    EXPECT_EQ(Tokens(Sigma(kt::Both(a, b), self)), "Sigma @i=3 @i=4 @i=5 End");
    EXPECT_EQ(Tokens(Sigma(kt::Both(a, a), self)), "Sigma @i=1 @i=2 @i=3 @i=4 @i=5 End");
    b.SetRaw(KT_SetValue(8));
    EXPECT_EQ(Tokens(Sigma(kt::Both(a, b), self)), "Sigma End");
    TextPass p;
    kt::expr(Sigma(kt::Both(a, static_cast<KT_INTEGERSET*>(nullptr)), self)).send(p);
    EXPECT_TRUE(p.failed);
}

}  // namespace
