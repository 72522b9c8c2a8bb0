#pragma once
// A model's symbolic pass rebuilt from the journal: equations and run-time conditionals
// with their arms, as the runtime would read them back.
#include "ktsim.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace kt::sim {

struct Item;
using Items = std::vector<std::unique_ptr<Item>>;

struct Item {
    bool isCond = false;
    // equation; a procedure equation's tokens are its output and solver inputs, not an expression
    bool isProc = false;
    // a procedure equation: output element ordinal (from 1) of the object that computes it,
    // known only once its call handed that object to the model, which then keeps it alive
    KT_ProcedureType* procedure = nullptr;
    int ordinal = 0;
    int index = 0;
    std::string name;
    int group = 0;
    // conditional: index is its first equation, last the index its condition carries
    int depth = 0;
    int last = 0;
    // the event positions of the equation's or the condition's tokens
    std::vector<size_t> tokens;
    Items thenArm, elseArm;
    size_t position = 0;  // where it started in the journal
};

struct Structure {
    Items top;
    std::vector<std::string> problems;  // frames that do not nest
};

inline bool IsToken(Event::Kind k)
{
    return k == Event::Op || k == Event::TermInt || k == Event::TermReal || k == Event::TermText ||
           k == Event::TermVar || k == Event::TermIter;
}

// Rebuilds the symbolic pass of r from the journal.
Structure ParseSymbolic(const ModelRun& r);

// Number of equations an arm opens (each conditional counts its first arm).
int EquationCount(const Items& items);

// Residuals of r's equation instances by index, the arms chosen by their conditions; the
// indices whose chosen instance is a procedure equation go to procedures when given, and those
// of them without a successful call behind their value to uncalled. A procedure call is made
// once per evaluation, its overridden operands set for it and put back exactly afterwards.
std::map<int, std::pair<std::string, double>> EvaluateModel(const ModelRun& r,
                                                            const std::map<const KT_Containable*, double>& overrides,
                                                            std::set<int>* procedures = nullptr,
                                                            std::set<int>* uncalled = nullptr);

}  // namespace kt::sim
