#pragma once
// Values, sets and set iterators of the modelling runtime.
#include "tvxexp_api.h"

#include <string>
#include <vector>

// Code handed to a variable's SPEC() (1, 2, 4, 8).
enum KT_SpecType : int {};

class TVXEXP_API XRValue {
public:
    // Type codes: bit 8 marks a set; a set's element type is or-ed in.
    enum : unsigned short {
        TNone = 0,
        TInteger = 2,
        TText = 5,
        TSet = 8,
        TIntSet = TSet | TInteger,
        TStrSet = TSet | TText,
        TBool = 16,
        TSpec = 32,
        TReal = 64,
    };

    XRValue();
    XRValue(bool b);
    XRValue(int i);
    XRValue(double d);
    XRValue(const char* text);
    XRValue(KT_SpecType s);
    // A copy holds no membership index: it builds its own when asked.
    XRValue(const XRValue& o);
    XRValue(XRValue&& o) noexcept;
    XRValue& operator=(const XRValue& o);
    XRValue& operator=(XRValue&& o) noexcept;
    ~XRValue();

    unsigned short ValueType() const { return m_type; }
    bool IsSet() const { return (m_type & TSet) != 0; }
    bool IsStringSet() const { return m_type == TStrSet; }

    int SetSize() const;
    const char* String() const;
    int Integer() const;
    double Real() const;
    bool Logical() const;
    const char* String(int i) const;
    int Integer(int i) const;

    // Set arithmetic: union, difference, intersection; element forms too.
    XRValue& operator+=(const XRValue& o);
    XRValue& operator-=(const XRValue& o);
    XRValue& operator*=(const XRValue& o);
    XRValue& operator+=(const char* e);
    XRValue& operator+=(int e);
    XRValue& operator-=(const char* e);
    XRValue& operator-=(int e);
    // Membership: non-zero when the set holds the element.
    int operator>=(const char* e) const;
    int operator>=(int e) const;
    bool operator==(const XRValue& o) const;
    bool operator!=(const XRValue& o) const { return !(*this == o); }

    void Clear(int typeCode);
    // Emptied with its room given back: a value that outlives a run holds nothing after it.
    void Release();

    // A set that would pass the size ceiling holds nothing and is refused wherever it is given.
    bool Oversized() const { return m_wanted > 0; }
    // The number of elements it would have held.
    long long WantedSize() const { return m_wanted; }
    // Refused for the bytes its elements would have taken beside what the run held, not for
    // their number.
    bool PastBytes() const { return m_pastBytes; }
    // A range refused for its bytes that held holds whole already: given again, it needs nothing
    // new (a model builds its index sets afresh on every run of its assignments).
    bool RangeHeldBy(const XRValue& held) const;
    // What its elements take on the heap beside the value itself, each block with its
    // bookkeeping, as the byte ceiling counts them (the membership index apart).
    long long ElementBytes() const;

    // Which of the user's values this one was computed from: an id the journal interns (0 for
    // none). It travels with copies, so a size knows what built it wherever it is handed on.
    unsigned char Origin() const { return m_origin; }
    void SetOrigin(unsigned char o) { m_origin = o; }

    // 0 when the texts are equal without regard to case.
    static int CompareCI(const char* a, const char* b);

    // Direct access for the stand-in's own iteration and lookups.
    const std::vector<std::string>& Strings() const { return m_strs; }
    const std::vector<int>& Ints() const { return m_ints; }

protected:
    void MakeSet(unsigned short elemType);
    // Gives up the elements: the set would hold wanted of them, past the ceiling on elements or,
    // with bytes, past the bytes the run may hold.
    void Oversize(long long wanted, bool bytes = false);
    // Whether n more elements (strings, else integers) would pass a ceiling; the set is then
    // oversized. Else room is made for them at once and counted, so that the vector does not
    // grow behind the count.
    bool Overflows(long long n, bool strings = false);
    // The string elements changed other than by an append: the index no longer fits.
    void DropIndex() const;

    // The type codes fit a byte: the layout keeps a byte for the refusal's kind.
    unsigned char m_type = TNone;
    bool m_b = false;
    unsigned char m_origin = 0;  // in the bytes the layout leaves free: a value takes no more room
    bool m_pastBytes = false;
    // m_b set on a range refused for its bytes: m_i is where it starts.
    int m_i = 0;
    double m_d = 0.0;
    std::string m_s;
    std::vector<std::string> m_strs;
    std::vector<int> m_ints;
    long long m_wanted = 0;

private:
    // Case-folded hashes of the string elements' positions, built on the first lookup of a set
    // large enough to pay for it and kept up by appends.
    struct Index;
    bool IndexHolds(const char* e) const;
    // Builds the index a set of this many strings looks up through; false where it would pass
    // the byte ceiling (the set is then scanned).
    bool BuildIndex() const;
    void IndexAppended() const;
    // The elements copied from o, each buffer counted; none where they would pass the byte
    // ceiling, and the value oversized.
    void CopyElements(const XRValue& o);
    // The copy of o that did not fit: oversized, as o's range where o is one.
    void RefuseCopyOf(const XRValue& o);
    mutable Index* m_index = nullptr;
};

class TVXEXP_API KT_SetValue : public XRValue {
public:
    KT_SetValue();
    explicit KT_SetValue(int typeCode);
    KT_SetValue(const XRValue& v);
};

// lo..hi inclusive; hi below lo gives the empty range.
class TVXEXP_API KT_IntSetValue : public KT_SetValue {
public:
    KT_IntSetValue(int lo, int hi);
    explicit KT_IntSetValue(const char* literal);
};

class TVXEXP_API KT_StrSetValue : public KT_SetValue {
public:
    explicit KT_StrSetValue(const char* literal);
    KT_StrSetValue(const XRValue& v);
};

class KT_Value;

namespace kt {
// A value the library keeps from one call to the next (a member's result, shared by every
// instance) is released when the run ends: no run is measured with what one before it built.
TVXEXP_API KT_SetValue& KeptForRun(KT_SetValue& v);
// Releases every value kept for the run; the harness calls it as a run starts and as it ends.
TVXEXP_API void ReleaseKeptForRun();

// While one is open no change of a set value's elements is counted: what is built then is held
// by no run.
struct TVXEXP_API SetsUncounted {
    SetsUncounted();
    ~SetsUncounted();
    SetsUncounted(const SetsUncounted&) = delete;
    SetsUncounted& operator=(const SetsUncounted&) = delete;
};

// The library's own constant set, built once from a literal and kept for good (a function's
// static). Every run finds it alike, so none is charged for it, whichever run first built it.
template <class Set>
class ConstantSet : public Set {
public:
    explicit ConstantSet(const char* literal) : ConstantSet(literal, SetsUncounted{}) {}
    ~ConstantSet()
    {
        SetsUncounted uncounted;
        this->Release();
    }
    ConstantSet(const ConstantSet&) = delete;
    ConstantSet& operator=(const ConstantSet&) = delete;

private:
    // The guard lives until the literal is built, with the index its lookups go through: a lookup
    // in a run must build nothing the constant keeps.
    ConstantSet(const char* literal, const SetsUncounted&) : Set(literal) { (void)(*this >= ""); }
};

// A value holding one of those constants, built as they are, uncounted, and kept for good: the
// runtime keeps its pointer until the library is unloaded.
TVXEXP_API KT_Value* ConstantValue(const KT_SetValue& set);
}  // namespace kt

// Joins two texts; the result lives until the next call on this thread of control.
TVXEXP_API const char* KT_Concat(const char* a, const char* b);

// One assignment: the value with the call's context and level and the statement's ordinal.
class TVXEXP_API KT_Value {
public:
    enum Kind { KBool, KInt, KReal, KText, KSet, KXR, KSpec };
    KT_Value(bool v, int context, int level = 0, int ordinal = 0);
    KT_Value(int v, int context, int level = 0, int ordinal = 0);
    KT_Value(double v, int context, int level = 0, int ordinal = 0);
    KT_Value(const char* v, int context, int level = 0, int ordinal = 0);
    KT_Value(const KT_SetValue& v, int context, int level = 0, int ordinal = 0);
    KT_Value(const XRValue& v, int context, int level = 0, int ordinal = 0);
    KT_Value(KT_SpecType v, int context, int level = 0, int ordinal = 0);

    // One value object serves a series of assignments.
    void ResetValue(double v);
    void ResetValue(const char* v);

    Kind kind;
    XRValue value;
    int context;
    int level;
    int ordinal;
};

class KT_STRINGSET;
class KT_INTEGERSET;

// Iterators walk a set value in place; Next() moves to the first, then the following elements.
class TVXEXP_API KT_SetIter {
public:
    explicit KT_SetIter(const XRValue& set);
    virtual ~KT_SetIter();
    bool Next();
    void Reset();
    int Elements() const;
    int Position() const { return m_pos; }
    // The stand-in's own reads, outside the accessor checks.
    const char* RawString() const { return m_set->String(m_pos); }
    int RawInteger() const { return m_set->Integer(m_pos); }
protected:
    const XRValue* m_set;
    int m_pos = -1;
};

class TVXEXP_API KT_StringSetIter : public KT_SetIter {
public:
    using KT_SetIter::KT_SetIter;
    ~KT_StringSetIter() override;
    const char* v() const;
    const char* fv() const;
    // The current element as a procedure constant, in either pass.
    const char* String() const { return RawString(); }
};

class TVXEXP_API KT_IntegerSetIter : public KT_SetIter {
public:
    using KT_SetIter::KT_SetIter;
    ~KT_IntegerSetIter() override;
    int v() const;
    int fv() const;
    int Integer() const { return RawInteger(); }
};
