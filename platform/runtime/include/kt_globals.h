#pragma once
// The per-simulation registry of globals, for the harness.
#include "kt_runtime.h"

namespace kt {
TVXEXP_API KT_Type* FindGlobal(const char* name);
TVXEXP_API void ForEachGlobal(void (*fn)(const char* name, KT_Type* global, void* ctx), void* ctx);
// Releases every global; models that linked to them must be gone.
TVXEXP_API void ResetGlobals();
}  // namespace kt
