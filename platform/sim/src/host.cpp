// How the host ends a run of one model: what it lists, what it says, and the status it exits with.
#include "ktsim.h"

#include <algorithm>
#include <iterator>
#include <regex>
#include <set>

namespace kt::sim {

namespace {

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
std::string SizedBy(const Options& opts, const std::string& count)
{
    for (const auto* given : {&opts.sets, &opts.values})
        for (const auto& [path, text] : *given) {
            int n = 0;
            if (ReadInteger(text, n) && std::to_string(n) == count) return path + "=" + text;
        }
    return "";
}

// Allocation failures the journal holds, each once (the assignments may have run several times),
// and a journal that filled up: both are sizes past what the runtime keeps. Arrays or sets refused
// for the same reason, as every array over one set too large to hold, are one line naming the
// first, and so are the accessors of one kind that variables could not make. Read from the texts
// alone: what a refusal names may have been freed since.
std::vector<std::string> Refusals(const Options& opts)
{
    struct Refusal {
        std::string head;  // before the name
        std::string name;  // empty where the text names no array or set
        std::string tail;  // after it
        const char* noun = "";
        std::string count;  // the size refused, where the text gives one
        size_t more = 0;
    };
    // A size refused from its count: the name, the count and the limit it passed.
    static const struct {
        std::regex pattern;
        const char* noun;
        bool bytes;  // the limit is the allocator's, in bytes; else the ceiling on elements
    } sized[] = {
        {std::regex(R"(([^ ]+) := set of ([0-9]+) elements not made: allocation failed \(ceiling ([0-9]+)\))"), "set", false},
        {std::regex(R"(elements of (.+) \(([0-9]+), ceiling ([0-9]+)\) not created: allocation failed)"), "array", false},
        {std::regex(R"(elements of (.+) \(([0-9]+) of them past ([0-9]+) live bytes\) not created: allocation failed)"), "array", true},
    };
    static const std::string of = " of ", notMade = " not made: allocation failed";
    std::vector<Refusal> found;
    std::set<std::string> seen;
    for (const Event& e : GetJournal().events) {
        bool refused = e.kind == Event::Missing && e.text.find("allocation failed") != std::string::npos;
        bool full = e.kind == Event::Note && e.text.rfind("journal full", 0) == 0;
        if (!refused && !full) continue;
        const std::string text = e.text;
        // One refused again in a later run of the assignments is counted once.
        if (!seen.insert(text).second) continue;
        Refusal r{"", "", UserWords(text), "", "", 0};
        size_t end = std::string::npos;
        std::smatch m;
        const bool mayBeSized = text.find("ceiling ") != std::string::npos || text.find("live bytes)") != std::string::npos;
        const auto form = std::find_if(std::begin(sized), std::end(sized), [&](const auto& f) {
            return refused && mayBeSized && std::regex_match(text, m, f.pattern);
        });
        if (form != std::end(sized)) {
            const std::string past = form->bytes ? ": with the journal they would pass " + Bytes(std::stoll(m[3].str()))
                                                 : ", past the ceiling of " + m[3].str() + " elements in one set or array";
            r = {"", m[1], std::string(": ") + form->noun + " of " + m[2].str() + " elements refused" + past, form->noun, m[2], 0};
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
std::string Cause(const ModelRun& r, size_t begin, size_t end)
{
    const auto& ev = GetJournal().events;
    for (size_t i = begin; i < end && i < ev.size(); ++i) {
        const Event& e = ev[i];
        if (e.kind != Event::Missing) continue;
        if (e.obj && e.text.rfind("no element", 0) == 0) return e.text + " of " + PathOf(e.obj, r.model);
        return UserWords(e.text);
    }
    return kt::JournalFull() ? "no cause journalled (the journal is full)" : "no cause journalled";
}

// One line per cause of a failed pass (the counting pass's, or the symbolic pass's when only that
// one failed), naming the first block it failed in and how many more: a size that fails every
// stage fails each the same way, and the reader needs the cause once, not once per stage.
std::vector<std::string> FailedPasses(const Run& run)
{
    struct Failure {
        std::string what;
        std::string first;
        size_t more = 0;
    };
    std::vector<Failure> failures;
    for (const ModelRun& r : run.Models()) {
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

}  // namespace

int HostRun(FactoryFn factory, const std::string& model, const Options& opts, bool residuals, const Writer& listing,
            const Writer& message)
{
    std::vector<std::string> refusals, failures;
    std::string error;
    {
        Run run(factory, model);
        if (!run.Model()) {
            message("model " + model + " could not be created");
            return 2;
        }
        // What the user gave is wrong only where nothing was refused to the run on the way: a path
        // whose element could not be made is not a mistyped one. A value that does not read is
        // mistyped whatever was refused: it is named first, and what was refused after it.
        auto mistaken = [&] {
            message(error);
            for (const std::string& r : Refusals(opts)) message(r);
            return 2;
        };
        if (!run.Apply(opts, error)) {
            if (run.Malformed()) return mistaken();
            refusals = Refusals(opts);
            for (const std::string& r : refusals) message(r);
            message(error);
            return refusals.empty() ? 2 : 3;
        }
        const bool executed = run.Execute(opts.level, opts.context, &error);
        if (!executed && (run.Malformed() || Refusals(opts).empty())) return mistaken();
        // What the host does with the run is its own work: a run that filled the ceiling is still
        // warned of, listed and reported, never ended by an allocation refused to the host.
        OutsideCeiling lifted;
        // Before the listing, so that a reader sees them first; they change no status.
        for (const std::string& w : ValueWarnings(run, opts)) message("warning: " + w);
        if (!run.Unsettled().empty())
            message("warning: the assignments did not settle in " + std::to_string(Run::kSettleRuns) + " runs: " +
                    run.Unsettled() + " still changes");
        run.Listing(residuals, listing);
        refusals = Refusals(opts);
        failures = FailedPasses(run);
    }
    // What could not be allocated (a size past the ceiling) or journalled, then why a pass failed:
    // the listing shows the rest. A refused size usually makes passes fail too, so it decides the
    // status and comes first: the failures are what follows from it, and so is a user value that
    // did not hold.
    for (const std::string& r : refusals) message(r);
    if (!error.empty()) message(error);
    for (const std::string& f : failures) message(f);
    return !refusals.empty() ? 3 : !failures.empty() ? 4 : 0;
}

}  // namespace kt::sim
