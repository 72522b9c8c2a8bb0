// What the host warns of in a user's values: a text outside its option type's valid values, a
// number below its type's lower bound, a structure reference naming a structure the run does not
// have or one of another kind, a set's member typed with blanks for the commas between members.
// The value is applied all the same: the models say what they do with an unknown value, and a
// user may mean to reach exactly that.
#include "ktsim.h"
#include "sim_text.h"

#include <algorithm>
#include <new>

namespace kt::sim {

namespace {

std::string Joined(const std::vector<std::string>& items)
{
    std::string s;
    for (const std::string& i : items) s += (s.empty() ? "" : ", ") + i;
    return s;
}

// The kind a type id names: "Structure FRGLOBAL<TAB>V7.2" gives FRGLOBAL.
std::string KindOf(const char* typeId)
{
    std::string id = typeId ? typeId : "";
    const size_t begin = id.find(' ') == std::string::npos ? 0 : id.find(' ') + 1;
    return id.substr(begin, id.find('\t', begin) - begin);
}

// What a reference given a name is warned of: a name that no structure of the run has, or a
// structure of another kind; nothing while it names none. Either way the model takes it as the
// runtime does: the reference falls back on an empty structure of its own kind.
std::string ReferenceWarning(const std::string& path, KT_GlobalStructureRefBase* ref)
{
    const char* name = ref->Raw().String();
    if (!name || !*name) return "";
    KT_StructureType* found = FindStructure(name);
    if (!found) return path + " names " + name + ", but the run has no structure of that name";
    if (ref->CheckCompatibleStructureType(found)) return "";
    // Its dummy stands for the kind wanted. Asked after the run: the journal already holds what
    // the run met, and the run has made the dummy already when the model reached the structure.
    KT_ModelType* dummy = nullptr;
    {
        QuietMisses quiet;
        dummy = ref->Dereference();
    }
    if (!dummy) return "";
    return path + " names " + name + ", a " + KindOf(found->KT_DefaultDESCRIPTION()) + " structure, not a " +
           KindOf(dummy->KT_DefaultDESCRIPTION());
}

// A set's members split at their blanks where one holds a blank and each of its words is held by
// a set of the class that does not hold the member (one the user's set flowed into does): empty
// where none is so. split gets the members split.
std::vector<std::string> SplitAtBlanks(const std::vector<std::string>& members, std::vector<std::string>& split)
{
    std::vector<std::string> out;
    auto add = [&](const std::string& m) {
        if (std::none_of(out.begin(), out.end(), [&](const std::string& o) { return SameName(o, m); })) out.push_back(m);
    };
    for (const std::string& m : members) {
        const std::vector<std::string> words = Words(m, " \t");
        const bool known = words.size() > 1 &&
                           std::all_of(words.begin(), words.end(), [&](const std::string& w) { return ClassHolds(w, m); });
        if (!known) {
            add(m);
            continue;
        }
        split.push_back(m);
        for (const std::string& w : words) add(w);
    }
    return split.empty() ? std::vector<std::string>() : out;
}

// What a set given with a member typed for several is told, once a pass failed: the set with
// those members split, under its option.
std::string SplitMembersWarning(const std::string& option, const std::string& what, const std::string& name,
                                const std::vector<std::string>& members)
{
    std::vector<std::string> typed;
    const std::vector<std::string> split = SplitAtBlanks(members, typed);
    if (split.empty()) return "";
    std::string set, each;
    for (const std::string& m : split) set += (set.empty() ? "" : ",") + m;
    for (const std::string& m : typed) each += (each.empty() ? "\"" : ", \"") + Shown(m) + "\"";
    return what + " holds " + each + ", whose words are members of the class's own sets (a set's members are split by commas: " +
           option + " " + ShellWord(name + "={" + set + "}") + ")";
}

}  // namespace

bool ClassHolds(const std::string& member, const std::string& unless)
{
    auto holds = [](const std::vector<std::string>& set, const std::string& m) {
        return std::any_of(set.begin(), set.end(), [&](const std::string& s) { return SameName(s, m); });
    };
    for (const Event& e : GetJournal().events) {
        if ((e.kind != Event::Assign && e.kind != Event::IndexSet) || !e.extended() || !e.extra().value.IsStringSet()) continue;
        const std::vector<std::string>& set = e.extra().value.Strings();
        if (holds(set, member) && (unless.empty() || !holds(set, unless))) return true;
    }
    return false;
}

std::vector<std::string> ValidValues(KT_Containable* property)
{
    KT_VarParamProp* p = ValueTargetOf(property);
    const XRValue* set = nullptr;
    // A string option's own reading; an integer option holds its valid set as its property VALID.
    if (auto* s = dynamic_cast<KT_STRINGPARAMETER*>(p)) set = &s->KT_VALIDValue();
    else if (auto* i = dynamic_cast<KT_INTEGERPARAMETER*>(p)) {
        // Made on first use, and the allocator may refuse it: then there is no valid set to judge by,
        // and the journal says why.
        try {
            if (auto* valid = dynamic_cast<KT_SetVarParamProp*>(i->FindProperty("VALID"))) set = &valid->Raw();
        } catch (const std::bad_alloc&) {
            Event e{Event::Missing, CurrentPhase()};
            e.obj = p;
            RecordRefusal(std::move(e), Refusal(Refusal::Object, false, std::string("VALID of ") + p->Name() + " not made"));
        }
    }
    std::vector<std::string> out;
    if (!set || !set->IsSet()) return out;
    for (const std::string& s : set->Strings()) out.push_back(s);
    for (int i : set->Ints()) out.push_back(std::to_string(i));
    return out;
}

bool DeclaredLowerBound(KT_Containable* property, double& lower)
{
    KT_VarParamProp* p = ValueTargetOf(property);
    KT_Value* d = nullptr;
    if (auto* i = dynamic_cast<KT_INTEGERPARAMETER*>(p)) d = i->KT_DefaultLOWER();
    else if (auto* r = dynamic_cast<KT_REALPARAMETER*>(p)) d = r->KT_DefaultLOWER();
    else if (auto* v = dynamic_cast<KT_Variable*>(p)) d = v->KT_DefaultLOWER();
    if (!d) return false;
    lower = d->value.Real();
    return true;
}

std::vector<std::string> ValueWarnings(const Run& run, const Options& o)
{
    // Each property once, for the value in force: the last one given for it. The items the values
    // went to, where the run kept them: a path through a reference pointed elsewhere since names
    // another item now.
    std::vector<KT_VarParamProp*> targets = run.LockedTargets();
    if (targets.size() != o.sets.size()) {
        targets.clear();
        for (const auto& set : o.sets) {
            std::string error;
            targets.push_back(ValueTargetOf(run.Resolve(set.first, error)));
        }
    }
    std::vector<std::string> out;
    // A member typed with blanks where the commas go is the likelier slip where a pass failed.
    const bool failed = std::any_of(run.Models().begin(), run.Models().end(),
                                    [](const ModelRun& r) { return r.countResult < 0 || r.symbolicResult < 0; });
    if (failed) {
        for (size_t k = 0; k < o.listOptions.size(); ++k) {
            // The last of a name is the one in force.
            const std::string& name = o.listOptions[k].first;
            const std::string& text = o.listOptions[k].second;
            if (std::any_of(o.listOptions.begin() + static_cast<std::ptrdiff_t>(k) + 1, o.listOptions.end(),
                            [&](const auto& later) { return SameName(later.first, name); }))
                continue;
            XRValue set;
            std::string error;
            if (!ReadOptionSet(name, text, set, error) || !set.IsStringSet()) continue;
            if (std::string w = SplitMembersWarning("--list-option", "the list option " + name, name, set.Strings()); !w.empty())
                out.push_back(std::move(w));
        }
        for (size_t k = 0; k < targets.size(); ++k) {
            KT_VarParamProp* p = targets[k];
            const bool later = std::find(targets.begin() + static_cast<std::ptrdiff_t>(k) + 1, targets.end(), p) != targets.end();
            if (!p || !p->Raw().IsStringSet() || later) continue;
            if (std::string w = SplitMembersWarning("--set", o.sets[k].first, o.sets[k].first, p->Raw().Strings()); !w.empty())
                out.push_back(std::move(w));
        }
    }
    for (size_t k = 0; k < targets.size(); ++k) {
        KT_VarParamProp* p = targets[k];
        if (!p || std::find(targets.begin() + static_cast<std::ptrdiff_t>(k) + 1, targets.end(), p) != targets.end())
            continue;
        const auto& [path, text] = o.sets[k];
        // The text as it was given, a quoted one without its quotes; a number as it was read.
        std::string t = text;
        if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
        if (auto* ref = dynamic_cast<KT_GlobalStructureRefBase*>(p)) {
            std::string w = ReferenceWarning(path, ref);
            if (!w.empty()) out.push_back(w);
            continue;
        }
        const XRValue& now = p->Raw();
        bool integer = now.ValueType() == XRValue::TInteger;
        std::string compared = integer ? std::to_string(now.Integer()) : t;
        // As the models compare a text with their options: without regard to case.
        std::vector<std::string> valid = ValidValues(p);
        bool admitted = valid.empty() || std::any_of(valid.begin(), valid.end(), [&](const std::string& v) {
                            return XRValue::CompareCI(v.c_str(), compared.c_str()) == 0;
                        });
        if (!admitted) out.push_back(path + " \"" + t + "\" is not one of " + Joined(valid));
        double lower = 0;
        bool number = integer || now.ValueType() == XRValue::TReal;
        if (number && DeclaredLowerBound(p, lower) && now.Real() < lower)
            out.push_back(path + " " + t + " is below its lower bound " +
                          (integer ? std::to_string(static_cast<long long>(lower)) : FormatReal(lower)));
    }
    return out;
}

}  // namespace kt::sim
