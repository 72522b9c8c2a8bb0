// What the model library file offers the runtime, read from the file itself: the four
// unmangled exports of every class, and nothing that belongs to the platform libraries.
#include "class_exports.h"
#include "host_program.h"
#include "kt_aggregates.h"
#include "kt_runtime.h"
#include "model_classes.h"
#include "template_exports.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

std::string LibraryPath(const char* file) { return kt_test::ProgramDir() + "/" + file; }

struct Symbol {
    std::string name;
    unsigned char type = 0;  // STT_FUNC, STT_OBJECT ...
    unsigned long long size = 0;
};

template <class Ehdr, class Shdr, class Sym>
bool ReadDynamicSymbols(const std::vector<char>& f, std::map<std::string, Symbol>& out)
{
    if (f.size() < sizeof(Ehdr)) return false;
    Ehdr eh;
    std::memcpy(&eh, f.data(), sizeof eh);
    if (eh.e_shoff == 0 || eh.e_shentsize != sizeof(Shdr) || eh.e_shoff + eh.e_shnum * sizeof(Shdr) > f.size())
        return false;
    auto section = [&](size_t i) {
        Shdr sh;
        std::memcpy(&sh, f.data() + eh.e_shoff + i * sizeof(Shdr), sizeof sh);
        return sh;
    };
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        Shdr sh = section(i);
        if (sh.sh_type != SHT_DYNSYM) continue;
        Shdr strtab = section(sh.sh_link);
        if (sh.sh_offset + sh.sh_size > f.size() || strtab.sh_offset + strtab.sh_size > f.size()) return false;
        for (size_t k = 0; k < sh.sh_size / sizeof(Sym); ++k) {
            Sym s;
            std::memcpy(&s, f.data() + sh.sh_offset + k * sizeof(Sym), sizeof s);
            if (s.st_shndx == SHN_UNDEF || s.st_name == 0 || s.st_name >= strtab.sh_size) continue;
            if (ELF64_ST_BIND(s.st_info) == STB_LOCAL) continue;
            Symbol sym;
            sym.name = f.data() + strtab.sh_offset + s.st_name;
            sym.type = static_cast<unsigned char>(s.st_info & 0xf);
            sym.size = s.st_size;
            out[sym.name] = sym;
        }
        return true;
    }
    return false;
}

// The symbols a shared library defines for others to bind to (its dynamic symbol table).
std::map<std::string, Symbol> DefinedSymbols(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, Symbol> out;
    bool ok = f.size() > EI_CLASS && std::memcmp(f.data(), ELFMAG, SELFMAG) == 0 &&
              (f[EI_CLASS] == ELFCLASS64 ? ReadDynamicSymbols<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym>(f, out)
                                         : ReadDynamicSymbols<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym>(f, out));
    EXPECT_TRUE(ok) << "cannot read the dynamic symbols of " << path;
    return out;
}

using kt::test::Demangle;

// The class (or free function) a symbol belongs to: "vtable for KT_Type" and
// "KT_Type::AddProperty(...)" both give "KT_Type"; "void X<A>::f()" gives "X<A>".
std::string Owner(const std::string& mangled)
{
    std::string s = Demangle(mangled);
    for (const char* prefix : {"construction vtable for ", "vtable for ", "VTT for ", "typeinfo name for ", "typeinfo for ",
                               "non-virtual thunk to ", "virtual thunk to ", "covariant return thunk to ",
                               "guard variable for "}) {
        if (s.rfind(prefix, 0) == 0) {
            s.erase(0, std::strlen(prefix));
            break;
        }
    }
    int depth = 0;
    size_t end = s.size();
    size_t wordStart = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '<' || c == '(') {
            if (depth == 0 && c == '(') {
                end = i;
                break;
            }
            ++depth;
        } else if (c == '>' || c == ')') {
            --depth;
        } else if (depth == 0 && c == ' ') {
            wordStart = i + 1;  // a return type in front of a template function
        } else if (depth == 0 && c == ':' && i + 1 < s.size() && s[i + 1] == ':') {
            end = i;
            break;
        }
    }
    return s.substr(wordStart, end - wordStart);
}

// Namespaces, not classes: their members are judged symbol by symbol.
bool IsNamespace(const std::string& owner)
{
    return owner == "kt" || owner == "std" || owner == "__gnu_cxx" || owner == "__cxxabiv1";
}

bool IsStandardLibrary(const std::string& owner) { return owner == "std" || owner == "__gnu_cxx"; }

// Type information of a function, pointer or reference type: the compiler emits it wherever it
// is needed (the undefined-behaviour checks need it for every called function type).
bool IsCompilerTypeInfo(const std::string& mangled)
{
    std::string s = Demangle(mangled);
    for (const char* prefix : {"typeinfo name for ", "typeinfo for "}) {
        if (s.rfind(prefix, 0) != 0) continue;
        s.erase(0, std::strlen(prefix));
        return s.find('(') != std::string::npos || s.back() == '*' || s.back() == '&';
    }
    return false;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPaddedGlobals = true;
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer)
constexpr bool kPaddedGlobals = true;
#  else
constexpr bool kPaddedGlobals = false;
#  endif
#else
constexpr bool kPaddedGlobals = false;
#endif

const char* const kPlatformLibraries[] = {"libtvxexp.so", "libTandrel240_1.so", "libVornel240_1.so"};
const char* const kModelLibrary = "libCorvane240_1.so";
const auto& kModels = kt::test::kModelClasses;

TEST(LibraryExports, EveryFactoryComesWithItsThreeCompanions)
{
    auto symbols = DefinedSymbols(LibraryPath(kModelLibrary));
    std::set<std::string> names;
    for (auto& [name, sym] : symbols) {
        const std::string suffix = "Factory";
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.insert(name.substr(0, name.size() - suffix.size()));
    }
    for (const char* m : kModels) EXPECT_TRUE(names.count(m)) << m;
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(symbols.count(n + "PropertyInfo"));
        ASSERT_TRUE(symbols.count("_Compatibility" + n));
        ASSERT_TRUE(symbols.count("_JacData" + n));
        EXPECT_EQ(symbols[n + "Factory"].type, STT_FUNC);
        EXPECT_EQ(symbols[n + "PropertyInfo"].type, STT_FUNC);
        EXPECT_EQ(symbols["_Compatibility" + n].type, STT_OBJECT);
        EXPECT_EQ(symbols["_JacData" + n].type, STT_OBJECT);
        if (!kPaddedGlobals) {  // the address sanitizer adds its red zone to a global's size
            EXPECT_EQ(symbols["_Compatibility" + n].size, 4u);
            EXPECT_EQ(symbols["_JacData" + n].size, 23u * 4u);
        }
    }
}

TEST(LibraryExports, ExportsAnswerByTheirUnmangledNames)
{
    void* lib = dlopen(LibraryPath(kModelLibrary).c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    std::set<const int*> infos;
    for (const std::string name : kModels) {
        SCOPED_TRACE(name);
        kt::test::ClassExports e{
            reinterpret_cast<kt::test::Factory>(dlsym(lib, (name + "Factory").c_str())),
            reinterpret_cast<kt::test::Info>(dlsym(lib, (name + "PropertyInfo").c_str())),
            static_cast<const int*>(dlsym(lib, ("_Compatibility" + name).c_str())),
            static_cast<const int*>(dlsym(lib, ("_JacData" + name).c_str()))};
        kt::test::ExpectClassExports(name, e, infos);
    }
    dlclose(lib);
}

TEST(LibraryExports, TemplateInstantiationsExportTheirMembers)
{
    std::set<std::string> exported;
    for (auto& [name, sym] : DefinedSymbols(LibraryPath(kModelLibrary))) exported.insert(Demangle(name));
    std::string list;
    for (const std::string& m : kt::test::MissingTemplateExports(exported)) list += "  " + m + "\n";
    EXPECT_TRUE(list.empty()) << "not exported:\n" << list;
}

// The model library links against the platform's libraries and must not carry copies of
// their symbols: a copy would shadow or split the platform's own (a vtable, a static).
TEST(LibraryExports, DefinesNoSymbolOfThePlatform)
{
    auto model = DefinedSymbols(LibraryPath(kModelLibrary));
    ASSERT_FALSE(model.empty());
    std::set<std::string> platformSymbols, platformOwners;
    for (const char* lib : kPlatformLibraries) {
        for (auto& [name, sym] : DefinedSymbols(LibraryPath(lib))) {
            platformSymbols.insert(name);
            std::string owner = Owner(name);
            if (!owner.empty() && !IsNamespace(owner)) platformOwners.insert(owner);
        }
    }
    ASSERT_TRUE(platformOwners.count("KT_Type"));
    ASSERT_TRUE(platformOwners.count("MyAllocate"));

    std::vector<std::string> offending;
    for (auto& [name, sym] : model) {
        std::string owner = Owner(name);
        // A mangled name in std:: (_ZSt, _ZNSt) is the standard library's even where a decltype
        // return type hides the owner from the demangled text.
        const bool inStd = name.rfind("_ZSt", 0) == 0 || name.rfind("_ZNSt", 0) == 0;
        if (inStd || IsStandardLibrary(owner) || IsCompilerTypeInfo(name)) continue;  // everyone's
        if (platformSymbols.count(name) || platformOwners.count(owner)) offending.push_back(Demangle(name));
    }
    std::string list;
    for (auto& s : offending) list += "  " + s + "\n";
    EXPECT_TRUE(offending.empty()) << "the model library defines symbols of the platform:\n" << list;

    // The named ones, whatever the platform happens to export itself.
    for (const char* name : {"MyAllocate", "MyFree", "_ZN12KT_ModelType12m_stLastGroupE", "_Z10MyAllocatej",
                             "_Z6MyFreePv"})
        EXPECT_FALSE(model.count(name)) << name;
}

}  // namespace

namespace {

// The reactor vessel's aggregate members, for libraries deriving from or containing it: every
// one exported under its name, in the argument forms the equations call them with.
TEST(LibraryExports, ReactorVesselAggregateMembers)
{
    std::set<std::string> exported;
    for (auto& [name, sym] : DefinedSymbols(LibraryPath(kModelLibrary))) exported.insert(Demangle(name));
    std::map<std::string, int> forms;
    std::vector<std::string> members;
#define KT_AGG_FORM_NONE "()"
#define KT_AGG_FORM_S "(KT_StringSetIter&)"
#define KT_AGG_FORM_I "(KT_IntegerSetIter&)"
#define KT_AGG_FORM_SS "(KT_StringSetIter&, KT_StringSetIter&)"
#define KT_SIGMA(NAME, ARGS, ELEM, SET, TERM) ++forms[#ARGS], members.push_back(#NAME KT_AGG_FORM_##ARGS);
#define KT_MAX(NAME, ELEM, SET, TERM) ++forms["Max"], members.push_back(#NAME "(int, double)");
#include "reactorbase2_aggregates.def"
#undef KT_SIGMA
#undef KT_MAX
    EXPECT_EQ(members.size(), 68u);
    EXPECT_EQ(forms, (std::map<std::string, int>{{"NONE", 45}, {"S", 5}, {"I", 2}, {"SS", 14}, {"Max", 2}}));
    members.push_back("UnionFn124820416()");
    members.push_back("UnionFn124821288()");
    for (const std::string& m : members) EXPECT_TRUE(exported.count("KT_REACTORBASE2::" + m)) << m;
}

// The dynamic volume's 56 sums: 17 rows of its table, each with the members that compute it.
TEST(LibraryExports, ExchangerVolumeAggregateMembers)
{
    std::set<std::string> exported;
    for (auto& [name, sym] : DefinedSymbols(LibraryPath(kModelLibrary))) exported.insert(Demangle(name));
    std::map<std::string, int> forms;
    std::vector<std::string> members;
    int rows = 0;
#define KT_VOL_FORM_NONE "()"
#define KT_VOL_FORM_S "(KT_StringSetIter&)"
#define KT_VOL_FORM_I "(KT_IntegerSetIter&)"
#define KT_VOL_NAME_(ARGS, NAME) ++forms[#ARGS], members.push_back(#NAME KT_VOL_FORM_##ARGS);
#define KT_VOL_UNPAREN_(...) __VA_ARGS__
#define KT_SUM(ARGS, ELEM, SET, TERM, NAMES) ++rows; KT_FOR_EACH_WITH(KT_VOL_NAME_, ARGS, KT_VOL_UNPAREN_ NAMES)
#include "thermexdynvol_aggregates.def"
#undef KT_SUM
#undef KT_VOL_NAME_
#undef KT_VOL_UNPAREN_
    EXPECT_EQ(rows, 17);
    EXPECT_EQ(members.size(), 56u);
    EXPECT_EQ(forms, (std::map<std::string, int>{{"NONE", 45}, {"S", 2}, {"I", 9}}));
    for (const std::string& m : members) EXPECT_TRUE(exported.count("KT_THERMEXDYNVOL::" + m)) << m;
}

}  // namespace
