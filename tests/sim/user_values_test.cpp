// User values as a user enters them: a path the assignments create from another value is set
// once it exists; only a path that never appears, or a malformed value, is refused.
#include "ktsim.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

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
        {"a current value given after a waiting locked one still replaces it, and the lock stays",
         {{"NTERMS(1)", "3"}, {"REACTIONS", "{1}"}},
         {{"NTERMS(1)", "2"}},
         "",
         "",
         {{"NTERMS(1)", "2", true}}},
        {"a current value waits the same way, unlocked",
         {{"NR", "1"}},
         {{"RATEL(1)", "2.5"}},
         "",
         "",
         {{"RATEL(1)", "2.5", false}}},
        {"a path that never appears", {{"NR", "1"}, {"NTERMS(5)", "1"}}, {}, "", "unknown item: NTERMS(5)", {}},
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

}  // namespace
