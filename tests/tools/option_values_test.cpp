// A user's value against what its option type admits: the valid values a property answers with,
// and the host's warnings for a value outside them or below a declared lower bound. A warned
// value is applied all the same, and warning changes no listing.
#include "gel_correlation.h"
#include "kt_base_types.h"
#include "ktsim.h"
#include "materialportrp_si.h"
#include "model_classes.h"
#include "template_exports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// A set literal's items, each followed by one double quote.
std::vector<std::string> Items(const char* literal)
{
    std::vector<std::string> out;
    std::string item;
    for (const char* p = literal; *p; ++p) {
        if (*p != '"') item += *p;
        else out.push_back(std::move(item)), item.clear();
    }
    return out;
}

// An option type made on the stack and handed to a check.
using Probe = std::function<void(const std::function<void(KT_Containable*)>&)>;
#define KT_PROBE_(NAME) [](const std::function<void(KT_Containable*)>& check) { NAME made(true); check(&made); }

// The catalogue's string options, each with the valid values it declares.
struct CatalogueOption {
    const char* name;
    const char* valid;
    Probe probe;
};

const std::vector<CatalogueOption>& Catalogue()
{
    static const std::vector<CatalogueOption> rows = {
#define VORNEL_STRING_OPTION(NAME, DEFAULT, VALID) {#NAME, VALID, KT_PROBE_(NAME)},
#define VORNEL_OPEN_OPTION(NAME, DEFAULT) {#NAME, "", KT_PROBE_(NAME)},
#define VORNEL_STRING_PARAMETER(NAME)
#define VORNEL_REAL_PARAMETER(NAME)
#include "option_types.def"
#undef VORNEL_STRING_OPTION
#undef VORNEL_OPEN_OPTION
#undef VORNEL_STRING_PARAMETER
#undef VORNEL_REAL_PARAMETER
    };
    return rows;
}

TEST(OptionValidValues, EachCatalogueOptionAnswersWithItsOwnValidValuesInOrder)
{
    ASSERT_FALSE(Catalogue().empty());
    for (const CatalogueOption& o : Catalogue())
        o.probe([&](KT_Containable* made) { EXPECT_EQ(kt::sim::ValidValues(made), Items(o.valid)) << o.name; });
    // A plain parameter admits any value.
    KT_STRINGPARAMETER plain;
    EXPECT_TRUE(kt::sim::ValidValues(&plain).empty());
}

// A property of some class whose option type has a valid set: the first one met.
struct Held {
    std::string model, path;
    bool components = true;
    std::vector<std::string> valid;
    std::vector<std::pair<std::string, std::string>> sets;  // what makes the class hold it
};

// A class run as the host runs it: over components A and B where it has a component list.
struct HostRun {
    kt::sim::Run run;
    bool components = true;
    HostRun(const std::string& model, const kt::sim::Options& given) : run(kt::sim::LinkedFactory(model), model)
    {
        kt::sim::Options o = given;
        o.components = {"A", "B"};
        o.haveComponents = components = run.Model() && run.Model()->ComponentListName();
        std::string error;
        EXPECT_TRUE(run.Apply(o, error)) << model << ": " << error;
        EXPECT_TRUE(run.Execute(o.level, o.context, &error)) << model << ": " << error;
    }
};

// Configurations past the defaults in which a class holds more option types.
std::vector<std::pair<std::string, kt::sim::Options>> MoreHeld()
{
    kt::sim::Options gel;
    gel.sets = {{"GELIDSET", "{1}"}};
    return {{"FRGLOBAL2", gel}};
}

// Every option type with a valid set that some class holds in its default configuration (or one
// of the few above), by type name, where it is first met over the classes in turn.
std::map<std::string, Held> HeldOptionTypes()
{
    std::vector<std::pair<std::string, kt::sim::Options>> runs;
    for (const char* model : kt::test::kModelClasses) runs.push_back({model, {}});
    for (auto& more : MoreHeld()) runs.push_back(more);
    std::map<std::string, Held> held;
    for (const auto& run : runs) {
        const std::string& model = run.first;
        const kt::sim::Options& options = run.second;
        HostRun r(model, options);
        if (!r.run.Model()) continue;
        kt::sim::Walk(r.run.Model(), [&](KT_Containable* obj) {
            if (!dynamic_cast<KT_STRINGPARAMETER*>(obj) && !dynamic_cast<KT_INTEGERPARAMETER*>(obj)) return;
            std::string type = kt::test::Demangle(typeid(*obj).name());
            if (held.count(type)) return;
            std::vector<std::string> valid = kt::sim::ValidValues(obj);
            if (!valid.empty()) held[type] = {model, kt::sim::PathOf(obj, r.run.Model()), r.components, valid, options.sets};
        });
    }
    return held;
}

std::string OtherCase(const std::string& s)
{
    std::string out = s;
    for (char& c : out) {
        unsigned char u = static_cast<unsigned char>(c);
        c = static_cast<char>(std::islower(u) ? std::toupper(u) : std::tolower(u));
    }
    return out;
}

// The listing of a run with one value set; the warnings first, as the host takes them, when asked.
std::string Listing(const Held& h, const std::string& value, std::vector<std::string>* warnings)
{
    kt::sim::Options o;
    o.sets = h.sets;
    o.sets.emplace_back(h.path, value);
    HostRun r(h.model, o);
    if (warnings) *warnings = kt::sim::ValueWarnings(r.run, o);
    return r.run.Listing();
}

std::string WithoutUserLines(const std::string& listing)
{
    std::string out;
    for (size_t at = 0; at < listing.size();) {
        const size_t end = std::min(listing.find('\n', at), listing.size() - 1) + 1;
        if (listing.compare(at, 5, "user ") != 0) out.append(listing, at, end - at);
        at = end;
    }
    return out;
}

// Option types of this library that none of its classes holds: each answers for itself.
const std::map<std::string, Probe> kHeldByNone = {
    {"KT_GELCORRELATION", KT_PROBE_(KT_GELCORRELATION)},
    {"KT_DYNEXPORTPARAM", KT_PROBE_(KT_DYNEXPORTPARAM)},
};

TEST(OptionValidValues, OptionsNoClassHoldsAnswerWithTheirValidValues)
{
    for (const auto& held : kHeldByNone) {
        const std::string& name = held.first;
        held.second([&](KT_Containable* made) {
            std::vector<std::string> valid = kt::sim::ValidValues(made);
            ASSERT_FALSE(valid.empty()) << name;
            EXPECT_EQ(valid.front(), name == "KT_GELCORRELATION" ? "Correlation 1" : "Ignore");
        });
    }
}

// One table over every option type with a valid set: the catalogue's string options, the option
// types the library generates for its classes (its exported string and integer options) and any
// other a class holds.
TEST(OptionValidValues, EveryOptionTypeTakesItsValuesInAnyCaseAndWarnsOfOthers)
{
    std::vector<std::string> types;
    for (const CatalogueOption& o : Catalogue())
        if (!Items(o.valid).empty()) types.push_back(o.name);
    size_t catalogue = types.size();
    for (const kt::test::ExportRow& row : kt::test::kTemplateExports)
        if (row.kind == &kt::test::kStringOption || row.kind == &kt::test::kIntegerOption) types.push_back(row.cls);

    std::map<std::string, Held> held = HeldOptionTypes();
    ASSERT_GT(held.size(), catalogue);
    // And every other one a class holds: the platform's other libraries' (the domain's method),
    // generated ones the export table does not name, a valid set a model assigns.
    for (const auto& h : held)
        if (std::find(types.begin(), types.end(), h.first) == types.end()) types.push_back(h.first);
    size_t checked = 0;
    for (size_t t = 0; t < types.size(); ++t) {
        auto found = held.find(types[t]);
        // A catalogue option no class holds answered for itself above, and so do the generated
        // ones that the library exports for other libraries.
        if (found == held.end()) {
            EXPECT_TRUE(t < catalogue || kHeldByNone.count(types[t])) << types[t] << " is held by no class";
            continue;
        }
        const Held& h = found->second;
        SCOPED_TRACE(types[t] + " as " + h.model + " " + h.path);
        ++checked;
        std::vector<std::string> warnings;
        for (const std::string& v : h.valid) {
            // The user's own line shows the text as given, in its case; every other line lists alike.
            std::string plain = WithoutUserLines(Listing(h, v, nullptr));
            EXPECT_EQ(WithoutUserLines(Listing(h, OtherCase(v), &warnings)), plain) << v;
            EXPECT_TRUE(warnings.empty()) << v << ": " << warnings.front();
        }
        // Outside the set: still applied, and the listing is the one it gives without a warning.
        bool integer = std::isdigit(static_cast<unsigned char>(h.valid.front()[0])) != 0;
        std::string outside = integer ? "-7" : "Bogus";
        std::string plain = Listing(h, outside, nullptr);
        EXPECT_EQ(Listing(h, outside, &warnings), plain);
        std::string list;
        for (const std::string& v : h.valid) list += (list.empty() ? "" : ", ") + v;
        EXPECT_EQ(warnings, std::vector<std::string>{h.path + " \"" + outside + "\" is not one of " + list});
    }
    std::printf("option types with a valid set: %zu (%zu of the catalogue), %zu held by a class and checked\n",
                types.size(), catalogue, checked);
}

}  // namespace
