#pragma once
// Text as the harness reads what a user typed.
#include <string>
#include <vector>

namespace kt::sim {

// Blanks around a name, a value, a number or a set's member are no part of it.
std::string Trimmed(const std::string& s);

// The words of a text, split at any of the separators, empty ones left out.
std::vector<std::string> Words(const std::string& text, const char* separators);

// Names compare as the runtime compares them: without regard to case.
bool SameName(const std::string& a, const std::string& b);

// A path, or a value's path before its `=`, with each index left out: `SECTION().NUMELEMENTS=1000`
// for every section's count of a thousand. What follows the `=` stays as given.
std::string IndexPattern(const std::string& word);

// Many values named in one message: the first few, joined with commas (or `between`), then how many more.
constexpr size_t kNamedFew = 3;
std::string FirstFew(const std::vector<std::string>& words, const char* between = ", ");

// Whether a value as given, `PATH=TEXT`, is given to path.
bool GivenTo(const std::string& given, const std::string& path);

// A control character (a line break, a tab, ...) splits or shifts a listing line: no name or text
// that the listing gives back may hold one.
bool HoldsControl(const std::string& s);

// What keeps a name or a text out of the listing, which gives it back in double quotes on one
// line: "a control character" or "a double quote"; null when nothing does.
const char* UnlistedBy(const std::string& s);

// A text as a message shows it, each control character escaped (`A\nB`), so that the message
// stays one line.
std::string Shown(const std::string& s);

// The names a slip of the hand away from what was typed, nearest first, a few at most: one
// ranking for a class, an option or an item mistyped.
std::vector<std::string> Nearest(const std::vector<std::string>& names, const std::string& typed);

// A word as a shell reads it back: quoted where it holds anything but plain characters.
std::string ShellWord(const std::string& w);

// A number with a unit written after it, however it is written (300K, 2 bar, 80°C, 300 °C).
bool NumberWithUnit(const std::string& text);

// What a number given with its unit is told, for the item at path: the host reads no unit.
std::string UnitNote(const std::string& path);

// A value whose set, NAME={...}, is followed by more words: the set ends at its brace and what
// follows it is no part of it. Each NAME=VALUE after it is shown as an item of its own with the
// option, as a value the shell split is; a plain word is named. what names the set's holder;
// mended, where given, gets the options and values shown, as the shell hands them on.
std::string SetEndsAtBrace(const std::string& option, const std::string& what, const std::string& set, const std::string& rest,
                           std::vector<std::string>* mended = nullptr);

// Whether a set the run's assignments or index sets gave (the journal's) holds member, in any
// letter case: one the class knows. unless, where given, leaves out the sets that hold it too (a
// user's set flows into those).
bool ClassHolds(const std::string& member, const std::string& unless = "");

// A size as the user writes one: a count, or a range of consecutive integers in braces. Empty for
// any other value.
std::string SizeText(const XRValue& v);

}  // namespace kt::sim
