// An aggregate member reads v() in either pass: called from a pass through the framework's one
// form for it, its reads are its own and the shared check lets them be; a v() read of the
// symbolic pass outside it, or an fv() read of the counting pass inside it, is still reported.
#include "kt_base.h"
#include "kt_generated.h"
#include "ktsim.h"
#include "model_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
enum class Call { ThroughMember, Directly, ThroughMemberReadingFv };
Call g_call = Call::ThroughMember;
}  // namespace

// Decides at build time between two statements on the sum of A over the component list.
class KT_AGGPROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_AGGPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "aggprobe.def"
#include "kt_class_body.inc"

public:
    double Sigma1();
};

#define KT_CLASS KT_AGGPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "aggprobe.def"
#define KT_TYPE_ID "Model AGGPROBE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

double KT_AGGPROBE::Sigma1()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(A, c)); });
}

void KT_AGGPROBE::Assignments(kt::Assigner& a) { a.set(1, RMIN, 1e-5); }

template <class P>
void KT_AGGPROBE::EquationSection(P& x)
{
    using namespace kt::op;
    x.stmt([&] {
        double sum = 0.0;
        if (g_call == Call::Directly && P::symbolic) {
            sum = Sigma1();
        } else {
            sum = x.member([&] {
                if (g_call == Call::ThroughMemberReadingFv && !P::symbolic) static_cast<void>(X.fv());
                return Sigma1();
            });
        }
        if (x.read(RMIN) < sum) x.eq("KT_Eqn1", Identity(X));
        else x.eq("KT_Eqn2", Identity(Y));
    });
}

namespace {

KT_ModelType* AggFactory() { return kt::Factory<KT_AGGPROBE>(); }

TEST(AggregateScope, MemberReadsAreItsOwnAndOthersAreStillReported)
{
    const struct {
        const char* what;
        Call call;
        const char* value;  // of A("B")
        const char* statement;
        const char* problems;
    } cases[] = {
        {"the member called through its form", Call::ThroughMember, "2", "KT_Eqn1", ""},
        {"the same on the other arm", Call::ThroughMember, "0", "KT_Eqn2", ""},
        {"the member called as a plain function", Call::Directly, "2", "KT_Eqn1",
         "AGGPROBE: v() read of A(\"B\") in the symbolic phase\n"},
        {"an fv() read of the counting pass inside the member", Call::ThroughMemberReadingFv, "2", "KT_Eqn1",
         "AGGPROBE: fv() read of X in the count phase\n"},
    };
    for (const auto& c : cases) {
        g_call = c.call;
        kt::sim::Run run(AggFactory, "AGGPROBE");
        kt::sim::Options o;
        o.components = {"A", "B"};
        o.haveComponents = true;
        o.values = {{"A(\"B\")", c.value}};
        std::string error;
        ASSERT_TRUE(run.Apply(o, error)) << c.what << ": " << error;
        ASSERT_TRUE(run.Execute(5, 7, &error)) << c.what << ": " << error;
        const kt::sim::ModelRun& r = run.Models().front();
        EXPECT_EQ(r.countResult, 1) << c.what;
        EXPECT_EQ(r.symbolicResult, 1) << c.what;
        EXPECT_NE(run.Listing().find("eq 0 " + std::string(c.statement) + " g+1:"), std::string::npos) << c.what;
        // The sum reads the list and each term; one term's report is enough to tell.
        const std::string problems = kt_test::Joined(run.Conformance());
        if (!*c.problems) EXPECT_EQ(problems, "") << c.what;
        else EXPECT_NE(problems.find(c.problems), std::string::npos) << c.what << ": " << problems;
    }
    g_call = Call::ThroughMember;
}

}  // namespace
