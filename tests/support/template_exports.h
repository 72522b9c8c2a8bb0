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

inline std::string Demangle(const std::string& name)
{
    int status = 0;
    char* d = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    if (status != 0 || !d) return name;
    std::string s = d;
    std::free(d);
    return s;
}

// $C: the class as the demangler writes it; $N: its name without template arguments.
struct ExportKind {
    const char* what;
    std::vector<const char*> members;
};

const ExportKind kGlobalReference{"global reference",
                                  {"$C::$N()", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                                   "$C::NewDefaultGlobal()"}};
const ExportKind kStringOption{"string option",
                               {"$C::$N(bool)", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                                "$C::KT_DefaultVALUE() const", "$C::KT_DefaultVALID() const"}};
const ExportKind kIntegerOption{"integer option",
                                {"$C::$N(bool)", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                                 "$C::KT_DefaultVALID() const", "$C::VALID()", "$C::KT_VALIDValue()",
                                 "$C::FindProperty(char const*)", "$C::FindPropertyById(int)",
                                 "$C::PropertyNameToId(char const*, int&)"}};
const ExportKind kExternal{"external reference",
                           {"$C::$N()", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                            "$C::ExternalTypeName() const"}};
const ExportKind kVirtual{"virtual slot",
                          {"$C::$N()", "$C::~$N()", "$C::operator=($C const&)", "$C::operator*()",
                           "$C::NewDefaultVirtual()", "$C::VirtualBaseType() const"}};
const ExportKind kTypedArray{"typed array",
                             {"$C::~$N()", "$C::operator=($C const&)", "$C::operator*()", "$C::NewElement()"}};

struct ExportRow {
    const char* cls;
    const ExportKind* kind;
};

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
    {"KT_VALIDDECPHASETYPE_DECANTERKOL", &kStringOption},
    {"KT_HOLDUPBASIS_USERREACTION", &kIntegerOption},
    {"KT_RPHASETYP_USERREACTION", &kIntegerOption},
    {"KT_FLOWOPTTYPE_STAGE", &kStringOption},
    {"KT_REACVAL_STAGE", &kStringOption},
    {"KT_SCOPTTYPE_STAGE", &kStringOption},
    {"KT_HOLDUPBASIS_STAGE", &kIntegerOption},
    {"KT_External<KT_STAGE>", &kExternal},
    {"KT_Virtual<KT_STAGE>", &kVirtual},
    {"KT_External<KT_REACTORTYPE_REACTORBASE>", &kExternal},
    {"KT_Virtual<KT_REACTORTYPE_REACTORBASE>", &kVirtual},
    {"KT_External<KT_USERREACTION>", &kExternal},
    {"KT_Virtual<KT_USERREACTION>", &kVirtual},
    {"KT_ARRAY_I<KT_AREA, KT_AREA>", &kTypedArray},
    {"KT_ARRAY_I<KT_USERREACTION, KT_USERREACTION>", &kTypedArray},
    {"KT_External<KT_ARRAY_S<KT_MOLEFRACTION, KT_MOLEFRACTION> >", &kExternal},
};

inline std::string ExpandMember(const char* pattern, const std::string& cls)
{
    std::string name = cls.substr(0, cls.find('<'));
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '$' && p[1] == 'C') out += cls, ++p;
        else if (p[0] == '$' && p[1] == 'N') out += name, ++p;
        else out += *p;
    }
    return out;
}

// The members of the table missing from a library's exports (given demangled), "kind: member".
inline std::vector<std::string> MissingTemplateExports(const std::set<std::string>& exported)
{
    std::vector<std::string> missing;
    for (const ExportRow& row : kTemplateExports)
        for (const char* m : row.kind->members) {
            std::string member = ExpandMember(m, row.cls);
            if (!exported.count(member)) missing.push_back(std::string(row.kind->what) + ": " + member);
        }
    return missing;
}

}  // namespace kt::test
