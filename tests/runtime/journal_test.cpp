// The journal's own storage: events in blocks that never move, the fields few kinds carry held
// apart, and each distinct value kept once.
#include "kt_journal.h"
#include "kt_runtime.h"
#include "kt_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class JournalStorage : public ::testing::Test {
protected:
    void SetUp() override { kt::ClearJournal(); }
    void TearDown() override { kt::ClearJournal(); }

    static void Note(int i)
    {
        kt::Event e{kt::Event::Note, kt::Phase::None};
        e.a = i;
        kt::Record(std::move(e));
    }
    static void Assign(const XRValue& v, int ordinal)
    {
        kt::Event e{kt::Event::Assign, kt::Phase::Assign};
        e.a = ordinal;
        e.extend().value = v;
        kt::Record(std::move(e));
    }
};

// Sizes at and beside each block's end: the small first blocks, where they give way to the
// large ones, and a few of those.
TEST_F(JournalStorage, EveryEventIsFoundWhereItWasPutAndNeverMoves)
{
    for (int n : {0, 1, 15, 16, 17, 31, 32, 1023, 1024, 1025, 2048, 3001}) {
        kt::ClearJournal();
        std::vector<const kt::Event*> at;
        for (int i = 0; i < n; ++i) {
            Note(i);
            at.push_back(&kt::GetJournal().events.back());
        }
        const auto& ev = kt::GetJournal().events;
        ASSERT_EQ(ev.size(), static_cast<size_t>(n));
        int i = 0;
        for (const kt::Event& e : ev) {
            ASSERT_EQ(e.a, i) << n;
            ASSERT_EQ(&e, at[i]) << n << ": event " << i << " moved";
            ++i;
        }
        EXPECT_EQ(i, n);
        for (int k = 0; k < n; k += 97) EXPECT_EQ(ev[k].a, k) << n;
        if (n > 0) {
            EXPECT_EQ(ev.end() - ev.begin(), n);
            EXPECT_EQ((ev.begin() + (n - 1))->a, n - 1);
            EXPECT_EQ(std::find_if(ev.begin(), ev.end(), [&](const kt::Event& e) { return e.a == n / 2; }) - ev.begin(),
                      n / 2);
            // Room for no more than a block's worth beyond what is held.
            EXPECT_LE(ev.capacity() - ev.size(), 1024u) << n;
        }
    }
    kt::ClearJournal();
    EXPECT_EQ(kt::JournalBytes(), 0);
    EXPECT_EQ(kt::GetJournal().events.capacity(), 0u);
}

TEST_F(JournalStorage, ACopyOfTheLogOrOfAnEventOwnsWhatItCarries)
{
    for (int i = 0; i < 40; ++i) Assign(XRValue(i % 3), i);
    kt::EventLog copy = kt::GetJournal().events;
    kt::Event one = kt::GetJournal().events[7];
    kt::ClearJournal();
    ASSERT_EQ(copy.size(), 40u);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(copy[i].a, i);
        EXPECT_EQ(copy[i].extra().value.Integer(), i % 3);
    }
    EXPECT_EQ(one.extra().value.Integer(), 1);
    // An event that carries none of the rarer fields reads their defaults.
    kt::Event plain{kt::Event::Op, kt::Phase::Symbolic};
    EXPECT_FALSE(plain.extended());
    EXPECT_FALSE(plain.extra().value.held());
    EXPECT_EQ(plain.extra().count, 1);
    EXPECT_EQ(plain.extra().from, nullptr);
    EXPECT_TRUE(plain.extra().text2.empty());
}

// A value is shared only with one a reader cannot tell from it: the set comparison, which
// ignores order and case, and the numeric one, which takes 1 for 1.0, would join values the
// listing prints apart.
TEST_F(JournalStorage, EachDistinctValueIsKeptOnce)
{
    auto strings = [](std::initializer_list<const char*> elements) {
        KT_SetValue v(XRValue::TStrSet);
        for (const char* e : elements) v += e;
        return v;
    };
    const KT_SetValue ab = strings({"a", "B"}), ba = strings({"B", "a"}), AB = strings({"A", "b"});
    const struct {
        XRValue first, second;
        bool shared;
    } cases[] = {
        {XRValue(1.5), XRValue(1.5), true},
        {XRValue(1e30), XRValue(1e30), true},
        {XRValue("Yes"), XRValue("Yes"), true},
        {ab, strings({"a", "B"}), true},
        {XRValue(1), XRValue(1.0), false},
        {XRValue(0.0), XRValue(-0.0), false},
        {XRValue(true), XRValue(1), false},
        {XRValue("Yes"), XRValue("yes"), false},
        {ab, ba, false},
        {ab, AB, false},
        {KT_IntSetValue(1, 3), KT_IntSetValue(1, 4), false},
    };
    for (const auto& c : cases) {
        kt::ClearJournal();
        Assign(c.first, 1);
        const long long one = kt::JournalBytes();
        Assign(c.second, 2);
        const auto& ev = kt::GetJournal().events;
        ASSERT_EQ(ev.size(), 2u);
        const kt::JournalValue& x = ev[0].extra().value;
        const kt::JournalValue& y = ev[1].extra().value;
        EXPECT_EQ(x.Shared() == y.Shared(), c.shared) << &c - cases;
        EXPECT_EQ(x.ValueType(), c.first.ValueType());
        EXPECT_EQ(y.ValueType(), c.second.ValueType());
        EXPECT_EQ(y.Strings(), c.second.Strings());
        EXPECT_EQ(y.Ints(), c.second.Ints());
        EXPECT_STREQ(y.String(), c.second.String());
        const double want = c.second.Real(), got = y.Real();
        EXPECT_EQ(std::signbit(got), std::signbit(want));
        EXPECT_EQ(got, want);
        // A value kept already adds only its event.
        const long long added = kt::JournalBytes() - one;
        if (c.shared) EXPECT_LT(added, static_cast<long long>(sizeof(XRValue)));
        else EXPECT_GE(added, static_cast<long long>(sizeof(XRValue)));
    }
}

// A run journals hundreds of thousands of values: past every growth of what finds them, a value
// given again is still the one kept, and after the journal was emptied each is kept afresh, what
// the last run kept gone with it (the same values, given the other way round).
TEST_F(JournalStorage, ManyValuesEachKeptOnceAsTheirTableGrows)
{
    constexpr int kValues = 20000;
    long long distinct[2] = {};
    for (int round = 0; round < 2; ++round) {
        auto value = [&](int i) {
            const int k = round == 0 ? i : kValues - 1 - i;
            return k % 2 ? XRValue(0.5 * k) : XRValue(k);
        };
        kt::ClearJournal();
        for (int i = 0; i < kValues; ++i) Assign(value(i), i);
        distinct[round] = kt::JournalBytes();
        for (int i = kValues - 1; i >= 0; --i) Assign(value(i), i);
        const auto& ev = kt::GetJournal().events;
        ASSERT_EQ(ev.size(), 2u * kValues);
        for (int i = 0; i < kValues; ++i) {
            const kt::JournalValue& first = ev[i].extra().value;
            const kt::JournalValue& again = ev[2 * kValues - 1 - i].extra().value;
            ASSERT_EQ(first.Shared(), again.Shared()) << round << ": value " << i;
            ASSERT_TRUE(first == value(i)) << round << ": value " << i;
            if (i > 0) {
                ASSERT_NE(first.Shared(), ev[i - 1].extra().value.Shared()) << round << ": value " << i;
            }
        }
        // The second pass added its events alone: what the first took less what each value held.
        const long long again = kt::JournalBytes() - distinct[round];
        EXPECT_LE(again, distinct[round] - kValues * static_cast<long long>(sizeof(XRValue))) << round;
    }
    EXPECT_EQ(distinct[0], distinct[1]);
}

}  // namespace

// A lookup missed again by the same model in the same phase is folded into the first; how many
// are, where the table that finds the first forgets some, is the run's own and not where its
// objects lie. Two runs alike but for the addresses of the places looked in keep the same events.
TEST(JournalMisses, RepeatedMissesFoldAlikeWhereverTheirPlacesLie)
{
    // More places than the table has slots, so that some are forgotten.
    constexpr int kPlaces = 40000;
    auto kept = [](bool reversed, size_t padding) {
        std::vector<std::unique_ptr<KT_Containable>> places(kPlaces);
        std::vector<std::unique_ptr<char[]>> gaps;
        for (int k = 0; k < kPlaces; ++k) {
            const int i = reversed ? kPlaces - 1 - k : k;
            places[i] = std::make_unique<KT_Containable>();
            places[i]->SetIdentity(nullptr, ("P" + std::to_string(i)).c_str(), nullptr, 0);
            if (padding) gaps.push_back(std::make_unique<char[]>(padding * (1 + i % 7)));
        }
        kt::ClearJournal();
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < kPlaces; ++i) {
                kt::Event e{kt::Event::Missing, kt::Phase::Count};
                e.obj = places[i].get();
                e.lookup = true;
                e.text = "no element (1)";
                kt::Record(std::move(e));
            }
        std::vector<std::string> out;
        for (const kt::Event& e : kt::GetJournal().events)
            out.push_back(std::string(e.obj->Name()) + " x" + std::to_string(e.extra().count));
        kt::ClearJournal();
        return out;
    };
    const std::vector<std::string> first = kept(false, 0);
    // Some are folded and some journalled again: the table forgets, and both are seen.
    const size_t folded = static_cast<size_t>(std::count_if(first.begin(), first.end(), [](const std::string& s) {
        return s.size() > 3 && s.compare(s.size() - 3, 3, " x2") == 0;
    }));
    EXPECT_GT(folded, 0u);
    EXPECT_LT(first.size(), 2u * kPlaces);
    EXPECT_GT(first.size(), static_cast<size_t>(kPlaces));
    for (const auto& [reversed, padding] : {std::pair{true, size_t{0}}, std::pair{false, size_t{24}}, std::pair{true, size_t{200}}})
        EXPECT_EQ(kept(reversed, padding), first) << "reversed " << reversed << ", padding " << padding;
}
