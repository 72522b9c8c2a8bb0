// The host's command line read into the harness's options, so that the host and the checks that
// run its commands in-process read them alike.
#include "ktsim.h"
#include "sim_text.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace kt::sim {

namespace {

bool SameName(const std::string& a, const std::string& b) { return XRValue::CompareCI(a.c_str(), b.c_str()) == 0; }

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

// A malformed option is shown with the form it takes.
std::string Malformed(const std::string& option, const char* given)
{
    std::string form;
    for (const OptionRow& o : kOptionRows)
        if (option == o.name) form = std::string(" (the form is ") + o.name + " " + o.form + ")";
    return "malformed " + option + ": " + (given ? given : "") + form;
}

bool Refuse(std::string& error, const std::string& message)
{
    error = message;
    return false;
}

}  // namespace

std::string HostUsage()
{
    std::string out = "usage: modelhost MODEL [options], MODEL one of the library's classes; options:\n";
    for (const OptionRow& o : kOptionRows) out += std::string("  ") + o.name + (*o.form ? " " : "") + o.form + ": " + o.summary + "\n";
    return out;
}

bool ReadHostArguments(const std::vector<std::string>& args, HostArguments& out, std::string& error)
{
    out = HostArguments();
    if (args.empty() || args[0].empty() || args[0][0] == '-') return Refuse(error, "no model given");
    out.model = args[0];
    Options& opts = out.options;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&]() -> const char* { return i + 1 < args.size() ? args[++i].c_str() : nullptr; };
        if (a == "--residuals") {
            out.residuals = true;
        } else if (a == "--components") {
            const char* v = next();
            if (!v) return Refuse(error, "--components needs a list");
            if (!SplitList(v, "--components", opts.components, error)) return false;
            opts.haveComponents = true;
        } else if (a == "--connect") {
            const char* v = next();
            std::string port, list;
            if (!v || !SplitAssign(v, port, list)) return Refuse(error, Malformed(a, v));
            std::vector<std::string> names;
            if (!SplitList(list, "--connect", names, error)) return false;
            // A port given again joins its names to those given before, each still once in any case.
            auto given = std::find_if(opts.connections.begin(), opts.connections.end(),
                                      [&](const auto& c) { return SameName(c.first, port); });
            if (given == opts.connections.end()) {
                opts.connections.emplace_back(port, std::move(names));
                continue;
            }
            for (const std::string& n : names)
                if (!AddOnce(given->second, n, "--connect", error)) return false;
        } else if (a == "--set" || a == "--value") {
            const char* v = next();
            std::string path, value;
            if (!v || !SplitAssign(v, path, value)) return Refuse(error, Malformed(a, v));
            // A value is read trimmed of the blanks around it, as names are: " None" is "None".
            (a == "--set" ? opts.sets : opts.values).emplace_back(path, Trimmed(value));
        } else if (a == "--list-option") {
            const char* v = next();
            std::string name, value;
            if (!v || !SplitAssign(v, name, value)) return Refuse(error, Malformed(a, v));
            opts.listOptions.emplace_back(name, value);
        } else if (a == "--structure") {
            const char* v = next();
            std::string name, type;
            if (!v || !SplitAssign(v, name, type) || type.empty()) return Refuse(error, Malformed(a, v));
            opts.structures.emplace_back(name, type);
        } else if (a == "--level" || a == "--context") {
            const char* v = next();
            int n = 0;
            // Levels and contexts rank and select: neither is below zero.
            if (!v || !ParseInt(v, n) || n < 0) return Refuse(error, Malformed(a, v));
            (a == "--level" ? opts.level : opts.context) = n;
        } else {
            return Refuse(error, "unknown option: " + a);
        }
    }

    // A name the library never reads is most likely mistyped: the option is kept all the same.
    for (const auto& option : opts.listOptions) {
        const std::string& name = option.first;
        if (std::none_of(std::begin(kListOptions), std::end(kListOptions), [&](const char* k) { return SameName(k, name); }))
            out.warnings.push_back("no class reads the list option " + name);
    }
    return true;
}

}  // namespace kt::sim
