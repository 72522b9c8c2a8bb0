/*
 * Supplies the model's set-up and equations for reactions whose rates are stated as zero.
 * Assignments builds the reaction set from NR and gives coefficients and heats their defaults;
 * EquationSection then ties concentrations to the chosen basis and carries RATERXN through COEF
 * into RATE and through QH into QTOT. With RATERXN at zero, both results are zero as well. The two
 * Sigma members repeat those sums on current values and must be kept in step with the equations.
 */
#include "customreaction.h"

#include "kt_aggregates.h"

using namespace kt::op;

// These macros are the input of kt_class_impl.inc and must stand before it.
#define KT_CLASS KT_CUSTOMREACTION
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "customreaction.def"
#define KT_TYPE_ID "Model CUSTOMREACTION\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(CUSTOMREACTION, KT_CUSTOMREACTION)
KT_DEFINE_WRAPPERS(KT_CUSTOMREACTION)

using kt::agg::ValueOf;

void KT_CUSTOMREACTION::Assignments(kt::Assigner& a)
{
    // Comes first because the loops below walk this set: NR = 3 gives reactions 1, 2 and 3.
    a.set(5, REACTIONS, KT_IntSetValue(1, NR.v()));
    // The set as it stands now: a user's locked value wins over the range above.
    a.each(ComponentList(), [&](const char* c) {
        a.each(REACTIONS, [&](int r) { a.spec(6, kt::at(COEF, c, r), 4); });
    });
    a.each(ComponentList(), [&](const char* c) {
        // A zero coefficient keeps a component out of a reaction until a value is given.
        a.each(REACTIONS, [&](int r) { a.set(7, kt::at(COEF, c, r), 0); });
    });
    a.each(REACTIONS, [&](int r) { a.spec(8, kt::at(QH, r), 4); });
    a.each(REACTIONS, [&](int r) { a.set(9, kt::at(QH, r), 0); });
}

template <class Pass>
void KT_CUSTOMREACTION::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Over;
    auto& comps = ComponentList();

    // Concentrations: the first basis that applies; none applies, no equation.
    x.stmt([&] {
        const char* basis = x.read(CBASIS);
        auto is = [&](const char* name) { return kt::Is(basis, name); };
        auto each = [&](const char* name, auto&& rhs) {
            x.each(Over(comps), [&](const char* c) { x.eq(name, Equals(at(CONC, c), rhs(c))); });
        };
        // The molality basis's solvent: the component WATERID names, if the list holds it.
        auto solvent = [&]() -> const char* {
            // A missing WATERID fails the pass, while a name outside the component list merely
            // yields null. The basis chain then runs on, matches nothing and states no
            // concentration.
            auto* water = kt::ptr(WATERID);
            if (!water) {
                x.fail();
                return nullptr;
            }
            const char* name = x.read(*water);
            return SetContainsString(name, x.read(comps)) ? name : nullptr;
        };
        const char* w = nullptr;
        if (is("Mole fraction")) {
            each("KT_Eqn1", [&](const char* c) { return at(Z, c); });
        } else if (is("Mass fraction")) {
            each("KT_Eqn2", [&](const char* c) { return Divide(Times(at(Z, c), at(MWC, c)), MW); });
        } else if (is("Molarity")) {
            each("KT_Eqn3", [&](const char* c) { return Times(at(Z, c), RHO); });
        } else if (is("Molality") && (w = solvent()) != nullptr) {
            // Per kilogram of water: the literal converts kmol to mol.
            each("KT_Eqn4", [&](const char* c) {
                // Fractions of 0.01 for c and 0.9 for water at 18 kg/kmol give 10 / 16.2, about
                // 0.62 mol/kg.
                return Divide(Times(1000.0, at(Z, c)), Times(at(Z, w), at(MWC, w)));
            });
        } else if (is("Partial pressure")) {
            each("KT_Eqn5", [&](const char* c) { return Times(Times(at(Z, c), P), UCF3); });
        } else if (is("Mass concentration")) {
            each("KT_Eqn6", [&](const char* c) { return Times(Times(at(Z, c), RHO), at(MWC, c)); });
        }
    });

    // The rates themselves are custom: stated as zero here.
    x.stmt([&] { x.each(Over(REACTIONS), [&](kt::IntElem r) { x.eq("KT_Eqn7", Equals(at(RATERXN, r), 0)); }); });

    x.stmt([&] {
        x.each(Over(comps), [&](const char* c) {
            // Coefficients carry the sign: -1 and 2 in reactions with rates 3 and 1 would give -3
            // + 2 = -1.
            x.eq("KT_Eqn8", Equals(at(RATE, c), Sigma(Over(REACTIONS), [&](kt::IntElem r) {
                                      return Times(at(RATERXN, r), kt::at(COEF, c, r));
                                  })));
        });
    });

    x.stmt([&] {
        x.eq("KT_Eqn9",
             Equals(QTOT, Sigma(Over(REACTIONS), [&](kt::IntElem r) { return Times(at(QH, r), at(RATERXN, r)); })));
    });
}

// Numeric twin of the sum in KT_Eqn8 for the component c stands on; it reads c without moving it.
double KT_CUSTOMREACTION::Sigma188432832(KT_StringSetIter& c)
{
    return kt::agg::Sigma(REACTIONS.v(), [&](int r) { return ValueOf(kt::at(COEF, c.v(), r)) * ValueOf(kt::at(RATERXN, r)); });
}

// Numeric twin of the duty sum in KT_Eqn9.
double KT_CUSTOMREACTION::Sigma188433912()
{
    return kt::agg::Sigma(REACTIONS.v(), [&](int r) { return ValueOf(kt::at(RATERXN, r)) * ValueOf(kt::at(QH, r)); });
}
