// The classes a loaded model library exports, read from its own export table: the names under
// which the runtime finds their factories.
#include "ktsim.h"

#include <cstring>
#include <fstream>
#include <iterator>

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
template <class Ehdr, class Shdr, class Sym>
void DefinedClasses(const std::vector<char>& f, std::vector<std::string>& out)
{
    if (f.size() < sizeof(Ehdr)) return;
    Ehdr eh;
    std::memcpy(&eh, f.data(), sizeof eh);
    if (eh.e_shoff == 0 || eh.e_shentsize != sizeof(Shdr) || eh.e_shoff + eh.e_shnum * sizeof(Shdr) > f.size()) return;
    auto section = [&](size_t i) {
        Shdr sh;
        std::memcpy(&sh, f.data() + eh.e_shoff + i * sizeof(Shdr), sizeof sh);
        return sh;
    };
    for (size_t i = 0; i < eh.e_shnum; ++i) {
        const Shdr sh = section(i);
        if (sh.sh_type != SHT_DYNSYM || sh.sh_link >= eh.e_shnum) continue;
        const Shdr strtab = section(sh.sh_link);
        if (sh.sh_offset + sh.sh_size > f.size() || strtab.sh_offset + strtab.sh_size > f.size()) return;
        for (size_t k = 0; k < sh.sh_size / sizeof(Sym); ++k) {
            Sym s;
            std::memcpy(&s, f.data() + sh.sh_offset + k * sizeof(Sym), sizeof s);
            if (s.st_shndx == SHN_UNDEF || s.st_name == 0 || s.st_name >= strtab.sh_size) continue;
            const char* name = f.data() + strtab.sh_offset + s.st_name;
            if (std::memchr(name, 0, strtab.sh_size - s.st_name) == nullptr) continue;
            if (std::string c = ClassOf(name); !c.empty()) out.push_back(std::move(c));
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
    const std::vector<char> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (f.size() <= EI_CLASS || std::memcmp(f.data(), ELFMAG, SELFMAG) != 0) return out;
    if (f[EI_CLASS] == ELFCLASS64) DefinedClasses<Elf64_Ehdr, Elf64_Shdr, Elf64_Sym>(f, out);
    else DefinedClasses<Elf32_Ehdr, Elf32_Shdr, Elf32_Sym>(f, out);
#endif
    return out;
}

}  // namespace kt::sim
