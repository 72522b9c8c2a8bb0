// The 60 procedure declaration classes against a second, hand-kept table of what the callers expect:
// template arguments, argument kinds, dimensions and write-back flags, names, hooks, mode and list.
// The class list comes from procedures.def; the expected values never do, so a slip in one table
// shows up as a disagreement instead of being copied into both.
#include "kt_procedures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace {

// One expected class. Kinds in the callers' compact notation: I integer, R real, S string; a digit
// or [digit] after the letter is the number of array dimensions; ×n repeats; ° marks an input that
// is never written back. writeBack is "all", a 0/1 string over the inputs, or "°" for "read the marks".
// Flags: D own derivative hooks, A always called, P own Precall, L takes a component list.
struct Row {
    const char* cls;
    const char* entry;
    const char* library;
    int nIn, nOut, nDims, k;
    int mode;  // -1: no model of the library constructs the class
    const char* flags;
    const char* inputs;
    const char* writeBack;
    const char* outputs;
};

// clang-format off
const Row kRows[] = {
    // Constructed by the kinetics, column, drum, reactor, pipe and relief models.
    {"KTProc_PUSRVAL",      "XR55IF_spvalve",      "Corvane", 7, 1, 2, 2, 0,  "-",
     "I R[1] R[1] R R R I", "1111111", "R"},
    {"KTProc_PENTH_MOLAR",  "XR55IF_spenth_molar", "Corvane", 3, 1, 1, 1, 0,  "L",
     "R R I", "000", "R[1]"},
    {"KTProc_PKOLKUSER",    "XR55IF_spkolkuser",   "Corvane", 28, 1, 8, 1, 50, "L",
     "I S S R R R R[1] R R[2] R[1] R[1] I I I R[1] R[1] I I I R R R I I R R R R", "all", "R[1]"},
    {"KTProc_PRKUSR",       "XR55IF_sprkusr",      "Corvane", 25, 1, 8, 1, 50, "L",
     "S S R R R R R[1] R R[2] R[1] R[1] I I I R[1] R[1] I I I R R R R R I", "all", "R[1]"},
    {"KTProc_PRKUSR1",      "XR55IF_sprkusr1",     "Corvane", 27, 1, 8, 1, 50, "L",
     "S S I R R R R R R[1] R R[2] R[1] R[1] I I I R[1] R[1] I I I R R R R R I", "all", "R[1]"},
    {"KTProc_PRKUSR2",      "XR55IF_sprkusr2",     "Corvane", 29, 1, 10, 1, 50, "L",
     "S S I R R R R R R[1] R[1] R[1] R R[2] R[1] R[1] I I I R[1] R[1] I I I R R R R R I", "all", "R[1]"},
    {"KTProc_PRKUSR3",      "XR55IF_sprkusr3",     "Corvane", 30, 1, 11, 1, 50, "L",
     "S S I R R R R R R[1] R[1] R[1] R[1] R R[2] R[1] R[1] I I I R[1] R[1] I I I R R R R R I", "all", "R[1]"},
    {"KTProc_PRPUSR",       "XR55IF_sprpusr",      "Corvane", 29, 1, 8, 2, 50, "L",
     "S S I R R R R R R R R[1] R R[2] R[1] R[1] I I I R[1] R[1] I I I R R R R R I", "all", "R[1]"},
    {"KTProc_PDIVIDE",      "XR55IF_spdivi",       "Vornel",  2, 1, 0, 1, 20, "D",
     "R R", "11", "R"},
    {"KTProc_PMINRAMP",     "XR55IF_spminrmp",     "Vornel",  3, 1, 0, 1, 0,  "D",
     "R R R", "111", "R"},
    {"KTProc_PMINRAMPA",    "XR55IF_spminarm",     "Vornel",  4, 1, 0, 1, 0,  "D",
     "R R R R", "1111", "R"},
    {"KTProc_PQSPEC",       "XR55IF_spqspc",       "Vornel",  5, 1, 0, 1, 5,  "D A",
     "R R R R R", "11111", "R"},
    {"KTProc_PCHAIRX",      "XR55IF_spchrx",       "Vornel",  8, 2, 0, 1, 5,  "D A",
     "R R R R R R R I", "01110110", "R R"},
    {"KTProc_PL12CHAIRX",   "XR55IF_spl12x",       "Vornel",  7, 2, 0, 1, 5,  "D A",
     "R R R R R R R", "0111111", "R R"},
    {"KTProc_PLEVVES",      "XR55IF_splevv",       "Vornel",  5, 1, 0, 1, 0,  "D",
     "R R R S S", "11111", "R"},
    {"KTProc_PHYDRAP",      "XR55IF_sphydrp",      "Corvane", 16, 10, 0, 1, 10, "-",
     "S I I I I R R R R R R R R R R R", "all", "R R R R R R R R R R"},
    {"KTProc_PHYDRA",       "XR55IF_sphydr",       "Corvane", 15, 10, 0, 1, 10, "-",
     "S I I I R R R R R R R R R R R", "all", "R R R R R R R R R R"},
    {"KTProc_PRDKUS3",      "XR55IF_SPRDKUS3",     "Corvane", 24, 1, 10, 1, 10, "L",
     "S I R R R R R R R[1] R[1] R[1] R[2] I R R I R R R[1] R[1] R[1] R[1] I I", "all", "R[1]"},
    {"KTProc_PRDKUSR",      "XR55IF_sprdkusr",     "Corvane", 21, 1, 9, 1, 10, "L",
     "S I R R R R R[1] R[1] R[2] I R R I R R R[1] R[1] R[1] R[1] I I", "all", "R[1]"},
    {"KTProc_PVTVOL",       "XR55IF_spvtvol",      "Vornel",  3, 1, 0, 1, 0,  "D L",
     "R R S", "111", "R"},
    {"KTProc_PRPUSR1",      "XR55IF_sprpusr1",     "Corvane", 31, 1, 8, 2, 50, "L",
     "S S I R I R R R R R R R R[1] R R[2] R[1] R[1] I I I R[1] R[1] I I I R R R R R I", "all", "R[1]"},
    {"KTProc_PRPUSR2",      "XR55IF_sprpusr2",     "Corvane", 33, 1, 10, 2, 50, "L",
     "S S I R I R R R R R R R R[1] R[1] R[1] R R[2] R[1] R[1] I I I R[1] R[1] I I I R R R R R I", "all", "R[1]"},

    // Constructed by the plug-flow, machine, relief, pipe and fire-case models.
    {"KTProc_PRPUSR3",              "XR55IF_sprpusr3",       "Corvane", 34, 1, 11, 2, 50,  "L",
     "S×2 I R I R×7 R1×4 R R2 R1×2 I×3 R1×2 I×3 R×5 I", "°", "R1"},
    {"KTProc_PRPQFLUX_USER",        "XR55IF_sprpqflux_user", "Corvane", 38, 1, 5, 2, 50,   "L",
     "S I R×5 R1 R×7 R1 R×7 R1 R×10 R1×2 I×2", "°", "R"},
    {"KTProc_PPUMPCURVE",           "XR55IF_sppumpcurve",    "Corvane", 11, 1, 8, 1, 500,  "D P",
     "S I×2 I1 R R1 R2×3 R S", "°", "R"},
    {"KTProc_PSIMPSON_INTEGRATION", "XR55IF_psimpint",       "Corvane", 7, 3, 0, 1, 0,     "-",
     "R×4 R°×3", "°", "R×3"},
    {"KTProc_PDIENER_INTEGRATION",  "XR55IF_pdienerint",     "Corvane", 11, 3, 0, 1, 0,    "-",
     "R×4 R°×7", "°", "R×3"},
    {"KTProc_PVISCCORR",            "XR55IF_spvisccorr",     "Corvane", 1, 1, 0, 1, 0,     "-",
     "R°", "°", "R"},
    {"KTProc_PPIPINT",              "XR55IF_SPPINT",         "Corvane", 15, 3, 0, 2, 0,    "-",
     "R×13 S×2", "°", "R×3"},
    {"KTProc_PPIPINT3",             "XR55IF_SPPINT3",        "Corvane", 18, 3, 0, 2, 0,    "-",
     "R×16 S×2", "°", "R×3"},
    {"KTProc_PPIPMOM",              "XR55IF_SPPMOM",         "Corvane", 17, 2, 0, 2, 0,    "P",
     "R×15 S×2", "°", "R×2"},
    {"KTProc_PPSONICH",             "XR55IF_SPPSONH",        "Corvane", 5, 1, 1, 1, 10,    "L",
     "R×2 R1 R I", "°", "R"},
    {"KTProc_PPSONICHP",            "XR55IF_SPPSONHP",       "Corvane", 8, 1, 2, 1, 10,    "L",
     "R×2 R1 R I R R1 R", "°", "R"},
    {"KTProc_PPIPCBR",              "XR55IF_SPPCBR",         "Corvane", 2, 1, 0, 2, 0,     "-",
     "R×2", "°", "R"},
    {"KTProc_PPSONIC",              "XR55IF_SPPSON",         "Corvane", 5, 1, 1, 1, 10,    "L",
     "R×2 R1 R I", "°", "R"},
    {"KTProc_PWETAREAVES",          "XR55IF_spwav",          "Vornel",  5, 1, 0, 1, 0,     "D",
     "R×3 S×2", "°", "R"},
    {"KTProc_PPCURVE",              "XR55IF_sppcurve",       "Corvane", 14, 3, 10, 1, 500, "D P",
     "S I×2 I1 S R R1 R2×3 R1×2 R S", "°", "R×3"},

    // Exported for other model libraries; no model here constructs them.
    {"KTProc_PCONV",        "XR55IF_SPPCONV",       "Corvane", 14, 11, 0, 2, -1, "-",   "R×14", "°", "R×11"},
    {"KTProc_PCRIT_PRESS",  "XR55IF_GPICRP",        "Corvane", 2, 1, 1, 1, -1,   "L",   "R1 I", "°", "R"},
    {"KTProc_PCRIT_TEMP",   "XR55IF_GPICRT",        "Corvane", 2, 1, 1, 1, -1,   "L",   "R1 I", "°", "R"},
    {"KTProc_PDISTL_FACT",  "XR55IF_sprecv",        "Corvane", 2, 1, 2, 1, -1,   "D",   "R1 I°", "°", "R1"},
    {"KTProc_PDISTL_FEED",  "XR55IF_spdisf",        "Corvane", 6, 2, 7, 2, -1,   "-",   "R1×2 R R1×3", "°", "R1×2"},
    {"KTProc_PDISTL_QUAL",  "XR55IF_spqual",        "Corvane", 5, 1, 0, 1, -1,   "D",   "R×5", "°", "R"},
    {"KTProc_PDPCONST",     "XR55IF_SPDPCONST",     "Corvane", 19, 1, 0, 2, -1,  "-",   "R×17 S×2", "°", "R"},
    {"KTProc_PDPDZFR",      "XR55IF_SPDPDZFR",      "Corvane", 19, 1, 0, 2, -1,  "-",   "R×17 S×2", "°", "R"},
    {"KTProc_PEFFP",        "XR55IF_speffp",        "Corvane", 3, 1, 0, 1, -1,   "D",   "R×3", "°", "R"},
    {"KTProc_PFKCALC",      "XR55IF_SPFKCAL",       "Corvane", 4, 1, 1, 1, -1,   "L",   "R×2 R1 I", "°", "R"},
    {"KTProc_PHLD",         "XR55IF_SPHLD",         "Corvane", 13, 1, 0, 2, -1,  "-",   "R×12 S", "°", "R"},
    {"KTProc_PLIMIT_ABS",   "XR55IF_splim_abs",     "Corvane", 3, 1, 0, 1, -1,   "D",   "R R°×2", "°", "R"},
    {"KTProc_PMIN",         "XR55IF_sppmin",        "Corvane", 2, 1, 1, 1, -1,   "D",   "R1 I", "°", "R"},
    {"KTProc_PMULT2D",      "XR55IF_spmatr",        "Corvane", 2, 1, 4, 1, -1,   "D",   "R2 R1", "°", "R1"},
    {"KTProc_PPROD",        "XR55IF_spprod",        "Corvane", 2, 1, 4, 2, -1,   "-",   "R1 R2", "°", "R1"},
    {"KTProc_PPROD1",       "XR55IF_spprd1",        "Corvane", 2, 1, 2, 2, -1,   "-",   "R1×2", "°", "R"},
    {"KTProc_PPSPEC",       "XR55IF_sppspc",        "Corvane", 4, 1, 0, 1, -1,   "D",   "R×4", "°", "R"},
    {"KTProc_PRAMP",        "XR55IF_spramp",        "Corvane", 5, 1, 0, 1, -1,   "D",   "R R°×4", "°", "R"},
    {"KTProc_PRFAC",        "XR55IF_sprfac",        "Corvane", 2, 1, 2, 2, -1,   "-",   "R1×2", "°", "R"},
    {"KTProc_PGFEMIN",      "XR55IF_gfemin",        "Corvane", 10, 4, 6, 1, -1,  "L",
     "S I R×3 R1 R×3 S", "°", "R1 R2 R1×2"},
    {"KTProc_PRPDPDZ_USER", "XR55IF_sprpdpdz_user", "Corvane", 47, 3, 6, 2, -1,  "L",
     "S I×2 R×12 R1 R×7 R1 R×7 R1 R×11 R1×2 I×2", "°", "R×2 R1"},
    {"KTProc_PRPHLD_USER",  "XR55IF_sprphld_user",  "Corvane", 25, 1, 3, 2, -1,  "L",
     "S R×7 R1 R×12 R1×2 I×2", "°", "R"},
    {"KTProc_PSQRT",        "XR55IF_spsqrt",        "Corvane", 1, 1, 0, 1, -1,   "D",   "R", "°", "R"},
};
// clang-format on

void PrintTo(const Row& r, std::ostream* os)
{
    *os << r.cls;
}

bool HasFlag(const Row& r, char f)
{
    return std::strchr(r.flags, f) != nullptr;
}

// Arguments of one side, expanded: one entry per argument.
struct Layout {
    std::vector<int> types;
    std::vector<int> dims;
    std::vector<bool> written;  // inputs only: false where marked °
    std::string error;
};

// Parses "S×2 I R1 R[2] R°×3" into one entry per argument.
Layout ParseKinds(std::string_view text)
{
    Layout out;
    constexpr std::string_view kTimes = "×", kDegree = "°";
    size_t i = 0;
    auto fail = [&](const std::string& why) {
        out.error = why + " at offset " + std::to_string(i) + " of \"" + std::string(text) + "\"";
        return out;
    };
    auto number = [&]() {
        int n = -1;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') n = (n < 0 ? 0 : n * 10) + (text[i++] - '0');
        return n;
    };
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        int type = text[i] == 'I' ? 2 : text[i] == 'R' ? 4 : text[i] == 'S' ? 5 : 0;
        if (type == 0) return fail("unknown kind");
        ++i;
        int dims = 0;
        if (i < text.size() && text[i] == '[') {
            ++i;
            dims = number();
            if (dims < 0 || i >= text.size() || text[i] != ']') return fail("bad [dims]");
            ++i;
        } else if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            dims = number();
        }
        bool written = true;
        if (text.substr(i).starts_with(kDegree)) {
            written = false;
            i += kDegree.size();
        }
        int repeat = 1;
        if (text.substr(i).starts_with(kTimes)) {
            i += kTimes.size();
            repeat = number();
            if (repeat < 1) return fail("bad repeat");
        }
        if (i < text.size() && text[i] != ' ') return fail("junk after kind");
        for (int r = 0; r < repeat; ++r) {
            out.types.push_back(type);
            out.dims.push_back(dims);
            out.written.push_back(written);
        }
    }
    return out;
}

// What a row says, expanded over all arguments.
struct Expanded {
    std::vector<int> types, dims;  // inputs then outputs
    std::vector<bool> isVar;       // inputs
    std::string error;
};

Expanded Expand(const Row& r)
{
    Expanded e;
    Layout in = ParseKinds(r.inputs), out = ParseKinds(r.outputs);
    if (!in.error.empty() || !out.error.empty()) {
        e.error = in.error + out.error;
        return e;
    }
    e.types = in.types;
    e.types.insert(e.types.end(), out.types.begin(), out.types.end());
    e.dims = in.dims;
    e.dims.insert(e.dims.end(), out.dims.begin(), out.dims.end());
    std::string_view wb = r.writeBack;
    if (wb == "°") {
        e.isVar = in.written;
    } else if (wb == "all") {
        e.isVar.assign(in.types.size(), true);
    } else {
        for (char c : wb) e.isVar.push_back(c == '1');
        if (wb.find_first_not_of("01") != std::string_view::npos) e.error = "bad write-back flags";
    }
    return e;
}

// What a class says about itself.
struct Actual {
    std::string cls;
    int nIn = 0, nOut = 0, nDims = 0, k = 0;
    bool selfAndBase = false;  // derives from the template over itself and KT_ProcedureType_F
    int inputArgs = 0, outputArgs = 0, totalArgs = 0;
    std::vector<int> types, dims;
    std::vector<bool> isVar;
    std::string entry, library;
    int mode = 0;
    bool returnsDerivatives = false, ownReturnsDerivatives = false, ownCreate = false, ownNegate = false;
    bool ownAlwaysCall = false, alwaysCall = false;
    bool ownPrecall = false;
    bool takesList = false, listKept = false;
};

template <class P, int I, int O, int D, class B, int K>
constexpr std::array<int, 4> Args(const KT_ProcedureTemplate<P, I, O, D, B, K>*)
{
    return {I, O, D, K};
}

template <class Self, class P, int I, int O, int D, class B, int K>
constexpr bool SelfAndBase(const KT_ProcedureTemplate<P, I, O, D, B, K>*)
{
    return std::is_same_v<Self, P> && std::is_same_v<B, KT_ProcedureType_F>;
}

// True when &P::f names a member function that P declares itself.
template <class P, class M>
constexpr bool DeclaredBy(M)
{
    return false;
}
template <class P, class C, class R, class... A>
constexpr bool DeclaredBy(R (C::*)(A...))
{
    return std::is_same_v<C, P>;
}
template <class P, class C, class R, class... A>
constexpr bool DeclaredBy(R (C::*)(A...) const)
{
    return std::is_same_v<C, P>;
}

std::string Text(const char* s)
{
    return s ? std::string(s) : std::string("<null>");
}

template <class P>
Actual Describe(const char* cls)
{
    Actual a;
    a.cls = cls;
    constexpr auto args = Args(static_cast<const P*>(nullptr));
    a.nIn = args[0];
    a.nOut = args[1];
    a.nDims = args[2];
    a.k = args[3];
    a.selfAndBase = SelfAndBase<P>(static_cast<const P*>(nullptr));
    a.inputArgs = P::InputArgs();
    a.outputArgs = P::OutputArgs();
    a.totalArgs = P::TotalArgs();
    for (int i = 0; i < a.nIn + a.nOut; ++i) {
        a.types.push_back(P::Type(i));
        a.dims.push_back(P::Dimensions(i));
    }
    for (int i = 0; i < a.nIn; ++i) a.isVar.push_back(P::IsVariableInput(i));
    a.mode = kt::ProcedureMode<P>::value;

    a.returnsDerivatives = P::ReturnsDerivatives();
    a.ownReturnsDerivatives = &P::ReturnsDerivatives != &KT_ProcedureType::ReturnsDerivatives;
    a.ownCreate = DeclaredBy<P>(&P::CreateDerivatives);
    a.ownNegate = DeclaredBy<P>(&P::NegateDerivatives);
    a.ownAlwaysCall = &P::AlwaysCall != &KT_ProcedureType::AlwaysCall;
    a.alwaysCall = P::AlwaysCall();
    a.ownPrecall = !std::is_same_v<decltype(&P::Precall), int (KT_ProcedureType::*)(bool)>;

    const int mode = a.mode < 0 ? 0 : a.mode;
    if constexpr (std::is_constructible_v<P, bool, int, KT_COMPONENTLISTNAME*>) {
        a.takesList = true;
        KT_COMPONENTLISTNAME list;
        P proc(true, mode, &list);
        a.listKept = proc.ComponentListName() == &list;
        a.entry = Text(proc.ProcedureName());
        a.library = Text(proc.DLLName());
    } else {
        P proc(true, mode);
        a.listKept = proc.ComponentListName() == nullptr;
        a.entry = Text(proc.ProcedureName());
        a.library = Text(proc.DLLName());
    }
    return a;
}

const std::map<std::string, Actual>& Classes()
{
    static const std::map<std::string, Actual> classes = [] {
        std::map<std::string, Actual> m;
        const Actual all[] = {
#define KT_PROC(NAME, ...) Describe<KTProc_##NAME>("KTProc_" #NAME),
#include "procedures.def"
#undef KT_PROC
        };
        for (const Actual& a : all) m.emplace(a.cls, a);
        return m;
    }();
    return classes;
}

size_t ClassListLength()
{
    size_t n = 0;
#define KT_PROC(NAME, ...) ++n;
#include "procedures.def"
#undef KT_PROC
    return n;
}

template <class T>
std::string Show(const std::vector<T>& v)
{
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) s += (i ? " " : "") + std::to_string(static_cast<int>(v[i]));
    return s;
}

// My own table first: a row that does not add up would make every comparison below meaningless.
TEST(ProcedureDeclarationTable, ExpectedRowsAreWellFormed)
{
    std::set<std::string> names;
    for (const Row& r : kRows) {
        EXPECT_TRUE(names.insert(r.cls).second) << r.cls << ": row given twice";
        Expanded e = Expand(r);
        ASSERT_EQ(e.error, "") << r.cls;
        EXPECT_EQ(static_cast<int>(e.types.size()), r.nIn + r.nOut) << r.cls << ": kinds vs nIn + nOut";
        EXPECT_EQ(static_cast<int>(e.isVar.size()), r.nIn) << r.cls << ": write-back flags vs nIn";
        int sum = 0;
        for (int d : e.dims) sum += d;
        EXPECT_EQ(sum, r.nDims) << r.cls << ": dimensions vs nDims";
    }
    EXPECT_EQ(names.size(), 60u);
}

TEST(ProcedureDeclarationTable, ClassListIsTheSixtyOfTheTable)
{
    std::set<std::string> expected, actual;
    for (const Row& r : kRows) expected.insert(r.cls);
    for (const auto& [name, a] : Classes()) actual.insert(name);
    EXPECT_EQ(ClassListLength(), 60u) << "entries in procedures.def";
    EXPECT_EQ(actual.size(), ClassListLength()) << "procedures.def names a class twice";
    for (const std::string& n : expected) EXPECT_TRUE(actual.count(n)) << n << ": no such class in procedures.def";
    for (const std::string& n : actual) EXPECT_TRUE(expected.count(n)) << n << ": class without an expected row";
}

TEST(ProcedureDeclarationTable, SummaryCounts)
{
    int corvane = 0, vornel = 0, lists = 0, derivatives = 0, always = 0, precall = 0;
    std::set<int> modes;
    for (const auto& [name, a] : Classes()) {
        corvane += a.library == "Corvane";
        vornel += a.library == "Vornel";
        lists += a.takesList;
        derivatives += a.returnsDerivatives && a.ownReturnsDerivatives;
        always += a.ownAlwaysCall;
        precall += a.ownPrecall;
        if (a.mode >= 0) modes.insert(a.mode);
    }
    EXPECT_EQ(corvane, 51);
    EXPECT_EQ(vornel, 9);
    EXPECT_EQ(lists, 23);
    EXPECT_EQ(derivatives, 20);
    EXPECT_EQ(always, 3);
    EXPECT_EQ(precall, 3);
    EXPECT_EQ(modes, (std::set<int>{0, 5, 10, 20, 50, 500}));
}

class ProcedureDeclaration : public ::testing::TestWithParam<Row> {};

// Every field of one class against its row; each failure names the class and the field.
TEST_P(ProcedureDeclaration, MatchesItsRow)
{
    const Row& r = GetParam();
    auto it = Classes().find(r.cls);
    ASSERT_NE(it, Classes().end()) << r.cls << ": not in procedures.def";
    const Actual& a = it->second;
    const Expanded e = Expand(r);
    ASSERT_EQ(e.error, "") << r.cls;
    const std::string c = r.cls;

    EXPECT_TRUE(a.selfAndBase) << c << ": base is not KT_ProcedureTemplate<" << c << ", ..., KT_ProcedureType_F, k>";
    EXPECT_EQ(a.nIn, r.nIn) << c << ": nIn";
    EXPECT_EQ(a.nOut, r.nOut) << c << ": nOut";
    EXPECT_EQ(a.nDims, r.nDims) << c << ": nDims";
    EXPECT_EQ(a.k, r.k) << c << ": k";
    EXPECT_EQ(a.inputArgs, r.nIn) << c << ": InputArgs()";
    EXPECT_EQ(a.outputArgs, r.nOut) << c << ": OutputArgs()";
    EXPECT_EQ(a.totalArgs, r.nIn + r.nOut) << c << ": TotalArgs()";

    EXPECT_EQ(a.entry, r.entry) << c << ": ProcedureName()";
    EXPECT_EQ(a.library, r.library) << c << ": DLLName()";
    EXPECT_EQ(a.mode, r.mode) << c << ": mode";

    const bool d = HasFlag(r, 'D');
    EXPECT_EQ(a.returnsDerivatives, d) << c << ": ReturnsDerivatives()";
    EXPECT_EQ(a.ownReturnsDerivatives, d) << c << ": declares ReturnsDerivatives";
    EXPECT_EQ(a.ownCreate, d) << c << ": declares CreateDerivatives";
    EXPECT_EQ(a.ownNegate, d) << c << ": declares NegateDerivatives";
    EXPECT_EQ(a.ownAlwaysCall, HasFlag(r, 'A')) << c << ": declares AlwaysCall";
    if (a.ownAlwaysCall) {
        EXPECT_TRUE(a.alwaysCall) << c << ": AlwaysCall()";
    }
    EXPECT_EQ(a.ownPrecall, HasFlag(r, 'P')) << c << ": declares Precall";
    EXPECT_EQ(a.takesList, HasFlag(r, 'L')) << c << ": constructor takes a component list";
    EXPECT_TRUE(a.listKept) << c << ": ComponentListName()"
                            << (a.takesList ? " is not the list given" : " is not null");

    const size_t nIn = std::min<size_t>(a.isVar.size(), e.isVar.size());
    EXPECT_EQ(a.isVar.size(), e.isVar.size()) << c << ": IsVariableInput count";
    for (size_t i = 0; i < nIn; ++i)
        EXPECT_EQ(a.isVar[i], e.isVar[i]) << c << ": IsVariableInput(" << i << ")";
    const size_t n = std::min(a.types.size(), e.types.size());
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(a.types[i], e.types[i]) << c << ": Type(" << i << ")";
        EXPECT_EQ(a.dims[i], e.dims[i]) << c << ": Dimensions(" << i << ")";
    }
    if (HasFailure()) {
        ADD_FAILURE() << c << " as declared: Type " << Show(a.types) << " | Dimensions " << Show(a.dims)
                      << " | IsVariableInput " << Show(a.isVar);
    }
}

// What holds for every declaration whatever its row says.
TEST_P(ProcedureDeclaration, Invariants)
{
    auto it = Classes().find(GetParam().cls);
    ASSERT_NE(it, Classes().end()) << GetParam().cls << ": not in procedures.def";
    const Actual& a = it->second;
    const std::string& c = a.cls;
    int sum = 0;
    for (int i = 0; i < a.nIn + a.nOut; ++i) {
        sum += a.dims[i];
        EXPECT_TRUE(a.dims[i] >= 0 && a.dims[i] <= 2) << c << ": Dimensions(" << i << ") = " << a.dims[i];
        EXPECT_TRUE(a.types[i] == 2 || a.types[i] == 4 || a.types[i] == 5) << c << ": Type(" << i << ") = " << a.types[i];
        if (i >= a.nIn) {
            EXPECT_EQ(a.types[i], 4) << c << ": Type(" << i << ") of an output";
        }
    }
    EXPECT_EQ(sum, a.nDims) << c << ": sum of Dimensions vs nDims";
    EXPECT_TRUE(a.entry.starts_with("XR55IF_")) << c << ": ProcedureName() " << a.entry;
    EXPECT_TRUE(a.library == "Corvane" || a.library == "Vornel") << c << ": DLLName() " << a.library;
    EXPECT_TRUE(a.k == 1 || a.k == 2) << c << ": k = " << a.k;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
    return std::string(info.param.cls).substr(std::strlen("KTProc_"));
}

INSTANTIATE_TEST_SUITE_P(All, ProcedureDeclaration, ::testing::ValuesIn(kRows), RowName);

}  // namespace
