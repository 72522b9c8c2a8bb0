// An array over sets keeps a record of each element's indices where they do not fill a box in
// order. The records of an index built whole are reserved from the first one: a buffer left to
// double as it fills holds its old copy and its new one at once, half again what a million
// elements keep.
#include "kt_base.h"
#include "kt_journal.h"
#include "kt_runtime.h"
#include "kt_templates.h"

#include <gtest/gtest.h>

#include <string>

namespace {

void Give(KT_Set& set, const XRValue& value)
{
    KT_Value v(value, 0);
    set.Assign(&v);
}

struct Built {
    long long moves = 0;  // of the records, while the last set's value made the elements
    int elements = 0;
    int found = 0;
};

// Every other integer from 2: never a box, so every element has a record.
Built OverEveryOther(int count)
{
    std::string literal;
    for (int k = 1; k <= count; ++k) literal += std::to_string(2 * k) + '"';
    KT_INTEGERSET points;
    KT_ARRAY_I<KT_NOTYPE, KT_NOTYPE> a;
    (*a).SetDim(points);
    Built b;
    const long long before = kt::RecordBufferMoves();
    Give(points, KT_IntSetValue(literal.c_str()));
    b.moves = kt::RecordBufferMoves() - before;
    b.elements = a.ElementCount();
    for (int k = 1; k <= count; ++k) b.found += a.Find(2 * k) == a.ElementAt(k - 1);
    return b;
}

// LHHW's adsorption exponents: components by reactions by terms, the terms given last, as its
// assignments give them.
Built LikeAdsorptionExponents(const char* components, int reactions, int terms)
{
    KT_STRINGSET c;
    KT_INTEGERSET r, t;
    KT_ARRAY_SII<KT_NOTYPE, KT_NOTYPE> a;
    (*a).SetDim(c, r, t);
    Give(c, KT_StrSetValue(components));
    Give(r, KT_IntSetValue(1, reactions));
    Built b;
    const long long before = kt::RecordBufferMoves();
    Give(t, KT_IntSetValue(1, terms));
    b.moves = kt::RecordBufferMoves() - before;
    b.elements = a.ElementCount();
    for (int e = 0; e < b.elements; ++e) {
        const auto& idx = a.ElementAt(e)->Indices();
        b.found += a.Find(idx.at(0).s.c_str(), idx.at(1).i, idx.at(2).i) == a.ElementAt(e);
    }
    return b;
}

class OpenArray : public KT_Matrix {
public:
    OpenArray() { OpenLookups(true); }
    KT_Type* NewElement() override { return new KT_REALPARAMETER(); }
};

TEST(ArrayRecords, AnIndexBuiltWholeNeverMovesItsRecordsAndOneBuiltAsItGrowsDoes)
{
    kt::ClearJournal();
    {
        SCOPED_TRACE("integers alone");
        const Built b = OverEveryOther(6000);
        ASSERT_EQ(b.elements, 6000);
        EXPECT_EQ(b.found, b.elements);
        EXPECT_EQ(b.moves, 0);
    }
    // The first record tells the others' length but for their texts: a component named longer than
    // the first one still fits.
    const struct {
        const char* names;
        int count;
    } components[] = {{"A\"B\"", 2}, {"A\"WATER\"", 2}, {"WATER\"A\"", 2}, {"N2\"CO2\"METHANE\"H2O\"", 4}};
    for (const auto& c : components) {
        SCOPED_TRACE(c.names);
        const Built b = LikeAdsorptionExponents(c.names, 2, 1500);
        ASSERT_EQ(b.elements, c.count * 2 * 1500);
        EXPECT_EQ(b.found, b.elements);
        EXPECT_EQ(b.moves, 0);
    }
    {
        // The same count sees a buffer that doubles: an open array's, made one lookup at a time.
        OpenArray open;
        const long long before = kt::RecordBufferMoves();
        for (int k = 0; k < 6000; ++k) {
            const KT_Matrix::Key key{nullptr, 2 * k};
            ASSERT_NE(open.FindKeys(&key, 1), nullptr);
        }
        EXPECT_GE(kt::RecordBufferMoves() - before, 8);
    }
    kt::ClearJournal();
}

}  // namespace
