#pragma once
// Arguments written for a POSIX shell, split as the shell splits them, so that the same argument
// strings serve the tests on every system and in-process.
#include <string>
#include <vector>

namespace kt::test {

// Blanks separate words; single quotes keep their text as it stands; double quotes group,
// with a backslash escaping a double quote or a backslash; outside quotes a backslash escapes;
// a word that starts with `#` starts a comment, to the end.
inline std::vector<std::string> ShellWords(const std::string& s)
{
    std::vector<std::string> words;
    std::string w;
    bool inWord = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(w);
            w.clear();
            inWord = false;
            continue;
        }
        if (!inWord && c == '#') break;
        inWord = true;
        if (c == '\'') {
            while (++i < s.size() && s[i] != '\'') w += s[i];
        } else if (c == '"') {
            while (++i < s.size() && s[i] != '"') {
                if (s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) ++i;
                w += s[i];
            }
        } else if (c == '\\' && i + 1 < s.size()) {
            w += s[++i];
        } else {
            w += c;
        }
    }
    if (inWord) words.push_back(w);
    return words;
}

// A word as the host writes one in a command it prints: bare where bash takes it so, else in
// single quotes.
inline std::string ShellWord(const std::string& w)
{
    if (!w.empty() && w.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_,.:=+-/@%") == std::string::npos)
        return w;
    std::string out = "'";
    for (char c : w) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace kt::test
