// Times the counting and the symbolic pass of the free-radical mechanism over four monomers and
// three initiators with every reaction type on and every attribute carried, and counts what each
// pass allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    o.components = {"I1", "I2", "I3", "C1", "M1", "M2", "M3", "M4", "AG", "H", "S", "K", "P"};
    o.haveComponents = true;
    o.structures = {{"FR", "FRGLOBAL"}};
    o.sets = {{"FR", "FR"},          {"POLYATTSEL", "{ZMOM,SFLOW,SMOM,TMOM,LSMOM,LCB,SCB}"},
              {"POLYMER", "{P}"},    {"DISTRIBUTION", "On"},
              {"FR.NINI", "3"},      {"FR.NMON", "4"},
              {"FR.NCINI", "1"},     {"FR.COINITIATOR(1)", "C1"},
              {"FR.NAG", "1"},       {"FR.AGENT(1)", "AG"},
              {"FR.NINH", "1"},      {"FR.INHIBITOR(1)", "H"},
              {"FR.NSOL", "1"},      {"FR.SOLVENT(1)", "S"},
              {"FR.NCAT", "1"},      {"FR.CATALYST(1)", "K"},
              {"FR.N_SI", "2"},      {"FR.MONSI(1)", "M1"},
              {"FR.MONSI(2)", "M2"}, {"FR.A_SI(\"M1\")", "1.0"}};
    for (int i = 1; i <= 3; ++i) o.sets.push_back({"FR.INITIATOR(" + std::to_string(i) + ")", kt_bench::Numbered('I', i)});
    for (int i = 1; i <= 4; ++i) o.sets.push_back({"FR.MONOMER(" + std::to_string(i) + ")", kt_bench::Numbered('M', i)});
    for (const char* k : {"INIT-DEC", "INIT-SP", "CHAIN-INI", "PROPAGATION", "CHAT-MON", "CHAT-AGENT", "TERM-COMB",
                          "TERM-DIS", "INIT-CAT", "CHAT-POL", "CHAT-SOL", "B-SCISSION", "SC-BRANCH", "INHIBITION"})
        o.sets.push_back({std::string("FR.REACTION(\"") + k + "\")", "Yes"});
    kt_bench::RegisterPasses("FRMECH", "/every-type/monomers:4/initiators:3", o);
    return kt_bench::RunAll(argc, argv);
}
