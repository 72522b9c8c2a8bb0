#include "psv_simple.h"

#include "kt_procedures.h"

using namespace kt::op;

#define KT_CLASS KT_PSV_SIMPLE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_simple.def"
#define KT_TYPE_ID "Model PSV_SIMPLE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PSV_SIMPLE, KT_PSV_SIMPLE)
KT_DEFINE_WRAPPERS(KT_PSV_SIMPLE)
KT_DEFINE_ELEMENT_ARRAY(KT_PSV_SIMPLE)

// Only the globals take defaults; the valve binds every input.
void KT_PSV_SIMPLE::Assignments(kt::Assigner&) {}

template <class Pass>
void KT_PSV_SIMPLE::EquationSection(Pass& x)
{
    x.stmt([&] {
        kt::call<KTProc_PLIMIT>(x, "DP_Limited", 191242640, 0, [&](auto& a) {
            a.ref(P_DROP);
            a.ref(DPMIN);
            a.ref(DPMAX);
            a.ref(PDROPC);
        });
    });
    // G^2 (1 - beta^2) = 2 rho dP, written over (FLUX + EPS) so that it stays finite at no flow;
    // UCF8 takes the drop from bar to N/m2.
    x.stmt([&] {
        x.eq("MassFlux", Equals(Divide(Times(FLUX, Minus(1, Times(AREA_RATIO, AREA_RATIO))), Times(2.0, MW)),
                                Divide(Times(Divide(PDROPC, UCF8), RHO), Plus(FLUX, EPS))));
    });
}
