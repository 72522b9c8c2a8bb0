/*
 * Turns a compact table of classes and kinds into the exact signatures a library has to export,
 * and lists those that a given set lacks. MissingTemplateExports walks kTemplateExports, has
 * ExpandMember fill each pattern of the row's kind with the row's class, and looks the result up
 * in the set. The set has to hold names in the form Demangle returns, because the comparison is
 * plain string equality, down to spaces and a trailing const. The check runs one way: an export
 * that no row asks for is not reported. The tables are constants and no function here changes
 * shared state.
 */
#pragma once
// The members of the template instantiations (and option types) that the model library exports,
// as a table over classes: each row names a class and the kind whose member list it must show.
// The ELF test and the DLL image test check their export tables against it.
#include <cxxabi.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace kt::test {

// Gives the readable form of a symbol mangled under the Itanium C++ ABI, for example `_ZN3FooC1Ev`
// becomes `Foo::Foo()`. A name the demangler refuses comes back unchanged, so plain C symbols can
// go through the same call. Several symbols can yield one text: the complete-object and
// base-object constructors (C1 and C2) both read `Foo::Foo()`, so in a set they become a single
// entry, and finding it does not tell which of them was exported.
inline std::string Demangle(const std::string& name)
{
    int status = 0;
    // With a null buffer and a null length the demangler allocates the result itself with malloc,
    // which makes this function its owner. It has to be released with free, not delete.
    char* d = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    // On failure the demangler returns null and sets a nonzero status, so this early return leaves
    // no buffer behind.
    if (status != 0 || !d) return name;
    // The text is copied before the buffer is freed; returning `d` itself would hand the caller
    // memory it had to free.
    std::string s = d;
    std::free(d);
    return s;
}

// $C: the class as the demangler writes it; $N: its name without template arguments.
struct ExportKind {
    // Label put in front of a missing member in the report. It plays no part in the lookup, so
    // rewording it changes the messages only.
    const char* what;
    // Patterns that ExpandMember fills in. Each is a whole signature with parameter types and any
    // trailing const, since the lookup has no partial match. Return types are left out because the
    // mangled name of an ordinary member function does not carry one. The pointers refer to string
    // literals, which live as long as the program.
    std::vector<const char*> members;
};

// Here the class is a template instantiation, so `$C` and `$N` differ: for `KT_Global<KT_YESNO>`
// the first pattern becomes `KT_Global<KT_YESNO>::KT_Global()`. Writing `$C` in both places would
// give a constructor name the demangler never prints.
const ExportKind kGlobalReference{"global reference",
                                  {"$C::$N()", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                                   "$C::NewDefaultGlobal()"}};
// These constructors take a bool, and the parameter is part of the name looked up. The classes
// with this kind have no template arguments, so `$C` and `$N` expand alike: `KT_CORRTYPES` gives
// `KT_CORRTYPES::KT_CORRTYPES(bool)`.
const ExportKind kStringOption{"string option",
                               {"$C::$N(bool)", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                                "$C::KT_DefaultVALUE() const", "$C::KT_DefaultVALID() const"}};
// Unlike the string option, this list does not ask for KT_DefaultVALUE, but it does ask for the
// VALID accessors and the property lookups. Parameters keep the demangler's word order: `char
// const*` matches, while `const char*` would be reported missing even when the function is
// exported.
const ExportKind kIntegerOption{"integer option",
                                {"$C::$N(bool)", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                                 "$C::KT_DefaultVALID() const", "$C::VALID()", "$C::KT_VALIDValue()",
                                 "$C::FindProperty(char const*)", "$C::FindPropertyById(int)",
                                 "$C::PropertyNameToId(char const*, int&)"}};
// The string option's list without KT_DefaultVALID. Giving such a class the string kind instead
// would also demand that member.
const ExportKind kLogicalOption{"logical option",
                                {"$C::$N(bool)", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                                 "$C::KT_DefaultVALUE() const"}};
// Asks for a default lower bound function beside the default value, where the string option asks
// for KT_DefaultVALID.
const ExportKind kVariableOption{"variable type",
                                 {"$C::$N(bool)", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                                  "$C::KT_DefaultVALUE() const", "$C::KT_DefaultLOWER() const"}};
// The argument may itself be a template. For `KT_External<KT_ARRAY_S<KT_CORRTYPES, KT_CORRTYPES>
// >` the destructor pattern gives the whole class, then `::~KT_External()`, because `$N` stops at
// the first angle bracket.
const ExportKind kExternal{"external reference",
                           {"$C::$N()", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                            "$C::ExternalTypeName() const"}};
// An external row does not imply a virtual one, so each needs its own entry in the table. The
// array of `KT_MOLEFRACTION`, for example, is listed as external only. Of the last two members
// just VirtualBaseType is const, and the lookup tells the two forms apart.
const ExportKind kVirtual{"virtual slot",
                          {"$C::$N()", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                           "$C::NewDefaultVirtual()", "$C::VirtualBaseType() const"}};
// No constructor is listed, so one that is absent from the exports goes unreported for these
// arrays. NewElement is the member that sets this kind apart from the others.
const ExportKind kTypedArray{"typed array",
                             {"$C::~$N()", "$C::operator=($C const&)", "$C::operator*()", "$C::NewElement()"}};

// The port functions are spelled with their full parameter lists, so a change such as `unsigned
// int` to `int` in the library's signature shows up here as a missing member.
const ExportKind kMultiport{"multiport",
                            {"$C::$N()", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                             "$C::CreateConnectionPort(char const*, unsigned int)",
                             "$C::FindConnectionPort(char const*)", "$C::PortCount(bool)", "$C::GetPort(int&, bool)",
                             "$C::DumpStructure()"}};
// Only the constructor, the destructor and the two operators are asked for. A mangled name carries
// the class that declares the member, so a function these classes merely inherited could not be
// found under their own names.
const ExportKind kMultiportClass{"multiport class",
                                 {"$C::$N()", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()"}};
// A generated class exported without a factory (the library's port type).
const ExportKind kGeneratedClass{"generated class",
                                 {"$C::$N(bool)", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                                  "$C::KT_ContainerId()", "$C::Construct()", "$C::SetDims()",
                                  "$C::ExecuteAssignments(int, int)", "$C::ExecuteAssignments0(int, int, long)",
                                  "$C::SetUpEquations()", "$C::JacPattern(int*&, int*&, KT_EquationType**)",
                                  "$C::Residuals(double*, int, int)", "$C::Jacobian(double*, int, int)",
                                  "$C::KT_DefaultDESCRIPTION() const", "$C::ContainerDerivesFrom(char const*)"}};

// A reference to a global structure by its name.
const ExportKind kStructureReference{"structure reference",
                                     {"$C::$N()", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                                      "$C::operator $A&()", "$C::CreateDummyInstance()",
                                      "$C::CheckCompatibleStructureType(KT_ModelType*)"}};

// One demand: this class must export every member of this kind. Rows are handled one by one, so a
// class that had to meet two kinds would take two rows.
struct ExportRow {
    // Must be spelled as the demangler prints it, with a comma and a space between arguments and a
    // space between closing brackets, as in `KT_External<KT_ARRAY_I<KT_CORRTYPES, KT_CORRTYPES>
    // >`. With any other spacing each member of the row would be reported missing.
    const char* cls;
    // Points at one of the constants above, so rows share a member list instead of copying it.
    // MissingTemplateExports dereferences it without a check, so it must not be null.
    const ExportKind* kind;
};

// To cover a new class, add a row with the kind whose list it has to show; a class with no row is
// not checked at all. The order of rows affects only the order of the report. A repeated row would
// report each of its missing members twice.
const ExportRow kTemplateExports[] = {
    {"KT_Global<KT_REALPARAMETER>", &kGlobalReference},
    {"KT_Global<KT_STRINGSET>", &kGlobalReference},
    {"KT_Global<KT_INTEGERPARAMETER>", &kGlobalReference},
    {"KT_Global<KT_LOGICALPARAMETER>", &kGlobalReference},
    {"KT_Global<KT_STRINGPARAMETER>", &kGlobalReference},
    {"KT_Global<KT_YESNO>", &kGlobalReference},
    {"KT_Global<KT_ONOFF>", &kGlobalReference},
    {"KT_Global<KT_COMPONENTS>", &kGlobalReference},
    {"KT_Global<KT_TIMESCALERPARAMETER>", &kGlobalReference},
    {"KT_Global<KT_TEMPERATURE>", &kGlobalReference},
    {"KT_Global<KT_NOTYPE>", &kGlobalReference},
    {"KT_COOLTYPEOPT_USERREACTION", &kStringOption},
    {"KT_MODELTYPE_USERREACTION", &kStringOption},
    {"KT_PRESSFLOWPARAM_PACK_FLOOD", &kStringOption},
    {"KT_REACTORTYPE_REACTORBASE", &kStringOption},
    {"KT_HTCTYPE_THERMOSYPHON", &kStringOption},
    {"KT_FLOWTYPE_THERMOSYPHON", &kStringOption},
    {"KT_DESTPARAMETER_PUMPAROUND", &kStringOption},
    {"KT_REACTORTYPE_REACTORBASE2", &kStringOption},
    {"KT_VALIDDECPHASETYPE_DECANTERKOL", &kStringOption},
    {"KT_FLOWTYPE_CONDENSER", &kStringOption},
    {"KT_HEATOPTTYPE2_CONDENSER", &kStringOption},
    {"KT_HTCTYPE_CONDENSER", &kStringOption},
    {"KT_HXTYPE_CONDENSER", &kStringOption},
    {"KT_FLOWTYPE_CONDENSERCRD", &kStringOption},
    {"KT_HEATOPTTYPE2_CONDENSERCRD", &kStringOption},
    {"KT_HTCTYPE_CONDENSERCRD", &kStringOption},
    {"KT_HXTYPE_CONDENSERCRD", &kStringOption},
    {"KT_FLOWVARTYPE_PUMPPERFCURVE", &kStringOption},
    {"KT_HEADCALCTYPE_COMPRPERFCURVE", &kStringOption},
    {"KT_COMPRINTEGRATIONSTEP_COMPRINTEGRATION", &kStringOption},
    {"KT_VALIDPHASETYPE_GASTRAINCOOLER", &kStringOption},
    {"KT_HOLDUPBASIS_USERREACTION", &kIntegerOption},
    {"KT_RPHASETYP_USERREACTION", &kIntegerOption},
    {"KT_RPHASETYP_TUBRX_USERREACTION", &kIntegerOption},
    {"KT_External<KT_TUBRX_USERREACTION>", &kExternal},
    {"KT_Virtual<KT_TUBRX_USERREACTION>", &kVirtual},
    {"KT_External<KT_TUBRX_TCOOL1>", &kExternal},
    {"KT_Virtual<KT_TUBRX_TCOOL1>", &kVirtual},
    {"KT_External<KT_TUBRX_TCOOL>", &kExternal},
    {"KT_Virtual<KT_TUBRX_TCOOL>", &kVirtual},
    {"KT_COOLTYPEOPT_TUBRX_COOLANT", &kStringOption},
    {"KT_TEMPDIFFMODELTYPE_TUBRX_COOLANT", &kStringOption},
    {"KT_External<KT_TUBRX_COOLANT>", &kExternal},
    {"KT_Virtual<KT_TUBRX_COOLANT>", &kVirtual},
    {"KT_External<KT_KT_VSECTION>", &kExternal},
    {"KT_Virtual<KT_KT_VSECTION>", &kVirtual},
    {"KT_External<KT_KT_VXLEN_TUBRX_COOLANT1>", &kExternal},
    {"KT_Virtual<KT_KT_VXLEN_TUBRX_COOLANT1>", &kVirtual},
    {"KT_External<KT_KT_VFC_TUBRX_COOLANT1>", &kExternal},
    {"KT_Virtual<KT_KT_VFC_TUBRX_COOLANT1>", &kVirtual},
    {"KT_External<KT_KT_VFH_TUBRX_COOLANT1>", &kExternal},
    {"KT_Virtual<KT_KT_VFH_TUBRX_COOLANT1>", &kVirtual},
    {"KT_External<KT_KT_VH_TUBRX_COOLANT1>", &kExternal},
    {"KT_Virtual<KT_KT_VH_TUBRX_COOLANT1>", &kVirtual},
    {"KT_External<KT_KT_VP_TUBRX_COOLANT1>", &kExternal},
    {"KT_Virtual<KT_KT_VP_TUBRX_COOLANT1>", &kVirtual},
    {"KT_ARRAY_I<KT_KT_VSECTION, KT_KT_VSECTION>", &kTypedArray},
    {"KT_ARRAY_I<KT_KT_VFH_TUBRX_COOLANT1, KT_KT_VFH_TUBRX_COOLANT1>", &kTypedArray},
    {"KT_ARRAY_IS<KT_KT_VFC_TUBRX_COOLANT1, KT_KT_VFC_TUBRX_COOLANT1>", &kTypedArray},
    {"KT_FLOWOPTTYPE_STAGE", &kStringOption},
    {"KT_REACVAL_STAGE", &kStringOption},
    {"KT_SCOPTTYPE_STAGE", &kStringOption},
    {"KT_HOLDUPBASIS_STAGE", &kIntegerOption},
    {"KT_External<KT_STAGE>", &kExternal},
    {"KT_Virtual<KT_STAGE>", &kVirtual},
    {"KT_External<KT_REACTORTYPE_REACTORBASE>", &kExternal},
    {"KT_Virtual<KT_REACTORTYPE_REACTORBASE>", &kVirtual},
    {"KT_External<KT_REACTORTYPE_REACTORBASE2>", &kExternal},
    {"KT_Virtual<KT_REACTORTYPE_REACTORBASE2>", &kVirtual},
    {"KT_External<KT_REACTORBASE2>", &kExternal},
    {"KT_Virtual<KT_REACTORBASE2>", &kVirtual},
    {"KT_VOLUME_HX_THERMEXDYNVOL", &kVariableOption},
    {"KT_External<KT_VOLUME_HX_THERMEXDYNVOL>", &kExternal},
    {"KT_Virtual<KT_VOLUME_HX_THERMEXDYNVOL>", &kVirtual},
    {"KT_External<KT_THERMEXDYNVOL>", &kExternal},
    {"KT_Virtual<KT_THERMEXDYNVOL>", &kVirtual},
    {"KT_External<KT_USERREACTION>", &kExternal},
    {"KT_Virtual<KT_USERREACTION>", &kVirtual},
    {"KT_ARRAY_I<KT_AREA, KT_AREA>", &kTypedArray},
    {"KT_ARRAY_I<KT_USERREACTION, KT_USERREACTION>", &kTypedArray},
    {"KT_External<KT_ARRAY_S<KT_MOLEFRACTION, KT_MOLEFRACTION> >", &kExternal},
    {"KT_DYNEXPORTPARAM", &kStringOption},
    {"KT_External<KT_DYNEXPORTPARAM>", &kExternal},
    {"KT_Virtual<KT_DYNEXPORTPARAM>", &kVirtual},
    {"KT_MATERIALPORTRP_SI", &kGeneratedClass},
    {"KT_External<KT_MATERIALPORTRP_SI>", &kExternal},
    {"KT_Virtual<KT_MATERIALPORTRP_SI>", &kVirtual},
    {"KT_ARRAY_S<KT_MATERIALPORTRP_SI, KT_MATERIALPORTRP_SI>", &kTypedArray},
    {"KT_External<KT_ARRAY_S<KT_MATERIALPORTRP_SI, KT_MATERIALPORTRP_SI> >", &kExternal},
    {"KT_Virtual<KT_ARRAY_S<KT_MATERIALPORTRP_SI, KT_MATERIALPORTRP_SI> >", &kVirtual},
    {"KT_MULTIPORT<KT_MATERIALPORTRP_SI>", &kMultiport},
    {"KT_KT_MIMATERIALPORTRP_SI", &kMultiportClass},
    {"KT_KT_MOMATERIALPORTRP_SI", &kMultiportClass},
    {"KT_KT_MIOMATERIALPORTRP_SI", &kMultiportClass},
    {"KT_External<KT_KT_MIMATERIALPORTRP_SI>", &kExternal},
    {"KT_Virtual<KT_KT_MIMATERIALPORTRP_SI>", &kVirtual},
    {"KT_External<KT_KT_MOMATERIALPORTRP_SI>", &kExternal},
    {"KT_Virtual<KT_KT_MOMATERIALPORTRP_SI>", &kVirtual},
    {"KT_External<KT_KT_MIOMATERIALPORTRP_SI>", &kExternal},
    {"KT_Virtual<KT_KT_MIOMATERIALPORTRP_SI>", &kVirtual},
    {"KT_External<KT_TEEMIXER>", &kExternal},
    {"KT_Virtual<KT_TEEMIXER>", &kVirtual},
    {"KT_External<KT_TEESPLITTER>", &kExternal},
    {"KT_Virtual<KT_TEESPLITTER>", &kVirtual},
    {"KT_External<KT_PSV_SIMPLE>", &kExternal},
    {"KT_Virtual<KT_PSV_SIMPLE>", &kVirtual},
    {"KT_ARRAY_I<KT_PSV_SIMPLE, KT_PSV_SIMPLE>", &kTypedArray},
    {"KT_External<KT_PSV_VAP>", &kExternal},
    {"KT_Virtual<KT_PSV_VAP>", &kVirtual},
    {"KT_ARRAY_I<KT_PSV_VAP, KT_PSV_VAP>", &kTypedArray},
    {"KT_VALVECHAR_VALTYPE", &kStringOption},
    {"KT_External<KT_VALVECHAR_VALTYPE>", &kExternal},
    {"KT_Virtual<KT_VALVECHAR_VALTYPE>", &kVirtual},
    {"KT_External<KT_VALTYPE>", &kExternal},
    {"KT_Virtual<KT_VALTYPE>", &kVirtual},
    {"KT_FIRESTANDARDTYPE_FIRECALCS", &kStringOption},
    {"KT_External<KT_FIRESTANDARDTYPE_FIRECALCS>", &kExternal},
    {"KT_Virtual<KT_FIRESTANDARDTYPE_FIRECALCS>", &kVirtual},
    {"KT_DISCHARGEAREACALCTYPE_FIRECALCS", &kLogicalOption},
    {"KT_External<KT_DISCHARGEAREACALCTYPE_FIRECALCS>", &kExternal},
    {"KT_Virtual<KT_DISCHARGEAREACALCTYPE_FIRECALCS>", &kVirtual},
    {"KT_External<KT_FIRECALCS>", &kExternal},
    {"KT_Virtual<KT_FIRECALCS>", &kVirtual},
    {"KT_External<KT_PSV_SUBCOOLED>", &kExternal},
    {"KT_Virtual<KT_PSV_SUBCOOLED>", &kVirtual},
    {"KT_ARRAY_I<KT_PSV_SUBCOOLED, KT_PSV_SUBCOOLED>", &kTypedArray},
    {"KT_External<KT_PSV_SW>", &kExternal},
    {"KT_Virtual<KT_PSV_SW>", &kVirtual},
    {"KT_ARRAY_I<KT_PSV_SW, KT_PSV_SW>", &kTypedArray},
    {"KT_INITMETHODS_PSV_HFF", &kStringOption},
    {"KT_External<KT_INITMETHODS_PSV_HFF>", &kExternal},
    {"KT_Virtual<KT_INITMETHODS_PSV_HFF>", &kVirtual},
    {"KT_External<KT_PSV_HFF>", &kExternal},
    {"KT_Virtual<KT_PSV_HFF>", &kVirtual},
    {"KT_ARRAY_I<KT_PSV_HFF, KT_PSV_HFF>", &kTypedArray},
    {"KT_INITMETHODS_PSV_HEMD", &kStringOption},
    {"KT_External<KT_INITMETHODS_PSV_HEMD>", &kExternal},
    {"KT_Virtual<KT_INITMETHODS_PSV_HEMD>", &kVirtual},
    {"KT_External<KT_PSV_HEMD>", &kExternal},
    {"KT_Virtual<KT_PSV_HEMD>", &kVirtual},
    {"KT_ARRAY_I<KT_PSV_HEMD, KT_PSV_HEMD>", &kTypedArray},
    {"KT_GELCORRELATION", &kStringOption},
    {"KT_External<KT_GELCORRELATION>", &kExternal},
    {"KT_Virtual<KT_GELCORRELATION>", &kVirtual},
    {"KT_CORRTYPES", &kStringOption},
    {"KT_External<KT_CORRTYPES>", &kExternal},
    {"KT_Virtual<KT_CORRTYPES>", &kVirtual},
    {"KT_ARRAY_S<KT_GELCORRELATION, KT_GELCORRELATION>", &kTypedArray},
    {"KT_External<KT_ARRAY_S<KT_GELCORRELATION, KT_GELCORRELATION> >", &kExternal},
    {"KT_Virtual<KT_ARRAY_S<KT_GELCORRELATION, KT_GELCORRELATION> >", &kVirtual},
    {"KT_ARRAY_I<KT_CORRTYPES, KT_CORRTYPES>", &kTypedArray},
    {"KT_External<KT_ARRAY_I<KT_CORRTYPES, KT_CORRTYPES> >", &kExternal},
    {"KT_Virtual<KT_ARRAY_I<KT_CORRTYPES, KT_CORRTYPES> >", &kVirtual},
    {"KT_ARRAY_S<KT_CORRTYPES, KT_CORRTYPES>", &kTypedArray},
    {"KT_External<KT_ARRAY_S<KT_CORRTYPES, KT_CORRTYPES> >", &kExternal},
    {"KT_Virtual<KT_ARRAY_S<KT_CORRTYPES, KT_CORRTYPES> >", &kVirtual},
    {"KT_External<KT_FRGLOBAL>", &kExternal},
    {"KT_Virtual<KT_FRGLOBAL>", &kVirtual},
    {"KT_GLOBALSTRUCTUREREFNAME<KT_FRGLOBAL>", &kStructureReference},
    {"KT_External<KT_ZNGLOBAL>", &kExternal},
    {"KT_Virtual<KT_ZNGLOBAL>", &kVirtual},
    {"KT_GLOBALSTRUCTUREREFNAME<KT_ZNGLOBAL>", &kStructureReference},
    {"KT_External<KT_FRGLOBAL2>", &kExternal},
    {"KT_Virtual<KT_FRGLOBAL2>", &kVirtual},
    {"KT_GLOBALSTRUCTUREREFNAME<KT_FRGLOBAL2>", &kStructureReference},
    {"KT_External<KT_FURNACE>", &kExternal},
    {"KT_Virtual<KT_FURNACE>", &kVirtual},
    {"KT_External<KT_POLYTHERMEXSTREAM>", &kExternal},
    {"KT_Virtual<KT_POLYTHERMEXSTREAM>", &kVirtual},
    {"KT_External<KT_ZIEGLERNATTA4>", &kExternal},
    {"KT_Virtual<KT_ZIEGLERNATTA4>", &kVirtual},
    {"KT_ARRAY_I<KT_ZIEGLERNATTA4, KT_ZIEGLERNATTA4>", &kTypedArray},
    {"KT_External<KT_ARRAY_I<KT_ZIEGLERNATTA4, KT_ZIEGLERNATTA4> >", &kExternal},
    {"KT_Virtual<KT_ARRAY_I<KT_ZIEGLERNATTA4, KT_ZIEGLERNATTA4> >", &kVirtual},
    {"KT_External<KT_TUBRX_COOLANT1>", &kExternal},
    {"KT_Virtual<KT_TUBRX_COOLANT1>", &kVirtual},
    {"KT_External<KT_PIPE_INT2>", &kExternal},
    {"KT_Virtual<KT_PIPE_INT2>", &kVirtual},
    {"KT_External<KT_PSV_SPECVOLC>", &kExternal},
    {"KT_Virtual<KT_PSV_SPECVOLC>", &kVirtual},
    {"KT_External<KT_PSV_HEMS>", &kExternal},
    {"KT_Virtual<KT_PSV_HEMS>", &kVirtual},
    {"KT_ARRAY_I<KT_PSV_HEMS, KT_PSV_HEMS>", &kTypedArray},
    {"KT_External<KT_PSV_DIENER>", &kExternal},
    {"KT_Virtual<KT_PSV_DIENER>", &kVirtual},
    {"KT_ARRAY_I<KT_PSV_DIENER, KT_PSV_DIENER>", &kTypedArray},
    {"KT_FLOWMETHODS_PSV_BASE", &kStringOption},
    {"KT_External<KT_FLOWMETHODS_PSV_BASE>", &kExternal},
    {"KT_Virtual<KT_FLOWMETHODS_PSV_BASE>", &kVirtual},
    {"KT_FLASHMETHODS_PSV_BASE", &kStringOption},
    {"KT_External<KT_FLASHMETHODS_PSV_BASE>", &kExternal},
    {"KT_Virtual<KT_FLASHMETHODS_PSV_BASE>", &kVirtual},
    {"KT_CONNECTED_PSV_BASE", &kStringOption},
    {"KT_External<KT_CONNECTED_PSV_BASE>", &kExternal},
    {"KT_Virtual<KT_CONNECTED_PSV_BASE>", &kVirtual},
    {"KT_STAGCALCTYPE_PSV_BASE", &kStringOption},
    {"KT_External<KT_STAGCALCTYPE_PSV_BASE>", &kExternal},
    {"KT_Virtual<KT_STAGCALCTYPE_PSV_BASE>", &kVirtual},
    {"KT_External<KT_PSV_BASE>", &kExternal},
    {"KT_Virtual<KT_PSV_BASE>", &kVirtual},
    {"KT_HEATOPTTYPE2_REBOILERCRD", &kStringOption},
    {"KT_External<KT_MATERIALSTREAMKOL>", &kExternal},
    {"KT_Virtual<KT_MATERIALSTREAMKOL>", &kVirtual},
    {"KT_External<KT_REBOILERCRD>", &kExternal},
    {"KT_Virtual<KT_REBOILERCRD>", &kVirtual},
    {"KT_External<KT_HEATOPTTYPE2_REBOILERCRD>", &kExternal},
    {"KT_Virtual<KT_HEATOPTTYPE2_REBOILERCRD>", &kVirtual},
    {"KT_External<KT_STRIPPER>", &kExternal},
    {"KT_Virtual<KT_STRIPPER>", &kVirtual},
    {"KT_External<KT_PIPEPRESCALC>", &kExternal},
    {"KT_Virtual<KT_PIPEPRESCALC>", &kVirtual},
    {"KT_ARRAY_I<KT_PIPEPRESCALC, KT_PIPEPRESCALC>", &kTypedArray},
    {"KT_External<KT_PIPEFITTINGS>", &kExternal},
    {"KT_Virtual<KT_PIPEFITTINGS>", &kVirtual},
    {"KT_External<KT_BBH>", &kExternal},
    {"KT_Virtual<KT_BBH>", &kVirtual},
    {"KT_External<KT_PIPE_CDP>", &kExternal},
    {"KT_Virtual<KT_PIPE_CDP>", &kVirtual},
    {"KT_External<KT_PIPE_CDP2>", &kExternal},
    {"KT_Virtual<KT_PIPE_CDP2>", &kVirtual},
    {"KT_MAINMODELTYPE_THERMEXSIDE", &kStringOption},
    {"KT_External<KT_THERMEXSIDE>", &kExternal},
    {"KT_Virtual<KT_THERMEXSIDE>", &kVirtual},
    {"KT_External<KT_MAINMODELTYPE_THERMEXSIDE>", &kExternal},
    {"KT_Virtual<KT_MAINMODELTYPE_THERMEXSIDE>", &kVirtual},
    {"KT_ARRAY_I<KT_THERMEXSIDE, KT_THERMEXSIDE>", &kTypedArray},
    {"KT_External<KT_PIPE_INT>", &kExternal},
    {"KT_Virtual<KT_PIPE_INT>", &kVirtual},
    {"KT_External<KT_FRMECH>", &kExternal},
    {"KT_Virtual<KT_FRMECH>", &kVirtual},
    {"KT_External<KT_PIPE_CDP3>", &kExternal},
    {"KT_Virtual<KT_PIPE_CDP3>", &kVirtual},
    {"KT_External<KT_FREERADICAL>", &kExternal},
    {"KT_Virtual<KT_FREERADICAL>", &kVirtual},
    {"KT_ARRAY_I<KT_FREERADICAL, KT_FREERADICAL>", &kTypedArray},
    {"KT_External<KT_ARRAY_I<KT_FREERADICAL, KT_FREERADICAL> >", &kExternal},
    {"KT_Virtual<KT_ARRAY_I<KT_FREERADICAL, KT_FREERADICAL> >", &kVirtual},
    {"KT_External<KT_FREERADICAL2>", &kExternal},
    {"KT_Virtual<KT_FREERADICAL2>", &kVirtual},
    {"KT_ARRAY_I<KT_FREERADICAL2, KT_FREERADICAL2>", &kTypedArray},
    {"KT_External<KT_ARRAY_I<KT_FREERADICAL2, KT_FREERADICAL2> >", &kExternal},
    {"KT_Virtual<KT_ARRAY_I<KT_FREERADICAL2, KT_FREERADICAL2> >", &kVirtual},
    {"KT_External<KT_POLPLUG>", &kExternal},
    {"KT_Virtual<KT_POLPLUG>", &kVirtual},
    {"KT_External<KT_POLPLUGPDE>", &kExternal},
    {"KT_Virtual<KT_POLPLUGPDE>", &kVirtual},
    {"KT_External<KT_FRMECH2>", &kExternal},
    {"KT_Virtual<KT_FRMECH2>", &kVirtual},
};

// Fills the markers in one pass from left to right; inserted text is not scanned again. With
// `KT_Global<KT_YESNO>` the pattern `$C::~$N()` becomes `KT_Global<KT_YESNO>::~KT_Global()`. A `$`
// before any other character is copied as it stands, so a mistyped marker stays in the result and
// shows up in the report.
inline std::string ExpandMember(const char* pattern, const std::string& cls)
{
    // Without a `<`, find returns npos and substr takes the whole string, so for a plain class the
    // name equals the class. For a nested template the first `<` leaves the outer name.
    std::string name = cls.substr(0, cls.find('<'));
    // $A: the template argument, for a conversion to it.
    std::string arg = cls.find('<') == std::string::npos ? std::string()
                                                         : cls.substr(cls.find('<') + 1, cls.rfind('>') - cls.find('<') - 1);
    std::string out;
    // Looking at p[1] stays inside the string: p[0] is not the terminator here, so p[1] is at
    // worst the terminator.
    for (const char* p = pattern; *p; ++p) {
        // `arg` runs from the first `<` to the last `>`: in `KT_External<KT_BBH>` these are at 11
        // and 18, which leaves 18 - 11 - 1 = 6 characters, `KT_BBH`. It is empty for a plain class
        // and would be the whole list, comma included, for two arguments. The comma operator keeps
        // the extra step inside the branch: it moves to the marker's letter, and the loop's own
        // step then passes it.
        if (p[0] == '$' && p[1] == 'A') out += arg, ++p;
        else if (p[0] == '$' && p[1] == 'C') out += cls, ++p;
        else if (p[0] == '$' && p[1] == 'N') out += name, ++p;
        else out += *p;
    }
    return out;
}

// The members of the table missing from a library's exports (given demangled), "kind: member".
inline std::vector<std::string> MissingTemplateExports(const std::set<std::string>& exported)
{
    // Stays empty when each row is satisfied. An empty `exported` set yields every member of the
    // table, so a long report can also mean that the caller read no symbols.
    std::vector<std::string> missing;
    // Table order first, then the order of the kind's list, so the same exports give the same
    // report each time.
    for (const ExportRow& row : kTemplateExports)
        for (const char* m : row.kind->members) {
            // For the row of `KT_CORRTYPES` as a string option this makes six names, among them
            // `KT_CORRTYPES::KT_DefaultVALUE() const`.
            std::string member = ExpandMember(m, row.cls);
            // The kind goes into the message to show which list asked for the member, as in
            // `string option: KT_CORRTYPES::KT_DefaultVALUE() const`. The search goes on after a
            // miss, so one call reports all of them.
            if (!exported.count(member)) missing.push_back(std::string(row.kind->what) + ": " + member);
        }
    return missing;
}

}  // namespace kt::test
