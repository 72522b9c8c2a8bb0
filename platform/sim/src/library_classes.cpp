// The classes a loaded model library exports, read from its own export table: the names under
// which the runtime finds their factories.
#include "ktsim.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#endif

namespace kt::sim {

namespace {

// NAMEFactory, NAME as the library's classes are named (upper case, digits, underscores): the
// class NAME; empty for any other symbol.
std::string ClassOf(const char* symbol)
{
    static const char kSuffix[] = "Factory";
    const size_t n = std::strlen(symbol), k = sizeof kSuffix - 1;
    if (n <= k || std::strcmp(symbol + n - k, kSuffix) != 0) return "";
    std::string name(symbol, n - k);
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return "";
    return name;
}

#if !defined(_WIN32)
// Only the headers and the dynamic symbol table are read: the library may be large.
template <class Ehdr, class Shdr, class Sym>
void DefinedClasses(std::ifstream& in, std::vector<std::string>& out)
{
    auto read = [&](unsigned long long at, void* to, size_t n) {
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        return static_cast<bool>(in.read(static_cast<char*>(to), static_cast<std::streamsize>(n)));
    };
    Ehdr eh;
    if (!read(0, &eh, sizeof eh) || eh.e_shoff == 0 || eh.e_shentsize != sizeof(Shdr)) return;
    auto section = [&](size_t i, Shdr& sh) { return read(eh.e_shoff + i * sizeof(Shdr), &sh, sizeof sh); };
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        Shdr sh, strtab;
        if (!section(i, sh)) return;
        if (sh.sh_type != SHT_DYNSYM) continue;
        if (sh.sh_link >= eh.e_shnum || !section(sh.sh_link, strtab)) return;
        std::vector<Sym> symbols(sh.sh_size / sizeof(Sym));
        std::vector<char> names(strtab.sh_size + 1, '\0');
        if (!read(sh.sh_offset, symbols.data(), symbols.size() * sizeof(Sym)) || !read(strtab.sh_offset, names.data(), strtab.sh_size))
            return;
        for (const Sym& s : symbols) {
            if (s.st_shndx == SHN_UNDEF || s.st_name == 0 || s.st_name >= strtab.sh_size) continue;
            if (std::string c = ClassOf(names.data() + s.st_name); !c.empty()) out.push_back(std::move(c));
        }
        return;
    }
}
#endif

}  // namespace

std::vector<std::string> Library::ClassNames() const
{
    std::vector<std::string> out;
    if (!m_handle) return out;
#if defined(_WIN32)
    const auto* base = reinterpret_cast<const unsigned char*>(m_handle);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (!dir.Size) return out;
    const auto* exp = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    const auto* names = reinterpret_cast<const DWORD*>(base + exp->AddressOfNames);
    for (DWORD i = 0; i < exp->NumberOfNames; ++i)
        if (std::string c = ClassOf(reinterpret_cast<const char*>(base + names[i])); !c.empty()) out.push_back(std::move(c));
#else
    link_map* map = nullptr;
    if (dlinfo(m_handle, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return out;
    std::ifstream in(map->l_name, std::ios::binary);
    unsigned char ident[EI_NIDENT] = {};
    if (!in.read(reinterpret_cast<char*>(ident), EI_NIDENT) || std::memcmp(ident, ELFMAG, SELFMAG) != 0) return out;
    if (ident[EI_CLASS] == ELFCLASS64) DefinedClasses<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym>(in, out);
    else DefinedClasses<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym>(in, out);
#endif
    return out;
}

// The library's classes are named in upper case; the runtime finds a class by its name in any case.
FactoryFn ClassFactory(const Library& lib, std::string& name)
{
    if (FactoryFn f = lib.Factory(name)) return f;
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    FactoryFn f = lib.Factory(upper);
    if (f) name = upper;
    return f;
}

}  // namespace kt::sim
