#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// The gel-effect correlation of a free-radical reaction set's gel group; FRGLOBAL and FRGLOBAL2
// each name it by a type of their own.
KT_STRING_OPTION(CORVANE_API, KT_GELCORRELATION)
KT_STRING_OPTION(CORVANE_API, KT_CORRTYPES)

KT_DECLARE_WRAPPERS(KT_GELCORRELATION)
KT_DECLARE_WRAPPERS(KT_CORRTYPES)
// The arrays of them, exported from one place (a user's implicit copy would hide the members).
extern template class CORVANE_API KT_ARRAY_S<KT_GELCORRELATION, KT_GELCORRELATION>;
extern template class CORVANE_API KT_ARRAY_I<KT_CORRTYPES, KT_CORRTYPES>;
extern template class CORVANE_API KT_ARRAY_S<KT_CORRTYPES, KT_CORRTYPES>;
KT_DECLARE_WRAPPERS(KT_ARRAY_S<KT_GELCORRELATION, KT_GELCORRELATION>)
KT_DECLARE_WRAPPERS(KT_ARRAY_I<KT_CORRTYPES, KT_CORRTYPES>)
KT_DECLARE_WRAPPERS(KT_ARRAY_S<KT_CORRTYPES, KT_CORRTYPES>)
