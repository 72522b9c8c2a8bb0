#include "kt_runtime.h"
#include "kt_globals.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <strings.h>
#include <typeinfo>
#include <unordered_map>

using kt::Event;

namespace {

// Out of line: the event built on the stack costs the callers a frame even when nothing records.
[[gnu::noinline]] void RecordEventNow(Event::Kind k, const KT_Containable* model, const KT_Containable* obj, int a = 0,
                                      int b = 0, int c = 0)
{
    Event e{k, kt::CurrentPhase()};
    e.model = model;
    e.obj = obj;
    e.a = a;
    e.b = b;
    e.c = c;
    kt::Record(std::move(e));
}

inline void RecordEvent(Event::Kind k, const KT_Containable* model, const KT_Containable* obj, int a = 0, int b = 0,
                        int c = 0)
{
    if (kt::Recording()) RecordEventNow(k, model, obj, a, b, c);
}

void RecordMissing(const KT_Containable* where, std::string what, bool lookup = false, const std::string& sizedBy = "",
                   int ordinal = 0, const kt::Refusal* refused = nullptr)
{
    if (!kt::Recording()) return;
    Event e{Event::Missing, kt::CurrentPhase()};
    e.obj = where;
    e.a = ordinal;
    e.model = kt::CurrentModel();
    e.text = std::move(what);
    e.lookup = lookup;
    // What sized a refused size, for the host to name: the paths of the user's values read.
    if (!sizedBy.empty()) e.extend().text2 = sizedBy;
    if (refused) kt::RecordRefusal(std::move(e), *refused);
    else kt::Record(std::move(e));
}

// A refusal: its facts, and the journal's text written from them.
void RecordRefused(const KT_Containable* where, const kt::Refusal& facts, const std::string& sizedBy = "", int ordinal = 0)
{
    RecordMissing(where, {}, false, sizedBy, ordinal, &facts);
}

// One object not made for want of room: `what` says which.
void RecordNotMade(const KT_Containable* where, std::string what)
{
    kt::Refusal facts{kt::Refusal::Object};
    facts.path = std::move(what);
    RecordRefused(where, facts);
}

// A set value past the size ceiling is refused like a failed allocation: nothing is stored. It
// is named by its path, as a user finds it: a sub-model's set is not its container's.
bool RefuseOversized(const KT_Containable* target, const XRValue& v, unsigned char read, int ordinal = 0)
{
    if (!v.Oversized()) return false;
    kt::SizedFromOrigin(kt::JoinOrigins(v.Origin(), read));
    std::string path = kt::ItemPath(target);
    if (path.empty()) path = target->Name();
    // Past the ceiling on elements, or for want of bytes with what an array says then: what its
    // elements needed beside what the run held lets a user scale the size down.
    kt::Refusal facts{kt::Refusal::Set};
    facts.path = path;
    facts.count = static_cast<double>(v.WantedSize());
    facts.limit = kt::SizeCeiling();
    if (v.PastBytes()) {
        facts.bytes = true;
        facts.limit = kt::AllocationCeiling();
        facts.each = v.IsStringSet() ? static_cast<long long>(sizeof(std::string)) : static_cast<long long>(sizeof(int));
        facts.need = static_cast<double>(facts.each) * facts.count;
        facts.held = kt::BlockBytes(kt::GetAllocStats()) + kt::JournalBytes();
    }
    RecordRefused(target, facts, kt::OriginText(kt::JoinOrigins(v.Origin(), read)), ordinal);
    return true;
}

// What a statement gives: a range refused for its bytes that the target holds already is the
// target's own value, given again.
const XRValue& Given(const XRValue& v, const XRValue& now) { return v.Oversized() && v.RangeHeldBy(now) ? now : v; }

struct CILess {
    using is_transparent = void;
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
    bool operator()(const char* a, const std::string& b) const { return strcasecmp(a, b.c_str()) < 0; }
    bool operator()(const std::string& a, const char* b) const { return strcasecmp(a.c_str(), b) < 0; }
};

// Moves on whenever a global is registered or dropped, any item is named anew, given a map of
// names or goes: a link found at the same generation is still the one its name finds.
unsigned long long g_globalsGeneration = 1;
unsigned long long g_registrationGeneration = 1;

std::map<std::string, KT_Type*, CILess>& GlobalRegistry()
{
    static auto* r = new std::map<std::string, KT_Type*, CILess>();
    return *r;
}

std::map<std::string, KT_StructureType*, CILess>& StructureRegistry()
{
    static auto* r = new std::map<std::string, KT_StructureType*, CILess>();
    return *r;
}

std::map<std::string, KT_SetValue>& ComponentListRegistry()
{
    static auto* r = new std::map<std::string, KT_SetValue>();
    return *r;
}

std::map<std::string, kt::StandInMaker>& StandInMakers()
{
    static auto* r = new std::map<std::string, kt::StandInMaker>();
    return *r;
}

// The synthetic enclosing block: properties that stand for what a model run alone refers to.
struct Synthetic {
    std::string name;
    std::string referenceType;
    KT_Type* property;
    const char* typeName;  // referenceType where it lies, for a comparison without reading it
};
std::vector<Synthetic>& SyntheticBlock()
{
    static auto* r = new std::vector<Synthetic>();
    return *r;
}

// Where each name lies in the block, case-folded as strcasecmp folds: a model run alone reaches
// it for every element its passes read through a reference.
std::unordered_multimap<std::string, size_t>& SyntheticIndex()
{
    static auto* r = new std::unordered_multimap<std::string, size_t>();
    return *r;
}

char FoldedChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string FoldedName(const char* name)
{
    std::string out = name;
    for (char& c : out) c = FoldedChar(c);
    return out;
}

// Moves on whenever the synthetic block is emptied: a property remembered before is gone.
unsigned long long g_syntheticEpoch = 1;

// The property each reference last found in the synthetic block, in a slot chosen by where
// the reference lives. Only a hint: it is taken only for the same reference asking by the same
// name (its text, not where it lies) and type, which the block (only ever added to until it is
// emptied) answers the same way every time. A slot another reference took costs a search.
struct SyntheticMemo {
    const void* reference = nullptr;
    const char* typeName = nullptr;
    unsigned long long epoch = 0;
    KT_Type* property = nullptr;
    char folded[40] = {};  // longer names are not remembered
};
constexpr size_t kMemoSlots = 4096;

// An object's address spread over the high bits, which the tables keyed by one take their slot
// from: objects lie at least 16 bytes apart, so the low four say nothing.
unsigned long long MixedAddress(const void* p)
{
    return (static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)) >> 4) * 0x9E3779B97F4A7C15ull;
}

size_t MemoSlotOf(const void* reference) { return (MixedAddress(reference) >> 40) % kMemoSlots; }

SyntheticMemo& SyntheticMemoSlot(const void* reference)
{
    static auto* memo = new std::array<SyntheticMemo, kMemoSlots>();
    return (*memo)[MemoSlotOf(reference)];
}

// The link each reference last found, in a slot chosen as above: taken only for the same
// reference at the same generation, so a reference gone (its going moves the generation on)
// leaves nothing another one could take.
struct LinkMemo {
    const void* reference = nullptr;
    unsigned long long generation = 0;
    KT_Type* link = nullptr;
};

LinkMemo& LinkMemoSlot(const void* reference)
{
    static auto* memo = new std::array<LinkMemo, kMemoSlots>();
    return (*memo)[MemoSlotOf(reference)];
}

bool SameFolded(const char* folded, const char* name)
{
    for (; *name; ++name, ++folded)
        if (*folded != FoldedChar(*name)) return false;
    return *folded == '\0';
}

void Remember(SyntheticMemo& slot, const void* reference, const char* typeName, const char* name, KT_Type* property)
{
    const size_t n = strlen(name);
    if (n >= sizeof slot.folded) return;
    for (size_t i = 0; i <= n; ++i) slot.folded[i] = FoldedChar(name[i]);
    slot.reference = reference;
    slot.typeName = typeName;
    slot.epoch = g_syntheticEpoch;
    slot.property = property;
}

unsigned g_cursorSeq = 0;
const int* g_pEnd = nullptr;
const int* g_qEnd = nullptr;

// Points a container's component list at the nearest enclosing container's list.
void LinkComponentList(KT_Containable* obj)
{
    KT_Container* c = obj->AsContainer();
    if (!c) return;
    KT_COMPONENTLISTNAME* own = c->ComponentListName();
    if (!own) return;
    for (KT_Containable* up = obj->Owner(); up; up = up->Owner()) {
        KT_Container* uc = up->AsContainer();
        if (uc && uc->ComponentListName()) {
            own->Follow(uc->ComponentListName());
            return;
        }
    }
}

// Registers an item with its owner under its name, as every AddProperty does.
void Declare(KT_Containable* item, KT_Container* owner, const char* name, const char* desc, int direction)
{
    item->SetIdentity(owner, name, desc, direction);
    if (owner) owner->Register(item);
    if (!kt::Recording()) return;
    Event e{Event::Declare, kt::CurrentPhase()};
    e.model = owner;
    e.obj = item;
    e.text = name ? name : "";
    if (desc && *desc) e.extend().text2 = desc;
    e.a = direction;
    e.b = desc != nullptr;
    kt::Record(std::move(e));
}

std::string IndexText(const KT_Index* idx, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i) s += ",";
        s += idx[i].isString ? "\"" + idx[i].s + "\"" : std::to_string(idx[i].i);
    }
    return s;
}

// ---- what holds the bytes --------------------------------------------------
// An array of sub-models holds what making its elements took and what their own arrays and sets
// hold, to any depth: what a user lowers to make room. What is large enough to be named holds its
// own bytes, and the arrays around it do not count them again; what is not is counted into the
// array of sub-models one of whose elements contains it, whatever the depth.

bool Named(long long bytes) { return bytes > 0 && bytes * 1024 >= kt::AllocationCeiling(); }
long long PassedOn(long long bytes) { return Named(bytes) ? 0 : bytes; }

// What each array holds so far, as the holders count it; an entry goes with its array. Nearly
// every array has one and every array freed looks its own up: open addressing keeps that to one
// probe where a node table chased a bucket and a node. Never walked, so where an array lives
// decides nothing but its slot.
class HoldsTable {
public:
    long long* Find(const KT_Matrix* a)
    {
        if (m_slots.empty()) return nullptr;
        for (size_t i = Home(a);; i = (i + 1) & Mask()) {
            if (m_slots[i].array == a) return &m_slots[i].held;
            if (!m_slots[i].array) return nullptr;
        }
    }
    // The entry, made at 0 where there is none.
    long long& operator[](const KT_Matrix* a)
    {
        if (long long* held = Find(a)) return *held;
        // Up to three in four slots used: every array has an entry, and the table is not to
        // hold more than the node table did.
        if (4 * (m_used + 1) > 3 * m_slots.size()) Grow();
        size_t i = Home(a);
        while (m_slots[i].array) i = (i + 1) & Mask();
        m_slots[i] = Slot{a, 0};
        ++m_used;
        return m_slots[i].held;
    }
    void Erase(const KT_Matrix* a)
    {
        if (m_slots.empty()) return;
        size_t i = Home(a);
        while (m_slots[i].array != a) {
            if (!m_slots[i].array) return;
            i = (i + 1) & Mask();
        }
        // Each entry after it in its run moves back where it is still reached from its home.
        for (size_t j = (i + 1) & Mask(); m_slots[j].array; j = (j + 1) & Mask()) {
            const size_t home = Home(m_slots[j].array);
            if (((j - home) & Mask()) >= ((j - i) & Mask())) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = Slot{};
        --m_used;
    }

private:
    struct Slot {
        const KT_Matrix* array = nullptr;
        long long held = 0;
    };
    size_t Mask() const { return m_slots.size() - 1; }
    size_t Home(const KT_Matrix* a) const { return static_cast<size_t>(MixedAddress(a) >> 32) & Mask(); }
    void Grow()
    {
        std::vector<Slot> old(m_slots.empty() ? 64 : 2 * m_slots.size());
        old.swap(m_slots);
        for (const Slot& s : old) {
            if (!s.array) continue;
            size_t i = Home(s.array);
            while (m_slots[i].array) i = (i + 1) & Mask();
            m_slots[i] = s;
        }
    }
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

HoldsTable& ArrayHolds()
{
    static auto* held = new HoldsTable();
    return *held;
}

// Arrays between the start and the end of making their elements: what changes inside them then
// is in what they measure already, but for what is named apart. Each with what it held as the
// making began, taken when that first changes: a refusal reads it, and looking it up on every
// making (arrays are made far more often than refused) was a search of a table of every array.
struct Measured {
    const KT_Matrix* array;
    long long prior = 0;
    bool taken = false;
};
std::vector<Measured> g_measuring;

Measured* MeasuredOf(const KT_Matrix* a)
{
    for (Measured& m : g_measuring)
        if (m.array == a) return &m;
    return nullptr;
}

bool Measuring(const KT_Matrix* a) { return MeasuredOf(a) != nullptr; }

// The array one of whose elements holds the item, however deep.
KT_Matrix* Containing(const KT_Containable* item)
{
    for (const KT_Containable* c = item; c; c = c->Owner())
        if (c->IsElement() && c->Owner()) return const_cast<KT_Containable*>(c->Owner())->AsMatrix();
    return nullptr;
}

std::string MatrixPath(const void* array);
void ArrayHeld(KT_Matrix* a, long long change);

// An item went from holding `before` bytes to `after`: what it passes on, the array containing
// it holds.
void PassOn(const KT_Containable* item, long long before, long long after)
{
    KT_Matrix* in = Containing(item);
    if (!in) return;
    long long more = PassedOn(after) - PassedOn(before);
    if (Measuring(in)) more -= after - before;
    if (more) ArrayHeld(in, more);
}

const KT_Containable* Root(const KT_Containable* item)
{
    while (item->Owner()) item = item->Owner();
    return item;
}

// A holder as large as it is: named while large, forgotten once not.
void NameHolder(const KT_Containable* item, long long before, long long after, const std::string& path, long long elements,
                unsigned char origin)
{
    if (!Named(after)) {
        if (Named(before)) kt::ForgetHolder(item);
        return;
    }
    // An entry is told the change; one not kept (others were larger) is offered whole again.
    if (Named(before) && kt::IsHolder(item)) kt::NoteHolder(item, path, elements, after - before, "", Root(item));
    else kt::NoteHolder(item, path, elements, after, kt::OriginText(origin), Root(item));
}

void ArrayHeld(KT_Matrix* a, long long change)
{
    long long& held = ArrayHolds()[a];
    const long long before = held;
    if (Measured* m = MeasuredOf(a); m && !m->taken) *m = Measured{a, before, true};
    held += change;
    const long long after = held;
    // Named neither before nor after, nothing is told: its path is not written.
    if (Named(before) || Named(after)) NameHolder(a, before, after, MatrixPath(a), a->ElementCount(), a->SizeOrigin());
    PassOn(a, before, after);
}

// A set's value changed from one of `before` bytes.
void SetHeld(const KT_Containable* set, long long before, const XRValue& now)
{
    const long long after = now.IsSet() ? now.ElementBytes() : 0;
    if (after == before) return;
    if (Named(after) || Named(before)) {
        std::string path = kt::ItemPath(set);
        if (path.empty()) path = set->Name();
        NameHolder(set, before, after, path, now.IsSet() ? now.SetSize() : 0, now.Origin());
    }
    PassOn(set, before, after);
}

// An array or a set going with the model that holds it: where the array containing it measures
// its going, what it held apart is not that array's to lose.
void HolderGone(const KT_Containable* item, long long held)
{
    if (!Named(held)) return;
    kt::ForgetHolder(item);
    if (KT_Matrix* in = Containing(item); in && Measuring(in)) ArrayHeld(in, held);
}

}  // namespace

std::string kt::PathBelow(const KT_Containable* obj, const KT_Containable* top)
{
    if (obj == top) return "";
    const KT_Containable* owner = obj->Owner();
    if (dynamic_cast<const KT_Derivative*>(obj)) return "$" + PathBelow(owner, top);
    // A slot stands for the object bound to it: LENGTH, not LENGTH.LENGTH.
    auto slot = [](const KT_Containable* o) { return dynamic_cast<const KT_VirtualBase*>(o) != nullptr; };
    std::string self;
    if (obj->IsElement()) {
        const KT_Containable* array = owner;
        owner = array ? array->Owner() : nullptr;
        // An array in a slot is named by the slot, whether the slot made it or was given it.
        const bool inSlot = owner && owner != top && slot(owner);
        self = std::string(inSlot ? owner->Name() : array ? array->Name() : "?") + "(" +
               IndexText(obj->Indices().data(), static_cast<int>(obj->Indices().size())) + ")";
        if (inSlot) owner = owner->Owner();
    } else if (owner && owner != top && slot(owner)) {
        return PathBelow(owner, top);
    } else {
        self = obj->Name();
    }
    if (!owner || owner == top) return self;
    return PathBelow(owner, top) + "." + self;
}

// Every change it tells of moves the links' generation on too.
unsigned long long kt::IdentityGeneration() { return g_globalsGeneration; }
unsigned long long kt::RegistrationGeneration() { return g_registrationGeneration; }

std::string kt::ItemPath(const KT_Containable* item)
{
    const KT_Containable* root = item;
    while (root->Owner()) root = root->Owner();
    return root == item ? std::string(item->Name()) : PathBelow(item, root);
}

namespace kt {

KT_Type* FindGlobal(const char* name)
{
    auto& r = GlobalRegistry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

void ForEachGlobal(void (*fn)(const char*, KT_Type*, void*), void* ctx)
{
    for (auto& [n, g] : GlobalRegistry()) fn(n.c_str(), g, ctx);
}

void ResetGlobals()
{
    auto& r = GlobalRegistry();
    ++g_globalsGeneration;
    auto copy = std::move(r);
    r.clear();
    for (auto& [n, g] : copy) g->Release();
    auto& st = StructureRegistry();
    auto structures = std::move(st);
    st.clear();
    for (auto& [n, s] : structures) s->Release();
    auto& syn = SyntheticBlock();
    auto synthetic = std::move(syn);
    syn.clear();
    SyntheticIndex().clear();
    ++g_syntheticEpoch;
    for (auto it = synthetic.rbegin(); it != synthetic.rend(); ++it) it->property->Release();
    ComponentListRegistry().clear();
}

void RegisterComponentList(const char* name, const XRValue& components)
{
    ComponentListRegistry()[name ? name : ""] = KT_StrSetValue(components);
}

const XRValue* FindComponentList(const char* name)
{
    auto& r = ComponentListRegistry();
    auto it = r.find(name ? name : "");
    return it == r.end() ? nullptr : &it->second;
}

void RegisterStructure(const char* name, KT_StructureType* structure)
{
    if (!name || !structure) return;
    structure->AddRef();
    auto& r = StructureRegistry();
    auto it = r.find(name);
    if (it != r.end()) {
        it->second->Release();
        it->second = structure;
    } else {
        r.emplace(name, structure);
    }
    KT_Value v(name, 0);
    structure->AssignName(&v);
}

KT_StructureType* FindStructure(const char* name)
{
    auto& r = StructureRegistry();
    auto it = r.find(name ? name : "");
    return it == r.end() ? nullptr : it->second;
}

int RegisterStandInMaker(const char* referenceType, StandInMaker make)
{
    StandInMakers()[referenceType] = make;
    return 0;
}

void ForEachSynthetic(void (*fn)(const char*, KT_Type*, void*), void* ctx)
{
    for (auto& s : SyntheticBlock()) fn(s.name.c_str(), s.property, ctx);
}

namespace {
ElementsMadeHook g_elementsMade = nullptr;
void* g_elementsMadeContext = nullptr;

void ElementsMade(KT_Matrix* array)
{
    if (g_elementsMade) g_elementsMade(array, g_elementsMadeContext);
}
}  // namespace

void SetElementsMadeHook(ElementsMadeHook fn, void* ctx)
{
    g_elementsMade = fn;
    g_elementsMadeContext = ctx;
}

void SetCursorLimit(const int* pEnd, const int* qEnd)
{
    g_pEnd = pEnd;
    g_qEnd = qEnd;
}

}  // namespace kt

const char* EOpName(int code)
{
    switch (code) {
    case EOpEnd: return "End";
    case EOpIdentity: return "Identity";
    case EOpAnd: return "And";
    case EOpOr: return "Or";
    case EOpEq: return "Eq";
    case EOpGt: return "Gt";
    case EOpLt: return "Lt";
    case EOpGe: return "Ge";
    case EOpLe: return "Le";
    case EOpNe: return "Ne";
    case EOpNegate: return "Negate";
    case EOpPlus: return "Plus";
    case EOpMinus: return "Minus";
    case EOpTimes: return "Times";
    case EOpDivide: return "Divide";
    case EOpPower: return "Power";
    case EOpSin: return "Sin";
    case EOpSigmoid: return "Sigmoid";
    case EOpSqrt: return "Sqrt";
    case EOpExp: return "Exp";
    case EOpLn: return "Ln";
    case EOpLog10: return "Log10";
    case EOpAbs: return "Abs";
    case EOpSqr: return "Sqr";
    case EOpSigma: return "Sigma";
    case EOpProduct: return "Product";
    case EOpSetMax: return "SetMax";
    case EOpSetMin: return "SetMin";
    case EOpTime: return "Time";
    case EOpDelay: return "Delay";
    case EOpMax: return "Max";
    case EOpMin: return "Min";
    }
    return nullptr;
}

int EOpArity(int code)
{
    switch (code) {
    case EOpEnd:
    case EOpTime: return 0;
    case EOpIdentity:
    case EOpNegate:
    case EOpSin:
    case EOpSigmoid:
    case EOpSqrt:
    case EOpExp:
    case EOpLn:
    case EOpLog10:
    case EOpAbs:
    case EOpSqr: return 1;
    case EOpSigma:
    case EOpProduct:
    case EOpSetMax:
    case EOpSetMin: return -1;
    default: return EOpName(code) ? 2 : -2;
    }
}

// ---- objects -------------------------------------------------------------

KT_PtrVectorObject::~KT_PtrVectorObject() = default;
KT_Update::~KT_Update() = default;
KT_Type::~KT_Type() = default;
KT_VarParam::~KT_VarParam()
{
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) delete *it;
}
KT_RealProp::~KT_RealProp() = default;
KT_BoolProp::~KT_BoolProp() = default;
KT_SpecProp::~KT_SpecProp() = default;
KT_Derivative::~KT_Derivative() = default;
KT_Variable::~KT_Variable()
{
    for (int i = 8; i >= 0; --i) delete m_accessors[i];
}
KT_REALVARIABLE::~KT_REALVARIABLE() = default;
KT_REALPARAMETER::~KT_REALPARAMETER() = default;
KT_INTEGERPARAMETER::~KT_INTEGERPARAMETER() = default;
KT_LOGICALPARAMETER::~KT_LOGICALPARAMETER() = default;
KT_BASE_I::~KT_BASE_I() = default;
KT_BASE_S::~KT_BASE_S() = default;
KT_ModelExtensions::~KT_ModelExtensions() = default;
KT_ModelTypeEx::~KT_ModelTypeEx() = default;
KT_PortType::KT_PortType()
{
    m_connected.SetIdentity(this, "ISCONNECTED", nullptr, 0);
    m_connected.SetRaw(XRValue(false));
}

KT_PortType::KT_PortType(const KT_PortType& o) : KT_ModelType(o), m_connected(o.m_connected)
{
    m_connected.SetIdentity(this, "ISCONNECTED", nullptr, 0);
}

KT_PortType& KT_PortType::operator=(const KT_PortType& o)
{
    KT_ModelType::operator=(o);
    m_connected.SetRaw(o.m_connected.Raw());
    return *this;
}

KT_PortType::~KT_PortType() = default;

void KT_PortType::DumpStructure()
{
    kt::Event e{kt::Event::Note, kt::CurrentPhase()};
    e.obj = this;
    e.text = "DumpStructure";
    kt::Record(std::move(e));
}
KT_PortTypeEx::~KT_PortTypeEx() = default;
KT_StructureType::~KT_StructureType() = default;
KT_StructureTypeEx::~KT_StructureTypeEx() = default;
KT_EquationType::~KT_EquationType() = default;

unsigned long KT_PtrVectorObject::AddRef() { return static_cast<unsigned long>(++m_refs); }

unsigned long KT_PtrVectorObject::Release()
{
    long n = --m_refs;
    if (n <= 0) {
        delete this;
        return 0;
    }
    return static_cast<unsigned long>(n);
}

void* KT_PtrVectorObject::operator new(std::size_t n)
{
    void* p = MyAllocate(static_cast<unsigned>(n));
    if (!p) throw std::bad_alloc();
    return p;
}

void KT_PtrVectorObject::operator delete(void* p) { MyFree(p); }

KT_Containable::~KT_Containable()
{
    if (m_registeredIn) m_registeredIn->Unregister(this);
    kt::ForgetWatched(this);
    ++g_globalsGeneration;
}

void KT_Containable::SetIdentity(KT_Containable* owner, const char* name, const char* desc, int dir)
{
    if (m_registeredIn) ++g_registrationGeneration;
    m_owner = owner;
    m_name = name ? name : "";
    ++g_globalsGeneration;
    if (desc) {
        Rare& r = MakeRare();
        r.hasDesc = true;
        r.desc = desc;
    } else if (m_rare) {
        m_rare->hasDesc = false;
        m_rare->desc.clear();
    }
    m_dir = dir;
}

KT_Containable::Rare& KT_Containable::MakeRare()
{
    if (!m_rare) m_rare = std::make_unique<Rare>();
    return *m_rare;
}

void KT_Containable::SetElementOf(KT_Containable* array, std::vector<KT_Index> index)
{
    m_owner = array;
    m_isElement = true;
    m_index = std::move(index);
    m_name = array ? array->Name() : "";
    ++g_globalsGeneration;
}

void KT_Containable::ExternalsMap(const char* list)
{
    ++g_globalsGeneration;
    if (m_rare) {
        m_rare->renames.clear();
        m_rare->externalsMap.clear();
    }
    if (!list) return;
    Rare& r = MakeRare();
    const char* p = list;
    while (*p) {
        std::string from = p;
        p += from.size() + 1;
        std::string to = p;
        p += to.size() + (to.empty() ? 0 : 1);
        if (!r.externalsMap.empty()) r.externalsMap += ",";
        r.externalsMap += from + ">" + to;
        r.renames.emplace_back(from, to);
        if (to.empty()) break;
    }
    if (kt::Recording()) {
        Event e{Event::ExternalsMap, kt::CurrentPhase()};
        e.obj = this;
        e.text = r.externalsMap;
        kt::Record(std::move(e));
    }
}

const char* KT_Containable::MappedName(const char* name) const
{
    if (m_rare)
        for (auto& [from, to] : m_rare->renames)
            if (strcasecmp(from.c_str(), name) == 0) return to.c_str();
    return name;
}

// ---- values held by properties --------------------------------------------

KT_VarParamProp& KT_VarParamProp::operator=(const KT_VarParamProp& o)
{
    KT_Containable::operator=(o);
    if (this != &o) {
        m_value = o.m_value;
        m_default = o.m_default;
        m_level = o.m_level;
        ValueChanged();
    }
    return *this;
}

KT_AssignStatus KT_VarParamProp::Assign(KT_Value* v)
{
    return AssignInto(*this, v);
}

KT_AssignStatus KT_VarParamProp::AssignInto(KT_VarParamProp& storage, KT_Value* v)
{
    // What the statement read built what it gives.
    const unsigned char read = kt::TakeReadOrigin();
    if (kt::AssignmentsHeldBack()) {
        // What it would have been computed from, for the item it lands in.
        kt::NoteHeldBackOrigin(&storage, kt::JoinOrigins(v->value.Origin(), read));
        return KT_ASSIGN_OK;
    }
    const XRValue& value = Given(v->value, storage.m_value);
    const bool again = &value == &storage.m_value;
    if (RefuseOversized(this, value, read, v->ordinal)) return KT_ASSIGN_REFUSED;
    // While assignments run, a lower level does not replace what a higher one assigned: a
    // container's value for a sub-model item, or a derived class's, beats the own default that
    // runs after it. Outside those runs an Assign is a procedure writing a solved or perturbed
    // value back; it lands whatever its level and keeps the level the value was assigned at.
    bool ranked = kt::CurrentPhase() == kt::Phase::Assign;
    bool refused = storage.m_locked || (ranked && storage.m_default && v->level < storage.m_level);
    // The copy the item keeps is a set value of its own, under the ceiling as any: one that does
    // not fit is refused before the assignment is told.
    XRValue held = refused || again ? XRValue() : storage.Coerce(value);
    if (RefuseOversized(this, held, read)) return KT_ASSIGN_REFUSED;
    if (refused && storage.m_locked) kt::NoteRefusedOrigin(&storage, kt::JoinOrigins(v->value.Origin(), read));
    if (kt::Recording()) {
        Event e{refused ? Event::Refused : Event::Assign, kt::CurrentPhase()};
        e.model = kt::CurrentModel();
        e.obj = this;
        // A spare is about the variable that could not make its accessor, which is named beside.
        if (kt::IsSpareAccessor(this)) {
            e.obj = Owner();
            e.extend().text2 = Name();
        }
        e.a = v->ordinal;
        e.b = v->level;
        e.c = v->context;
        e.extend().d = v->kind;
        e.extend().value = value;
        kt::Record(std::move(e));
    }
    if (refused) return KT_ASSIGN_REFUSED;
    const long long was = storage.m_value.IsSet() ? storage.m_value.ElementBytes() : 0;
    if (!again) storage.m_value = std::move(held);
    storage.m_value.SetOrigin(kt::JoinOrigins(v->value.Origin(), read));
    if (!again) SetHeld(&storage, was, storage.m_value);
    if (storage.m_value.IsSet()) kt::SizedFromOrigin(storage.m_value.Origin());
    if (ranked || !storage.m_default) storage.m_level = v->level;
    storage.m_default = true;
    storage.ValueChanged();
    return KT_ASSIGN_OK;
}

// A raw value came from no assignment, so it ranks below every level and the next assignment
// replaces it. The recorded level stays: RestoreRaw of an assigned value brings it back in force.
void KT_VarParamProp::SetRaw(const XRValue& v) { SetRaw(v, v.Origin()); }

void KT_VarParamProp::SetRaw(const XRValue& v, unsigned char origin)
{
    const XRValue& value = Given(v, m_value);
    if (RefuseOversized(this, value, origin)) return;
    const long long was = m_value.IsSet() ? m_value.ElementBytes() : 0;
    const bool changed = &value != &m_value;
    if (changed) {
        XRValue held = Coerce(value);
        if (RefuseOversized(this, held, origin)) return;
        m_value = std::move(held);
    }
    m_value.SetOrigin(origin);
    if (changed) SetHeld(this, was, m_value);
    m_default = false;
    ValueChanged();
}

void KT_VarParam::SetCurrentValue(double v) { SetRaw(XRValue(v)); }
void KT_VarParam::SetCurrentValue(const char* v) { SetRaw(XRValue(v ? v : "")); }
double KT_VarParam::KT_LOWERValue() const { return -1e35; }
double KT_VarParam::KT_UPPERValue() const { return 1e35; }
// Out of line: procedures in other libraries call them, also where the compiler sees the type.
bool KT_VarParam::IsSolverVariable() const { return false; }
bool KT_Variable::IsSolverVariable() const { return true; }
double KT_Variable::KT_LOWERValue() const { return IfMade(2) ? IfMade(2)->Raw().Real() : Default(2).Real(); }
double KT_Variable::KT_UPPERValue() const { return IfMade(3) ? IfMade(3)->Raw().Real() : Default(3).Real(); }

KT_Type* KT_Type::AddProperty(KT_Container* owner, const char* name, const char* desc, int direction, bool)
{
    Declare(this, owner, name, desc, direction);
    LinkComponentList(this);
    return this;
}

void KT_Type::HostPortType(int code)
{
    m_hostPort = code;
    m_exported = true;
    RecordEvent(Event::HostPort, m_owner, this, code);
}

void KT_Type::UnsetIsToBeExported()
{
    m_exported = false;
    RecordEvent(Event::Unexported, m_owner, this);
}

double KT_RealProp::v() const { kt::NoteRead(false, this); return m_value.Real(); }
double KT_RealProp::fv() const { kt::NoteRead(true, this); return m_value.Real(); }
bool KT_BoolProp::v() const { kt::NoteRead(false, this); return m_value.Logical(); }
bool KT_BoolProp::fv() const { kt::NoteRead(true, this); return m_value.Logical(); }
KT_SpecType KT_SpecProp::v() const { kt::NoteRead(false, this); return KT_SpecType{m_value.Integer()}; }
KT_SpecType KT_SpecProp::fv() const { kt::NoteRead(true, this); return KT_SpecType{m_value.Integer()}; }
double KT_Derivative::v() const { kt::NoteRead(false, this); return m_value.Real(); }
double KT_Derivative::fv() const { kt::NoteRead(true, this); return m_value.Real(); }

KT_AssignStatus KT_ValueProp::Assign(KT_Value* v)
{
    auto* owner = static_cast<KT_VarParamProp*>(m_owner);
    if (!owner) return KT_ASSIGN_REFUSED;
    return AssignInto(*owner, v);
}

KT_Variable::KT_Variable() { m_value = XRValue(0.0); }

KT_Variable::KT_Variable(const KT_Variable& o) : KT_VarParam(o), m_typeBounds(o.m_typeBounds) { CopyMade(o, true); }

KT_Variable& KT_Variable::operator=(const KT_Variable& o)
{
    KT_VarParam::operator=(o);
    if (this != &o) {
        m_typeBounds = o.m_typeBounds;
        CopyMade(o, false);
    }
    return *this;
}

namespace {
// The accessors of a variable in id order; VALUE() is its own object.
const char* const kVariableAccessors[9] = {"VALUE",  "SPEC",      "LOWER",      "UPPER",      "SCALE",
                                           "RECORD", "ISMATCHED", "DERIVATIVE", "ISCONNECTED"};

// Past the ceiling every element asks for its accessors and is refused each one: the block is
// asked of the allocator first, as the accessor's own operator new would, so that a refusal costs
// no exception.
template <class T>
KT_VarParam* NewAccessorOf()
{
    void* p = MyAllocate(static_cast<unsigned>(sizeof(T)));
    if (!p) return nullptr;
    try {
        return ::new (p) T();
    } catch (const std::bad_alloc&) {
        MyFree(p);
        return nullptr;
    }
}

KT_VarParam* NewAccessor(int i)
{
    switch (i) {
    case 0: return NewAccessorOf<KT_ValueProp>();
    case 1: return NewAccessorOf<KT_SpecProp>();
    case 2:
    case 3:
    case 4: return NewAccessorOf<KT_RealProp>();
    case 7: return NewAccessorOf<KT_Derivative>();
    default: return NewAccessorOf<KT_BoolProp>();
    }
}

// What an accessor that could not be made hands out: a stand-in of the same kind that belongs to
// no variable, holding the default again at each use. It takes the identity of each variable that
// uses it, so what is journalled on it names that variable and the accessor, never the spare.
struct Spares {
    KT_ValueProp value;
    KT_SpecProp spec;
    KT_RealProp real[3];
    KT_Derivative derivative;
    KT_BoolProp logical[3];
};

Spares& TheSpares()
{
    static Spares s;
    return s;
}

KT_VarParam& SpareAccessor(int i)
{
    Spares& s = TheSpares();
    switch (i) {
    case 0: return s.value;
    case 1: return s.spec;
    case 2:
    case 3:
    case 4: return s.real[i - 2];
    case 7: return s.derivative;
    case 5: return s.logical[0];
    case 6: return s.logical[1];
    default: return s.logical[2];
    }
}
}  // namespace

bool kt::IsSpareAccessor(const KT_Containable* p)
{
    const auto* at = reinterpret_cast<const char*>(p);
    const auto* s = reinterpret_cast<const char*>(&TheSpares());
    return at >= s && at < s + sizeof(Spares);
}

XRValue KT_Variable::Default(int i) const
{
    switch (i) {
    case 1: return XRValue(KT_SpecType{0});
    case 2:
        if (KT_Value* d = m_typeBounds ? KT_DefaultLOWER() : nullptr) return XRValue(d->value.Real());
        return XRValue(-1e35);
    case 3:
        if (KT_Value* d = m_typeBounds ? KT_DefaultUPPER() : nullptr) return XRValue(d->value.Real());
        return XRValue(1e35);
    case 4: return XRValue(1.0);
    case 6: return XRValue(true);
    case 7: return XRValue(0.0);
    default: return XRValue(false);
    }
}

KT_VarParam& KT_Variable::Made(int i)
{
    KT_VarParam*& slot = m_accessors[i];
    if (slot) return *slot;
    slot = NewAccessor(i);
    KT_VarParam* a = slot;
    if (!a) {
        a = &SpareAccessor(i);
        kt::Refusal facts{kt::Refusal::Accessor};
        facts.path = kt::ItemPath(this);
        facts.part = kVariableAccessors[i];
        RecordRefused(this, facts);
    }
    a->SetIdentity(this, kVariableAccessors[i], nullptr, 0);
    a->Lock(false);
    if (i > 0) a->SetRaw(Default(i));  // VALUE holds nothing of its own
    return *a;
}

void KT_Variable::CopyMade(const KT_Variable& o, bool restore)
{
    for (int i = 1; i <= 8; ++i) {
        const KT_VarParam* from = o.IfMade(i);
        if (!from && !IfMade(i)) continue;
        KT_VarParam& to = Made(i);
        if (!from) to.SetRaw(Default(i));
        else if (restore) to.RestoreRaw(from->Raw(), from->IsDefaultAssignment());
        else to.SetRaw(from->Raw());
    }
}

KT_ValueProp& KT_Variable::VALUE() { return static_cast<KT_ValueProp&>(Made(0)); }
KT_SpecProp& KT_Variable::SPEC() { return static_cast<KT_SpecProp&>(Made(1)); }
KT_RealProp& KT_Variable::LOWER() { return static_cast<KT_RealProp&>(Made(2)); }
KT_RealProp& KT_Variable::UPPER() { return static_cast<KT_RealProp&>(Made(3)); }
KT_RealProp& KT_Variable::SCALE() { return static_cast<KT_RealProp&>(Made(4)); }
KT_BoolProp& KT_Variable::RECORD() { return static_cast<KT_BoolProp&>(Made(5)); }
KT_BoolProp& KT_Variable::ISMATCHED() { return static_cast<KT_BoolProp&>(Made(6)); }
KT_Derivative& KT_Variable::DERIVATIVE() { return static_cast<KT_Derivative&>(Made(7)); }
KT_BoolProp& KT_Variable::ISCONNECTED() { return static_cast<KT_BoolProp&>(Made(8)); }

// By name, without making the accessors that are not asked for.
KT_Containable* KT_Variable::FindProperty(const char* name)
{
    for (int i = 0; i < 9; ++i)
        if (strcasecmp(kVariableAccessors[i], name) == 0) return AccessorAt(i);
    return FindMade(name);
}

bool KT_Variable::PropertyNameToId(const char* name, int& id)
{
    for (int i = 0; i < 9; ++i)
        if (strcasecmp(kVariableAccessors[i], name) == 0) {
            id += i + 1;
            return true;
        }
    return false;
}

KT_REALVARIABLE::KT_REALVARIABLE(bool) {}
double KT_REALVARIABLE::v() const { kt::NoteRead(false, this); return m_value.Real(); }
double KT_REALVARIABLE::fv() const { kt::NoteRead(true, this); return m_value.Real(); }

KT_REALPARAMETER::KT_REALPARAMETER(bool)
{
    m_value = XRValue(0.0);
    m_valueProp.SetIdentity(this, "VALUE", nullptr, 0);
}

// A copy's VALUE() answers for the copy: the accessor copied with it has no owner.
KT_REALPARAMETER::KT_REALPARAMETER(const KT_REALPARAMETER& o) : KT_VarParam(o), m_valueProp(o.m_valueProp)
{
    m_valueProp.SetIdentity(this, "VALUE", nullptr, 0);
}
double KT_REALPARAMETER::v() const
{
    kt::NoteRead(false, this);
    kt::NoteOrigin(m_value.Origin());
    return m_value.Real();
}
double KT_REALPARAMETER::fv() const
{
    kt::NoteRead(true, this);
    kt::NoteOrigin(m_value.Origin());
    return m_value.Real();
}

KT_INTEGERPARAMETER::KT_INTEGERPARAMETER(bool)
{
    m_value = XRValue(0);
    m_valueProp.SetIdentity(this, "VALUE", nullptr, 0);
}

KT_INTEGERPARAMETER::KT_INTEGERPARAMETER(const KT_INTEGERPARAMETER& o) : KT_VarParam(o), m_valueProp(o.m_valueProp)
{
    m_valueProp.SetIdentity(this, "VALUE", nullptr, 0);
}
int KT_INTEGERPARAMETER::v() const
{
    kt::NoteRead(false, this);
    kt::NoteOrigin(m_value.Origin());
    return m_value.Integer();
}
int KT_INTEGERPARAMETER::fv() const
{
    kt::NoteRead(true, this);
    kt::NoteOrigin(m_value.Origin());
    return m_value.Integer();
}

KT_LOGICALPARAMETER::KT_LOGICALPARAMETER(bool)
{
    m_value = XRValue(false);
    m_valueProp.SetIdentity(this, "VALUE", nullptr, 0);
}

KT_LOGICALPARAMETER::KT_LOGICALPARAMETER(const KT_LOGICALPARAMETER& o) : KT_VarParam(o), m_valueProp(o.m_valueProp)
{
    m_valueProp.SetIdentity(this, "VALUE", nullptr, 0);
}
// A logical or a text read chooses what a statement gives as a number does: it names its origin too.
bool KT_LOGICALPARAMETER::v() const
{
    kt::NoteRead(false, this);
    kt::NoteOrigin(m_value.Origin());
    return m_value.Logical();
}
bool KT_LOGICALPARAMETER::fv() const
{
    kt::NoteRead(true, this);
    kt::NoteOrigin(m_value.Origin());
    return m_value.Logical();
}

KT_STRINGPARAMETER::KT_STRINGPARAMETER(bool)
{
    m_value = XRValue("");
    m_valueProp.SetIdentity(this, "VALUE", nullptr, 0);
}

KT_STRINGPARAMETER::KT_STRINGPARAMETER(const KT_STRINGPARAMETER& o) : KT_VarParam(o), m_valueProp(o.m_valueProp)
{
    m_valueProp.SetIdentity(this, "VALUE", nullptr, 0);
}
const char* KT_STRINGPARAMETER::v() const
{
    kt::NoteRead(false, this);
    kt::NoteOrigin(m_value.Origin());
    return m_value.String();
}
const char* KT_STRINGPARAMETER::fv() const
{
    kt::NoteRead(true, this);
    kt::NoteOrigin(m_value.Origin());
    return m_value.String();
}

XRValue KT_STRINGPARAMETER::Coerce(const XRValue& v) const
{
    switch (v.ValueType()) {
    case XRValue::TText: return v;
    case XRValue::TInteger: return XRValue(std::to_string(v.Integer()).c_str());
    case XRValue::TReal: return XRValue(std::to_string(v.Real()).c_str());
    case XRValue::TBool: return XRValue(v.Logical() ? "true" : "false");
    default: return v;
    }
}

// ---- sets ----------------------------------------------------------------

KT_Set::KT_Set() { m_value = KT_SetValue(); }
KT_Set::KT_Set(const KT_Set& o) : KT_VarParam(o) {}

KT_Set& KT_Set::operator=(const KT_Set& o)
{
    KT_VarParam::operator=(o);
    return *this;
}

KT_Set::~KT_Set()
{
    HolderGone(this, Value().ElementBytes());
    // Arrays still dimensioned over this set drop it rather than keep a dangling pointer.
    auto deps = m_dependents;
    for (KT_Matrix* m : deps) m->DropDimension(this);
}

const KT_SetValue& KT_Set::v() const
{
    kt::NoteRead(false, this);
    kt::NoteOrigin(Value().Origin());
    return Value();
}
const KT_SetValue& KT_Set::fv() const
{
    kt::NoteRead(true, this);
    kt::NoteOrigin(Value().Origin());
    return Value();
}

void KT_Set::AddDependent(KT_Matrix* m)
{
    if (std::find(m_dependents.begin(), m_dependents.end(), m) == m_dependents.end()) m_dependents.push_back(m);
}

void KT_Set::RemoveDependent(KT_Matrix* m)
{
    m_dependents.erase(std::remove(m_dependents.begin(), m_dependents.end(), m), m_dependents.end());
}

void KT_Set::MoveDependentLast(KT_Matrix* m)
{
    // Held once (AddDependent adds none twice): removed and added again, in one pass.
    auto at = std::find(m_dependents.begin(), m_dependents.end(), m);
    if (at == m_dependents.end()) m_dependents.push_back(m);
    else std::rotate(at, at + 1, m_dependents.end());
}

void KT_Set::ValueChanged()
{
    auto deps = m_dependents;
    for (KT_Matrix* m : deps) m->NewElements();
}

KT_INTEGERSET::KT_INTEGERSET() { m_value = KT_IntSetValue(1, 0); }

XRValue KT_INTEGERSET::Coerce(const XRValue& v) const
{
    if (v.ValueType() == XRValue::TIntSet) return v;
    KT_IntSetValue out(1, 0);
    if (v.ValueType() == XRValue::TStrSet) {
        for (int i = 0; i < v.SetSize(); ++i) out += v.Integer(i);
    } else if (!v.IsSet()) {
        out += v.Integer();
    }
    return out;
}

KT_STRINGSET::KT_STRINGSET(bool) { m_value = KT_StrSetValue(""); }
const char* KT_STRINGSET::KT_ContainerId() { return "Set STRINGSET\tV7.2"; }
const char* KT_INTEGERSET::KT_ContainerId() { return "Set INTEGERSET\tV7.2"; }

XRValue KT_STRINGSET::Coerce(const XRValue& v) const
{
    if (v.ValueType() == XRValue::TStrSet) return v;
    KT_StrSetValue out("");
    if (v.ValueType() == XRValue::TIntSet) {
        for (int i = 0; i < v.SetSize(); ++i) out += std::to_string(v.Integer(i)).c_str();
    } else if (v.ValueType() == XRValue::TText && *v.String()) {
        // A text is the one-element set; the empty text, no name at all.
        out += v.String();
    }
    return out;
}

KT_COMPONENTLISTNAME::KT_COMPONENTLISTNAME() = default;

KT_COMPONENTLISTNAME::KT_COMPONENTLISTNAME(const KT_COMPONENTLISTNAME& o)
    : KT_STRINGSET(o), m_listName(o.m_listName), m_options(o.m_options), m_explicit(o.m_explicit)
{
}

KT_COMPONENTLISTNAME& KT_COMPONENTLISTNAME::operator=(const KT_COMPONENTLISTNAME& o)
{
    if (this == &o) return *this;
    KT_STRINGSET::operator=(o);
    m_listName = o.m_listName;
    m_options = o.m_options;
    m_explicit = o.m_explicit;
    return *this;
}

KT_COMPONENTLISTNAME::~KT_COMPONENTLISTNAME()
{
    LeaveParent();
    for (auto* ch : m_children)
        if (ch) ch->m_parent = nullptr;
}

void KT_COMPONENTLISTNAME::LeaveParent()
{
    if (!m_parent) return;
    KT_COMPONENTLISTNAME* parent = m_parent;
    m_parent = nullptr;
    auto& c = parent->m_children;
    c[m_childAt] = nullptr;
    ++parent->m_gaps;
    // An array frees its elements last first: their places come off the end.
    while (!c.empty() && !c.back()) {
        c.pop_back();
        --parent->m_gaps;
    }
    parent->CloseGaps();
}

// Once half the places are empty the rest move up, in their order: on average a constant cost
// for each child that left.
void KT_COMPONENTLISTNAME::CloseGaps()
{
    if (m_passingOn > 0 || 2 * m_gaps <= m_children.size()) return;
    unsigned n = 0;
    for (auto* ch : m_children)
        if (ch) {
            ch->m_childAt = n;
            m_children[n++] = ch;
        }
    m_children.resize(n);
    m_gaps = 0;
}

void KT_COMPONENTLISTNAME::Follow(KT_COMPONENTLISTNAME* parent)
{
    if (m_parent == parent || parent == this) return;
    LeaveParent();
    m_parent = parent;
    if (parent) {
        m_childAt = static_cast<unsigned>(parent->m_children.size());
        parent->m_children.push_back(this);
        if (!m_explicit) Inherit(parent->m_value);
    }
}

namespace {
std::string OptionKey(const char* name)
{
    std::string k = name ? name : "";
    for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return k;
}
}  // namespace

KT_ComponentListOption* KT_ComponentListOptionArray::operator()(const char* name) const
{
    std::string key = OptionKey(name);
    for (KT_COMPONENTLISTNAME* l = m_list; l; l = l->m_parent) {
        auto it = l->m_options.find(key);
        if (it != l->m_options.end() && it->second.Given()) return &it->second;
    }
    return &m_list->m_options[key];
}

void KT_ComponentListOptionArray::Set(const char* name, const XRValue& value) const
{
    m_list->m_options[OptionKey(name)].Set(value);
}

void KT_COMPONENTLISTNAME::BeginPropertiesCall()
{
    ++m_callDepth;
    ++m_calls;
}

void KT_COMPONENTLISTNAME::EndPropertiesCall()
{
    if (m_callDepth > 0) --m_callDepth;
}

void KT_COMPONENTLISTNAME::Inherit(const XRValue& v)
{
    m_inheriting = true;
    XRValue held = Coerce(v);
    if (RefuseOversized(this, held, 0)) {
        m_inheriting = false;
        return;
    }
    m_value = std::move(held);
    ValueChanged();
    m_inheriting = false;
}

XRValue KT_COMPONENTLISTNAME::Coerce(const XRValue& v) const
{
    if (v.ValueType() != XRValue::TText) {
        m_listName.clear();
        return KT_STRINGSET::Coerce(v);
    }
    m_listName = v.String();
    const XRValue* named = kt::FindComponentList(m_listName.c_str());
    return named ? KT_STRINGSET::Coerce(*named) : XRValue(KT_StrSetValue(""));
}

void KT_COMPONENTLISTNAME::ValueChanged()
{
    if (!m_inheriting) m_explicit = true;
    KT_Set::ValueChanged();
    // What a child's change does may make other children leave or come: those that follow
    // the list when the change began get it, each once.
    struct PassingOn {
        KT_COMPONENTLISTNAME* list;
        explicit PassingOn(KT_COMPONENTLISTNAME* l) : list(l) { ++list->m_passingOn; }
        ~PassingOn()
        {
            --list->m_passingOn;
            list->CloseGaps();
        }
    } passing(this);
    for (size_t i = 0, n = m_children.size(); i < n && i < m_children.size(); ++i)
        if (KT_COMPONENTLISTNAME* ch = m_children[i]; ch && !ch->m_explicit) ch->Inherit(m_value);
}

// ---- arrays --------------------------------------------------------------

KT_Matrix::KT_Matrix(const KT_Matrix& o) : KT_Type(o) {}

KT_Matrix& KT_Matrix::operator=(const KT_Matrix& o)
{
    KT_Type::operator=(o);
    return *this;
}

KT_Matrix::~KT_Matrix()
{
    kt::ForgetHolder(this);
    if (const long long* it = ArrayHolds().Find(this)) {
        const long long held = *it;
        ArrayHolds().Erase(this);
        HolderGone(this, held);
    }
    for (KT_Set* s : m_dims)
        if (s) s->RemoveDependent(this);
    for (auto it = m_elems.rbegin(); it != m_elems.rend(); ++it) delete *it;
}

const char* KT_Matrix::KT_ContainerId() { return "Array\tV7.2"; }

void KT_Matrix::SetDimSets(KT_Set* const* sets, int n)
{
    if (m_dims.size() == static_cast<size_t>(n) && std::equal(m_dims.begin(), m_dims.end(), sets)) {
        // Dimensioned again over its sets, as every run of the dimensions does: it goes last among
        // their arrays as before, in one step over each set's list rather than two.
        for (KT_Set* s : m_dims) s->MoveDependentLast(this);
    } else {
        for (KT_Set* s : m_dims)
            if (s) s->RemoveDependent(this);
        m_dims.assign(sets, sets + n);
        for (KT_Set* s : m_dims) s->AddDependent(this);
    }
    RecordEvent(Event::SetDim, m_owner, this, n);
    NewElements();
}

void KT_Matrix::DropDimension(KT_Set* s)
{
    for (auto& d : m_dims)
        if (d == s) d = nullptr;
}

namespace {
// An array's name as its refusals write it, for a holder named while its elements are made.
std::string MatrixPath(const void* array)
{
    const auto* a = static_cast<const KT_Matrix*>(array);
    std::string own = kt::ItemPath(a);
    if (!own.empty()) return own;
    return a->Name() && *a->Name() ? std::string(a->Name()) : a->Owner() ? std::string(a->Owner()->Name()) : std::string();
}
}  // namespace

// An array is sized by what sized its sets.
unsigned char KT_Matrix::SizeOrigin() const
{
    unsigned char origin = 0;
    for (const KT_Set* s : m_dims)
        if (s) origin = kt::JoinOrigins(origin, s->Value().Origin());
    return origin;
}

void KT_Matrix::NewElements()
{
    if (m_dims.empty()) return;
    // Count first: an array past the ceiling is refused whole, before anything is built.
    const long long ceiling = kt::SizeCeiling();
    long long count = 1;
    double wanted = 1.0;
    const unsigned char origin = SizeOrigin();
    for (KT_Set* s : m_dims) {
        long long k = s ? s->Value().SetSize() : 0;
        wanted *= static_cast<double>(k);
        count = k == 0 || count <= ceiling / k ? count * k : ceiling + 1;
    }
    kt::SizedFromOrigin(origin);
    kt::NoteArraySize(wanted > static_cast<double>(ceiling) ? ceiling + 1 : count);
    if (count <= ceiling && !m_refused && count == static_cast<long long>(m_elems.size()) && HoldsInOrder()) {
        // Made again over the values it was made over, as every run of the dimensions makes it:
        // each element is kept where it is, as the walk below would keep it, and nothing is made.
        // Decided before anything is copied or measured: most makings end here.
        ElementsChanged();
        return;
    }
    std::vector<KT_Type*> old = m_elems;
    std::vector<KT_Type*> kept;
    std::vector<KT_Type*> made;  // given back when a later element's constructor throws
    long long madeBytes = 0;  // what the elements made took, bookkeeping and all
    // Named by its path where it has one: a sub-model's array is not its container's; an array
    // bound into a slot has no name of its own, the slot holding it has. Written only for a
    // refusal or a holder: arrays are made far more often.
    auto path = [&] {
        std::string own = kt::ItemPath(this);
        if (!own.empty()) return own;
        return m_name.empty() && Owner() ? std::string(Owner()->Name()) : m_name;
    };
    const long long heldBefore = kt::BlockBytes(kt::GetAllocStats());
    struct Measure {
        const KT_Matrix* array;
        explicit Measure(const KT_Matrix* a) : array(a) { g_measuring.push_back(Measured{a}); }
        ~Measure() { End(); }
        void End()
        {
            if (!array) return;
            g_measuring.erase(std::find_if(g_measuring.begin(), g_measuring.end(),
                                           [&](const Measured& m) { return m.array == array; }));
            array = nullptr;
        }
    } measure(this);
    auto refuse = [&](kt::Refusal facts) {
        facts.what = kt::Refusal::Elements;
        facts.path = path();
        RecordRefused(this, facts, kt::OriginText(origin));
        kt::ForgetHolder(this);
        m_refused = true;
        m_elems.clear();
        Reindex();
        ElementsChanged();
        // Kept holds what was made and what was matched so far; old the rest.
        for (auto it = kept.rbegin(); it != kept.rend(); ++it) delete *it;
        for (auto it = old.rbegin(); it != old.rend(); ++it) delete *it;
        // None held now, nor anything inside.
        measure.End();
        if (const long long* it = ArrayHolds().Find(this); it && *it) ArrayHeld(this, -*it);
    };
    if (count > ceiling) {
        // What one element takes, so that a user can be told a size that fits: made unjournalled
        // and given back, as a refusal for want of bytes does with its first.
        long long each = 0;
        {
            struct Unjournalled {
                bool was = kt::GetJournal().enabled;
                Unjournalled() { kt::GetJournal().enabled = false; }
                ~Unjournalled() { kt::GetJournal().enabled = was; }
            } quiet;
            const kt::AllocStats before = kt::GetAllocStats();
            if (KT_Type* one = NewElement()) {
                each = kt::BlockBytes(kt::GetAllocStats()) - kt::BlockBytes(before);
                delete one;
            }
        }
        kt::Refusal facts;
        facts.count = wanted;
        facts.limit = ceiling;
        facts.each = each;
        refuse(facts);
        return;
    }
    kept.reserve(static_cast<size_t>(std::min(count, 4096LL)));
    const int nDims = static_cast<int>(m_dims.size());
    std::vector<int> pos(static_cast<size_t>(nDims), 0);
    std::vector<Key> keys(static_cast<size_t>(nDims));
    std::vector<char> taken(old.size(), 0);
    // What the elements held before, their own arrays and sets among it, for those kept.
    // What the elements held as the making began: as taken when it changed, else as it still is.
    auto prior = [&] {
        if (const Measured* m = MeasuredOf(this); m && m->taken) return std::max(m->prior, 0LL);
        const long long* at = ArrayHolds().Find(this);
        return at ? std::max(*at, 0LL) : 0LL;
    };
    size_t keptOld = 0;
    // While its elements are made, what they take so far is held by the array.
    size_t madeCount = 0;
    struct Making {
        Making(const KT_Matrix* a, unsigned char origin, const size_t* made, const long long* bytes)
        {
            kt::BeginMaking(a, &MatrixPath, origin, made, bytes, Root(a));
        }
        ~Making() { kt::EndMaking(); }
    } making(this, origin, &madeCount, &madeBytes);
    try {
        for (long long done = 0; done < count; ++done) {
            for (int d = 0; d < nDims; ++d) {
                const XRValue& v = m_dims[d]->Value();
                keys[d] = v.ValueType() == XRValue::TStrSet ? Key{v.String(pos[d]), 0} : Key{nullptr, v.Integer(pos[d])};
            }
            // The last dimension runs fastest.
            for (int d = nDims - 1; d >= 0 && ++pos[d] == m_dims[d]->Value().SetSize(); --d) pos[d] = 0;
            int at = Locate(keys.data(), nDims);
            if (at >= 0 && !taken[at]) {
                taken[at] = 1;
                ++keptOld;
                kept.push_back(old[at]);
                old[at] = nullptr;
                continue;
            }
            std::vector<KT_Index> idx(static_cast<size_t>(nDims));
            for (int d = 0; d < nDims; ++d) {
                idx[d].isString = keys[d].s != nullptr;
                if (keys[d].s) idx[d].s = keys[d].s;
                else idx[d].i = keys[d].i;
            }
            const kt::AllocStats before = kt::GetAllocStats();
            KT_Type* found = NewElement();
            // The first element made tells what the rest will take: an array that cannot fit is
            // refused before it is built up to the ceiling.
            // Each block costs its bookkeeping too, as the allocator counts it.
            const kt::AllocStats after = kt::GetAllocStats();
            const long long each = kt::BlockBytes(after) - kt::BlockBytes(before);
            const bool noRoom =
                found && made.empty() && each > 0 &&
                (count - done - 1) >
                    (kt::AllocationCeiling() - kt::BlockBytes(after) - kt::JournalBytes()) / each;
            if (noRoom) {
                delete found;
                found = nullptr;
            }
            if (!found) {
                if (noRoom || kt::GetAllocStats().overCeiling != before.overCeiling) {
                    // Out of room for the whole array: none of it, rather than a part. What it
                    // needed beside what the run held lets a user scale the size down.
                    const long long held = kt::BlockBytes(after) + kt::JournalBytes();
                    // From what the elements took: those made now, or, with none made, the first
                    // before it was given back, and those kept with what they came to hold. One
                    // that could not be made tells nothing.
                    const double keptHeld =
                        old.empty() ? 0.0 : static_cast<double>(prior()) * static_cast<double>(keptOld) / static_cast<double>(old.size());
                    const double per = !made.empty() ? (static_cast<double>(madeBytes) + keptHeld) / static_cast<double>(made.size() + keptOld)
                                       : noRoom ? (static_cast<double>(each) + keptHeld) / static_cast<double>(1 + keptOld)
                                                : 0.0;
                    kt::Refusal facts;
                    facts.bytes = true;
                    facts.count = static_cast<double>(count);
                    facts.limit = kt::AllocationCeiling();
                    facts.each = static_cast<long long>(std::llround(per));
                    if (per > 0) {
                        facts.need = per * static_cast<double>(count);
                        facts.held = held;
                    }
                    kt::CeilingMet();
                    refuse(facts);
                    return;
                }
                RecordNotMade(this, "element (" + IndexText(idx.data(), nDims) + ") not created");
                continue;
            }
            made.push_back(found);
            madeBytes += each;
            madeCount = made.size();
            found->SetElementOf(this, std::move(idx));
            LinkComponentList(found);
            kept.push_back(found);
        }
    } catch (...) {
        for (auto it = made.rbegin(); it != made.rend(); ++it) delete *it;
        throw;
    }
    // Dimensioned again over the same values, an array keeps every element where it was: its
    // index stands as it is, where rebuilding it cost a pass over every element each time.
    const bool unchanged = made.empty() && kept == m_elems;
    m_elems = std::move(kept);
    m_refused = false;
    if (!unchanged) Reindex();
    ElementsChanged();
    for (auto it = old.rbegin(); it != old.rend(); ++it) delete *it;
    // What the elements took, for a refusal at the byte ceiling to name the arrays that hold it.
    const long long change = kt::BlockBytes(kt::GetAllocStats()) - heldBefore;
    measure.End();
    if (change != 0) ArrayHeld(this, change);
    if (!made.empty()) kt::ElementsMade(this);
}

bool KT_Matrix::HoldsInOrder() const
{
    // Its elements, in order, carry the indices its sets' values give, the last dimension fastest.
    const size_t nDims = m_dims.size();
    std::array<int, kMaxDims> pos{};
    if (nDims > pos.size()) return false;
    if (m_elems.empty()) return true;
    // Elements indexed densely carry, in order, every integer of their box, the last dimension
    // fastest: sets that are those integers in rising order are what made them, read without
    // visiting an element. Where that cannot tell, the elements are read.
    auto fillsDenseBox = [&] {
        if (m_dense.empty() || m_dense.size() != 2 * nDims) return false;
        for (size_t d = 0; d < nDims; ++d) {
            const XRValue& v = m_dims[d]->Value();
            if (v.ValueType() != XRValue::TIntSet) return false;
            const std::vector<int>& ints = v.Ints();
            const long long lo = m_dense[2 * d], extent = m_dense[2 * d + 1];
            if (static_cast<long long>(ints.size()) != extent) return false;
            for (long long k = 0; k < extent; ++k)
                if (ints[static_cast<size_t>(k)] != lo + k) return false;
        }
        return true;
    };
    if (fillsDenseBox()) return true;
    // With elements, each set holds members (the count is their product): texts or integers,
    // read straight from the values, which nothing here changes.
    std::array<const std::string*, kMaxDims> texts{};
    std::array<const int*, kMaxDims> ints{};
    std::array<int, kMaxDims> sizes{};
    for (size_t d = 0; d < nDims; ++d) {
        const XRValue& v = m_dims[d]->Value();
        sizes[d] = v.SetSize();
        if (v.ValueType() == XRValue::TStrSet) texts[d] = v.Strings().data();
        else ints[d] = v.Ints().data();
    }
    for (KT_Type* e : m_elems) {
        const auto& idx = e->Indices();
        if (idx.size() != nDims) return false;
        for (size_t d = 0; d < nDims; ++d) {
            if (texts[d]) {
                // An index text ends at its first zero byte, as the member it was made from was
                // read: the member matches when it ends there too.
                const std::string& want = texts[d][pos[d]];
                const std::string& have = idx[d].s;
                if (!idx[d].isString || want.size() < have.size() ||
                    std::memcmp(have.c_str(), want.c_str(), have.size() + 1) != 0)
                    return false;
            } else if (idx[d].isString || idx[d].i != ints[d][pos[d]]) {
                return false;
            }
        }
        for (size_t d = nDims; d-- > 0 && ++pos[d] == sizes[d];) pos[d] = 0;
    }
    return true;
}

KT_Type* KT_Matrix::GetPort(int& index, bool)
{
    if (index >= 0 && index < static_cast<int>(m_elems.size())) return m_elems[index];
    index -= static_cast<int>(m_elems.size());
    return nullptr;
}

namespace {

// The fold strcasecmp applies, as a table; the process keeps the "C" locale throughout.
// Case folding as the C locale does it, built at compile time: the lookups read it on every
// character.
constexpr auto kFold = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return t;
}();

const unsigned char* FoldTable() { return kFold.data(); }

// One record per element in one buffer per array: the element and its position, then its
// index values case-folded, each text ended by a zero byte and each integer as its four
// bytes, behind a byte that tells the two apart, and an end byte. A lookup reads that
// buffer alone, in sequence when the equations walk the array in order.
constexpr char kTextTag = 's';
constexpr char kIntTag = 'i';
constexpr char kEndTag = 'e';
constexpr char kTooManyTag = 'x';

unsigned HashKeys(const KT_Matrix::Key* keys, int n)
{
    const unsigned char* fold = FoldTable();
    unsigned long long h = 1469598103934665603ull;
    constexpr unsigned long long prime = 1099511628211ull;
    for (int i = 0; i < n; ++i) {
        if (keys[i].s) {
            for (const unsigned char* c = reinterpret_cast<const unsigned char*>(keys[i].s); *c; ++c)
                h = (h ^ fold[*c]) * prime;
            h = (h ^ 0x100u) * prime;
        } else {
            h = (h ^ static_cast<unsigned>(keys[i].i)) * prime;
            h = (h ^ 0x200u) * prime;
        }
    }
    return static_cast<unsigned>(h ^ (h >> 32));
}

struct RecordHead {
    KT_Type* elem;
    int at;
    unsigned keys;  // where the record starts in the buffer
};

void AppendKeys(std::vector<char>& out, const KT_Matrix::Key* keys, int n)
{
    const unsigned char* fold = FoldTable();
    for (int i = 0; i < n; ++i) {
        if (keys[i].s) {
            out.push_back(kTextTag);
            for (const unsigned char* c = reinterpret_cast<const unsigned char*>(keys[i].s); *c; ++c)
                out.push_back(static_cast<char>(fold[*c]));
            out.push_back('\0');
        } else {
            out.push_back(kIntTag);
            const char* b = reinterpret_cast<const char*>(&keys[i].i);
            out.insert(out.end(), b, b + sizeof(int));
        }
    }
    out.push_back(kEndTag);
}

// Whether the indices stored at stored are these, texts compared without regard to case; on
// a match, where the next element's indices start.
const char* SameKeys(const char* stored, const KT_Matrix::Key* keys, int n)
{
    const unsigned char* fold = FoldTable();
    stored += sizeof(RecordHead);
    for (int i = 0; i < n; ++i) {
        if (keys[i].s) {
            if (*stored++ != kTextTag) return nullptr;
            const unsigned char* c = reinterpret_cast<const unsigned char*>(keys[i].s);
            for (; *c; ++c, ++stored)
                if (static_cast<unsigned char>(*stored) != fold[*c]) return nullptr;
            if (*stored++ != '\0') return nullptr;
        } else {
            if (*stored++ != kIntTag) return nullptr;
            int v;
            std::memcpy(&v, stored, sizeof v);
            if (v != keys[i].i) return nullptr;
            stored += sizeof v;
        }
    }
    return *stored == kEndTag ? stored + 1 : nullptr;
}

KT_Matrix::Key KeyOf(const KT_Index& x) { return {x.isString ? x.s.c_str() : nullptr, x.i}; }

}  // namespace

bool KT_Matrix::IndexDensely()
{
    // Integer indices that fill a box in order, the last fastest, as arrays over ranges are
    // made: an element's position is then computed from its indices, with no record kept.
    const int n = static_cast<int>(m_elems.front()->Indices().size());
    if (n == 0 || n > kMaxDims) return false;
    long long lo[kMaxDims], hi[kMaxDims];
    for (int d = 0; d < n; ++d) lo[d] = hi[d] = 0;
    bool first = true;
    for (KT_Type* e : m_elems) {
        const auto& idx = e->Indices();
        if (static_cast<int>(idx.size()) != n) return false;
        for (int d = 0; d < n; ++d) {
            if (idx[d].isString) return false;
            lo[d] = first ? idx[d].i : std::min<long long>(lo[d], idx[d].i);
            hi[d] = first ? idx[d].i : std::max<long long>(hi[d], idx[d].i);
        }
        first = false;
    }
    long long cells = 1;
    for (int d = 0; d < n; ++d) {
        cells *= hi[d] - lo[d] + 1;
        if (cells > static_cast<long long>(m_elems.size())) return false;
    }
    if (cells != static_cast<long long>(m_elems.size())) return false;
    for (size_t e = 0; e < m_elems.size(); ++e) {
        const auto& idx = m_elems[e]->Indices();
        long long at = 0;
        for (int d = 0; d < n; ++d) at = at * (hi[d] - lo[d] + 1) + (idx[d].i - lo[d]);
        if (at != static_cast<long long>(e)) return false;
    }
    m_dense.resize(static_cast<size_t>(2 * n));
    for (int d = 0; d < n; ++d) {
        m_dense[2 * d] = static_cast<int>(lo[d]);
        m_dense[2 * d + 1] = static_cast<int>(hi[d] - lo[d] + 1);
    }
    return true;
}

namespace {
long long g_indexRebuilds = 0;
long long g_recordBufferMoves = 0;
}  // namespace

long long kt::IndexRebuilds() { return g_indexRebuilds; }
long long kt::RecordBufferMoves() { return g_recordBufferMoves; }

void KT_Matrix::ForgetLastFound()
{
    m_lastKeys = 0;
    m_nextKeys = 0;
    m_lastAt = -1;
    m_prevAt = -1;
    m_step = 0;
}

void KT_Matrix::Reindex()
{
    m_slots.clear();
    m_keys.clear();
    m_recordAt.clear();
    ForgetLastFound();
    m_dense.clear();
    if (m_elems.empty()) return;
    ++g_indexRebuilds;
    if (IndexDensely()) return;
    size_t size = 8;
    while (size < 2 * m_elems.size()) size *= 2;
    m_slots.assign(size, Slot{0, -1, 0});
    m_recordAt.reserve(m_elems.size());
    // As many records as the first takes, each text index as long as the longest of its set: exact
    // where the indices are integers, and never short where they are the sets' values. A buffer
    // doubling as it fills holds its old copy and its new one at once, half again what an array
    // of a million elements keeps; one that outgrew its reserve by a byte, at its last record,
    // holds three times its records. An open array's indices are no set's: the first tells.
    AddRecord(0);
    size_t each = m_keys.size();
    const auto& first = m_elems.front()->Indices();
    if (first.size() == m_dims.size())
        for (size_t d = 0; d < first.size() && d < static_cast<size_t>(kMaxDims); ++d) {
            if (!first[d].isString || !m_dims[d] || m_dims[d]->Value().ValueType() != XRValue::TStrSet) continue;
            size_t longest = first[d].s.size();
            for (const std::string& s : m_dims[d]->Value().Strings()) longest = std::max(longest, s.size());
            each += longest - first[d].s.size();
        }
    m_keys.reserve(each * m_elems.size());
    for (size_t e = 1; e < m_elems.size(); ++e) AddRecord(e);
}

void KT_Matrix::AddRecord(size_t e)
{
    const size_t had = m_keys.size(), held = m_keys.capacity();
    const auto& idx = m_elems[e]->Indices();
    Key keys[kMaxDims];
    int n = static_cast<int>(std::min(idx.size(), std::size(keys)));
    for (int i = 0; i < n; ++i) keys[i] = KeyOf(idx[i]);
    auto begin = static_cast<unsigned>(m_keys.size());
    m_recordAt.push_back(begin);
    const RecordHead head{m_elems[e], static_cast<int>(e), begin};
    const char* hb = reinterpret_cast<const char*>(&head);
    m_keys.insert(m_keys.end(), hb, hb + sizeof head);
    // An element with more indices than a lookup can give is never found.
    if (idx.size() > std::size(keys)) m_keys.push_back(kTooManyTag);
    AppendKeys(m_keys, keys, n);
    if (had && m_keys.capacity() != held) ++g_recordBufferMoves;
    unsigned h = HashKeys(keys, n);
    const size_t mask = m_slots.size() - 1;
    size_t at = h & mask;
    while (m_slots[at].elem >= 0) at = (at + 1) & mask;
    m_slots[at] = Slot{h, static_cast<int>(e), begin};
}

bool KT_Matrix::ExtendsDensely(const KT_Type& added)
{
    // One more element keeps the box filled in order only where it lengthens the one dimension
    // that may be longer than one, by one past its end.
    const auto& idx = added.Indices();
    const int n = static_cast<int>(m_dense.size() / 2);
    if (static_cast<int>(idx.size()) != n) return false;
    int grows = -1;
    for (int d = 0; d < n; ++d) {
        if (idx[d].isString) return false;
        const long long lo = m_dense[2 * d], extent = m_dense[2 * d + 1];
        if (idx[d].i == lo + extent && grows < 0 && extent < std::numeric_limits<int>::max()) grows = d;
        else if (idx[d].i != lo || extent != 1) return false;
    }
    if (grows < 0) return false;
    for (int d = 0; d < n; ++d)
        if (d != grows && m_dense[2 * d + 1] != 1) return false;
    ++m_dense[2 * grows + 1];
    return true;
}

void KT_Matrix::IndexAdded()
{
    // Indexed as it comes: a table that must grow doubles, so making n elements one at a time
    // rebuilds about log n times rather than n.
    if (m_elems.size() == 1 || (m_dense.empty() && m_slots.empty())) return Reindex();
    ForgetLastFound();
    if (!m_dense.empty()) {
        if (!ExtendsDensely(*m_elems.back())) Reindex();
        return;
    }
    if (2 * m_elems.size() > m_slots.size()) {
        ++g_indexRebuilds;
        std::vector<Slot> old(2 * m_slots.size(), Slot{0, -1, 0});
        old.swap(m_slots);
        const size_t mask = m_slots.size() - 1;
        for (const Slot& s : old) {
            if (s.elem < 0) continue;
            size_t at = s.hash & mask;
            while (m_slots[at].elem >= 0) at = (at + 1) & mask;
            m_slots[at] = s;
        }
    }
    AddRecord(m_elems.size() - 1);
}

int KT_Matrix::Locate(const Key* keys, int n, KT_Type** found) const
{
    // Nothing is built or copied here: this is the passes' path.
    if (!m_dense.empty()) {
        if (2 * n != static_cast<int>(m_dense.size())) return -1;
        long long at = 0;
        for (int i = 0; i < n; ++i) {
            if (keys[i].s) return -1;
            const long long off = static_cast<long long>(keys[i].i) - m_dense[2 * i];
            if (off < 0 || off >= m_dense[2 * i + 1]) return -1;
            at = at * m_dense[2 * i + 1] + off;
        }
        // A walk at a fixed step asks for the next one soon: on its way meanwhile.
        const long long ahead = 2 * at - m_lastAt;
        m_lastAt = static_cast<int>(at);
        if (ahead >= 0 && ahead < static_cast<long long>(m_elems.size())) __builtin_prefetch(&m_elems[static_cast<size_t>(ahead)]);
        if (found) *found = m_elems[static_cast<size_t>(at)];
        return static_cast<int>(at);
    }
    const char* base = m_keys.data();
    auto hit = [&](const char* record, const char* after) {
        RecordHead head;
        std::memcpy(&head, record, sizeof head);
        if (found) *found = head.elem;
        m_lastKeys = head.keys;
        if (head.at != m_lastAt) {
            m_step = head.at - m_lastAt;
            m_prevAt = m_lastAt;
            m_lastAt = head.at;
        }
        auto next = static_cast<unsigned>(after - base);
        m_nextKeys = next < m_keys.size() ? next : 0;
        // Asked for soon, most likely: on its way while the equations look elsewhere.
        const long long ahead = static_cast<long long>(head.at) + m_step;
        const bool across = m_step != 1 && ahead >= 0 && ahead < static_cast<long long>(m_recordAt.size());
        __builtin_prefetch(base + (across ? m_recordAt[static_cast<size_t>(ahead)] : m_nextKeys));
        return head.at;
    };
    // Equations mostly walk an array at a fixed step (one in its own order; a row's length
    // for a table walked with its first index fastest, as procedure arguments are) or ask for
    // the same element again: those are tried before hashing.
    if (m_keys.empty()) return -1;
    const long long stepped = static_cast<long long>(m_lastAt) + m_step;
    const bool canStep = m_lastAt >= 0 && stepped >= 0 && stepped < static_cast<long long>(m_recordAt.size());
    const char* predicted = base + (canStep && m_step != 1 ? m_recordAt[static_cast<size_t>(stepped)] : m_nextKeys);
    if (const char* after = SameKeys(predicted, keys, n)) return hit(predicted, after);
    if (const char* after = SameKeys(base + m_lastKeys, keys, n)) return hit(base + m_lastKeys, after);
    if (canStep && m_step != 1)
        if (const char* after = SameKeys(base + m_nextKeys, keys, n)) return hit(base + m_nextKeys, after);
    // Two rows walked side by side: the element before the last, or the one after it.
    const size_t records = m_recordAt.size();
    if (m_prevAt >= 0 && static_cast<size_t>(m_prevAt) < records) {
        const char* prev = base + m_recordAt[static_cast<size_t>(m_prevAt)];
        if (const char* after = SameKeys(prev, keys, n)) return hit(prev, after);
        if (static_cast<size_t>(m_prevAt) + 1 < records) {
            const char* beyond = base + m_recordAt[static_cast<size_t>(m_prevAt) + 1];
            if (const char* after = SameKeys(beyond, keys, n)) return hit(beyond, after);
        }
    }
    unsigned h = HashKeys(keys, n);
    size_t mask = m_slots.size() - 1;
    for (size_t at = h & mask; m_slots[at].elem >= 0; at = (at + 1) & mask) {
        const Slot& s = m_slots[at];
        if (s.hash != h) continue;
        if (const char* after = SameKeys(base + s.keys, keys, n)) return hit(base + s.keys, after);
    }
    return -1;
}

KT_Type* KT_Matrix::FindIndexed(const KT_Index* idx, int n)
{
    Key keys[kMaxDims];
    n = std::min(n, static_cast<int>(std::size(keys)));
    for (int i = 0; i < n; ++i) keys[i] = KeyOf(idx[i]);
    return FindKeys(keys, n);
}

namespace {
std::vector<KT_Index> IndicesOf(const KT_Matrix::Key* keys, int n)
{
    std::vector<KT_Index> idx(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        idx[i].isString = keys[i].s != nullptr;
        if (keys[i].s) idx[i].s = keys[i].s;
        else idx[i].i = keys[i].i;
    }
    return idx;
}
}  // namespace

namespace {
long long g_refusedLookups = 0;
}  // namespace

long long kt::RefusedLookups() { return g_refusedLookups; }

KT_Type* KT_Matrix::RefusedLookup(const Key* keys, int n)
{
    ++g_refusedLookups;
    // The refusal is the cause: a pass that fails here names the first element it missed, and
    // the rest is only counted, however many a loop asks for.
    if (m_refusedMissAt == kt::MissGeneration() || kt::JournalFull()) {
        kt::CountMiss();
        return nullptr;
    }
    m_refusedMissAt = kt::MissGeneration();
    RecordMissing(this, "no element (" + IndexText(IndicesOf(keys, n).data(), n) + ")", true);
    return nullptr;
}

KT_Type* KT_Matrix::FindKeys(const Key* keys, int n)
{
    if (m_refused) return RefusedLookup(keys, n);
    KT_Type* found = nullptr;
    if (Locate(keys, n, &found) >= 0) return found;
    // An open array takes only lookups of its own number of indices.
    const int arity = !m_dims.empty()     ? static_cast<int>(m_dims.size())
                      : !m_elems.empty() ? static_cast<int>(m_elems.front()->Indices().size())
                                         : n;
    if (m_open && n == arity) return CreateAtLookup(keys, n);
    if (kt::JournalFull()) {
        kt::CountMiss();
        return nullptr;
    }
    RecordMissing(this, "no element (" + IndexText(IndicesOf(keys, n).data(), n) + ")", true);
    return nullptr;
}

KT_Type* KT_Matrix::CreateAtLookup(const Key* keys, int n)
{
    std::vector<KT_Index> idx = IndicesOf(keys, n);
    const std::string text = IndexText(idx.data(), n);
    // One element at a time still counts against the ceiling on an array's elements.
    if (static_cast<long long>(m_elems.size()) >= kt::SizeCeiling()) {
        RecordNotMade(this, "element (" + text + ") of " + m_name + " not created");
        return nullptr;
    }
    KT_Type* made = NewElement();
    if (!made) {
        RecordNotMade(this, "element (" + text + ") of " + m_name + " not created");
        return nullptr;
    }
    made->SetElementOf(this, std::move(idx));
    LinkComponentList(made);
    m_elems.push_back(made);
    IndexAdded();
    ElementsChanged();
    if (kt::Recording()) {
        Event e{Event::Note, kt::CurrentPhase()};
        e.obj = this;
        e.model = kt::CurrentModel();
        e.text = "element (" + text + ") of synthetic " + m_name + " created at its first lookup";
        kt::Record(std::move(e));
    }
    return made;
}

void KT_BASE_I::SetDim(KT_Set& s)
{
    KT_Set* sets[1] = {&s};
    SetDimSets(sets, 1);
}

KT_Type* KT_BASE_I::Find(int i)
{
    const Key k{nullptr, i};
    return FindKeys(&k, 1);
}

void KT_BASE_S::SetDim(KT_Set& s)
{
    KT_Set* sets[1] = {&s};
    SetDimSets(sets, 1);
}

KT_Type* KT_BASE_S::Find(const char* s)
{
    const Key k{s ? s : "", 0};
    return FindKeys(&k, 1);
}

// ---- containers and models -----------------------------------------------

namespace {
// Each container's branches, beside it in ordinary memory: an object's size is what the
// allocator counts, and the figures a user reads are made of those counts.
std::unordered_map<const KT_Container*, std::vector<KT_Containable*>>& BranchTable()
{
    static auto* t = new std::unordered_map<const KT_Container*, std::vector<KT_Containable*>>;
    return *t;
}
}  // namespace

KT_Container::~KT_Container()
{
    for (KT_Containable* p : m_props) p->ClearOwnerLink();
    BranchTable().erase(this);
}

const std::vector<KT_Containable*>& KT_Container::Branches() const
{
    static const std::vector<KT_Containable*> none;
    const auto& table = BranchTable();
    const auto at = table.find(this);
    return at == table.end() ? none : at->second;
}

KT_Containable* KT_Container::FindProperty(const char* name)
{
    // The names lie in the properties themselves, one object apart each: fetched some way
    // ahead, their misses overlap instead of following one another.
    constexpr size_t kAhead = 8;
    const size_t n = m_props.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const char* ahead = reinterpret_cast<const char*>(m_props[i + kAhead]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 63);
        }
        KT_Containable* p = m_props[i];
        if (strcasecmp(p->Name(), name) == 0) return p;
    }
    return nullptr;
}

void KT_Container::Register(KT_Containable* item)
{
    if (item->m_registeredIn) item->m_registeredIn->Unregister(item);
    item->m_registeredIn = this;
    m_props.push_back(item);
    const KT_Matrix* array = item->AsMatrix();
    item->m_branch = item->AsContainer() || (array && array->HoldsBranches());
    if (item->m_branch) BranchTable()[this].push_back(item);
}

void KT_Container::Unregister(KT_Containable* item)
{
    item->m_registeredIn = nullptr;
    ++g_registrationGeneration;
    // Registered once (Register moves it), and a model's members go last first: looked for from
    // the end, a model torn down takes a step per member, not a pass over the rest.
    auto at = std::find(m_props.rbegin(), m_props.rend(), item);
    if (at != m_props.rend()) m_props.erase(std::next(at).base());
    if (!item->m_branch) return;
    item->m_branch = false;
    auto& table = BranchTable();
    if (auto own = table.find(this); own != table.end()) {
        auto& branches = own->second;
        if (auto b = std::find(branches.rbegin(), branches.rend(), item); b != branches.rend())
            branches.erase(std::next(b).base());
        if (branches.empty()) table.erase(own);
    }
}

void KT_Container::InitialiseInternalIndexSet(KT_Set& set, KT_Value* v, int pass)
{
    const unsigned char read = kt::TakeReadOrigin();
    if (kt::AssignmentsHeldBack()) {
        kt::NoteHeldBackOrigin(&set, kt::JoinOrigins(v->value.Origin(), read));
        return;
    }
    const XRValue& value = Given(v->value, set.Raw());
    if (RefuseOversized(&set, value, read, v->ordinal)) return;
    bool refused = set.Locked();
    if (refused) kt::NoteRefusedOrigin(&set, kt::JoinOrigins(v->value.Origin(), read));
    if (kt::Recording()) {
        Event e{Event::IndexSet, kt::CurrentPhase()};
        e.model = this;
        e.obj = &set;
        e.a = v->ordinal;
        e.b = v->level;
        e.c = v->context;
        e.extend().d = pass;
        e.extend().value = kt::JournalCopy(value);
        if (refused) e.extend().text2 = "refused";
        kt::Record(std::move(e));
    }
    if (refused) return;
    // The origin goes in before the arrays over the set make their elements: they take it.
    set.SetRaw(value, kt::JoinOrigins(v->value.Origin(), read));
    kt::SizedFromOrigin(set.Value().Origin());
}

int KT_ModelType::m_stLastGroup = 0;

int KT_ModelType::JacPattern(int*&, int*&, KT_EquationType**) { return 0; }
long KT_ModelType::ExecuteAssignments(int, int) { return 0; }
int KT_ModelType::SetUpEquations() { return 0; }

void KT_ModelType::SetGroupLimits(int group)
{
    if (group > m_stLastGroup) m_stLastGroup = group;
    RecordEvent(Event::GroupLimits, this, nullptr, group);
}

namespace {

// The pattern charged while the harness's counting passes run: the model counting, what it
// registered so far, and what sized the sets its loops walked.
struct PatternCharge {
    bool on = false;
    bool refused = false;
    const KT_Containable* model = nullptr;
    std::string path;
    long long nonZeros = 0;
    unsigned char origin = 0;
    bool unregistered = false;  // refused before the model registered a non-zero
};
PatternCharge g_pattern;

}  // namespace

void kt::ChargePattern(bool on)
{
    g_pattern.on = on;
    if (on) g_pattern.refused = g_pattern.unregistered = false;
}

namespace {

// n more non-zeros' bytes, or (n = 0) the spare cursors of a model's buffers.
bool ChargePatternBytes(long long bytes, long long n)
{
    if (!g_pattern.on) return true;
    if (g_pattern.refused) return false;
    if (kt::SetBytesFit(bytes)) {
        kt::CountPatternBytes(bytes);
        g_pattern.nonZeros += n;
        return true;
    }
    // Refused once, for want of bytes as an array is: what the model's non-zeros needed so far
    // beside what the run held without them.
    g_pattern.refused = true;
    // A run already full before the model registered a non-zero was refused nothing of its
    // pattern: the pass fails, and says the run was full.
    if (n == 0 && g_pattern.nonZeros == 0 && kt::CeilingWasMet()) {
        g_pattern.unregistered = true;
        return false;
    }
    const KT_Containable* model = g_pattern.model;
    kt::Refusal facts{kt::Refusal::Pattern, true};
    facts.path = g_pattern.path;
    facts.count = static_cast<double>(g_pattern.nonZeros + n);
    facts.limit = kt::AllocationCeiling();
    facts.each = kt::kPatternBytesEach;
    facts.need = facts.count * static_cast<double>(facts.each);
    facts.held = kt::BlockBytes(kt::GetAllocStats()) + kt::JournalBytes() - g_pattern.nonZeros * kt::kPatternBytesEach;
    RecordRefused(model, facts, kt::OriginText(g_pattern.origin));
    return false;
}

}  // namespace

bool kt::BeginPatternOf(const KT_Containable* model, const std::string& path)
{
    g_pattern.model = model;
    g_pattern.path = path;
    g_pattern.nonZeros = 0;
    g_pattern.origin = 0;
    return ChargePatternBytes(kPatternBytesEach, 0);
}

bool kt::ChargeNonZeros(long long n) { return ChargePatternBytes(n * kPatternBytesEach, n); }

// Outside a charged count (a pass a test runs itself) nothing is refused.
bool kt::PatternRefused() { return g_pattern.on && g_pattern.refused; }
bool kt::PatternUnregistered() { return g_pattern.on && g_pattern.refused && g_pattern.unregistered && g_pattern.nonZeros == 0; }

void kt::NotePatternOriginRead(unsigned char origin)
{
    if (g_pattern.on) g_pattern.origin = kt::JoinOrigins(g_pattern.origin, origin);
}

void kt::GiveBackPattern(long long bytes)
{
    if (bytes) kt::CountPatternBytes(-bytes);
    g_pattern.refused = false;
}

void KT_ModelType::AddNonZero(KT_VarParam& operand)
{
    // A refused pattern registers nothing more.
    if (!kt::ChargeNonZeros(1)) return;
    kt::CountNonZero();
    RecordEvent(Event::NonZero, this, &operand);
}

void KT_ModelType::AddNonZero(KT_SetIter& loopIndex)
{
    if (!kt::ChargeNonZeros(1)) return;
    kt::CountNonZero();
    RecordEvent(Event::NonZeroIter, this, nullptr, loopIndex.RawInteger());
}

void KT_ModelType::AddConditional() { RecordEvent(Event::Conditional, this, nullptr); }

int KT_ModelType::SetLocalEqnCount(int count)
{
    RecordEvent(Event::LocalEqnCount, this, nullptr, count);
    return count;
}

// ---- the expression interface --------------------------------------------

void KT_ExpressionSink::ResetExpressions()
{
    m_condDepth = 0;
    if (kt::Recording()) RecordEventNow(Event::ResetExpr, SinkOwner(), nullptr);
}

// The owner is asked for only when the journal records: a virtual call on every token otherwise.
void KT_ExpressionSink::AddOp(EOp code, int index)
{
    if (kt::Recording()) RecordEventNow(Event::Op, SinkOwner(), nullptr, code, index);
}

void KT_ExpressionSink::AddTerm(const char* text, int index)
{
    if (!kt::Recording()) return;
    Event e{Event::TermText, kt::CurrentPhase()};
    e.model = SinkOwner();
    e.text = text ? text : "";
    e.b = index;
    kt::Record(std::move(e));
}

void KT_ExpressionSink::AddTerm(double value, int index)
{
    if (!kt::Recording()) return;
    Event e{Event::TermReal, kt::CurrentPhase()};
    e.model = SinkOwner();
    e.extend().real = value;
    e.b = index;
    kt::Record(std::move(e));
}

void KT_ExpressionSink::AddTerm(int value, int index)
{
    if (kt::Recording()) RecordEventNow(Event::TermInt, SinkOwner(), nullptr, value, index);
}

void KT_ExpressionSink::Advance(int*& p, int*& q)
{
    if (m_condDepth > 0) return;
    if (!p || !q) return;
    if ((g_pEnd && p >= g_pEnd) || (g_qEnd && q >= g_qEnd)) {
        if (kt::Recording()) RecordEventNow(Event::Overrun, SinkOwner(), nullptr);
        return;
    }
    // Any entry serves; the sequence only makes the entries tell apart, and wraps.
    int entry = static_cast<int>(++g_cursorSeq & 0x7fffffffu);
    *p++ = entry;
    *q++ = entry;
}

void KT_ExpressionSink::AddTerm(KT_VarParam& operand, int*& p, int*& q, int index)
{
    bool advances = m_condDepth == 0;
    Advance(p, q);
    if (kt::Recording()) RecordEventNow(Event::TermVar, SinkOwner(), &operand, 0, index, advances ? 1 : 0);
}

void KT_ExpressionSink::AddTerm(KT_IntegerSetIter& loopIndex, int*& p, int*& q, int index)
{
    bool advances = m_condDepth == 0;
    Advance(p, q);
    RecordEvent(Event::TermIter, SinkOwner(), nullptr, loopIndex.RawInteger(), index, advances ? 1 : 0);
}

void KT_ExpressionSink::Unsent(const char* form, int index)
{
    if (!kt::Recording()) return;
    Event e{Event::TermOther, kt::CurrentPhase()};
    e.model = SinkOwner();
    e.text = form;
    e.b = index;
    kt::Record(std::move(e));
}

void KT_ExpressionSink::AddTerm(KT_StrSetValue&, int index) { Unsent("string-set value", index); }
void KT_ExpressionSink::AddTerm(KT_IntSetValue&, int index) { Unsent("integer-set value", index); }
void KT_ExpressionSink::AddTerm(KT_SetValue&, int index) { Unsent("set value", index); }
void KT_ExpressionSink::AddTerm(KT_SpecType, int index) { Unsent("SPEC code", index); }
void KT_ExpressionSink::AddTerm(KT_StringSetIter&, int*&, int*&, int index) { Unsent("string loop index", index); }

void KT_ExpressionSink::AddCondExpress(int firstIndex, const char* name, int depth)
{
    ++m_condDepth;
    if (!kt::Recording()) return;
    Event e{Event::CondOpen, kt::CurrentPhase()};
    e.model = SinkOwner();
    e.text = name ? name : "";
    e.a = firstIndex;
    e.b = depth;
    kt::Record(std::move(e));
}

void KT_ExpressionSink::EndCondExpress(int index)
{
    if (m_condDepth > 0) --m_condDepth;
    if (kt::Recording()) RecordEventNow(Event::CondClose, SinkOwner(), nullptr, index);
}

void KT_ExpressionSink::AddEquation(const char* name, int& count, int group)
{
    if (kt::Recording()) {
        Event e{Event::Equation, kt::CurrentPhase()};
        e.model = SinkOwner();
        e.text = name ? name : "";
        e.a = count;
        e.b = group;
        kt::Record(std::move(e));
    }
    ++count;
}

// ---- connections -----------------------------------------------------------

namespace {

// Calls f(a, b) for every variable of from that to holds under the same name (and index).
template <class F>
void SharedVariables(KT_Container& from, KT_Container& to, F&& f)
{
    bool was = kt::GetJournal().enabled;
    kt::GetJournal().enabled = false;  // the runtime's own look-ups
    std::vector<std::pair<KT_Variable*, KT_Variable*>> pairs;
    for (KT_Containable* item : from.Properties()) {
        KT_Containable* other = to.FindProperty(item->Name());
        if (!other) continue;
        if (auto* v = dynamic_cast<KT_Variable*>(item)) {
            if (auto* w = dynamic_cast<KT_Variable*>(other)) pairs.emplace_back(v, w);
        } else if (KT_Matrix* m = item->AsMatrix()) {
            KT_Matrix* n = other->AsMatrix();
            for (int i = 0; n && i < m->ElementCount(); ++i) {
                auto* v = dynamic_cast<KT_Variable*>(m->ElementAt(i));
                const auto& idx = m->ElementAt(i)->Indices();
                auto* w = v ? dynamic_cast<KT_Variable*>(n->FindIndexed(idx.data(), static_cast<int>(idx.size()))) : nullptr;
                if (w) pairs.emplace_back(v, w);
            }
        }
    }
    kt::GetJournal().enabled = was;
    for (auto& [v, w] : pairs) f(*v, *w);
}

void RecordConnection(Event::Kind k, const KT_ModelType* model, const KT_Container& conn, const KT_Container& from,
                      const KT_Container& to, int a, int b = 0, int c = 0)
{
    if (!kt::Recording()) return;
    Event e{k, kt::CurrentPhase()};
    e.model = model;
    e.obj = &conn;
    e.extend().from = &from;
    e.extend().to = &to;
    e.a = a;
    e.b = b;
    e.c = c;
    kt::Record(std::move(e));
}

// An end as the connection's equations see it: a whole multiport stands for the connection the
// binding made on it (made here when make is set, and then connected), any other end for itself.
// A port the binding joins reads connected from then on, unless a user holds its flag.
KT_Container* BoundEnd(KT_Container& end, const KT_Container& other, bool make, int context)
{
    auto* multiport = dynamic_cast<KT_MULTIPORT_BaseType*>(&end);
    if (!multiport) {
        auto* port = dynamic_cast<KT_PortType*>(&end);
        if (make && port && !port->ISCONNECTED().Locked() && !port->ISCONNECTED().Raw().Logical())
            port->ISCONNECTED().SetRaw(XRValue(true));
        return &end;
    }
    const std::string name = kt::BoundConnectionName(other);
    // The runtime's own look-up and binding; the connect line of the statement tells of both, and
    // the miss says whether the port could not be allocated.
    bool was = kt::GetJournal().enabled;
    kt::GetJournal().enabled = false;
    const long long refused = kt::GetAllocStats().failed;
    KT_PortType* port = multiport->FindConnectionPort(name.c_str());
    if (!port && make) {
        port = multiport->CreateConnectionPort(name.c_str(), static_cast<unsigned>(context));
        if (port) port->ISCONNECTED().SetRaw(XRValue(true));
    }
    kt::GetJournal().enabled = was;
    if (!port && kt::GetAllocStats().failed != refused)
        RecordNotMade(&end, "connection " + name + (make ? " not made" : " not bound"));
    else if (!port)
        RecordMissing(&end, "connection " + name + (make ? " not made" : " not bound"));
    return port;
}

}  // namespace

void KT_ModelType::Connection(int context, int level, int ordinal, KT_Container& connection, KT_Container& from,
                              KT_Container& to)
{
    if (kt::AssignmentsHeldBack()) return;
    RecordConnection(Event::Connect, this, connection, from, to, ordinal, level, context);
    BoundEnd(from, to, true, context);
    BoundEnd(to, from, true, context);
}

void KT_ModelType::Connection(KT_Container& connection, KT_Container& from, KT_Container& to, int group, int& count)
{
    int before = count;
    KT_Container* a = BoundEnd(from, to, false, 0);
    KT_Container* b = BoundEnd(to, from, false, 0);
    if (a && b) {
        SharedVariables(*a, *b, [&](KT_Variable& x, KT_Variable& y) {
            SetGroupLimits(group);
            ++count;
            AddNonZero(x);
            AddNonZero(y);
        });
    }
    RecordConnection(Event::ConnectCount, this, connection, from, to, group, count - before);
}

KT_Connection* KT_ModelType::Connection(KT_Container& connection, KT_Container& from, KT_Container& to, int group)
{
    RecordConnection(Event::ConnectState, this, connection, from, to, group);
    if (kt::ConnectionsFail()) {
        RecordMissing(&connection, "connection object");
        return nullptr;
    }
    // An end never bound states nothing, as the counting pass counted nothing for it.
    m_connection = KT_Connection(BoundEnd(from, to, false, 0), BoundEnd(to, from, false, 0), group);
    return &m_connection;
}

KT_ModelType::~KT_ModelType() { ReleaseProcedureCalls(); }

void KT_Connection::AddEquations(KT_ModelType* model, int*& p, int*& q, int& count, const char* name)
{
    auto* sink = dynamic_cast<KT_ExpressionSink*>(model);
    if (!sink || !m_from || !m_to) return;
    SharedVariables(*m_from, *m_to, [&](KT_Variable& a, KT_Variable& b) {
        sink->AddEquation(name, count, m_group);
        sink->AddOp(EOpMinus, count - 1);
        sink->AddTerm(a, p, q, count - 1);
        sink->AddTerm(b, p, q, count - 1);
    });
}

// ---- links ---------------------------------------------------------------

KT_GlobalBase::KT_GlobalBase(KT_Containable* owner) { m_owner = owner; }
KT_GlobalBase::~KT_GlobalBase() = default;

KT_GlobalBase* KT_GlobalBase::AddProperty(KT_Container* owner, const char* name, const char* desc, int direction, bool)
{
    Declare(this, owner, name, desc, direction);
    auto& reg = GlobalRegistry();
    if (reg.find(m_name) == reg.end()) {
        KT_Type* g = NewDefaultGlobal();
        if (!g) {
            RecordNotMade(this, "global " + m_name + " not created");
        } else {
            g->SetIdentity(nullptr, m_name.c_str(), desc, 0);
            g->AddRef();
            reg.emplace(m_name, g);
            ++g_globalsGeneration;
        }
    }
    return this;
}

KT_Type* KT_GlobalBase::GlobalLink() const
{
    // The passes link at every read: the registry is searched again only after it or a name changed.
    if (m_linkGeneration == g_globalsGeneration) return m_link;
    KT_Type* g = kt::FindGlobal(m_name.c_str());
    if (!g) {
        RecordMissing(this, "global " + m_name);
        return g;
    }
    m_link = g;
    m_linkGeneration = g_globalsGeneration;
    return g;
}

KT_ExternalBase::KT_ExternalBase(KT_Containable* owner) { m_owner = owner; }
KT_ExternalBase::~KT_ExternalBase() = default;

KT_ExternalBase* KT_ExternalBase::AddProperty(KT_Container* owner, const char* name, const char* desc, int direction,
                                              bool)
{
    Declare(this, owner, name, desc, direction);
    return this;
}

KT_Type* KT_ExternalBase::ExternalLink() const
{
    // The passes ask for every element they reach through the reference: it is looked for
    // again only after a name, a map, a registration or an item changed. A reference without
    // a link looks (and journals) every time.
    LinkMemo& memo = LinkMemoSlot(this);
    if (memo.reference == this && memo.generation == g_globalsGeneration) return memo.link;
    const unsigned long long at = g_globalsGeneration;
    KT_Type* link = FindLink();
    if (link) memo = LinkMemo{this, at, link};
    return link;
}

KT_Type* KT_ExternalBase::FindLink() const
{
    // The property of the same (or mapped) name in the block that holds the declaring model. The
    // passes ask for every element they reach through it: the names are read where they lie
    // (a mapped name in the map that holds it), never copied.
    const char* look = m_name.c_str();
    const KT_Containable* cur = m_owner;
    while (cur) {
        look = cur->MappedName(look);
        KT_Containable* up = cur->Owner();
        if (up && up->AsMatrix()) {
            look = up->MappedName(look);
            up = up->Owner();
        }
        KT_Container* c = up ? up->AsContainer() : nullptr;
        if (!c) break;
        KT_Containable* p = c->FindProperty(look);
        if (!p) break;
        if (auto* ext = dynamic_cast<KT_ExternalBase*>(p)) return ext->ExternalLink();
        if (auto* glob = dynamic_cast<KT_GlobalBase*>(p)) return glob->GlobalLink();
        return dynamic_cast<KT_Type*>(p);
    }
    return SyntheticLink(look);
}

KT_Type* KT_ExternalBase::SyntheticLink(const char* name) const
{
    // Nothing encloses the model (it runs alone) or the enclosing block lacks the property:
    // the reference gets a property of its own type in the synthetic enclosing block.
    // Asked again for every element the passes reach through the reference: found by its name,
    // and a type known by its name's address where that is the one it was entered with.
    const char* typeName = typeid(*this).name();
    SyntheticMemo& memo = SyntheticMemoSlot(this);
    if (memo.reference == this && memo.typeName == typeName && memo.epoch == g_syntheticEpoch &&
        SameFolded(memo.folded, name))
        return memo.property;
    auto& block = SyntheticBlock();
    std::string folded = FoldedName(name);
    // Many references of other types may share the name: a type's name is measured once, and
    // read only beside one of the same length.
    size_t typeLength = std::string::npos;
    for (auto [at, end] = SyntheticIndex().equal_range(folded); at != end; ++at) {
        const Synthetic& s = block[at->second];
        bool same = s.typeName == typeName;
        if (!same) {
            if (typeLength == std::string::npos) typeLength = strlen(typeName);
            same = s.referenceType.size() == typeLength && memcmp(s.referenceType.data(), typeName, typeLength) == 0;
        }
        if (same) {
            Remember(memo, this, typeName, name, s.property);
            return s.property;
        }
    }
    const std::string type = typeName;
    auto maker = StandInMakers().find(type);
    if (maker == StandInMakers().end()) {
        RecordMissing(this, "external " + m_name + " has no property to link to");
        return nullptr;
    }
    KT_Type* made = maker->second();
    if (!made) {
        RecordNotMade(this, "external " + m_name + " has no property to link to");
        return nullptr;
    }
    made->SetIdentity(nullptr, name, nullptr, 0);
    made->AddRef();
    if (KT_Matrix* array = made->AsMatrix()) array->OpenLookups(true);
    // A component array stands in over the component list of the nearest model that has one,
    // so that the referring model finds an element for each of its components; a port or model
    // standing in follows that list with its own.
    KT_COMPONENTLISTNAME* nearest = nullptr;
    for (const KT_Containable* c = m_owner; c && !nearest; c = c->Owner()) {
        auto* holder = const_cast<KT_Containable*>(c)->AsContainer();
        nearest = holder ? holder->ComponentListName() : nullptr;
    }
    if (nearest) {
        if (auto* byComponent = dynamic_cast<KT_BASE_S*>(made)) byComponent->SetDim(*nearest);
        else if (auto* container = made->AsContainer())
            if (auto* own = container->ComponentListName(); own && own != nearest) own->Follow(nearest);
    }
    block.push_back({name, type, made, typeName});
    SyntheticIndex().emplace(std::move(folded), block.size() - 1);
    Remember(memo, this, typeName, name, made);
    if (kt::Recording()) {
        Event e{Event::Note, kt::CurrentPhase()};
        e.obj = this;
        e.model = m_owner;
        e.text = "external " + m_name + " bound to synthetic " + name;
        kt::Record(std::move(e));
    }
    return made;
}

KT_VirtualBase::KT_VirtualBase() = default;

KT_VirtualBase::~KT_VirtualBase()
{
    if (m_default) delete m_default;
}

// The bound object is reached through its slot, as a default object is: paths name it by the slot.
void KT_VirtualBase::SetVirtual(KT_Type* obj)
{
    m_bound = obj;
    if (obj && !obj->Owner()) obj->SetIdentity(this, m_name.c_str(), nullptr, 0);
}

KT_Type* KT_VirtualBase::VirtualLink()
{
    if (m_bound) return m_bound;
    if (!m_default) {
        m_default = NewDefaultVirtual();
        if (!m_default) {
            RecordNotMade(this, "virtual " + m_name + " has no object");
            return nullptr;
        }
        m_default->SetIdentity(this, m_name.c_str(), nullptr, 0);
    }
    return m_default;
}

KT_MULTIPORT_BaseType::KT_MULTIPORT_BaseType() { m_connections.SetIdentity(this, "CONNECTIONSET", nullptr, 0); }

KT_MULTIPORT_BaseType::KT_MULTIPORT_BaseType(const KT_MULTIPORT_BaseType& o) : KT_PortType(o), m_connections(o.m_connections)
{
    m_connections.SetIdentity(this, "CONNECTIONSET", nullptr, 0);
}

KT_MULTIPORT_BaseType& KT_MULTIPORT_BaseType::operator=(const KT_MULTIPORT_BaseType& o)
{
    KT_PortType::operator=(o);
    m_connections.SetRaw(o.m_connections.Raw());
    return *this;
}

const char* KT_MULTIPORT_BaseType::KT_ContainerId() { return "Multiport\tV7.2"; }

bool KT_MULTIPORT_BaseType::ContainerDerivesFrom(const char* text)
{
    return XRValue::CompareCI(KT_ContainerId(), text) == 0;
}

// ---- properties by name and id ---------------------------------------------

KT_Containable* KT_Containable::FindProperty(const char*) { return nullptr; }
bool KT_Containable::PropertyNameToId(const char*, int&) { return false; }
KT_Containable* KT_Containable::FindPropertyById(int) { return nullptr; }

KT_Containable* KT_VarParam::FindProperty(const char* name)
{
    for (int i = 0; i < AccessorCount(); ++i) {
        KT_Containable* a = AccessorAt(i);
        if (a && strcasecmp(a->Name(), name) == 0) return a;
    }
    return FindMade(name);
}

KT_VarParamProp* KT_VarParam::FindMade(const char* name) const
{
    for (KT_VarParamProp* m : m_made)
        if (strcasecmp(m->Name(), name) == 0) return m;
    return nullptr;
}

bool KT_VarParam::PropertyNameToId(const char* name, int& id)
{
    for (int i = 0; i < AccessorCount(); ++i) {
        KT_Containable* a = AccessorAt(i);
        if (a && strcasecmp(a->Name(), name) == 0) {
            id += i + 1;
            return true;
        }
    }
    return false;
}

KT_Containable* KT_VarParam::FindPropertyById(int id)
{
    if (id < 1 || id > AccessorCount()) return nullptr;
    return AccessorAt(id - 1);
}

KT_VarParamProp& KT_VarParam::GetProperty(const char* name, KT_Value* d, int)
{
    for (KT_VarParamProp* m : m_made)
        if (strcasecmp(m->Name(), name) == 0) return *m;
    auto* made = new KT_SetVarParamProp();
    made->SetIdentity(this, name, nullptr, 0);
    if (d) made->SetRaw(d->value);
    m_made.push_back(made);
    return *made;
}

KT_SetVarParamProp::~KT_SetVarParamProp() = default;
const KT_SetValue& KT_SetVarParamProp::v() const
{
    kt::NoteRead(false, this);
    return static_cast<const KT_SetValue&>(m_value);
}
const KT_SetValue& KT_SetVarParamProp::fv() const
{
    kt::NoteRead(true, this);
    return static_cast<const KT_SetValue&>(m_value);
}

KT_Containable* KT_Variable::AccessorAt(int i)
{
    if (i >= 0 && i <= 8) return &Made(i);
    return nullptr;
}

// ---- defaults of parameter and variable types ------------------------------
// A type's defaults take effect here, once its own default operations are in force.

void KT_Variable::InitializeSystemAttributes()
{
    if (KT_Value* d = KT_DefaultVALUE()) m_value = XRValue(d->value.Real());
    // The bounds are the type's from here on; LOWER() and UPPER() start from them when made.
    m_typeBounds = true;
    for (int i : {2, 3})
        if (KT_VarParam* a = m_accessors[i]) a->SetRaw(Default(i));
}

void KT_REALPARAMETER::InitializeSystemAttributes()
{
    if (KT_Value* d = KT_DefaultVALUE()) m_value = Coerce(d->value);
}

void KT_INTEGERPARAMETER::InitializeSystemAttributes()
{
    if (KT_Value* d = KT_DefaultVALUE()) m_value = Coerce(d->value);
}

void KT_LOGICALPARAMETER::InitializeSystemAttributes()
{
    if (KT_Value* d = KT_DefaultVALUE()) m_value = Coerce(d->value);
}

void KT_STRINGPARAMETER::InitializeSystemAttributes()
{
    if (KT_Value* d = KT_DefaultVALUE()) m_value = Coerce(d->value);
}

KT_SetVarParamProp& KT_STRINGPARAMETER::VALID()
{
    return static_cast<KT_SetVarParamProp&>(GetProperty("VALID", KT_DefaultVALID(), 0));
}

const KT_SetValue& KT_STRINGPARAMETER::KT_VALIDValue()
{
    if (auto* made = static_cast<KT_SetVarParamProp*>(FindProperty("VALID")))
        return static_cast<const KT_SetValue&>(made->Raw());
    static const KT_SetValue none(XRValue::TStrSet);
    KT_Value* d = KT_DefaultVALID();
    if (!d || !d->value.IsSet()) return none;
    return static_cast<const KT_SetValue&>(d->value);
}

KT_STRINGPARAMETER::~KT_STRINGPARAMETER() = default;

bool KT_STRINGPARAMETER::ContainerDerivesFrom(const char* text)
{
    return XRValue::CompareCI(KT_ContainerId(), text) == 0;
}
const char* KT_REALVARIABLE::KT_ContainerId() { return "Variable REALVARIABLE\tV7.2"; }
const char* KT_REALPARAMETER::KT_ContainerId() { return "Parameter REALPARAMETER\tV7.2"; }
const char* KT_INTEGERPARAMETER::KT_ContainerId() { return "Parameter INTEGERPARAMETER\tV7.2"; }
const char* KT_LOGICALPARAMETER::KT_ContainerId() { return "Parameter LOGICALPARAMETER\tV7.2"; }
const char* KT_STRINGPARAMETER::KT_ContainerId() { return "Parameter STRINGPARAMETER\tV7.2"; }

KT_PARTIALDERIVATIVE::KT_PARTIALDERIVATIVE(bool) { m_value = XRValue(0.0); }
KT_PARTIALDERIVATIVE::~KT_PARTIALDERIVATIVE() = default;
const char* KT_PARTIALDERIVATIVE::KT_ContainerId() { return "Parameter PARTIALDERIVATIVE\tV7.2"; }
double KT_PARTIALDERIVATIVE::v() const { kt::NoteRead(false, this); return m_value.Real(); }
double KT_PARTIALDERIVATIVE::fv() const { kt::NoteRead(true, this); return m_value.Real(); }

// ---- global structures -------------------------------------------------------

KT_StructureType::KT_StructureType() { m_structName.SetIdentity(this, "NAME", nullptr, 0); }

KT_StructureType::KT_StructureType(const KT_StructureType& o) : KT_ModelType(o)
{
    m_structName.SetIdentity(this, "NAME", nullptr, 0);
    m_structName.SetRaw(o.m_structName.Raw());
}

KT_StructureType& KT_StructureType::operator=(const KT_StructureType& o)
{
    KT_ModelType::operator=(o);
    m_structName.SetRaw(o.m_structName.Raw());
    return *this;
}

KT_AssignStatus KT_StructureType::Assign(KT_Value* v)
{
    // Reached through a reference: the name goes to that reference, which then designates
    // the structure of that name.
    if (KT_GlobalStructureRefBase* via = m_reachedThrough) {
        m_reachedThrough = nullptr;
        return via->KT_VarParamProp::Assign(v);
    }
    return AssignName(v);
}

KT_AssignStatus KT_StructureType::AssignName(KT_Value* v) { return AssignInto(m_structName, v); }

KT_GlobalStructureRefBase::KT_GlobalStructureRefBase(KT_ModelType*) : KT_STRINGPARAMETER(false) {}

KT_GlobalStructureRefBase& KT_GlobalStructureRefBase::operator=(const KT_GlobalStructureRefBase& o)
{
    KT_STRINGPARAMETER::operator=(o);
    return *this;
}

KT_GlobalStructureRefBase::~KT_GlobalStructureRefBase()
{
    // No structure may go on naming a reference that is gone.
    for (auto& [n, st] : StructureRegistry())
        if (st->m_reachedThrough == this) st->m_reachedThrough = nullptr;
    if (auto* st = dynamic_cast<KT_StructureType*>(m_dummy)) st->m_reachedThrough = nullptr;
    if (m_dummy) m_dummy->Release();
}

KT_GlobalStructureRefBase* KT_GlobalStructureRefBase::AddProperty(KT_Container* owner, const char* name,
                                                                  const char* desc, int direction, bool)
{
    Declare(this, owner, name, desc, direction);
    return this;
}

KT_ModelType* KT_GlobalStructureRefBase::Dereference()
{
    const char* name = m_value.String();
    KT_StructureType* found = name && *name ? kt::FindStructure(name) : nullptr;
    if (found && !CheckCompatibleStructureType(found)) {
        RecordMissing(this, "structure " + std::string(name) + " is not of the referenced type");
        found = nullptr;
    }
    if (!found) {
        if (!m_dummy) {
            m_dummy = CreateDummyInstance();
            if (!m_dummy) {
                RecordNotMade(this, "structure reference " + m_name + " has no dummy instance");
                return nullptr;
            }
            m_dummy->AddRef();
            m_dummy->SetIdentity(this, m_name.c_str(), nullptr, 0);
        }
        if (auto* st = dynamic_cast<KT_StructureType*>(m_dummy)) st->m_reachedThrough = this;
        return m_dummy;
    }
    found->m_reachedThrough = this;
    return found;
}

namespace kt {

// A model's own rule for that connection (the stage's distillate, "Out_LD") finds it by that
// name, case aside.
std::string BoundConnectionName(const KT_Containable& other)
{
    const KT_Containable* array = other.IsElement() ? other.Owner() : nullptr;
    const auto& index = other.Indices();
    if (array && index.size() == 1 && index[0].isString &&
        dynamic_cast<const KT_MULTIPORT_BaseType*>(array->Owner()))
        return index[0].s;
    std::string name = other.Name();
    for (const KT_Index& i : index) name += "_" + (i.isString ? i.s : std::to_string(i.i));
    return name;
}

}  // namespace kt
