// modelhost: loads the model library, creates one model by name, drives it and prints its listing.
#include "ktsim.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif
#if defined(__GLIBC__)
#include <fcntl.h>
#include <malloc.h>
#endif

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "modelhost: %s\n", message.c_str());
    return 2;
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Adds a name to a list unless the list holds it already in any letter case; false (and error)
// when it does.
bool AddOnce(std::vector<std::string>& out, const std::string& name, const std::string& what, std::string& error)
{
    auto same = std::find_if(out.begin(), out.end(), [&](const std::string& n) { return SameName(n, name); });
    if (same != out.end()) {
        error = "name given twice in " + what + ": " + *same + (*same == name ? "" : " and " + name);
        return false;
    }
    out.push_back(name);
    return true;
}

std::string Trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// A list of component or connection names, each once, trimmed of surrounding blanks; false (and
// error) for an empty name (an empty text too), one holding a double quote (the listing could not
// be read back), or a name given twice. Twice means in any letter case: the runtime's sets compare
// so, and would merge the two without a word.
bool SplitList(const std::string& s, const std::string& what, std::vector<std::string>& out, std::string& error)
{
    out.clear();
    size_t i = 0;
    while (i <= s.size()) {
        size_t j = s.find(',', i);
        if (j == std::string::npos) j = s.size();
        const std::string name = Trimmed(s.substr(i, j - i));
        if (name.empty()) {
            error = "empty name in " + what + (s.empty() ? std::string() : ": " + s);
            return false;
        }
        if (name.find('"') != std::string::npos) {
            error = "a name holds a double quote in " + what + ": " + name;
            return false;
        }
        if (!AddOnce(out, name, what, error)) return false;
        i = j + 1;
    }
    return true;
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

// Bytes in the units the README gives them: MiB where they are whole ones.
std::string Bytes(long long n)
{
    return n > 0 && n % (1LL << 20) == 0 ? std::to_string(n >> 20) + " MiB" : std::to_string(n) + " bytes";
}

// A journal's text as a user reads it: a size past the ceiling was refused (no allocation was
// tried), and bytes are in the README's units. The journal keeps its own words.
std::string UserWords(const std::string& text)
{
    static const std::regex bytes(R"( past ([0-9]+) (live )?bytes)");
    static const std::regex ceiling(R"( not made: allocation failed \(ceiling ([0-9]+)\))");
    if (text.find("bytes") == std::string::npos && text.find("(ceiling ") == std::string::npos) return text;
    std::string out;
    auto at = text.cbegin();
    for (std::sregex_iterator m(text.begin(), text.end(), bytes), none; m != none; ++m) {
        out.append(at, (*m)[0].first);
        out += " past " + Bytes(std::stoll((*m)[1].str()));
        at = (*m)[0].second;
    }
    out.append(at, text.cend());
    return std::regex_replace(out, ceiling, " refused, past the ceiling of $1 elements");
}

// The user's value that gave a refused size, written as given: one whose integer is that size.
std::string SizedBy(const kt::sim::Options& opts, const std::string& count)
{
    for (const auto* given : {&opts.sets, &opts.values})
        for (const auto& [path, text] : *given) {
            int n = 0;
            if (kt::sim::ReadInteger(text, n) && std::to_string(n) == count) return path + "=" + text;
        }
    return "";
}

// Allocation failures the journal holds, each once (the assignments may have run several times),
// and a journal that filled up: both are sizes past what the runtime keeps. Arrays or sets refused
// for the same reason, as every array over one set too large to hold, are one line naming the
// first, and so are the accessors of one kind that variables could not make. Read from the texts
// alone: what a refusal names may have been freed since.
std::vector<std::string> Refusals(const kt::sim::Options& opts)
{
    struct Refusal {
        std::string head;  // before the name
        std::string name;  // empty where the text names no array or set
        std::string tail;  // after it
        const char* noun = "";
        std::string count;  // the size refused, where the text gives one
        size_t more = 0;
    };
    static const std::regex set(R"(([^ ]+) := set of ([0-9]+) elements not made: allocation failed \(ceiling ([0-9]+)\))");
    static const std::regex array(R"(elements of (.+) \(([0-9]+), ceiling ([0-9]+)\) not created: allocation failed)");
    static const std::regex arrayBytes(R"(elements of (.+) \(([0-9]+) of them past ([0-9]+) live bytes\) not created: allocation failed)");
    static const std::string of = " of ", notMade = " not made: allocation failed";
    std::vector<Refusal> found;
    std::set<std::string> seen;
    for (const kt::Event& e : kt::GetJournal().events) {
        bool refused = e.kind == kt::Event::Missing && e.text.find("allocation failed") != std::string::npos;
        bool full = e.kind == kt::Event::Note && e.text.rfind("journal full", 0) == 0;
        if (!refused && !full) continue;
        const std::string text = e.text;
        // One refused again in a later run of the assignments is counted once.
        if (!seen.insert(text).second) continue;
        Refusal r{"", "", UserWords(text), "", "", 0};
        size_t end = std::string::npos;
        std::smatch m;
        const std::string within = " elements in one set or array";
        const bool sized = text.find("ceiling ") != std::string::npos || text.find("live bytes)") != std::string::npos;
        if (refused && sized && std::regex_match(text, m, set)) {
            r = {"", m[1], ": set of " + m[2].str() + " elements refused, past the ceiling of " + m[3].str() + within, "set", m[2], 0};
        } else if (refused && sized && std::regex_match(text, m, array)) {
            r = {"", m[1], ": array of " + m[2].str() + " elements refused, past the ceiling of " + m[3].str() + within, "array", m[2], 0};
        } else if (refused && sized && std::regex_match(text, m, arrayBytes)) {
            r = {"", m[1], ": array of " + m[2].str() + " elements refused: with the journal they would pass " +
                               Bytes(std::stoll(m[3].str())), "array", m[2], 0};
        } else if (refused && (end = text.find(of)) != std::string::npos && text.find(' ') == end &&
                   text.size() > end + of.size() + notMade.size() &&
                   text.compare(text.size() - notMade.size(), notMade.size(), notMade) == 0) {
            // A variable's SPEC, LOWER, ... made on first use.
            const size_t name = end + of.size();
            r = {text.substr(0, name), text.substr(name, text.size() - notMade.size() - name), notMade, "variable", "", 0};
        }
        auto same = std::find_if(found.begin(), found.end(), [&](const Refusal& f) {
            return !r.name.empty() && !f.name.empty() && f.head == r.head && f.tail == r.tail;
        });
        if (same == found.end()) found.push_back(r);
        else ++same->more;
    }
    std::vector<std::string> out;
    for (const Refusal& r : found) {
        std::string names = r.name;
        if (r.more) names += " and " + std::to_string(r.more) + " more " + r.noun + (r.more == 1 ? "" : "s");
        // The item the user gave beside what it sizes: the set's own name is rarely one a user knows.
        const std::string by = r.count.empty() ? "" : SizedBy(opts, r.count);
        if (!by.empty()) names += ", sized by " + by;
        out.push_back(r.head + names + r.tail);
    }
    return out;
}

// What the journal says about a pass that failed: the first miss inside it, with the array it
// was looked for in (nothing is freed between the passes and the listing).
std::string Cause(const kt::sim::ModelRun& r, size_t begin, size_t end)
{
    const auto& ev = kt::GetJournal().events;
    for (size_t i = begin; i < end && i < ev.size(); ++i) {
        const kt::Event& e = ev[i];
        if (e.kind != kt::Event::Missing) continue;
        if (e.obj && e.text.rfind("no element", 0) == 0) return e.text + " of " + kt::sim::PathOf(e.obj, r.model);
        return UserWords(e.text);
    }
    return kt::JournalFull() ? "no cause journalled (the journal is full)" : "no cause journalled";
}

// One line per cause of a failed pass (the counting pass's, or the symbolic pass's when only that
// one failed), naming the first block it failed in and how many more: a size that fails every
// stage fails each the same way, and the reader needs the cause once, not once per stage.
std::vector<std::string> FailedPasses(const kt::sim::Run& run)
{
    struct Failure {
        std::string what;
        std::string first;
        size_t more = 0;
    };
    std::vector<Failure> failures;
    for (const kt::sim::ModelRun& r : run.Models()) {
        std::string what;
        if (r.countResult < 0) what = "counting pass failed: " + Cause(r, r.countBegin, r.countEnd);
        else if (r.symbolicResult < 0) what = "symbolic pass failed: " + Cause(r, r.symbolicBegin, r.symbolicEnd);
        else continue;
        auto same = std::find_if(failures.begin(), failures.end(), [&](const Failure& f) { return f.what == what; });
        if (same != failures.end()) ++same->more;
        else failures.push_back({what, r.path.empty() ? run.Name() : r.path});
    }
    std::vector<std::string> out;
    for (const Failure& f : failures) {
        std::string blocks = f.first;
        if (f.more) blocks += " and " + std::to_string(f.more) + (f.more == 1 ? " more block" : " more blocks");
        out.push_back(blocks + ": " + f.what);
    }
    return out;
}

// The component-list options the library's classes read.
const char* const kListOptions[] = {"CATA-ATT", "CATALYST", "CHEMISTRY", "KBASE", "POLY-ATT",
                                    "POLYMER",  "SEGMENTS", "SITES",     "TRUE-COMP"};

// The options as the README lists them, in its words: the usage, and the form a malformed one
// is shown.
struct OptionRow {
    const char* name;
    const char* form;  // what follows the name
    const char* summary;
};
const OptionRow kOptionRows[] = {
    {"--components", "A,B,C", "the model's component list (also the default list of every connected port)"},
    {"--connect", "PORT=C1,C2", "the connections of a multiport, or PORT=NAME to mark a plain port connected"},
    {"--set", "PATH=VALUE", "locks a user value on an item, global, array element, member or property accessor (repeatable, in order)"},
    {"--value", "PATH=NUMBER", "sets the current value of a variable or parameter, without locking it (repeatable)"},
    {"--structure", "NAME=CLASS", "makes a global structure of the class ZNGLOBAL, FRGLOBAL or FRGLOBAL2 named NAME (repeatable)"},
    {"--list-option", "NAME=VALUE", "an option of the model's component list, as a simulation's list definition gives it (repeatable, in order)"},
    {"--level", "N", "the level of the assignment call (default 5, not below 0)"},
    {"--context", "N", "the context of the assignment call (default 7, not below 0)"},
    {"--residuals", "", "also prints each equation's residual at the current values"},
    {"--help", "", "this usage, on stdout (exit 0), wherever it stands on the line"},
};

void Usage(FILE* to)
{
    std::fprintf(to, "usage: modelhost MODEL [options], MODEL one of the library's classes; options:\n");
    for (const OptionRow& o : kOptionRows) std::fprintf(to, "  %s%s%s: %s\n", o.name, *o.form ? " " : "", o.form, o.summary);
}

// A malformed option is shown with the form it takes.
int Malformed(const std::string& option, const char* given)
{
    std::string form;
    for (const OptionRow& o : kOptionRows)
        if (option == o.name) form = std::string(" (the form is ") + o.name + " " + o.form + ")";
    return Fail("malformed " + option + ": " + (given ? given : "") + form);
}

// The library's classes are named in upper case; the runtime finds a class by its name in any case.
kt::sim::FactoryFn ClassFactory(const kt::sim::Library& lib, std::string& name)
{
    if (kt::sim::FactoryFn f = lib.Factory(name)) return f;
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    kt::sim::FactoryFn f = lib.Factory(upper);
    if (f) name = upper;
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
#if defined(_WIN32)
    // The listing is read byte for byte, on every system alike: no CR before each LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
#if defined(__GLIBC__)
    // A set of ten million elements is copied each time it is given. By default the C library maps
    // every such block afresh and faults its pages in at each copy, which costs more than the copy;
    // a host that runs one model and ends may keep its heap.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
#if defined(F_SETPIPE_SZ)
    fcntl(1, F_SETPIPE_SZ, 1 << 20);
#endif
    // Asked for anywhere on the line, help is all the answer: nothing else is read.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage(stdout);
            return 0;
        }
    if (argc < 2 || argv[1][0] == '-') {
        Usage(stderr);
        return 2;
    }
    std::string model = argv[1];
    kt::sim::Options opts;
    std::string error;
    bool residuals = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--residuals") {
            residuals = true;
        } else if (a == "--components") {
            const char* v = next();
            if (!v) return Fail("--components needs a list");
            if (!SplitList(v, "--components", opts.components, error)) return Fail(error);
            opts.haveComponents = true;
        } else if (a == "--connect") {
            const char* v = next();
            std::string port, list;
            if (!v || !SplitAssign(v, port, list)) return Malformed(a, v);
            std::vector<std::string> names;
            if (!SplitList(list, "--connect", names, error)) return Fail(error);
            // A port given again joins its names to those given before, each still once in any case.
            auto given = std::find_if(opts.connections.begin(), opts.connections.end(),
                                      [&](const auto& c) { return SameName(c.first, port); });
            if (given == opts.connections.end()) {
                opts.connections.emplace_back(port, std::move(names));
                continue;
            }
            for (const std::string& n : names)
                if (!AddOnce(given->second, n, "--connect", error)) return Fail(error);
        } else if (a == "--set" || a == "--value") {
            const char* v = next();
            std::string path, value;
            if (!v || !SplitAssign(v, path, value)) return Malformed(a, v);
            // A value is read trimmed of the blanks around it, as names are: " None" is "None".
            (a == "--set" ? opts.sets : opts.values).emplace_back(path, Trimmed(value));
        } else if (a == "--list-option") {
            const char* v = next();
            std::string name, value;
            if (!v || !SplitAssign(v, name, value)) return Malformed(a, v);
            opts.listOptions.emplace_back(name, value);
        } else if (a == "--structure") {
            const char* v = next();
            std::string name, type;
            if (!v || !SplitAssign(v, name, type) || type.empty()) return Malformed(a, v);
            opts.structures.emplace_back(name, type);
        } else if (a == "--level" || a == "--context") {
            const char* v = next();
            int n = 0;
            // Levels and contexts rank and select: neither is below zero.
            if (!v || !ParseInt(v, n) || n < 0) return Malformed(a, v);
            (a == "--level" ? opts.level : opts.context) = n;
        } else {
            return Fail("unknown option: " + a);
        }
    }

    // A name the library never reads is most likely mistyped: the option is kept all the same.
    for (const auto& option : opts.listOptions) {
        const std::string& name = option.first;
        if (std::none_of(std::begin(kListOptions), std::end(kListOptions), [&](const char* k) { return SameName(k, name); }))
            std::fprintf(stderr, "modelhost: warning: no class reads the list option %s\n", name.c_str());
    }

    kt::sim::Library lib;
    if (!lib.Loaded()) return Fail("cannot load the model library: " + lib.Error());
    kt::sim::FactoryFn factory = ClassFactory(lib, model);
    if (!factory) return Fail("unknown model: " + model);
    for (auto& structure : opts.structures) ClassFactory(lib, structure.second);

    std::vector<std::string> refusals, failures;
    {
        kt::sim::Run run(factory, model);
        if (!run.Model()) return Fail("model " + model + " could not be created");
        if (!run.Apply(opts, error)) return Fail(error);
        if (!run.Execute(opts.level, opts.context, &error)) return Fail(error);
        // What the host does with the run is its own work: a run that filled the ceiling is still
        // warned of, listed and reported, never ended by an allocation refused to the host.
        kt::OutsideCeiling lifted;
        // Before the listing, so that a reader sees them first; they change no status.
        for (const std::string& w : kt::sim::ValueWarnings(run, opts))
            std::fprintf(stderr, "modelhost: warning: %s\n", w.c_str());
        if (!run.Unsettled().empty())
            std::fprintf(stderr, "modelhost: warning: the assignments did not settle in %d runs: %s still changes\n",
                         kt::sim::Run::kSettleRuns, run.Unsettled().c_str());
        run.Listing(residuals, [](const std::string& chunk) { std::fwrite(chunk.data(), 1, chunk.size(), stdout); });
        refusals = Refusals(opts);
        failures = FailedPasses(run);
    }
    // What could not be allocated (a size past the ceiling) or journalled, then why a pass failed:
    // the listing shows the rest. A refused size usually makes passes fail too, so it decides the
    // status and comes first: the failures are what follows from it.
    std::fflush(stdout);
    for (const std::string& r : refusals) std::fprintf(stderr, "modelhost: %s\n", r.c_str());
    for (const std::string& f : failures) std::fprintf(stderr, "modelhost: %s\n", f.c_str());
    return !refusals.empty() ? 3 : !failures.empty() ? 4 : 0;
}
