#include "tubrx_tcool1.h"

using namespace kt::op;

#define KT_CLASS KT_TUBRX_TCOOL1
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tubrx_tcool1.def"
#define KT_TYPE_ID "Model TUBRX_TCOOL1\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(TUBRX_TCOOL1, KT_TUBRX_TCOOL1)
KT_DEFINE_WRAPPERS(KT_TUBRX_TCOOL1)

// Point 0 is the reactor inlet, so the points run from 0. The single coolant temperature is
// specified whatever the form; the profile's elements are left to the enclosing block.
void KT_TUBRX_TCOOL1::Assignments(kt::Assigner& a)
{
    a.set(1, NRANGE, KT_IntSetValue(0, NPTS.v()));
    a.spec(2, T_COOL, 4);
}

template <class Pass>
void KT_TUBRX_TCOOL1::EquationSection(Pass& x)
{
    using kt::at;
    x.stmt([&] {
        const char* form = x.read(CTYPE);
        auto each = [&](const char* name, auto&& coolant) {
            x.each(kt::Over(NRANGE), [&](kt::IntElem e) {
                const int i = static_cast<int>(e);
                x.eq(name, Equals(at(Q_FLUX, i), Times(U, Minus(at(T_PROCESS, i), coolant(i)))));
            });
        };
        if (kt::Is(form, "TCool-Spec")) each("KT_Eqn1", [&](int) -> KT_TEMPERATURE& { return T_COOL; });
        else if (kt::Is(form, "TCool-Prof")) each("KT_Eqn2", [&](int i) { return at(T_COOL_, i); });
    });
}
