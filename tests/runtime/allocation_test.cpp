// The runtime allocator without a table of blocks, and the accessors a variable makes on first use.
#include "kt_base.h"
#include "kt_journal.h"
#include "kt_runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// What a host does after a run is not held to the ceiling: past it, a block is given while a scope
// lifts it, and refused again once the last scope closes; a test's failure switch holds throughout.
TEST_F(Allocator, AScopeLiftsTheCeilingButNotTheFailureSwitch)
{
    const unsigned size = 1000;
    const kt::AllocStats now = kt::GetAllocStats();
    kt::SetAllocationCeiling(now.liveBytes + (now.live + 1) * kt::kBlockBookkeeping + kt::JournalBytes() + size - 1);
    EXPECT_EQ(MyAllocate(size), nullptr);
    std::vector<void*> given;
    {
        kt::OutsideCeiling outer;
        {
            kt::OutsideCeiling inner;
            given.push_back(MyAllocate(size));
        }
        EXPECT_TRUE(kt::CeilingLifted()) << "the outer scope still lifts it";
        given.push_back(MyAllocate(size));
        kt::FailAllAllocations(true);
        EXPECT_EQ(MyAllocate(size), nullptr);
        kt::FailAllAllocations(false);
    }
    EXPECT_FALSE(kt::CeilingLifted());
    for (void* p : given) EXPECT_NE(p, nullptr);
    EXPECT_EQ(MyAllocate(size), nullptr) << "in force again";
    EXPECT_EQ(kt::GetAllocStats().overCeiling, now.overCeiling + 2);
    for (void* p : given) MyFree(p);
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

// Accessors that could not be made share one spare of their kind: what each variable's statement
// gave is journalled as that variable's, whichever used the spare last, and its refusal names it.
TEST_F(Allocator, AGiftToAnAccessorNotMadeIsAboutItsOwnVariable)
{
    auto* a = new KT_ENTH_MOL(true);
    auto* b = new KT_ENTH_MOL(true);
    a->AddRef();
    b->AddRef();
    a->SetIdentity(nullptr, "A", nullptr, 0);
    b->SetIdentity(nullptr, "B", nullptr, 0);
    kt::FailAllAllocations(true);
    KT_Value code(KT_SpecType{4}, 7, 5, 14);
    a->SPEC().Assign(&code);
    b->SPEC().Assign(&code);
    kt::FailAllAllocations(false);
    std::vector<std::string> said;
    for (const kt::Event& e : kt::GetJournal().events) {
        if (e.kind == kt::Event::Missing) said.push_back(e.text);
        if (e.kind == kt::Event::Assign)
            said.push_back(std::string(e.obj == a ? "A" : e.obj == b ? "B" : "?") + "." + e.extra().text2.str());
    }
    EXPECT_EQ(said, (std::vector<std::string>{"SPEC of A not made: allocation failed", "A.SPEC",
                                               "SPEC of B not made: allocation failed", "B.SPEC"}));
    b->Release();
    a->Release();
}

// What sized a size: the user's values it was computed from travel with the values built from
// them (a read, then what the statement gives), and nothing else is named: not a value read for an
// earlier statement, nor one no user gave, nor one read in another model, nor past a few values.
TEST_F(Allocator, AValueCarriesTheUserValuesItWasBuiltFrom)
{
    struct Params {
        KT_INTEGERPARAMETER n{true}, k{true}, free{true}, t{true};
        KT_REALPARAMETER p{true};
        Params()
        {
            n.SetIdentity(nullptr, "N", nullptr, 0);
            k.SetIdentity(nullptr, "K", nullptr, 0);
            free.SetIdentity(nullptr, "FREE", nullptr, 0);
            t.SetIdentity(nullptr, "T", nullptr, 0);
            p.SetIdentity(nullptr, "P", nullptr, 0);
            n.SetRaw(XRValue(20000000), kt::UserOrigin("N=20000000"));
            k.SetRaw(XRValue(3), kt::UserOrigin("k=3"));
            p.SetRaw(XRValue(2e7), kt::UserOrigin("P=2e7"));
            free.SetRaw(XRValue(20000000));
        }
    };
    auto assign = [](KT_INTEGERPARAMETER& to, int v) {
        KT_Value kv(v, 7, 5, 1);
        to.Assign(&kv);
    };
    const struct {
        const char* what;
        std::string (*built)(Params&, void (*)(KT_INTEGERPARAMETER&, int));
        const char* sizedBy;
    } cases[] = {
        {"a range of a value read", [](Params& x, auto) { return kt::OriginText(KT_IntSetValue(1, x.n.v()).Origin()); },
         "N=20000000"},
        {"a read an earlier range took",
         [](Params& x, auto) {
             KT_IntSetValue first(1, static_cast<int>(x.p.v()));
             return kt::OriginText(KT_IntSetValue(1, x.n.v()).Origin());
         },
         "N=20000000"},
        {"two reads, in the order given",
         [](Params& x, auto) {
             (void)x.p.v();
             return kt::OriginText(KT_IntSetValue(1, x.n.v()).Origin());
         },
         "N=20000000\nP=2e7"},
        {"through an item a statement gave",
         [](Params& x, auto set) {
             set(x.t, x.n.v() / 2);
             return kt::OriginText(KT_IntSetValue(1, x.t.v()).Origin());
         },
         "N=20000000"},
        {"an item given anew from nothing the user gave",
         [](Params& x, auto set) {
             set(x.t, x.n.v());
             set(x.t, 4);
             return kt::OriginText(KT_IntSetValue(1, x.t.v()).Origin());
         },
         ""},
        {"the union of two sets",
         [](Params& x, auto) {
             XRValue a = KT_IntSetValue(1, x.n.v());
             a += KT_IntSetValue(5, x.k.v());
             return kt::OriginText(a.Origin());
         },
         "N=20000000\nk=3"},
        {"a value no user gave", [](Params& x, auto) { return kt::OriginText(KT_IntSetValue(1, x.free.v()).Origin()); }, ""},
        {"a read of another model",
         [](Params& x, auto) {
             (void)x.n.v();
             kt::SetCurrentModel(&x.k);
             return kt::OriginText(KT_IntSetValue(1, 3).Origin());
         },
         ""},
    };
    for (const auto& c : cases) {
        kt::ClearJournal();
        Params x;
        kt::SetCurrentModel(nullptr);
        kt::SetPhase(kt::Phase::Assign);
        EXPECT_EQ(c.built(x, assign), c.sizedBy) << c.what;
        kt::SetCurrentModel(nullptr);
        kt::SetPhase(kt::Phase::None);
    }
    // Past a few values an origin names none of them rather than some.
    kt::ClearJournal();
    unsigned char many = 0;
    for (int i = 0; i < 9; ++i) many = kt::JoinOrigins(many, kt::UserOrigin("V" + std::to_string(i) + "=1"));
    EXPECT_EQ(kt::OriginText(many), "");
    EXPECT_EQ(kt::OriginText(kt::JoinOrigins(many, kt::UserOrigin("V0=1"))), "");
}

// At the byte ceiling a refusal names what held the bytes: the arrays the runtime was told of, the
// largest three first, whatever their share; not an array since freed.
TEST_F(Allocator, AtTheByteCeilingTheLargestHoldersAreKept)
{
    kt::SetAllocationCeiling(1 << 20);
    int big = 0, small = 0, gone = 0;
    void* held = MyAllocate(700 * 1024);
    ASSERT_NE(held, nullptr);
    kt::NoteHolder(&small, "SMALL", 10, 200 * 1024, "");
    kt::NoteHolder(&big, "BIG", 1000, 500 * 1024, "N");
    kt::NoteHolder(&gone, "GONE", 5, 300 * 1024, "");
    kt::NoteHolder(&small, "SMALL", 5, -150 * 1024, "");  // dropped half its elements
    kt::ForgetHolder(&gone);
    EXPECT_TRUE(kt::HeldAtCeiling().empty()) << "the ceiling was not met";
    EXPECT_EQ(MyAllocate(512 * 1024), nullptr);
    const std::vector<kt::Holder> at = kt::HeldAtCeiling();
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0].name, "BIG");
    EXPECT_EQ(at[0].elements, 1000);
    EXPECT_EQ(at[0].bytes, 500 * 1024);
    EXPECT_EQ(at[0].sizedBy, "N");
    EXPECT_EQ(at[1].name, "SMALL");
    EXPECT_EQ(at[1].bytes, 50 * 1024);
    EXPECT_FALSE(kt::IsHolder(&gone));
    kt::ForgetHolder(&big);
    kt::ForgetHolder(&small);
    MyFree(held);
    kt::ClearJournal();
    EXPECT_TRUE(kt::HeldAtCeiling().empty());
}

// Freeing a block retires exactly the events naming an object inside it, wherever the index holds
// them: blocks are freed between records, in either order, some holding several objects, each
// beside addresses named too, and later blocks may take a freed one's address (and, past the sizes
// kept for reuse, the addresses beside it: those then go with the later block). Large blocks span
// many of the index's granules, the largest more than one of its megabytes.
TEST_F(Allocator, FreeingABlockRetiresExactlyTheEventsNamingIt)
{
    struct Case {
        const char* what;
        unsigned objects;                       // named inside each block, its first and last byte among them
        bool (*frees)(size_t at, size_t live);  // which of the live blocks (oldest first) a round frees
        bool newestFirst;
        unsigned size = 0;  // of each block; 0: just over the objects' 16 bytes each
    };
    const std::vector<Case> cases = {
        {"the oldest half", 1, [](size_t i, size_t n) { return i < n / 2; }, false},
        {"the newest half, newest first", 3, [](size_t i, size_t n) { return i >= n / 2; }, true},
        {"every third", 4, [](size_t i, size_t) { return i % 3 == 1; }, false},
        {"all but every fourth, newest first", 2, [](size_t i, size_t) { return i % 4 != 0; }, true},
        {"blocks of many granules", 9, [](size_t i, size_t) { return i % 3 != 2; }, false, 5000},
        {"blocks of a megabyte", 5, [](size_t i, size_t n) { return i < n / 2; }, true, 1u << 20},
    };
    constexpr size_t kNone = ~size_t(0);  // no block: an address that stays live
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kt::ClearJournal();
        struct Block {
            char* p;
            unsigned size;
            bool freed;
        };
        std::vector<Block> blocks;
        std::vector<size_t> live;
        auto object = [&](size_t b, unsigned k) {
            const Block& x = blocks[b];
            return x.p + (c.objects == 1 ? 0 : k * (x.size - 1) / (c.objects - 1));
        };
        struct Named {
            size_t event;
            kt::Event::Kind kind;
            const void *model, *obj, *from, *to;
            size_t by[3];  // the blocks whose freeing must reach it
            bool caught;   // beside its blocks, but inside one freed since
        };
        std::vector<Named> named;
        auto record = [&](kt::Event::Kind kind, const char* model, const char* obj, const char* from, const char* to,
                          size_t b0, size_t b1, size_t b2) {
            kt::Event e{kind, kt::Phase::Assign};
            e.model = reinterpret_cast<const KT_Containable*>(model);
            e.obj = reinterpret_cast<const KT_Containable*>(obj);
            e.extend().from = reinterpret_cast<const KT_Containable*>(from);
            e.extend().to = reinterpret_cast<const KT_Containable*>(to);
            named.push_back(
                {kt::GetJournal().events.size(), kind, e.model, e.obj, e.extra().from, e.extra().to, {b0, b1, b2}, false});
            kt::Record(std::move(e));
        };
        auto check = [&](const char* when) {
            const auto& events = kt::GetJournal().events;
            for (const Named& n : named) {
                bool gone = n.caught;
                for (size_t b : n.by) gone |= b != kNone && blocks[b].freed;
                const kt::Event& e = events[n.event];
                const bool declare = n.kind == kt::Event::Declare;
                auto held = [&](const void* p) { return gone ? nullptr : p; };
                // A declaration loses both its ends; anything else is retired, its owner kept.
                const bool ok = declare ? !e.retired && e.model == held(n.model) && e.obj == held(n.obj)
                                        : e.retired == gone && e.model == n.model && e.obj == held(n.obj) &&
                                              e.extra().from == held(n.from) && e.extra().to == held(n.to);
                if (!ok) {
                    ADD_FAILURE() << when << ": event " << n.event << " (kind " << int(n.kind) << ") should be "
                                  << (gone ? "retired" : "untouched");
                    return;
                }
            }
        };
        auto release = [&](size_t b) {
            const char* p = blocks[b].p;
            auto inside = [&](const void* q) { return q >= p && q < p + blocks[b].size; };
            for (Named& n : named)
                n.caught |= (n.kind == kt::Event::Declare && inside(n.model)) || inside(n.obj) || inside(n.from) ||
                            inside(n.to);
            MyFree(blocks[b].p);
            blocks[b].freed = true;
        };
        for (int round = 0; round < 6; ++round) {
            for (int i = 0; i < 16; ++i) {
                const unsigned size = c.size ? c.size : 16 * c.objects - 4;
                char* p = static_cast<char*>(MyAllocate(size));
                ASSERT_NE(p, nullptr);
                live.push_back(blocks.size());
                blocks.push_back({p, size, false});
            }
            // Every live block is named again, so each has entries in old runs and new ones.
            for (size_t i = 0; i < live.size(); ++i) {
                const size_t b = live[i], prev = live[(i + live.size() - 1) % live.size()],
                             next = live[(i + 1) % live.size()];
                for (unsigned k = 0; k < c.objects; ++k) {
                    // An assignment's owner is not what it is found by; a declaration's is.
                    record(kt::Event::Assign, object(prev, 0), object(b, k), nullptr, nullptr, b, kNone, kNone);
                    record(kt::Event::Declare, object(next, 0), object(b, k), nullptr, nullptr, next, b, kNone);
                }
                record(kt::Event::Assign, nullptr, blocks[b].p - 1, nullptr, nullptr, kNone, kNone, kNone);
                record(kt::Event::Assign, nullptr, blocks[b].p + blocks[b].size, nullptr, nullptr, kNone, kNone, kNone);
                record(kt::Event::Connect, nullptr, object(b, c.objects - 1), object(prev, 0), object(next, 0), b, prev,
                       next);
            }
            check("before the round's frees");
            std::vector<size_t> going, staying;
            for (size_t i = 0; i < live.size(); ++i) (c.frees(i, live.size()) ? going : staying).push_back(live[i]);
            if (c.newestFirst) std::reverse(going.begin(), going.end());
            for (size_t b : going) {
                release(b);
                // Records between the frees: merges between the queries.
                const size_t b0 = staying.front();
                record(kt::Event::Assign, nullptr, object(b0, 0), nullptr, nullptr, b0, kNone, kNone);
            }
            live = staying;
            check("after the round's frees");
        }
        if (c.newestFirst) std::reverse(live.begin(), live.end());
        for (size_t b : live) release(b);
        check("after every block is freed");
        EXPECT_GT(named.size(), 500u) << "enough for runs of several levels";
    }
}

}  // namespace
