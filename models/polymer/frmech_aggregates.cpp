/*
 * Evaluates sums of the free-radical model as plain numbers. Each entry of the included list
 * becomes a member function that hands one expression to SumValue, which runs it over a
 * value-reading FrTerms; the last sum is written out as a double loop.
 */
#include "frmech.h"

#include "frmech_terms.h"

#include <limits>


// A missing FR gives NaN rather than 0, which keeps it apart from a sum over an empty set.
template <class Fn>
double KT_FRMECH::SumValue(Fn&& f)
{
    KT_FRGLOBAL* fr = kt::ptr(FR);
    if (!fr) return std::numeric_limits<double>::quiet_NaN();
    kt::ValueReader reader;
    kt::polymer::FrTerms<kt::ValueReader> t{*this, *fr, reader};
    return kt::Value(f(t, *fr));
}

// A member reads only its arguments' current elements.
#define KT_FRSUM_TEXTS_0
#define KT_FRSUM_TEXTS_1 [[maybe_unused]] const char* a1 = it1.v();
#define KT_FRSUM_TEXTS_2 \
    const char* a1 = it1.v();  \
    const char* a2 = it2.v();
#define KT_FRSUM_PARAMS_0
#define KT_FRSUM_PARAMS_1 KT_StringSetIter& it1
#define KT_FRSUM_PARAMS_2 KT_StringSetIter& it1, KT_StringSetIter& it2
// The expression travels in __VA_ARGS__ so that its commas do not split it into further macro
// arguments.
#define KT_FRSUM(ARGS, NAME, ...)                                                        \
    double KT_FRMECH::NAME(KT_FRSUM_PARAMS_##ARGS)                                        \
    {                                                                                    \
        KT_FRSUM_TEXTS_##ARGS                                                            \
        return SumValue([&](auto& t, [[maybe_unused]] KT_FRGLOBAL& fr) { return __VA_ARGS__; }); \
    }
#include "frmech_aggregates.def"
#undef KT_FRSUM

// The termination sum of the second moment calls its two inner members for each pair of ends.
double KT_FRMECH::Sigma193400920()
{
    KT_FRGLOBAL* fr = kt::ptr(FR);
    if (!fr) return std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    KT_StringSetIter n(fr->MONSET.v());
    while (n.Next()) {
        // Made anew for each n: two monomers give four passes through the body, an empty MONSET
        // leaves 0.
        KT_StringSetIter i(fr->MONSET.v());
        while (i.Next()) {
            sum += kt::agg::ValueOf(kt::at(FEG, n.v())) * MU2.v() *
                   (kt::agg::ValueOf(kt::at(MU0, i.v())) * (Sigma193401792(n, i) + Sigma193402600(n, i)));
        }
    }
    return sum;
}
