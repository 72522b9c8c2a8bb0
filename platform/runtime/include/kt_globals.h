#pragma once
// The per-simulation registry of globals, for the harness.
#include "kt_runtime.h"

namespace kt {
TVXEXP_API KT_Type* FindGlobal(const char* name);
TVXEXP_API void ForEachGlobal(void (*fn)(const char* name, KT_Type* global, void* ctx), void* ctx);
// Releases every global, structure and synthetic property; models that linked to them must be gone.
TVXEXP_API void ResetGlobals();

// Global structures of the simulation, by name (the registry takes a reference).
TVXEXP_API void RegisterStructure(const char* name, KT_StructureType* structure);
TVXEXP_API KT_StructureType* FindStructure(const char* name);

// Component lists of the simulation by name; a text assigned to a component list names one.
TVXEXP_API void RegisterComponentList(const char* name, const XRValue& components);
// Null when the simulation has no list of that name.
TVXEXP_API const XRValue* FindComponentList(const char* name);

// How a model run alone gets the properties its external references name: the typed layer
// registers, per reference type, how to make a property of the referenced type.
using StandInMaker = KT_Type* (*)();
TVXEXP_API int RegisterStandInMaker(const char* referenceType, StandInMaker make);
// The synthetic enclosing block's properties, in order of creation.
TVXEXP_API void ForEachSynthetic(void (*fn)(const char* name, KT_Type* property, void* ctx), void* ctx);

// Told of every array that has just made elements it did not hold, once they are in place: a
// user's value on an element that a run of the assignments removes and makes again is given to
// the new element. Null turns it off.
using ElementsMadeHook = void (*)(KT_Matrix* array, void* ctx);
TVXEXP_API void SetElementsMadeHook(ElementsMadeHook fn, void* ctx);

// The name of the connection a connection statement's binding makes on a whole multiport, after
// the other end: a multiport's connection gives its connection name ("S1"), another element its
// name and index ("OUTS_2").
TVXEXP_API std::string BoundConnectionName(const KT_Containable& other);
}  // namespace kt
