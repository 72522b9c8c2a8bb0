/*
 * Gives a valve's flow coefficient CV at position POS, and where asked its FL and XT factors, from
 * built-in curves or user tables. BLOCKVERSION decides whether the data flags or the
 * characteristic select the factor tables; CHAR_EQN alone selects the source of CV. Assignments
 * and EquationSection make the same table choice separately and must agree, or a factor would be
 * both fixed and computed, or free with no equation.
 */
#include "valtype.h"

#include "kt_host.h"
#include "kt_procedures.h"

using namespace kt::op;

#define KT_CLASS KT_VALTYPE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "valtype.def"
#define KT_TYPE_ID "Model VALTYPE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

// The double quote ends each choice in the list. EquationSection compares against these spellings,
// so a new curve needs an entry here and a branch there.
KT_STRING_OPTION_IMPL(KT_VALVECHAR_VALTYPE, "LINEAR",
                      "EQUAL-PERCENTAGE\"HYPERBOLIC\"LINEAR\"NONE\"PARABOLIC\"QUICK-OPENING\"SQUARE-ROOT\"USRTAB\"")

KT_DEFINE_EXPORTS(VALTYPE, KT_VALTYPE)
KT_DEFINE_WRAPPERS(KT_VALTYPE)
KT_DEFINE_WRAPPERS(KT_VALVECHAR_VALTYPE)

namespace {

using kt::Is;

// From version 20 on the two data flags, not the characteristic, say which factors come from
// tables.
enum class Tables { None, XtOnly, FlOnly, Both };

// The default 13.2 is below 20, so by default the characteristic decides and the flags are not
// consulted.
bool NewerForm(const char* version) { return StringToInteger(version) >= 20; }

// XT_DAT is read before FL_DAT; "yes" is compared blind to case like every option.
Tables FromFlags(const char* xtDat, const char* flDat)
{
    if (Is(xtDat, "No") && Is(flDat, "No")) return Tables::None;
    if (Is(xtDat, "yes") && Is(flDat, "No")) return Tables::XtOnly;
    if (Is(xtDat, "No") && Is(flDat, "Yes")) return Tables::FlOnly;
    // Reached by Yes/Yes, and also by any pair that holds a value other than yes or no.
    return Tables::Both;
}

}  // namespace

void KT_VALTYPE::Assignments(kt::Assigner& a)
{
    using kt::at;
    a.set(1, BLOCKVERSION, "13.2");
    a.set(2, NPTS.VALUE(), 0);
    // NPOINTS is built from NPTS and the loops below run over NPOINTS, so this order matters. With
    // NPTS = 0 the range 1..0 is empty and no table entry is given a code.
    a.set(3, NPOINTS, KT_IntSetValue(1, NPTS.v()));
    a.spec(4, CVMAX, 4);
    a.each(NPOINTS, [&](int i) { a.spec(5, at(POSX, i), 4); });
    a.each(NPOINTS, [&](int i) { a.spec(6, at(CVAL, i), 4); });
    a.each(NPOINTS, [&](int i) { a.spec(7, at(FLVAL, i), 4); });
    a.each(NPOINTS, [&](int i) { a.spec(8, at(XTVAL, i), 4); });
    a.spec(9, CVLOW, 4);
    a.spec(10, CVUP, 4);
    a.spec(11, FLLOW, 4);
    a.spec(12, FLUP, 4);
    a.spec(13, XTLOW, 4);
    a.spec(14, XTUP, 4);
    a.set(15, FL_DAT, "No");
    // Each call uses two ordinals, FL first and XT next, so the starting numbers in the branches
    // below step by two: 19 covers 19 and 20.
    a.set(16, XT_DAT, "No");
    // A factor that one of this class's lookups computes is free (1); otherwise it is fixed (4).
    auto codes = [&](int ordinal, int fl, int xt) {
        a.spec(ordinal, FL, fl);
        a.spec(ordinal + 1, XT, xt);
    };
    if (NewerForm(BLOCKVERSION.v())) {
        switch (FromFlags(XT_DAT.v(), FL_DAT.v())) {
        case Tables::None: codes(17, 4, 4); break;
        case Tables::XtOnly: codes(19, 4, 1); break;
        case Tables::FlOnly: codes(21, 1, 4); break;
        case Tables::Both: codes(23, 1, 1); break;
        }
    } else if (Is(CHAR_EQN.v(), "USRTAB")) {
        codes(25, 1, 1);
    } else {
        codes(27, 4, 4);
    }
}

template <class Pass>
void KT_VALTYPE::EquationSection(Pass& x)
{
    using kt::at;
    using kt::IntElem;
    using kt::Over;
    // One table lookup: the value of table at POS, within [lower, upper], into out.
    auto lookup = [&](const char* name, int key, auto& table, auto& lower, auto& upper, auto& option, auto& out) {
        kt::call<KTProc_PUSRVAL>(x, name, key, 0, [&](auto& a) {
            a.ref(NPTS);
            a.vector(Over(NPOINTS), [&](IntElem i) { return at(POSX, i.value); });
            a.vector(Over(NPOINTS), [&](IntElem i) { return at(table, i.value); });
            a.ref(POS);
            a.ref(lower);
            a.ref(upper);
            a.ref(option);
            a.ref(out);
        });
    };
    auto flLookup = [&](const char* name, int key) { lookup(name, key, FLVAL, FLLOW, FLUP, FLOPT, FL); };
    auto xtLookup = [&](const char* name, int key) { lookup(name, key, XTVAL, XTLOW, XTUP, XTOPT, XT); };

    // The branches mirror those in Assignments: FL or XT gets a lookup exactly where its code
    // there is 1.
    x.stmt([&] {
        if (NewerForm(x.read(BLOCKVERSION))) {
            switch (FromFlags(x.read(XT_DAT), x.read(FL_DAT))) {
            case Tables::None: break;
            case Tables::XtOnly: xtLookup("KT_Eqn1", 192788336); break;
            case Tables::FlOnly: flLookup("KT_Eqn2", 192789856); break;
            case Tables::Both:
                flLookup("KT_Eqn3", 192791224);
                xtLookup("KT_Eqn4", 192792208);
                break;
            }
        } else if (Is(x.read(CHAR_EQN), "USRTAB")) {
            flLookup("KT_Eqn5", 192793800);
            xtLookup("KT_Eqn6", 192794792);
        }
    });
    // Every curve passes through CV = 0 at POS 0 and CV = CVMAX at POS 100.
    x.stmt([&] {
        const char* curve = x.read(CHAR_EQN);
        auto percentCv = [&] { return Times(100, CV); };
        // The choice NONE matches no branch, so CV gets no equation here. In the examples below,
        // POS is 50 and CV is given as a share of CVMAX. LINEAR gives 50%.
        if (Is(curve, "LINEAR")) {
            x.eq("KT_Eqn7", Equals(percentCv(), Times(CVMAX, POS)));
        } else if (Is(curve, "PARABOLIC")) {
            // 0.01 * 2500 gives 25%.
            x.eq("KT_Eqn8", Equals(percentCv(), Times(0.01, Times(CVMAX, Sqr(POS)))));
        } else if (Is(curve, "HYPERBOLIC")) {
            // 5 / sqrt(0.7525) gives about 5.8%. At POS 100 the root is sqrt(0.01) = 0.1, and it
            // stops being real just above POS 100.5.
            x.eq("KT_Eqn9", Equals(percentCv(), Divide(Times(CVMAX, Times(0.1, POS)),
                                                       Sqrt(Minus(1.0, Times(9.9e-05, Sqr(POS)))))));
        } else if (Is(curve, "SQUARE-ROOT")) {
            // 10 * sqrt(50) gives about 70.7%.
            x.eq("KT_Eqn10", Equals(percentCv(), Times(10.0, Times(CVMAX, Sqrt(POS)))));
        } else if (Is(curve, "QUICK-OPENING")) {
            // 500 / sqrt(25.75) gives about 98.5%, so nearly all the capacity is there at half
            // travel.
            x.eq("KT_Eqn11", Equals(percentCv(), Divide(Times(CVMAX, Times(10.0, POS)),
                                                        Sqrt(Plus(1.0, Times(0.0099, Sqr(POS)))))));
        } else if (Is(curve, "EQUAL-PERCENTAGE")) {
            // 25 / sqrt(1.9375) gives about 18%. The root reaches 1 at POS 100, which closes the
            // curve on CVMAX.
            x.eq("KT_Eqn12", Equals(percentCv(), Divide(Times(CVMAX, Times(0.01, Sqr(POS))),
                                                        Sqrt(Minus(2.0, Times(1e-08, Power(POS, 4)))))));
        } else if (Is(curve, "USRTAB")) {
            lookup("KT_Eqn13", 192801784, CVAL, CVLOW, CVUP, CVOPT, CV);
        }
    });
}
