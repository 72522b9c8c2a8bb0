// Corvane240_1.dll as the runtime meets it: loaded by name, its exports found by their exact
// names, its imports limited to the platform and the system, and its resources.
#include "class_exports.h"
#include "kt_runtime.h"
#include "model_classes.h"
#include "template_exports.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

std::string ProgramDir()
{
    char buf[MAX_PATH];
    std::string p(buf, GetModuleFileNameA(nullptr, buf, MAX_PATH));
    return p.substr(0, p.find_last_of("\\/"));
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

const char* const kPlatformLibraries[] = {"tvxexp.dll", "Tandrel240_1.dll", "Vornel240_1.dll"};
// What the library needs of Windows: the C runtime and the kernel.
const char* const kSystemLibraries[] = {"kernel32.dll", "msvcrt.dll"};

// A loaded module's image, read through its PE headers.
class Image {
public:
    explicit Image(HMODULE m) : m_base(reinterpret_cast<const unsigned char*>(m))
    {
        auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(m_base);
        m_nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(m_base + dos->e_lfanew);
    }

    std::vector<std::string> ExportNames() const
    {
        std::vector<std::string> out;
        auto dir = Directory(IMAGE_DIRECTORY_ENTRY_EXPORT);
        if (!dir.Size) return out;
        auto* exp = At<IMAGE_EXPORT_DIRECTORY>(dir.VirtualAddress);
        auto* names = At<DWORD>(exp->AddressOfNames);
        for (DWORD i = 0; i < exp->NumberOfNames; ++i) out.emplace_back(At<char>(names[i]));
        return out;
    }

    std::vector<std::string> ImportedLibraries() const
    {
        std::vector<std::string> out;
        auto dir = Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
        if (!dir.Size) return out;
        for (auto* d = At<IMAGE_IMPORT_DESCRIPTOR>(dir.VirtualAddress); d->Name; ++d) out.emplace_back(At<char>(d->Name));
        return out;
    }

    // Whether an address inside the image lies in code (a function) rather than in data.
    bool InCode(const void* p) const
    {
        auto rva = static_cast<DWORD>(static_cast<const unsigned char*>(p) - m_base);
        auto* s = IMAGE_FIRST_SECTION(m_nt);
        for (WORD i = 0; i < m_nt->FileHeader.NumberOfSections; ++i, ++s)
            if (rva >= s->VirtualAddress && rva < s->VirtualAddress + s->Misc.VirtualSize)
                return (s->Characteristics & IMAGE_SCN_MEM_EXECUTE) != 0;
        ADD_FAILURE() << "address outside the image";
        return false;
    }

private:
    IMAGE_DATA_DIRECTORY Directory(int i) const { return m_nt->OptionalHeader.DataDirectory[i]; }
    template <class T>
    const T* At(DWORD rva) const
    {
        return reinterpret_cast<const T*>(m_base + rva);
    }

    const unsigned char* m_base;
    const IMAGE_NT_HEADERS32* m_nt;
};

class LibraryImage : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_module = LoadLibraryA((ProgramDir() + "\\Corvane240_1.dll").c_str());
        ASSERT_NE(s_module, nullptr) << "LoadLibrary failed: " << GetLastError();
    }
    void SetUp() override { ASSERT_NE(s_module, nullptr); }
    static void* Find(const std::string& name) { return reinterpret_cast<void*>(GetProcAddress(s_module, name.c_str())); }
    static HMODULE s_module;
};
HMODULE LibraryImage::s_module = nullptr;

TEST_F(LibraryImage, FourExportsPerClassUnderTheirExactNames)
{
    Image image(s_module);
    auto exports = image.ExportNames();
    std::set<std::string> all(exports.begin(), exports.end());
    std::set<std::string> classes;
    for (const std::string& e : exports) {
        const std::string suffix = "Factory";
        if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            e.find_first_of("@?") == std::string::npos)
            classes.insert(e.substr(0, e.size() - suffix.size()));
    }
    for (const char* m : kt::test::kModelClasses)
        EXPECT_TRUE(classes.count(m)) << m;

    std::set<const int*> words;
    for (const std::string& name : classes) {
        SCOPED_TRACE(name);
        // A calling-convention decoration would hide the names from GetProcAddress.
        ASSERT_NE(name[0], '_') << "decorated factory";
        for (const std::string& e : {name + "PropertyInfo", "_Compatibility" + name, "_JacData" + name}) {
            EXPECT_TRUE(all.count(e)) << e;
            EXPECT_FALSE(all.count("_" + e)) << "_" + e;
        }

        kt::test::ClassExports e{reinterpret_cast<kt::test::Factory>(Find(name + "Factory")),
                                 reinterpret_cast<kt::test::Info>(Find(name + "PropertyInfo")),
                                 static_cast<const int*>(Find("_Compatibility" + name)),
                                 static_cast<const int*>(Find("_JacData" + name))};
        ASSERT_TRUE(e.factory && e.info && e.compatibility && e.jac);
        EXPECT_TRUE(image.InCode(reinterpret_cast<const void*>(e.factory)));
        EXPECT_TRUE(image.InCode(reinterpret_cast<const void*>(e.info)));
        EXPECT_FALSE(image.InCode(e.compatibility));
        EXPECT_FALSE(image.InCode(e.jac));
        EXPECT_FALSE(image.InCode(e.info()));
        kt::test::ExpectClassExports(name, e, words);
    }
}

TEST_F(LibraryImage, TemplateInstantiationsExportTheirMembers)
{
    std::set<std::string> exported;
    for (const std::string& e : Image(s_module).ExportNames()) exported.insert(kt::test::Demangle(e));
    std::string list;
    for (const std::string& m : kt::test::MissingTemplateExports(exported)) list += "  " + m + "\n";
    EXPECT_TRUE(list.empty()) << "not exported:\n" << list;
}

// The compiler's own runtime is linked into the DLL: a runtime that loads it by name finds no
// libstdc++ or libgcc beside it.
TEST_F(LibraryImage, ImportsThePlatformAndTheSystemOnly)
{
    std::set<std::string> allowed, platform;
    for (const char* p : kPlatformLibraries) platform.insert(Lower(p));
    for (const char* s : kSystemLibraries) allowed.insert(Lower(s));
    allowed.insert(platform.begin(), platform.end());

    std::set<std::string> imported;
    for (const std::string& lib : Image(s_module).ImportedLibraries()) imported.insert(Lower(lib));
    for (const std::string& p : platform) EXPECT_TRUE(imported.count(p)) << p;
    for (const std::string& i : imported) EXPECT_TRUE(allowed.count(i)) << "unexpected import " << i;
}

// A copy of a platform symbol in the model library would split the platform's statics and
// vtables in two.
TEST_F(LibraryImage, ExportsNothingOfThePlatform)
{
    std::set<std::string> platformExports;
    for (const char* p : kPlatformLibraries) {
        HMODULE m = GetModuleHandleA(p);
        ASSERT_NE(m, nullptr) << p << " is not loaded with the library";
        for (const std::string& e : Image(m).ExportNames()) platformExports.insert(e);
    }
    ASSERT_TRUE(platformExports.count("_Z10MyAllocatej"));
    for (const std::string& e : Image(s_module).ExportNames()) EXPECT_FALSE(platformExports.count(e)) << e;
}

// The document is a single empty root element, after an optional byte-order mark, XML
// declaration and white space; gives that element's name, or nothing.
std::string EmptyRootElement(std::string doc)
{
    if (doc.rfind("\xEF\xBB\xBF", 0) == 0) doc.erase(0, 3);
    auto skipSpace = [&](size_t i) {
        while (i < doc.size() && std::isspace(static_cast<unsigned char>(doc[i]))) ++i;
        return i;
    };
    size_t i = skipSpace(0);
    if (doc.compare(i, 5, "<?xml") == 0) {
        size_t end = doc.find("?>", i);
        if (end == std::string::npos) return "";
        i = skipSpace(end + 2);
    }
    if (i >= doc.size() || doc[i] != '<') return "";
    size_t nameEnd = doc.find_first_of(" \t\r\n/>", i + 1);
    if (nameEnd == std::string::npos) return "";
    std::string name = doc.substr(i + 1, nameEnd - i - 1);
    size_t j = skipSpace(nameEnd);
    if (doc.compare(j, 2, "/>") == 0) {
        j += 2;
    } else if (doc.compare(j, 1, ">") == 0) {
        j = skipSpace(j + 1);
        std::string close = "</" + name;
        if (doc.compare(j, close.size(), close) != 0) return "";
        j = skipSpace(j + close.size());
        if (doc.compare(j, 1, ">") != 0) return "";
        j += 1;
    } else {
        return "";
    }
    return skipSpace(j) == doc.size() ? name : "";
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR out)
{
    auto* names = reinterpret_cast<std::vector<std::string>*>(out);
    names->push_back(IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name);
    return TRUE;
}

TEST_F(LibraryImage, ContentResourceIsAnEmptyTVXExpDLLRscContent)
{
    std::vector<std::string> names;
    EnumResourceNamesA(s_module, "CONTENT", CollectName, reinterpret_cast<LONG_PTR>(&names));
    ASSERT_EQ(names.size(), 1u) << "one CONTENT resource";

    const char* id = names[0][0] == '#' ? MAKEINTRESOURCEA(std::stoul(names[0].substr(1))) : names[0].c_str();
    HRSRC res = FindResourceA(s_module, id, "CONTENT");
    ASSERT_NE(res, nullptr);
    HGLOBAL data = LoadResource(s_module, res);
    ASSERT_NE(data, nullptr);
    std::string doc(static_cast<const char*>(LockResource(data)), SizeofResource(s_module, res));
    EXPECT_EQ(EmptyRootElement(doc), "TVXExpDLLRscContent") << doc;
}

TEST_F(LibraryImage, VersionResourceNamesTheDll)
{
    char path[MAX_PATH];
    GetModuleFileNameA(s_module, path, MAX_PATH);
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
    ASSERT_GE(len, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));

    char* text = nullptr;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\StringFileInfo\\040904b0\\OriginalFilename",
                               reinterpret_cast<void**>(&text), &len));
    EXPECT_STREQ(text, "Corvane240_1.dll");
}

}  // namespace
