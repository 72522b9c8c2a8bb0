#pragma once
// The system model library's one-dimensional domain and the distributions over it.
// Apart from kt_system_models.h: the domain holds an array of sections in a slot, and the model
// library's exported instantiation over the section model must be compiled before any class that
// holds one is defined.
#include "kt_system_models.h"

KT_STRING_OPTION(TANDREL_API, KT_DISCRETIZATIONMETHODPARAM_DOMAIN)

#include "tandrel_rows.inc"
#include "domain_models.def"
#include "tandrel_rows_undef.inc"
