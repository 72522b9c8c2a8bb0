#pragma once
// The base model library's procedure declarations: each a row of vornel_procedures.def over the
// shared procedure template, instantiated and exported by this library.
#include "kt_procedure_rows.h"
#include "vornel_api.h"

#define VORNEL_PROC(...) KT_PROC_DECLARE(VORNEL_API, __VA_ARGS__)
#include "vornel_procedures.def"
#undef VORNEL_PROC
