// Times the Ziegler-Natta kinetics model's two passes at a realistic size: 10 monomers, 5 sites,
// 3 catalysts, one species in every other role, one polymer, a terminal-double-bond segment, all
// 28 reaction types and every attribute on, the distribution wanted.
#include "pass_bench.h"
#include "zn_reaction_types.h"

namespace {

// Builds the whole configuration as one flat list of name and text pairs. Names starting with RS.
// address the ZNGLOBAL structure that the ZN entry points at; the rest address the model itself.
kt::sim::Options Config()
{
    kt::sim::Options o;
    o.haveComponents = true;
    o.structures.push_back({"RS", "ZNGLOBAL"});
    o.sets.push_back({"ZN", "RS"});
    // T1 comes from no monomer; it is the segment RS.TDB names below. Starting with it lets the
    // loop put a comma before each name, ending with 11 segments for 10 monomers.
    std::string segments = "T1";
    // The count and the loop limit are separate literals, so change them together; the same goes
    // for the catalysts.
    o.sets.push_back({"RS.NMON", "10"});
    for (int i = 1; i <= 10; ++i) {
        o.components.push_back(kt_bench::Numbered('M', i));
        // back() is the monomer just added, so no other component may be pushed before these uses.
        o.sets.push_back({"RS.MONOMER(" + std::to_string(i) + ")", o.components.back()});
        o.sets.push_back({"RS.SEGMON(\"" + o.components.back() + "\")", "S" + o.components.back()});
        segments += ",S" + o.components.back();
    }
    o.sets.push_back({"RS.NCAT", "3"});
    for (int i = 1; i <= 3; ++i) {
        o.components.push_back(kt_bench::Numbered('K', i));
        o.sets.push_back({"RS.CATALYST(" + std::to_string(i) + ")", o.components.back()});
    }
    // Each row holds a count, an indexed entry and a component: the first gives RS.NCOCAT = 1 and
    // RS.COCATALYST(1) = COC.
    const char* roles[][3] = {{"NCOCAT", "COCATALYST", "COC"},   {"NH2", "HYDROGEN", "H2"},   {"NPOI", "POISON", "POI"},
                              {"NPRECAT", "PRECATALYST", "PRE"}, {"NSOL", "SOLVENT", "SOL"},  {"NAG", "AGENT", "AG"},
                              {"NDONOR", "DONOR", "DON"},        {"NBYP", "BYPRODUCT", "BYP"}};
    for (auto& r : roles) {
        o.components.push_back(r[2]);
        o.sets.push_back({std::string("RS.") + r[0], "1"});
        o.sets.push_back({std::string("RS.") + r[1] + "(1)", r[2]});
    }
    // The last of 22 components: 10 monomers, 3 catalysts, 8 from the roles table and this one,
    // which the POLYMER set names.
    o.components.push_back("POL");
    for (const char* t : kt_bench::kZnReactionTypes)
        o.sets.push_back({"RS.REACTION(\"" + std::string(t) + "\")", "Yes"});
    // Sites and segments are stated twice, for the structure and for the model, and the two must
    // stay equal.
    o.sets.insert(o.sets.end(), {{"RS.NSITES", "5"},
                                 {"NSITES", "5"},
                                 {"RS.SEGMENTS", "{" + segments + "}"},
                                 {"SEGMENTS", "{" + segments + "}"},
                                 {"RS.TDB", "T1"},
                                 {"POLYMER", "{POL}"},
                                 {"DISTRIBUTION", "On"},
                                 {"POLYATTSEL", "{LSEFLOW,LSSFLOW,SSFLOW,SZMOM,SSMOM,LSSMOM,STMOM,SATFLOW,SLCB}"},
                                 {"CATATTSEL", "{CPSFLOW,CDSFLOW,CVSFLOW,CISFLOW}"}});
    return o;
}

}  // namespace

int main(int argc, char** argv)
{
    // The label is plain text, not derived from Config(), so a changed size has to be changed here
    // too.
    kt_bench::RegisterPasses("ZIEGLERNATTA4", "/monomers:10/sites:5/catalysts:3/types:28", Config());
    return kt_bench::RunAll(argc, argv);
}
