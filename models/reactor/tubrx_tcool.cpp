#include "tubrx_tcool.h"

using namespace kt::op;

#define KT_CLASS KT_TUBRX_TCOOL
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tubrx_tcool.def"
#define KT_TYPE_ID "Model TUBRX_TCOOL\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(TUBRX_TCOOL, KT_TUBRX_TCOOL)
KT_DEFINE_WRAPPERS(KT_TUBRX_TCOOL)

void KT_TUBRX_TCOOL::Assignments(kt::Assigner& a)
{
    a.set(3, NPOINTS, KT_IntSetValue(1, NPTS.v()));
    a.spec(4, U, 4);
    a.spec(5, T_COOL, 4);
}

// Below one cell the first cell's elements do not exist: its equation fails both passes and
// the journal names the missing element.
template <class Pass>
void KT_TUBRX_TCOOL::EquationSection(Pass& x)
{
    using kt::at;
    // Cell duty: UCF6 U times the wall area of all tubes over the cell times the difference
    // between the cell's mean process temperature and the coolant.
    auto duty = [&](auto&& q, auto&& outlet, auto&& inlet) {
        return Equals(q, Times(Times(UCF6, U),
                               Times(Times(NTUBE, PI),
                                     Times(Times(DIAM, DX), Minus(Times(0.5, Plus(outlet, inlet)), T_COOL)))));
    };
    x.stmt([&] { x.eq("KT_Eqn1", Equals(DX, Divide(L, NPTS))); });
    x.stmt([&] { x.eq("KT_Eqn2", duty(at(Q, 1), at(T_CELL, 1), T_CELL0)); });
    x.stmt([&] {
        x.each(kt::Over(NPOINTS), [&](kt::IntElem e) {
            const int i = static_cast<int>(e);
            if (i != 1) x.eq("KT_Eqn3", duty(at(Q, i), at(T_CELL, i), at(T_CELL, i - 1)));
        });
    });
}
