#pragma once
// Text as the harness reads what a user typed.
#include <string>

namespace kt::sim {

// Blanks around a name, a value, a number or a set's member are no part of it.
std::string Trimmed(const std::string& s);

}  // namespace kt::sim
