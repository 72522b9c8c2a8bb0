#include "ktsim.h"
#include "sim_text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace kt::sim {

namespace {

#if defined(_WIN32)
const char* kLibraryFile = "Corvane240_1.dll";
#else
const char* kLibraryFile = "libCorvane240_1.so";
#endif

std::string ProgramDir()
{
#if defined(_WIN32)
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    std::string p(buf, n);
    auto cut = p.find_last_of("\\/");
#else
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    auto cut = p.find_last_of('/');
#endif
    return cut == std::string::npos ? std::string(".") : p.substr(0, cut);
}

}  // namespace

void Walk(KT_Containable* obj, const std::function<void(KT_Containable*)>& fn)
{
    fn(obj);
    if (KT_Container* c = obj->AsContainer()) {
        auto props = c->Properties();
        for (KT_Containable* p : props) Walk(p, fn);
    } else if (KT_Matrix* m = obj->AsMatrix()) {
        for (int i = 0; i < m->ElementCount(); ++i) Walk(m->ElementAt(i), fn);
    }
}

namespace {

size_t JournalSize() { return GetJournal().events.size(); }

// Walk's order for a walk that wants the models alone, over what can hold one: a container's
// branches, and the elements of an array of containers or arrays (an array's elements are all of
// one type). The harness walks the whole tree several times a run, and most of its items are
// variables. Each container's branches are taken as the walk reaches it, as a snapshot: the
// snapshots share one buffer rather than take a block per container.
bool ModelsWithin(KT_Matrix* a)
{
    if (!a->HoldsBranches() || a->ElementCount() == 0) return false;
    KT_Type* first = a->ElementAt(0);
    return first->AsContainer() || first->AsMatrix();
}

template <class F>
void WalkModels(KT_Containable* obj, F& fn, std::vector<KT_Containable*>& buffer)
{
    if (KT_Container* c = obj->AsContainer()) {
        if (KT_ModelType* m = obj->AsModel()) fn(m);
        const size_t from = buffer.size();
        buffer.insert(buffer.end(), c->Branches().begin(), c->Branches().end());
        const size_t to = buffer.size();
        for (size_t i = from; i < to; ++i) WalkModels(buffer[i], fn, buffer);
        buffer.resize(from);
    } else if (KT_Matrix* a = obj->AsMatrix()) {
        if (!ModelsWithin(a)) return;
        for (int i = 0; i < a->ElementCount(); ++i) WalkModels(a->ElementAt(i), fn, buffer);
    }
}

template <class F>
void WalkModels(KT_Containable* obj, F&& fn)
{
    std::vector<KT_Containable*> buffer;
    WalkModels(obj, fn, buffer);
}

// The same for a walk that changes nothing in the tree: no snapshot to take.
template <class F>
void ReadModels(KT_Containable* obj, F& fn)
{
    if (KT_Container* c = obj->AsContainer()) {
        if (KT_ModelType* m = obj->AsModel()) fn(m);
        for (KT_Containable* p : c->Branches()) ReadModels(p, fn);
    } else if (KT_Matrix* a = obj->AsMatrix()) {
        if (!ModelsWithin(a)) return;
        for (int i = 0; i < a->ElementCount(); ++i) ReadModels(a->ElementAt(i), fn);
    }
}

// Number of models between m and the top, the top included, whose assignments run: each
// runs what it contains one level down.
// An object the assignments make one at a time (a property made on its first use) has no way to
// say that the allocator refused it but to throw: the run goes on as for a refused array.
void RunAssignments(KT_ModelType* m, int level, int context)
{
    try {
        m->ExecuteAssignments(level, context);
    } catch (const std::bad_alloc&) {
        Event e{Event::Missing, CurrentPhase()};
        e.model = m;
        Refusal facts{Refusal::Object, true, "assignments stopped"};
        facts.limit = AllocationCeiling();
        RecordRefusal(std::move(e), std::move(facts));
    }
}

// A pass that failed while the allocator refused it an object (a procedure object, a connection)
// failed for want of room, though nothing it looked for was missing: the journal says so in its
// range, once for the pass, so that the refusal is reported as a size past the ceiling. A refusal
// the runtime journalled there itself says it already.
class PassAllocations {
public:
    PassAllocations() : m_before(GetAllocStats()), m_begin(JournalSize()) {}
    void NoteIfRefused(const KT_ModelType* m, int result, const char* pass) const
    {
        const AllocStats now = GetAllocStats();
        if (result >= 0 || now.failed == m_before.failed) return;
        const auto& ev = GetJournal().events;
        for (size_t i = m_begin; i < ev.size(); ++i)
            if (ev[i].kind == Event::Missing && ev[i].refusal()) return;
        Refusal facts{Refusal::Object, now.overCeiling != m_before.overCeiling,
                      std::string("an object of the ") + pass + " pass not made"};
        facts.limit = AllocationCeiling();
        Event e{Event::Missing, CurrentPhase()};
        e.model = m;
        RecordRefusal(std::move(e), std::move(facts));
    }

private:
    AllocStats m_before;
    size_t m_begin;
};

int Depth(const KT_Containable* m, const KT_Containable* top)
{
    int depth = 0;
    for (const KT_Containable* o = m; o && o != top;) {
        o = o->Owner();
        if (auto* c = dynamic_cast<const KT_ModelType*>(o); c && c->IsEquationModel()) ++depth;
    }
    return depth;
}


// What a run of the assignments gives: values, index sets and connections, each to its target.
bool Gives(const Event& e)
{
    return e.kind == Event::Assign || e.kind == Event::Refused || e.kind == Event::IndexSet || e.kind == Event::Connect;
}

bool SameValue(const XRValue& x, const XRValue& y)
{
    if (x.ValueType() == XRValue::TIntSet && y.ValueType() == XRValue::TIntSet && x.Ints() == y.Ints()) return true;
    if (x == y) return true;
    // A not-a-number given again is the same value given again.
    return x.ValueType() == XRValue::TReal && y.ValueType() == XRValue::TReal && std::isnan(x.Real()) && std::isnan(y.Real());
}

// A refused assignment gives nothing: only that it was refused again counts. A target freed
// since (a model may remove an element and make it again on every run, where the allocator
// pleases) is known only by the statement that gave to it.
bool SameGift(const Event& a, const Event& b)
{
    if (a.kind != b.kind) return false;
    const bool freed = a.retired || b.retired;
    if (freed ? a.a != b.a : a.obj != b.obj) return false;
    const Event::Extra& x = a.extra();
    const Event::Extra& y = b.extra();
    switch (a.kind) {
    case Event::Refused: return true;
    case Event::Connect: return freed || (x.from == y.from && x.to == y.to);
    case Event::IndexSet: return x.d == y.d && (x.value.Shared() == y.value.Shared() || SameValue(x.value, y.value));
    default: return x.text2 == y.text2 && (x.value.Shared() == y.value.Shared() || SameValue(x.value, y.value));
    }
}

// Whether the run whose journal range is [begin, end) gave anything other than the run in
// [was, wasEnd), gift by gift in order; first is the first gift that differs and names a live
// target (the later run's when it has one), null when none does.
bool FirstChange(size_t was, size_t wasEnd, size_t begin, size_t end, const Event*& first)
{
    const auto& ev = GetJournal().events;
    wasEnd = std::min(wasEnd, ev.size());
    end = std::min(end, ev.size());
    auto skip = [&](size_t& i, size_t stop) {
        while (i < stop && !Gives(ev[i])) ++i;
    };
    auto live = [](const Event* e) { return e && !e->retired && e->obj ? e : nullptr; };
    bool differs = false;
    for (size_t i = was, j = begin;; ++i, ++j) {
        skip(i, wasEnd);
        skip(j, end);
        const Event* then = i < wasEnd ? &ev[i] : nullptr;
        const Event* now = j < end ? &ev[j] : nullptr;
        if (!then && !now) return differs;
        if (then && now && SameGift(*then, *now)) continue;
        differs = true;
        if (const Event* named = live(now) ? now : live(then)) {
            first = named;
            return true;
        }
    }
}

// The entries of each cursor buffer the symbolic pass of a model takes: what its counting pass
// registered, what its procedure calls added to its total, and one spare.
long long BufferEntries(const ModelRun& r) { return r.nonZeros + (r.procNonZeros > 0 ? r.procNonZeros : 0) + 1; }

}  // namespace

Library::Library() : Library(ProgramDir() + "/" + kLibraryFile) {}

Library::Library(const std::string& path)
{
#if defined(_WIN32)
    m_handle = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (!m_handle) m_error = "cannot load " + path;
#else
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) m_error = dlerror();
#endif
}

Library::~Library()
{
    // Kept loaded: objects of the library may still be referenced by the caller's globals.
}

void* Library::Symbol(const std::string& name) const
{
    if (!m_handle) return nullptr;
#if defined(_WIN32)
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(m_handle), name.c_str()));
#else
    return dlsym(m_handle, name.c_str());
#endif
}

FactoryFn Library::Factory(const std::string& modelName) const
{
    return reinterpret_cast<FactoryFn>(Symbol(modelName + "Factory"));
}

FactoryFn LinkedFactory(const std::string& modelName)
{
    // Loading the file the process already holds gives the same module back.
    static Library* lib = new Library();
    return lib->Factory(modelName);
}

Run::Run(FactoryFn factory, std::string name) : m_model(nullptr), m_name(std::move(name))
{
    ClearJournal();
    ResetGlobals();
    kt::ReleaseKeptForRun();
    KT_ModelType::m_stLastGroup = 0;
    SetPhase(Phase::Construct);
    SetCurrentModel(nullptr);
    if (factory) m_model = factory();
    SetPhase(Phase::None);
}

Run::~Run()
{
    SetPhase(Phase::None);
    SetCurrentModel(nullptr);
    ReleasePattern();
    if (m_model) m_model->Release();
    m_model = nullptr;
    for (KT_StructureType* s : m_structures) s->Release();
    m_structures.clear();
    ResetGlobals();
    kt::ReleaseKeptForRun();
}

bool Run::AddStructure(const std::string& name, const std::string& type, const Options& o, std::string& error)
{
    for (KT_StructureType* s : m_structures)
        if (XRValue::CompareCI(s->Name(), name.c_str()) == 0) {
            error = "structure " + name + " given twice";
            return false;
        }
    FactoryFn factory = LinkedFactory(type);
    if (!factory) {
        error = "unknown model: " + type;
        return false;
    }
    SetPhase(Phase::Construct);
    KT_ModelType* made = factory();
    SetPhase(Phase::None);
    auto* s = dynamic_cast<KT_StructureType*>(made);
    if (!made) {
        // A factory gives nothing only when the allocator refused it.
        Event e{Event::Missing, CurrentPhase()};
        RecordRefusal(std::move(e), Refusal(Refusal::Object, false, "structure " + name + " (" + type + ") not made"));
    }
    if (!s) {
        if (made) made->Release();
        error = made ? "not a structure: " + type : "model " + type + " could not be created";
        return false;
    }
    // Its name is the path its members list under, whichever reference reaches them.
    s->SetIdentity(nullptr, name.c_str(), nullptr, 0);
    if (o.haveComponents)
        if (KT_COMPONENTLISTNAME* list = s->ComponentListName()) {
            KT_StrSetValue comps("");
            for (auto& c : o.components) comps += c.c_str();
            list->SetRaw(comps);
        }
    // The run's list, options and all.
    if (KT_COMPONENTLISTNAME* list = s->ComponentListName()) GiveListOptions(*list);
    m_structures.push_back(s);
    RegisterStructure(name.c_str(), s);
    return true;
}

void Run::GiveListOptions(KT_COMPONENTLISTNAME& list) const
{
    for (auto& [name, value] : m_listOptions) list.Options().Set(name.c_str(), value);
}

std::vector<KT_ModelType*> Run::SyntheticModels() const
{
    std::vector<KT_ModelType*> out;
    ForEachSynthetic(
        [](const char*, KT_Type* property, void* ctx) {
            if (auto* m = dynamic_cast<KT_ModelType*>(property))
                if (m->IsEquationModel()) static_cast<std::vector<KT_ModelType*>*>(ctx)->push_back(m);
        },
        &out);
    return out;
}

void Run::ResolveExternals()
{
    if (!m_model) return;
    auto resolve = [](KT_Containable* obj) {
        if (auto* e = dynamic_cast<KT_ExternalBase*>(obj)) e->ExternalLink();
    };
    Walk(m_model, resolve);
    for (KT_StructureType* s : m_structures) Walk(s, resolve);
    // A synthetic model's own references bind in turn; each pass binds what the last one made.
    size_t seen = 0;
    for (std::vector<KT_ModelType*> made = SyntheticModels(); made.size() > seen; made = SyntheticModels()) {
        for (size_t i = seen; i < made.size(); ++i) Walk(made[i], resolve);
        seen = made.size();
    }
}

void Run::Collect()
{
    if (!m_model) {
        m_runs.clear();
        return;
    }
    // The models in the order they are driven, each with whether it is the tree's own.
    std::vector<std::pair<KT_ModelType*, bool>> order;
    auto add = [&](KT_ModelType* root, bool synthetic) {
        auto one = [&](KT_ModelType* m) {
            // A port run on its own (a port type of the library) is driven like a model, and so
            // is a structure of the run.
            if (m->IsEquationModel() || m == root) order.emplace_back(m, synthetic);
        };
        ReadModels(root, one);
    };
    add(m_model, false);
    // The run's structures and the synthetic block's models list after the tree, under their
    // own names.
    for (KT_StructureType* s : m_structures) add(s, true);
    for (KT_ModelType* m : SyntheticModels()) add(m, true);
    auto path = [&](KT_ModelType* m, bool synthetic) {
        return m == m_model ? std::string() : PathOf(m, synthetic ? nullptr : m_model);
    };
    // The same models as the last time, as every run of the dimensions but the first finds them:
    // each keeps its place, and its path where no item was named anew or went since.
    const unsigned long long now = kt::IdentityGeneration();
    const bool same = order.size() == m_runs.size() &&
                      std::equal(order.begin(), order.end(), m_runs.begin(),
                                 [](const auto& o, const ModelRun& r) { return o.first == r.model; });
    if (same) {
        for (size_t i = 0; i < order.size(); ++i) {
            ModelRun& r = m_runs[i];
            if (m_pathsAt != now || r.synthetic != order[i].second) r.path = path(r.model, order[i].second);
            r.synthetic = order[i].second;
        }
        m_pathsAt = now;
        return;
    }
    std::vector<ModelRun> old = std::move(m_runs);
    m_runs.clear();
    std::unordered_map<const KT_ModelType*, size_t> before;
    for (size_t i = 0; i < old.size(); ++i) before[old[i].model] = i;
    for (const auto& [m, synthetic] : order) {
        ModelRun r;
        if (auto o = before.find(m); o != before.end()) r = std::move(old[o->second]);
        r.model = m;
        r.synthetic = synthetic;
        r.path = path(m, synthetic);
        m_runs.push_back(std::move(r));
    }
    m_pathsAt = now;
}

const ModelRun* Run::Find(const KT_ModelType* m) const
{
    for (auto& r : m_runs)
        if (r.model == m) return &r;
    return nullptr;
}

bool Run::Apply(const Options& o, std::string& error)
{
    m_inForce.clear();
    if (!m_model) {
        error = "model " + m_name + " could not be created";
        return false;
    }
    for (auto& [name, members] : o.componentLists) {
        KT_StrSetValue comps("");
        for (auto& c : members) comps += c.c_str();
        RegisterComponentList(name.c_str(), comps);
    }
    if (o.haveComponents) {
        KT_StrSetValue comps("");
        for (auto& c : o.components) comps += c.c_str();
        if (KT_COMPONENTLISTNAME* list = m_model->ComponentListName()) list->SetRaw(comps);
        else {
            error = "model " + m_name + " has no component list";
            return false;
        }
    }
    m_listOptions.clear();
    for (size_t k = 0; k < o.listOptions.size(); ++k) {
        const auto& [name, text] = o.listOptions[k];
        XRValue value;
        std::vector<std::string> mended;
        if (!ReadOptionSet(name, text, value, error, &mended)) {
            m_hint = {error, std::move(mended), true, k, k + 1};
            m_malformed = true;
            return false;
        }
        // Named as the user gave it where a model reads it as a count that sizes a set or array.
        value.SetOrigin(kt::UserOrigin(name + "=" + text));
        m_listOptions.emplace_back(name, std::move(value));
    }
    if (!m_listOptions.empty()) {
        KT_COMPONENTLISTNAME* list = m_model->ComponentListName();
        if (!list) {
            error = "model " + m_name + " has no component list";
            return false;
        }
        GiveListOptions(*list);
    }
    // Registered before anything is dimensioned: a reference may designate one from the start.
    for (auto& [name, type] : o.structures)
        if (!AddStructure(name, type, o, error)) return false;
    for (auto& [port, names] : o.connections) {
        if (!OwnPort(port, error)) return false;
        KT_Containable* p = Resolve(port, error);
        if (!p) return false;
        auto* mp = dynamic_cast<KT_MULTIPORT_BaseType*>(p);
        if (!mp) {
            // A plain port takes one connection, which only marks it connected.
            auto* plain = dynamic_cast<KT_PortType*>(p);
            if (!plain || names.size() != 1) {
                error = (plain ? "a plain port takes one connection: " : "not a port: ") + port;
                return false;
            }
            plain->ISCONNECTED().SetRaw(XRValue(true));
            plain->ISCONNECTED().Lock(true);
            continue;
        }
        for (auto& n : names) {
            KT_PortType* made = mp->CreateConnectionPort(n.c_str(), static_cast<unsigned>(o.context));
            if (!made) {
                error = "connection " + n + " of " + port + " could not be made";
                return false;
            }
            // A connection made here joins the port to a stream; a --set may still clear it.
            made->ISCONNECTED().SetRaw(XRValue(true));
        }
    }
    Dims();
    m_userValues.clear();
    // In the order given, so that each goes where the references pointed at its turn.
    const std::vector<bool> overridden = Overridden(o);
    auto add = [&](const std::pair<std::string, std::string>& given, bool lock, bool over) {
        UserValue u;
        u.path = given.first;
        u.text = given.second;
        u.lock = lock;
        u.overridden = over;
        // Known in the order given, so that a size names the values it was built from in that order.
        kt::UserOrigin(u.path + "=" + u.text);
        m_userValues.push_back(std::move(u));
    };
    size_t j = 0;
    for (size_t k = 0; k < o.sets.size(); ++k) {
        for (; j < o.values.size() && j < o.setsBefore.size() && o.setsBefore[j] <= k; ++j) add(o.values[j], false, false);
        add(o.sets[k], true, overridden[k]);
    }
    for (; j < o.values.size(); ++j) add(o.values[j], false, false);
    bool applied = false;
    if (!ApplyWaitingValues(applied, error)) return false;
    error = UserValueConflict();
    return error.empty();
}

class Run::HookScope {
public:
    explicit HookScope(Run* run) : m_run(run), m_outermost(!run->m_hooked)
    {
        if (!m_outermost) return;
        SetElementsMadeHook(&Run::ElementsMade, run);
        run->m_hooked = true;
    }
    ~HookScope()
    {
        if (!m_outermost) return;
        SetElementsMadeHook(nullptr, nullptr);
        m_run->m_hooked = false;
    }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

private:
    Run* m_run;
    bool m_outermost;
};

bool Run::ApplyWaitingValues(bool& applied, std::string& error)
{
    applied = false;
    if (m_applying) {
        m_applyAgain = true;
        return true;
    }
    // Setting a set makes the elements of the arrays over it, which a value given before it may
    // wait for: it is set in the same call.
    HookScope hook(this);
    m_applying = true;
    bool ok = true;
    do {
        m_applyAgain = false;
        bool now = false;
        ok = ApplyUserValues(now, error);
        applied = applied || now;
    } while (ok && m_applyAgain);
    m_applying = false;
    return ok;
}

void Run::Dims()
{
    if (!m_model) return;
    SetPhase(Phase::Dims);
    auto dims = [&](KT_ModelType* m) {
        SetCurrentModel(m);
        m->SetDims();
    };
    for (KT_StructureType* s : m_structures) WalkModels(s, dims);
    // Ports of the synthetic block are sized too, over the list they follow.
    std::vector<KT_Type*> synthetic;
    ForEachSynthetic([](const char*, KT_Type* property, void* ctx) { static_cast<std::vector<KT_Type*>*>(ctx)->push_back(property); },
                     &synthetic);
    for (KT_Type* p : synthetic)
        if (p->AsModel()) WalkModels(p, dims);
    WalkModels(m_model, dims);
    SetCurrentModel(nullptr);
    SetPhase(Phase::None);
    Collect();
}

void Run::Assign(int level, int context)
{
    if (!m_model) return;
    ResolveExternals();
    m_unsettled.clear();
    // The runtime calls assignments again until they settle: a run can read what a later
    // statement of the same run assigns (the next section's start), or look up an element that a
    // later statement makes. Settled is a run that gives every target what the run before gave
    // it; the first run of a round is judged against the last run of the round before.
    for (int run = 0;; ++run) {
        Dims();
        long long refused = GetAllocStats().failed;
        std::vector<std::pair<size_t, size_t>> before(m_runs.size());
        for (size_t i = 0; i < m_runs.size(); ++i) before[i] = {m_runs[i].assignBegin, m_runs[i].assignEnd};
        SetPhase(Phase::Assign);
        // A parent's assignments can switch off a sub-model that is still to run: once
        // anything was freed, run only the models the tree still holds.
        std::unordered_set<const KT_ModelType*> alive;
        bool freed = false;
        // The synthetic block's models run ahead of the tree: what they assign, the tree reads.
        std::vector<size_t> order;
        for (size_t i = 0; i < m_runs.size(); ++i)
            if (m_runs[i].synthetic) order.push_back(i);
        for (size_t i = 0; i < m_runs.size(); ++i)
            if (!m_runs[i].synthetic) order.push_back(i);
        // Sorted once the models have run: asked of every model after the run.
        std::vector<const KT_ModelType*> ran;
        ran.reserve(order.size());
        for (size_t i : order) {
            ModelRun& r = m_runs[i];
            if (freed && !alive.count(r.model)) continue;
            long long frees = GetAllocStats().frees;
            SetCurrentModel(r.model);
            ran.push_back(r.model);
            r.assignBegin = JournalSize();
            r.assignLevel = level - Depth(r.model, m_model);
            RunAssignments(r.model, r.assignLevel, context);
            r.assignEnd = JournalSize();
            if (GetAllocStats().frees != frees) {
                freed = true;
                alive.clear();
                auto keep = [&](KT_ModelType* m) { alive.insert(m); };
                ReadModels(m_model, keep);
                for (KT_StructureType* s : m_structures) ReadModels(s, keep);
                for (KT_ModelType* m : SyntheticModels()) ReadModels(m, keep);
            }
        }
        SetCurrentModel(nullptr);
        SetPhase(Phase::None);
        // Read before the models are collected again: a model freed by this run is still one
        // the run ordered, and its journal ranges are those of its last run.
        std::string changing;
        bool changed = false;
        for (size_t i : order) {
            const ModelRun& r = m_runs[i];
            const Event* first = nullptr;
            if (!FirstChange(before[i].first, before[i].second, r.assignBegin, r.assignEnd, first)) continue;
            changed = true;
            // A change to what has been freed since cannot be named: a later one can.
            if (!first) continue;
            changing = PathOf(first->obj, r.synthetic ? nullptr : m_model);
            break;
        }
        Dims();
        // A model that appeared has not run yet.
        std::sort(ran.begin(), ran.end());
        for (const ModelRun& r : m_runs)
            if (!std::binary_search(ran.begin(), ran.end(), r.model)) {
                if (!changed) changing = r.path;
                changed = true;
                break;
            }
        if (!changed) break;
        // What could not be allocated will not appear on another run, and a full journal would
        // not show it: running again only repeats the cost.
        if (GetAllocStats().failed != refused || JournalFull()) break;
        if (run + 1 >= kSettleRuns) {
            m_unsettled = changing.empty() ? m_name : changing;
            break;
        }
    }
}

void Run::ReleasePattern()
{
    for (auto& r : m_runs) {
        std::vector<int>().swap(r.pBuffer);
        std::vector<int>().swap(r.qBuffer);
    }
    kt::GiveBackPattern(m_patternBytes);
    m_patternBytes = 0;
}

void Run::Count()
{
    // The buffers sized by the passes before go: this count sizes their successors.
    ReleasePattern();
    kt::PatternCharged charged;
    SetPhase(Phase::Count);
    // Once a block's pass was refused bytes, the run is at its ceiling: every block after it would
    // be refused in turn, at a cost that grows with the blocks, so none is walked.
    bool refused = false;
    for (auto& r : m_runs) {
        r.groupBase = KT_ModelType::m_stLastGroup;
        r.uncounted = refused;
        if (refused) {
            r.countBegin = r.countEnd = JournalSize();
            r.countResult = -1;
            r.nonZeros = 0;
            r.procNonZeros = 0;
            r.patternRefused = r.patternUnregistered = false;
            continue;
        }
        SetCurrentModel(r.model);
        r.countBegin = JournalSize();
        const long long failedBefore = GetAllocStats().failed;
        int nonZeros = r.model->m_nNonZeros;
        long long registered = NonZeroCount();
        const long long before = GetAllocStats().patternBytes;
        kt::BeginPatternOf(r.model, r.path.empty() ? m_name : r.path);
        PassAllocations allocations;
        r.countResult = r.model->SetUpEquations();
        allocations.NoteIfRefused(r.model, r.countResult, "counting");
        r.countEnd = JournalSize();
        r.nonZeros = NonZeroCount() - registered;
        r.procNonZeros = r.model->m_nNonZeros - nonZeros;
        const long long took = GetAllocStats().patternBytes - before;
        r.patternRefused = kt::PatternRefused() && r.countResult < 0;
        r.patternUnregistered = r.patternRefused && kt::PatternUnregistered();
        refused = r.countResult < 0 && (r.patternRefused || GetAllocStats().failed != failedBefore);
        if (r.patternRefused) {
            // Its buffers are never made: nothing holds what it was charged.
            kt::CountPatternBytes(-took);
            continue;
        }
        // What the buffers will take, where a model added to its total other than through a call.
        const long long bytes = BufferEntries(r) * static_cast<long long>(sizeof(int)) * 2;
        if (bytes != took) kt::CountPatternBytes(bytes - took);
        m_patternBytes += bytes;
    }
    SetCurrentModel(nullptr);
    SetPhase(Phase::None);
}

void Run::Symbolic()
{
    SetPhase(Phase::Symbolic);
    for (auto& r : m_runs) {
        if (r.patternRefused || r.uncounted) {
            r.symbolicBegin = r.symbolicEnd = JournalSize();
            r.symbolicResult = -1;
            r.cursorMoved = 0;
            continue;
        }
        // Cursor buffers sized from what the last counting pass registered: its AddNonZero
        // calls and what its procedure calls added to the model's total.
        const size_t nonZeros = static_cast<size_t>(BufferEntries(r)) - 1;
        r.pBuffer.assign(nonZeros + 1, 0);
        r.qBuffer.assign(nonZeros + 1, 0);
        int* p = r.pBuffer.data();
        int* q = r.qBuffer.data();
        SetCursorLimit(r.pBuffer.data() + nonZeros, r.qBuffer.data() + nonZeros);
        SetCurrentModel(r.model);
        r.symbolicBegin = JournalSize();
        PassAllocations allocations;
        r.symbolicResult = r.model->JacPattern(p, q, nullptr);
        allocations.NoteIfRefused(r.model, r.symbolicResult, "symbolic");
        r.symbolicEnd = JournalSize();
        r.cursorMoved = static_cast<int>(p - r.pBuffer.data());
    }
    SetCursorLimit(nullptr, nullptr);
    SetCurrentModel(nullptr);
    SetPhase(Phase::None);
}

bool Run::Execute(int level, int context, std::string* error)
{
    if (!m_model) {
        if (error) *error = "model " + m_name + " could not be created";
        return false;
    }
    // Installed for the assignments only: what the passes make is not a user's to fill.
    std::optional<HookScope> hook(std::in_place, this);
    m_waitingError.clear();
    Assign(level, context);
    // A user enters values as the model shows them: an element the assignments create from
    // another value takes its own as it is made, in the same run, before any statement reads it
    // (the elements-made hook). What waits for anything else (a path through a reference the
    // assignments point at a structure) is set after a round, and the assignments run again. A
    // round goes on only when it set a value, so there are at most as many rounds as kept values.
    std::string problem = m_waitingError;
    // A value whose path never appeared: why is told once the passes are done, as telling it may
    // run a block's assignments again.
    std::optional<UserValue> unset;
    size_t unsetAt = 0, given = m_userValues.size();
    while (problem.empty() && Waiting()) {
        bool applied = false;
        if (!ApplyWaitingValues(applied, problem)) break;
        if (!applied) {
            for (size_t k = 0; k < m_userValues.size() && !unset; ++k)
                if (!m_userValues[k].done) {
                    unset = m_userValues[k];
                    unsetAt = k;
                }
            break;
        }
        Assign(level, context);
        problem = m_waitingError;
    }
    {
        // The user's values are the host's to check and set again, whatever room the assignments left.
        OutsideCeiling lifted;
        const bool checked = problem.empty() && !unset;
        if (checked) problem = UserValueConflict();
        if (checked && problem.empty()) problem = SizingCurrentValue(&m_hint);
        if (checked && problem.empty() && UserValuesHold(problem)) HoldCurrentValues();
        m_lockedTargets.clear();
        m_lockedPaths.clear();
        const std::vector<KT_VarParamProp*> targets = UserTargets();
        for (size_t k = 0; k < m_userValues.size(); ++k)
            if (m_userValues[k].lock) {
                m_lockedTargets.push_back(targets[k]);
                m_lockedPaths.push_back(m_userValues[k].path);
            }
        m_userItems.assign(targets.begin(), targets.end());
        NoteValuesInForce(targets);
    }
    hook.reset();
    m_userValues.clear();
    Count();
    Symbolic();
    m_ran = true;
    if (unset) {
        std::vector<std::string> mended;
        problem = NeverSet(unset->path, unset->text, unset->lock, context, &mended);
        m_hint = {problem, std::move(mended), false, unsetAt, given};
    }
    if (error) *error = problem;
    return problem.empty();
}

void Run::HoldCurrentValues()
{
    // Each run of the assignments puts the model's own values over a current one; once they have
    // run for the last time, the user's current values are set again, unlocked, in order, the
    // model's SPEC codes and levels left as they are.
    const std::vector<KT_VarParamProp*> targets = UserTargets();
    for (size_t k = 0; k < m_userValues.size(); ++k)
        if (!m_userValues[k].lock && targets[k]) targets[k]->SetRaw(m_userValues[k].held);
}

void Run::ElementsMade(KT_Matrix*, void* run) { static_cast<Run*>(run)->ElementsMadeNow(); }

void Run::ElementsMadeNow()
{
    RestoreLockedValues();
    if (!Waiting()) return;
    bool applied = false;
    std::string error;
    if (!ApplyWaitingValues(applied, error) && m_waitingError.empty()) m_waitingError = error;
}

void Run::RestoreLockedValues()
{
    // Setting a set makes the elements of the arrays over it: what that makes is seen to once
    // this round is over.
    if (m_restoring) {
        m_restoreAgain = true;
        return;
    }
    // Elements are made far more often than anything leaves a container: a value given to one of
    // the model's own properties by its plain name reaches the same property until then, and one
    // that still holds its lock has nothing to be given again.
    const bool steady =
        m_steadyAt == kt::RegistrationGeneration() && m_steadyTargets.size() == m_userValues.size() &&
        std::all_of(m_userValues.begin(), m_userValues.end(), [&, k = size_t(0)](const UserValue& u) mutable {
            KT_VarParamProp* t = m_steadyTargets[k++];
            return !u.lock || !u.done || (t && t->Locked());
        });
    if (steady) return;
    m_restoring = true;
    for (size_t round = 0; round <= m_userValues.size(); ++round) {
        m_restoreAgain = false;
        const unsigned long long at = kt::RegistrationGeneration();
        const std::vector<KT_VarParamProp*> targets = UserTargets();
        m_steadyTargets.assign(targets.size(), nullptr);
        for (size_t k = 0; k < targets.size(); ++k)
            if (targets[k] && targets[k]->Owner() == m_model &&
                m_userValues[k].path.find_first_of(".($") == std::string::npos)
                m_steadyTargets[k] = targets[k];
        m_steadyAt = at;
        // A model cannot take a lock off: a property that should hold one and does not is new.
        for (size_t k = 0; k < m_userValues.size(); ++k) {
            KT_VarParamProp* p = targets[k];
            if (!p || !m_userValues[k].lock || p->Locked()) continue;
            // Every value given to it, in order, so that the last one given is the one it holds.
            for (size_t j = 0; j < m_userValues.size(); ++j)
                if (targets[j] == p) {
                    p->SetRaw(m_userValues[j].held);
                    if (m_userValues[j].lock) p->Lock(true);
                }
        }
        if (!m_restoreAgain) break;
    }
    m_restoring = false;
}

bool Run::Waiting() const
{
    return std::any_of(m_userValues.begin(), m_userValues.end(), [](const UserValue& u) { return !u.done; });
}

KT_VarParamProp* Run::UserTarget(const UserValue& u) const
{
    if (!u.done || u.overridden) return nullptr;
    // The structures a path went into are the run's own and live as long as it: through them the
    // path can only reach the item it reached, or the element made in place of a removed one.
    std::string ignored;
    bool missing = false;
    return ValueTargetOf(Resolve(u.path, ignored, missing, &u.route));
}

std::vector<KT_VarParamProp*> Run::UserTargets() const
{
    std::vector<KT_VarParamProp*> targets;
    for (const UserValue& u : m_userValues) targets.push_back(UserTarget(u));
    return targets;
}

namespace {

// As the listing writes them, and a not-a-number whatever its sign: the one given is the one held.
bool HeldAlike(const XRValue& a, const XRValue& b) { return SameValue(a, b) || FormatValue(a) == FormatValue(b); }

}  // namespace

bool Run::UserValuesHold(std::string& error) const
{
    const std::vector<KT_VarParamProp*> targets = UserTargets();
    for (size_t k = 0; k < m_userValues.size(); ++k) {
        const UserValue& u = m_userValues[k];
        KT_VarParamProp* p = targets[k];
        if (!p && u.overridden) continue;
        if (!p) {
            error = "value for " + u.path + " lost: the element is gone after the final run of the assignments";
            return false;
        }
        // Judged by the last value given to a property: that is the one meant to be in force.
        if (std::find(targets.begin() + static_cast<std::ptrdiff_t>(k) + 1, targets.end(), p) != targets.end()) continue;
        // A current value is set again once the assignments are over; a locked one must be there now.
        if (u.lock && (!p->Locked() || !HeldAlike(p->Raw(), u.held))) {
            error = "value for " + u.path + " lost: it holds " + FormatValue(p->Raw()) + " after the final run of the assignments";
            return false;
        }
    }
    return true;
}

std::string Run::SizingCurrentValue(Hint* hint) const
{
    const std::vector<KT_VarParamProp*> targets = UserTargets();
    auto locked = [&](const KT_VarParamProp* p) {
        for (size_t j = 0; j < m_userValues.size(); ++j)
            if (m_userValues[j].lock && targets[j] == p) return true;
        return false;
    };
    for (size_t k = 0; k < m_userValues.size(); ++k) {
        const UserValue& u = m_userValues[k];
        if (u.lock || !u.done || locked(targets[k]) || !kt::SizedFromWatched(u.path)) continue;
        // The last value given for the item is the one in force: the one to give with --set, in
        // place of every value given it.
        std::vector<size_t> also;
        for (size_t j = 0; j < m_userValues.size(); ++j)
            if (j != k && targets[j] == targets[k]) also.push_back(j);
        if (!also.empty() && also.back() > k) continue;
        const std::string error = "--value " + u.path + "=" + u.text + ": the assignments read " + u.path +
                                  " to size a set or an array, which a current value set after them would not resize: give it "
                                  "with --set" + (also.empty() ? "" : " in place of its --value options") + " (--set " +
                                  ShellWord(u.path + "=" + u.text) + ")";
        if (hint) *hint = {error, {"--set", u.path + "=" + u.text}, false, k, m_userValues.size(), std::move(also)};
        return error;
    }
    return "";
}

namespace {

// A block's assignments run once more, held back and out of the journal, the ceiling lifted and the
// peak kept: what its statements read is told and nothing of the run changes. False where it did
// not run whole.
bool AssignHeldBack(const ModelRun& r, int context)
{
    Journal& journal = GetJournal();
    const bool recording = journal.enabled;
    const Phase phase = CurrentPhase();
    const KT_Containable* current = CurrentModel();
    const kt::AllocStats before = kt::GetAllocStats();
    journal.enabled = false;
    SetPhase(Phase::Assign);
    SetCurrentModel(r.model);
    kt::HoldBackAssignments(true);
    bool ran = true;
    {
        kt::OutsideCeiling lifted;
        try {
            r.model->ExecuteAssignments(r.assignLevel, context);
        } catch (const std::bad_alloc&) {
            ran = false;
        }
    }
    kt::HoldBackAssignments(false);
    SetCurrentModel(current);
    SetPhase(phase);
    journal.enabled = recording;
    kt::RestoreAllocationPeak(before.peakBytes);
    return ran && kt::GetAllocStats().failed == before.failed;
}

}  // namespace

// A size as the user writes one: a count, or a range of consecutive integers in braces. Empty for
// any other value.
std::string SizeText(const XRValue& v)
{
    if (v.ValueType() == XRValue::TInteger) return std::to_string(v.Integer());
    if (v.ValueType() != XRValue::TIntSet) return "";
    const std::vector<int>& n = v.Ints();
    for (size_t i = 1; i < n.size(); ++i)
        if (n[i] != n[i - 1] + 1) return "";
    if (n.empty()) return "{}";
    return n.size() == 1 ? "{" + std::to_string(n[0]) + "}" : "{" + std::to_string(n.front()) + ":" + std::to_string(n.back()) + "}";
}

Run::Sizers Run::MissSizers(const KT_Matrix* array) const
{
    Sizers out;
    if (!array || !m_ran || !m_unsettled.empty() || kt::JournalFull() || kt::CeilingWasMet()) return out;
    const std::unordered_set<const KT_VarParamProp*> users(m_userItems.begin(), m_userItems.end());
    // What the user locked, the last lock of each item, in the order given.
    struct Locked {
        const KT_VarParamProp* item;
        std::string path;
        size_t event = 0;  // its refused assignment in the final run, where it has one
    };
    std::vector<Locked> locked;
    for (size_t k = m_lockedTargets.size(); k-- > 0;)
        if (const KT_VarParamProp* t = m_lockedTargets[k];
            t && std::none_of(locked.begin(), locked.end(), [&](const Locked& l) { return l.item == t; }))
            locked.insert(locked.begin(), {t, m_lockedPaths[k]});
    // The statement that last gave each of the array's sets, and each locked item's last assignment.
    // A set the user gave is sized by that value alone.
    std::vector<std::pair<const KT_Set*, size_t>> sets;
    for (const KT_Set* set : array->DimensionSets())
        if (set && !set->Locked() && !users.count(set)) sets.emplace_back(set, 0);
    const auto& events = GetJournal().events;
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& e = events[i];
        if (e.kind == Event::Missing && e.refusal()) return out;
        // A generated index set is given in the passes.
        if (kt::RefusedIndexSet(e)) {
            for (Locked& l : locked)
                if (l.item == e.obj) l.event = i + 1;
            continue;
        }
        if (e.phase != Phase::Assign || (e.kind != Event::Assign && e.kind != Event::Refused && e.kind != Event::IndexSet)) continue;
        const KT_Containable* item = e.kind == Event::IndexSet ? e.obj : ValueItemOf(e.obj);
        for (auto& [set, at] : sets)
            if (set == item && e.kind != Event::Refused) at = i + 1;
        for (Locked& l : locked)
            if (l.item == item) l.event = e.kind == Event::Refused ? i + 1 : 0;
    }
    // Built in turn: a set given by no statement of the run names nothing more.
    std::stable_sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // A size the model's own statement would have given otherwise, in its block's final run.
    auto block = [&](size_t at) { return at ? Find(dynamic_cast<const KT_ModelType*>(events[at - 1].model)) : nullptr; };
    std::vector<std::pair<const Locked*, std::string>> disagree;
    for (const Locked& l : locked) {
        const ModelRun* r = block(l.event);
        const bool inPasses = l.event && kt::RefusedIndexSet(events[l.event - 1]);
        if (!r || l.event - 1 < r->assignBegin || l.event - 1 >= (inPasses ? r->symbolicEnd : r->assignEnd)) continue;
        const XRValue& would = events[l.event - 1].extra().value;
        const std::string made = SizeText(would), held = SizeText(l.item->Raw());
        if (!made.empty() && !held.empty() && made != held) disagree.emplace_back(&l, made);
    }
    // The blocks whose statements gave them, each run once more with the reads of its own integers
    // watched (none the user gave: those the origins name already).
    std::vector<const ModelRun*> blocks;
    auto need = [&](const ModelRun* r) {
        if (r && std::find(blocks.begin(), blocks.end(), r) == blocks.end()) blocks.push_back(r);
    };
    for (const auto& s : sets) need(block(s.second));
    for (const auto& d : disagree) need(block(d.first->event));
    struct Watched {
        const KT_VarParamProp* item;
        std::string path;
    };
    std::vector<Watched> watched;
    const std::string mark = "\x02sized ";
    auto told = [&](const std::vector<std::string>& marks, std::vector<std::string>& into) {
        for (const std::string& m : marks) {
            if (m.rfind(mark, 0) != 0) continue;
            const Watched& w = watched[std::stoul(m.substr(mark.size()))];
            // One no statement gave and the user did not either holds no value of its own.
            const XRValue& v = w.item->Raw();
            std::string text = v.ValueType() == XRValue::TNone || !w.item->IsDefaultAssignment()
                                   ? w.path + " (not given, no value)"
                                   : w.path + "=" + FormatValue(v) + " (not given)";
            if (std::find(into.begin(), into.end(), text) == into.end()) into.push_back(std::move(text));
        }
    };
    std::vector<std::vector<std::string>> setsBy(sets.size());
    std::vector<unsigned char> disagreeFrom(disagree.size(), 0);
    for (const ModelRun* r : blocks) {
        const size_t first = watched.size();
        for (KT_Containable* p : r->model->Properties()) {
            const bool global = dynamic_cast<KT_GlobalBase*>(p) != nullptr;
            KT_Containable* to = p;
            if (auto* g = dynamic_cast<KT_GlobalBase*>(p)) to = g->GlobalLink();
            else if (auto* x = dynamic_cast<KT_ExternalBase*>(p)) to = x->ExternalLink();
            else if (dynamic_cast<KT_VirtualBase*>(p)) continue;
            auto* item = dynamic_cast<KT_VarParamProp*>(to);
            if (!item || item->AsMatrix() || dynamic_cast<KT_Variable*>(item) || users.count(item)) continue;
            const unsigned short type = item->Raw().ValueType();
            if (type != XRValue::TInteger && type != XRValue::TNone) continue;
            if (std::any_of(watched.begin(), watched.end(), [&](const Watched& w) { return w.item == item; })) continue;
            watched.push_back({item, global ? std::string(p->Name()) : PathOf(item, m_model)});
            kt::WatchReads(item, mark + std::to_string(watched.size() - 1));
        }
        // The context the statements were given.
        int context = 0;
        for (const auto& s : sets)
            if (block(s.second) == r) context = events[s.second - 1].c;
        for (const auto& d : disagree)
            if (block(d.first->event) == r) context = events[d.first->event - 1].c;
        const bool ran = AssignHeldBack(*r, context);
        for (size_t k = first; k < watched.size(); ++k) kt::ForgetWatched(watched[k].item);
        if (!ran) continue;
        for (size_t k = 0; k < sets.size(); ++k)
            if (block(sets[k].second) == r) told(kt::WatchedIn(kt::HeldBackOrigin(sets[k].first)), setsBy[k]);
        for (size_t k = 0; k < disagree.size(); ++k)
            if (block(disagree[k].first->event) == r) disagreeFrom[k] = kt::HeldBackOrigin(disagree[k].first->item);
    }
    for (const auto& by : setsBy)
        for (const std::string& t : by)
            if (std::find(out.notGiven.begin(), out.notGiven.end(), t) == out.notGiven.end()) out.notGiven.push_back(t);
    for (size_t k = 0; k < disagree.size() && out.disagree.size() < 3; ++k) {
        // The passes are not run held back: a set they give tells its origin in the journal.
        const Event& given = events[disagree[k].first->event - 1];
        const unsigned char o = disagreeFrom[k] ? disagreeFrom[k] : kt::RefusedIndexSet(given) ? given.extra().value.get().Origin() : 0;
        if (!o || o == kt::kUntold) continue;
        std::vector<std::string> from = Words(kt::OriginText(o), "\n");
        told(kt::WatchedIn(o), from);
        if (from.empty()) continue;
        std::string text;
        for (const std::string& f : from) text += (text.empty() ? "" : ", ") + f;
        out.disagree.push_back(text + " makes " + disagree[k].first->path + "=" + disagree[k].second);
    }
    return out;
}

std::string Run::UserValueConflict() const
{
    const std::vector<KT_VarParamProp*> targets = UserTargets();
    for (size_t k = 0; k < m_userValues.size(); ++k) {
        const UserValue& set = m_userValues[k];
        KT_VarParamProp* p = targets[k];
        if (!p || !set.lock) continue;
        // The lock in force is the last one given; a current value set over it would hide it.
        bool later = false;
        for (size_t j = k + 1; j < m_userValues.size(); ++j) later = later || (targets[j] == p && m_userValues[j].lock);
        if (later) continue;
        for (size_t j = 0; j < m_userValues.size(); ++j) {
            const UserValue& value = m_userValues[j];
            if (targets[j] != p || value.lock || HeldAlike(value.held, set.held)) continue;
            return "--set " + set.path + "=" + set.text + " and --value " + value.path + "=" + value.text + " give " + set.path +
                   " two values";
        }
    }
    return "";
}

void Run::NoteValuesInForce(const std::vector<KT_VarParamProp*>& targets)
{
    m_inForce.clear();
    std::unordered_map<const KT_Containable*, const KT_ModelType*> blocks;
    for (const ModelRun& r : m_runs) blocks.emplace(r.model, r.model);
    for (size_t k = 0; k < m_userValues.size(); ++k) {
        UserValue& u = m_userValues[k];
        KT_VarParamProp* p = targets[k];
        if (!p) continue;
        // A lock beats a current value on the same item (one of another value is refused before the
        // run), and the last lock, or else the last current value, is the one in force.
        size_t inForce = k;
        bool locked = false;
        for (size_t j = 0; j < m_userValues.size(); ++j) {
            if (targets[j] != p || (locked && !m_userValues[j].lock)) continue;
            locked = locked || m_userValues[j].lock;
            inForce = j;
        }
        if (inForce != k) continue;
        // Where the run went wrong on the way (a refusal) a value may not hold: only one that does is shown.
        if (!HeldAlike(p->Raw(), u.held) || (u.lock && !p->Locked())) continue;
        const KT_ModelType* block = m_model;
        for (const KT_Containable* o = p->Owner(); o; o = o->Owner())
            if (auto found = blocks.find(o); found != blocks.end()) {
                block = found->second;
                break;
            }
        // The user's values are let go once noted: what was set is what the item holds.
        m_inForce.push_back({block, PathOf(p, block), std::move(u.held), u.lock});
    }
}

}  // namespace kt::sim
