// A run's global structures: made by name with the run's components, registered before
// anything is dimensioned, driven ahead of the tree and listed after it; their members take
// values by their own paths and by paths through a reference that designates them, and list
// under the structure's name whichever reference reached them.
#include "kt_base.h"
#include "kt_generated.h"
#include "ktsim.h"
#include "model_run.h"
#include "znglobal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// States R = the propagation pre-exponential factor of each monomer on site 1, read through ZN.
class KT_ZNREADPROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_ZNREADPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "znreadprobe.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_ZNREADPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "znreadprobe.def"
#define KT_TYPE_ID "Model ZNREADPROBE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_ZNREADPROBE::Assignments(kt::Assigner&) {}

template <class P>
void KT_ZNREADPROBE::EquationSection(P& x)
{
    using namespace kt::op;
    KT_ZNGLOBAL* zn = kt::ptr(ZN);
    if (!zn) return x.fail();
    x.stmt([&] {
        x.each(kt::Over(zn->MONSET), [&](const char* m) {
            x.eq("KT_Eqn1", Minus(R, kt::at(zn->K0_CP, "CP", 1, m, m)));
        });
    });
}

namespace {

KT_ModelType* ProbeFactory() { return kt::Factory<KT_ZNREADPROBE>(); }

using kt_test::Pairs;

// One monomer E with propagation on one site, each value given by the path prefix.
Pairs Propagation(const std::string& via)
{
    return {{via + ".MONOMER(1)", "E"}, {via + ".REACTION(\"PROPAGATION\")", "Yes"}, {via + ".NSITES", "1"}};
}

Pairs Plus(Pairs a, const Pairs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Case {
    const char* what;
    Pairs structures;
    Pairs sets;
    std::string valuePath;  // a current value given after the run: R's equation then reads it
    std::string applyError, executeError;
    std::vector<std::string> lines;  // whole lines of the listing, in this order
    int count;
    std::string problem = "";  // what the shared check finds, if anything
};

TEST(RunStructures, MadeRegisteredDrivenAheadAndListedAfter)
{
    const std::string rs = "model RS \"Structure ZNGLOBAL\tV7.2\"";
    const std::string zn = "model ZN \"Structure ZNGLOBAL\tV7.2\"";
    const Case cases[] = {
        {"values by the structure's own paths", {{"RS", "ZNGLOBAL"}}, Plus({{"ZN", "RS"}}, Propagation("RS")),
         "RS.K0_CP(\"CP\",1,\"E\",\"E\")", "", "",
         {"model ZNREADPROBE \"Model ZNREADPROBE\tV7.2\"", "eq 0 KT_Eqn1 g+1: Minus R RS.K0_CP(\"CP\",1,\"E\",\"E\")",
          "status count=1 symbolic=1", rs, "assign #46 SITES := {1} set level=5 context=7"},
         1},
        {"values through the reference, which names the structure first", {{"RS", "ZNGLOBAL"}},
         Plus({{"ZN", "rs"}}, Propagation("ZN")), "ZN.K0_CP(\"CP\",1,\"E\",\"E\")", "", "",
         {"eq 0 KT_Eqn1 g+1: Minus R RS.K0_CP(\"CP\",1,\"E\",\"E\")", rs}, 1},
        {"a path through the reference waits for the reference's text", {{"RS", "ZNGLOBAL"}},
         Plus(Propagation("ZN"), {{"ZN", "RS"}}), "", "", "", {"eq 0 KT_Eqn1 g+1: Minus R RS.K0_CP(\"CP\",1,\"E\",\"E\")"},
         1},
        {"a structure named as the reference", {{"ZN", "ZNGLOBAL"}}, Plus({{"ZN", "ZN"}}, Propagation("ZN")), "", "",
         "", {"eq 0 KT_Eqn1 g+1: Minus R ZN.K0_CP(\"CP\",1,\"E\",\"E\")", zn}, 1},
        {"a reference that names no structure reaches nothing by path", {{"RS", "ZNGLOBAL"}}, Propagation("ZN"), "", "",
         "unknown item: ZN.MONOMER(1)", {"status count=0 symbolic=0", rs}, 0},
        {"without a structure the reference's dummy is never listed", {}, {{"ZN", "RS"}}, "", "", "",
         {"status count=0 symbolic=0"}, 0},
        {"a structure of another type is not designated", {{"RS", "FRGLOBAL"}}, Plus({{"ZN", "RS"}}, Propagation("ZN")),
         "", "", "unknown item: ZN.MONOMER(1)", {"status count=0 symbolic=0", "model RS \"Structure FRGLOBAL\tV7.2\""},
         0, "ZNREADPROBE: counting pass journalled a missing item (structure RS is not of the referenced type) yet returned 0"},
        {"an unknown model", {{"RS", "NOSUCHMODEL"}}, {}, "", "unknown model: NOSUCHMODEL", "", {}, 0},
        {"a model that is no structure", {{"RS", "INLETMIXER"}}, {}, "", "not a structure: INLETMIXER", "", {}, 0},
        {"one name twice", {{"RS", "ZNGLOBAL"}, {"rs", "FRGLOBAL"}}, {}, "", "structure rs given twice", "", {}, 0},
    };
    for (const Case& c : cases) {
        long long liveBefore = kt::GetAllocStats().live;
        {
            kt::sim::Run run(ProbeFactory, "ZNREADPROBE");
            kt::sim::Options o;
            o.components = {"E", "F"};
            o.haveComponents = true;
            o.structures = c.structures;
            o.sets = c.sets;
            std::string error;
            EXPECT_EQ(run.Apply(o, error) ? "" : error, c.applyError) << c.what;
            if (!c.applyError.empty()) continue;
            run.Execute(5, 7, &error);
            EXPECT_EQ(error, c.executeError) << c.what;
            const std::string listing = run.Listing(true);
            std::vector<std::string> lines = kt_test::Lines(listing, "");
            auto at = lines.begin();
            for (const std::string& line : c.lines) {
                auto found = std::find(at, lines.end(), line);
                EXPECT_NE(found, lines.end()) << c.what << ": not found in order: " << line << "\n" << listing;
                if (found != lines.end()) at = found + 1;
            }
            ASSERT_FALSE(run.Models().empty());
            const kt::sim::ModelRun& top = run.Models().front();
            EXPECT_EQ(top.countResult, c.count) << c.what;
            // The structure's assignments ran ahead of the model's, its block lists after.
            if (run.Models().size() > 1) {
                const kt::sim::ModelRun& s = run.Models()[1];
                EXPECT_TRUE(s.synthetic) << c.what;
                EXPECT_LE(s.assignEnd, top.assignBegin) << c.what;
            }
            EXPECT_EQ(listing.find("model ZN.ZN"), std::string::npos) << c.what << ": a dummy listed";
            if (!c.valuePath.empty()) {
                EXPECT_TRUE(run.SetValue(c.valuePath, "2.5", false, error)) << c.what << ": " << error;
                auto residuals = run.Residuals(run.Model());
                ASSERT_EQ(residuals.size(), 1u) << c.what;
                EXPECT_EQ(residuals.begin()->second.second, -2.5) << c.what;
            }
            std::vector<std::string> problems = run.Conformance();
            if (c.problem.empty()) EXPECT_TRUE(problems.empty()) << c.what << ": " << problems.front();
            else EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end()) << c.what;
        }
        EXPECT_EQ(kt::GetAllocStats().live, liveBefore) << c.what << ": a block was not given back";
    }
}

// A configuration of the per-class tests takes the run's structures too; each block of the run,
// the structures' among them, passes the shared check.
TEST(RunStructures, ConfigurationsOfTheClassTestsConform)
{
    for (const char* type : {"ZNGLOBAL", "FRGLOBAL", "FRGLOBAL2"}) {
        kt_test::ModelConfig c = kt_test::MakeConfig(type, {"E", "F"}, {{"RS.NSITES", "2"}});
        c.structures = {{"RS", type}};
        if (std::string(type) != "ZNGLOBAL") c.sets.clear();
        kt_test::ExpectConforms("INLETMIXER", c);
        kt_test::ModelRun r("INLETMIXER", c);
        ASSERT_EQ(r.run->Models().size(), 2u) << type;
        EXPECT_EQ(r.run->Models()[1].path, "RS") << type;
    }
}

}  // namespace
