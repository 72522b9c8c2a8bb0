// Times the counting and the symbolic pass of the second free-radical mechanism with four
// monomers, one species in every other role, every reaction type and attribute on and the
// distribution stated, and counts what each pass allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    o.haveComponents = true;
    o.structures = {{"FR", "FRGLOBAL2"}};
    o.sets = {{"FR", "FR"},
              {"POLYATTSEL", "{ZMOM,SFLOW,LEFLOW,LSFLOW,SMOM,TMOM,LSMOM,LCB,SCB}"},
              {"DISTRIBUTION", "On"},
              {"POLYMER", "{P}"},
              {"FR.SEGMENTS", "{S1,S2,S3,S4}"},
              {"FR.NMON", "4"},
              {"FR.N_SI", "2"}};
    for (int i = 1; i <= 4; ++i) {
        o.components.push_back(kt_bench::Numbered('M', i));
        o.sets.push_back({"FR.MONOMER(" + std::to_string(i) + ")", o.components.back()});
        o.sets.push_back({"FR.SEGMON(\"" + o.components.back() + "\")", kt_bench::Numbered('S', i)});
    }
    o.sets.push_back({"FR.MONSI(1)", "M1"});
    o.sets.push_back({"FR.MONSI(2)", "M2"});
    const char* roles[][3] = {{"NINI", "INITIATOR", "I"}, {"NCINI", "COINITIATOR", "CI"}, {"NAG", "AGENT", "AG"},
                              {"NINH", "INHIBITOR", "IN"}, {"NSOL", "SOLVENT", "S"},       {"NCAT", "CATALYST", "CAT"}};
    for (auto& r : roles) {
        o.components.push_back(r[2]);
        o.sets.push_back({std::string("FR.") + r[0], "1"});
        o.sets.push_back({std::string("FR.") + r[1] + "(1)", r[2]});
    }
    o.components.push_back("P");
    for (const char* t : {"INIT-DEC", "INIT-SP", "CHAIN-INI", "PROPAGATION", "CHAT-MON", "CHAT-AGENT", "INHIBITION",
                          "TERM-COMB", "TERM-DIS", "INIT-CAT", "CHAT-POL", "CHAT-SOL", "B-SCISSION", "SC-BRANCH"})
        o.sets.push_back({"FR.REACTION(\"" + std::string(t) + "\")", "Yes"});
    kt_bench::RegisterPasses("FRMECH2", "/monomers:4/all-types", o);
    return kt_bench::RunAll(argc, argv);
}
