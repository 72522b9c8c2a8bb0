#pragma once
// Host commands whose listings still show a sub-model's item ranked or given by a run from before
// the user's value on that element's item landed: the checks of refusals and of sub-models alone
// expect to find that fault in them. Empty once a user's value on an item of an element is in
// force from the element's making on.
#include <set>
#include <string>

namespace kt_test {

inline const std::set<std::string> kStaleRanks = {
    "STRIPPER --components A,B --set NSTAGE=3 --set REBOILERTYPE=Kettle --connect IN_RHS=H --connect OUT_RHS=X "
    "--set 'REBOILER(1).HEATOPT=LMTD'",
    "STRIPPER --components A,B --set NSTAGE=3 --set REBOILERTYPE=Kettle --set 'REBOILER(1).HEATOPT=LMTD'",
    "STRIPPER --components A,B --set NSTAGE=3 --set REBOILERTYPE=Kettle --set 'REBOILER(1).HEATOPT=Evaporating'",
    "PSV_BASE --components A,B --set POLYMER_IN_FEED=Yes --list-option 'POLY-ATT={ZMOM,SFLOW}' --set FLOW_CALC=Diener "
    "--set 'FDIENER(1).POLYMERPROP=No'",
    "PSV_BASE --components A,B --set POLYMER_IN_FEED=Yes --list-option 'POLY-ATT={ZMOM,SFLOW}' "
    "--set 'FLOW_CALC=Ideal HEM (Simpson)' --set 'FHEMS(1).POLYMERPROP=No'",
};

}  // namespace kt_test
