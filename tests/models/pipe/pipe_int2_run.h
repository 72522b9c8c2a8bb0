/*
 * Turns one set of pipe options into a model configuration, and turns the journal of a finished
 * run into figures per statement that a test can compare. Options::Config joins the option text,
 * the component letters and the sets, and a ModelRun built from it fills the global journal.
 * Passes then reads that journal between the bounds which the run's top model recorded, and has to
 * be built while those events are still there. It copies out what it keeps, so its results do not
 * depend on the journal afterwards.
 */
#pragma once
// The second discretised pipe's tests share these: its options as one configuration, and what
// each pass recorded of the top model, statement by statement.
#include "model_run.h"

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace pipe_int2_test {

using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

inline const char* const kModel = "PIPE_INT2";

inline std::vector<std::string> Components(int n)
{
    std::vector<std::string> c;
    // Three components give A, B and C, and zero gives an empty list. The polymer sets in the
    // tests refer to these letters; above 26 the names would no longer be letters.
    for (int i = 0; i < n; ++i) c.push_back(std::string(1, static_cast<char>('A' + i)));
    return c;
}

inline std::string Num(double v) { return kt_test::Num(v); }

// The options a configuration sets; the block's defaults are empty texts and NPTS 0.
struct Options {
    std::string phases = "Vapor-Liquid";
    std::string momcalc = "Homogeneous";
    // The expected counts treat the flow as reversible only if this and pdriven are both true, so
    // the tests usually set the two together.
    bool rflow = true;
    bool pdriven = true;
    std::string initialize = "No";
    std::string momtype = "Dynamic";
    std::string eqheatcap = "No";
    std::string htopt = "Thermal";
    std::string htspec = "Yes";
    std::string hflux = "No";
    std::string fitcalc = "No";
    std::string flowrev = "Local-Flow";
    std::string polymerprop = "No";
    std::string liqvisc = "No";
    std::string vapvisc = "No";
    std::string polymer;   // the model's POLYMER and SEGMENTS locked ("{A}"), or left to the list
    std::string segments;
    int npts = 5;
    int comps = 3;

    Pairs Sets() const
    {
        Pairs out = {{"VALIDPHASES", phases},     {"MOMCALC", momcalc},
                {"GLOBALRFLOW", rflow ? "true" : "false"},
                {"PDRIVEN", pdriven ? "true" : "false"},
                {"INITIALIZE", initialize},  {"MOMTYPE", momtype},
                {"EQHEATCAP", eqheatcap},    {"HTOPT", htopt},
                {"HTSPEC", htspec},          {"HFLUX", hflux},
                {"FITCALC", fitcalc},        {"FLOWREVBASIS", flowrev},
                {"POLYMERPROP", polymerprop}, {"NPTS", std::to_string(npts)},
                {"PROPUSER_LIQVISC", liqvisc}, {"PROPUSER_VAPVISC", vapvisc}};
        // An empty text leaves the set unassigned, while {} is sent and locks it as empty.
        if (!polymer.empty()) out.push_back({"POLYMER", polymer});
        if (!segments.empty()) out.push_back({"SEGMENTS", segments});
        return out;
    }
    std::string What() const
    {
        // Serves as the configuration's name and in failure messages. An option added to Sets()
        // should be added here too, or two configurations that differ only in it will read the
        // same.
        return "[" + phases + "] " + momcalc + (rflow ? " rflow" : "") + (pdriven ? " pdriven" : "") + " [" +
               initialize + "] " + momtype + " " + eqheatcap + "/" + htopt + "/" + htspec + "/" + hflux + " fit" +
               fitcalc + " " + flowrev + " poly" + polymerprop + polymer + segments + " visc" + liqvisc + vapvisc +
               " n" + std::to_string(npts) + " c" + std::to_string(comps);
    }
    ModelConfig Config() const { return MakeConfig(What(), Components(comps), Sets()); }
};

// The last entry repeats the first in lower case to exercise comparison without regard to case.
// Solid-Only is the case without a property array.
inline const char* const kPhases[] = {"Vapor-Only", "Liquid-Only", "Liquid-FreeWater", "Vapor-Liquid",
                               "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid", "Solid-Only", "vapor-only"};

struct Heat {
    const char *eqheatcap, *htopt, *htspec, *hflux;
};
// The options turn together as whole rows, picked by a running number modulo the table size.
// Adding a row therefore changes which row later configurations get.
inline const Heat kHeat[] = {{"No", "Thermal", "Yes", "No"},  {"Yes", "Thermal", "Yes", "Yes"}, {"No", "Thermal", "Yes", "Yes"},
                      {"Yes", "Thermal", "No", "Yes"}, {"Yes", "Thermal", "No", "No"},   {"No", "Adiabatic", "No", "No"},
                      {"Yes", "Other", "Yes", "Yes"}};

// One equation instance of the counting pass: its group and the operands it registered.
struct Instance {
    int group;
    std::vector<std::string> operands;
};

// The counting pass's record of the top model, and the instances the symbolic pass opened per
// statement (a conditional's arms share their indices).
struct Passes {
    std::vector<Instance> counted;
    // Both count events of the counting pass, so they include each arm of a condition, unlike
    // added, which counts distinct equations.
    std::map<int, int> groupSettings, conditionals;
    std::map<int, int> added;
    std::map<int, std::set<int>> callFlags;  // call number -> flags

    explicit Passes(const ModelRun& r)
    {
        const auto& top = r.top();
        const auto& ev = kt::GetJournal().events;
        int group = 0;
        for (size_t n = top.countBegin; n < top.countEnd; ++n) {
            const kt::Event& e = ev[n];
            // Sub-models write to the same stretch of the journal, and their events would
            // otherwise be credited to the pipe's statements.
            if (e.model != r.model()) continue;
            if (e.kind == kt::Event::GroupLimits) {
                // Groups are numbered across the whole run. Subtracting the top model's base gives
                // the statement number, and the operands that follow belong to this instance until
                // the next setting.
                group = e.a - top.groupBase;
                counted.push_back({group, {}});
                ++groupSettings[group];
            } else if (e.kind == kt::Event::NonZero && !counted.empty()) {
                counted.back().operands.push_back(kt::sim::PathOf(e.obj, r.model()));
            } else if (e.kind == kt::Event::NonZeroIter && !counted.empty()) {
                counted.back().operands.push_back("index");
            } else if (e.kind == kt::Event::Conditional) {
                // Goes to the group set last, so a condition recorded before its own statement's
                // first setting counts under the preceding one.
                ++conditionals[group];
            }
        }
        // Sets, because the arms of a condition state the same equation index more than once and
        // it must count once.
        std::map<int, std::set<int>> indices;
        for (size_t n = top.symbolicBegin; n < top.symbolicEnd; ++n) {
            const kt::Event& e = ev[n];
            if (e.model != r.model()) continue;
            if (e.kind == kt::Event::Equation || e.kind == kt::Event::ProcEquation)
                indices[e.b - top.groupBase].insert(e.a);
            if (e.kind == kt::Event::ProcEquation) callFlags[e.c].insert(e.extra().d);
        }
        for (auto& [k, s] : indices) added[k] = static_cast<int>(s.size());
    }

    std::vector<int> Added(int last) const
    {
        std::vector<int> out;
        // Fills in 0 for a statement that added nothing, so statement k is at index k - 1.
        for (int k = 1; k <= last; ++k) out.push_back(added.count(k) ? added.at(k) : 0);
        return out;
    }
};

// The pointer leads into the given record, so it must not outlive it. It is null if the group was
// never set, which callers check first.
inline const Instance* First(const Passes& p, int group)
{
    for (const auto& i : p.counted)
        if (i.group == group) return &i;
    return nullptr;
}

}  // namespace pipe_int2_test
