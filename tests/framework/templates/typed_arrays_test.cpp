// Typed arrays: element lookup in letter order for every index form, element creation and its
// failures, and a conditional sub-model switched by its internal index set.
#include "kt_base.h"
#include "kt_generated.h"
#include "ktsim.h"
#include "template_fixture.h"

#include <array>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <utility>

// ---- a sub-model and the model that switches it ---------------------------------------

class KT_SUBPROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_SUBPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "subprobe.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_SUBPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "subprobe.def"
#define KT_TYPE_ID "Model SUBPROBE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_SUBPROBE::Assignments(kt::Assigner& a) { a.set(1, K, 2.5); }

template <class P>
void KT_SUBPROBE::EquationSection(P& x)
{
    using namespace kt::op;
    x.stmt([&] { x.eq("KT_Eqn1", Minus(T, K)); });
}

class KT_SWITCHHOLDER : public KT_GENERICMODEL {
#define KT_CLASS KT_SWITCHHOLDER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "switchholder.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_SWITCHHOLDER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "switchholder.def"
#define KT_TYPE_ID "Model SWITCHHOLDER\tV7.2"
#include "kt_class_impl.inc"

void KT_SWITCHHOLDER::IndexSets(kt::Assigner& a, int pass)
{
    a.indexSet(1, KT_SUB_SET1, KT_IntSetValue(1, ON.v() ? 1 : 0), pass);
}

void KT_SWITCHHOLDER::Assignments(kt::Assigner&) {}

template <class P>
void KT_SWITCHHOLDER::EquationSection(P&)
{
}

namespace {

using tpl::DeclaredBy;
using tpl::Events;
using Names = std::vector<std::string>;

// An element type that counts its constructions and can be told to throw in one of them.
class CountedParam : public KT_REALPARAMETER {
public:
    explicit CountedParam(bool flag = true) : KT_REALPARAMETER(flag)
    {
        if (++built == throwOn) throw std::runtime_error("element constructor");
    }
    static inline int built = 0;
    static inline int throwOn = 0;  // the construction that throws; 0 for none
};

class TypedArrays : public tpl::NoLeak {
protected:
    void SetUp() override
    {
        tpl::NoLeak::SetUp();
        CountedParam::built = 0;
        CountedParam::throwOn = 0;
    }
};

// ---- every letter form ---------------------------------------------------------------

using E = KT_REALPARAMETER;

// Letter order is part of the type: the text comes first in SI, second in IS.
static_assert(!std::is_same_v<KT_ARRAY_SI<E, E>, KT_ARRAY_IS<E, E>>);
static_assert(std::is_invocable_r_v<E&, KT_ARRAY_SI<E, E>&, const char*, int>);
static_assert(!std::is_invocable_v<KT_ARRAY_SI<E, E>&, int, const char*>);
static_assert(std::is_invocable_r_v<E&, KT_ARRAY_IS<E, E>&, int, const char*>);
static_assert(!std::is_invocable_v<KT_ARRAY_IS<E, E>&, const char*, int>);

template <class A, char... L>
struct Form {
    using Array = A;
    static constexpr char letters[] = {L..., '\0'};
    static constexpr size_t n = sizeof...(L);
};

template <class F>
class LetterForms : public TypedArrays {};

using Forms = ::testing::Types<Form<KT_ARRAY_I<E, E>, 'I'>, Form<KT_ARRAY_S<E, E>, 'S'>, Form<KT_ARRAY_II<E, E>, 'I', 'I'>,
                               Form<KT_ARRAY_IS<E, E>, 'I', 'S'>, Form<KT_ARRAY_SI<E, E>, 'S', 'I'>,
                               Form<KT_ARRAY_SS<E, E>, 'S', 'S'>, Form<KT_ARRAY_III<E, E>, 'I', 'I', 'I'>,
                               Form<KT_ARRAY_SII<E, E>, 'S', 'I', 'I'>, Form<KT_ARRAY_SIS<E, E>, 'S', 'I', 'S'>,
                               Form<KT_ARRAY_SSS<E, E>, 'S', 'S', 'S'>, Form<KT_ARRAY_SISS<E, E>, 'S', 'I', 'S', 'S'>>;
TYPED_TEST_SUITE(LetterForms, Forms);

// Two members per dimension, different in every dimension so that a swapped argument misses.
// String members are looked up in the set's own case and in another.
const char* const kText[4][2][2] = {{{"Aa0", "aA0"}, {"Bb0", "BB0"}},
                                    {{"Aa1", "aa1"}, {"Bb1", "bB1"}},
                                    {{"Aa2", "AA2"}, {"Bb2", "bb2"}},
                                    {{"Aa3", "aA3"}, {"Bb3", "BB3"}}};
int Number(size_t dim, int choice) { return static_cast<int>(10 * dim) + 1 + choice; }

template <char L>
auto Key(size_t dim, int choice, int spelling)
{
    if constexpr (L == 'I') return Number(dim, choice);
    else return kText[dim][choice][spelling];
}

template <class F, size_t... Is>
KT_Type* Lookup(typename F::Array& a, const std::array<int, F::n>& choice, int spelling, std::index_sequence<Is...>)
{
    return &a(Key<F::letters[Is]>(Is, choice[Is], spelling)...);
}

template <class F, size_t... Is>
void Dimension(typename F::Array& a, std::array<KT_Set*, F::n>& sets, std::index_sequence<Is...>)
{
    a.SetDim(*sets[Is]...);
}

TYPED_TEST(LetterForms, OperatorCallFindsTheElementOfItsIndexValuesInLetterOrder)
{
    using F = TypeParam;
    constexpr size_t n = F::n;
    auto seq = std::make_index_sequence<n>{};
    KT_INTEGERSET ints[n];
    KT_STRINGSET texts[n];
    std::array<KT_Set*, n> sets{};
    for (size_t d = 0; d < n; ++d) {
        ints[d].SetRaw(KT_IntSetValue(Number(d, 0), Number(d, 1)));
        KT_StrSetValue names("");
        names += kText[d][0][0];
        names += kText[d][1][0];
        texts[d].SetRaw(names);
        sets[d] = F::letters[d] == 'I' ? static_cast<KT_Set*>(&ints[d]) : &texts[d];
    }
    typename F::Array a;
    Dimension<F>(a, sets, seq);
    ASSERT_EQ(a.ElementCount(), 1 << n) << F::letters;

    std::set<KT_Type*> seen;
    for (int bits = 0; bits < (1 << n); ++bits) {
        std::array<int, n> choice{};
        for (size_t d = 0; d < n; ++d) choice[d] = (bits >> d) & 1;
        KT_Type* e = Lookup<F>(a, choice, 0, seq);
        ASSERT_NE(e, nullptr) << F::letters << " combination " << bits;
        const auto& idx = e->Indices();
        ASSERT_EQ(idx.size(), n);
        for (size_t d = 0; d < n; ++d) {
            if (F::letters[d] == 'I') {
                EXPECT_FALSE(idx[d].isString) << F::letters << " dimension " << d;
                EXPECT_EQ(idx[d].i, Number(d, choice[d])) << F::letters << " dimension " << d;
            } else {
                EXPECT_TRUE(idx[d].isString) << F::letters << " dimension " << d;
                EXPECT_EQ(idx[d].s, kText[d][choice[d]][0]) << F::letters << " dimension " << d;
            }
        }
        EXPECT_EQ(Lookup<F>(a, choice, 1, seq), e) << F::letters << ": string indices ignore case";
        seen.insert(e);
    }
    EXPECT_EQ(seen.size(), size_t{1} << n) << F::letters;
    EXPECT_TRUE(Events(kt::Event::Missing).empty()) << F::letters;
    EXPECT_EQ(&*a, &a);
    EXPECT_EQ(&a.v(), &a);
}

// ---- element creation ------------------------------------------------------------------

TEST_F(TypedArrays, EmptyDimensionSetMakesNoElementAndNeverCallsNewElement)
{
    const struct {
        const char* what;
        KT_IntSetValue ints;
        const char* texts;
        int elements;
    } cases[] = {
        {"both empty", KT_IntSetValue(1, 0), "", 0},
        {"integer set empty", KT_IntSetValue(1, 0), "A\"B\"", 0},
        {"string set empty", KT_IntSetValue(1, 3), "", 0},
        {"neither empty", KT_IntSetValue(1, 3), "A\"B\"", 6},
    };
    for (const auto& c : cases) {
        CountedParam::built = 0;
        KT_INTEGERSET i;
        KT_STRINGSET s;
        i.SetRaw(c.ints);
        s.SetRaw(KT_StrSetValue(c.texts));
        KT_ARRAY_IS<CountedParam, CountedParam> a;
        a.SetDim(i, s);
        EXPECT_EQ(a.ElementCount(), c.elements) << c.what;
        EXPECT_EQ(CountedParam::built, c.elements) << c.what;
    }
    // An array whose set empties again gives its elements back.
    long long before = Live();
    KT_INTEGERSET i;
    KT_ARRAY_I<CountedParam, CountedParam> a;
    a.SetDim(i);
    i.SetRaw(KT_IntSetValue(1, 2));
    EXPECT_EQ(a.ElementCount(), 2);
    i.SetRaw(KT_IntSetValue(1, 0));
    EXPECT_EQ(a.ElementCount(), 0);
    EXPECT_EQ(Live(), before);
}

// An array refused whole answers a lookup at once: the first miss while one model runs one phase
// is journalled (a pass that fails on it names it), the rest only counted. A loop of the
// assignments stops at the first element that met it, and so do the loops around it; a loop over
// an array that was made walks on. Made once its sets fit, it is found again.
TEST_F(TypedArrays, ARefusedArrayAnswersAtOnceAndStopsTheLoopsThatMeetIt)
{
    KT_INTEGERSET rows, cols;
    rows.SetRaw(KT_IntSetValue(1, 4));
    cols.SetRaw(KT_IntSetValue(1, 4));
    KT_ARRAY_II<E, E> table;
    KT_ARRAY_I<E, E> row;
    kt::SetSizeCeiling(10);
    table.SetDim(rows, cols);
    row.SetDim(rows);
    kt::SetSizeCeiling(0);
    ASSERT_EQ(table.ElementCount(), 0);
    ASSERT_EQ(row.ElementCount(), 4);

    KT_GENERICMODEL model(false);
    kt::Assigner a(model, 5, 7);
    const long long asked = kt::RefusedLookups();
    int visits = 0, found = 0;
    a.each(rows, [&](int i) {
        a.each(cols, [&](int j) {
            ++visits;
            EXPECT_EQ(kt::at(table, i, j), nullptr);
        });
    });
    EXPECT_EQ(visits, 1);
    a.each(rows, [&](int i) { found += kt::at(row, i) != nullptr; });
    EXPECT_EQ(found, 4);
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(table.Find(k, k), nullptr);
    EXPECT_EQ(kt::RefusedLookups() - asked, 4);
    auto missing = Events(kt::Event::Missing, &table);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_NE(missing[0]->text.find("allocation failed"), std::string::npos) << missing[0]->text;
    EXPECT_EQ(missing[1]->text, "no element (1,1)");

    cols.SetRaw(KT_IntSetValue(1, 2));
    EXPECT_EQ(table.ElementCount(), 8);
    EXPECT_NE(kt::at(table, 4, 2), nullptr);
    EXPECT_EQ(kt::at(table, 1, 3), nullptr);
    EXPECT_EQ(kt::RefusedLookups() - asked, 4);
}

TEST_F(TypedArrays, NoStorageForAnElementGivesNullAndConstructsNothing)
{
    KT_ARRAY_I<CountedParam, CountedParam> a;
    long long before = Live();
    kt::FailAllocationAfter(0);
    EXPECT_EQ(a.NewElement(), nullptr);
    EXPECT_EQ(CountedParam::built, 0);
    EXPECT_EQ(Live(), before);

    // Through the base: the element without storage is missing, the others are there.
    KT_INTEGERSET i;
    i.SetRaw(KT_IntSetValue(1, 3));
    kt::FailAllocationAfter(1);
    a.SetDim(i);
    EXPECT_EQ(a.ElementCount(), 2);
    EXPECT_EQ(CountedParam::built, 2);
    ASSERT_EQ(Events(kt::Event::Missing, &a).size(), 1u);
    EXPECT_NE(Events(kt::Event::Missing, &a)[0]->text.find("(2)"), std::string::npos);
    // Once storage is there again, the next change of the set fills the gap.
    i.SetRaw(KT_IntSetValue(1, 3));
    EXPECT_EQ(a.ElementCount(), 3);
    EXPECT_EQ(&a(2), a.Find(2));
}

TEST_F(TypedArrays, ElementConstructorThatThrowsGivesItsStorageBack)
{
    KT_ARRAY_I<CountedParam, CountedParam> a;
    long long before = Live();
    CountedParam::throwOn = 1;
    EXPECT_THROW(a.NewElement(), std::runtime_error);
    EXPECT_EQ(Live(), before);
    CountedParam::throwOn = 0;
#if defined(_WIN32)
    // Each Windows module links its own unwinder, so no exception passes through the runtime's frames.
    GTEST_SKIP() << "an exception through another module's frames";
#endif

    // Through the base: the elements built before the throw go too, and the array is as it was.
    KT_INTEGERSET i;
    i.SetRaw(KT_IntSetValue(1, 1));
    a.SetDim(i);
    KT_Type* first = a.Find(1);
    ASSERT_NE(first, nullptr);
    before = Live();
    CountedParam::built = 0;
    CountedParam::throwOn = 2;
    EXPECT_THROW(i.SetRaw(KT_IntSetValue(1, 4)), std::runtime_error);
    EXPECT_EQ(CountedParam::built, 2);
    EXPECT_EQ(a.ElementCount(), 1);
    EXPECT_EQ(a.Find(1), first);
    EXPECT_EQ(Live(), before);
    CountedParam::throwOn = 0;
    i.SetRaw(KT_IntSetValue(1, 4));
    EXPECT_EQ(a.ElementCount(), 4);
    EXPECT_EQ(a.Find(1), first);
}

// ---- conditional sub-model ---------------------------------------------------------------

KT_ModelType* HolderFactory() { return kt::Factory<KT_SWITCHHOLDER>(); }

bool HasRunOf(const kt::sim::Run& run, const std::string& path)
{
    for (const auto& r : run.Models())
        if (r.path == path) return true;
    return false;
}

TEST_F(TypedArrays, ConditionalSubModelExistsExactlyWhileItsSetIsOneToOne)
{
    kt::sim::Run run(HolderFactory, "SWITCHHOLDER");
    ASSERT_NE(run.Model(), nullptr);
    auto* holder = static_cast<KT_SWITCHHOLDER*>(run.Model());
    run.Execute();
    EXPECT_EQ(holder->SUB.ElementCount(), 0);
    EXPECT_EQ(DeclaredBy(holder), (Names{"ON", "KT_SUB_SET1", "SUB"}));
    size_t declared = Events(kt::Event::Declare).size();
    EXPECT_EQ(declared, 3u) << "no element, so none of the sub-model's declarations";
    const long long off = Live();

    const struct {
        const char* on;
        int elements;
    } steps[] = {{"true", 1}, {"false", 0}, {"true", 1}, {"false", 0}};
    for (const auto& s : steps) {
        kt::ClearJournal();
        std::string error;
        ASSERT_TRUE(run.SetValue("ON", s.on, true, error)) << error;
        run.Execute();
        EXPECT_EQ(holder->SUB.ElementCount(), s.elements) << "ON=" << s.on;
        EXPECT_EQ(HasRunOf(run, "SUB(1)"), s.elements == 1) << "ON=" << s.on;
        if (s.elements) {
            KT_SUBPROBE& sub = (*holder->SUB)(1);
            ASSERT_EQ(sub.Indices().size(), 1u);
            EXPECT_EQ(sub.Indices()[0].i, 1);
            EXPECT_EQ(DeclaredBy(&sub), (Names{"T", "K"})) << "constructed with true: Construct() ran";
            EXPECT_EQ(sub.FindProperty("k"), &sub.K);
            EXPECT_EQ(sub.K.Raw(), XRValue(2.5)) << "the element's own assignments ran";
            EXPECT_GT(Live(), off);
        } else {
            EXPECT_TRUE(Events(kt::Event::Declare).empty());
            EXPECT_EQ(Live(), off) << "the element went with everything it held";
        }
        EXPECT_TRUE(run.Conformance().empty()) << "ON=" << s.on;
    }
}

}  // namespace
