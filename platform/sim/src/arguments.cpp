// The host's command line read into the harness's options, so that the host and the checks that
// run its commands in-process read them alike.
#include "ktsim.h"
#include "sim_text.h"
#include "suggest.h"

#include "kt_journal.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace kt::sim {

namespace {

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

// A name the listing could not give back, in double quotes on one line: true (and error) for one
// holding a control character or a double quote.
bool NameRefused(const std::string& name, const std::string& what, std::string& error)
{
    const char* fault = UnlistedBy(name);
    if (fault) error = std::string("a name holds ") + fault + " in " + what + ": " + Shown(name);
    return fault != nullptr;
}

// A list of component or connection names, each once, trimmed of surrounding blanks; false (and
// error) for an empty name (an empty text too), one holding a double quote or a control character
// (the listing could not be read back), or a name given twice. Twice means in any letter case: the
// runtime's sets compare so, and would merge the two without a word.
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
        if (NameRefused(name, what, error)) return false;
        if (!AddOnce(out, name, what, error)) return false;
        i = j + 1;
    }
    return true;
}

// NAME=VALUE split at the first '=' outside quotes (a path may hold quoted indices with '=' inside),
// the name trimmed of the blanks around it as the value is; false when there is no '=' or no name.
bool SplitAssign(const std::string& s, std::string& lhs, std::string& rhs)
{
    bool quoted = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '"') quoted = !quoted;
        else if (s[i] == '=' && !quoted) {
            lhs = Trimmed(s.substr(0, i));
            rhs = s.substr(i + 1);
            return !lhs.empty();
        }
    }
    return false;
}

// The component-list options the library's classes read.
const char* const kListOptions[] = {"CATA-ATT", "CATALYST", "CHEMISTRY", "KBASE", "POLY-ATT",
                                    "POLYMER",  "SEGMENTS", "SITES",     "TRUE-COMP"};

bool AnyClassReads(const std::string& name)
{
    return std::any_of(std::begin(kListOptions), std::end(kListOptions), [&](const char* k) { return SameName(k, name); });
}

// A name the library never reads is most likely mistyped: one warning for each given, the option
// kept all the same; told adds what the class holds by the name of the k-th.
std::vector<std::string> UnreadListOptions(const Options& o, const std::function<std::string(size_t k)>& told = {})
{
    std::vector<std::string> out;
    for (size_t k = 0; k < o.listOptions.size(); ++k)
        if (const std::string& name = o.listOptions[k].first; !AnyClassReads(name))
            out.push_back("no class reads the list option " + name + (told ? told(k) : ""));
    return out;
}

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

const OptionRow* FindOption(const std::string& name)
{
    for (const OptionRow& o : kOptionRows)
        if (name == o.name) return &o;
    return nullptr;
}

std::string Form(const OptionRow& o) { return std::string(o.name) + (*o.form ? " " : "") + o.form; }

bool Refuse(std::string& error, const std::string& message)
{
    error = message;
    return false;
}

}  // namespace

std::string ShellWord(const std::string& w)
{
    const bool plain = !w.empty() && w.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_,.:=+-/@%") ==
                                         std::string::npos;
    if (plain) return w;
    std::string out = "'";
    for (char c : w) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

namespace {

// The host's options take their value from the next word; a word that is one of the options is
// the value left out, not the value.
bool IsOption(const std::string& w) { return FindOption(w) || w == "-h"; }

bool TakesList(const std::string& option) { return option == "--components" || option == "--connect"; }

// The words from one on that the shell may have split off a value at its blanks: up to the next
// option, or anything written as one.
std::vector<std::string> SplitOff(const std::vector<std::string>& args, size_t from)
{
    std::vector<std::string> out;
    for (size_t k = from; k < args.size() && !IsOption(args[k]) && args[k].rfind("--", 0) != 0; ++k) out.push_back(args[k]);
    return out;
}

// An option and its value as a hint shows them, one word each as it is typed; mended, where given,
// gets the two words as the shell hands them on.
std::string Shows(const std::string& option, const std::string& value, std::vector<std::string>* mended)
{
    if (mended) mended->insert(mended->end(), {option, value});
    return option + " " + Shown(ShellWord(value));
}

// An option with a value and the words split off it made one word again, as it is typed: a list's
// names joined by commas, any other value's words by a blank, and quoted.
std::string Rejoined(const std::string& option, std::string value, const std::vector<std::string>& words,
                     std::vector<std::string>* mended = nullptr)
{
    const bool list = TakesList(option);
    for (const std::string& w : words) {
        if (!list) value += ' ';
        else if (!value.empty() && value.back() != ',' && !w.empty() && w.front() != ',') value += ',';
        value += w;
    }
    return Shows(option, value, mended);
}

// Whether an option gives an item its value (--set, --value): a number there may carry a unit.
bool GivesItem(const std::string& option) { return option == "--set" || option == "--value"; }

// A value's words joined at blanks, as they were typed before the shell split them.
std::string Spaced(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// A word's NAME= as it is typed, up to the first '=' outside quotes; empty for a word with no
// name before an '=' or no '='.
std::string NamePart(const std::string& w)
{
    std::string lhs, rhs;
    return SplitAssign(w, lhs, rhs) ? w.substr(0, w.size() - rhs.size()) : std::string();
}

// Where the host can tell it, what the model holds at a path (at: one of the kinds below; null for
// nothing there, or where it cannot tell) and whether its class reads a list option (reads).
struct Known {
    std::function<const char*(const std::string& path)> at;
    std::function<bool(const std::string& name)> reads;
};
const char kInteger[] = "an integer", kReal[] = "a real", kSet[] = "a set", kPort[] = "a port", kItem[] = "an item";

bool IsKind(const char* kind, const char* what) { return kind && std::strcmp(kind, what) == 0; }
// A number the item holds, as a message names it ("an integer", "a real"); null for none.
const char* NumberIn(const char* kind) { return IsKind(kind, kInteger) || IsKind(kind, kReal) ? kind : nullptr; }
const char* KindOf(const Known& kind, const std::string& path) { return kind.at ? kind.at(path) : nullptr; }
bool ClassReads(const Known& kind, const std::string& name) { return kind.reads && kind.reads(name); }

// One item a user most likely meant among words given as one value: the option it goes under, the
// word that begins it, the values of the words after it that repeat its NAME= (the shell's expansion
// of an unquoted set: NAME={A,B} reaches the host as NAME=A NAME=B) and the plain words after
// those. A set written whole (closed) takes neither.
struct Piece {
    std::string option, name, first;
    bool closed = false;
    std::vector<std::string> repeats, plain;
    // The path the item names, without its '='.
    std::string path() const { return name.empty() ? std::string() : Trimmed(name.substr(0, name.size() - 1)); }
};

// The option a NAME=VALUE word after a value of option's is an item of. A component list's names
// take no NAME=: after one, the word is a value that lost its option, an item for --set (a name
// holding an '=' is typed in the list's own word, not split off it). After a connection's value, a
// plain name the host can tell is an item of the model and no port of it is one for --set, as is a
// path (a sub-model's port is none --connect takes); any other stays a connection (a port given
// again joins the names given before). After either, or after a --set, a list option the class
// reads and no port of the model is that list option. After any other value, the word takes the
// value's own option.
// asked gets the names whose answer is the model's.
std::string ItemOption(const std::string& option, const std::string& name, const Known& kind, std::vector<std::string>* asked)
{
    const std::string given = Trimmed(name.substr(0, name.size() - 1));
    if (option == "--list-option") {
        // A name no class reads as a list option, where the model holds an item by it, is that item.
        if (AnyClassReads(given)) return option;
        if (asked) asked->push_back(given);
        const char* k = KindOf(kind, given);
        return k && !IsKind(k, kPort) ? "--set" : option;
    }
    if (option != "--components" && option != "--connect" && option != "--set") return option;
    // Before an item of its name: the class makes its items from the option (NSITES and the set
    // SITES from SITES), and a value given to one of them leaves the others as the option left them.
    if (AnyClassReads(given)) {
        if (asked) asked->push_back(given);
        if (ClassReads(kind, given) && !IsKind(KindOf(kind, given), kPort)) return "--list-option";
    }
    if (option == "--set") return option;
    if (option == "--components") return "--set";
    if (given.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos) return "--set";
    if (asked) asked->push_back(given);
    const char* k = KindOf(kind, given);
    return k && !IsKind(k, kPort) ? "--set" : "--connect";
}

// The words after a value, with a NAME=VALUE the shell split at blanks around its '=' (NAME = VALUE,
// NAME =VALUE, NAME= VALUE) one word again: no list's name is an '=' alone or begins with one, and
// a name that ends with one is no more likely than a value that lost its blank. A word that holds
// an '=' already is joined to nothing: a text may hold one.
std::vector<std::string> AfterValue(const std::vector<std::string>& words)
{
    auto plain = [](const std::string& w) { return !w.empty() && w.find('=') == std::string::npos; };
    std::vector<std::string> out;
    for (size_t k = 0; k < words.size(); ++k) {
        const std::string& w = words[k];
        const bool next = k + 1 < words.size() && plain(words[k + 1]);
        if (!out.empty() && plain(out.back()) && w == "=" && next) out.back() += w + words[++k];
        else if (!out.empty() && plain(out.back()) && w.size() > 1 && w[0] == '=') out.back() += w;
        else if (w.size() > 1 && w.back() == '=' && plain(w.substr(0, w.size() - 1)) && next) out.push_back(w + words[++k]);
        else out.push_back(w);
    }
    return out;
}

// The words as items: a NAME=VALUE word begins an item of its own, under the option ItemOption
// gives it; a word with no '=' is the rest of the item before it, split off at a blank. An option
// whose value takes no NAME= (a component list) reads the plain words after it as more of it.
std::vector<Piece> Pieces(const std::string& option, const std::string& first, const std::vector<std::string>& given,
                          const Known& kind = {}, std::vector<std::string>* asked = nullptr)
{
    const std::vector<std::string> after = AfterValue(given);
    auto piece = [&](const std::string& under, const std::string& w) {
        const OptionRow* o = FindOption(under);
        const std::string name = o && std::strchr(o->form, '=') ? NamePart(w) : "";
        const std::string value = Trimmed(w.substr(name.size()));
        return Piece{under, name, w, value.size() >= 2 && value.front() == '{' && value.back() == '}', {}, {}};
    };
    std::vector<Piece> out{piece(option, first)};
    // The piece the last word went to: a plain word is the rest of it.
    size_t at = 0;
    // A list option named again is a member of the one named before, where that takes one: the
    // second would replace the first, and a hint names each once.
    auto earlier = [&](const std::string& name) {
        for (size_t k = 0; k < out.size(); ++k)
            if (const Piece& q = out[k]; q.option == "--list-option" && !q.closed && q.plain.empty() && !q.name.empty() &&
                                         SameName(q.path(), Trimmed(name.substr(0, name.size() - 1))))
                return k;
        return out.size();
    };
    for (const std::string& w : after) {
        Piece& p = out[at];
        const std::string name = NamePart(w);
        if (!name.empty() && !p.closed && p.plain.empty() && name == p.name) {
            p.repeats.push_back(w.substr(name.size()));
        } else if (!name.empty()) {
            const std::string under = ItemOption(option, name, kind, asked);
            if (const size_t k = under == "--list-option" ? earlier(name) : out.size(); k < out.size()) {
                out[k].repeats.push_back(w.substr(name.size()));
                at = k;
            } else {
                out.push_back(piece(under, w));
                at = out.size() - 1;
            }
        } else {
            p.plain.push_back(w);
        }
    }
    return out;
}

// An item's words after its '=', where they are a set's members: several bare words, for a list
// option (its value is a set) or a --set on an item the host can tell holds one. A text keeps its
// blanks. A set the shell split at its blanks ({A B}) opens at the first word and closes at the
// last; a word quoted whole is one member as typed; a brace or a double quote anywhere else is no
// member's, so none of those words is told members. Each word's members split at its commas;
// empty where the words are no members.
std::vector<std::string> Members(const Piece& p, const Known& kind)
{
    if (p.closed || !p.repeats.empty() || p.plain.empty() || p.name.empty()) return {};
    if (p.option != "--list-option" && !(p.option == "--set" && IsKind(KindOf(kind, p.path()), kSet))) return {};
    std::vector<std::string> words{Trimmed(p.first.substr(p.name.size()))};
    words.insert(words.end(), p.plain.begin(), p.plain.end());
    if (!words.front().empty() && words.front().front() == '{') words.front().erase(0, 1);
    if (!words.back().empty() && words.back().back() == '}') words.back().pop_back();
    std::vector<std::string> members;
    for (const std::string& w : words) {
        if (const std::string t = Trimmed(w); t.size() >= 2 && t.front() == '"' && t.back() == '"' &&
                                              t.find('"', 1) == t.size() - 1) {
            members.push_back(t);
            continue;
        }
        if (w.find_first_of("{}\"") != std::string::npos) return {};
        for (size_t i = 0; i <= w.size();) {
            size_t j = w.find(',', i);
            if (j == std::string::npos) j = w.size();
            if (const std::string m = Trimmed(w.substr(i, j - i)); !m.empty()) members.push_back(m);
            i = j + 1;
        }
    }
    return members;
}

// An item as one word after its option, as it is typed. A set takes no word after its brace: those
// are left out of it, in stray.
std::string OneWord(const Piece& p, std::vector<std::string>& stray, const Known& kind = {}, std::vector<std::string>* mended = nullptr)
{
    const std::string& option = p.option;
    if (!p.repeats.empty() && !TakesList(option) && NumberIn(KindOf(kind, p.path()))) {
        stray.insert(stray.end(), p.plain.begin(), p.plain.end());
        return Shows(option, p.first, mended);
    }
    if (p.closed) {
        stray.insert(stray.end(), p.plain.begin(), p.plain.end());
        return Shows(option, p.first, mended);
    }
    if (const std::vector<std::string> members = Members(p, kind); !members.empty()) {
        std::string set;
        for (const std::string& m : members) set += (set.empty() ? "" : ",") + m;
        return Shows(option, p.name + "{" + set + "}", mended);
    }
    if (p.repeats.empty()) return Rejoined(option, p.first, p.plain, mended);
    if (TakesList(option)) {
        std::string list = p.first;
        for (const std::string& r : p.repeats) list += "," + r;
        return Rejoined(option, list, p.plain, mended);
    }
    std::string set = p.name + "{" + p.first.substr(p.name.size());
    for (const std::string& r : p.repeats) set += "," + r;
    stray.insert(stray.end(), p.plain.begin(), p.plain.end());
    return Shows(option, set + "}", mended);
}

// The items, each as one word after its option, one blank apart.
std::string OneWords(const std::vector<Piece>& pieces, std::vector<std::string>& stray, const Known& kind = {},
                     std::vector<std::string>* mended = nullptr)
{
    std::string items;
    for (const Piece& p : pieces) items += (items.empty() ? "" : " ") + OneWord(p, stray, kind, mended);
    return items;
}

// The paths of items for --set whose form is what the model holds there: a set bash expanded (for
// an item that holds a number) and several words (members, for one that holds a set).
void AskPaths(const std::vector<Piece>& pieces, std::vector<std::string>* asked)
{
    if (!asked) return;
    for (const Piece& p : pieces)
        if (p.option == "--set" && !p.name.empty() && (!p.repeats.empty() || (!p.closed && !p.plain.empty()))) asked->push_back(p.path());
}

// Words a set is followed by, which none of its members are, named plainly.
std::string StrayNote(const std::vector<std::string>& stray)
{
    if (stray.empty()) return "";
    return "; " + Shown(Spaced(stray)) + " after the set " + (stray.size() == 1 ? "is a word of its own" : "are words of their own");
}

// The items as a hint shows them, each one word after its option, then the words a set is followed
// by; asked gets the paths whose form is what the model holds there (ports, the names Pieces asked
// after a connection).
std::string HintedItems(const std::vector<Piece>& pieces, const std::vector<std::string>& ports, const Known& kind,
                        std::vector<std::string>* asked, std::vector<std::string>* mended)
{
    if (asked) asked->insert(asked->end(), ports.begin(), ports.end());
    AskPaths(pieces, asked);
    std::vector<std::string> stray;
    const std::string items = OneWords(pieces, stray, kind, mended);
    return items + StrayNote(stray);
}

// What several items are told: each takes its own option; a list that was several words too is
// told so first.
std::string EachItsOption(const std::vector<Piece>& pieces)
{
    const Piece& list = pieces.front();
    const bool rejoined = TakesList(list.option) && (!list.plain.empty() || !list.repeats.empty());
    return rejoined ? "a list is one word, its names split by commas, and each value takes its own option: "
                    : "each value takes its own option: ";
}

// A malformed option is shown with the form it takes. A NAME=VALUE given as NAME VALUE is shown
// joined, from the words after it, as the items they are (SplitValue's); a number with a unit is
// not, as the host would refuse it joined.
std::string Malformed(const std::string& option, const char* given, std::vector<std::string> after = {},
                      std::vector<std::string>* mended = nullptr, const Known& kind = {}, std::vector<std::string>* asked = nullptr)
{
    const OptionRow* o = FindOption(option);
    std::string form = o ? " (the form is " + Form(*o) : "";
    if (o && given && !std::strchr(given, '=') && std::strchr(o->form, '=')) {
        // NAME =VALUE and NAME = VALUE are the same slip.
        if (!after.empty() && !after[0].empty() && after[0][0] == '=') after[0].erase(0, 1);
        if (!after.empty() && after[0].empty()) after.erase(after.begin());
        if (!after.empty()) {
            std::vector<std::string> ports;
            const std::vector<Piece> pieces =
                Pieces(option, given + ("=" + after[0]), std::vector<std::string>(after.begin() + 1, after.end()), kind, &ports);
            const Piece& first = pieces.front();
            if (GivesItem(option) && NumberWithUnit(Trimmed(first.first.substr(first.name.size()) + " " + Spaced(first.plain)))) {
                form += "; " + UnitNote(Trimmed(given));
            } else {
                form += (pieces.size() > 1 ? ", one word each: " : ", one word: ") + HintedItems(pieces, ports, kind, asked, mended);
            }
        }
    }
    if (o) form += ")";
    return given ? "malformed " + option + ": " + Shown(given) + form : option + " needs a value" + form;
}

// A value the shell split into words, the first of them the value read and the others after it: the
// word that may not stand, and the items the user most likely meant, each as one word with its option
// (a set quoted, a list's names joined by commas). A number followed by a unit is told that no unit
// is read, as joined it would be refused for it. asked gets the paths whose form is what the model
// holds there.
std::string SplitValue(const std::string& option, const std::string& value, const std::vector<std::string>& after,
                       const Known& kind, std::vector<std::string>* asked, std::vector<std::string>* mended)
{
    const std::string word = "unknown option: " + Shown(after.front()) + " (";
    const std::vector<Piece> pieces = Pieces(option, value, after, kind, asked);
    // A current value is a number: it takes no set to show.
    const bool anySet = std::any_of(pieces.begin(), pieces.end(), [](const Piece& p) { return !p.repeats.empty(); });
    if (anySet && option == "--value") return word.substr(0, word.size() - 2);
    for (const Piece& p : pieces) {
        const std::string given = Trimmed(p.first.substr(p.name.size()) + " " + Spaced(p.plain));
        if (GivesItem(p.option) && !p.name.empty() && p.repeats.empty() && !p.plain.empty() && NumberWithUnit(given))
            return "malformed value for " + p.path() + ": " + Shown(given) + " (" + UnitNote(p.path()) + ")";
    }
    const std::string items = HintedItems(pieces, {}, kind, asked, mended);
    // An item the shell's expansion made a set of that holds one number, where the host can tell:
    // told so, with its first value.
    std::string number;
    for (const Piece& p : pieces)
        if (const char* k = p.repeats.empty() || p.option != "--set" ? nullptr : NumberIn(KindOf(kind, p.path())); k && number.empty())
            number = p.path() + " is " + k + " and takes no set, one value: ";
    const Piece& only = pieces.front();
    // One explanation: the one for the word the message names, which is either the first item's
    // value again (a number's) or the rest of the words, each an item of its own.
    const bool numberNamed =
        !number.empty() && !only.repeats.empty() && only.option == "--set" && NumberIn(KindOf(kind, only.path()));
    const std::string form = numberNamed                            ? number
                             : pieces.size() > 1                    ? EachItsOption(pieces)
                             : TakesList(option)                    ? "a list is one word, its names split by commas: "
                             : !Members(only, kind).empty()         ? "a set is one word, quoted, its members split by commas: "
                             : only.closed || !only.repeats.empty() ? "a set is one word, quoted: "
                                                                    : "a value with blanks is one word, quoted: ";
    return word + form + items + ")";
}

// Options given before the class: the class comes first, and where a word that no option takes
// is there, it is the class, shown in its place.
std::string ClassComesFirst(const std::vector<std::string>& args, std::vector<std::string>& mended)
{
    size_t at = args.size();
    for (size_t i = 0; i < args.size() && at == args.size(); ++i) {
        const OptionRow* o = FindOption(args[i]);
        if (o && *o->form) ++i;
        else if (!o && !args[i].empty() && args[i][0] != '-') at = i;
    }
    if (at == args.size()) return "no class given: the class comes first, before the options";
    mended.push_back(args[at]);
    for (size_t i = 0; i < args.size(); ++i)
        if (i != at) mended.push_back(args[i]);
    std::string line = "the class comes first: modelhost";
    for (const std::string& w : mended) line += " " + ShellWord(w);
    return line;
}

char Folded(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Edits (a letter left out, added, changed, or two swapped) from one name to the other, in any
// letter case.
size_t Edits(const std::string& a, const std::string& b)
{
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = Folded(a[i - 1]) == Folded(b[j - 1]);
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && Folded(a[i - 1]) == Folded(b[j - 2]) && Folded(a[i - 2]) == Folded(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// The letters of a that b keeps in order: among names as near, the one that keeps more of what
// was typed is the likelier (PIPE_CD2 is PIPE_CDP2 with a letter left out more than PIPE_CDP).
size_t Kept(const std::string& a, const std::string& b)
{
    std::vector<std::vector<size_t>> l(a.size() + 1, std::vector<size_t>(b.size() + 1, 0));
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j)
            l[i][j] = Folded(a[i - 1]) == Folded(b[j - 1]) ? l[i - 1][j - 1] + 1 : std::max(l[i - 1][j], l[i][j - 1]);
    return l[a.size()][b.size()];
}

}  // namespace

// A third of the name at most, one letter in a short one; those as near as the nearest.
std::vector<std::string> Nearest(const std::vector<std::string>& names, const std::string& typed)
{
    const size_t limit = std::max<size_t>(1, typed.size() / 3);
    struct Near {
        size_t edits, kept;
        std::string name;
    };
    std::vector<Near> near;
    for (const std::string& c : names) {
        // Lengths that differ by more than the limit are farther apart than it, however long.
        if ((c.size() > typed.size() ? c.size() - typed.size() : typed.size() - c.size()) > limit) continue;
        if (const size_t e = Edits(typed, c); e <= limit) near.push_back({e, Kept(typed, c), c});
    }
    std::sort(near.begin(), near.end(), [](const Near& x, const Near& y) {
        return x.edits != y.edits ? x.edits < y.edits : x.kept != y.kept ? x.kept > y.kept : x.name < y.name;
    });
    near.erase(std::unique(near.begin(), near.end(), [](const Near& x, const Near& y) { return x.name == y.name; }), near.end());
    std::vector<std::string> out;
    for (const Near& n : near) {
        if (n.edits != near.front().edits || out.size() == 4) break;
        out.push_back(n.name);
    }
    return out;
}

namespace {

std::string Joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// An option that is none of the host's, with the nearest of them where one is a slip away.
std::string UnknownOption(const std::string& given)
{
    std::vector<std::string> options;
    for (const OptionRow& o : kOptionRows) options.push_back(o.name);
    // What stands before an '=' is the option typed; what follows, its value.
    const std::vector<std::string> near = Nearest(options, given.substr(0, given.find('=')));
    const std::string message = "unknown option: " + Shown(given);
    return near.empty() ? message : message + " (the nearest: " + Joined(near) + ")";
}

}  // namespace

std::string UnknownModel(const std::vector<std::string>& classes, const std::string& model)
{
    const std::string message = "unknown model: " + Shown(model);
    const std::vector<std::string> near = Nearest(classes, model);
    if (near.empty()) return message;
    return message + (near.size() == 1 ? " (the nearest class: " : " (the nearest classes: ") + Joined(near) + ")";
}

std::string SetEndsAtBrace(const std::string& option, const std::string& what, const std::string& set, const std::string& rest,
                           std::vector<std::string>* mended)
{
    // The words the shell would have made of what follows, a quoted or braced blank kept in its word.
    std::vector<std::string> words;
    std::string w;
    bool quoted = false;
    int depth = 0;
    for (char c : rest + " ") {
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == '{') ++depth;
        else if (!quoted && c == '}' && depth > 0) --depth;
        if (!quoted && !depth && std::isspace(static_cast<unsigned char>(c))) {
            if (!w.empty()) words.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    const std::vector<Piece> pieces = Pieces(option, set, words);
    std::vector<std::string> stray;
    const std::string items = OneWords(pieces, stray, {}, mended);
    const std::string head = "the set for " + what + " ends at its brace, and ";
    if (pieces.size() == 1)
        return head + Shown(Spaced(stray)) + " after it " + (stray.size() == 1 ? "is a word of its own: " : "are words of their own: ") + items;
    return head + "what follows it is a word of its own: " + items + StrayNote(stray);
}

namespace {

// What a hint or a warning asks of the class (what it holds at a path, whether it reads a list
// option, whether the host takes a form shown) does not depend on how many elements it makes: at
// the sizes given, asking would cost what the user's own run costs, once for each thing asked. A
// count given past a few is read at a few, as is a set of integers, with room left for every
// element a path given names (and one more: an array may run to its count less one).
constexpr long long kFew = 3;

// The largest integer index among the path's segments (`SECTION(5).X` names 5); 0 for none.
long long LargestIndex(const std::string& path)
{
    long long largest = 0;
    bool quoted = false;
    size_t open = std::string::npos;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (path[i] == '(') open = i;
        else if (path[i] == ')' && open != std::string::npos) {
            for (const std::string& index : Words(path.substr(open + 1, i - open - 1), ",")) {
                int v = 0;
                if (ReadInteger(index, v)) largest = std::max<long long>(largest, v);
            }
            open = std::string::npos;
        }
    }
    return largest;
}

// A count, or a set of integers, read at no more than n (elements); any other text as it is. A
// list option's count may stand in braces (`SITES={7000}`).
std::string AtMost(const std::string& text, long long n, bool listOption)
{
    int v = 0;
    if (ReadInteger(text, v)) return v > n ? std::to_string(n) : text;
    const std::string t = Trimmed(text);
    if (t.size() < 3 || t.front() != '{' || t.back() != '}') return text;
    const std::string items = t.substr(1, t.size() - 2);
    if (listOption && ReadInteger(items, v)) return v > n ? "{" + std::to_string(n) + "}" : text;
    std::vector<std::pair<long long, long long>> ranges;
    if (!ReadIntRanges(items, ranges)) return text;
    std::string out;
    long long left = n, all = 0;
    for (const auto& [first, last] : ranges) {
        all += last - first + 1;
        if (left <= 0) continue;
        const long long end = std::min(last, first + left - 1);
        out += (out.empty() ? "" : ",") + std::to_string(first) + (end > first ? ":" + std::to_string(end) : "");
        left -= end - first + 1;
    }
    return all > n ? "{" + out + "}" : text;
}

// The elements a count read at a few leaves: room for those the values' paths (and also) name.
long long Few(const Options& o, const std::vector<std::string>& also = {})
{
    long long largest = 0;
    for (const std::string& p : also) largest = std::max(largest, LargestIndex(p));
    for (const auto* given : {&o.sets, &o.values})
        for (const auto& value : *given) largest = std::max(largest, LargestIndex(value.first));
    return std::max(kFew, largest + 1);
}

// The options as a run just made asks with them: counts and sets of integers read at n. A value
// goes down where its item holds an integer or a set as the class makes it, or where its path
// names nothing yet (an element's, which the sizes make); a real keeps its value, which may be a
// spacing.
Options Small(const Run& run, Options o, long long n)
{
    for (auto* given : {&o.sets, &o.values})
        for (auto& [path, text] : *given) {
            std::string missing;
            const KT_VarParamProp* item = ValueTargetOf(run.Resolve(path, missing));
            if (!item || item->Raw().ValueType() == XRValue::TInteger || item->Raw().IsSet()) text = AtMost(text, n, false);
        }
    for (auto& option : o.listOptions) option.second = AtMost(option.second, n, true);
    return o;
}

// Whether any count or set of integers given is past n: where none is, the options read at n are
// the options as given.
bool AnyPast(const Options& o, long long n)
{
    for (const auto* given : {&o.sets, &o.values})
        for (const auto& value : *given)
            if (AtMost(value.second, n, false) != value.second) return true;
    return std::any_of(o.listOptions.begin(), o.listOptions.end(),
                       [&](const auto& option) { return AtMost(option.second, n, true) != option.second; });
}

std::function<void(double)>& AskingWatcher()
{
    static std::function<void(double)> each;
    return each;
}

// The most an asking run holds is its own, told once it is gone to a test that watches; the peak
// is then as the user's run left it (or as it will find it): the figures the host reports are that
// run's alone.
struct OwnPeak {
    long long before = kt::GetAllocStats().peakBytes;
    OwnPeak() { kt::ResetAllocationPeak(); }
    ~OwnPeak()
    {
        if (AskingWatcher()) AskingWatcher()(HeldAtMost());
        kt::RestoreAllocationPeak(before);
    }
    OwnPeak(const OwnPeak&) = delete;
    OwnPeak& operator=(const OwnPeak&) = delete;
};

// A run a hint or a warning makes to ask the class something.
struct AskingRun : private OwnPeak {
    Run run;
    AskingRun(FactoryFn factory, const std::string& model) : run(factory, model) {}
};

// The list options among names that the class, run with these options, reads: given one, an item
// of the run (of a sub-model, a structure) holds a value made from it, the option's own origin.
// One run asks of them all, each given one member, which is enough to be read: what it sizes stays
// small, as do the sizes given.
std::vector<std::string> ListOptionsRead(FactoryFn factory, const std::string& model, const Options& opts,
                                         const std::vector<std::string>& names)
{
    std::vector<std::string> read;
    if (names.empty()) return read;
    AskingRun asking(factory, model);
    Run& run = asking.run;
    if (!run.Model()) return read;
    Options o = Small(run, opts, Few(opts));
    // A name asked twice (words that repeat it, in any letter case) is given once: the last of a
    // name would hold, and the origin would name it alone.
    std::vector<std::string> asked;
    for (const std::string& name : names)
        if (std::none_of(asked.begin(), asked.end(), [&](const std::string& a) { return SameName(a, name); })) asked.push_back(name);
    for (const std::string& name : asked) o.listOptions.emplace_back(name, "1");
    std::string ignored;
    if (run.Apply(o, ignored)) run.Execute(o.level, o.context, &ignored);
    // Many values share an origin: each is read once. An item the user locked keeps its value, and
    // the class's refused statement what it read to make it (NSITES given beside SITES).
    std::vector<bool> seen(256, false);
    std::vector<std::string> from;
    for (const ModelRun& m : run.Models())
        Walk(m.model, [&](KT_Containable* obj) {
            const auto* p = dynamic_cast<KT_VarParamProp*>(obj);
            if (!p) return;
            for (const unsigned char origin : {p->Raw().Origin(), p->Locked() ? kt::RefusedOrigin(p) : static_cast<unsigned char>(0)}) {
                if (!origin || seen[origin]) continue;
                seen[origin] = true;
                for (std::string& w : Words(kt::OriginText(origin), "\n")) from.push_back(std::move(w));
            }
        });
    for (const std::string& name : names)
        if (std::any_of(asked.begin(), asked.end(), [&](const std::string& a) {
                return SameName(a, name) && std::find(from.begin(), from.end(), a + "=1") != from.end();
            }))
            read.push_back(name);
    return read;
}

// The arguments read again where a split value's hint depends on what the model holds at a path
// once the options before it are applied (Known's kinds), or on the list options its class reads:
// the message, and what the reading gave (again).
std::string SplitSetsRead(FactoryFn factory, const std::vector<std::string>& args, const HostArguments& given,
                          const std::string& error, HostArguments& again)
{
    again = given;
    if (given.hintPaths.empty() || !factory) return error;
    std::vector<std::pair<std::string, const char*>> kinds;
    {
        // What the items hold once the options before the split value are applied and the
        // assignments ran: an array's element is made by them.
        AskingRun asking(factory, given.model);
        Run& run = asking.run;
        if (!run.Model()) return error;
        const Options o = Small(run, given.options, Few(given.options, given.hintPaths));
        std::string applied;
        if (run.Apply(o, applied)) run.Execute(o.level, o.context, &applied);
        for (const std::string& path : given.hintPaths) {
            std::string missing;
            KT_Containable* obj = run.Resolve(path, missing);
            KT_VarParamProp* prop = ValueTargetOf(obj);
            const bool port = dynamic_cast<KT_PortType*>(obj) != nullptr;
            const char* kind = !obj ? nullptr : port ? kPort : kItem;
            if (!port && prop && !prop->AsMatrix()) {
                const unsigned short t = prop->Raw().ValueType();
                kind = t == XRValue::TInteger || t == XRValue::TSpec ? kInteger
                       : t == XRValue::TReal                         ? kReal
                       : prop->Raw().IsSet()                         ? kSet
                                                                     : kItem;
            }
            kinds.emplace_back(path, kind);
        }
    }
    std::vector<std::string> asked;
    for (const std::string& path : given.hintPaths)
        if (AnyClassReads(path)) asked.push_back(path);
    const std::vector<std::string> read = ListOptionsRead(factory, given.model, given.options, asked);
    HostArguments reread;
    std::string told;
    const bool taken = ReadHostArguments(
        args, reread, told,
        [&](const std::string& path) -> const char* {
            for (const auto& [p, k] : kinds)
                if (p == path) return k;
            return nullptr;
        },
        [&](const std::string& name) { return std::find(read.begin(), read.end(), name) != read.end(); });
    if (taken) return error;
    again = std::move(reread);
    return told;
}

// Whether the run was refused an allocation (or a journal entry) anywhere on the way: its error is
// then the ceiling's, not the words'.
bool AnyRefused()
{
    const auto& events = GetJournal().events;
    return std::any_of(events.begin(), events.end(), [](const Event& e) { return e.refusal() != nullptr; });
}

// What the host ends with status 2 for, given the class and these options: applied and run as the
// host runs them; empty where it takes them. check, where given, is asked of the run once it took them.
// few, where given, is what the run reads counts and sets of integers at (Small).
std::string Mistaken(FactoryFn factory, const std::string& model, const Options& given,
                     const std::function<std::string(const Run&)>& check = {}, long long few = 0)
{
    AskingRun asking(factory, model);
    Run& run = asking.run;
    if (!run.Model()) return "model " + model + " could not be created";
    const Options o = few > 0 ? Small(run, given, few) : given;
    std::string error;
    const bool applied = run.Apply(o, error);
    const bool executed = applied && run.Execute(o.level, o.context, &error);
    if (!executed) return run.Malformed() || !AnyRefused() ? error : "";
    return check ? check(run) : "";
}

// A set of those from the one at from, to, given to an item that holds one text: the whole of it,
// braces and all, would be its text.
std::string OneText(const Run& run, const Options& o, size_t from, size_t to)
{
    const std::vector<KT_VarParamProp*>& targets = run.LockedTargets();
    for (size_t k = from; k < to && k < o.sets.size() && k < targets.size(); ++k) {
        const auto& [path, value] = o.sets[k];
        const std::string t = Trimmed(value);
        if (!targets[k] || targets[k]->Raw().ValueType() != XRValue::TText || t.size() < 2 || t.front() != '{' || t.back() != '}')
            continue;
        return path + " is a text and takes no set: " + Shown(t) + " would be its one text";
    }
    return "";
}

// The one reading back of a hint, once its words read as a command line: the mended options run as
// the host runs them, the sets from the one at from, to (the mended ones), checked to give their
// items what the words meant. What they are refused for; empty where they are taken, or where before
// (the options without the mended ones, where there are any) is refused too: that fault is theirs,
// told once the hint is followed.
std::string MendedRefused(FactoryFn factory, const std::string& model, const Options& mended, size_t from, size_t to,
                          const Options* before)
{
    auto refusedAt = [&](long long few) {
        const std::string refused =
            Mistaken(factory, model, mended, [&](const Run& run) { return OneText(run, mended, from, to); }, few);
        if (refused.empty() || (before && !Mistaken(factory, model, *before, {}, few).empty())) return std::string();
        return refused;
    };
    // Read back at a few of the sizes given, room left for the elements the paths name: whether the
    // host takes a form does not depend on how many elements the class makes. A refusal is told in
    // the words given: one that quotes a value read lower changes with it, and is told from runs at
    // the sizes given.
    const long long few = Few(mended);
    const std::string refused = refusedAt(few);
    if (refused.empty() || !(AnyPast(mended, few) || (before && AnyPast(*before, few))) || refused == refusedAt(few + 1))
        return refused;
    return refusedAt(0);
}

// A set or a value as given, and which.
struct Valued {
    bool lock;
    std::pair<std::string, std::string> value;
};

// The sets and values in the order the run applies them: each value after the sets given before it.
std::vector<Valued> InOrder(const Options& o)
{
    std::vector<Valued> out;
    size_t j = 0;
    for (size_t k = 0; k < o.sets.size(); ++k) {
        for (; j < o.values.size() && j < o.setsBefore.size() && o.setsBefore[j] <= k; ++j) out.push_back({false, o.values[j]});
        out.push_back({true, o.sets[k]});
    }
    for (; j < o.values.size(); ++j) out.push_back({false, o.values[j]});
    return out;
}

void PutInOrder(Options& o, const std::vector<Valued>& given)
{
    o.sets.clear();
    o.values.clear();
    o.setsBefore.clear();
    for (const Valued& v : given) {
        if (!v.lock) o.setsBefore.push_back(o.sets.size());
        (v.lock ? o.sets : o.values).push_back(v.value);
    }
}

}  // namespace

std::string SplitSetsTold(FactoryFn factory, const std::vector<std::string>& args, const HostArguments& given,
                          const std::string& error)
{
    HostArguments again;
    return SplitSetsRead(factory, args, given, error, again);
}

std::string HintTold(const Library& lib, const std::vector<std::string>& args, const HostArguments& given, const std::string& error)
{
    std::string name = given.model;
    HostArguments hint;
    const std::string message = SplitSetsRead(ClassFactory(lib, name), args, given, error, hint);
    if (hint.hinted.empty()) return message;
    // The mended words as the host reads a command line, then as their items take them.
    HostArguments mended;
    std::string refused;
    if (!ReadHostArguments(hint.hinted, mended, refused)) return refused;
    // The words before the slip: what the hint mends comes after them.
    HostArguments before;
    std::string ignored;
    const std::vector<std::string> words(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(hint.hintedFrom));
    const bool prefix = hint.hintedFrom > 0 && ReadHostArguments(words, before, ignored);
    FactoryFn factory = ClassFactory(lib, mended.model);
    // A class it has not is a fault of the words before the slip, where there are any.
    if (!factory) return prefix ? message : UnknownModel(lib.ClassNames(), mended.model);
    for (auto& structure : mended.options.structures) ClassFactory(lib, structure.second);
    for (auto& structure : before.options.structures) ClassFactory(lib, structure.second);
    refused = MendedRefused(factory, mended.model, mended.options, prefix ? before.options.sets.size() : 0, mended.options.sets.size(),
                            prefix ? &before.options : nullptr);
    return refused.empty() ? message : refused;
}

std::vector<std::string> WarningsTold(FactoryFn factory, const std::string& model, const Options& opts)
{
    const std::vector<std::string> unread = UnreadListOptions(opts);
    std::vector<bool> item(opts.listOptions.size(), false);
    if (!factory || unread.empty()) return unread;
    {
        // One the class declares, as the factory makes it (a run refused at the ceiling would not
        // tell an unknown item), that takes the option's value: one run asks of them all.
        AskingRun asking(factory, model);
        Run& run = asking.run;
        if (!run.Model()) return unread;
        for (size_t k = 0; k < opts.listOptions.size(); ++k) {
            const auto& [name, text] = opts.listOptions[k];
            std::string missing;
            if (AnyClassReads(name) || !ValueTargetOf(run.Resolve(name, missing))) continue;
            item[k] = run.SetValue(name, AtMost(Trimmed(text), kFew, false), true, missing);
        }
    }
    // Shown where the host takes them in the options' place, as every form a message shows: all of
    // them at once, at a few of the sizes given.
    Options mended = opts;
    mended.listOptions.clear();
    for (size_t k = 0; k < opts.listOptions.size(); ++k) {
        const auto& [name, text] = opts.listOptions[k];
        if (item[k]) mended.sets.emplace_back(name, Trimmed(text));
        else mended.listOptions.push_back(opts.listOptions[k]);
    }
    if (mended.sets.size() == opts.sets.size()) return unread;
    if (!Mistaken(factory, model, mended, {}, Few(mended)).empty()) return unread;
    return UnreadListOptions(opts, [&](size_t k) -> std::string {
        if (!item[k]) return "";
        const auto& [name, text] = opts.listOptions[k];
        return "; " + name + " is an item of " + model + ": " + Shows("--set", name + "=" + Trimmed(text), nullptr);
    });
}

namespace {

// Bare words after a set's brace: the members they hold, split at blanks and commas; empty where
// any holds an '=', a brace or a double quote, as those are items or sets of their own.
std::vector<std::string> BareMembers(const std::string& rest)
{
    if (rest.find_first_of("={}\"") != std::string::npos) return {};
    return Words(rest, " \t,");
}

// A set that ends at its brace before bare words, each a member a set of the class holds once it
// ran without the value (the words are then the set's own, typed past its brace): the hint with
// those inside the braces. No words where it is no such set or the class holds none of them so.
Run::Hint JoinedAtBrace(FactoryFn factory, const std::string& model, const Options& opts, const Run::Hint& hint)
{
    std::vector<Valued> values = InOrder(opts);
    if (hint.listOption ? hint.at >= opts.listOptions.size() : hint.at >= values.size() || !values[hint.at].lock) return {};
    // A copy: the value is taken out of values below.
    const auto [name, text] = hint.listOption ? opts.listOptions[hint.at] : values[hint.at].value;
    const std::string t = Trimmed(text);
    size_t close = 1;
    for (bool quoted = false; close < t.size() && (quoted || t[close] != '}'); ++close)
        if (t[close] == '"') quoted = !quoted;
    if (t.empty() || t.front() != '{' || close + 1 >= t.size()) return {};
    const std::string option = hint.listOption ? "--list-option" : "--set", what = hint.listOption ? "the list option " + name : name;
    const std::string rest = t.substr(close + 1);
    if (SetEndsAtBrace(option, what, name + "=" + t.substr(0, close + 1), rest) != hint.error) return {};
    const std::vector<std::string> members = BareMembers(rest);
    if (members.empty()) return {};
    Options without = opts;
    if (hint.listOption) {
        without.listOptions.erase(without.listOptions.begin() + static_cast<std::ptrdiff_t>(hint.at));
    } else {
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(hint.at));
        PutInOrder(without, values);
    }
    {
        AskingRun asking(factory, model);
        Run& run = asking.run;
        if (!run.Model()) return {};
        // Room for the members too, where they are integers.
        long long room = Few(without);
        for (const std::string& m : members)
            if (int v = 0; ReadInteger(m, v)) room = std::max<long long>(room, v + 1LL);
        without = Small(run, without, room);
        std::string ignored;
        if (run.Apply(without, ignored)) run.Execute(without.level, without.context, &ignored);
        if (!std::all_of(members.begin(), members.end(), [](const std::string& m) { return ClassHolds(m); })) return {};
    }
    std::string set = Trimmed(t.substr(1, close - 1));
    for (const std::string& m : members) set += (set.empty() ? "" : ",") + m;
    Run::Hint joined = hint;
    joined.words.clear();
    joined.error = Shown(Trimmed(rest)) + " after the set for " + what + (members.size() == 1 ? " is a member" : " are members") +
                   " of it, inside its braces: " + Shows(option, name + "={" + set + "}", &joined.words);
    return joined;
}

// A hint made by a run, read back as HintTold tells it.
std::string ReadBack(FactoryFn factory, const std::string& model, const Options& opts, const Run::Hint& hint, const std::string& error)
{
    std::vector<std::string> words{model};
    words.insert(words.end(), hint.words.begin(), hint.words.end());
    HostArguments read;
    std::string refused;
    if (!ReadHostArguments(words, read, refused)) return refused;
    // The mended words in place of the value they mend; of those after it, the ones the run had not
    // come to are left out, as a fault of theirs is none of the hint's.
    Options before = opts, mended = opts;
    size_t hintAt = hint.at, hintReached = hint.reached;
    auto place = [&](auto& out, const auto& all, const auto& in) {
        const size_t at = std::min(hintAt, all.size()), reached = std::min(std::max(hintReached, at + 1), all.size());
        out.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(at));
        out.insert(out.end(), in.begin(), in.end());
        out.insert(out.end(), all.begin() + static_cast<std::ptrdiff_t>(std::min(at + 1, all.size())),
                   all.begin() + static_cast<std::ptrdiff_t>(reached));
    };
    size_t from = 0, to = 0;
    if (hint.listOption) {
        place(before.listOptions, opts.listOptions, std::vector<std::pair<std::string, std::string>>());
        place(mended.listOptions, opts.listOptions, read.options.listOptions);
    } else {
        // The sets mended are the hint's to check; the values the words stand in place of besides
        // are left out with the one at.
        std::vector<Valued> given;
        const std::vector<Valued> all = InOrder(opts);
        for (size_t k = 0; k < all.size(); ++k) {
            if (std::find(hint.also.begin(), hint.also.end(), k) == hint.also.end()) {
                given.push_back(all[k]);
            } else {
                hintAt -= k < hint.at;
                hintReached -= k < hint.reached;
            }
        }
        for (size_t k = 0; k < hintAt && k < given.size(); ++k) from += given[k].lock;
        to = from + read.options.sets.size();
        std::vector<Valued> values;
        place(values, given, std::vector<Valued>());
        PutInOrder(before, values);
        place(values, given, InOrder(read.options));
        PutInOrder(mended, values);
    }
    refused = MendedRefused(factory, model, mended, from, to, &before);
    return refused.empty() ? error : refused;
}

}  // namespace

std::string HintTold(FactoryFn factory, const std::string& model, const Options& opts, const Run::Hint& hint, const std::string& error)
{
    if (hint.words.empty() || hint.error != error) return error;
    // The words as members where the class's sets hold them, unless that form is refused: the
    // words after the set are then words of their own.
    if (const Run::Hint joined = JoinedAtBrace(factory, model, opts, hint); !joined.words.empty())
        if (ReadBack(factory, model, opts, joined, joined.error) == joined.error) return joined.error;
    return ReadBack(factory, model, opts, hint, error);
}

void WatchAskingRuns(std::function<void(double held)> each) { AskingWatcher() = std::move(each); }

std::string HostUsage(std::vector<std::string> classes)
{
    std::string out = std::string("usage: modelhost MODEL [options], MODEL one of the library's classes") +
                      (classes.empty() ? "" : " (below)") + "; options:\n";
    for (const OptionRow& o : kOptionRows) out += std::string("  ") + o.name + (*o.form ? " " : "") + o.form + ": " + o.summary + "\n";
    if (classes.empty()) return out;
    std::sort(classes.begin(), classes.end());
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    out += "classes, in any letter case:\n";
    std::string line;
    for (const std::string& c : classes) {
        if (!line.empty() && line.size() + 1 + c.size() > 98) {
            out += "  " + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + c;
    }
    return out + "  " + line + "\n";
}

bool ReadHostArguments(const std::vector<std::string>& args, HostArguments& out, std::string& error,
                       const std::function<const char*(const std::string& path)>& itemKind,
                       const std::function<bool(const std::string& name)>& readsListOption)
{
    const Known known{itemKind, readsListOption};
    out = HostArguments();
    if (args.empty() || args[0].empty()) return Refuse(error, "no model given");
    if (args[0][0] == '-') return Refuse(error, ClassComesFirst(args, out.hinted));
    out.model = args[0];
    Options& opts = out.options;
    // A hint's form in place of the words from the one at from on (the slip's option): the words
    // before it, then mended.
    std::vector<std::string> mended;
    auto hinted = [&](size_t from) {
        if (mended.empty()) return;
        out.hinted.assign(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(from));
        out.hinted.insert(out.hinted.end(), mended.begin(), mended.end());
        out.hintedFrom = from;
    };
    // Where the component list was given, for the list that joins a second one to it.
    size_t componentsAt = 0;
    // The option whose value was read last, and where: a word after it may have been split off it.
    std::string valueOf;
    size_t valueAt = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The option's value, the next word; none where the line ends or the next word is one of the
        // options (the value left out). word is what stands there, for the message.
        const char* word = nullptr;
        auto next = [&]() -> const char* {
            word = i + 1 < args.size() ? args[i + 1].c_str() : nullptr;
            if (!word || IsOption(word)) return nullptr;
            valueOf = args[i];
            valueAt = ++i;
            return word;
        };
        // What the malformed value is shown with: the words after it, where there is one.
        auto malformed = [&](const char* v) {
            std::string told =
                Malformed(a, word, v ? SplitOff(args, i + 1) : std::vector<std::string>(), &mended, known, &out.hintPaths);
            hinted(i - 1);
            return told;
        };
        // A list that ends at a comma, the next name in the next word (A, B), is one word rejoined;
        // NAME=VALUE words after its names are items of their own, as after any split value.
        auto splitList = [&](const std::string& list, std::vector<std::string>& names) {
            if (SplitList(list, a, names, error)) return true;
            std::vector<std::string> ports;
            const std::vector<Piece> pieces = Pieces(a, args[i], SplitOff(args, i + 1), known, &ports);
            if (!list.empty() && list.back() == ',' && !pieces.front().plain.empty()) {
                error += " (" + std::string(pieces.size() > 1 ? EachItsOption(pieces) : "a list is one word, its names split by commas: ") +
                         HintedItems(pieces, ports, known, &out.hintPaths, &mended) + ")";
                hinted(i - 1);
            }
            return false;
        };
        const size_t eq = a.find('=');
        if (a == "--residuals") {
            out.residuals = true;
        } else if (a == "--components") {
            const char* v = next();
            if (!v) return Refuse(error, "--components needs a list (the form is " + Form(*FindOption(a)) + ")");
            // One list names them all: a second is more likely a slip than a wish to replace the first.
            // The list shown is one the host takes: a name in both lists is in it once.
            if (opts.haveComponents) {
                std::vector<std::string> more;
                if (!SplitList(v, "--components", more, error)) return false;
                std::vector<std::string> joined = opts.components;
                std::string ignored;
                for (const std::string& n : more) AddOnce(joined, n, "", ignored);
                std::string list;
                for (const std::string& n : joined) list += (list.empty() ? "" : ",") + n;
                // The one list in place of the first, the words between the two kept.
                mended = {"--components", list};
                mended.insert(mended.end(), args.begin() + static_cast<std::ptrdiff_t>(componentsAt + 2),
                              args.begin() + static_cast<std::ptrdiff_t>(i - 1));
                hinted(componentsAt);
                return Refuse(error, "--components given twice: one list holds every component (--components " + ShellWord(list) + ")");
            }
            if (!splitList(v, opts.components)) return false;
            opts.haveComponents = true;
            componentsAt = i - 1;
        } else if (a == "--connect") {
            const char* v = next();
            std::string port, list;
            if (!v || !SplitAssign(v, port, list)) return Refuse(error, malformed(v));
            std::vector<std::string> names;
            if (!splitList(list, names)) return false;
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
            if (!v || !SplitAssign(v, path, value)) return Refuse(error, malformed(v));
            // A value is read trimmed of the blanks around it, as names are: " None" is "None".
            if (a == "--value") opts.setsBefore.push_back(opts.sets.size());
            (a == "--set" ? opts.sets : opts.values).emplace_back(path, Trimmed(value));
        } else if (a == "--list-option") {
            const char* v = next();
            std::string name, value;
            if (!v || !SplitAssign(v, name, value)) return Refuse(error, malformed(v));
            if (NameRefused(name, a, error)) return false;
            opts.listOptions.emplace_back(name, value);
        } else if (a == "--structure") {
            const char* v = next();
            std::string name, type;
            if (!v || !SplitAssign(v, name, type) || Trimmed(type).empty())
                return Refuse(error, malformed(v));
            if (NameRefused(name, a, error)) return false;
            opts.structures.emplace_back(name, Trimmed(type));
        } else if (a == "--level" || a == "--context") {
            const char* v = next();
            int n = 0;
            // Read as every integer is, blanks around it and all; levels and contexts rank and
            // select: neither is below zero.
            if (!v || !ReadInteger(v, n) || n < 0) return Refuse(error, Malformed(a, word));
            (a == "--level" ? opts.level : opts.context) = n;
        } else if (const OptionRow* o = eq == std::string::npos ? nullptr : FindOption(a.substr(0, eq))) {
            if (!*o->form) return Refuse(error, "unknown option: " + Shown(a) + " (" + o->name + " takes no value)");
            error = "unknown option: " + Shown(a) + " (the option and its value are two words: " +
                    Shows(o->name, a.substr(eq + 1), &mended) + ")";
            hinted(i);
            return false;
        } else if (!a.empty() && a[0] != '-' && valueAt && valueAt + 1 == i && valueOf != "--level" && valueOf != "--context" &&
                   valueOf != "--structure") {
            // A word just after a value is most likely the rest of it, split off at a blank (a level,
            // a context or a structure's class holds none).
            error = SplitValue(valueOf, args[valueAt], SplitOff(args, i), known, &out.hintPaths, &mended);
            hinted(valueAt - 1);
            return false;
        } else {
            return Refuse(error, UnknownOption(a));
        }
    }

    out.warnings = UnreadListOptions(opts);
    return true;
}

}  // namespace kt::sim
