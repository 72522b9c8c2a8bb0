// modelhost: loads the model library, creates one model by name, drives it and prints its listing.
#include "ktsim.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "modelhost: %s\n", message.c_str());
    return 2;
}

std::vector<std::string> SplitList(const std::string& s)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i <= s.size()) {
        size_t j = s.find(',', i);
        if (j == std::string::npos) j = s.size();
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

bool SplitAssign(const std::string& s, std::string& lhs, std::string& rhs)
{
    // The path may hold quoted indices with '=' inside; split at the first '=' outside quotes.
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') quoted = !quoted;
        else if (s[i] == '=' && !quoted) {
            lhs = s.substr(0, i);
            rhs = s.substr(i + 1);
            return !lhs.empty();
        }
    }
    return false;
}

bool ParseInt(const char* s, int& v)
{
    char* end = nullptr;
    long n = std::strtol(s, &end, 10);
    if (!*s || *end || n < -2147483647L || n > 2147483647L) return false;
    v = static_cast<int>(n);
    return true;
}

// Allocation failures the journal holds, each once (the assignments may have run several times).
std::vector<std::string> Refusals()
{
    std::vector<std::string> out;
    for (const kt::Event& e : kt::GetJournal().events) {
        if (e.kind != kt::Event::Missing || e.text.find("allocation failed") == std::string::npos) continue;
        if (std::find(out.begin(), out.end(), e.text) == out.end()) out.push_back(e.text);
    }
    return out;
}

void Usage()
{
    std::fprintf(stderr,
                 "usage: modelhost MODEL [--components A,B] [--connect PORT=C1,C2] [--set PATH=VALUE]...\n"
                 "                       [--value PATH=NUMBER]... [--structure NAME=MODEL]... [--level N]\n"
                 "                       [--context N] [--residuals]\n");
}

}  // namespace

int main(int argc, char** argv)
{
#if defined(_WIN32)
    // The listing is read byte for byte, on every system alike: no CR before each LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    if (argc < 2 || argv[1][0] == '-') {
        Usage();
        return 2;
    }
    std::string model = argv[1];
    kt::sim::Options opts;
    bool residuals = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--residuals") {
            residuals = true;
        } else if (a == "--components") {
            const char* v = next();
            if (!v) return Fail("--components needs a list");
            opts.components = SplitList(v);
            opts.haveComponents = true;
        } else if (a == "--connect") {
            const char* v = next();
            std::string port, list;
            if (!v || !SplitAssign(v, port, list)) return Fail(std::string("malformed --connect: ") + (v ? v : ""));
            opts.connections.emplace_back(port, SplitList(list));
        } else if (a == "--set" || a == "--value") {
            const char* v = next();
            std::string path, value;
            if (!v || !SplitAssign(v, path, value)) return Fail("malformed " + a + ": " + (v ? v : ""));
            (a == "--set" ? opts.sets : opts.values).emplace_back(path, value);
        } else if (a == "--structure") {
            const char* v = next();
            std::string name, type;
            if (!v || !SplitAssign(v, name, type) || type.empty())
                return Fail(std::string("malformed --structure: ") + (v ? v : ""));
            opts.structures.emplace_back(name, type);
        } else if (a == "--level" || a == "--context") {
            const char* v = next();
            int n = 0;
            if (!v || !ParseInt(v, n)) return Fail("malformed " + a + ": " + (v ? v : ""));
            (a == "--level" ? opts.level : opts.context) = n;
        } else {
            return Fail("unknown option: " + a);
        }
    }

    kt::sim::Library lib;
    if (!lib.Loaded()) return Fail("cannot load the model library: " + lib.Error());
    kt::sim::FactoryFn factory = lib.Factory(model);
    if (!factory) return Fail("unknown model: " + model);

    std::string error;
    std::vector<std::string> refusals;
    {
        kt::sim::Run run(factory, model);
        if (!run.Model()) return Fail("model " + model + " could not be created");
        if (!run.Apply(opts, error)) return Fail(error);
        if (!run.Execute(opts.level, opts.context, &error)) return Fail(error);
        std::fputs(run.Listing(residuals).c_str(), stdout);
        refusals = Refusals();
    }
    // What could not be allocated (a size past the ceiling): the listing shows the rest.
    std::fflush(stdout);
    for (const std::string& r : refusals) std::fprintf(stderr, "modelhost: %s\n", r.c_str());
    return refusals.empty() ? 0 : 3;
}
