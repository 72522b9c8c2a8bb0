// The runtime allocator without a table of blocks, and the accessors a variable makes on first use.
#include "kt_base.h"
#include "kt_journal.h"
#include "kt_runtime.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

class Allocator : public ::testing::Test {
protected:
    void SetUp() override
    {
        kt::ClearJournal();
        base = kt::GetAllocStats();
    }
    void TearDown() override
    {
        kt::FailAllAllocations(false);
        kt::TrackBlocks(false);
        kt::SetAllocationCeiling(0);
        EXPECT_EQ(kt::GetAllocStats().live, base.live) << "every block comes back";
        EXPECT_EQ(kt::GetAllocStats().liveBytes, base.liveBytes);
        kt::ClearJournal();
    }
    kt::AllocStats base;
};

TEST_F(Allocator, BlocksAreAlignedCountedExactlyAndKnownWhileTracked)
{
    kt::TrackBlocks(true);
    const std::vector<unsigned> sizes = {0, 1, 7, 15, 16, 17, 100, 4096};
    std::vector<void*> blocks;
    long long bytes = 0;
    for (unsigned n : sizes) {
        void* p = MyAllocate(n);
        ASSERT_NE(p, nullptr) << n;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << n;
        std::memset(p, 0xab, n);
        EXPECT_TRUE(kt::IsLiveBlock(p)) << n;
        blocks.push_back(p);
        bytes += n;
        EXPECT_EQ(kt::GetAllocStats().live, base.live + static_cast<long long>(blocks.size()));
        EXPECT_EQ(kt::GetAllocStats().liveBytes, base.liveBytes + bytes);
    }
    int stack = 0;
    EXPECT_FALSE(kt::IsLiveBlock(&stack));
    // Freed out of order: each block gives back its own size.
    for (size_t i : {3u, 0u, 7u, 1u, 6u, 2u, 5u, 4u}) {
        MyFree(blocks[i]);
        bytes -= sizes[i];
        EXPECT_FALSE(kt::IsLiveBlock(blocks[i]));
        EXPECT_EQ(kt::GetAllocStats().liveBytes, base.liveBytes + bytes);
    }
    EXPECT_EQ(kt::GetAllocStats().frees, base.frees + static_cast<long long>(sizes.size()));
}

// The ceiling counts the live bytes, a fixed bookkeeping per block and the journal, to the byte.
TEST_F(Allocator, TheCeilingIsEnforcedToTheByte)
{
    struct Case {
        long long slack;  // ceiling minus what the block would need
        bool fits;
    };
    for (const Case& c : std::vector<Case>{{0, true}, {-1, false}, {1, true}}) {
        const kt::AllocStats now = kt::GetAllocStats();
        const unsigned size = 1000;
        kt::SetAllocationCeiling(now.liveBytes + (now.live + 1) * kt::kBlockBookkeeping + kt::JournalBytes() + size +
                                 c.slack);
        void* p = MyAllocate(size);
        EXPECT_EQ(p != nullptr, c.fits) << c.slack;
        EXPECT_EQ(kt::GetAllocStats().overCeiling, now.overCeiling + (c.fits ? 0 : 1)) << c.slack;
        kt::SetAllocationCeiling(0);
        MyFree(p);
    }
}

// A variable holds only its value until an accessor is asked for; each accessor comes with its
// default (the bounds the type's), answers for the variable, and goes with it.
TEST_F(Allocator, AVariableMakesEachAccessorOnFirstUse)
{
    struct Case {
        const char* name;
        double value;
    };
    const std::vector<Case> cases = {{"SPEC", 0},      {"LOWER", -1e10},   {"UPPER", 1e10},     {"SCALE", 1},
                                     {"RECORD", 0},    {"ISMATCHED", 1},   {"DERIVATIVE", 0},   {"ISCONNECTED", 0}};
    for (const Case& c : cases) {
        auto* v = new KT_ENTH_MOL(true);
        v->AddRef();
        const long long one = kt::GetAllocStats().live;
        int id = 0;
        EXPECT_TRUE(v->PropertyNameToId(c.name, id)) << c.name;
        EXPECT_EQ(v->KT_LOWERValue(), -1e10);
        EXPECT_EQ(v->KT_UPPERValue(), 1e10);
        EXPECT_EQ(kt::GetAllocStats().live, one) << c.name << ": nothing made by an id or a bound";
        auto* a = dynamic_cast<KT_VarParam*>(v->FindProperty(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(kt::GetAllocStats().live, one + 1) << c.name;
        EXPECT_EQ(a, v->FindPropertyById(id)) << c.name;
        EXPECT_EQ(a->Owner(), v);
        EXPECT_STREQ(a->Name(), c.name);
        EXPECT_EQ(a->Raw().Real(), c.value) << c.name;
        EXPECT_EQ(kt::GetAllocStats().live, one + 1) << c.name << ": made once";
        v->Release();
    }
}

TEST_F(Allocator, ACopyTakesTheAccessorsMadeAndAFailedOneIsJournalled)
{
    auto* v = new KT_ENTH_MOL(true);
    v->AddRef();
    v->SPEC().SetRaw(XRValue(KT_SpecType{4}));
    v->LOWER().SetRaw(XRValue(-5.0));
    const long long made = kt::GetAllocStats().live;
    auto* copy = new KT_ENTH_MOL(*v);
    copy->AddRef();
    EXPECT_EQ(kt::GetAllocStats().live, made + 3) << "the copy and its two accessors";
    EXPECT_EQ(copy->SPEC().Raw().Integer(), 4);
    EXPECT_EQ(copy->KT_LOWERValue(), -5.0);
    EXPECT_EQ(copy->KT_UPPERValue(), 1e10);
    EXPECT_EQ(copy->SPEC().Owner(), copy);

    kt::FailAllAllocations(true);
    KT_RealProp& scale = v->SCALE();
    kt::FailAllAllocations(false);
    EXPECT_EQ(scale.Raw().Real(), 1.0);
    EXPECT_EQ(kt::GetAllocStats().live, made + 3);
    bool journalled = false;
    for (const kt::Event& e : kt::GetJournal().events)
        journalled |= e.kind == kt::Event::Missing && e.text.find("SCALE") != std::string::npos;
    EXPECT_TRUE(journalled);
    // Made once it can be.
    EXPECT_NE(&v->SCALE(), &scale);
    EXPECT_EQ(kt::GetAllocStats().live, made + 4);
    copy->Release();
    v->Release();
}

}  // namespace
