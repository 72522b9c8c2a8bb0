// A user's locked value holds in the final run of the assignments although a run removes its
// element and makes it again; a value whose element is gone after the final run is an error
// naming it.
#include "kt_base.h"
#include "kt_generated.h"
#include "ktsim.h"
#include "model_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// S is emptied and filled again on every run, so each X(i) is made anew; T loses its last
// element once a run finds a user's X(1) above 1, which it reads before the run makes X(1) again:
// the first run makes Y(3), the next removes it.
class KT_REMAKEPROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_REMAKEPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "remakeprobe.def"
#include "kt_class_body.inc"
public:
    // What a test does to the model ahead of each run of its assignments.
    static inline std::function<void(KT_REMAKEPROBE&)> beforeRun;
};

#define KT_CLASS KT_REMAKEPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "remakeprobe.def"
#define KT_TYPE_ID "Model REMAKEPROBE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_REMAKEPROBE::Assignments(kt::Assigner& a)
{
    if (beforeRun) beforeRun(*this);
    const auto* first = kt::at(X, 1);
    a.set(5, T, KT_IntSetValue(1, first && first->v() > 1 ? 2 : 3));
    a.set(1, N, 2);
    a.set(2, S, KT_IntSetValue(1, 0));
    a.set(3, S, KT_IntSetValue(1, N.v()));
    a.each(S, [&](int i) { a.set(4, kt::at(X, i), 1.0); });
}

template <class P>
void KT_REMAKEPROBE::EquationSection(P& x)
{
    using namespace kt::op;
    x.stmt([&] { x.each(kt::Over(S), [&](kt::IntElem i) { x.eq("KT_Eqn1", Identity(kt::at(X, i))); }); });
}

namespace {

using kt_test::Pairs;

KT_ModelType* ProbeFactory() { return kt::Factory<KT_REMAKEPROBE>(); }

struct Held {
    const char* path;
    const char* value;  // as the listing writes it
    bool locked;
};

// The kinds of assignment events of ordinal 4 on X(i) in the model's final run.
std::vector<kt::Event::Kind> FinalAssignments(const kt::sim::Run& run, const KT_Containable* target)
{
    const kt::sim::ModelRun& top = run.Models().front();
    const auto& ev = kt::GetJournal().events;
    std::vector<kt::Event::Kind> out;
    for (size_t i = top.assignBegin; i < top.assignEnd; ++i)
        if ((ev[i].kind == kt::Event::Assign || ev[i].kind == kt::Event::Refused) && ev[i].obj == target) out.push_back(ev[i].kind);
    return out;
}

TEST(HeldValues, ALockedValueHoldsOnAnElementEveryRunMakesAnew)
{
    const struct {
        const char* what;
        Pairs sets, values;
        const char* error;
        std::vector<Held> held;
    } cases[] = {
        {"a locked value", {{"X(2)", "5"}}, {}, "", {{"X(2)", "5.0", true}, {"X(1)", "1.0", false}}},
        {"the last of two locked values", {{"X(2)", "5"}, {"X(2)", "6"}}, {}, "", {{"X(2)", "6.0", true}}},
        {"not a number", {{"X(2)", "nan"}}, {}, "", {{"X(2)", "nan", true}}},
        {"a current value that gives a locked one's own value, the lock kept", {{"X(2)", "5"}}, {{"X(2)", "5.0"}}, "",
         {{"X(2)", "5.0", true}}},
        {"a current value that would undo a locked one on an element made later",
         {{"X(2)", "5"}},
         {{"X(2)", "7"}},
         "--set X(2)=5 and --value X(2)=7 give X(2) two values",
         {}},
        {"a current value alone", {}, {{"X(2)", "7"}}, "", {{"X(2)", "7.0", false}}},
        {"an element made from a user's size", {{"N", "3"}, {"X(3)", "4"}}, {}, "", {{"X(3)", "4.0", true}}},
        {"an element that stays", {{"Y(1)", "5"}}, {}, "", {{"Y(1)", "5.0", true}}},
        {"a locked value whose element is gone",
         {{"Y(3)", "5"}, {"X(1)", "5"}},
         {},
         "value for Y(3) lost: the element is gone after the final run of the assignments",
         {}},
        {"a current value whose element is gone",
         {{"X(1)", "5"}},
         {{"Y(3)", "5"}},
         "value for Y(3) lost: the element is gone after the final run of the assignments",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kt::sim::Run run(ProbeFactory, "REMAKEPROBE");
        kt::sim::Options o;
        o.sets = c.sets;
        o.values = c.values;
        std::string error;
        ASSERT_TRUE(run.Apply(o, error)) << error;
        EXPECT_EQ(run.Execute(5, 7, &error), *c.error == 0);
        EXPECT_EQ(error, c.error);
        for (const Held& h : c.held) {
            auto* prop = dynamic_cast<KT_VarParamProp*>(run.Resolve(h.path, error));
            ASSERT_NE(prop, nullptr) << h.path << ": " << error;
            EXPECT_EQ(kt::sim::FormatValue(prop->Raw()), h.value) << h.path;
            EXPECT_EQ(prop->Locked(), h.locked) << h.path;
            // The model's own default reaches the element in the final run only when no lock stops it.
            if (h.path[0] == 'X') {
                EXPECT_EQ(FinalAssignments(run, prop),
                          std::vector<kt::Event::Kind>{h.locked ? kt::Event::Refused : kt::Event::Assign});
            }
        }
    }
}

// A locked value on one of the model's own properties, by its plain name, holds on the property
// that name finds when a run makes elements: one of that name made in place of the first between
// two runs, or the first itself once its lock was taken off.
TEST(HeldValues, ALockedValueGoesToThePropertyItsNameFindsNow)
{
    const struct {
        const char* what;
        bool replaced;  // else the lock is taken off
    } cases[] = {{"a property made in place of the first", true}, {"the lock taken off", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kt::sim::Run run(ProbeFactory, "REMAKEPROBE");
        auto* probe = static_cast<KT_REMAKEPROBE*>(run.Model());
        KT_REALPARAMETER first, fresh;
        first.AddProperty(probe, "K", nullptr, 0, false);
        int runs = 0;
        KT_REMAKEPROBE::beforeRun = [&](KT_REMAKEPROBE& m) {
            if (++runs != 2) return;
            if (!c.replaced) {
                first.Lock(false);
                return;
            }
            // Kept, under another name: the one the value went to is still there and still locked.
            first.SetIdentity(&m, "K0", nullptr, 0);
            fresh.AddProperty(&m, "K", nullptr, 0, false);
        };
        struct Unhook {
            ~Unhook() { KT_REMAKEPROBE::beforeRun = nullptr; }
        } unhook;
        kt::sim::Options o;
        o.sets = {{"K", "5"}};
        std::string error;
        ASSERT_TRUE(run.Apply(o, error)) << error;
        EXPECT_TRUE(run.Execute(5, 7, &error)) << error;
        EXPECT_GE(runs, 2);
        KT_REALPARAMETER& now = c.replaced ? fresh : first;
        EXPECT_EQ(run.Resolve("K", error), &now);
        EXPECT_EQ(kt::sim::FormatValue(now.Raw()), "5.0");
        EXPECT_TRUE(now.Locked());
    }
}

TEST(HeldValues, AStructureArrayOverASetItsAssignmentsRebuildKeepsItsValues)
{
    // GELSET is emptied and filled again on every run of the structure's assignments, and
    // GELCORR and GELPARAMS with it.
    const Pairs base = {{"FR", "FS"},
                        {"FRM.POLYATTSEL", "{ZMOM,SFLOW}"},
                        {"FS.GELEFFECT(\"TERMINATION\")", "Yes"}};
    const struct {
        const char* what;
        Pairs sets, values;
        std::vector<Held> held;
    } cases[] = {
        {"a parameter, locked",
         {{"FS.GELPARAMS(\"TERMINATION\",\"a1\")", "0.5"}},
         {},
         {{"FS.GELPARAMS(\"TERMINATION\",\"a1\")", "0.5", true}, {"FS.GELPARAMS(\"TERMINATION\",\"a2\")", "0.0", false}}},
        {"a parameter, current", {}, {{"FS.GELPARAMS(\"TERMINATION\",\"a2\")", "0.25"}}, {{"FS.GELPARAMS(\"TERMINATION\",\"a2\")", "0.25", false}}},
        {"an option", {{"FS.GELCORR(\"TERMINATION\")", "User Correlation"}}, {}, {{"FS.GELCORR(\"TERMINATION\")", "\"User Correlation\"", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kt::sim::Run run(kt::sim::LinkedFactory("FREERADICAL"), "FREERADICAL");
        kt::sim::Options o;
        o.components = {"A", "B"};
        o.haveComponents = true;
        o.structures = {{"FS", "FRGLOBAL"}};
        o.sets = base;
        o.sets.insert(o.sets.end(), c.sets.begin(), c.sets.end());
        o.values = c.values;
        std::string error;
        ASSERT_TRUE(run.Apply(o, error)) << error;
        ASSERT_TRUE(run.Execute(5, 7, &error)) << error;
        for (const Held& h : c.held) {
            auto* prop = dynamic_cast<KT_VarParamProp*>(run.Resolve(h.path, error));
            ASSERT_NE(prop, nullptr) << h.path << ": " << error;
            EXPECT_EQ(kt::sim::FormatValue(prop->Raw()), h.value) << h.path;
            EXPECT_EQ(prop->Locked(), h.locked) << h.path;
        }
    }
}

}  // namespace
