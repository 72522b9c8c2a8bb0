// The base library's procedure declarations and their template instantiations.
#include "kt_base.h"
#include "kt_procedure_rows_impl.h"

#define VORNEL_PROC KT_PROC_DEFINE
#include "vornel_procedures.def"
#undef VORNEL_PROC
