// How a procedure object calls its routine: the fourteen arguments, when a call is skipped, the
// residuals it states, the inputs a routine hands back, and what a copy knows of earlier calls.
#include "kt_procedures.h"
#include "procedure_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// ---- a routine that records what it is given ----------------------------------------------

// The fourteen arguments as the routine receives them; offsets carry the base index 1.
struct Args {
    // In the calls checked below, in and out hold the same address, the start of the object's
    // buffer. Only the offset tables tell an input word from an output word.
    double* in;
    int* inDims;
    double* out;
    int* outDims;
    int* inOffsets;
    int* outOffsets;
    int* status;
    int* passInt;
    double* passArray;
    int* passValue;
    double* derivs;
    int* outputCount;
    int* inputItems;
    // Points at a copy of the call type. A routine that writes through it does not change what the
    // object remembers, which the protocol test checks by writing 1 here and still expecting the
    // next request to be skipped.
    int* callType;

    // Offsets count from 1, so one is taken off before indexing. With inOffsets[i] equal to 10 and
    // e equal to 1, this reads in[10], the second element of that array.
    double& In(int i, int e = 0) const { return in[inOffsets[i] - 1 + e]; }
    double& Out(int j, int e = 0) const { return out[outOffsets[j] - 1 + e]; }
    char* Bytes(int i) const { return reinterpret_cast<char*>(in + inOffsets[i] - 1); }
    int InInt(int i, int e = 0) const
    {
        int v;
        std::memcpy(&v, Bytes(i) + 4 * e, sizeof v);
        return v;
    }
    // Writes the first four bytes of the word and leaves the other four alone, which is how an
    // integer argument lies in its eight-byte word.
    void SetInInt(int i, int v) const { std::memcpy(Bytes(i), &v, sizeof v); }
    std::string InText(int i) const { return std::string(Bytes(i), 40); }
    // Fills all 40 bytes, five words, with the pad before copying the text over them, so there is
    // no terminator and no rest of an older text. An empty text leaves 40 pad characters, and a
    // longer text is cut at 40.
    void SetInText(int i, const std::string& text, char pad = ' ') const
    {
        std::memset(Bytes(i), pad, 40);
        std::memcpy(Bytes(i), text.data(), std::min<size_t>(text.size(), 40));
    }
};

// What one call found on entry.
struct Seen {
    // Holds the pointers, not what they point at. After the call they show the object's present
    // buffer and counters, so the values that matter on entry are copied into the fields below.
    Args args;
    int status = 0;
    int passInt = 0;
    int passValue = 0;
    int outputCount = 0;
    int inputItems = 0;
    // A value that no case expects, so a record that was never filled in cannot pass for a real
    // call type.
    int callType = -99;
    // Stays -1 when the recorder watches no list, which keeps that apart from depth 0, a call made
    // outside the list's scope.
    int listDepth = -1;
    std::vector<double> words;   // the first Recorder::words words of the buffer
    std::vector<double> derivs;  // the first Recorder::derivs entries of the derivative array
};

// The shared state between a test and the routine. A test sets act, list, words and derivs before
// a request and reads calls after it. words and derivs start at 0, so nothing is copied from the
// buffers unless a test gives a length that fits them.
struct Recorder {
    std::vector<Seen> calls;
    std::function<void(const Args&)> act;
    KT_COMPONENTLISTNAME* list = nullptr;
    int words = 0;
    int derivs = 0;
};

// The routine is registered as a plain function pointer with no room for a context, so it finds
// its recorder through this one static object. Tests must reset it, or calls and actions from an
// earlier case leak into the next.
Recorder& Rec()
{
    static Recorder r;
    return r;
}

// Takes the snapshot first and runs the test's action last, so Seen holds the entry values even
// when the action overwrites inputs, status or pass-through values. The status word is left as it
// came, which is 1, unless the action changes it; that is why an ordinary successful call returns
// 1.
void Routine(double* in, int* inDims, double* out, int* outDims, int* inOffsets, int* outOffsets, int* status,
             int* passInt, double* passArray, int* passValue, double* derivs, int* outputCount, int* inputItems,
             int* callType)
{
    // The initialisers follow the order of the fields in Args, which is also the parameter order.
    // Many neighbours share the type int*, so a swap would compile without complaint.
    Args a{in,       inDims,    out,        outDims, inOffsets,   outOffsets, status,
           passInt, passArray, passValue, derivs,  outputCount, inputItems, callType};
    Recorder& r = Rec();
    Seen s;
    s.args = a;
    s.status = *status;
    s.passInt = *passInt;
    s.passValue = *passValue;
    s.outputCount = *outputCount;
    s.inputItems = *inputItems;
    s.callType = *callType;
    // The depth has to be read while the routine is running, because it is back at 0 once the
    // request returns.
    if (r.list) s.listDepth = r.list->PropertiesCallDepth();
    s.words.assign(in, in + r.words);
    // Classes that supply no derivatives pass a null array here, so the pointer is tested before
    // it is copied from.
    if (derivs) s.derivs.assign(derivs, derivs + r.derivs);
    r.calls.push_back(std::move(s));
    if (r.act) r.act(a);
}

std::vector<int> CallTypes()
{
    std::vector<int> t;
    for (const Seen& s : Rec().calls) t.push_back(s.callType);
    return t;
}

// ---- procedure objects built from their declaration's own tables ------------------------------

// Integer and string items the solver moves, so that the write-back reaches them.
struct SolverInteger : KT_INTEGERPARAMETER {
    // With the plain parameter type these items are not solver variables, and the write-back tests
    // would see no change on integers and texts.
    bool IsSolverVariable() const override { return true; }
};
struct SolverText : KT_STRINGPARAMETER {
    bool IsSolverVariable() const override { return true; }
};

struct Constant {
    int arg;
    double value;
    bool integer;
};

struct Shape {
    // The sizes are consumed one after another across all arguments, inputs first. For the sizes
    // 3, 2, 2, 3, 4, 1 in the PGFEMIN test, the input array takes 3 and the outputs take 2, then 2
    // by 3, then 4, then 1.
    std::vector<int> sizes;         // every dimension size in argument order; 2 where none is given
    std::vector<int> parameters;    // real inputs given parameters instead of variables
    // An argument listed here is declared by value and gets no item, so In() and Out() throw for
    // it.
    std::vector<Constant> constants;
    bool solverIntegersAndTexts = false;
};

// One object of a declaration class with an item for every element its tables call for, declared
// as the symbolic pass does; the recording routine stands in for its entry point.
template <class P>
class Subject {
public:
    // Works in two passes. The first reads the class's tables and creates one item per element;
    // the second, the declare function, hands those items to the procedure in argument order. The
    // routine is registered last, because its library and entry names come from the finished
    // object.
    explicit Subject(const Shape& shape = Shape(), KT_COMPONENTLISTNAME* list = nullptr) : m_constants(shape.constants)
    {
        const int n = P::InputArgs() + P::OutputArgs();
        m_args.resize(n);
        for (int i = 0; i < n; ++i) {
            // An argument without dimensions keeps the count 1 and gets a single item. Otherwise
            // the count is the product of its sizes, so 2 by 3 gives six items.
            int count = 1;
            for (int d = 0; d < P::Dimensions(i); ++d) {
                const size_t at = m_sizesUsed.size();
                m_sizesUsed.push_back(at < shape.sizes.size() ? shape.sizes[at] : 2);
                count *= m_sizesUsed.back();
            }
            // A constant leaves its item list empty. Its sizes, if it had any, have been taken
            // from the sequence by this point.
            if (ConstantOf(i)) continue;
            bool parameter = std::find(shape.parameters.begin(), shape.parameters.end(), i) != shape.parameters.end();
            for (int e = 0; e < count; ++e)
                m_args[i].push_back(Make(P::Type(i), parameter, shape.solverIntegersAndTexts));
        }
        // The counter c walks m_sizesUsed in the order the first loop filled it. A constant leaves
        // the loop before c moves, so constants may only stand for arguments without dimensions;
        // otherwise later arrays would get the wrong sizes.
        auto declare = [this](P& p) {
            int c = 0;
            for (int i = 0; i < static_cast<int>(m_args.size()); ++i) {
                if (const Constant* k = ConstantOf(i)) {
                    // The cast picks the overload: an int declares an integer constant, a double a
                    // real one. The kind must agree with the argument's type in the class's table.
                    if (k->integer)
                        p.Argument(static_cast<int>(k->value));
                    else
                        p.Argument(k->value);
                    continue;
                }
                // A scalar is bound in one step by reference. An array is opened with an empty
                // Argument(), then given its sizes, then its elements, and this order has to be
                // kept.
                if (P::Dimensions(i) == 0) {
                    p.Argument(*m_args[i][0]);
                    continue;
                }
                p.Argument();
                for (int d = 0; d < P::Dimensions(i); ++d, ++c) p.SetDimensionSize(m_sizesUsed.at(c));
                for (KT_VarParam* v : m_args[i]) p.Element(*v);
            }
        };
        // Some classes take a component list in their constructor and others do not. The test is
        // made at compile time, so a list passed for a class without one is simply not used.
        if constexpr (std::is_constructible_v<P, bool, int, KT_COMPONENTLISTNAME*>)
            m_p.reset(kt_test::MakeProcedure<P>(declare, list));
        else
            m_p.reset(kt_test::MakeProcedure<P>(declare));
        // If the object could not be built, m_p is null and nothing is registered. Tests that want
        // a clear failure check this with ASSERT_TRUE before using the subject.
        if (m_p) kt::RegisterRoutine(m_p->DLLName(), m_p->ProcedureName(), &Routine);
    }

    P* operator->() const { return m_p.get(); }
    P& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    // The at() calls throw for an argument number out of range and for an element of a constant,
    // which has no items.
    KT_VarParam& In(int arg, int e = 0) const { return *m_args.at(arg).at(e); }
    KT_VarParam& Out(int j, int e = 0) const { return *m_args.at(P::InputArgs() + j).at(e); }
    int Count(int arg) const { return static_cast<int>(m_args.at(arg).size()); }

    // The buffer as it stands between calls.
    double Word(int arg, int e = 0) const { return m_p->m_pdBuffer[m_p->GetOffset(arg) + e]; }
    // GetOffset counts from 0, unlike the offset tables handed to the routine, which count from 1.
    // No correction is therefore made here or in Word().
    char* Bytes(int arg) const { return reinterpret_cast<char*>(m_p->m_pdBuffer + m_p->GetOffset(arg)); }

private:
    // The pointer leads into the subject's own copy of the constants, so it stays valid as long as
    // the subject lives, even when the Shape was a temporary.
    const Constant* ConstantOf(int i) const
    {
        for (const Constant& k : m_constants)
            if (k.arg == i) return &k;
        return nullptr;
    }
    // Kind 4 is a real, 5 a text, and the remaining kinds are treated as integers. The parameter
    // flag affects reals only, the solver flag integers and texts only.
    KT_VarParam* Make(int kind, bool parameter, bool solver)
    {
        KT_VarParam* v = nullptr;
        if (kind == 4)
            v = parameter ? static_cast<KT_VarParam*>(new KT_REALPARAMETER) : new KT_REALVARIABLE;
        else if (kind == 5)
            v = solver ? static_cast<KT_VarParam*>(new SolverText) : new KT_STRINGPARAMETER;
        else
            v = solver ? static_cast<KT_VarParam*>(new SolverInteger) : new KT_INTEGERPARAMETER;
        // Ownership goes to m_items, while m_args keeps bare pointers sorted by argument. The
        // items are allocated one by one, so their addresses hold when either vector grows.
        m_items.emplace_back(v);
        return v;
    }

    std::vector<Constant> m_constants;
    std::vector<std::unique_ptr<KT_VarParam>> m_items;
    std::vector<std::vector<KT_VarParam*>> m_args;
    std::vector<int> m_sizesUsed;
    // Declared last on purpose of lifetime: members are destroyed in reverse order, so the
    // procedure is released before the items it was given by reference.
    std::unique_ptr<P, kt_test::ReleaseProcedure> m_p;
};

// Records the write-back notices.
struct Notices : KT_IncrementalUpdate {
    // Notices are kept in arrival order and with repeats, so a test can check both the sequence
    // and that an item was not reported twice.
    void Changed(KT_VarParam* element, int how) override { seen.emplace_back(element, how); }
    std::vector<std::pair<KT_VarParam*, int>> seen;
};

// Resets the recorder on both sides of a test. The reset before TearDown of the base also drops
// the action, which may hold references to local variables of a test that has ended.
class CallTest : public kt_test::ProcedureTest {
protected:
    void SetUp() override
    {
        ProcedureTest::SetUp();
        Rec() = Recorder();
    }
    void TearDown() override
    {
        Rec() = Recorder();
        ProcedureTest::TearDown();
    }
};

class CallProtocol : public CallTest {};
class CallSkipping : public CallTest {};
class CallResiduals : public CallTest {};
class CallPresetOutputs : public CallTest {};
class CallWriteBack : public CallTest {};
class CallCopies : public CallTest {};

// Replaces the settings as a whole, starting from a fresh object. They are global to the
// procedures, so a test that switches one on for part of its run has to call this again to switch
// it off.
void Settings(bool alwaysCall, bool postsetInputs, bool presetOutputs)
{
    kt::ProcedureSettings s;
    s.alwaysCall = alwaysCall;
    s.postsetInputs = postsetInputs;
    s.presetOutputs = presetOutputs;
    kt::SetProcedureSettings(s);
}

// Reads bytes 4 to 7 of the word in memory order, the part an integer argument does not use.
// memcpy avoids reading a double through a pointer of another type.
unsigned UpperHalf(const double& word)
{
    unsigned v;
    std::memcpy(&v, reinterpret_cast<const char*>(&word) + 4, sizeof v);
    return v;
}

int LowerHalf(const double& word)
{
    int v;
    std::memcpy(&v, &word, sizeof v);
    return v;
}

// A pattern planted in the unused half of an integer's word. If packing wrote eight bytes instead
// of four, the pattern would be gone when the routine looks.
const unsigned kSentinel = 0xA5C3A5C3u;

void PutUpperHalf(char* word) { std::memcpy(word + 4, &kSentinel, sizeof kSentinel); }

// ---- the call protocol ----------------------------------------------------------------------

TEST_F(CallProtocol, ListProcedureGetsItsFourteenArguments)
{
    KT_COMPONENTLISTNAME list;
    Shape shape;
    shape.sizes = {3};
    // Argument 2 is given by value as the integer 1, so there are two referenced scalars and one
    // constant in front of the three outputs.
    shape.constants = {{2, 1.0, true}};
    Subject<KTProc_PENTH_MOLAR> s(shape, &list);
    ASSERT_TRUE(s);
    KTProc_PENTH_MOLAR& p = *s;
    s.In(0).SetCurrentValue(350.0);
    s.In(1).SetCurrentValue(2.0e5);
    for (int e = 0; e < 3; ++e) s.Out(0, e).SetCurrentValue(100.0 + e);
    double passArray[2] = {0.5, 0.25};
    p.m_nPassThroughInteger = 17;
    p.m_pdPassThroughArray = passArray;
    p.m_nPassThroughValue = 23;
    // Must come before the request: the pattern has to be in the buffer when the constant is
    // packed over the first half of its word.
    PutUpperHalf(s.Bytes(2));
    Rec().list = &list;
    Rec().words = p.BufferWords();
    Rec().act = [](const Args& a) {
        *a.passValue = -1;
        // Makes the number of routine runs visible from outside, because the object passes the
        // address of its own integer: 17 becomes 18 after this call and 19 after the next.
        ++*a.passInt;
        for (int e = 0; e < 3; ++e) a.Out(0, e) = 10.0 * (e + 1);
    };

    // Five slots for three residuals, with the index starting at 1, so slots 0 and 4 act as
    // guards. The outputs hold 100, 101, 102 and the routine returns 10, 20, 30, which gives 90,
    // 81, 72 in slots 1 to 3.
    std::vector<double> r(5, -7.0);
    int index = 1;
    EXPECT_EQ(p.Residuals(r.data(), index), 1) << "the routine's status";
    ASSERT_EQ(Rec().calls.size(), 1u);
    // A copy, not a reference, because the second call appends to the vector and may move its
    // elements, while c is compared again afterwards.
    Seen c = Rec().calls[0];
    EXPECT_EQ(c.args.in, p.m_pdBuffer);
    EXPECT_EQ(c.args.out, p.m_pdBuffer) << "one buffer for inputs and outputs";
    EXPECT_EQ(c.args.inDims[0], 3);
    EXPECT_EQ(c.args.outDims, c.args.inDims) << "no input dimension precedes the output's";
    EXPECT_EQ(c.args.inOffsets, p.GetOffsets(0));
    EXPECT_EQ(c.args.outOffsets, p.GetOffsets(3));
    EXPECT_EQ(std::vector<int>(c.args.inOffsets, c.args.inOffsets + 4), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.args.passInt, &p.m_nPassThroughInteger);
    // Read from the snapshot, because the pointer itself now leads to the value 18 that the
    // routine left behind.
    EXPECT_EQ(c.passInt, 17);
    EXPECT_EQ(p.m_nPassThroughInteger, 18) << "the routine writes the object's own integer";
    EXPECT_EQ(c.args.passArray, passArray);
    EXPECT_NE(c.args.passValue, &p.m_nPassThroughValue);
    EXPECT_EQ(c.passValue, 23);
    EXPECT_EQ(p.m_nPassThroughValue, 23) << "the routine wrote a copy";
    EXPECT_EQ(c.args.derivs, p.RoutineDerivatives());
    EXPECT_EQ(c.args.outputCount, &p.m_nOutputElements);
    EXPECT_EQ(c.outputCount, 3);
    EXPECT_EQ(c.args.inputItems, &p.m_nInputItems);
    EXPECT_EQ(c.inputItems, 3) << "two references and the constant";
    EXPECT_EQ(c.callType, 0);
    EXPECT_EQ(c.listDepth, 1) << "inside the list's scope";
    EXPECT_EQ(list.PropertiesCallDepth(), 0);
    EXPECT_EQ(list.PropertiesCalls(), 1);
    // Two reals, one integer and three outputs, each taking one word.
    ASSERT_EQ(c.words.size(), 6u);
    EXPECT_EQ(c.words[0], 350.0);
    EXPECT_EQ(c.words[1], 2.0e5);
    EXPECT_EQ(LowerHalf(c.words[2]), 1) << "the constant from its cell";
    EXPECT_EQ(UpperHalf(c.words[2]), kSentinel) << "an integer takes only the first four bytes";
    EXPECT_EQ(r, (std::vector<double>{-7.0, 90.0, 81.0, 72.0, -7.0}));
    EXPECT_EQ(index, 4);

    // A changed input: the same addresses, a fresh status word, a fresh copy of the value.
    Rec().act = [](const Args& a) {
        *a.status = 3;
        *a.callType = 1;  // a copy too: the object records the type it gave
        ++*a.passInt;
    };
    s.In(0).SetCurrentValue(351.0);
    index = 0;
    // A positive status other than 1 counts as success and is returned unchanged.
    EXPECT_EQ(p.Residuals(r.data(), index), 3);
    ASSERT_EQ(Rec().calls.size(), 2u);
    Seen d = Rec().calls[1];
    // The routine has set the status to 3 only in this call, and the word it found was 1.
    EXPECT_EQ(d.status, 1);
    EXPECT_EQ(d.args.passInt, c.args.passInt);
    EXPECT_EQ(d.passInt, 18);
    EXPECT_EQ(d.passValue, 23);
    EXPECT_EQ(d.words[0], 351.0);
    EXPECT_EQ(list.PropertiesCalls(), 2);
    EXPECT_EQ(p.m_nPassThroughInteger, 19);

    // Nothing changed: no call, no scope.
    index = 0;
    EXPECT_EQ(p.Residuals(r.data(), index), 0);
    EXPECT_EQ(Rec().calls.size(), 2u);
    EXPECT_EQ(list.PropertiesCalls(), 2);
    EXPECT_EQ(p.m_nPassThroughInteger, 19);
}

TEST_F(CallProtocol, OutputDimensionsFollowTheInputOnes)
{
    KT_COMPONENTLISTNAME list;
    Shape shape;
    // The one input array, then the outputs R[1], R[2], R[1], R[1].
    shape.sizes = {3, 2, 2, 3, 4, 1};
    Subject<KTProc_PGFEMIN> s(shape, &list);
    ASSERT_TRUE(s);
    Rec().list = &list;
    Rec().act = [](const Args& a) {
        // The element counts follow from the sizes: 2, then 2 times 3, then 4, then 1, which makes
        // the 13 outputs checked below.
        const int counts[] = {2, 6, 4, 1};
        for (int j = 0; j < 4; ++j)
            for (int e = 0; e < counts[j]; ++e) a.Out(j, e) = 100.0 * (j + 1) + e;
    };
    std::vector<double> r(13, 0.0);
    int index = 0;
    EXPECT_EQ(s->Residuals(r.data(), index), 1);
    ASSERT_EQ(Rec().calls.size(), 1u);
    const Seen& c = Rec().calls[0];
    EXPECT_EQ(c.args.inDims[0], 3);
    // The output sizes start one place further on, behind the single size of the input array.
    EXPECT_EQ(c.args.outDims, c.args.inDims + 1);
    EXPECT_EQ(std::vector<int>(c.args.outDims, c.args.outDims + 5), (std::vector<int>{2, 2, 3, 4, 1}));
    // Words: text 0-4, integer 5, reals 6-8, the array 9-11, reals 12-14, text 15-19, outputs from 20.
    EXPECT_EQ(std::vector<int>(c.args.inOffsets, c.args.inOffsets + 10),
              (std::vector<int>{1, 6, 7, 8, 9, 10, 13, 14, 15, 16}));
    // The inputs fill words 0 to 19, so the first output has the offset 21 when counted from 1.
    // Adding the lengths 2, 6 and 4 gives 23, 29 and 33.
    EXPECT_EQ(std::vector<int>(c.args.outOffsets, c.args.outOffsets + 4), (std::vector<int>{21, 23, 29, 33}));
    EXPECT_EQ(c.outputCount, 13);
    // Nine scalars and an array of three elements. A text counts as one item although it takes
    // five words.
    EXPECT_EQ(c.inputItems, 12);
    EXPECT_EQ(c.listDepth, 1);
    // The output items are still at zero, so each residual is the negated routine value: element 5
    // of the second output gives 0 minus 205.
    const std::vector<double> expected{-100, -101, -200, -201, -202, -203, -204, -205, -300, -301, -302, -303, -400};
    EXPECT_EQ(r, expected) << "output elements in output and element order";
    EXPECT_EQ(index, 13);
}

TEST_F(CallProtocol, TextsIntegersAndRealsAsLaidOut)
{
    Shape shape;
    shape.solverIntegersAndTexts = true;
    Subject<KTProc_PHYDRA> s(shape);
    ASSERT_TRUE(s);
    s.In(0).SetCurrentValue("TRAY-7");
    // Includes a negative number and the largest 32-bit integer. A double holds both exactly, so
    // the way through SetCurrentValue loses nothing.
    const int ints[] = {4, -2, 2147483647};
    for (int i = 0; i < 3; ++i) {
        s.In(1 + i).SetCurrentValue(static_cast<double>(ints[i]));
        PutUpperHalf(s.Bytes(1 + i));
    }
    // Multiples of one half are exact in binary, so the comparison below can ask for equality.
    // Input 4 gets -1.0 and input 14 gets 4.0.
    for (int i = 4; i < 15; ++i) s.In(i).SetCurrentValue(i * 0.5 - 3.0);
    Rec().words = s->BufferWords();
    int index = 0;
    std::vector<double> r(10);
    EXPECT_EQ(s->Residuals(r.data(), index), 1);
    ASSERT_EQ(Rec().calls.size(), 1u);
    const Seen& c = Rec().calls[0];
    // Five words of text, three integers, eleven reals and ten outputs.
    ASSERT_EQ(c.words.size(), 29u);
    const char* bytes = reinterpret_cast<const char*>(c.words.data());
    EXPECT_EQ(std::string(bytes, 40), "TRAY-7" + std::string(34, ' ')) << "blank-padded, no terminator";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(LowerHalf(c.words[5 + i]), ints[i]);
        EXPECT_EQ(UpperHalf(c.words[5 + i]), kSentinel) << "integer " << i;
    }
    // The text takes five words instead of one, so every later input lies four words further on
    // than its number: input 4 is in word 8.
    for (int i = 4; i < 15; ++i) EXPECT_EQ(c.words[4 + i], i * 0.5 - 3.0) << "real input " << i;
    EXPECT_EQ(c.args.outOffsets[0], 20);
    EXPECT_EQ(c.inputItems, 15);
    EXPECT_EQ(c.outputCount, 10);
}

// The constants are packed from their cells on every call, also over what a routine left there.
TEST_F(CallProtocol, ConstantsComeFromTheirCells)
{
    Shape shape;
    shape.constants = {{0, 1.0, false}, {7, 1.0, true}};
    Subject<KTProc_PCHAIRX> s(shape);
    ASSERT_TRUE(s);
    for (int i = 1; i < 7; ++i) s.In(i).SetCurrentValue(10.0 * i);
    PutUpperHalf(s.Bytes(7));
    Rec().words = s->BufferWords();
    // Stands for a routine that spoils its own constant arguments. The second request must put 1.0
    // and 1 back before the routine sees them.
    Rec().act = [](const Args& a) {
        a.In(0) = 99.0;
        a.SetInInt(7, 5);
    };
    std::vector<double> r(2);
    int index = 0;
    ASSERT_EQ(s->Residuals(r.data(), index), 1);
    // No item has changed since the first request. The routine still runs, because packing finds
    // 99.0 and 5 in the buffer where the cells hold 1.0 and 1.
    index = 0;
    EXPECT_EQ(s->Residuals(r.data(), index), 1) << "the constants' words were overwritten: not the same inputs";
    ASSERT_EQ(Rec().calls.size(), 2u);
    for (const Seen& c : Rec().calls) {
        EXPECT_EQ(c.words[0], 1.0);
        for (int i = 1; i < 7; ++i) EXPECT_EQ(c.words[i], 10.0 * i);
        EXPECT_EQ(LowerHalf(c.words[7]), 1);
        EXPECT_EQ(UpperHalf(c.words[7]), kSentinel);
        EXPECT_EQ(c.inputItems, 8) << "each constant counts one item";
        EXPECT_EQ(c.callType, 4);
    }
}

// Residual and Jacobian requests reach the routine as 0 or 4, pre-calls as 1.
TEST_F(CallProtocol, RoutineNeverSeesCallTypeThree)
{
    // The types list covers all requests of a run together, so its length also shows how many of
    // them reached the routine.
    struct Case {
        const char* what;
        std::function<void()> run;
        std::vector<int> types;
    };
    // Scratch space shared by the cases. Its contents are not checked; it only has to be long
    // enough for any residual or Jacobian written here.
    std::vector<double> j(64);
    const Case cases[] = {
        {"differences: the base call and one per solver input",
         [&] {
             Subject<KTProc_PPIPCBR> s;
             int n = 0;
             s->Jacobian(j.data(), n);
             n = 0;
             s->Residuals(j.data(), n);
         },
         {0, 0, 0}},
        {"routine derivatives: residuals, then the Jacobian at the same point",
         [&] {
             // Two requests but a single call of type 4: the residual request already fetches the
             // derivatives, and the Jacobian at unchanged inputs uses them.
             Subject<KTProc_PDIVIDE> s;
             int n = 0;
             s->Residuals(j.data(), n);
             n = 0;
             s->Jacobian(j.data(), n);
         },
         {4}},
        {"pre-call, then a Jacobian with derivatives",
         [&] {
             // A pre-call does not stand in for a real evaluation. The inputs are unchanged, yet
             // the Jacobian still runs the routine, as type 4.
             Subject<KTProc_PPUMPCURVE> s;
             s->Precall(true);
             int n = 0;
             s->Jacobian(j.data(), n);
         },
         {1, 4}},
        {"pre-call, then residuals without derivatives",
         [&] {
             Subject<KTProc_PPIPMOM> s;
             s->Precall(false);
             int n = 0;
             s->Residuals(j.data(), n);
         },
         {1, 0}},
    };
    for (const Case& c : cases) {
        Rec().calls.clear();
        c.run();
        EXPECT_EQ(CallTypes(), c.types) << c.what;
    }
}

// ---- skipping -------------------------------------------------------------------------------

enum class Kind { Plain, Derivs, Pre, DerivsPre, Curve };
enum class Step { Residual, Jacobian, Precall };

// The classes of the skipping rules behind one face.
struct Callee {
    // Lets one table drive procedures of different classes. Do() performs a request and returns
    // its status, and Input() with InputWord() gives both sides of the packing: the item and the
    // buffer word it is packed into.
    virtual ~Callee() = default;
    virtual int Do(Step step) = 0;
    virtual KT_VarParam& Input() = 0;
    virtual double InputWord() = 0;
};

template <class P>
struct CalleeOf : Callee {
    // The argument must be a scalar real given by reference, because InputWord() reads its word as
    // a double and Input() takes its element 0.
    explicit CalleeOf(int realArg) : arg(realArg) {}
    int Do(Step step) override
    {
        switch (step) {
        case Step::Residual:
            return s->CallFn(0, true);
        // Type 3 is how a Jacobian asks for its base point. The object turns it into 0 or 4 before
        // the routine sees it.
        case Step::Jacobian:
            return s->CallFn(3, true);
        case Step::Precall:
            return s->Precall(true);
        }
        // Reached only for a value outside the enumeration. It differs from the results the cases
        // expect, so it would fail any of them.
        return -100;
    }
    KT_VarParam& Input() override { return s.In(arg); }
    double InputWord() override { return s.Word(arg); }
    Subject<P> s;
    int arg;
};

// The number passed on is the input that the cases change between steps; it differs by class,
// because it has to name a real input in each.
std::unique_ptr<Callee> MakeCallee(Kind k)
{
    switch (k) {
    case Kind::Plain:
        return std::make_unique<CalleeOf<KTProc_PPIPCBR>>(0);
    case Kind::Derivs:
        return std::make_unique<CalleeOf<KTProc_PDIVIDE>>(0);
    case Kind::Pre:
        return std::make_unique<CalleeOf<KTProc_PPIPMOM>>(0);
    case Kind::DerivsPre:
        return std::make_unique<CalleeOf<KTProc_PPUMPCURVE>>(4);
    case Kind::Curve:
        return std::make_unique<CalleeOf<KTProc_PPCURVE>>(5);
    }
    return nullptr;
}

TEST_F(CallSkipping, WhetherTheRoutineRunsAndAsWhat)
{
    // Call types seen by the routine are 0, 1 and 4 here, so -1 is free to mean that no call is
    // expected.
    const int kSkipped = -1;
    struct Case {
        const char* what;
        Kind kind;
        std::vector<Step> before;
        bool alwaysCall;
        bool change;
        Step probe;
        int type;     // the call type the routine sees, or kSkipped
        bool packed;  // the buffer holds the input's current value afterwards
    };
    using S = Step;
    const Case cases[] = {
        {"first residual call, buffer already equal", Kind::Plain, {}, false, false, S::Residual, 0, true},
        {"residual again, same inputs", Kind::Plain, {S::Residual}, false, false, S::Residual, kSkipped, true},
        {"residual again, input changed", Kind::Plain, {S::Residual}, false, true, S::Residual, 0, true},
        {"Jacobian start after a residual call", Kind::Plain, {S::Residual}, false, false, S::Jacobian, kSkipped, true},
        {"residual call after a Jacobian start", Kind::Plain, {S::Jacobian}, false, false, S::Residual, kSkipped, true},
        {"runtime always-call", Kind::Plain, {S::Residual}, true, false, S::Residual, 0, true},
        {"derivatives: first Jacobian start", Kind::Derivs, {}, false, false, S::Jacobian, 4, true},
        {"derivatives: Jacobian start after residual", Kind::Derivs, {S::Residual}, false, false, S::Jacobian, kSkipped,
         true},
        {"derivatives: residual, input changed", Kind::Derivs, {S::Jacobian}, false, true, S::Residual, 4, true},
        {"derivatives: runtime always-call", Kind::Derivs, {S::Jacobian}, true, false, S::Residual, 4, true},
        {"first pre-call", Kind::Pre, {}, false, false, S::Precall, 1, true},
        {"pre-call again, input changed: nothing packed", Kind::Pre, {S::Precall}, false, true, S::Precall, kSkipped,
         false},
        {"pre-call again under always-call", Kind::Pre, {S::Precall}, true, false, S::Precall, kSkipped, true},
        {"pre-call after a residual call", Kind::Pre, {S::Precall, S::Residual}, false, false, S::Precall, 1, true},
        {"residual call after a pre-call", Kind::Pre, {S::Precall}, false, false, S::Residual, 0, true},
        {"derivatives and pre-call: residual after pre-call", Kind::DerivsPre, {S::Precall}, false, false, S::Residual,
         4, true},
        {"derivatives and pre-call: Jacobian after residual", Kind::DerivsPre, {S::Precall, S::Residual}, false, false,
         S::Jacobian, kSkipped, true},
        {"curve: first pre-call", Kind::Curve, {}, false, false, S::Precall, 1, true},
        {"curve: pre-call again", Kind::Curve, {S::Precall}, false, true, S::Precall, kSkipped, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec().calls.clear();
        // Always-call stays off during the preparing steps and is switched on for the probe alone.
        // The settings are global, so this also clears what the case before left on.
        Settings(false, false, false);
        std::unique_ptr<Callee> callee = MakeCallee(c.kind);
        callee->Input().SetCurrentValue(2.5);
        // Each preparing step has to reach the routine itself. If one were skipped, the probe
        // would start from another state than the case names.
        for (Step st : c.before) ASSERT_GT(callee->Do(st), 0);
        const size_t calls = Rec().calls.size();
        Settings(c.alwaysCall, false, false);
        // Changes the item and not the buffer, which still holds 2.5 until a request packs the
        // 3.5.
        if (c.change) callee->Input().SetCurrentValue(3.5);
        int result = callee->Do(c.probe);
        if (c.type == kSkipped) {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(Rec().calls.size(), calls);
        } else {
            EXPECT_EQ(result, 1);
            ASSERT_EQ(Rec().calls.size(), calls + 1);
            EXPECT_EQ(Rec().calls.back().callType, c.type);
        }
        // Tells apart two kinds of skipping. A repeated residual request packs and then finds
        // nothing new, so both sides agree; a repeated pre-call returns before packing, so after a
        // change the buffer holds 2.5 and the item 3.5.
        EXPECT_EQ(callee->InputWord() == callee->Input().Real(), c.packed);
    }
}

// A pre-call, a repeated pre-call, then a residual call; count is the routine array's length.
template <class P>
void PreCallThenResidual(int count)
{
    Subject<P> s;
    ASSERT_TRUE(s);
    // The array holds one entry per pair of input item and output element: 22 times 1 for the pump
    // curve, 27 times 3, or 81, for the compressor curve.
    ASSERT_EQ(s->RoutineDerivativeCount(), count);
    EXPECT_EQ(s->RoutineDerivatives() == nullptr, count == 0);
    double* d = s->RoutineDerivatives();
    // Filled with a value that neither the class nor the routine writes, so zeroing shows. With a
    // count of 0 the pointer is null and the range is empty.
    std::fill(d, d + count, 7.0);
    Rec().derivs = count;
    Rec().act = [](const Args& a) {
        // A pre-call leaves 2.0 and an evaluation 3.0, so the stored derivatives show which call
        // they came from.
        if (a.derivs) std::fill(a.derivs, a.derivs + *a.outputCount * *a.inputItems, *a.callType == 1 ? 2.0 : 3.0);
    };
    EXPECT_EQ(s->Precall(false), 1);
    EXPECT_FALSE(s->LastCheckFlag()) << "the pre-call's flag goes to the runtime's check";
    ASSERT_EQ(Rec().calls.size(), 1u);
    EXPECT_EQ(Rec().calls[0].args.derivs, d);
    EXPECT_EQ(Rec().calls[0].derivs, std::vector<double>(count, 0.0)) << "zeroed before the routine runs";
    EXPECT_EQ(s->m_pdDerivatives, nullptr) << "no negation after a pre-call";

    // A repeated pre-call zeroes nothing and calls nothing.
    std::fill(d, d + count, 7.0);
    EXPECT_EQ(s->Precall(true), 0);
    EXPECT_EQ(Rec().calls.size(), 1u);
    EXPECT_EQ(std::vector<double>(d, d + count), std::vector<double>(count, 7.0));

    // The residual call that follows hands the array over as it stands.
    std::vector<double> r(P::OutputArgs());
    int index = 0;
    EXPECT_EQ(s->Residuals(r.data(), index), 1);
    EXPECT_TRUE(s->LastCheckFlag());
    ASSERT_EQ(Rec().calls.size(), 2u);
    EXPECT_EQ(Rec().calls[1].derivs, std::vector<double>(count, 7.0));
    if (count > 0) {
        ASSERT_NE(s->m_pdDerivatives, nullptr) << "negated after a derivative call";
        // The residual is the output minus the computed value, so its derivative by an input is
        // the routine's 3.0 with the sign turned.
        const double* stored = s->m_pdDerivatives;
        EXPECT_EQ(std::vector<double>(stored, stored + count), std::vector<double>(count, -3.0));
    }
}

TEST_F(CallSkipping, FirstPreCallZeroesTheRoutineDerivatives)
{
    struct Case {
        const char* what;
        void (*run)(int);
        int count;
    };
    const Case cases[] = {
        {"pump curve: 22 input items, 1 output", &PreCallThenResidual<KTProc_PPUMPCURVE>, 22},
        {"compressor curve: 27 input items, 3 outputs", &PreCallThenResidual<KTProc_PPCURVE>, 81},
        {"pipe momentum: a pre-call without derivatives", &PreCallThenResidual<KTProc_PPIPMOM>, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Besides the calls, this clears the derivative length and the action of the previous
        // class. A length of 81 left over would read past a shorter array.
        Rec() = Recorder();
        c.run(c.count);
    }
}

TEST_F(CallSkipping, NaNAlwaysRunsAndSignedZeroDoesNot)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        bool runs;
        bool negativeWord;  // the buffer holds -0 afterwards
    };
    // The cases form one sequence. NaN differs from itself, so it runs three times. Then 0.0 runs,
    // and -0.0 equals it and is skipped, leaving +0 in the buffer. After 1.0, -0.0 is a change,
    // runs and is stored; the last 0.0 equals it, so the word keeps its minus sign.
    const Case cases[] = {{nan, true, false},  {nan, true, false}, {nan, true, false},  {0.0, true, false},
                          {-0.0, false, false}, {0.0, false, false}, {1.0, true, false}, {-0.0, true, true},
                          {0.0, false, true}};
    // One object serves all the cases, because each compares its value with the word that the case
    // before left in the buffer.
    Subject<KTProc_PPIPCBR> s;
    ASSERT_TRUE(s);
    // A fixed finite output keeps a NaN input from turning into a failed call, which would be
    // repeated for another reason.
    Rec().act = [](const Args& a) { a.Out(0) = 1.0; };
    size_t calls = 0;
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(step++);
        s.In(0).SetCurrentValue(c.value);
        std::vector<double> r(1);
        int index = 0;
        EXPECT_EQ(s->Residuals(r.data(), index), c.runs ? 1 : 0);
        if (c.runs) ++calls;
        EXPECT_EQ(Rec().calls.size(), calls);
        if (!std::isnan(c.value)) {
            EXPECT_EQ(std::signbit(s.Word(0)), c.negativeWord);
        }
    }
}

// Their own AlwaysCall() answers true, yet only the runtime's setting forces a call.
TEST_F(CallSkipping, DeclaredAlwaysCallHasNoEffect)
{
    EXPECT_TRUE(KTProc_PQSPEC::AlwaysCall());
    EXPECT_TRUE(KTProc_PCHAIRX::AlwaysCall());
    EXPECT_TRUE(KTProc_PL12CHAIRX::AlwaysCall());
    struct Case {
        const char* what;
        std::function<std::vector<int>()> run;
    };
    // Each run: residuals twice, a Jacobian start, then residuals under the runtime's always-call.
    auto run = [](auto& s) {
        std::vector<int> results;
        // Two slots hold the residuals of any of the three classes.
        std::vector<double> r(2);
        int index = 0;
        results.push_back(s->Residuals(r.data(), index));
        index = 0;
        results.push_back(s->Residuals(r.data(), index));
        results.push_back(s->CallFn(3, true));
        Settings(true, false, false);
        index = 0;
        results.push_back(s->Residuals(r.data(), index));
        // Has to be undone here: the next class starts with requests that are expected to be
        // skipped.
        Settings(false, false, false);
        return results;
    };
    const Case cases[] = {
        {"PQSPEC", [&] { Subject<KTProc_PQSPEC> s; return run(s); }},
        {"PCHAIRX", [&] { Subject<KTProc_PCHAIRX> s; return run(s); }},
        {"PL12CHAIRX", [&] { Subject<KTProc_PL12CHAIRX> s; return run(s); }},
    };
    for (const Case& c : cases) {
        Rec().calls.clear();
        // Only the first request and the one under always-call run. The repeated residuals and the
        // Jacobian start return 0, which leaves two calls of type 4.
        EXPECT_EQ(c.run(), (std::vector<int>{1, 0, 0, 1})) << c.what;
        EXPECT_EQ(CallTypes(), (std::vector<int>{4, 4})) << c.what;
    }
}

// ---- residuals -----------------------------------------------------------------------------

TEST_F(CallResiduals, OutputMinusComputedForTenOutputsInOrder)
{
    Subject<KTProc_PHYDRA> s;
    ASSERT_TRUE(s);
    for (int j = 0; j < 10; ++j) s.Out(j).SetCurrentValue(100.0 + j);
    // Half of 3 times 3 is 4.5, which is exact in binary, so this residual must be exactly zero
    // and not merely small.
    s.Out(3).SetCurrentValue(4.5);  // equal to what the routine computes
    Rec().act = [](const Args& a) {
        for (int j = 0; j < 10; ++j) a.Out(j) = 0.5 * j * j;
    };
    // Fourteen slots with the index at 2: the ten residuals fill slots 2 to 11, and two guards
    // remain on either side.
    std::vector<double> r(14, -1.0);
    int index = 2;
    EXPECT_EQ(s->Residuals(r.data(), index), 1);
    EXPECT_EQ(index, 12);
    std::vector<double> expected{-1.0, -1.0};
    // For j equal to 2 this is 102 minus 2, or 100.
    for (int j = 0; j < 10; ++j) expected.push_back(j == 3 ? 0.0 : 100.0 + j - 0.5 * j * j);
    expected.insert(expected.end(), {-1.0, -1.0});
    EXPECT_EQ(r, expected);
    EXPECT_EQ(r[5], 0.0) << "exactly zero where the output equals the computed value";

    // Skipped: status 0, and the residuals come from the outputs held in the buffer.
    for (int j = 0; j < 10; ++j) s.Out(j).SetCurrentValue(-10.0 * j);
    index = 0;
    EXPECT_EQ(s->Residuals(r.data(), index), 0);
    EXPECT_EQ(Rec().calls.size(), 1u);
    EXPECT_EQ(index, 10);
    // The outputs have moved but the inputs have not, so the values computed earlier still apply.
    // For j equal to 4, -40 minus 8 gives -48.
    for (int j = 0; j < 10; ++j) EXPECT_EQ(r[j], -10.0 * j - 0.5 * j * j) << "output " << j;
}

// Ways a call fails, each undone again by mend.
struct Failure {
    // A failure is set up either through the recorder's action or through the library registry.
    // Only the registry needs mending by hand, since the next WriteOutputs() replaces the action.
    const char* what;
    void (*breakIt)(KT_ProcedureType&);
    void (*mend)(KT_ProcedureType&);
    int result;
    bool routineRuns;  // the failed attempt reached the routine
};

// The output written here is finite, so the failure comes from the status alone, and the request
// must return that same status, -3.
void FailStatus(KT_ProcedureType&)
{
    Rec().act = [](const Args& a) {
        a.Out(0, 0) = 5.0;
        *a.status = -3;
    };
}
// Spoils the second element, and the infinity case the third, so a check that looks only at the
// first output would miss them.
void FailNaN(KT_ProcedureType&)
{
    Rec().act = [](const Args& a) { a.Out(0, 1) = std::numeric_limits<double>::quiet_NaN(); };
}
void FailInfinity(KT_ProcedureType&)
{
    Rec().act = [](const Args& a) { a.Out(0, 2) = -std::numeric_limits<double>::infinity(); };
}
// Level 0 is below the 1 this class asks for. The request ends with -2 before the routine is
// reached.
void FailLevel(KT_ProcedureType& p) { kt::SetLibraryLevel(p.DLLName(), 0); }
void FailMissing(KT_ProcedureType& p) { kt::RegisterRoutine(p.DLLName(), p.ProcedureName(), nullptr); }
// The outputs are made from the input the routine received, so the residuals also prove which
// input value was used.
void WriteOutputs()
{
    Rec().act = [](const Args& a) {
        for (int e = 0; e < 3; ++e) a.Out(0, e) = a.In(0) + e;
    };
}
void MendRoutine(KT_ProcedureType&) {}
// Level 2 is enough for the classes in these tests, whose own levels are 1 and 2.
void MendLevel(KT_ProcedureType& p) { kt::SetLibraryLevel(p.DLLName(), 2); }
void MendMissing(KT_ProcedureType& p) { kt::RegisterRoutine(p.DLLName(), p.ProcedureName(), &Routine); }

const Failure kFailures[] = {
    {"routine sets a negative status", &FailStatus, &MendRoutine, -3, true},
    {"an output is NaN", &FailNaN, &MendRoutine, -1, true},
    {"an output is infinite", &FailInfinity, &MendRoutine, -1, true},
    {"library level below the class's", &FailLevel, &MendLevel, -2, false},
    {"routine not registered", &FailMissing, &MendMissing, -1, false},
};

// One failed residual request: nothing written, the index advanced, the list closed again.
void ExpectFailedRequest(Subject<KTProc_PENTH_MOLAR>& s, KT_COMPONENTLISTNAME& list, const Failure& f)
{
    const size_t calls = Rec().calls.size();
    const long long scopes = list.PropertiesCalls();
    std::vector<double> r(5, -9.0);
    // Starts at 1 and must end at 4 even though no residual is stored. The caller's later
    // equations thus keep their places after a failure.
    int index = 1;
    EXPECT_EQ(s->Residuals(r.data(), index), f.result);
    EXPECT_EQ(index, 4);
    EXPECT_EQ(r, std::vector<double>(5, -9.0)) << "no slot written";
    // A low level or a missing routine is noticed before the call, so neither the recorder nor the
    // list's counter moves.
    EXPECT_EQ(Rec().calls.size(), calls + (f.routineRuns ? 1 : 0));
    EXPECT_EQ(list.PropertiesCalls(), scopes + (f.routineRuns ? 1 : 0)) << "a scope only around a routine that runs";
    EXPECT_EQ(list.PropertiesCallDepth(), 0);
}

// The request after the mend runs the routine at the same inputs and states its residuals.
void ExpectRetried(Subject<KTProc_PENTH_MOLAR>& s, double x)
{
    const size_t calls = Rec().calls.size();
    std::vector<double> r(3, -9.0);
    int index = 0;
    EXPECT_EQ(s->Residuals(r.data(), index), 1);
    ASSERT_EQ(Rec().calls.size(), calls + 1) << "the routine runs again";
    EXPECT_EQ(Rec().calls.back().args.In(0), x);
    // The output items are zero and the routine returns x, x + 1 and x + 2, so with x equal to 310
    // the residuals are -310, -311 and -312.
    EXPECT_EQ(r, (std::vector<double>{-x, -x - 1, -x - 2}));
}

// A failed attempt has already packed its inputs: whether or not a call succeeded before it,
// the next request at those inputs must run the routine again.
TEST_F(CallResiduals, FailedCallWritesNothingAndIsRetried)
{
    for (bool afterSuccess : {false, true}) {
        for (const Failure& f : kFailures) {
            SCOPED_TRACE(std::string(f.what) + (afterSuccess ? ", after a success" : ", first call"));
            // Must come before the subject is built and used, since the failing action of the case
            // before would otherwise still be in place.
            Rec() = Recorder();
            KT_COMPONENTLISTNAME list;
            Shape shape;
            shape.sizes = {3};
            shape.constants = {{2, 0.0, true}};
            Subject<KTProc_PENTH_MOLAR> s(shape, &list);
            ASSERT_TRUE(s);
            WriteOutputs();
            s.In(0).SetCurrentValue(300.0);
            if (afterSuccess) {
                ExpectRetried(s, 300.0);
                // Moves away from the point that succeeded. The failed attempt then packs 310, and
                // a comparison with the buffer alone would take the retry for unchanged inputs.
                s.In(0).SetCurrentValue(310.0);
            }
            const double x = s.In(0).Real();
            f.breakIt(*s);
            ExpectFailedRequest(s, list, f);
            f.mend(*s);
            // Needed after the mend as well, because the cases that fail through the routine are
            // only cured by this new action.
            WriteOutputs();
            ExpectRetried(s, x);
        }
    }
}

// Builds an object with default items, makes one residual request and returns its status. -100
// means the object could not be built, which no case expects.
template <class P>
int ResidualsOnce()
{
    Subject<P> s;
    if (!s) return -100;
    std::vector<double> r(8);
    int index = 0;
    return s->Residuals(r.data(), index);
}

// The level asked of the library is the class's own: 1 for most, 2 for the valve.
TEST_F(CallResiduals, LibraryLevelIsAskedForTheClasssCompatibility)
{
    struct Case {
        const char* what;
        int (*run)();
        int level;
        int result;
    };
    const Case cases[] = {
        {"PENTH_MOLAR (1) at level 1", &ResidualsOnce<KTProc_PENTH_MOLAR>, 1, 1},
        {"PUSRVAL (2) at level 1", &ResidualsOnce<KTProc_PUSRVAL>, 1, -2},
        {"PUSRVAL (2) at level 2", &ResidualsOnce<KTProc_PUSRVAL>, 2, 1},
        {"PDIVIDE (1) at level 0", &ResidualsOnce<KTProc_PDIVIDE>, 0, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec() = Recorder();
        // The classes in the table belong to different libraries, so both are set to the level
        // under test.
        kt::SetLibraryLevel("Corvane", c.level);
        kt::SetLibraryLevel("Vornel", c.level);
        EXPECT_EQ(c.run(), c.result);
        EXPECT_EQ(Rec().calls.size(), c.result > 0 ? 1u : 0u);
    }
}

// ---- preset outputs -------------------------------------------------------------------------

TEST_F(CallPresetOutputs, RoutineSeesTheOutputVariablesOnlyWhenOn)
{
    struct Case {
        bool preset;
        std::vector<double> first, second;  // the output words the routine finds
    };
    // With presetting on, the routine finds the current output items, 5 and 6, then 7 and 8. With
    // it off, it finds what the buffer holds: zeros at first, then its own earlier results, 1 and
    // 2.
    const Case cases[] = {
        {true, {5.0, 6.0}, {7.0, 8.0}},
        {false, {0.0, 0.0}, {1.0, 2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preset ? "on" : "off");
        Rec() = Recorder();
        Settings(false, false, c.preset);
        Subject<KTProc_PL12CHAIRX> s;
        ASSERT_TRUE(s);
        std::vector<std::vector<double>> found;
        // The action refers to the local vector, so it may only run within this iteration. The
        // recorder is reset at the next one and in TearDown.
        Rec().act = [&found](const Args& a) {
            found.push_back({a.Out(0), a.Out(1)});
            a.Out(0) = 1.0;
            a.Out(1) = 2.0;
        };
        std::vector<double> r(2);
        int index = 0;
        s.Out(0).SetCurrentValue(5.0);
        s.Out(1).SetCurrentValue(6.0);
        EXPECT_EQ(s->Residuals(r.data(), index), 1);
        // Changes an input so that the second request runs; new output values alone would not
        // cause a call.
        s.In(1).SetCurrentValue(0.75);
        s.Out(0).SetCurrentValue(7.0);
        s.Out(1).SetCurrentValue(8.0);
        index = 0;
        EXPECT_EQ(s->Residuals(r.data(), index), 1);
        EXPECT_EQ(found, (std::vector<std::vector<double>>{c.first, c.second}));
        // 7 minus 1 and 8 minus 2. The result is the same for both settings, because presetting
        // affects only what the routine finds, not how the residual is formed.
        EXPECT_EQ(r, (std::vector<double>{6.0, 6.0}));

        // A skipped call packs no outputs: the residuals still use the routine's results.
        s.Out(0).SetCurrentValue(9.0);
        index = 0;
        EXPECT_EQ(s->Residuals(r.data(), index), 0);
        // Only the first output item moved, so 9 minus 1 gives 8 and the second residual stays at
        // 6.
        EXPECT_EQ(r, (std::vector<double>{8.0, 6.0}));
        EXPECT_EQ(found.size(), 2u);
    }
}

// ---- write-back -----------------------------------------------------------------------------

// The routine hands back a new text, two integers and three reals; of those only solver
// variables that changed are written, each once noticed.
TEST_F(CallWriteBack, OnlyChangedSolverInputsAfterASuccessfulCall)
{
    struct Case {
        const char* what;
        bool postset;
        int status;
        bool written;
    };
    const Case cases[] = {
        {"write-back on", true, 1, true},
        {"write-back off", false, 1, false},
        {"write-back on, the call failed", true, -4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec() = Recorder();
        Settings(false, c.postset, false);
        Shape shape;
        shape.solverIntegersAndTexts = true;
        // Input 5 becomes a parameter, so it is not written back although the routine changes its
        // word like those of its neighbours.
        shape.parameters = {5};
        Subject<KTProc_PHYDRA> s(shape);
        ASSERT_TRUE(s);
        Notices notices;
        s->SetUpdateController(&notices);
        // Assign marks an item as default-assigned, which SetCurrentValue does not. Both kinds
        // occur here, because the write-back has to keep that mark as it was.
        KT_Value text("TRAY-7", 0);
        ASSERT_EQ(s.In(0).Assign(&text), KT_ASSIGN_OK);
        s.In(1).SetCurrentValue(4.0);
        s.In(2).SetCurrentValue(6.0);
        for (int i = 4; i < 15; ++i) s.In(i).SetCurrentValue(1.0 * i);
        KT_Value assigned(6.0, 0);
        ASSERT_EQ(s.In(6).Assign(&assigned), KT_ASSIGN_OK);
        const int status = c.status;
        // Inputs 2 and 3 are left as they are. The status is set last and decides whether the
        // changed words may reach the model at all.
        Rec().act = [status](const Args& a) {
            a.SetInText(0, "TRAY-8");
            a.SetInInt(1, 9);
            a.In(4) = 40.0;
            a.In(5) = 50.0;  // a parameter
            a.In(6) = 60.0;  // default-assigned
            *a.status = status;
        };
        std::vector<double> r(10);
        int index = 0;
        EXPECT_EQ(s->Residuals(r.data(), index), c.status);

        EXPECT_STREQ(s.In(0).String(), c.written ? "TRAY-8" : "TRAY-7");
        EXPECT_TRUE(s.In(0).IsDefaultAssignment()) << "an assigned text goes back through Assign";
        EXPECT_EQ(s.In(1).Integer(), c.written ? 9 : 4);
        EXPECT_FALSE(s.In(1).IsDefaultAssignment());
        EXPECT_EQ(s.In(2).Integer(), 6) << "unchanged";
        EXPECT_EQ(s.In(4).Real(), c.written ? 40.0 : 4.0);
        EXPECT_FALSE(s.In(4).IsDefaultAssignment());
        EXPECT_EQ(s.In(5).Real(), 5.0) << "parameters are never written back";
        EXPECT_EQ(s.In(6).Real(), c.written ? 60.0 : 6.0);
        EXPECT_TRUE(s.In(6).IsDefaultAssignment()) << "an assigned value goes back through Assign";
        for (int i = 7; i < 15; ++i) EXPECT_EQ(s.In(i).Real(), 1.0 * i);
        std::vector<std::pair<KT_VarParam*, int>> expected;
        // Input 5 is missing as a parameter, and input 2 because its value did not change.
        if (c.written) expected = {{&s.In(0), 0}, {&s.In(1), 0}, {&s.In(4), 0}, {&s.In(6), 0}};
        EXPECT_EQ(notices.seen, expected) << "one notice per written property, in argument order";
    }
}

// Every real input word is handed back changed by 10 + its position; which inputs take it
// follows the class's write-back flags, and constants hold no reference.
template <class P>
std::vector<int> WrittenBack(const Shape& shape)
{
    Settings(false, true, false);
    KT_COMPONENTLISTNAME list;
    Subject<P> s(shape, &list);
    // No case expects -1 as an argument number, so an object that could not be built shows up as a
    // mismatch.
    if (!s) return {-1};
    // A count of 0 marks the arguments that take no part, constants and those that are not real,
    // and makes the loops below pass over them.
    std::vector<int> counts(P::InputArgs(), 0);
    for (int i = 0; i < P::InputArgs(); ++i) {
        bool constant = false;
        for (const Constant& k : shape.constants) constant = constant || k.arg == i;
        if (constant || P::Type(i) != 4) continue;
        counts[i] = s.Count(i);
        // Each element gets its own value, in steps that are exact in binary. Input 2, element 1,
        // starts at 3.125 and is handed back as 15.125.
        for (int e = 0; e < counts[i]; ++e) s.In(i, e).SetCurrentValue(1.0 + i + 0.125 * e);
    }
    // The counts are captured by reference, so this action must not run after the function has
    // returned. The caller resets the recorder before the next case.
    Rec().act = [&counts](const Args& a) {
        for (int i = 0; i < static_cast<int>(counts.size()); ++i)
            for (int e = 0; e < counts[i]; ++e) a.In(i, e) += 10.0 + i;
    };
    Notices notices;
    s->SetUpdateController(&notices);
    std::vector<double> r(64);
    int index = 0;
    EXPECT_GT(s->Residuals(r.data(), index), 0);
    std::vector<int> written;
    for (int i = 0; i < P::InputArgs(); ++i) {
        for (int e = 0; e < counts[i]; ++e) {
            double before = 1.0 + i + 0.125 * e;
            double now = s.In(i, e).Real();
            if (now == before) continue;
            EXPECT_EQ(now, before + 10.0 + i) << "input " << i << " element " << e << " takes its own word";
            // An array is listed once, by its first element. Its other elements are covered by the
            // value check above and by the count of notices below.
            if (e == 0) written.push_back(i);
        }
    }
    size_t elements = 0;
    for (int i : written) elements += counts[i];
    // There is one notice per written element, not per argument, so an array of three elements
    // adds three.
    EXPECT_EQ(notices.seen.size(), elements);
    return written;
}

TEST_F(CallWriteBack, FlagsAndConstantsDecideWhichInputsTakeTheirValues)
{
    struct Case {
        const char* what;
        std::vector<int> (*run)(const Shape&);
        Shape shape;
        std::vector<int> written;
    };
    Shape chairx;
    chairx.constants = {{0, 1.0, false}, {7, 1.0, true}};
    Shape l12;
    l12.constants = {{0, 1.0, false}};
    Shape enthalpy;
    enthalpy.constants = {{2, 0.0, true}};
    Shape valve;
    valve.sizes = {3, 2};
    // The flags are read from the left, one digit per input, counting from 0. In 01110110 the ones
    // stand at 1, 2, 3, 5 and 6. Input 0 has a zero there, so giving it by reference does not
    // change the list.
    const Case cases[] = {
        {"PENTH_MOLAR: flags 000", &WrittenBack<KTProc_PENTH_MOLAR>, enthalpy, {}},
        {"PSIMPSON_INTEGRATION: flags 1111000", &WrittenBack<KTProc_PSIMPSON_INTEGRATION>, Shape(), {0, 1, 2, 3}},
        {"PCHAIRX, leading 1.0 and trailing 1: flags 01110110", &WrittenBack<KTProc_PCHAIRX>, chairx, {1, 2, 3, 5, 6}},
        {"PCHAIRX, all by reference", &WrittenBack<KTProc_PCHAIRX>, Shape(), {1, 2, 3, 5, 6}},
        {"PL12CHAIRX, leading 1.0: flags 0111111", &WrittenBack<KTProc_PL12CHAIRX>, l12, {1, 2, 3, 4, 5, 6}},
        {"PUSRVAL: arrays of 3 and 2 elements", &WrittenBack<KTProc_PUSRVAL>, valve, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec() = Recorder();
        EXPECT_EQ(c.run(c.shape), c.written);
    }
}

// A text handed back blank leaves the model's text alone; the inputs after it keep their pairing.
TEST_F(CallWriteBack, BlankTextIsLeftAloneAndLaterInputsPairWithTheirOwn)
{
    struct Case {
        const char* what;
        char pad;
    };
    const Case cases[] = {{"blanks", ' '}, {"NUL characters", '\0'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec() = Recorder();
        Settings(false, true, false);
        Shape shape;
        shape.solverIntegersAndTexts = true;
        Subject<KTProc_PHYDRA> s(shape);
        ASSERT_TRUE(s);
        Notices notices;
        s->SetUpdateController(&notices);
        s.In(0).SetCurrentValue("TRAY-7");
        for (int i = 1; i < 4; ++i) s.In(i).SetCurrentValue(1.0 * i);
        for (int i = 4; i < 15; ++i) s.In(i).SetCurrentValue(1.0 * i);
        const char pad = c.pad;
        // Writes to both sides of input 2 and to the first and last real. If the skipped text
        // shifted the pairing by one, a value would land on a neighbour that is expected to keep
        // its own.
        Rec().act = [pad](const Args& a) {
            a.SetInText(0, "", pad);
            a.SetInInt(1, 7);
            a.SetInInt(3, 33);
            a.In(4) = 42.0;
            a.In(14) = 140.0;
        };
        std::vector<double> r(10);
        int index = 0;
        EXPECT_EQ(s->Residuals(r.data(), index), 1);
        EXPECT_STREQ(s.In(0).String(), "TRAY-7");
        EXPECT_EQ(s.In(1).Integer(), 7);
        EXPECT_EQ(s.In(2).Integer(), 2);
        EXPECT_EQ(s.In(3).Integer(), 33);
        EXPECT_EQ(s.In(4).Real(), 42.0);
        for (int i = 5; i < 14; ++i) EXPECT_EQ(s.In(i).Real(), 1.0 * i);
        EXPECT_EQ(s.In(14).Real(), 140.0);
        std::vector<std::pair<KT_VarParam*, int>> expected{
            {&s.In(1), 0}, {&s.In(3), 0}, {&s.In(4), 0}, {&s.In(14), 0}};
        EXPECT_EQ(notices.seen, expected);
    }
}

TEST_F(CallWriteBack, PreCallWritesNothingBack)
{
    Settings(false, true, false);
    Subject<KTProc_PPIPMOM> s;
    ASSERT_TRUE(s);
    Notices notices;
    s->SetUpdateController(&notices);
    s.In(0).SetCurrentValue(2.0);
    Rec().words = s->BufferWords();
    // The value tells which call wrote it: 21 for the pre-call of type 1, 20 for the residual call
    // of type 0.
    Rec().act = [](const Args& a) { a.In(0) = 20.0 + *a.callType; };
    EXPECT_EQ(s->Precall(true), 1);
    EXPECT_EQ(s.In(0).Real(), 2.0);
    EXPECT_TRUE(notices.seen.empty());
    std::vector<double> r(2);
    int index = 0;
    EXPECT_EQ(s->Residuals(r.data(), index), 1);
    ASSERT_EQ(Rec().calls.size(), 2u);
    EXPECT_EQ(Rec().calls[1].words[0], 2.0) << "repacked from the variable over the pre-call's 21";
    EXPECT_EQ(s.In(0).Real(), 20.0) << "the residual call's value is written back";
    EXPECT_EQ(notices.seen.size(), 1u);
}

// ---- copies ---------------------------------------------------------------------------------

TEST_F(CallCopies, CopyCallsItsRoutineAnewAndSharesNoBuffer)
{
    struct Case {
        const char* what;
        bool assign;
    };
    const Case cases[] = {{"copy-constructed", false}, {"assigned", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec() = Recorder();
        KT_COMPONENTLISTNAME list;
        Shape shape;
        shape.sizes = {3};
        shape.constants = {{2, 1.0, true}};
        Subject<KTProc_PENTH_MOLAR> s(shape, &list);
        ASSERT_TRUE(s);
        s.In(0).SetCurrentValue(300.0);
        // The action reads this by reference, so changing it gives the copy's call other outputs
        // than the original's, and each result can be traced to its call.
        double next = 10.0;
        Rec().act = [&next](const Args& a) {
            for (int e = 0; e < 3; ++e) a.Out(0, e) = next + e;
        };
        Rec().list = &list;
        std::vector<double> r(3);
        int index = 0;
        ASSERT_EQ(s->Residuals(r.data(), index), 1);

        KT_COMPONENTLISTNAME other;
        // Built on another list so that the assignment has something to replace; that list must
        // count no calls afterwards.
        KTProc_PENTH_MOLAR assigned(false, 0, &other);
        KTProc_PENTH_MOLAR copied(*s);
        if (c.assign) assigned = *s;
        KTProc_PENTH_MOLAR& copy = c.assign ? assigned : copied;
        ASSERT_NE(copy.m_pdBuffer, nullptr);
        EXPECT_NE(copy.m_pdBuffer, s->m_pdBuffer);
        EXPECT_NE(copy.m_ppArgs, s->m_ppArgs);
        EXPECT_EQ(std::vector<double>(copy.m_pdBuffer, copy.m_pdBuffer + copy.BufferWords()),
                  std::vector<double>(s->m_pdBuffer, s->m_pdBuffer + s->BufferWords()));

        // Changed between the two calls. If the copy reused the original's outputs, its residuals
        // would be -10, -11, -12 instead of -40, -41, -42.
        next = 40.0;
        index = 0;
        EXPECT_EQ(copy.Residuals(r.data(), index), 1) << "same inputs, yet the copy has made no call";
        ASSERT_EQ(Rec().calls.size(), 2u);
        const Seen& seen = Rec().calls[1];
        EXPECT_EQ(seen.args.in, copy.m_pdBuffer);
        EXPECT_EQ(seen.args.passInt, &copy.m_nPassThroughInteger);
        EXPECT_EQ(seen.args.inOffsets, copy.GetOffsets(0));
        EXPECT_EQ(seen.listDepth, 1);
        EXPECT_EQ(list.PropertiesCalls(), 2) << "the copy brackets its call with the same list";
        EXPECT_EQ(other.PropertiesCalls(), 0);
        EXPECT_EQ(r, (std::vector<double>{-40.0, -41.0, -42.0}));

        // The original keeps its own outputs and still skips.
        index = 0;
        EXPECT_EQ(s->Residuals(r.data(), index), 0);
        // Read after the copy's call: with a shared buffer, the outputs of 40 and up would show
        // here.
        EXPECT_EQ(r, (std::vector<double>{-10.0, -11.0, -12.0}));
        EXPECT_EQ(Rec().calls.size(), 2u);
    }
}

TEST_F(CallCopies, CopyOfADerivativeClassOwnsItsRoutineArray)
{
    Subject<KTProc_PDIVIDE> s;
    ASSERT_TRUE(s);
    Rec().act = [](const Args& a) {
        // Takes the first derivative from the object's own pass-through integer, so the array
        // shows which object the call belonged to: 0 for the original, 5 for the copy.
        a.derivs[0] = 1.0 * *a.passInt;
        a.derivs[1] = 2.0;
    };
    std::vector<double> r(1);
    int index = 0;
    ASSERT_EQ(s->Residuals(r.data(), index), 1);
    KTProc_PDIVIDE copy(*s);
    // Two input items and one output element give two entries.
    ASSERT_EQ(copy.RoutineDerivativeCount(), 2);
    EXPECT_NE(copy.RoutineDerivatives(), s->RoutineDerivatives());
    EXPECT_EQ(copy.m_pdDerivatives, nullptr) << "a copy starts without derivatives of its own";
    copy.m_nPassThroughInteger = 5;
    index = 0;
    EXPECT_EQ(copy.Residuals(r.data(), index), 1);
    ASSERT_EQ(Rec().calls.size(), 2u);
    EXPECT_EQ(Rec().calls[1].args.derivs, copy.RoutineDerivatives());
    ASSERT_NE(copy.m_pdDerivatives, nullptr);
    EXPECT_EQ(copy.m_pdDerivatives[0], -5.0);
    ASSERT_NE(s->m_pdDerivatives, nullptr);
    // Negating 0.0 gives -0.0, and the two compare equal, so this shows that the copy's -5 did not
    // arrive here but does not test the sign.
    EXPECT_EQ(s->m_pdDerivatives[0], -0.0);
    EXPECT_EQ(s->RoutineDerivatives()[0], 0.0);
}

}  // namespace
