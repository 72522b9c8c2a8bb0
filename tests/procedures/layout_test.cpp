// How a procedure call's arguments are laid out, and how its equations are counted and stated.
#include "kt_passes.h"
#include "kt_procedures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using kt::Event;

// A model that only hosts procedure calls.
struct Host : KT_ModelTypeEx {
    KT_COMPONENTLISTNAME* ComponentListName() override { return &list; }
    KT_COMPONENTLISTNAME list;
};

// A base for routines written in C: offsets from 0, string arrays behind a table of addresses.
class CBase : public KT_ProcedureType {
public:
    static int LanguageBaseIndex() { return 0; }
    static bool IsFortran() { return false; }
};

// Declarations of the tests' own, with accessors to what the template keeps.
template <class P, int nIn, int nOut, int nDims, class B>
class Probe : public KT_ProcedureTemplate<P, nIn, nOut, nDims, B, 1> {
public:
    Probe() { this->SetMode(true, 0); }
    const char* ProcedureName() const override { return "XR55IF_probe"; }
    const char* DLLName() const override { return "Corvane"; }
    int DimSize(int i) const { return this->m_anDimSize[i]; }
    int DimCursor() const { return this->m_nDimCursor; }
    int FirstOutputDim() const { return this->m_nFirstOutputDim; }
    int BufferWords() const { return this->m_nBufferWords; }
    bool Sizing() const { return this->m_bSizing; }
};

// Inputs: integer, real vector, string, real matrix, integer constant, real constant;
// outputs: a real and a real vector.
class Mixed : public Probe<Mixed, 6, 2, 4, KT_ProcedureType_F> {
public:
    static bool IsVariableInput(int) { return true; }
    static int Dimensions(int i)
    {
        static const unsigned char d[] = {0, 1, 0, 2, 0, 0, 0, 1};
        return d[i];
    }
    static int Type(int i)
    {
        static const unsigned char t[] = {2, 4, 5, 4, 2, 4, 4, 4};
        return t[i];
    }
};

// A string vector for a C routine, and one real output.
class Strings : public Probe<Strings, 1, 1, 1, CBase> {
public:
    static bool IsVariableInput(int) { return true; }
    static int Dimensions(int i) { return i == 0 ? 1 : 0; }
    static int Type(int i) { return i == 0 ? 5 : 4; }
};

// Two outputs: a scalar, then a vector.
class TwoOutputs : public Probe<TwoOutputs, 1, 2, 1, KT_ProcedureType_F> {
public:
    static bool IsVariableInput(int) { return true; }
    static int Dimensions(int i) { return i == 2 ? 1 : 0; }
    static int Type(int) { return 4; }
};

struct Items {
    KT_INTEGERPARAMETER n;
    KT_REALVARIABLE vec[3];
    KT_STRINGPARAMETER text;
    KT_REALVARIABLE mat[6];  // 2 x 3, first index fastest
    KT_REALVARIABLE out;
    KT_REALVARIABLE outVec[2];
};

void DeclareMixed(Mixed& m, Items& it)
{
    m.Argument(it.n);
    m.Argument();
    m.SetDimensionSize(3);
    for (auto& v : it.vec) m.Element(v);
    m.Argument(it.text);
    m.Argument();
    m.SetDimensionSize(2);
    m.SetDimensionSize(3);
    for (auto& v : it.mat) m.Element(v);
    m.Argument(7);
    m.Argument(2.5);
    m.Argument(it.out);
    m.Argument();
    m.SetDimensionSize(2);
    for (auto& v : it.outVec) m.Element(v);
}

std::vector<const Event*> Events(Event::Kind k)
{
    std::vector<const Event*> out;
    for (const Event& e : kt::GetJournal().events)
        if (e.kind == k) out.push_back(&e);
    return out;
}

class ProcedureLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        kt::ClearJournal();
        m_live = kt::GetAllocStats().live;
    }
    void TearDown() override { EXPECT_EQ(kt::GetAllocStats().live, m_live) << "runtime blocks not given back"; }
    long long m_live = 0;
};

TEST_F(ProcedureLayout, MixedArgumentsTakeWordOffsetsInOrder)
{
    Items it;
    Mixed m;
    DeclareMixed(m, it);
    // Words: integer 1, 3 reals, a 40-character field 5, 2 x 3 reals, two constants 1 each, then the outputs.
    const int offsets[] = {0, 1, 4, 9, 15, 16, 17, 18};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m.GetOffset(i), offsets[i]) << "argument " << i;
        EXPECT_EQ(m.GetOffsets(0)[i], offsets[i] + 1) << "stored with the base index, argument " << i;
    }
    EXPECT_EQ(m.GetOffsets(6), m.GetOffsets(0) + 6);
    EXPECT_EQ(m.BufferWords(), 20);
    EXPECT_EQ(m.FirstOutputDim(), 3);
    const int sizes[] = {3, 2, 3, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.DimSize(i), sizes[i]);
    EXPECT_EQ(m.m_nInputElements, 11);
    EXPECT_EQ(m.m_nInputItems, 13);
    EXPECT_EQ(m.m_nOutputElements, 3);
    EXPECT_EQ(m.m_nSolverInputs, 9) << "the integer and the string are parameters";
    EXPECT_TRUE(m.ByReference(3));
    EXPECT_FALSE(m.ByReference(4));
    EXPECT_EQ(m.GetIntegerArg(4), 7);
    EXPECT_EQ(m.GetRealArg(5), 2.5);

    m.LastArgument();
    EXPECT_FALSE(m.Sizing());
    EXPECT_EQ(m.FirstOutputOffset(), 17);
    EXPECT_EQ(m.KT_ProcedureType::BufferWords(), 20);
    EXPECT_EQ(m.ArgsCapacity(), 14);
    EXPECT_EQ(m.m_nInputElements, 0);

    // The second round fills the element table and leaves the layout as it was.
    DeclareMixed(m, it);
    m.LastArgument();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m.GetOffset(i), offsets[i]);
    EXPECT_EQ(m.DimCursor(), 4);
    EXPECT_EQ(m.m_nSolverInputs, 9) << "counted in the layout round only";
    EXPECT_FALSE(m.ByReference(5));
    EXPECT_EQ(m.GetRealArg(5), 2.5);
    std::vector<const KT_VarParam*> expected{&it.n};
    for (auto& v : it.vec) expected.push_back(&v);
    expected.push_back(&it.text);
    for (auto& v : it.mat) expected.push_back(&v);
    expected.push_back(&it.out);
    for (auto& v : it.outVec) expected.push_back(&v);
    ASSERT_EQ(expected.size(), 14u);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(m.m_ppArgs[i], expected[i]) << "element " << i;
}

TEST_F(ProcedureLayout, EmptyArraysTakeNoWordsAndNoElements)
{
    Items it;
    Mixed m;
    m.Argument(it.n);
    m.Argument();
    m.SetDimensionSize(0);
    m.Argument(it.text);
    m.Argument();
    m.SetDimensionSize(0);
    m.SetDimensionSize(3);
    m.Argument(1);
    m.Argument(1.0);
    m.Argument(it.out);
    m.Argument();
    m.SetDimensionSize(0);
    EXPECT_EQ(m.GetOffset(2), 1);
    EXPECT_EQ(m.GetOffset(4), 6);
    EXPECT_EQ(m.BufferWords(), 9);
    EXPECT_EQ(m.m_nInputElements, 2);
    EXPECT_EQ(m.m_nOutputElements, 1);
}

TEST_F(ProcedureLayout, StringArraysOfCRoutinesStartWithAnAddressTable)
{
    KT_STRINGPARAMETER s[3];
    KT_REALVARIABLE out;
    Strings p;
    auto declare = [&] {
        p.Argument();
        p.SetDimensionSize(3);
        for (auto& x : s) p.Element(x);
        p.Argument(out);
    };
    declare();
    // Three pointer-sized addresses, then three 40-byte fields.
    int table = static_cast<int>((3 * sizeof(char*) + 7) / 8);
    EXPECT_EQ(p.GetOffset(1), table + 15);
    EXPECT_EQ(p.GetOffsets(0)[1], table + 15) << "base index 0";
    p.LastArgument();
    declare();
    p.LastArgument();
    p.InitializeCStrings();
    char* region = reinterpret_cast<char*>(p.m_pdBuffer);
    char** addresses = reinterpret_cast<char**>(region);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(addresses[j], region + 8 * table + 40 * j) << "string " << j;
}

TEST_F(ProcedureLayout, ValveTableOfTenPoints)
{
    KT_INTEGERPARAMETER npts, opt;
    KT_REALPARAMETER posx[10];
    KT_REALVARIABLE xtval[10], pos, lo, hi, out;
    KTProc_PUSRVAL p(true, 0);
    p.Argument(npts);
    p.Argument();
    p.SetDimensionSize(10);
    for (auto& x : posx) p.Element(x);
    p.Argument();
    p.SetDimensionSize(10);
    for (auto& x : xtval) p.Element(x);
    p.Argument(pos);
    p.Argument(lo);
    p.Argument(hi);
    p.Argument(opt);
    p.Argument(out);
    EXPECT_EQ(p.m_nInputElements, 25);
    EXPECT_EQ(p.m_nInputItems, 25);
    EXPECT_EQ(p.m_nOutputElements, 1);
    EXPECT_EQ(p.m_nSolverInputs, 13);
    EXPECT_EQ(p.GetOffset(7), 1 + 10 + 10 + 3 + 1);
}

// ---- equations -------------------------------------------------------------------------

struct Stated {
    std::vector<std::string> names;
    std::vector<int> ordinals;
    int terms = 0;
    int calls = 0;
    const void* heldProc = nullptr;
};

Stated Journalled()
{
    Stated s;
    for (const Event* e : Events(Event::ProcEquation)) s.names.push_back(e->text);
    for (const Event* e : Events(Event::ProcExpr)) s.ordinals.push_back(e->a);
    for (const Event* e : Events(Event::TermVar)) s.terms += e->c;
    auto calls = Events(Event::ProcCall);
    s.calls = static_cast<int>(calls.size());
    if (!calls.empty()) s.heldProc = calls.back()->extra().proc;
    return s;
}

// Runs both passes of one call the way the models do; returns the counting pass's nonzeros.
template <class Proc, class Declare>
int BothPasses(Host& host, Proc* symbolic, Proc& counting, Declare&& declare, int& countedEqns, int& statedEqns,
               const char* name = "KT_Eqn7", int callNumber = 41, int callFlag = 0)
{
    declare(counting);
    countedEqns = 0;
    int nz = counting.NZAndEqnContribution(&host, 3, countedEqns);
    declare(*symbolic);
    symbolic->LastArgument();
    declare(*symbolic);
    symbolic->LastArgument();
    static int p[256], q[256];
    int* pc = p;
    int* qc = q;
    statedEqns = 0;
    EXPECT_EQ(symbolic->CreateEquationsAndSetGroup(3, callNumber, pc, qc, statedEqns, &host, name, callFlag), 0);
    EXPECT_EQ(pc - p, nz) << "nonzeros counted = terms sent with cursors";
    symbolic->Release();
    return nz;
}

template <class Proc, class... A>
Proc* NewProc(A... a)
{
    void* mem = HostNew(sizeof(Proc));
    return ::new (mem) Proc(a...);
}

TEST_F(ProcedureLayout, HydraulicsStatesTenScalarEquations)
{
    Host host;
    KT_STRINGPARAMETER id;
    KT_INTEGERPARAMETER ints[4];
    KT_REALVARIABLE reals[11], outs[10];
    auto declare = [&](KTProc_PHYDRAP& p) {
        p.Argument(id);
        for (auto& x : ints) p.Argument(x);
        for (auto& x : reals) p.Argument(x);
        for (auto& x : outs) p.Argument(x);
    };
    KTProc_PHYDRAP counting(true, 10);
    int counted = 0, stated = 0;
    int nz = BothPasses(host, NewProc<KTProc_PHYDRAP>(false, 10), counting, declare, counted, stated);
    EXPECT_EQ(counted, 10);
    EXPECT_EQ(stated, 10);
    EXPECT_EQ(nz, 10 * 12);
    Stated s = Journalled();
    std::vector<std::string> names;
    std::vector<int> ordinals;
    for (int i = 1; i <= 10; ++i) {
        names.push_back("KT_Eqn7[" + std::to_string(i) + "]");
        ordinals.push_back(i);
    }
    EXPECT_EQ(s.names, names);
    EXPECT_EQ(s.ordinals, ordinals);
    EXPECT_EQ(s.terms, 120);
    EXPECT_EQ(s.calls, 1);
    EXPECT_NE(s.heldProc, nullptr) << "the runtime keeps the call";
    EXPECT_EQ(Events(Event::GroupLimits).size(), 1u) << "one group limit for the whole call";
}

TEST_F(ProcedureLayout, ArrayOutputsNumberTheirElements)
{
    struct Case {
        int components;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {3, {"KT_Eqn3[1_1]", "KT_Eqn3[1_2]", "KT_Eqn3[1_3]"}},
        {1, {"KT_Eqn3[1_1]"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        kt::ClearJournal();
        Host host;
        KT_REALPARAMETER tStd, pStd;
        std::vector<KT_REALVARIABLE> hl(c.components);
        auto declare = [&](KTProc_PENTH_MOLAR& p) {
            p.Argument(tStd);
            p.Argument(pStd);
            p.Argument(0);
            p.Argument();
            p.SetDimensionSize(c.components);
            for (auto& h : hl) p.Element(h);
        };
        KTProc_PENTH_MOLAR counting(true, 0, &host.list);
        int counted = 0, stated = 0;
        int nz = BothPasses(host, NewProc<KTProc_PENTH_MOLAR>(false, 0, &host.list), counting, declare, counted,
                            stated, "KT_Eqn3");
        EXPECT_EQ(counted, c.components);
        EXPECT_EQ(stated, c.components);
        EXPECT_EQ(nz, c.components) << "parameters and the constant add no term";
        Stated s = Journalled();
        EXPECT_EQ(s.names, c.names);
        EXPECT_EQ(s.calls, 1);
        EXPECT_EQ(s.heldProc != nullptr, c.components > 0) << "a call without equations is handed over as null";
        EXPECT_EQ(Events(Event::GroupLimits).size(), 1u);
    }
}

TEST_F(ProcedureLayout, ScalarThenVectorOutputs)
{
    Host host;
    KT_REALVARIABLE in, a, b0, b1;
    auto declare = [&](TwoOutputs& p) {
        p.Argument(in);
        p.Argument(a);
        p.Argument();
        p.SetDimensionSize(2);
        p.Element(b0);
        p.Element(b1);
    };
    TwoOutputs counting;
    auto* symbolic = NewProc<TwoOutputs>();
    int counted = 0, stated = 0;
    int nz = BothPasses(host, symbolic, counting, declare, counted, stated, "KT_Eqn306", 534, 1);
    EXPECT_EQ(nz, 3 * 2);
    Stated s = Journalled();
    EXPECT_EQ(s.names, (std::vector<std::string>{"KT_Eqn306[1]", "KT_Eqn306[2_1]", "KT_Eqn306[2_2]"}));
    EXPECT_EQ(s.ordinals, (std::vector<int>{1, 2, 3}));
    for (const Event* e : Events(Event::ProcEquation)) {
        EXPECT_EQ(e->c, 534) << "call number";
        EXPECT_EQ(e->extra().d, 1) << "call flag";
        EXPECT_EQ(e->b, 3) << "group";
    }
    // Each equation: its own output first, then the solver inputs.
    std::vector<const KT_Containable*> terms;
    for (const Event* e : Events(Event::TermVar)) terms.push_back(e->obj);
    EXPECT_EQ(terms, (std::vector<const KT_Containable*>{&a, &in, &b0, &in, &b1, &in}));
}

// ---- ownership -------------------------------------------------------------------------------

TEST_F(ProcedureLayout, TheRuntimeKeepsTheCallUntilTheModelGoes)
{
    long long before = kt::GetAllocStats().live;
    kt::TrackBlocks(true);
    {
        Host host;
        KT_REALVARIABLE x, y, r;
        auto declare = [&](KTProc_PDIVIDE& p) {
            p.Argument(x);
            p.Argument(y);
            p.Argument(r);
        };
        KTProc_PDIVIDE counting(true, 20);
        int counted = 0, stated = 0;
        BothPasses(host, NewProc<KTProc_PDIVIDE>(false, 20), counting, declare, counted, stated);
        EXPECT_GT(kt::GetAllocStats().live, before) << "object, buffer, table, equation";
        const Event* call = Events(Event::ProcCall).at(0);
        EXPECT_TRUE(kt::IsLiveBlock(call->extra().proc));
        // Stating the equations again gives the old call back.
        host.ResetExpressions();
        EXPECT_FALSE(kt::IsLiveBlock(call->extra().proc));
        EXPECT_EQ(kt::GetAllocStats().live, before);
    }
    kt::TrackBlocks(false);
    EXPECT_EQ(kt::GetAllocStats().live, before);
}

// A copy keeps the layout and the caller's component list, and owns its storage itself.
TEST_F(ProcedureLayout, CopiesKeepTheLayoutAndShareOnlyTheList)
{
    Host host;
    KT_REALPARAMETER t, p;
    KT_REALVARIABLE h[2];
    auto declare = [&](KTProc_PENTH_MOLAR& x) {
        x.Argument(t);
        x.Argument(p);
        x.Argument(1);
        x.Argument();
        x.SetDimensionSize(2);
        for (auto& v : h) x.Element(v);
    };
    KTProc_PENTH_MOLAR a(false, 0, &host.list);
    declare(a);
    a.LastArgument();
    declare(a);
    a.LastArgument();
    KT_COMPONENTLISTNAME other;
    KTProc_PENTH_MOLAR assigned(true, 0, &other);
    {
        KTProc_PENTH_MOLAR copied(a);
        assigned = copied;
    }
    for (const KTProc_PENTH_MOLAR* c : {&a, &assigned}) {
        EXPECT_EQ(c->ComponentListName(), &host.list);
        EXPECT_EQ(c->GetOffset(3), 3);
        EXPECT_EQ(c->GetIntegerArg(2), 1);
        EXPECT_FALSE(c->ByReference(2));
        EXPECT_EQ(c->m_ppArgs[3], &h[1]) << "the second output element";
        EXPECT_FALSE(c->Overrun());
    }
    EXPECT_NE(assigned.m_pdBuffer, a.m_pdBuffer);
}

// ---- declarations that do not fit --------------------------------------------------------------

TEST_F(ProcedureLayout, DeclarationsBeyondTheTemplateMarkTheObjectInvalid)
{
    struct Case {
        const char* what;
        void (*declare)(KTProc_PDIVIDE&, KT_REALVARIABLE*);
        bool inSecondRound;  // the fault is in the element round only
    };
    const Case cases[] = {
        {"one argument too many",
         [](KTProc_PDIVIDE& p, KT_REALVARIABLE* v) {
             for (int i = 0; i < 4; ++i) p.Argument(v[i]);
         },
         false},
        {"a dimension size where none is due",
         [](KTProc_PDIVIDE& p, KT_REALVARIABLE* v) {
             p.Argument(v[0]);
             p.SetDimensionSize(4);
             p.Argument(v[1]);
             p.Argument(v[2]);
         },
         false},
        {"a constant in the output's place",
         [](KTProc_PDIVIDE& p, KT_REALVARIABLE* v) {
             p.Argument(v[0]);
             p.Argument(v[1]);
             p.Argument(3.0);
         },
         false},
        {"an argument missing",
         [](KTProc_PDIVIDE& p, KT_REALVARIABLE* v) {
             p.Argument(v[0]);
             p.Argument(v[1]);
         },
         false},
        {"an element more in the element round",
         [](KTProc_PDIVIDE& p, KT_REALVARIABLE* v) {
             p.Argument(v[0]);
             p.Argument(v[1]);
             p.Argument(v[2]);
             p.Element(v[3]);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kt::ClearJournal();
        Host host;
        KT_REALVARIABLE v[4];
        auto good = [&](KTProc_PDIVIDE& p) {
            p.Argument(v[0]);
            p.Argument(v[1]);
            p.Argument(v[2]);
        };
        if (!c.inSecondRound) {
            KTProc_PDIVIDE counting(true, 20);
            c.declare(counting, v);
            int count = 0;
            EXPECT_EQ(counting.NZAndEqnContribution(&host, 1, count), -1);
            EXPECT_EQ(count, 0);
            EXPECT_TRUE(Events(Event::GroupLimits).empty());
        }
        auto* p = NewProc<KTProc_PDIVIDE>(false, 20);
        if (c.inSecondRound) good(*p);
        else c.declare(*p, v);
        p->LastArgument();
        c.declare(*p, v);
        p->LastArgument();
        int buf[8], *pc = buf, *qc = buf;
        int count = 0;
        EXPECT_LT(p->CreateEquationsAndSetGroup(1, 1, pc, qc, count, &host, "KT_Eqn1", 0), 0);
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(Events(Event::ProcEquation).empty());
        EXPECT_TRUE(Events(Event::ProcCall).empty());
        double values[4] = {};
        int index = 0;
        EXPECT_LT(p->Residuals(values, index), 0);
        EXPECT_LT(p->Jacobian(values, index), 0);
        p->Release();
    }
}

// Equations are made per declared size and read from the element table: the two must agree.
TEST_F(ProcedureLayout, AnArrayWithFewerElementsThanItsSizeStatesNothing)
{
    Host host;
    KT_REALPARAMETER t, p;
    KT_REALVARIABLE h[3];
    auto declare = [&](KTProc_PENTH_MOLAR& x) {
        x.Argument(t);
        x.Argument(p);
        x.Argument(1);
        x.Argument();
        x.SetDimensionSize(3);
        x.Element(h[0]);
        x.Element(h[1]);
    };
    KTProc_PENTH_MOLAR counting(true, 0, &host.list);
    declare(counting);
    int count = 0;
    EXPECT_EQ(counting.NZAndEqnContribution(&host, 1, count), -1);
    EXPECT_EQ(count, 0);
    auto* s = NewProc<KTProc_PENTH_MOLAR>(false, 0, &host.list);
    declare(*s);
    s->LastArgument();
    declare(*s);
    s->LastArgument();
    int buf[8], *pc = buf, *qc = buf;
    EXPECT_LT(s->CreateEquationsAndSetGroup(1, 1, pc, qc, count, &host, "KT_Eqn1", 0), 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(Events(Event::ProcEquation).empty());
    s->Release();
}

// A pass that cannot have its procedure object fails; nothing is left behind.
TEST_F(ProcedureLayout, AnObjectThatCannotBeAllocatedFailsTheSymbolicPass)
{
    Host host;
    KT_REALVARIABLE x, y, r;
    int buf[8], *p = buf, *q = buf;
    int count = 0;
    kt::SymbolicPass<Host> pass(host, p, q, count, 0);
    kt::FailAllocationAfter(0);
    pass.stmt([&] {
        pass.call<KTProc_PDIVIDE>("KT_Eqn1", 1, 0, [&](auto& a) {
            a.ref(x);
            a.ref(y);
            a.ref(r);
        });
    });
    kt::FailAllocationAfter(-1);
    EXPECT_TRUE(pass.failed);
    EXPECT_EQ(count, 0);
}

}  // namespace
