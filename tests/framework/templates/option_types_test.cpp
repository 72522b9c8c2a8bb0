// Option types declared with the option macros, carrying the values of the library's own
// types of each kind: shared defaults, the integer types' "VALID" property, the set literals
// and how models compare option texts.
#include "kt_base.h"
#include "kt_options.h"
#include "template_fixture.h"

#include <functional>

// Like KT_HOLDUPBASIS_STAGE: valid 1 to 3, default 1.
KT_INTEGER_OPTION_DEFAULT(, KT_HOLDUPBASIS_PROBE)
KT_INTEGER_OPTION_DEFAULT_IMPL(KT_HOLDUPBASIS_PROBE, 1, "1\":3\"")
// Like KT_RPHASETYP_USERREACTION: valid values, no default of its own.
KT_INTEGER_OPTION(, KT_RPHASETYP_PROBE)
KT_INTEGER_OPTION_IMPL(KT_RPHASETYP_PROBE, "1\":3\"")
// Like KT_NUMSECTIONSPARAM_DOMAINREV and KT_POLYPOINTSPARAM_DOMAINREV.
KT_INTEGER_LOWER_OPTION(, KT_NUMSECTIONS_PROBE)
KT_INTEGER_LOWER_OPTION_IMPL(KT_NUMSECTIONS_PROBE, 1, 1)
KT_INTEGER_LOWER_OPTION(, KT_POLYPOINTS_PROBE)
KT_INTEGER_LOWER_OPTION_IMPL(KT_POLYPOINTS_PROBE, 0, 0)
// Like KT_DISCHARGEAREACALCTYPE_FIRECALCS.
KT_LOGICAL_OPTION(, KT_DISCHARGE_PROBE)
KT_LOGICAL_OPTION_IMPL(KT_DISCHARGE_PROBE, false)
// Like KT_VOLUME_HX_THERMEXDYNVOL.
KT_VARIABLE_OPTION(, KT_VOLUME_HX_PROBE, KT_VOLUME)
KT_VARIABLE_OPTION_IMPL(KT_VOLUME_HX_PROBE, 1.0, 1e-06)
// Like KT_COOLTYPEOPT_USERREACTION.
KT_STRING_OPTION(, KT_COOLTYPEOPT_PROBE)
KT_STRING_OPTION_IMPL(KT_COOLTYPEOPT_PROBE, "Adiabatic", "Adiabatic\"Co-Cool\"Counter-Cool\"TCool-Spec\"")
// Further valid literals.
KT_INTEGER_OPTION(, KT_RANGE4_PROBE)
KT_INTEGER_OPTION_IMPL(KT_RANGE4_PROBE, "1\":4\"")
KT_INTEGER_OPTION(, KT_PAIR_PROBE)
KT_INTEGER_OPTION_IMPL(KT_PAIR_PROBE, "0\"7\"")
KT_INTEGER_OPTION(, KT_SINGLE_PROBE)
KT_INTEGER_OPTION_IMPL(KT_SINGLE_PROBE, "1\"")
KT_STRING_OPTION(, KT_METHOD_PROBE)
KT_STRING_OPTION_IMPL(KT_METHOD_PROBE, "N/m2", "Ideal HEM (DIERS)\"N/m2\"Vol-Flow/N\"Ideal HEM (Simpson)\"")

namespace {

using Names = std::vector<std::string>;

Names Elements(const XRValue& v)
{
    Names out;
    for (int i = 0; i < v.SetSize(); ++i)
        out.push_back(v.ValueType() == XRValue::TIntSet ? std::to_string(v.Integer(i)) : std::string(v.String(i)));
    return out;
}

class OptionTypes : public tpl::NoLeak {};

// ---- the defaults: one static each, of the right kind --------------------------------------

struct Defaults {
    const KT_Value* value = nullptr;
    const KT_Value* valid = nullptr;
    const KT_Value* lower = nullptr;
};

template <class T>
Defaults Of(const T& t)
{
    Defaults d;
    d.value = t.KT_DefaultVALUE();
    if constexpr (requires { t.KT_DefaultVALID(); }) d.valid = t.KT_DefaultVALID();
    if constexpr (requires { t.KT_DefaultLOWER(); }) d.lower = t.KT_DefaultLOWER();
    return d;
}

// Two calls on one instance and a call on another.
template <class T>
std::vector<Defaults> ThreeReads()
{
    T a, b;
    return {Of(a), Of(a), Of(b)};
}

struct Expect {
    bool present = false;
    KT_Value::Kind kind = KT_Value::KInt;
    XRValue value;
};
Expect None() { return {}; }
Expect Is(KT_Value::Kind k, XRValue v) { return {true, k, std::move(v)}; }

TEST_F(OptionTypes, DefaultsAreOneSharedStaticOfTheTypesKind)
{
    const struct {
        const char* type;
        std::vector<Defaults> reads;
        Expect value, valid, lower;
    } cases[] = {
        {"integer with valid values and default", ThreeReads<KT_HOLDUPBASIS_PROBE>(), Is(KT_Value::KInt, XRValue(1)),
         Is(KT_Value::KSet, KT_IntSetValue(1, 3)), None()},
        {"integer with valid values only", ThreeReads<KT_RPHASETYP_PROBE>(), None(),
         Is(KT_Value::KSet, KT_IntSetValue(1, 3)), None()},
        {"integer with lower bound 1", ThreeReads<KT_NUMSECTIONS_PROBE>(), Is(KT_Value::KInt, XRValue(1)), None(),
         Is(KT_Value::KInt, XRValue(1))},
        {"integer with lower bound 0", ThreeReads<KT_POLYPOINTS_PROBE>(), Is(KT_Value::KInt, XRValue(0)), None(),
         Is(KT_Value::KInt, XRValue(0))},
        {"logical", ThreeReads<KT_DISCHARGE_PROBE>(), Is(KT_Value::KBool, XRValue(false)), None(), None()},
        {"variable type", ThreeReads<KT_VOLUME_HX_PROBE>(), Is(KT_Value::KReal, XRValue(1.0)), None(),
         Is(KT_Value::KReal, XRValue(1e-06))},
        {"string", ThreeReads<KT_COOLTYPEOPT_PROBE>(), Is(KT_Value::KText, XRValue("Adiabatic")),
         Is(KT_Value::KSet, KT_StrSetValue("Adiabatic\"Co-Cool\"Counter-Cool\"TCool-Spec\"")), None()},
    };
    for (const auto& c : cases) {
        const auto check = [&](const char* what, const KT_Value* Defaults::*field, const Expect& e) {
            const KT_Value* first = c.reads[0].*field;
            for (const Defaults& r : c.reads) EXPECT_EQ(r.*field, first) << c.type << ": " << what << " is one static";
            ASSERT_EQ(first != nullptr, e.present) << c.type << ": " << what;
            if (!first) return;
            EXPECT_EQ(first->kind, e.kind) << c.type << ": " << what;
            EXPECT_EQ(first->value.ValueType(), e.value.ValueType()) << c.type << ": " << what;
            EXPECT_TRUE(first->value == e.value) << c.type << ": " << what;
            EXPECT_EQ(first->context, 0) << c.type << ": " << what;
        };
        check("VALUE", &Defaults::value, c.value);
        check("VALID", &Defaults::valid, c.valid);
        check("LOWER", &Defaults::lower, c.lower);
    }
}

TEST_F(OptionTypes, ConstructionWithTrueAppliesTheDefaults)
{
    const XRValue volumeOwn = KT_VOLUME(true).Raw();
    const struct {
        const char* type;
        std::function<XRValue(bool)> make;
        XRValue withTrue, withFalse;
    } cases[] = {
        {"integer with default", [](bool f) { return KT_HOLDUPBASIS_PROBE(f).Raw(); }, XRValue(1), XRValue(0)},
        {"integer without default keeps the runtime's", [](bool f) { return KT_RPHASETYP_PROBE(f).Raw(); }, XRValue(0),
         XRValue(0)},
        {"integer with lower bound", [](bool f) { return KT_NUMSECTIONS_PROBE(f).Raw(); }, XRValue(1), XRValue(0)},
        {"logical", [](bool f) { return KT_DISCHARGE_PROBE(f).Raw(); }, XRValue(false), XRValue(false)},
        {"variable type", [](bool f) { return KT_VOLUME_HX_PROBE(f).Raw(); }, XRValue(1.0), volumeOwn},
        {"variable type's lower bound", [](bool f) { return KT_VOLUME_HX_PROBE(f).LOWER().Raw(); }, XRValue(1e-06),
         KT_VOLUME(true).LOWER().Raw()},
        {"string", [](bool f) { return KT_COOLTYPEOPT_PROBE(f).Raw(); }, XRValue("Adiabatic"), XRValue("")},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.make(true) == c.withTrue) << c.type;
        EXPECT_TRUE(c.make(false) == c.withFalse) << c.type;
    }
}

// ---- the integer types' "VALID" ---------------------------------------------------------

TEST_F(OptionTypes, ValidIsPropertyOneAndTheBasesMoveUp)
{
    KT_HOLDUPBASIS_PROBE opt;
    KT_SetVarParamProp& valid = opt.VALID();
    EXPECT_EQ(&opt.VALID(), &valid) << "made once, found afterwards";
    EXPECT_EQ(valid.Raw(), KT_IntSetValue(1, 3));
    EXPECT_NE(valid.Raw() >= opt.Raw().Integer(), 0) << "the default is a valid value";
    EXPECT_TRUE(opt.KT_INTEGERPARAMETER::FindProperty("VALID") == &valid) << "kept by the object";

    for (const char* name : {"VALID", "valid", "Valid"}) EXPECT_EQ(opt.FindProperty(name), &valid) << name;
    EXPECT_EQ(opt.FindProperty("VALUE"), &opt.VALUE());
    EXPECT_EQ(opt.FindProperty("UPPER"), nullptr);

    const struct {
        const char* name;
        int start;
        bool found;
        int id;
    } ids[] = {{"VALID", 0, true, 1}, {"valid", 0, true, 1}, {"VALID", 5, true, 6}, {"VALUE", 0, true, 2},
               {"value", 3, true, 5}, {"NOSUCH", 0, false, 1}};
    for (const auto& c : ids) {
        int id = c.start;
        EXPECT_EQ(opt.PropertyNameToId(c.name, id), c.found) << c.name;
        EXPECT_EQ(id, c.id) << c.name << " from " << c.start;
        if (c.found) {
            EXPECT_EQ(opt.FindPropertyById(id - c.start), opt.FindProperty(c.name)) << c.name;
        }
    }

    const struct {
        int id;
        KT_Containable* expected;
    } byId[] = {{1, &valid},
                {2, opt.KT_INTEGERPARAMETER::FindPropertyById(1)},
                {3, opt.KT_INTEGERPARAMETER::FindPropertyById(2)},
                {0, opt.KT_INTEGERPARAMETER::FindPropertyById(-1)},
                {-4, nullptr}};
    EXPECT_EQ(byId[1].expected, &opt.VALUE());
    for (const auto& c : byId) EXPECT_EQ(opt.FindPropertyById(c.id), c.expected) << "id " << c.id;
}

// ---- set literals, as the types hand them to the runtime --------------------------------

TEST_F(OptionTypes, ValidLiteralsParseIntoTheirSets)
{
    const struct {
        const char* literal;
        std::function<XRValue()> valid;
        Names elements;
    } cases[] = {
        {"1\":3\"", [] { return XRValue(KT_HOLDUPBASIS_PROBE().VALID().Raw()); }, {"1", "2", "3"}},
        {"1\":4\"", [] { return XRValue(KT_RANGE4_PROBE().VALID().Raw()); }, {"1", "2", "3", "4"}},
        {"0\"7\"", [] { return XRValue(KT_PAIR_PROBE().VALID().Raw()); }, {"0", "7"}},
        {"1\"", [] { return XRValue(KT_SINGLE_PROBE().VALID().Raw()); }, {"1"}},
        {"hyphens", [] { return XRValue(KT_COOLTYPEOPT_PROBE().KT_VALIDValue()); },
         {"Adiabatic", "Co-Cool", "Counter-Cool", "TCool-Spec"}},
        {"blanks, parentheses and slashes", [] { return XRValue(KT_METHOD_PROBE().KT_VALIDValue()); },
         {"Ideal HEM (DIERS)", "N/m2", "Vol-Flow/N", "Ideal HEM (Simpson)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Elements(c.valid()), c.elements) << c.literal;
}

TEST_F(OptionTypes, AssignedTextComparesWithTheLiteralWithoutRegardToCase)
{
    const struct {
        const char* assigned;
        const char* literal;
        bool equal;  // to the literal
        bool valid;  // one of the valid values, letter case aside
    } cases[] = {
        {"co-cool", "Co-Cool", true, true},          {"CO-COOL", "Co-Cool", true, true},
        {"Co-Cool", "Co-Cool", true, true},          {"tcool-spec", "TCool-Spec", true, true},
        {"counter-cool", "Co-Cool", false, true},    {"co cool", "Co-Cool", false, false},
        {"co-cool ", "Co-Cool", false, false},
    };
    for (const auto& c : cases) {
        KT_COOLTYPEOPT_PROBE opt;
        KT_Value v(c.assigned, 0);
        EXPECT_EQ(opt.Assign(&v), KT_ASSIGN_OK);
        EXPECT_STREQ(opt.Raw().String(), c.assigned) << "stored as assigned";
        EXPECT_EQ(XRValue::CompareCI(c.literal, opt.Raw().String()) == 0, c.equal) << c.assigned;
        EXPECT_EQ((opt.KT_VALIDValue() >= opt.Raw().String()) != 0, c.valid) << c.assigned << " among the valid values";
    }
}

}  // namespace
