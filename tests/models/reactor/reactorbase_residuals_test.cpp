// The reduced reactor's equations evaluated: a consistent state by hand gives residuals near
// zero, and one input moved away from it does not.
#include "model_run.h"

#include <cmath>
#include <cstdio>

namespace {

using kt_test::Check;
using kt_test::ExpectBalanced;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Num;
using kt_test::Pairs;

ModelRun Reactor(Pairs sets, std::vector<std::string> comps = {"A", "B"},
             std::vector<std::pair<std::string, std::vector<std::string>>> conns = {{"IN_F", {"S1"}}})
{
    ModelConfig c;
    c.what = "numeric";
    c.components = std::move(comps);
    c.connections = std::move(conns);
    c.sets = std::move(sets);
    return ModelRun("REACTORBASE", c);
}

// 4V = pi D^2 L for a 2 m by 3 m vessel, with the simulation's PI.
TEST(ReactorBaseResiduals, PlugFlowVolumeFromItsGeometry)
{
    ModelRun r = Reactor({{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Only"}});
    const double v = 3.141593 * 2.0 * 2.0 * 3.0 / 4.0;
    ExpectBalanced(r, {{"DIAM", "2"}, {"L", "3"}, {"V", Num(v)}},
                   {{"KT_Eqn37", 0, {{"L", "3.1"}}}, {"KT_Eqn37", 0, {{"DIAM", "2.01"}}},
                    {"KT_Eqn37", 0, {{"PI", "3.14"}}}});
}

// Stirred tank, vapour and liquid, 10 kmol/hr of 30/70 feed leaving as 4 vapour and 6 liquid:
// at steady state the holdup has the feed's composition, and with the tank at 25/75 the
// component holdups move at the rates the balances give, in hours scaled by TIMESCALER.
TEST(ReactorBaseResiduals, StirredTankComponentBalances)
{
    ModelRun r = Reactor({{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}});
    const Pairs steady{{"FIN", "10"},         {"ZIN(\"A\")", "0.3"},     {"ZIN(\"B\")", "0.7"},
                       {"FV_OUT", "4"},       {"FL_OUT", "6"},           {"FV_OVERFLOW", "0"},
                       {"FL_OVERFLOW", "0"},  {"ZTANK(\"A\")", "0.3"},   {"ZTANK(\"B\")", "0.7"},
                       {"M", "50"},           {"MC(\"A\")", "15"},       {"MC(\"B\")", "35"},
                       {"$MC(\"A\")", "0"},   {"$MC(\"B\")", "0"},       {"TIMESCALER", "3600"},
                       {"FOUT", "10"}};
    ExpectBalanced(r, steady,
                   {{"KT_Eqn10", 0, {{"ZTANK(\"B\")", "0.71"}}},
                    {"KT_Eqn14", 0, {{"ZIN(\"A\")", "0.31"}}},
                    {"KT_Eqn14", 1, {{"FV_OVERFLOW", "0.5"}}},
                    {"KT_Eqn15", 0, {{"M", "51"}}},
                    {"KT_Eqn15", 1, {{"MC(\"B\")", "34"}}},
                    {"KT_Eqn70", 0, {{"FL_OUT", "6.5"}}}});

    // Off steady state: A comes in at 3 and leaves at 2.5 kmol/hr, B at 7 and 7.5. With minutes
    // as the model time unit the holdups move by a sixtieth of that per minute.
    Pairs moving = steady;
    for (auto& [k, v] : moving) {
        if (k == "ZTANK(\"A\")") v = "0.25";
        if (k == "ZTANK(\"B\")") v = "0.75";
        if (k == "MC(\"A\")") v = "12.5";
        if (k == "MC(\"B\")") v = "37.5";
        if (k == "TIMESCALER") v = "60";
        if (k == "$MC(\"A\")") v = Num(0.5 / 60);
        if (k == "$MC(\"B\")") v = Num(-0.5 / 60);
    }
    r.Values(moving);
    EXPECT_NEAR(r.Residual("KT_Eqn14", 0), 0.0, 1e-5);
    EXPECT_NEAR(r.Residual("KT_Eqn14", 1), 0.0, 1e-5);
    r.Values({{"TIMESCALER", "3600"}});
    EXPECT_NEAR(r.Residual("KT_Eqn14", 0), 0.5 / 60 - 0.5, 1e-5);
}

// Liquid-only tank with overflow: what overflows leaves with the tank's composition.
TEST(ReactorBaseResiduals, StirredTankOverflowLeavesWithTheHoldup)
{
    ModelRun r = Reactor({{"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-Only"}}, {"A"});
    ExpectBalanced(r,
                   {{"FIN", "10"}, {"ZIN(\"A\")", "1"}, {"FOUT", "8"}, {"FL_OVERFLOW", "2"}, {"ZTANK(\"A\")", "1"},
                    {"$MC(\"A\")", "0"}, {"TIMESCALER", "3600"}, {"M", "20"}, {"RHOL", "4"}, {"VL", "5"}},
                   {{"KT_Eqn12", 0, {{"FL_OVERFLOW", "1"}}}, {"KT_Eqn17", 0, {{"VL", "6"}}}});
}

// The pass-through: feed enthalpy in, outlet enthalpy out, plus the duty; the outlet pressure
// is the feed's less the drop, and the heat streams close on the duty.
TEST(ReactorBaseResiduals, InstantaneousEnergyBalanceAndPressure)
{
    ModelRun r = Reactor({}, {"A", "B"}, {{"IN_F", {"S1"}}, {"IN_HS", {"H1", "H2"}}, {"OUT_HS", {"X"}}});
    ExpectBalanced(r,
                   {{"FIN", "10"}, {"HIN", "-2"}, {"F_OUT", "10"}, {"H_OUT", "-1.5"}, {"Q", "5"}, {"PIN", "3"},
                    {"P_DROP", "0.25"}, {"P", "2.75"}, {"IN_HS.CONNECTION(\"H1\").Q", "4"},
                    {"IN_HS.CONNECTION(\"H2\").Q", "3"}, {"OUT_HS.Q", "2"}, {"P_DROPR", "0.25"}},
                   {{"KT_Eqn71", 0, {{"Q", "5.5"}}},
                    {"KT_Eqn71", 0, {{"H_OUT", "-1.4"}}},
                    {"KT_Eqn94", 0, {{"PIN", "3.5"}}},
                    {"KT_Eqn93", 0, {{"IN_HS.CONNECTION(\"H2\").Q", "2"}}},
                    {"KT_Eqn96", 0, {{"P_DROPR", "0.3"}}}});
}

// Stirred tank energy: E = M H - UCF13 P V, and the dynamic balance with vapour and liquid
// leaving; duty from a constant medium temperature.
TEST(ReactorBaseResiduals, StirredTankEnergy)
{
    ModelRun r = Reactor({{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}, {"HEATOPT", "Constant temperature"}});
    // FIN*HIN - F_OUT*H_OUT - FL_OVERFLOW*HL - FV_OVERFLOW*HV + Q = 10*-2 - 8*-1.5 - 1*-3 - 1*-0.5 + 2 = -2.5
    ExpectBalanced(r,
                   {{"FIN", "10"}, {"HIN", "-2"}, {"F_OUT", "8"}, {"H_OUT", "-1.5"}, {"FL_OVERFLOW", "1"},
                    {"HL", "-3"}, {"FV_OVERFLOW", "1"}, {"HV", "-0.5"}, {"Q", "2"}, {"$E", "-2.5"},
                    {"TIMESCALER", "3600"}, {"E", Num(50 * -1.5 - 0.0001 * 2 * 10)}, {"M", "50"},
                    {"P", "2"}, {"V", "10"}, {"UA", "0.5"}, {"T_MED", "150"}, {"T", "100"},
                    {"Q", Num(0.5 * 0.0036 * 50)}},
                   {{"KT_Eqn76", 0, {{"P", "3"}}}, {"KT_Eqn80", 0, {{"T_MED", "140"}}}});
    r.Values({{"Q", "2"}});
    EXPECT_NEAR(r.Residual("KT_Eqn75"), 0.0, 1e-9);
    r.Values({{"HV", "-1"}});
    EXPECT_NEAR(r.Residual("KT_Eqn75"), -0.5, 1e-9);
}

// Fake routines: the ramp passes the specified drop through; the solution mode is steady (1).
void PassDrop(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
              double*, int*, int*, int*)
{
    out[outOffsets[0] - 1] = in[inOffsets[0] - 1];
}
void SteadyMode(double*, int*, double* out, int*, int*, int* outOffsets, int*, int*, double*, int*, double*, int*,
                int*, int*)
{
    out[outOffsets[0] - 1] = 1.0;
}

// With routines registered the procedure equations evaluate too, and the solution mode picks the
// arm of the cumulative-volume equation.
TEST(ReactorBaseResiduals, PlugFlowProcedureEquationsAndSolutionMode)
{
    kt::ClearRoutines();
    kt::RegisterRoutine("Vornel", "XR55IF_spminrmp", PassDrop);
    kt::RegisterRoutine("Vornel", "XR55IF_spsolmode", SteadyMode);
    {
        ModelRun r = Reactor({{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Only"}});
        ExpectBalanced(r, {{"P_DROPR", "0.2"}, {"P_DROP", "0.2"}, {"SOLMODE", "1"}, {"VCUM", "3"}, {"$VCUM", "-3"}},
                       {{"KT_Eqn95[1]", 0, {{"P_DROP", "0.3"}}},
                        {"KT_Eqn38[1]", 0, {{"SOLMODE", "0"}}},
                        {"KT_Eqn39", 0, {{"VCUM", "2"}}}});
        // Away from steady mode the volume integrates the outlet flow, per hour.
        r.Values({{"SOLMODE", "0"}, {"FVOL", "7"}, {"$VCUM", "7"}, {"TIMESCALER", "3600"}});
        EXPECT_EQ(r.Count("KT_Eqn39"), 0);
        EXPECT_EQ(r.Count("KT_Eqn40"), 1);
        EXPECT_NEAR(r.Residual("KT_Eqn40"), 0.0, 1e-12);
    }
    kt::ClearRoutines();
}

}  // namespace
