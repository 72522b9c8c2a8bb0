// The reverse-flow distribution's equations: the stencils as written (compiled with the library
// into token programs), and the blocks that place them, stated once for both passes.
#include "distribution1drev.h"
#include "size_arithmetic.h"
#include "kt_stencil.h"

#include <climits>

namespace {

using kt::Is;
using kt::stencil::Program;

// Position links this list to the code: S compiles each text against it, and lookup switches on
// the resulting token.operand using the enum below. List and enum must keep the same order, or a
// stencil would silently pick up another array.
constexpr std::array<std::string_view, 6> kOperands{"VALUE", "DDX", "D2DX2", "IDX", "DIRECTION", "h"};
// Unscoped, so the values compare directly with the int that lookup receives. kH has no case there
// and is served by the default branch.
enum Operand { kValue, kDdx, kD2dx2, kIdx, kDirection, kH };

// A row's index in the table is the statement number used by EquationSection and ConditionOf.
// Inserting or removing a row shifts every later number, including those reached by offsets such
// as then + 1 or d2 + 2.
struct Statement {
    const char* name;
    Program program;
};

// Being constexpr, it lets the whole table be built at compile time. The programs then live in
// static storage, so the address that state passes on with each equation stays valid.
constexpr Statement S(const char* name, std::string_view text) { return {name, kt::stencil::Compile(text, kOperands)}; }

// Numbered as the statements are named; entry 0 is unused. f is the section's first node, n its
// intervals, i the node a statement is stated at (an element's first node in element loops).
constexpr std::array<Statement, 110> kStatements = {{
    {nullptr, {}},
    S("KT_Eqn1", "IDX(0) = 0"),
    // BFD1
    S("KT_Eqn2", "DDX(f) * h = VALUE(f+1) - VALUE(f)"),
    S("KT_Eqn3", "0 = DIRECTION(i) * (VALUE(i) - DDX(i) * h - VALUE(i-1)) + (1 - DIRECTION(i)) * (VALUE(i+1) - DDX(i) * h - VALUE(i))"),
    S("KT_Eqn4", "VALUE(i-1) = VALUE(i) - DDX(i) * h"),
    S("KT_Eqn5", "VALUE(i) = VALUE(i+1) - DDX(i) * h"),
    S("KT_Eqn6", "DDX(i) * h = VALUE(i) - VALUE(i-1)"),
    S("KT_Eqn7", "D2DX2(i) * sqr(h) = VALUE(i-1) - 2 * VALUE(i) + VALUE(i+1)"),
    S("KT_Eqn8", "DDX(f) * h = VALUE(f+1) - VALUE(f)"),
    S("KT_Eqn9", "IDX(i+1) = h * (0.5 * VALUE(i) + 0.5 * VALUE(i+1))"),
    // BFD2
    S("KT_Eqn10", "@2 * (DDX(i) * h) + (3 * VALUE(i) + (VALUE(i+2) - 4 * VALUE(i+1)))"),
    S("KT_Eqn11", "0 = DIRECTION(i) * (VALUE(i+1) - (2 * (DDX(i) * h) + VALUE(i-1))) + (1 - DIRECTION(i)) * (4 * VALUE(i+1) - (2 * (DDX(i) * h) + VALUE(i+2)) - 3 * VALUE(i))"),
    S("KT_Eqn12", "2 * (DDX(i) * h) + VALUE(i-1) = VALUE(i+1)"),
    S("KT_Eqn13", "3 * VALUE(i) = 4 * VALUE(i+1) - (2 * (DDX(i) * h) + VALUE(i+2))"),
    S("KT_Eqn14", "0 = DIRECTION(i) * (VALUE(i-2) - 2 * (DDX(i) * h) - 4 * VALUE(i-1) + 3 * VALUE(i)) + (1 - DIRECTION(i)) * (4 * VALUE(i+1) - (2 * (DDX(i) * h) + VALUE(i+2)) - 3 * VALUE(i))"),
    S("KT_Eqn15", "0 = VALUE(i-2) - 2 * (DDX(i) * h) - 4 * VALUE(i-1) + 3 * VALUE(i)"),
    S("KT_Eqn16", "3 * VALUE(i) = 4 * VALUE(i+1) - (2 * (DDX(i) * h) + VALUE(i+2))"),
    S("KT_Eqn17", "0 = DIRECTION(i) * (VALUE(i-2) - 2 * (DDX(i) * h) - 4 * VALUE(i-1) + 3 * VALUE(i)) + (1 - DIRECTION(i)) * (VALUE(i+1) - (2 * (DDX(i) * h) + VALUE(i-1)))"),
    S("KT_Eqn18", "0 = VALUE(i-2) - 2 * (DDX(i) * h) - 4 * VALUE(i-1) + 3 * VALUE(i)"),
    S("KT_Eqn19", "2 * (DDX(i) * h) + VALUE(i-1) = VALUE(i+1)"),
    S("KT_Eqn20", "2 * (DDX(i) * h) = VALUE(i-2) - 4 * VALUE(i-1) + 3 * VALUE(i)"),
    S("KT_Eqn21", "D2DX2(i) * sqr(h) = VALUE(i-1) - 2 * VALUE(i) + VALUE(i+1)"),
    S("KT_Eqn22", "2 * (DDX(f) * h) = -3 * VALUE(f) + 4 * VALUE(f+1) - VALUE(f+2)"),
    S("KT_Eqn23", "IDX(i+1) / (0.08333333333333333 * h) = 5 * VALUE(i) + 8 * VALUE(i+1) - VALUE(i+2)"),
    S("KT_Eqn24", "IDX(i+2) / (0.08333333333333333 * h) = 8 * VALUE(i+1) - VALUE(i) + 5 * VALUE(i+2)"),
    // FFD1
    S("KT_Eqn25", "DDX(f) * h = VALUE(f+1) - VALUE(f)"),
    S("KT_Eqn26", "DDX(i) * h = VALUE(i+1) - VALUE(i)"),
    S("KT_Eqn27", "DDX(f+n) * h = VALUE(f+n) - VALUE(f+n-1)"),
    S("KT_Eqn28", "D2DX2(i) * sqr(h) = VALUE(i-1) - 2 * VALUE(i) + VALUE(i+1)"),
    S("KT_Eqn29", "DDX(f) * h = VALUE(f+1) - VALUE(f)"),
    S("KT_Eqn30", "IDX(i+1) = h * (0.5 * VALUE(i) + 0.5 * VALUE(i+1))"),
    // FFD2
    S("KT_Eqn31", "2 * (DDX(f) * h) = -3 * VALUE(f) + 4 * VALUE(f+1) - VALUE(f+2)"),
    S("KT_Eqn32", "2 * (DDX(i) * h) = -3 * VALUE(i) + 4 * VALUE(i+1) - VALUE(i+2)"),
    S("KT_Eqn33", "2 * (DDX(f+n-1) * h) = VALUE(f+n) - VALUE(f+n-2)"),
    S("KT_Eqn34", "2 * (DDX(f+n) * h) = VALUE(f+n-2) - 4 * VALUE(f+n-1) + 3 * VALUE(f+n)"),
    S("KT_Eqn35", "D2DX2(i) * sqr(h) = VALUE(i-1) - 2 * VALUE(i) + VALUE(i+1)"),
    S("KT_Eqn36", "2 * (DDX(f) * h) = -3 * VALUE(f) + 4 * VALUE(f+1) - VALUE(f+2)"),
    S("KT_Eqn37", "IDX(i+1) / (0.08333333333333333 * h) = 5 * VALUE(i) + 8 * VALUE(i+1) - VALUE(i+2)"),
    S("KT_Eqn38", "IDX(i+2) / (0.08333333333333333 * h) = 8 * VALUE(i+1) - VALUE(i) + 5 * VALUE(i+2)"),
    // CFD2
    S("KT_Eqn39", "2 * (DDX(f) * h) = -3 * VALUE(f) + 4 * VALUE(f+1) - VALUE(f+2)"),
    S("KT_Eqn40", "2 * (DDX(i) * h) = VALUE(i+1) - VALUE(i-1)"),
    S("KT_Eqn41", "2 * (DDX(f+n) * h) = VALUE(f+n-2) - 4 * VALUE(f+n-1) + 3 * VALUE(f+n)"),
    S("KT_Eqn42", "D2DX2(i) * sqr(h) = VALUE(i-1) - 2 * VALUE(i) + VALUE(i+1)"),
    S("KT_Eqn43", "2 * (DDX(f) * h) = -3 * VALUE(f) + 4 * VALUE(f+1) - VALUE(f+2)"),
    S("KT_Eqn44", "IDX(i+1) / (0.08333333333333333 * h) = 5 * VALUE(i) + 8 * VALUE(i+1) - VALUE(i+2)"),
    S("KT_Eqn45", "IDX(i+2) / (0.08333333333333333 * h) = 8 * VALUE(i+1) - VALUE(i) + 5 * VALUE(i+2)"),
    // CFD4
    S("KT_Eqn46", "24 * (DDX(f) * h) = -50 * VALUE(f) + 96 * VALUE(f+1) - 72 * VALUE(f+2) + 32 * VALUE(f+3) - 6 * VALUE(f+4)"),
    S("KT_Eqn47", "24 * (DDX(f+1) * h) = -6 * VALUE(f) - 20 * VALUE(f+1) + 36 * VALUE(f+2) - 12 * VALUE(f+3) + 2 * VALUE(f+4)"),
    S("KT_Eqn48", "24 * (DDX(i) * h) = 2 * VALUE(i-2) - 16 * VALUE(i-1) + 16 * VALUE(i+1) - 2 * VALUE(i+2)"),
    S("KT_Eqn49", "24 * (DDX(f+n-1) * h) = -2 * VALUE(f+n-4) + 12 * VALUE(f+n-3) - 36 * VALUE(f+n-2) + 20 * VALUE(f+n-1) + 6 * VALUE(f+n)"),
    S("KT_Eqn50", "24 * (DDX(f+n) * h) = 6 * VALUE(f+n-4) - 32 * VALUE(f+n-3) + 72 * VALUE(f+n-2) - 96 * VALUE(f+n-1) + 50 * VALUE(f+n)"),
    S("KT_Eqn51", "12 * (D2DX2(f+1) * sqr(h)) = 11 * VALUE(f) - 20 * VALUE(f+1) + 6 * VALUE(f+2) + 4 * VALUE(f+3) - VALUE(f+4)"),
    S("KT_Eqn52", "12 * (D2DX2(i) * sqr(h)) = 16 * VALUE(i-1) - VALUE(i-2) - 30 * VALUE(i) + 16 * VALUE(i+1) - VALUE(i+2)"),
    S("KT_Eqn53", "12 * (D2DX2(f+n-1) * sqr(h)) = 4 * VALUE(f+n-3) - VALUE(f+n-4) + 6 * VALUE(f+n-2) - 20 * VALUE(f+n-1) + 11 * VALUE(f+n)"),
    S("KT_Eqn54", "24 * (DDX(f) * h) = -50 * VALUE(f) + 96 * VALUE(f+1) - 72 * VALUE(f+2) + 32 * VALUE(f+3) - 6 * VALUE(f+4)"),
    S("KT_Eqn55", "IDX(i+1) = 0.001388888888888889 * (h * (251 * VALUE(i) + 646 * VALUE(i+1) - 264 * VALUE(i+2) + 106 * VALUE(i+3) - 19 * VALUE(i+4)))"),
    S("KT_Eqn56", "IDX(i+2) = 0.001388888888888889 * (h * (-19 * VALUE(i) + 346 * VALUE(i+1) + 456 * VALUE(i+2) - 74 * VALUE(i+3) + 11 * VALUE(i+4)))"),
    S("KT_Eqn57", "IDX(i+3) = 0.001388888888888889 * (h * (11 * VALUE(i) - 74 * VALUE(i+1) + 456 * VALUE(i+2) + 346 * VALUE(i+3) - 19 * VALUE(i+4)))"),
    S("KT_Eqn58", "IDX(i+4) = 0.001388888888888889 * (h * (-19 * VALUE(i) + 106 * VALUE(i+1) - 264 * VALUE(i+2) + 646 * VALUE(i+3) + 251 * VALUE(i+4)))"),
    // UBFD4
    S("KT_Eqn59", "24 * (DDX(f) * h) = -50 * VALUE(f) + 96 * VALUE(f+1) - 72 * VALUE(f+2) + 32 * VALUE(f+3) - 6 * VALUE(f+4)"),
    S("KT_Eqn60", "24 * (DDX(i) * h) = -6 * VALUE(i-1) - 20 * VALUE(i) + 36 * VALUE(i+1) - 12 * VALUE(i+2) + 2 * VALUE(i+3)"),
    S("KT_Eqn61", "0 = DIRECTION(i) * (2 * VALUE(i-2) - 24 * (DDX(i) * h) - 16 * VALUE(i-1) + 16 * VALUE(i+1) - 2 * VALUE(i+2)) + (1 - DIRECTION(i)) * (2 * VALUE(i+3) - 24 * (DDX(i) * h) - 12 * VALUE(i+2) + 36 * VALUE(i+1) - 20 * VALUE(i) - 6 * VALUE(i-1))"),
    S("KT_Eqn62", "2 * VALUE(i+2) = 2 * VALUE(i-2) - 24 * (DDX(i) * h) - 16 * VALUE(i-1) + 16 * VALUE(i+1)"),
    S("KT_Eqn63", "6 * VALUE(i-1) = 2 * VALUE(i+3) - 24 * (DDX(i) * h) - 12 * VALUE(i+2) + 36 * VALUE(i+1) - 20 * VALUE(i)"),
    S("KT_Eqn64", "0 = DIRECTION(i) * (12 * VALUE(i-2) - (24 * (DDX(i) * h) + 2 * VALUE(i-3)) - 36 * VALUE(i-1) + 20 * VALUE(i) + 6 * VALUE(i+1)) + (1.0 - DIRECTION(i)) * (2 * VALUE(i+3) - 24 * (DDX(i) * h) - 12 * VALUE(i+2) + 36 * VALUE(i+1) - 20 * VALUE(i) - 6 * VALUE(i-1))"),
    S("KT_Eqn65", "0 = 12 * VALUE(i-2) - (24 * (DDX(i) * h) + 2 * VALUE(i-3)) - 36 * VALUE(i-1) + 20 * VALUE(i) + 6 * VALUE(i+1)"),
    S("KT_Eqn66", "6 * VALUE(i-1) = 2 * VALUE(i+3) - 24 * (DDX(i) * h) - 12 * VALUE(i+2) + 36 * VALUE(i+1) - 20 * VALUE(i)"),
    S("KT_Eqn67", "0 = DIRECTION(i) * (12 * VALUE(i-2) - (24 * (DDX(i) * h) + 2 * VALUE(i-3)) - 36 * VALUE(i-1) + 20 * VALUE(i) + 6 * VALUE(i+1)) + (1 - DIRECTION(i)) * (2 * VALUE(i-2) - 24 * (DDX(i) * h) - 16 * VALUE(i-1) + 16 * VALUE(i+1) - 2 * VALUE(i+2))"),
    S("KT_Eqn68", "0 = 12 * VALUE(i-2) - (24 * (DDX(i) * h) + 2 * VALUE(i-3)) - 36 * VALUE(i-1) + 20 * VALUE(i) + 6 * VALUE(i+1)"),
    S("KT_Eqn69", "2 * VALUE(i+2) = 2 * VALUE(i-2) - 24 * (DDX(i) * h) - 16 * VALUE(i-1) + 16 * VALUE(i+1)"),
    S("KT_Eqn70", "24 * (DDX(i) * h) = 6 * VALUE(i+1) + 20 * VALUE(i) - 36 * VALUE(i-1) + 12 * VALUE(i-2) - 2 * VALUE(i-3)"),
    S("KT_Eqn71", "24 * (DDX(i) * h) = 6 * VALUE(i-4) - 32 * VALUE(i-3) + 72 * VALUE(i-2) - 96 * VALUE(i-1) + 50 * VALUE(i)"),
    S("KT_Eqn72", "12 * (D2DX2(f+1) * sqr(h)) = 11 * VALUE(f) - 20 * VALUE(f+1) + 6 * VALUE(f+2) + 4 * VALUE(f+3) - VALUE(f+4)"),
    S("KT_Eqn73", "12 * (D2DX2(f+2) * sqr(h)) = 16 * VALUE(f+1) - VALUE(f) - 30 * VALUE(f+2) + 16 * VALUE(f+3) - VALUE(f+4)"),
    S("KT_Eqn74", "12 * (D2DX2(i) * sqr(h)) = 4 * VALUE(i-2) - VALUE(i-3) + 6 * VALUE(i-1) - 20 * VALUE(i) + 11 * VALUE(i+1)"),
    S("KT_Eqn75", "24 * (DDX(f) * h) = -50 * VALUE(f) + 96 * VALUE(f+1) - 72 * VALUE(f+2) + 32 * VALUE(f+3) - 6 * VALUE(f+4)"),
    S("KT_Eqn76", "IDX(i+1) = 0.001388888888888889 * (h * (251 * VALUE(i) + 646 * VALUE(i+1) - 264 * VALUE(i+2) + 106 * VALUE(i+3) - 19 * VALUE(i+4)))"),
    S("KT_Eqn77", "IDX(i+2) = 0.001388888888888889 * (h * (-19 * VALUE(i) + 346 * VALUE(i+1) + 456 * VALUE(i+2) - 74 * VALUE(i+3) + 11 * VALUE(i+4)))"),
    S("KT_Eqn78", "IDX(i+3) = 0.001388888888888889 * (h * (11 * VALUE(i) - 74 * VALUE(i+1) + 456 * VALUE(i+2) + 346 * VALUE(i+3) - 19 * VALUE(i+4)))"),
    S("KT_Eqn79", "IDX(i+4) = 0.001388888888888889 * (h * (-19 * VALUE(i) + 106 * VALUE(i+1) - 264 * VALUE(i+2) + 646 * VALUE(i+3) + 251 * VALUE(i+4)))"),
    // OCFE2
    S("KT_Eqn80", "DDX(f) * h = -3.0 * VALUE(f) + 4.0 * VALUE(f+1) - VALUE(f+2)"),
    S("KT_Eqn81", "DDX(i+1) * h = VALUE(i+2) - VALUE(i)"),
    S("KT_Eqn82", "DDX(i+2) * h = VALUE(i) - 4.0 * VALUE(i+1) + 3.0 * VALUE(i+2)"),
    S("KT_Eqn83", "DDX(i) * h = -3.0 * VALUE(i) + 4.0 * VALUE(i+1) - VALUE(i+2)"),
    S("KT_Eqn84", "D2DX2(i+1) * sqr(h) = 4.0 * VALUE(i) - 8.0 * VALUE(i+1) + 4.0 * VALUE(i+2)"),
    S("KT_Eqn85", "IDX(i+1) = h * (0.20833 * VALUE(i) + 0.33333 * VALUE(i+1) - 0.04166 * VALUE(i+2))"),
    S("KT_Eqn86", "IDX(i+2) = h * (-0.04166 * VALUE(i) + 0.33333 * VALUE(i+1) + 0.20833 * VALUE(i+2))"),
    // OCFE3
    S("KT_Eqn87", "DDX(f) * h = -7.0 * VALUE(f) + 8.19615 * VALUE(f+1) - 2.19615 * VALUE(f+2) + VALUE(f+3)"),
    S("KT_Eqn88", "DDX(i+1) * h = -2.73205 * VALUE(i) + 1.73205 * VALUE(i+1) + 1.73205 * VALUE(i+2) - 0.73205 * VALUE(i+3)"),
    S("KT_Eqn89", "DDX(i+2) * h = 0.73205 * VALUE(i) - 1.73205 * VALUE(i+1) - 1.73205 * VALUE(i+2) + 2.73205 * VALUE(i+3)"),
    S("KT_Eqn90", "DDX(i+3) * h = 2.19615 * VALUE(i+1) - VALUE(i) - 8.19615 * VALUE(i+2) + 7.0 * VALUE(i+3)"),
    S("KT_Eqn91", "DDX(i) * h = -7.0 * VALUE(i) + 8.19615 * VALUE(i+1) - 2.19615 * VALUE(i+2) + VALUE(i+3)"),
    S("KT_Eqn92", "D2DX2(i+1) * sqr(h) = 16.3923 * VALUE(i) - 24.0 * VALUE(i+1) + 12.0 * VALUE(i+2) - 4.3923 * VALUE(i+3)"),
    S("KT_Eqn93", "D2DX2(i+2) * sqr(h) = -4.3923 * VALUE(i) + 12.0 * VALUE(i+1) - 24.0 * VALUE(i+2) + 16.3923 * VALUE(i+3)"),
    S("KT_Eqn94", "IDX(i+1) = h * (0.08978 * VALUE(i) + 0.12972 * VALUE(i+1) - 0.01462 * VALUE(i+2) + 0.00645 * VALUE(i+3))"),
    S("KT_Eqn95", "IDX(i+2) = h * (-0.09623 * VALUE(i) + 0.3849 * VALUE(i+1) + 0.3849 * VALUE(i+2) - 0.09623 * VALUE(i+3))"),
    S("KT_Eqn96", "IDX(i+3) = h * (0.00645 * VALUE(i) - 0.01462 * VALUE(i+1) + 0.12972 * VALUE(i+2) + 0.08978 * VALUE(i+3))"),
    // OCFE4
    S("KT_Eqn97", "DDX(f) * h = -13.0 * VALUE(f) + 14.78831 * VALUE(f+1) - 2.66667 * VALUE(f+2) + 1.87836 * VALUE(f+3) - VALUE(f+4)"),
    S("KT_Eqn98", "DDX(i+1) * h = -5.32379 * VALUE(i) + 3.87298 * VALUE(i+1) + 2.06559 * VALUE(i+2) - 1.29099 * VALUE(i+3) + 0.67621 * VALUE(i+4)"),
    S("KT_Eqn99", "DDX(i+2) * h = 1.5 * VALUE(i) - 3.22749 * VALUE(i+1) + 3.22749 * VALUE(i+3) - 1.5 * VALUE(i+4)"),
    S("KT_Eqn100", "DDX(i+3) * h = -0.67621 * VALUE(i) + 1.29099 * VALUE(i+1) - 2.06559 * VALUE(i+2) - 3.87298 * VALUE(i+3) + 5.32379 * VALUE(i+4)"),
    S("KT_Eqn101", "DDX(i+4) * h = VALUE(i) - 1.87836 * VALUE(i+1) + 2.66667 * VALUE(i+2) - 14.78831 * VALUE(i+3) + 13.0 * VALUE(i+4)"),
    S("KT_Eqn102", "DDX(i) * h = -13.0 * VALUE(i) + 14.78831 * VALUE(i+1) - 2.66667 * VALUE(i+2) + 1.87836 * VALUE(i+3) - VALUE(i+4)"),
    S("KT_Eqn103", "D2DX2(i+1) * sqr(h) = 53.2379 * VALUE(i) - 73.33333 * VALUE(i+1) + 26.66666 * VALUE(i+2) - 13.33333 * VALUE(i+3) + 6.7621 * VALUE(i+4)"),
    S("KT_Eqn104", "D2DX2(i+2) * sqr(h) = -6.0 * VALUE(i) + 16.66667 * VALUE(i+1) - 21.33334 * VALUE(i+2) + 16.66667 * VALUE(i+3) - 6.0 * VALUE(i+4)"),
    S("KT_Eqn105", "D2DX2(i+3) * sqr(h) = 6.7621 * VALUE(i) - 13.33333 * VALUE(i+1) + 26.66666 * VALUE(i+2) - 73.33333 * VALUE(i+3) + 53.2379 * VALUE(i+4)"),
    S("KT_Eqn106", "IDX(i+1) = h * (0.04824 * VALUE(i) + 0.06788 * VALUE(i+1) - 0.00499 * VALUE(i+2) + 0.00333 * VALUE(i+3) - 0.00176 * VALUE(i+4))"),
    S("KT_Eqn107", "IDX(i+2) = h * (-0.07949 * VALUE(i) + 0.27272 * VALUE(i+1) + 0.22722 * VALUE(i+2) - 0.06616 * VALUE(i+3) + 0.03301 * VALUE(i+4))"),
    S("KT_Eqn108", "IDX(i+3) = h * (0.03301 * VALUE(i) - 0.06616 * VALUE(i+1) + 0.22722 * VALUE(i+2) + 0.27272 * VALUE(i+3) - 0.07949 * VALUE(i+4))"),
    S("KT_Eqn109", "IDX(i+4) = h * (-0.00176 * VALUE(i) + 0.00333 * VALUE(i+1) - 0.00499 * VALUE(i+2) + 0.06788 * VALUE(i+3) + 0.04824 * VALUE(i+4))"),
}};

// The condition names of the seven run-time pairs, by the THEN statement's number.
const char* ConditionOf(int then)
{
    // The key is the THEN statement; its smoothed blend is the row before it and its ELSE
    // statement the row after, so 4 goes with blend 3 and ELSE 5. A new triple handed to directed
    // needs a case here, otherwise its condition is sent with a null name.
    switch (then) {
    case 4: return "KT_If7";
    case 12: return "KT_If15";
    case 15: return "KT_If17";
    case 18: return "KT_If19";
    case 62: return "KT_If51";
    case 65: return "KT_If53";
    case 68: return "KT_If55";
    }
    return nullptr;
}

}  // namespace

// Statement numbers name the rows of the table above; a section's f, n and h and the node i
// place them. Before a statement sends anything every operand is looked up: a node outside the
// arrays (a section too short for its stencil) fails the pass, and the lookup journals it.
template <class Pass>
void KT_DISTRIBUTION1DREV::EquationSection(Pass& x)
{
    // Everything below hangs off the domain: sections, method and smoothing option. Without it the
    // pass fails, whereas IndexSets and Assignments merely return.
    KT_DOMAINREV* d = kt::ptr(XDOMAIN);
    if (!d) return x.fail();
    auto* values = kt::ptr(VALUE);
    auto* sections = kt::ptr(d->SECTION);
    // U decides which derivative statements are made, and IndexSets sizes DDX and D2DX2 from the
    // same item. At U = 0 DDX has only node 0, so the U > 0 and U > 1 guards below keep the
    // stencils from looking up nodes that were never made.
    const int U = x.read(HIGHESTORDERXDERIVATIVEUSED);
    // K can be lower than U: Assignments raises the used order to 2 when the domain's order is 2
    // and this one is 1. Only the collocation blocks tell the two apart.
    const int K = x.read(HIGHESTORDERXDERIVATIVE);
    // The same test sizes IDX in IndexSets: with ENDNODE 10 the set is 0..10 when "idx" is chosen
    // and 0..-10, hence empty, when it is not. Integral statements must therefore stay behind this
    // flag.
    const bool integrals = SetContainsString("idx", x.read(INTEGRALS)) != 0;

    // Node numbers are kept in 64 bits so that sums such as f + n - 1 cannot wrap; they are
    // narrowed in lookup alone. h points at the section's parameter rather than holding its value,
    // because the length is itself sent as an operand.
    struct Section {
        long long f = 0, n = 0, m = 0, p = 0;
        KT_REALPARAMETER* h = nullptr;
    };
    // The sections in order; a missing one fails the pass.
    auto eachSection = [&](auto&& body) {
        const int count = x.read(d->NUMSECTIONS);
        // A count below 1 states nothing. Testing x.failed on each turn ends the walk as soon as a
        // body has failed, so a large section count is not worked through for nothing.
        for (int s = 1; s <= count && !x.failed; ++s) {
            KT_SECTIONDATAMODEL* sec = kt::at(sections, s);
            if (!sec) return x.fail();
            Section c;
            c.f = x.read(sec->FIRSTNODE);
            c.n = x.read(sec->NUMELEMENTS);
            c.m = x.read(sec->NUMFINITEELEMENTS);
            c.p = x.read(d->NUMPOLYPOINTS);
            // What h measures depends on the method's stencils. Statement 40 has 2 * DDX * h =
            // VALUE(i+1) - VALUE(i-1), so h is one interval; statement 81 has DDX(i+1) * h =
            // VALUE(i+2) - VALUE(i), so there h spans the whole element.
            c.h = &sec->ELEMENTLENGTH;
            body(s, c);
        }
    };
    auto lookup = [&](int operand, long long node, const Section& c) -> KT_VarParam* {
        // A node past the int range becomes INT_MAX instead of wrapping onto a low number that
        // might exist: f + n = 4000000000 is looked up as 2147483647.
        const int at = kt::SaturatedInt(node);
        switch (operand) {
        case kValue: return kt::at(values, at);
        case kDdx: return kt::at(DDX, at);
        case kD2dx2: return kt::at(D2DX2, at);
        case kIdx: return kt::at(IDX, at);
        case kDirection: return kt::at(DIRECTION, at);
        // Reached for h, whose node number plays no part. An operand added to the list without a
        // case of its own would also end here and be sent as the element length.
        default: return c.h;
        }
    };
    // The operands of statement k at node i of section c, in the order it sends them; false
    // (the pass failed) when one is not there.
    auto gather = [&](int k, long long i, const Section& c, KT_VarParam** operands) {
        // The caller's array must have room for kMaxOperands pointers. It is filled from the front
        // in token order, the order in which the program expects its operands.
        const Program& program = kStatements[k].program;
        int o = 0;
        for (int t = 0; t < program.size; ++t) {
            const kt::stencil::Token& token = program.tokens[t];
            if (token.kind != kt::stencil::Kind::Operand) continue;
            // token.node is resolved against i, f and n: in statement 27 with f = 10 and n = 5,
            // DDX(f+n) becomes node 15 and VALUE(f+n-1) node 14, whatever i is.
            KT_VarParam* v = lookup(token.operand, token.node.at(i, c.f, c.n), c);
            if (!v) {
                x.fail();
                // Entries before the missing operand are already written, so the array must not be
                // used after a false return.
                return false;
            }
            operands[o++] = v;
        }
        return true;
    };
    // One instance of statement k at node i of section c.
    auto state = [&](int k, long long i, const Section& c) {
        KT_VarParam* operands[kt::stencil::kMaxOperands];
        // Once the pass has failed nothing more is looked up, so a single missing node does not
        // lead to a string of further misses from the statements after it.
        if (x.failed || !gather(k, i, c, operands)) return;
        // operands lives on this call's stack, so the pointers must be consumed before state
        // returns; the program itself is static.
        x.eq(kStatements[k].name, kt::stencil::Sent{{}, &kStatements[k].program, operands});
    };
    auto range = [&](int k, long long from, long long to, const Section& c) {
        // An empty range, with to below from, is normal: short sections rely on it to drop their
        // middle nodes.
        for (long long i = from; i <= to && !x.failed; ++i) state(k, i, c);
    };
    // A direction-dependent node: the blend under smoothing, else the pair on DIRECTION(i) >= 0.
    auto directed = [&](int blend, int then, long long i, const Section& c) {
        // Needed although state tests the flag too, because the smoothing option and the direction
        // are read before state is reached.
        if (x.failed) return;
        // The blend weights both stencils by DIRECTION(i): 1 leaves the first bracket, 0 the
        // second, and 0.25 takes a quarter of the first and three quarters of the second. It is a
        // single equation with no condition.
        if (Is(x.read(d->USESMOOTHING), "Yes")) return state(blend, i, c);
        // Both arms are checked before either is sent.
        KT_VarParam* direction = lookup(kDirection, i, c);
        // Scratch space only: the second gather overwrites the first, and each arm gathers its own
        // operands again in state. The point is to fail before x.cond opens, not with one arm sent
        // and the other missing.
        KT_VarParam* probe[kt::stencil::kMaxOperands];
        if (!direction) return x.fail();
        if (!gather(then, i, c, probe) || !gather(then + 1, i, c, probe)) return;
        // The test is on the sign, so the default 1.0 and also 0 take the THEN statement and -1
        // takes the ELSE one. In the blend, by contrast, 0 selects the second stencil.
        x.cond(
            ConditionOf(then), kt::op::Ge(direction, 0), [&] { state(then, i, c); }, [&] { state(then + 1, i, c); });
    };
    auto directedRange = [&](int blend, int then, long long from, long long to, const Section& c) {
        for (long long i = from; i <= to && !x.failed; ++i) directed(blend, then, i, c);
    };
    // Statements at the first node of every finite element, in table order per element.
    auto elements = [&](const Section& c, auto&& body) {
        // Elements are p + 1 intervals long, so with f = 0, p = 2 and m = 3 they start at nodes 0,
        // 3 and 6. A stencil set that fills i+1 to i+q leaves no gap or overlap only when p + 1
        // equals q.
        for (long long k = 1; k <= c.m && !x.failed; ++k) body(c.f + (k - 1) * (c.p + 1));
    };
    auto block = [&](const char* method, auto&& body) {
        // Each method has its own statement and reads the method name inside it. As the names
        // differ, at most one block does any work, and an unlisted method states no derivatives or
        // integrals beyond IDX(0).
        x.stmt([&] {
            if (Is(x.read(d->DISCRETIZATIONMETHOD), method)) body();
        });
    };

    x.stmt([&] {
        // IDX(i) holds the share of the interval that ends at node i, not a running total, and no
        // interval ends at node 0. An empty Section will do because statement 1 refers to neither
        // f, n nor h.
        if (integrals) state(1, 0, Section{});
    });

    block("BFD1", [&] {
        if (U > 0)
            eachSection([&](int s, const Section& c) {
                // Only the first section states its first node. Where sections join, that node is
                // the last one of the section before and has had its derivative from there.
                if (s == 1) state(2, c.f, c);
                // Both arms reach one node to either side, so every interior node fits. With n = 1
                // the range is empty and only the end statements remain.
                directedRange(3, 4, c.f + 1, c.f + c.n - 1, c);
                // No node of the section lies beyond f + n, so the difference looks back here
                // whatever the direction.
                state(6, c.f + c.n, c);
            });
        if (U > 1)
            eachSection([&](int s, const Section& c) {
                range(7, c.f + 1, c.f + c.n - 1, c);
                // The section before has already given DDX at the joint from its own side. Stating
                // it again from this side, with this section's h, makes the two slopes agree;
                // D2DX2 is not stated at the joint.
                if (s != 1) state(8, c.f, c);
            });
        // Trapezoidal rule, each interval's integral stored at its right-hand node: values 2 and 4
        // with h = 0.1 give IDX(i+1) = 0.3.
        if (integrals) eachSection([&](int, const Section& c) { range(9, c.f, c.f + c.n - 1, c); });
    });

    block("BFD2", [&] {
        if (U > 0)
            eachSection([&](int s, const Section& c) {
                if (s == 1) state(10, c.f, c);
                // The full backward stencil needs i-2, which at f + 1 would fall before the
                // section, so the forward-flow arm is a central difference here. The other arm
                // keeps its three-point forward form.
                directed(11, 12, c.f + 1, c);
                // Both arms reach two nodes, hence the bounds. With f = 0 and n = 6 nodes 2 to 4
                // are stated here, node 1 by the line above and node 5 by the line below.
                directedRange(14, 15, c.f + 2, c.f + c.n - 2, c);
                // Mirror case of f + 1: the forward stencil would need f + n + 1, so the
                // reverse-flow arm becomes the central difference.
                directed(17, 18, c.f + c.n - 1, c);
                state(20, c.f + c.n, c);
            });
        if (U > 1)
            eachSection([&](int s, const Section& c) {
                range(21, c.f + 1, c.f + c.n - 1, c);
                if (s != 1) state(22, c.f, c);
            });
        if (integrals)
            eachSection([&](int, const Section& c) {
                // A parabola through three nodes gives one integral per interval. The weights of
                // 23 are (5 + 8 - 1) / 12 = 1, so a constant value integrates to value times h.
                // The pair fills i+1 and i+2, so it tiles the section when p is 1.
                elements(c, [&](long long i) {
                    state(23, i, c);
                    state(24, i, c);
                });
            });
    });

    block("FFD1", [&] {
        if (U > 0)
            eachSection([&](int s, const Section& c) {
                if (s == 1) state(25, c.f, c);
                // Same formula as statement 25, but kept apart because node f is skipped in later
                // sections while these nodes are not.
                range(26, c.f + 1, c.f + c.n - 1, c);
                state(27, c.f + c.n, c);
            });
        if (U > 1)
            eachSection([&](int s, const Section& c) {
                range(28, c.f + 1, c.f + c.n - 1, c);
                if (s != 1) state(29, c.f, c);
            });
        if (integrals) eachSection([&](int, const Section& c) { range(30, c.f, c.f + c.n - 1, c); });
    });

    // FFD2 and CFD2 differ only in their first-derivative statements.
    auto secondOrder = [&](int first) {
        // The second-derivative row anchors the rest: 35 is followed by joint slope 36 and
        // integrals 37 and 38, and 42 by 43, 44 and 45. Both groups must keep this layout for the
        // d2 offsets to hold.
        const int d2 = first == 31 ? 35 : 42;
        if (U > 0)
            eachSection([&](int s, const Section& c) {
                if (first == 31) {
                    if (s == 1) state(31, c.f, c);
                    // The forward stencil reaches i+2, so it stops at f + n - 2; the last two
                    // nodes use a central and a backward difference instead.
                    range(32, c.f + 1, c.f + c.n - 2, c);
                    state(33, c.f + c.n - 1, c);
                    state(34, c.f + c.n, c);
                } else {
                    if (s == 1) state(39, c.f, c);
                    range(40, c.f + 1, c.f + c.n - 1, c);
                    state(41, c.f + c.n, c);
                }
            });
        if (U > 1)
            eachSection([&](int s, const Section& c) {
                range(d2, c.f + 1, c.f + c.n - 1, c);
                // Joint slope from this section's side, as in BFD1 but with the three-point
                // forward stencil.
                if (s != 1) state(d2 + 1, c.f, c);
            });
        if (integrals)
            eachSection([&](int, const Section& c) {
                elements(c, [&](long long i) {
                    state(d2 + 2, i, c);
                    state(d2 + 3, i, c);
                });
            });
    };
    block("FFD2", [&] { secondOrder(31); });
    block("CFD2", [&] { secondOrder(39); });

    // CFD4 and UBFD4 share their integrals; their derivative statements differ.
    auto fourPointIntegrals = [&](int first) {
        if (integrals)
            eachSection([&](int, const Section& c) {
                elements(c, [&](long long i) {
                    // The four rows integrate one quartic over the four intervals of an element,
                    // filling i+1 to i+4; they tile the section when p is 3. The factor is 1/720,
                    // and the weights of 55 add up to 251 + 646 - 264 + 106 - 19 = 720.
                    for (int k = first; k < first + 4; ++k) state(k, i, c);
                });
            });
    };
    block("CFD4", [&] {
        if (U > 0)
            eachSection([&](int s, const Section& c) {
                if (s == 1) state(46, c.f, c);
                // The central five-point stencil needs two nodes on either side, so the two nodes
                // at each end have skewed stencils of their own. These hold for all sections; only
                // the one at f is limited to the first.
                state(47, c.f + 1, c);
                range(48, c.f + 2, c.f + c.n - 2, c);
                state(49, c.f + c.n - 1, c);
                state(50, c.f + c.n, c);
            });
        if (U > 1)
            eachSection([&](int s, const Section& c) {
                state(51, c.f + 1, c);
                // For the same reach as in the first derivative, f + 1 and f + n - 1 have skewed
                // forms. D2DX2 is left unstated at f and f + n.
                range(52, c.f + 2, c.f + c.n - 2, c);
                state(53, c.f + c.n - 1, c);
                if (s != 1) state(54, c.f, c);
            });
        fourPointIntegrals(55);
    });

    block("UBFD4", [&] {
        if (U > 0)
            eachSection([&](int s, const Section& c) {
                if (s == 1) state(59, c.f, c);
                state(60, c.f + 1, c);
                // The biased stencil for forward flow reaches back to i-3, which does not exist at
                // f + 2, so that arm is central while the reverse arm keeps its bias towards i+3.
                directed(61, 62, c.f + 2, c);
                // The arms together span i-3 to i+3. With f = 0 and n = 8 the statements fall as
                // 59 at node 0, 60 at 1, 61 to 63 at 2, 64 to 66 at 3 to 5, 67 to 69 at 6, 70 at 7
                // and 71 at 8.
                directedRange(64, 65, c.f + 3, c.f + c.n - 3, c);
                directed(67, 68, c.f + c.n - 2, c);
                state(70, c.f + c.n - 1, c);
                state(71, c.f + c.n, c);
            });
        if (U > 1)
            eachSection([&](int s, const Section& c) {
                state(72, c.f + 1, c);
                state(73, c.f + 2, c);
                // Statement 74 reaches back to i-3 and so can start only at f + 3; f + 1 and f + 2
                // need their own forms. None of the second derivatives depends on DIRECTION.
                range(74, c.f + 3, c.f + c.n - 1, c);
                if (s != 1) state(75, c.f, c);
            });
        fourPointIntegrals(76);
    });

    // Collocation: one section loop holds all three parts; each element states at its first node.
    auto collocation = [&](const char* method, int first, int points) {
        block(method, [&] {
            // Row numbers follow from first and points. For OCFE3, 87 and 2 give derivatives 88 to
            // 90, continuity 91, seconds 92 and 93, and quadrature 94 to 96. The rows of a method
            // must stay contiguous and in this order.
            const int derivatives = first + 1, continuity = first + points + 2, seconds = continuity + 1;
            const int quadrature = seconds + points;
            eachSection([&](int s, const Section& c) {
                if (U > 0) {
                    if (s == 1) state(first, c.f, c);
                    elements(c, [&](long long i) {
                        // Covers the interior points and the element's last node, i+1 to
                        // i+points+1. That last node starts the next element, so only the very
                        // first node needs the separate statement above.
                        for (int k = 0; k <= points; ++k) state(derivatives + k, i, c);
                    });
                }
                if (U > 1)
                    elements(c, [&](long long i) {
                        // The element before has already set DDX(i); this second equation from the
                        // new element makes the slope continuous, and node 0 has no element before
                        // it. It asks for K, so when U alone was raised to 2 the second
                        // derivatives are stated without it.
                        if (i != 0 && K == 2) state(continuity, i, c);
                        // Only the interior points i+1 to i+points get a second derivative; the
                        // element's two end nodes do not.
                        for (int k = 0; k < points; ++k) state(seconds + k, i, c);
                    });
                if (integrals)
                    elements(c, [&](long long i) {
                        // One integral per interval, the last ending on the element's final node.
                        // For OCFE2 the weights of each row add up to 0.5, half an element, since
                        // h is the element's full length here.
                        for (int k = 0; k <= points; ++k) state(quadrature + k, i, c);
                    });
            });
        });
    };
    // The last argument is the number of interior points, one less than the digit in the name. It
    // must match the domain's p: the rows reach i+points+1 while elements step by p + 1.
    collocation("OCFE2", 80, 1);
    collocation("OCFE3", 87, 2);
    collocation("OCFE4", 97, 3);
}

// The template's body is in a source file, so other units can link only against the instances
// named here; a further pass type needs a line of its own.
template void KT_DISTRIBUTION1DREV::EquationSection(kt::CountPass<KT_DISTRIBUTION1DREV>&);
template void KT_DISTRIBUTION1DREV::EquationSection(kt::SymbolicPass<KT_DISTRIBUTION1DREV>&);
