// An open array (the synthetic block's) makes an element at each lookup that finds none; each one
// joins the index as it is made, so making n costs about n, not n squared.
#include "kt_journal.h"
#include "kt_runtime.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

class OpenArray : public KT_Matrix {
public:
    OpenArray() { OpenLookups(true); }
    KT_Type* NewElement() override { return new KT_REALPARAMETER(); }
};

using Key = KT_Matrix::Key;

struct Case {
    const char* name;
    int count;
    // The keys of element k, in the order the lookups make them.
    std::vector<Key> (*keys)(int k, std::vector<std::string>& texts);
};

std::vector<Key> Texts(int k, std::vector<std::string>& texts)
{
    return {Key{texts[static_cast<size_t>(k)].c_str(), 0}};
}
std::vector<Key> Ascending(int k, std::vector<std::string>&) { return {Key{nullptr, k + 1}}; }
// Out of order: no dense box, so the table of records serves.
std::vector<Key> Scattered(int k, std::vector<std::string>&) { return {Key{nullptr, (k * 7919) % 100003}}; }
// Two indices, a text and a number, filling rows: dense for the first row, records after.
std::vector<Key> Rows(int k, std::vector<std::string>& texts)
{
    return {Key{nullptr, k / 50}, Key{texts[static_cast<size_t>(k % 50)].c_str(), 0}};
}
std::vector<Key> Grid(int k, std::vector<std::string>&) { return {Key{nullptr, k / 40}, Key{nullptr, k % 40}}; }

TEST(OpenArrayIndex, ElementsMadeOneAtATimeRebuildTheIndexAboutLogNTimesAndAreAllFound)
{
    const Case cases[] = {
        {"string keys", 4000, Texts},        {"integer keys in order", 4000, Ascending},
        {"integer keys scattered", 4000, Scattered}, {"a number and a text", 4000, Rows},
        {"two numbers", 4000, Grid},
    };
    kt::ClearJournal();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> texts;
        for (int k = 0; k < c.count; ++k) texts.push_back("Site" + std::to_string(k));
        OpenArray array;
        const long long before = kt::IndexRebuilds();
        for (int k = 0; k < c.count; ++k) {
            auto keys = c.keys(k, texts);
            ASSERT_NE(array.FindKeys(keys.data(), static_cast<int>(keys.size())), nullptr) << "element " << k;
        }
        ASSERT_EQ(array.ElementCount(), c.count);
        EXPECT_LE(kt::IndexRebuilds() - before, static_cast<long long>(std::log2(c.count)) + 2);
        // Each found again, itself, without making another; texts in another case too.
        for (int k = c.count - 1; k >= 0; --k) {
            auto keys = c.keys(k, texts);
            std::vector<std::string> upper;
            for (auto& key : keys)
                if (key.s) {
                    upper.emplace_back(key.s);
                    for (char& ch : upper.back()) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                }
            for (size_t i = 0, u = 0; i < keys.size(); ++i)
                if (keys[i].s) keys[i].s = upper[u++].c_str();
            EXPECT_EQ(array.FindKeys(keys.data(), static_cast<int>(keys.size())), array.ElementAt(k)) << "element " << k;
        }
        EXPECT_EQ(array.ElementCount(), c.count) << "a lookup of an element made makes no other";
    }
    kt::ClearJournal();
}

TEST(OpenArrayIndex, AnElementOutsideTheDenseBoxFallsBackToRecordsAndEveryElementIsStillFound)
{
    kt::ClearJournal();
    OpenArray array;
    // 1..5 in order, then a gap, then one below: the box no longer holds.
    const int order[] = {1, 2, 3, 4, 5, 9, 0, 6};
    for (int i : order) {
        const Key k{nullptr, i};
        ASSERT_NE(array.FindKeys(&k, 1), nullptr);
    }
    for (size_t e = 0; e < std::size(order); ++e) {
        const Key k{nullptr, order[e]};
        EXPECT_EQ(array.FindKeys(&k, 1), array.ElementAt(static_cast<int>(e))) << order[e];
    }
    const Key two[2] = {{nullptr, 1}, {nullptr, 1}};
    EXPECT_EQ(array.FindKeys(two, 2), nullptr) << "an open array takes lookups of its own number of indices only";
    EXPECT_EQ(array.ElementCount(), static_cast<int>(std::size(order)));
    kt::ClearJournal();
}

}  // namespace
