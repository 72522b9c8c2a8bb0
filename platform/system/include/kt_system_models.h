#pragma once
// The system model library's models that the model library's classes derive from or hold, each a
// block of system_models.def; the domain and the distributions are in kt_system_domain.h.
#include "kt_options.h"
#include "kt_system.h"
#include "kt_templates.h"

#include "tandrel_rows.inc"
#include "system_models.def"
#include "tandrel_rows_undef.inc"
