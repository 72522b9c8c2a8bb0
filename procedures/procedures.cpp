// The declaration classes' members and their template instantiations (exported as the header
// declares them).
#include "kt_procedures.h"

#include "kt_procedure_rows_impl.h"

#define KT_PROC KT_PROC_DEFINE
#include "procedures.def"
#undef KT_PROC
