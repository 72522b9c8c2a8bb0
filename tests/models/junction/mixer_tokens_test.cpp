// The equation token protocol of the two mixers: the exact streams of the small cases, and
// over a grid of configurations the instance names, groups, indices and the agreement of
// the counting pass with the symbolic pass.
#include "mixer_fixture.h"

#include <map>
#include <set>
#include <sstream>

namespace {

using namespace mixtest;
using kt::Event;

// The equation and condition lines of a listing, in order.
std::string EquationLines(const kt::sim::Run& run)
{
    // Splitting the listing into lines drops the terminators, so each kept line gets its newline
    // back. That is why every line in the expected streams ends in \n, the last one included.
    std::istringstream in(run.Listing());
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("eq ", 0) == 0 || line.rfind("if ", 0) == 0) out += line + "\n";
    return out;
}

// Builds the listing's text for one connection operand: C("S1", "F") gives
// IN_F.CONNECTION("S1").F. The member is pasted in as it stands, so a subscripted one must bring
// its own quotes, as in Z("A").
std::string C(const char* conn, const char* member)
{
    return "IN_F.CONNECTION(\"" + std::string(conn) + "\")." + member;
}

// One row of the exact comparison. components takes that many names from the front of A, B, C, so
// it must not exceed 3; expected is the whole filtered listing, compared as one string, so order
// matters too.
struct Stream {
    const char* name;
    const char* model;
    int components;
    int connections;
    Sets sets;
    std::string expected;
};

TEST(MixerTokens, ExactStreamsOfTheSmallCases)
{
    const std::string f1 = C("S1", "F"), f2 = C("S2", "F"), z1 = C("S1", "Z(\"A\")"), z2 = C("S2", "Z(\"A\")");
    const std::string h1 = C("S1", "H"), h2 = C("S2", "H"), p1 = C("S1", "P"), p2 = C("S2", "P");
    // Mixing part for components A and B with no connection. The sums are empty, so End follows
    // Sigma directly. A conditional pair shows up as first arm, condition, second arm, and both
    // arms have the same index: KT_Eqn3 and KT_Eqn4 are both eq 1.
    const std::string mix0 =
        "eq 0 KT_Eqn1 g+1: Minus FIN Sigma End\n"
        "eq 1 KT_Eqn3 g+2: Minus Times FIN ZIN(\"A\") Sigma End\n"
        "if KT_If2 depth=1 first=1 last=1: Gt FIN EPS\n"
        "eq 1 KT_Eqn4 g+2: Minus Times NC ZIN(\"A\") Sigma End\n"
        "eq 2 KT_Eqn3 g+2: Minus Times FIN ZIN(\"B\") Sigma End\n"
        "if KT_If2 depth=1 first=2 last=2: Gt FIN EPS\n"
        "eq 2 KT_Eqn4 g+2: Minus Times NC ZIN(\"B\") Sigma End\n"
        "eq 3 KT_Eqn6 g+3: Minus Times FIN HIN Sigma End\n"
        "if KT_If4 depth=1 first=3 last=3: Gt FIN EPS\n"
        "eq 3 KT_Eqn7 g+3: Minus Times NC HIN Sigma End\n";
    // Mixing part for component A alone with two connections. With one component the HIN pair
    // moves up to index 2, so a pressure equation appended after this text starts at 3, against 4
    // after mix0.
    const std::string mix2 =
        "eq 0 KT_Eqn1 g+1: Minus FIN Sigma " + f1 + " " + f2 + " End\n"
        "eq 1 KT_Eqn3 g+2: Minus Times FIN ZIN(\"A\") Sigma Times " + f1 + " " + z1 + " Times " + f2 + " " + z2 + " End\n"
        "if KT_If2 depth=1 first=1 last=1: Gt FIN EPS\n"
        "eq 1 KT_Eqn4 g+2: Minus Times NC ZIN(\"A\") Sigma " + z1 + " " + z2 + " End\n"
        "eq 2 KT_Eqn6 g+3: Minus Times FIN HIN Sigma Times " + f1 + " " + h1 + " Times " + f2 + " " + h2 + " End\n"
        "if KT_If4 depth=1 first=2 last=2: Gt FIN EPS\n"
        "eq 2 KT_Eqn7 g+3: Minus Times NC HIN Sigma " + h1 + " " + h2 + " End\n";
    // The inlet mixer: the same mixing in one group, conditions numbered 3 and 5.
    auto inlet = [](std::string s) {
        // No replacement text contains its own search text, so each search loop ends. Apply this
        // to the mixing part alone: the appended pressure equations of this mixer really are in
        // g+2, and the third pair would turn them into g+1.
        for (auto [from, to] : {std::pair{"KT_If2", "KT_If3"}, {"KT_If4", "KT_If5"}, {"g+2:", "g+1:"}, {"g+3:", "g+1:"}}) {
            for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::string(from).size(), to);
        }
        return s;
    };
    const Sets pdriven{{"GLOBALPDRIVEN", "true"}};
    const Sets reverse{{"GLOBALPDRIVEN", "true"}, {"GLOBALRFLOW", "true"}};
    // Pressure drive gives one equation per connection, so with no connection the stream ends
    // after the mixing part, while the SetMin form is sent even with an empty operand list.
    // Reverse flow drops the mixing part only in combination with pressure drive, which the last
    // two rows pin down.
    const Stream cases[] = {
        {"no connection", "INLETMIXERFWD", 2, 0, {}, mix0 + "eq 4 KT_Eqn9 g+4: Minus PIN SetMin End\n"},
        {"no connection, pressure driven", "INLETMIXERFWD", 2, 0, pdriven, mix0},
        {"one connection", "INLETMIXERFWD", 2, 1, {},
         "eq 0 KT_Eqn1 g+1: Minus FIN Sigma " + f1 + " End\n"
         "eq 1 KT_Eqn2 g+2: Minus ZIN(\"A\") " + z1 + "\n"
         "eq 2 KT_Eqn2 g+2: Minus ZIN(\"B\") " + C("S1", "Z(\"B\")") + "\n"
         "eq 3 KT_Eqn5 g+3: Minus HIN " + h1 + "\n"
         "eq 4 KT_Eqn9 g+4: Minus PIN SetMin " + p1 + " End\n"},
        {"two connections, pressure driven", "INLETMIXERFWD", 1, 2, pdriven,
         mix2 + "eq 3 KT_Eqn8 g+4: Minus " + p1 + " PIN\n" + "eq 4 KT_Eqn8 g+4: Minus " + p2 + " PIN\n"},
        {"two connections", "INLETMIXER", 1, 2, {}, inlet(mix2) + "eq 3 KT_Eqn10 g+2: Minus PIN SetMin " + p1 + " " + p2 + " End\n"},
        {"no connection", "INLETMIXER", 2, 0, {}, inlet(mix0) + "eq 4 KT_Eqn10 g+2: Minus PIN SetMin End\n"},
        {"no connection, pressure driven", "INLETMIXER", 2, 0, pdriven, inlet(mix0)},
        {"two connections, pressure driven", "INLETMIXER", 1, 2, pdriven,
         inlet(mix2) + "eq 3 KT_Eqn9 g+2: Minus " + p1 + " PIN\n" + "eq 4 KT_Eqn9 g+2: Minus " + p2 + " PIN\n"},
        {"two connections, reverse flow and pressure driven", "INLETMIXER", 1, 2, reverse,
         "eq 0 KT_Eqn8 g+2: Minus " + p1 + " PIN\n" + "eq 1 KT_Eqn8 g+2: Minus " + p2 + " PIN\n"},
        {"reverse flow without pressure drive", "INLETMIXER", 1, 1, {{"GLOBALRFLOW", "true"}},
         "eq 0 KT_Eqn1 g+1: Minus FIN Sigma " + f1 + " End\n"
         "eq 1 KT_Eqn2 g+1: Minus ZIN(\"A\") " + z1 + "\n"
         "eq 2 KT_Eqn5 g+1: Minus HIN " + h1 + "\n"
         "eq 3 KT_Eqn10 g+2: Minus PIN SetMin " + p1 + " End\n"},
    };
    const std::vector<std::string> comps{"A", "B", "C"};
    for (const Stream& s : cases) {
        MixerRun r(s.model, Config{{comps.begin(), comps.begin() + s.components}, Conns(s.connections), s.sets});
        r.run.Execute();
        EXPECT_EQ(EquationLines(r.run), s.expected) << s.model << ": " << s.name;
    }
}

// ---- the grid --------------------------------------------------------------------------

struct Shape {
    std::map<std::string, int> names;   // equation and condition names with their instance counts
    std::map<std::string, int> groups;  // equation name -> group offset
    // Distinct equation indices, not the sum of the names. The two arms of a pair count once and
    // conditions add nothing.
    int instances = 0;
};

// What the equation sections of the two mixers produce for n connections and m components.
Shape Expected(bool inletMixer, int n, int m, bool pdriven, bool rflow)
{
    Shape s;
    auto add = [&](const char* name, int count, int group) {
        // A zero count must leave no map entry. The maps are compared whole, and Observe creates a
        // key only when an event with that name occurs.
        if (count <= 0) return;
        s.names[name] += count;
        // Group 0 marks a condition, which has a name count but no group of its own.
        if (group) s.groups[name] = group;
    };
    bool mixing = !(inletMixer && pdriven && rflow);
    int g2 = inletMixer ? 1 : 2, g3 = inletMixer ? 1 : 3, gp = inletMixer ? 2 : 4;
    if (mixing) {
        add("KT_Eqn1", 1, 1);
        // A single connection needs plain equalities and no conditions. Zero connections take the
        // other branch, together with two or more.
        if (n == 1) {
            add("KT_Eqn2", m, g2);
            add("KT_Eqn5", 1, g3);
        } else {
            add("KT_Eqn3", m, g2);
            add("KT_Eqn4", m, g2);
            add(inletMixer ? "KT_If3" : "KT_If2", m, 0);
            add("KT_Eqn6", 1, g3);
            add("KT_Eqn7", 1, g3);
            add(inletMixer ? "KT_If5" : "KT_If4", 1, 0);
        }
        // Holds for both branches: one total flow equation, m component equations and one for HIN,
        // since a conditional pair shares one index.
        s.instances += 2 + m;
    }
    if (pdriven) {
        add(inletMixer && !rflow ? "KT_Eqn9" : "KT_Eqn8", n, gp);
        s.instances += n;
    } else {
        add(inletMixer ? "KT_Eqn10" : "KT_Eqn9", 1, gp);
        s.instances += 1;
    }
    return s;
}

// What one executed run journaled for its mixer. The vectors keep event order, so comparing a
// counting vector with its symbolic partner checks the sequence as well as the content.
struct Observed {
    Shape shape;
    std::vector<int> countGroups, symbolicGroups;
    std::vector<const KT_Containable*> nonZeros, cursorOperands;
    int countConditionals = 0, symbolicConditionals = 0, conditions = 0;
    std::vector<std::string> tokenIndexErrors;
};

// Reads the global journal through the index ranges held in r.top(), so the run must have been
// executed first. Group numbers are taken relative to groupBase to make them comparable with the
// offsets from Expected.
Observed Observe(const MixerRun& r)
{
    Observed o;
    const auto& top = r.top();
    const auto& ev = kt::GetJournal().events;
    for (size_t i = top.countBegin; i < top.countEnd; ++i) {
        const Event& e = ev[i];
        // Events that other models journaled within the same range are left out.
        if (e.model != r.model()) continue;
        if (e.kind == Event::GroupLimits) o.countGroups.push_back(e.a - top.groupBase);
        if (e.kind == Event::NonZero) o.nonZeros.push_back(e.obj);
        if (e.kind == Event::Conditional) ++o.countConditionals;
    }
    // Every token carries the index of the equation last opened (for a condition: the last of its first arm).
    int current = -1000;
    std::set<int> indices;  // both arms of a pair share theirs
    for (size_t i = top.symbolicBegin; i < top.symbolicEnd; ++i) {
        const Event& e = ev[i];
        if (e.model != r.model()) continue;
        switch (e.kind) {
        case Event::Equation:
            current = e.a;
            indices.insert(e.a);
            ++o.shape.names[e.text];
            // A repeated name overwrites its earlier group here; symbolicGroups keeps one entry
            // per equation, so a stray group on an earlier instance still shows in the comparison
            // with countGroups.
            o.shape.groups[e.text] = e.b - top.groupBase;
            o.symbolicGroups.push_back(e.b - top.groupBase);
            break;
        case Event::CondOpen:
            ++o.shape.names[e.text];
            ++o.conditions;
            break;
        case Event::CondClose:
            // Opening a condition leaves current alone, so the close is checked against the first
            // arm, the equation opened just before it.
            if (e.a != current) o.tokenIndexErrors.push_back("EndCondExpress " + std::to_string(e.a));
            break;
        case Event::Conditional: ++o.symbolicConditionals; break;
        case Event::Op:
        case Event::TermInt:
        case Event::TermReal:
        case Event::TermText:
        case Event::TermIter:
        case Event::TermVar:
            if (e.b != current) o.tokenIndexErrors.push_back("token index " + std::to_string(e.b) + " in " + std::to_string(current));
            // A nonzero c marks an operand sent with a cursor. Condition operands have none, which
            // keeps them out of the list compared with the counting pass's nonzeros.
            if (e.kind == Event::TermVar && e.c) o.cursorOperands.push_back(e.obj);
            break;
        default: break;
        }
    }
    o.shape.instances = static_cast<int>(indices.size());
    return o;
}

TEST(MixerTokens, GridOfConfigurationsKeepsNamesGroupsIndicesAndThePassesInStep)
{
    for (const char* model : {"INLETMIXERFWD", "INLETMIXER"}) {
        const bool inletMixer = std::string(model) == "INLETMIXER";
        for (int n : {0, 1, 2, 3}) {
            for (int m : {0, 1, 3}) {
                for (bool pdriven : {false, true}) {
                    for (bool rflow : {false, true}) {
                        // Reverse flow is set for INLETMIXER alone, so a second round for the
                        // other model would repeat the same configuration. That leaves 24 + 48 =
                        // 72 runs.
                        if (!inletMixer && rflow) continue;
                        Sets sets{{"GLOBALPDRIVEN", pdriven ? "true" : "false"}};
                        if (inletMixer) sets.push_back({"GLOBALRFLOW", rflow ? "true" : "false"});
                        std::vector<std::string> comps{"A", "B", "C"};
                        comps.resize(static_cast<size_t>(m));
                        MixerRun r(model, Config{comps, Conns(n), sets});
                        r.run.Execute();
                        std::ostringstream where;
                        where << model << " n=" << n << " m=" << m << " pdriven=" << pdriven << " rflow=" << rflow;
                        SCOPED_TRACE(where.str());

                        Shape want = Expected(inletMixer, n, m, pdriven, rflow);
                        Observed got = Observe(r);
                        EXPECT_EQ(got.shape.names, want.names);
                        EXPECT_EQ(got.shape.groups, want.groups);
                        EXPECT_EQ(got.shape.instances, want.instances);
                        EXPECT_EQ(r.top().countResult, want.instances);
                        EXPECT_EQ(r.top().symbolicResult, want.instances);
                        // The count must be reported exactly once, even when it is 0, as for the
                        // inlet mixer with both flags on and n=0. ASSERT protects counts[0] below,
                        // and its failure ends the whole grid.
                        auto counts = EventsOf(r.top().countBegin, r.top().countEnd, r.model(), Event::LocalEqnCount);
                        ASSERT_EQ(counts.size(), 1u);
                        EXPECT_EQ(counts[0]->a, want.instances);

                        EXPECT_EQ(got.countGroups, got.symbolicGroups);
                        EXPECT_EQ(got.nonZeros, got.cursorOperands);
                        // Each pass journals two Conditional events per condition. The conditions
                        // themselves are counted in the symbolic pass, and the counting pass has
                        // to match that number.
                        EXPECT_EQ(got.countConditionals, 2 * got.conditions);
                        EXPECT_EQ(got.symbolicConditionals, 2 * got.conditions);
                        // front() is evaluated only when the expectation fails, that is when the
                        // list has an element.
                        EXPECT_TRUE(got.tokenIndexErrors.empty()) << got.tokenIndexErrors.front();
                    }
                }
            }
        }
    }
}

TEST(MixerTokens, ConditionOperandsAreSentWithoutCursorsAndNeverCounted)
{
    // One component and two connections give two conditions, one for the component pair and one
    // for the HIN pair. Each compares FIN with EPS, hence the two counts of 2 below.
    MixerRun r("INLETMIXERFWD", Config{{"A"}, Conns(2), {}});
    r.run.Execute();
    auto* mixer = static_cast<KT_INLETMIXERFWD*>(r.model());
    const KT_Containable* eps = kt::FindGlobal("EPS");
    ASSERT_NE(eps, nullptr);
    const auto& top = r.top();
    int epsTokens = 0, finInConditions = 0;
    bool inCondition = false;
    for (size_t i = top.symbolicBegin; i < top.symbolicEnd; ++i) {
        const Event& e = kt::GetJournal().events[i];
        if (e.kind == Event::CondOpen) inCondition = true;
        if (e.kind == Event::CondClose) inCondition = false;
        if (e.kind != Event::TermVar) continue;
        // Checks both directions: a variable outside a condition must have a cursor and one inside
        // must not. There is no model filter in this loop, so it covers every variable token in
        // the range.
        EXPECT_EQ(e.c != 0, !inCondition);
        epsTokens += e.obj == eps;
        finInConditions += inCondition && e.obj == &mixer->FIN;
    }
    EXPECT_EQ(epsTokens, 2);
    EXPECT_EQ(finInConditions, 2);
    for (const Event* e : EventsOf(top.countBegin, top.countEnd, r.model(), Event::NonZero)) EXPECT_NE(e->obj, eps);
}

TEST(MixerTokens, OperandsAreTheConnectionPortsOwnMembers)
{
    MixerRun r("INLETMIXER", Config{{"A", "B"}, Conns(2), {}});
    r.run.Execute();
    // The static cast is unchecked, so the class must match the model name given to MixerRun.
    auto* mixer = static_cast<KT_INLETMIXER*>(r.model());
    KT_APPORT* s2 = Port(mixer, "S2");
    ASSERT_NE(s2, nullptr);
    auto vars = EventsOf(r.top().symbolicBegin, r.top().symbolicEnd, r.model(), Event::TermVar);
    // Total flow: FIN, then each inlet's F in connection order.
    ASSERT_GE(vars.size(), 3u);
    // The total flow equation is sent first, so its operands are the first three variables.
    // Comparing addresses proves which object was passed, which the printed names in the exact
    // streams cannot.
    EXPECT_EQ(vars[0]->obj, &mixer->FIN);
    EXPECT_EQ(vars[1]->obj, &Port(mixer, "S1")->F);
    EXPECT_EQ(vars[2]->obj, &s2->F);
    // The mole fraction of B at the second inlet is its Z("B") element, not another component's.
    int hits = 0;
    for (const Event* e : vars) hits += e->obj == s2->Z.Find("B");
    EXPECT_EQ(hits, 2);  // once in the weighted sum, once in the plain sum
}

}  // namespace
