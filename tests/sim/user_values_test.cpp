// User values as a user enters them: a path the assignments create from another value is set
// once it exists; only a path that never appears, or a malformed value, is refused.
#include "kt_base.h"
#include "kt_generated.h"
#include "ktsim.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// Sizes two sets deep: SA from NA, SB from the sum of K over SA, L over SB.
class KT_CHAINPROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_CHAINPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "chainprobe.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_CHAINPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "chainprobe.def"
#define KT_TYPE_ID "Model CHAINPROBE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_CHAINPROBE::Assignments(kt::Assigner& a)
{
    a.set(1, SA, KT_IntSetValue(1, NA.v()));
    int points = 0;
    a.each(SA, [&](int i) {
        a.set(2, kt::at(K, i), 0);
        if (auto* k = kt::at(K, i)) points += k->v();
    });
    a.set(3, SB, KT_IntSetValue(1, points));
    a.each(SB, [&](int j) { a.set(4, kt::at(L, j), 1.0); });
}

template <class P>
void KT_CHAINPROBE::EquationSection(P& x)
{
    using namespace kt::op;
    x.stmt([&] { x.each(kt::Over(SB), [&](kt::IntElem j) { x.eq("KT_Eqn1", Identity(kt::at(L, j))); }); });
}

namespace {

KT_ModelType* ChainFactory() { return kt::Factory<KT_CHAINPROBE>(); }

using Pairs = std::vector<std::pair<std::string, std::string>>;

struct Expect {
    const char* path;
    const char* value;  // as the listing writes it
    bool locked;
};

struct Case {
    const char* what;
    Pairs sets, values;
    const char* applyError;    // "" when Apply takes them
    const char* executeError;  // "" when every kept value found its path
    std::vector<Expect> after;
};

// The NTERMS(1) assignment in the final run of the assignments, refused or not.
const kt::Event* NtermsAssignment(const kt::sim::Run& run)
{
    const kt::sim::ModelRun& top = run.Models().front();
    const auto& ev = kt::GetJournal().events;
    for (size_t i = top.assignBegin; i < top.assignEnd; ++i)
        if ((ev[i].kind == kt::Event::Assign || ev[i].kind == kt::Event::Refused) && ev[i].a == 13) return &ev[i];
    return nullptr;
}

TEST(UserValues, AppliedAsTheAssignmentsCreateTheirPaths)
{
    // LHHW builds REACTIONS from NR, and NTERMS, CBASIS, RATEL over REACTIONS.
    const Case cases[] = {
        {"an element made from a size",
         {{"NR", "1"}, {"NTERMS(1)", "1"}, {"CBASIS(1)", "Mass fraction"}},
         {},
         "",
         "",
         {{"NR", "1", true}, {"NTERMS(1)", "1", true}, {"CBASIS(1)", "\"Mass fraction\"", true}}},
        {"a later value of a waiting path wins",
         {{"NTERMS(1)", "3"}, {"NR", "1"}, {"NTERMS(1)", "2"}},
         {},
         "",
         "",
         {{"NTERMS(1)", "2", true}}},
        {"a later value set at once still wins over an earlier one that waited",
         {{"NTERMS(1)", "3"}, {"REACTIONS", "{1}"}, {"NTERMS(1)", "2"}},
         {},
         "",
         "",
         {{"NTERMS(1)", "2", true}}},
        // The user's set makes the element the locked value waits for: both are set before the run.
        {"a current value cannot undo a locked one set as its element is made",
         {{"NTERMS(1)", "3"}, {"REACTIONS", "{1}"}},
         {{"NTERMS(1)", "2"}},
         "--set NTERMS(1)=3 and --value NTERMS(1)=2 give NTERMS(1) two values",
         "",
         {}},
        {"a current value cannot undo a locked one the assignments' element waits for",
         {{"NTERMS(1)", "3"}, {"NR", "1"}},
         {{"NTERMS(1)", "2"}},
         "",
         "--set NTERMS(1)=3 and --value NTERMS(1)=2 give NTERMS(1) two values",
         {}},
        {"a current value waits the same way, unlocked",
         {{"NR", "1"}},
         {{"RATEL(1)", "2.5"}},
         "",
         "",
         {{"RATEL(1)", "2.5", false}}},
        {"a path that never appears", {{"NR", "1"}, {"NTERMS(5)", "1"}}, {}, "", "unknown item: NTERMS(5) (NTERMS is over REACTIONS {1}, as 'NTERMS(1)=1')", {}},
        {"a malformed value of a late path",
         {{"NR", "1"}, {"NTERMS(1)", "x"}},
         {},
         "",
         "malformed value for NTERMS(1): x",
         {}},
        {"a malformed value of an existing path, at once",
         {{"NTERMS(1)", "1"}, {"NR", "x"}},
         {},
         "malformed value for NR: x",
         "",
         {}},
        {"a malformed path, at once", {{"NTERMS(1", "1"}}, {}, "malformed path: NTERMS(1", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kt::sim::Run run(kt::sim::LinkedFactory("LHHW"), "LHHW");
        kt::sim::Options o;
        o.components = {"A", "B"};
        o.haveComponents = true;
        o.sets = c.sets;
        o.values = c.values;
        std::string error;
        EXPECT_EQ(run.Apply(o, error), *c.applyError == 0);
        EXPECT_EQ(error, c.applyError);
        if (*c.applyError) continue;
        EXPECT_EQ(run.Execute(o.level, o.context, &error), *c.executeError == 0);
        EXPECT_EQ(error, c.executeError);
        for (const Expect& e : c.after) {
            auto* prop = dynamic_cast<KT_VarParamProp*>(run.Resolve(e.path, error));
            ASSERT_NE(prop, nullptr) << e.path << ": " << error;
            EXPECT_EQ(kt::sim::FormatValue(prop->Raw()), e.value) << e.path;
            EXPECT_EQ(prop->Locked(), e.locked) << e.path;
        }
        if (*c.executeError) continue;
        // The model's own assignment to NTERMS(1) in the final run is refused exactly when it is the user's.
        bool users = false;
        for (auto& [path, value] : c.sets) users = users || path == "NTERMS(1)";
        const kt::Event* own = NtermsAssignment(run);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->kind, users ? kt::Event::Refused : kt::Event::Assign);
    }
}

TEST(UserValues, AChainOfPathsIsFollowedToItsEnd)
{
    // Given last link first: L(1) exists only once K(1) is set, K(1) only once NA is.
    const struct {
        Pairs sets;
        const char* error;
    } cases[] = {
        {{{"L(1)", "5"}, {"K(1)", "1"}, {"NA", "1"}}, ""},
        {{{"L(2)", "5"}, {"K(1)", "1"}, {"NA", "1"}}, "unknown item: L(2) (L is over SB {1}, as 'L(1)=5')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        kt::sim::Run run(ChainFactory, "CHAINPROBE");
        kt::sim::Options o;
        o.sets = c.sets;
        std::string error;
        ASSERT_TRUE(run.Apply(o, error)) << error;
        EXPECT_EQ(run.Execute(5, 7, &error), *c.error == 0);
        EXPECT_EQ(error, c.error);
        // A path is looked for again at every round while it waits: the harness's look-ups miss
        // without a word, and the model itself misses nothing.
        EXPECT_EQ(kt::MissCount(), 0);
        auto* l1 = dynamic_cast<KT_VarParamProp*>(run.Resolve("L(1)", error));
        ASSERT_NE(l1, nullptr) << error;
        EXPECT_EQ(kt::sim::FormatValue(l1->Raw()), *c.error ? "1.0" : "5.0");
        EXPECT_EQ(l1->Locked(), *c.error == 0);
        EXPECT_EQ(run.Models().front().countResult, 1);
    }
}

// Telling which values fill a set the model gives itself runs the block's assignments again, also
// with what the set's statement read given other values (NR 1 and RTYPE USERREACTION make USR(1)):
// every value, its way in and every array's elements stay as a run without the path leaves them.
TEST(UserValues, TellingWhatFillsASetLeavesTheRunAsItWas)
{
    auto held = [](const Pairs& sets, std::string& error) {
        kt::sim::Run run(kt::sim::LinkedFactory("STAGE"), "STAGE");
        kt::sim::Options o;
        o.components = {"A", "B"};
        o.haveComponents = true;
        o.sets = sets;
        EXPECT_TRUE(run.Apply(o, error)) << error;
        run.Execute(o.level, o.context, &error);
        std::string state;
        for (const kt::sim::ModelRun& m : run.Models())
            for (KT_Containable* p : m.model->Properties()) {
                auto* v = dynamic_cast<KT_VarParamProp*>(p);
                if (!v) continue;
                state += kt::ItemPath(p) + " ";
                if (KT_Matrix* array = v->AsMatrix()) state += std::to_string(array->ElementCount()) + " elements\n";
                else state += kt::sim::FormatValue(v->Raw()) + (v->IsDefaultAssignment() ? " assigned\n" : "\n");
            }
        return state;
    };
    std::string error;
    const std::string plain = held({}, error);
    ASSERT_EQ(error, "");
    const std::string told = held({{"USR(1).NINT", "2"}}, error);
    EXPECT_EQ(error, "unknown item: USR(1).NINT (USR is an array with no element: its elements are made over KT_USR_SET1, which NR and "
                     "RTYPE leave empty)");
    EXPECT_EQ(told, plain);
}

}  // namespace
