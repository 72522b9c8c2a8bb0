// How the host ends a run of one model: what it lists, what it says, and the status it exits with.
#include "ktsim.h"
#include "given_values.h"
#include "sim_text.h"
#include "suggest.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace kt::sim {

namespace {

// Bytes in the units the README gives them: a ceiling exactly, in whole MiB where it is whole ones;
// a figure a user scales a size by in whole MiB from ten on, tenths from one, hundredths below,
// a need rounded up.
enum class Rounding { Exact, Near, Up };
std::string Units(double bytes, Rounding rounding)
{
    const double m = bytes / double(1 << 20);
    char text[48];
    if (rounding == Rounding::Exact) {
        const long long n = static_cast<long long>(bytes);
        return n > 0 && n % (1LL << 20) == 0 ? std::to_string(n >> 20) + " MiB" : std::to_string(n) + " bytes";
    }
    const bool up = rounding == Rounding::Up;
    if (m >= 10) std::snprintf(text, sizeof text, "%.0f MiB", up ? std::ceil(m) : std::round(m));
    else if (m >= 1) std::snprintf(text, sizeof text, "%.1f MiB", up ? std::ceil(m * 10) / 10 : m);
    else if (bytes > 0) std::snprintf(text, sizeof text, "%.2f MiB", up ? std::ceil(m * 100) / 100 : std::max(m, 0.01));
    else std::snprintf(text, sizeof text, "0 MiB");
    return text;
}

std::string Figure(double n)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", n);
    return text;
}

// A refusal as a user reads it: a size past the ceiling on elements was refused (no allocation was
// tried), and bytes are in the README's units. Otherwise the runtime's own words.
std::string UserText(const kt::Refusal& f)
{
    if (!f.bytes && (f.what == kt::Refusal::Set || f.what == kt::Refusal::Argument))
        return (f.what == kt::Refusal::Set ? f.path + " := set of " : "procedure argument " + f.path + " of ") + Figure(f.count) +
               " elements refused, past the ceiling of " + std::to_string(f.limit) + " elements";
    return kt::RefusalText(f, [](long long n) { return Units(static_cast<double>(n), Rounding::Exact); });
}

// The user's values that sized a refused size, as the runtime tells them (one a line, each as it
// was given): none where nothing the user gave built it. A set the user gave is not named as
// sizing itself.
std::vector<std::string> SizingValues(const std::string& given, const std::string& refused = "")
{
    std::vector<std::string> out;
    for (std::string& one : Words(given, "\n")) {
        // A count of that name (a list option read as one, bare or in braces) is not the set.
        int count = 0;
        if (!refused.empty() && GivenTo(one, refused) && !GivenCount(kListOption, one.substr(refused.size() + 1), count)) continue;
        out.push_back(std::move(one));
    }
    return out;
}

// Those values as a message names them.
std::string SizedBy(const std::vector<std::string>& values)
{
    std::string out;
    for (const std::string& v : values) out += (out.empty() ? "" : ", ") + v;
    return out;
}

// The clause that follows what they sized; nothing where none did.
std::string SizedByClause(const std::vector<std::string>& values)
{
    return values.empty() ? "" : ", sized by " + SizedBy(values);
}

// Values of one pattern in the same places: each element's size, sized by its own element's count.
bool AlikeButIndices(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const std::string& x, const std::string& y) {
               return IndexPattern(x) == IndexPattern(y);
           });
}

// Several elements' values as one line names them: the first few, then how many more.
std::string SizedByFew(const std::vector<std::string>& values) { return values.empty() ? "" : ", sized by " + FirstFew(values); }

// A refused item's path as a user writes it: within a structure of the run, or a block the host
// made for a reference, from that block's name (`RS.SITES`); the model's own from the model.
std::string Within(const Run& run, const KT_Containable* model, const std::string& path)
{
    for (const ModelRun& r : run.Models())
        if (r.model == model && r.synthetic && !r.path.empty()) {
            const std::string top = r.path.substr(0, r.path.find('.'));
            return path.rfind(top + ".", 0) == 0 ? path : top + "." + path;
        }
    return path;
}

// The arrays and sets that held most of the bytes when the byte ceiling was met, largest first,
// each with what it held and the user's values that sized it: what to lower. Empty when nothing
// large was held then.
std::string HeldMost(const Run& run, const std::vector<kt::Holder>& held)
{
    std::string out;
    for (const kt::Holder& h : held) {
        out += out.empty() ? "most of it held by " : "; ";
        out += Within(run, static_cast<const KT_Containable*>(h.root), h.name) + ", " + std::to_string(h.elements) +
               (h.elements == 1 ? " element, " : " elements, ") + Units(static_cast<double>(h.bytes), Rounding::Near);
        out += SizedByClause(SizingValues(h.sizedBy, h.name));
    }
    return out;
}

// What one member of a set takes at the least, for a set refused whose need was not told.
constexpr double kSmallElementBytes = 16;
// The least share of the largest holder's bytes a holder holds to have sized a refusal.
constexpr double kHolderShare = 0.1;

// A refusal's message, with the need of the arrays it names apart: runs at smaller values may
// measure it better than the refused run could.
struct Said {
    std::string before, need, after;
    std::string held;  // what the run held, where the message tells the need beside it
};

// The message: the need as the runs that found a value to try fitted it, where they did.
std::string Text(const Said& s, const Tried* tried = nullptr)
{
    if (s.held.empty() || !tried || tried->modelsNeed <= 0) return s.before + s.need + s.after;
    return s.before + " (the run would need about " + Units(tried->modelsNeed, Rounding::Up) + " for the models and " +
           Units(tried->journalNeed, Rounding::Up) + " for the journal; it held " + s.held + ")" + s.after;
}

std::vector<std::string> Texts(const std::vector<Said>& said, const Tried* tried = nullptr)
{
    std::vector<std::string> out;
    for (const Said& s : said) out.push_back(Text(s, tried));
    return out;
}

// Allocation failures the journal holds, each once (the assignments may have run several times),
// and a journal that filled up: both are sizes past what the runtime keeps. Arrays or sets refused
// for the same reason and sized by the same values, as every array over one set too large to hold,
// are one line naming the first, and so are the accessors of one kind that variables could not
// make. At the byte ceiling each line names what held most of the bytes. Read from the refusals'
// facts alone: what a refusal names may have been freed since.
// `bound`, where given, gets each line's refusal for a suggestion, and `heldBy` the values that
// sized what held the bytes.
std::vector<Said> Refusals(const Run& run, std::vector<SizeRefusal>* bound = nullptr,
                           std::vector<std::vector<std::string>>* heldBy = nullptr)
{
    struct Line {
        std::string head;  // before the name
        std::string name;  // empty where the refusal names no array or set
        std::string tail;  // after it
        const char* noun = "";
        std::vector<std::string> by;  // the user's values that sized it
        std::string detail;  // after the tail, from the first refusal of the line (what it needed)
        std::string held;    // what the run held then, where the detail tells the need
        bool atCeiling = true;  // met the byte ceiling (else the ceiling on elements, or the journal's own)
        size_t more = 0;
        long long count = 0, ceiling = 0;  // a size refused at the ceiling on elements, and that ceiling
        std::vector<kt::Holder> holders = {};  // what held the bytes when the line's first refusal met the ceiling
        double need = 0;       // what the line's arrays need together, where each told its own
        double elements = 0;   // the size refused, of an array or a set
        bool eachNeed = true;  // every refusal of the line told its need
    };
    const auto& events = GetJournal().events;
    std::vector<Line> found;
    std::set<std::string> seen;
    for (size_t at = 0; at < events.size(); ++at) {
        const Event& e = events[at];
        const kt::Refusal* f = e.refusal();
        if (!f) continue;
        const bool full = f->what == kt::Refusal::Journal;
        const std::vector<std::string> by = !full && e.extended() ? SizingValues(e.extra().text2) : std::vector<std::string>{};
        Line r{"", "", UserText(*f), "", {}, "", "", !full || f->bytes, 0};
        const char* noun = f->what == kt::Refusal::Set ? "set" : f->what == kt::Refusal::Elements ? "array"
                         : f->what == kt::Refusal::Pattern ? "pattern" : nullptr;
        if (noun) {
            // A size refused from its count: its name, the count and the limit it passed.
            const std::string elements = f->what == kt::Refusal::Pattern ? " non-zeros refused" : " elements refused";
            const std::string past = f->bytes ? ": with the journal they would pass " + Units(static_cast<double>(f->limit), Rounding::Exact)
                                              : ", past the ceiling of " + std::to_string(f->limit) + " elements in one set or array";
            const bool needed = f->bytes && f->need > 0 && f->held >= 0;
            const std::string held = needed ? Units(static_cast<double>(f->held), Rounding::Near) : "";
            const std::string need = needed ? " (they need " + Units(f->need, Rounding::Up) + "; the run held " + held + ")" : "";
            r = {"", Within(run, e.model, f->path), std::string(": ") + noun + " of " + Figure(f->count) + elements + past,
                 noun, e.extended() ? SizingValues(e.extra().text2, f->path) : std::vector<std::string>{}, need, held, f->bytes, 0};
            r.need = needed ? f->need : 0;
            r.eachNeed = needed;
            r.elements = f->count;
            if (!f->bytes) {
                r.count = f->count < 9e18 ? static_cast<long long>(f->count) : std::numeric_limits<long long>::max();
                r.ceiling = f->limit;
            }
        } else if (f->what == kt::Refusal::Argument && !by.empty()) {
            // Named as an array is, where the user's values sized it.
            r = {"", "procedure argument " + f->path,
                 ": " + Figure(f->count) + " elements refused, past the ceiling of " + std::to_string(f->limit) + " elements",
                 "argument", by, "", "", false, 0};
        } else if (f->what == kt::Refusal::Accessor) {
            // A variable's SPEC, LOWER, ... made on first use.
            r = {f->part + " of ", f->path, " not made: allocation failed", "variable", {}, "", "", true, 0};
        }
        // One refused again in a later run of the assignments is counted once.
        if (!seen.insert(r.head + r.name + r.tail + '\n' + SizedBy(r.by)).second) continue;
        auto same = std::find_if(found.begin(), found.end(), [&](const Line& l) {
            return !r.name.empty() && !l.name.empty() && l.head == r.head && l.tail == r.tail && l.by == r.by;
        });
        if (same != found.end()) {
            ++same->more;
            same->need += r.need;
            same->eachNeed = same->eachNeed && r.eachNeed;
            continue;
        }
        if (r.atCeiling) r.holders = kt::HeldAtEvent(at);
        found.push_back(std::move(r));
    }
    if (bound)
        for (const Line& r : found)
            bound->push_back({r.atCeiling ? SizeRefusal::Bytes : r.ceiling ? SizeRefusal::Elements : SizeRefusal::Journal,
                              r.by, r.count, r.ceiling,
                              r.atCeiling && !r.held.empty() &&
                                  ((r.eachNeed && r.need > 0 && r.need * kt::kLargeShare < static_cast<double>(kt::AllocationCeiling())) ||
                                   // told no need: a set of so few members that no holder is named for it
                                   (!r.eachNeed && r.elements > 0 && std::string(r.noun) == "set" &&
                                    r.elements * kSmallElementBytes * kt::kLargeShare < static_cast<double>(kt::AllocationCeiling()))),
                              r.head + r.name});
    // Elements of one array refused alike, each sized by its own element's values (every section's
    // nodes by that section's count), are one line too: the values of all of them, the first few
    // named. The search still sees each line as it was.
    struct Joined {
        Line line;
        std::vector<std::string> by;  // of every line it stands for, each once, in order
        bool several = false;
    };
    std::vector<Joined> joined;
    for (const Line& r : found) {
        auto alike = std::find_if(joined.begin(), joined.end(), [&](const Joined& t) {
            const Line& l = t.line;
            return !r.name.empty() && l.head == r.head && l.tail == r.tail && l.noun == r.noun && l.atCeiling == r.atCeiling &&
                   IndexPattern(l.name) == IndexPattern(r.name) && AlikeButIndices(l.by, r.by);
        });
        if (alike == joined.end()) {
            joined.push_back({r, r.by});
            continue;
        }
        Line& l = alike->line;
        l.more += r.more + 1;
        l.need += r.need;
        l.eachNeed = l.eachNeed && r.eachNeed;
        for (const std::string& v : r.by)
            if (std::find(alike->by.begin(), alike->by.end(), v) == alike->by.end()) alike->by.push_back(v);
        alike->several = true;
    }
    std::vector<Said> out;
    for (const Joined& t : joined) {
        const Line& r = t.line;
        const std::string held = HeldMost(run, r.holders);
        std::string names = r.name;
        if (r.more) names += " and " + std::to_string(r.more) + " more " + r.noun + (r.more == 1 ? "" : "s");
        // The item the user gave beside what it sizes: the set's own name is rarely one a user knows.
        names += t.several ? SizedByFew(t.by) : SizedByClause(r.by);
        std::string need = r.detail;
        // A line of several arrays tells what they need together; where one of them could not tell
        // its own, the first one's, said to be its alone.
        if (r.more && !r.held.empty())
            need = r.eachNeed ? " (they need " + Units(r.need, Rounding::Up) + " together; the run held " + r.held + ")"
                              : need.replace(need.find("they need"), 9, r.name + " alone needs");
        out.push_back({r.head + names + r.tail, need, (r.atCeiling && !held.empty() ? "; " + held : ""), r.held});
    }
    if (heldBy && !found.empty()) {
        // A journal that met only its own ceiling took no holders: it grew with the largest arrays.
        std::vector<kt::Holder> holders;
        for (const Line& r : found) holders.insert(holders.end(), r.holders.begin(), r.holders.end());
        if (holders.empty()) holders = kt::HeldAtCeiling();
        if (holders.empty()) holders = kt::LargestHolders();
        // One holding a small share of what the largest held sized none of it: lowering it frees nothing.
        long long most = 0;
        for (const kt::Holder& h : holders) most = std::max(most, h.bytes);
        for (const kt::Holder& h : holders)
            if (static_cast<double>(h.bytes) >= kHolderShare * static_cast<double>(most)) heldBy->push_back(SizingValues(h.sizedBy));
    }
    return out;
}

// What the misses of one run's failed passes were told, each once: a size that fails every stage
// fails each the same way. Beside it, what each set refused whole was sized by: such a set holds no
// value, and its refusal names what sized it.
struct Told {
    std::map<std::string, std::string> causes;
    std::optional<std::unordered_map<const KT_Containable*, std::string>> refusedSets;
};

// The user's values a missed array's sets were sized by where their origins no longer tell them.
std::string RefusedSetsSizedBy(const KT_Matrix* array, Told& told)
{
    if (!told.refusedSets) {
        told.refusedSets.emplace();
        for (const Event& e : GetJournal().events)
            if (e.kind == Event::Missing && e.obj && e.refusal() && e.extended() && !e.extra().text2.empty())
                (*told.refusedSets)[e.obj] = e.extra().text2;
    }
    std::string out;
    for (const KT_Set* set : array->DimensionSets()) {
        if (!set || set->Value().Origin()) continue;
        if (const auto by = told.refusedSets->find(set); by != told.refusedSets->end())
            out += (out.empty() ? "" : "\n") + by->second;
    }
    return out;
}

// What the journal says about a pass that failed: the first miss inside it, with the array it
// was looked for in (nothing is freed between the passes and the listing) and the values that
// sized that array: the user's, as a refusal names them, then those not given; a miss is how two
// values that must agree show, so the values the user gave that the model would have made
// otherwise follow, with what it made them from.
std::string Cause(const Run& run, const ModelRun& r, size_t begin, size_t end, Told& told)
{
    const auto& ev = GetJournal().events;
    for (size_t i = begin; i < end && i < ev.size(); ++i) {
        const Event& e = ev[i];
        if (e.kind != Event::Missing) continue;
        if (const kt::Refusal* f = e.refusal()) return UserText(*f);
        if (e.obj && e.text.rfind("no element", 0) == 0) {
            std::string out = e.text + " of " + PathOf(e.obj, r.model);
            const auto* array = dynamic_cast<const KT_Matrix*>(e.obj);
            if (!array) return out;
            std::string given = kt::OriginText(array->SizeOrigin());
            if (given.empty()) given = RefusedSetsSizedBy(array, told);
            std::vector<std::string> by = SizingValues(given, kt::ItemPath(array));
            const std::string key = out + '\n' + SizedBy(by);
            if (const auto known = told.causes.find(key); known != told.causes.end()) return known->second;
            const Run::Sizers also = run.MissSizers(array);
            by.insert(by.end(), also.notGiven.begin(), also.notGiven.end());
            out += SizedByClause(by);
            for (const std::string& d : also.disagree) out += "; " + d;
            return told.causes[key] = out;
        }
        return e.text;
    }
    if (r.patternUnregistered && begin == r.countBegin)
        return "the run was full (" + Units(static_cast<double>(kt::AllocationCeiling()), Rounding::Exact) +
               ") before it registered a non-zero";
    return kt::JournalFull() ? "no cause journalled (the journal is full)" : "no cause journalled";
}

}  // namespace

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
    Told told;
    for (const ModelRun& r : run.Models()) {
        std::string what;
        if (r.countResult < 0) what = "counting pass failed: " + Cause(run, r, r.countBegin, r.countEnd, told);
        else if (r.symbolicResult < 0) what = "symbolic pass failed: " + Cause(run, r, r.symbolicBegin, r.symbolicEnd, told);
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

namespace {

// A refused run's listing near the ceiling runs to hundreds of MiB, and the advice after it would
// scroll away: only its whole lines within the first 1 MiB are written, the rest counted so that
// the reader knows what is missing. A line is held back until its newline shows it fits.
class CutListing {
public:
    static constexpr unsigned long long kKept = 1ULL << 20;

    explicit CutListing(const Writer& write) : m_write(write) {}

    void operator()(const std::string& chunk)
    {
        if (chunk.empty()) return;
        const unsigned long long before = m_seen;
        m_seen += chunk.size();
        m_lines += static_cast<unsigned long long>(std::count(chunk.begin(), chunk.end(), '\n'));
        m_endsLine = chunk.back() == '\n';
        if (before >= kKept) return;
        const size_t within = static_cast<size_t>(std::min<unsigned long long>(chunk.size(), kKept - before));
        const size_t newline = chunk.rfind('\n', within - 1);
        if (newline == std::string::npos) {
            m_pending.append(chunk, 0, within);
            return;
        }
        m_pending.append(chunk, 0, newline + 1);
        m_written += m_pending.size();
        m_writtenLines += static_cast<unsigned long long>(std::count(m_pending.begin(), m_pending.end(), '\n'));
        m_write(m_pending);
        m_pending.assign(chunk, newline + 1, within - newline - 1);
    }

    // Once the listing is made: what was left out, or empty where it was written whole.
    std::string Finish()
    {
        if (m_seen <= kKept) {
            if (!m_pending.empty()) m_write(m_pending);
            return "";
        }
        const unsigned long long bytes = m_seen - m_written;
        const unsigned long long lines = m_lines - m_writtenLines + (m_endsLine ? 0 : 1);
        return "listing cut at " + Units(static_cast<double>(kKept), Rounding::Exact) + ": " + std::to_string(bytes) +
               (bytes == 1 ? " byte in " : " bytes in ") + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
               " left out";
    }

private:
    const Writer& m_write;
    std::string m_pending;  // after the last newline written, within the first kKept bytes
    unsigned long long m_seen = 0, m_lines = 0, m_written = 0, m_writtenLines = 0;
    bool m_endsLine = true;
};

}  // namespace

std::string CommandLineArgument(const std::string& a)
{
    std::string q = "\"";
    for (size_t i = 0;; ++i) {
        size_t slashes = 0;
        while (i < a.size() && a[i] == '\\') {
            ++slashes;
            ++i;
        }
        if (i == a.size()) {
            q.append(slashes * 2, '\\');  // the closing quote must stay a quote
            break;
        }
        q.append(a[i] == '"' ? slashes * 2 + 1 : slashes, '\\');
        q += a[i];
    }
    return q + "\"";
}

std::vector<std::string> CommandWords(const std::string& model, const Options& opts, bool residuals)
{
    std::vector<std::string> out{model};
    auto joined = [](const std::vector<std::string>& names) {
        std::string list;
        for (const std::string& n : names) list += (list.empty() ? "" : ",") + n;
        return list;
    };
    if (opts.haveComponents) out.insert(out.end(), {"--components", joined(opts.components)});
    for (const auto& [name, type] : opts.structures) out.insert(out.end(), {"--structure", name + "=" + type});
    for (const auto& [port, names] : opts.connections) out.insert(out.end(), {"--connect", port + "=" + joined(names)});
    for (const auto& [name, value] : opts.listOptions) out.insert(out.end(), {"--list-option", name + "=" + value});
    // Each --value after the --set options given before it.
    size_t set = 0;
    for (size_t k = 0; k < opts.values.size(); ++k) {
        const size_t before = k < opts.setsBefore.size() ? opts.setsBefore[k] : opts.sets.size();
        for (; set < before && set < opts.sets.size(); ++set) out.insert(out.end(), {"--set", opts.sets[set].first + "=" + opts.sets[set].second});
        out.insert(out.end(), {"--value", opts.values[k].first + "=" + opts.values[k].second});
    }
    for (; set < opts.sets.size(); ++set) out.insert(out.end(), {"--set", opts.sets[set].first + "=" + opts.sets[set].second});
    if (opts.level != 5) out.insert(out.end(), {"--level", std::to_string(opts.level)});
    if (opts.context != 7) out.insert(out.end(), {"--context", std::to_string(opts.context)});
    if (residuals) out.push_back("--residuals");
    return out;
}

int HostRun(FactoryFn factory, const std::string& model, const Options& opts, bool residuals, const Writer& listing,
            const Writer& message, const HostCommand& command)
{
    std::vector<Said> refusals;
    std::vector<std::string> failures;
    std::string error;
    // For the value to try after a size refusal.
    std::vector<SizeRefusal> bound;
    std::vector<std::vector<std::string>> heldBy;
    // The run's peak is its own: a caller that ran others before (the tests) must not see theirs.
    kt::ResetAllocationPeak();
    const RunBytes start = MeasureRun({});
    RunBytes took;
    // A user's mistake is told once its run is gone: the form its hint shows is read back by runs
    // of its own.
    bool mistake = false;
    Run::Hint hint;
    std::vector<std::string> alsoRefused;
    // What the refused run made of the values given, for the value to try.
    SeenGiven seen;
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
            mistake = true;
            hint = run.Hinted();
            alsoRefused = Texts(Refusals(run));
        };
        if (!run.Apply(opts, error)) {
            if (run.Malformed()) {
                mistaken();
            } else {
                took = MeasureRun(start);
                refusals = Refusals(run, &bound, &heldBy);
                if (refusals.empty()) mistaken();
                else if (!command.check) seen = SeenIn(run, opts, true);
            }
        } else {
            const bool executed = run.Execute(opts.level, opts.context, &error);
            // What the run took, before the host's own work adds to it.
            took = MeasureRun(start);
            if (!executed && (run.Malformed() || Refusals(run).empty())) {
                mistaken();
            } else if (command.check) {
                // A try's command is told by its status alone.
                refusals = Refusals(run);
                failures = FailedPasses(run);
            } else {
                // What the host does with the run is its own work: a run that filled the ceiling is
                // still warned of, listed and reported, never ended by an allocation refused to the host.
                OutsideCeiling lifted;
                // Before the listing, so that a reader sees them first; they change no status.
                for (const std::string& w : ValueWarnings(run, opts)) message("warning: " + w);
                if (!run.Unsettled().empty())
                    message("warning: the assignments did not settle in " + std::to_string(Run::kSettleRuns) + " runs: " +
                            run.Unsettled() + " still changes");
                // Known before the listing: a refused run's listing is cut.
                refusals = Refusals(run, &bound, &heldBy);
                if (!refusals.empty()) seen = SeenIn(run, opts, true);
                if (refusals.empty()) {
                    run.Listing(residuals, listing);
                } else {
                    CutListing cut(listing);
                    run.Listing(residuals, std::ref(cut));
                    const std::string left = cut.Finish();
                    if (!left.empty()) message(left);
                }
                failures = FailedPasses(run);
            }
        }
    }
    if (command.check) return mistake ? 2 : !refusals.empty() ? 3 : !failures.empty() ? 4 : 0;
    if (mistake) {
        message(HintTold(factory, model, opts, hint, error));
        for (const std::string& r : alsoRefused) message(r);
        return 2;
    }
    // The refused run is gone: the runs that look for a value to try have the ceiling to themselves.
    Tried tried;
    if (!refusals.empty())
        tried = Suggestion(bound, heldBy, took, opts, factory, model, command, seen);
    // What could not be allocated (a size past the ceiling) or journalled, then why a pass failed:
    // the listing shows the rest. A refused size usually makes passes fail too, so it decides the
    // status and comes first: the failures are what follows from it, and so is a user value that
    // did not hold.
    for (const Said& r : refusals) message(Text(r, &tried));
    if (!error.empty()) message(error);
    for (const std::string& f : failures) message(f);
    if (refusals.empty()) return !failures.empty() ? 4 : 0;
    // Last, where a reader past the listing looks first.
    // A try is a command the host saw list; none other is given.
    if (!tried.note.empty() && tried.confirmed) message(tried.note);
    if (!tried.line.empty() && (tried.confirmed || tried.noValue)) message(tried.line);
    return 3;
}

}  // namespace kt::sim
