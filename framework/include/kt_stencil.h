#pragma once
// Equations over a node grid written once as text, compiled when the library is compiled into
// token programs that either pass sends. A program holds each literal as written (a number
// with a point is real, a leading minus belongs to it), its operators in prefix order, and for
// every operand its name and its node as i, f and n coefficients plus a constant, so one
// table gives the weights, the nodes and the literal kinds of a stencil.
//
// Grammar: EQUATION = SUM "=" SUM, or "@" SUM for a form sent as written. SUM = PROD {("+"|"-")
// PROD}; PROD = ATOM {("*"|"/") ATOM}; ATOM = number | "-" number | "(" SUM ")" | "sqr(" SUM ")" |
// NAME "(" NODE ")" | NAME; NODE = a sum of i, f, n and integers.
// An equation goes as the runtime's residual form: L = R as Minus L R; L = C - B as Plus L
// (Minus B C); 0 = E as Negate E; X = 0 as Identity X.
#include "kt_expr.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace kt::stencil {

enum class Kind : unsigned char { Op, Int, Real, Operand };

// A node as i·ci + f·cf + n·cn + k, computed in 64 bits so no user size overflows it.
struct NodeOf {
    int ci = 0, cf = 0, cn = 0, k = 0;
    constexpr long long at(long long i, long long f, long long n) const { return ci * i + cf * f + cn * n + k; }
};

struct Token {
    Kind kind = Kind::Op;
    EOp op = EOpEnd;
    int integer = 0;
    double real = 0;
    int operand = -1;  // index into the names the program was compiled against
    NodeOf node;
};

inline constexpr int kMaxTokens = 72;
inline constexpr int kMaxOperands = 24;

struct Program {
    std::array<Token, kMaxTokens> tokens{};
    int size = 0;
    int operands = 0;
};

namespace detail {

struct Tree {
    Kind kind = Kind::Op;
    EOp op = EOpEnd;  // EOpPlus, EOpMinus, EOpTimes, EOpDivide, EOpSqr
    int left = -1, right = -1;
    int integer = 0;
    double real = 0;
    int operand = -1;
    NodeOf node;
};

// Compile-time failure: a throw in a constant expression stops the build at the bad text.
constexpr void Require(bool ok, const char* why)
{
    if (!ok) throw why;
}

template <size_t K>
class Compiler {
public:
    constexpr Compiler(std::string_view text, const std::array<std::string_view, K>& names) : s(text), names(names) {}

    constexpr Program Compile()
    {
        skip();
        bool asWritten = peek() == '@';
        if (asWritten) ++pos;
        int left = sum();
        Program p;
        if (asWritten) {
            emit(p, left);
        } else {
            skip();
            Require(peek() == '=', "expected '='");
            ++pos;
            int right = sum();
            const Tree& l = t[left];
            const Tree& r = t[right];
            if (isZero(l)) {
                push(p, OpToken(EOpNegate));
                emit(p, right);
            } else if (isZero(r)) {
                push(p, OpToken(EOpIdentity));
                emit(p, left);
            } else if (r.kind == Kind::Op && r.op == EOpMinus) {
                push(p, OpToken(EOpPlus));
                emit(p, left);
                push(p, OpToken(EOpMinus));
                emit(p, r.right);
                emit(p, r.left);
            } else {
                push(p, OpToken(EOpMinus));
                emit(p, left);
                emit(p, right);
            }
        }
        skip();
        Require(pos == s.size(), "trailing text");
        return p;
    }

private:
    static constexpr Token OpToken(EOp op)
    {
        Token k;
        k.kind = Kind::Op;
        k.op = op;
        return k;
    }
    static constexpr bool isZero(const Tree& x) { return x.kind == Kind::Int && x.integer == 0; }

    constexpr void push(Program& p, const Token& k)
    {
        Require(p.size < kMaxTokens, "too many tokens");
        if (k.kind == Kind::Operand) {
            Require(p.operands < kMaxOperands, "too many operands");
            ++p.operands;
        }
        p.tokens[p.size++] = k;
    }

    constexpr void emit(Program& p, int at)
    {
        const Tree& x = t[at];
        Token k;
        k.kind = x.kind;
        k.op = x.op;
        k.integer = x.integer;
        k.real = x.real;
        k.operand = x.operand;
        k.node = x.node;
        push(p, k);
        if (x.kind != Kind::Op) return;
        emit(p, x.left);
        if (x.right >= 0) emit(p, x.right);
    }

    constexpr char peek() const { return pos < s.size() ? s[pos] : '\0'; }
    constexpr void skip()
    {
        while (pos < s.size() && s[pos] == ' ') ++pos;
    }
    constexpr bool digit(char c) const { return c >= '0' && c <= '9'; }
    constexpr bool letter(char c) const { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || digit(c); }

    constexpr int add(const Tree& x)
    {
        Require(count < static_cast<int>(t.size()), "expression too long");
        t[count] = x;
        return count++;
    }
    constexpr int binary(EOp op, int l, int r)
    {
        Tree x;
        x.op = op;
        x.left = l;
        x.right = r;
        return add(x);
    }

    constexpr int sum()
    {
        int l = product();
        for (;;) {
            skip();
            char c = peek();
            if (c != '+' && c != '-') return l;
            ++pos;
            int r = product();
            l = binary(c == '+' ? EOpPlus : EOpMinus, l, r);
        }
    }

    constexpr int product()
    {
        int l = atom();
        for (;;) {
            skip();
            char c = peek();
            if (c != '*' && c != '/') return l;
            ++pos;
            int r = atom();
            l = binary(c == '*' ? EOpTimes : EOpDivide, l, r);
        }
    }

    constexpr int number(bool negative)
    {
        unsigned long long mantissa = 0;
        int fraction = -1;
        bool any = false;
        while (digit(peek()) || (peek() == '.' && fraction < 0)) {
            if (peek() == '.') {
                fraction = 0;
            } else {
                mantissa = mantissa * 10 + static_cast<unsigned>(peek() - '0');
                Require(mantissa < (1ull << 53), "literal with more digits than a double holds exactly");
                if (fraction >= 0) ++fraction;
                any = true;
            }
            ++pos;
        }
        Require(any, "expected a number");
        Tree x;
        if (fraction < 0) {
            x.kind = Kind::Int;
            x.integer = static_cast<int>(negative ? -static_cast<long long>(mantissa) : static_cast<long long>(mantissa));
        } else {
            // Both exact, so the one division rounds the decimal to its nearest double.
            double scale = 1;
            for (int d = 0; d < fraction; ++d) scale *= 10;
            Require(fraction <= 22, "too many decimals");
            x.kind = Kind::Real;
            x.real = static_cast<double>(mantissa) / scale;
            if (negative) x.real = -x.real;
        }
        return add(x);
    }

    constexpr NodeOf nodeIndex()
    {
        NodeOf n;
        int sign = 1;
        for (;;) {
            skip();
            char c = peek();
            if (digit(c)) {
                int v = 0;
                while (digit(peek())) v = v * 10 + (s[pos++] - '0');
                n.k += sign * v;
            } else if (c == 'i' || c == 'f' || c == 'n') {
                ++pos;
                (c == 'i' ? n.ci : c == 'f' ? n.cf : n.cn) += sign;
            } else {
                Require(false, "expected i, f, n or a number in a node");
            }
            skip();
            if (peek() == ')') {
                ++pos;
                return n;
            }
            Require(peek() == '+' || peek() == '-', "expected + or - in a node");
            sign = s[pos++] == '+' ? 1 : -1;
        }
    }

    constexpr int atom()
    {
        skip();
        char c = peek();
        if (c == '(') {
            ++pos;
            int e = sum();
            skip();
            Require(peek() == ')', "expected ')'");
            ++pos;
            return e;
        }
        if (c == '-') {
            ++pos;
            Require(digit(peek()), "a minus sign belongs to a number");
            return number(true);
        }
        if (digit(c)) return number(false);
        size_t begin = pos;
        while (letter(peek())) ++pos;
        std::string_view name = s.substr(begin, pos - begin);
        Require(!name.empty(), "expected an operand");
        if (name == "sqr") {
            Require(peek() == '(', "expected '(' after sqr");
            ++pos;
            int e = sum();
            skip();
            Require(peek() == ')', "expected ')'");
            ++pos;
            Tree x;
            x.op = EOpSqr;
            x.left = e;
            return add(x);
        }
        Tree x;
        x.kind = Kind::Operand;
        for (size_t k = 0; k < K; ++k)
            if (names[k] == name) x.operand = static_cast<int>(k);
        Require(x.operand >= 0, "unknown operand name");
        if (peek() == '(') {
            ++pos;
            x.node = nodeIndex();
        }
        return add(x);
    }

    std::string_view s;
    const std::array<std::string_view, K>& names;
    size_t pos = 0;
    std::array<Tree, 96> t{};
    int count = 0;
};

}  // namespace detail

template <size_t K>
constexpr Program Compile(std::string_view text, const std::array<std::string_view, K>& names)
{
    return detail::Compiler<K>(text, names).Compile();
}

// A compiled program with its operands found: sends its tokens to either pass.
struct Sent : ExprTag {
    const Program* program;
    KT_VarParam* const* operands;
    template <class P>
    void send(P& p) const
    {
        int o = 0;
        for (int k = 0; k < program->size; ++k) {
            const Token& t = program->tokens[k];
            switch (t.kind) {
            case Kind::Op: p.op(t.op); break;
            case Kind::Int: p.literal(t.integer); break;
            case Kind::Real: p.literal(t.real); break;
            case Kind::Operand: p.operand(operands[o++]); break;
            }
        }
    }
};

}  // namespace kt::stencil
