#pragma once
// The library's procedure declaration classes, one per external routine, generated from the rows
// of procedures.def: each adds to the template only its routine's constants and hooks.
#include "corvane_api.h"
#include "kt_procedure_rows.h"

#define KT_PROC(...) KT_PROC_DECLARE(CORVANE_API, __VA_ARGS__)
#include "procedures.def"
#undef KT_PROC
