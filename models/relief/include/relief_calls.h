#pragma once
// The base library's heat-capacity calls that the relief flow methods share: temperature,
// pressure and a composition over the model's component list (and, for a polymer-bearing liquid,
// its moments and segment flows), one output.
#include "kt_procedures.h"

namespace kt::relief {

template <class Proc, class Pass, class Model, class Temperature, class Pressure, class Composition, class Out>
void HeatCapacity(Pass& x, Model& m, const char* name, int key, int flag, Temperature& t, Pressure& p,
                  Composition& composition, Out& out)
{
    kt::call<Proc>(x, name, key, flag, [&](auto& a) {
        a.ref(t);
        a.ref(p);
        a.vector(kt::Over(m.ComponentList()), [&](const char* c) { return kt::at(composition, c); });
        a.ref(out);
    });
}

template <class Pass, class Model, class Temperature, class Pressure, class Composition, class Out>
void PolymerLiquidHeatCapacity(Pass& x, Model& m, const char* name, int key, int flag, Temperature& t, Pressure& p,
                               Composition& composition, Out& out)
{
    kt::call<KTProc_PCP_MOL_LIQP>(x, name, key, flag, [&](auto& a) {
        a.ref(t);
        a.ref(p);
        a.vector(kt::Over(m.ComponentList()), [&](const char* c) { return kt::at(composition, c); });
        a.ref(m.ZMOMC);
        a.vector(kt::Over(m.SEGMENTS), [&](const char* s) { return kt::at(m.SFLOWC, s); });
        a.ref(m.SMOMC);
        a.ref(out);
    });
}

}  // namespace kt::relief
