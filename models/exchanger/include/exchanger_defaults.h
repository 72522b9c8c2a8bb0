#pragma once
// Defaults the exchanger side and the multistream stream give alike, under their own ordinals.
#include "kt_base.h"
#include "kt_generated.h"

namespace kt::exchanger {

// The stream-state compositions (1/n each) and availabilities (1), from ordinal `first` (ten
// ordinals): inlet, reverse inlet, product, reverse product, decant outlet.
template <class M>
void StreamStateDefaults(Assigner& a, M& m, int first)
{
    auto& comps = m.ComponentList();
    a.evenSplit(first, comps, m.IN_F_Z);
    a.set(first + 1, m.IN_F_AV, 1.0);
    a.evenSplit(first + 2, comps, m.IN_F_ZREV);
    a.set(first + 3, m.IN_F_AVREV, 1.0);
    a.evenSplit(first + 4, comps, m.OUT_P_Z);
    a.set(first + 5, m.OUT_P_AV, 1.0);
    a.evenSplit(first + 6, comps, m.OUT_P_ZREV);
    a.set(first + 7, m.OUT_P_AVREV, 1.0);
    a.evenSplit(first + 8, comps, m.OUT_WD_Z);
    a.set(first + 9, m.OUT_WD_AV, 1.0);
}

}  // namespace kt::exchanger
