// Contained models run their assignments one level below their container, so what a container
// or a derived class assigns is not overwritten by the defaults that run after it; and each goes
// by its path as it stands.
#include "kt_base.h"
#include "kt_generated.h"
#include "ktsim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A sub-model with defaults of its own, a class derived from it that assigns one of them
// again, and a model holding both and an array of the first.
class KT_LEVELLEAF : public KT_GENERICMODEL {
#define KT_CLASS KT_LEVELLEAF
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "levelleaf.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_LEVELLEAF
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "levelleaf.def"
#define KT_TYPE_ID "Model LEVELLEAF\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_LEVELLEAF::Assignments(kt::Assigner& a)
{
    a.set(1, K, 1.0);
    a.set(2, MODE, "leaf");
}

template <class P>
void KT_LEVELLEAF::EquationSection(P&)
{
}

class KT_LEVELTWIG : public KT_LEVELLEAF {
#define KT_CLASS KT_LEVELTWIG
#define KT_BASE KT_LEVELLEAF
#define KT_ITEMS "leveltwig.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_LEVELTWIG
#define KT_BASE KT_LEVELLEAF
#define KT_ITEMS "leveltwig.def"
#define KT_TYPE_ID "Model LEVELTWIG\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_LEVELTWIG::Assignments(kt::Assigner& a) { a.set(1, K, 2.0); }

template <class P>
void KT_LEVELTWIG::EquationSection(P&)
{
}

class KT_LEVELNEST : public KT_GENERICMODEL {
#define KT_CLASS KT_LEVELNEST
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "levelnest.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_LEVELNEST
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "levelnest.def"
#define KT_TYPE_ID "Model LEVELNEST\tV7.2"
#include "kt_class_impl.inc"

void KT_LEVELNEST::IndexSets(kt::Assigner& a, int pass)
{
    a.indexSet(1, KT_LEAVES_SET1, KT_IntSetValue(1, N.v()), pass);
}

void KT_LEVELNEST::Assignments(kt::Assigner& a)
{
    a.set(2, N, 2);
    a.set(3, LEAF.K, 7.0);
    a.each(KT_LEAVES_SET1, [&](int i) { a.set(4, kt::mem(kt::at(LEAVES, i), &KT_LEVELLEAF::K), 8.0); });
}

template <class P>
void KT_LEVELNEST::EquationSection(P&)
{
}

namespace {

KT_ModelType* NestFactory() { return kt::Factory<KT_LEVELNEST>(); }
KT_ModelType* TwigFactory() { return kt::Factory<KT_LEVELTWIG>(); }

using Lines = std::vector<std::string>;

// The lines of one model block of a listing, from its model line to the next.
Lines Block(const std::string& listing, const std::string& title)
{
    Lines out;
    bool in = false;
    size_t at = 0;
    while (at < listing.size()) {
        size_t end = listing.find('\n', at);
        std::string line = listing.substr(at, end - at);
        at = end == std::string::npos ? listing.size() : end + 1;
        if (line.rfind("model ", 0) == 0) in = line.rfind("model " + title + " ", 0) == 0;
        else if (in && line.rfind("assign ", 0) == 0) out.push_back(line);
    }
    return out;
}

size_t Refusals(const KT_Containable* obj)
{
    size_t n = 0;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Refused && e.obj == obj) ++n;
    return n;
}

TEST(ContainedLevels, ContainerAndDerivedClassWinOverDefaultsThatRunAfterThem)
{
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> sets;  // user locks
        double leafK, twigK, elementK;
        Lines nest, leaf, twig, element;  // assign lines of each block in the final run
    } cases[] = {
        {"model values",
         {},
         7.0,
         2.0,
         8.0,
         {"assign #2 N := 2 integer level=5 context=7", "assign #3 LEAF.K := 7.0 real level=5 context=7",
          "assign #4 LEAVES(1).K := 8.0 real level=5 context=7",
          "assign #4 LEAVES(2).K := 8.0 real level=5 context=7"},
         {"assign #1 K := 1.0 real level=4 context=7 refused", "assign #2 MODE := \"leaf\" text level=4 context=7"},
         // The base runs one level below the class derived from it, which is one below the nest.
         {"assign #1 K := 1.0 real level=3 context=7 refused", "assign #2 MODE := \"leaf\" text level=3 context=7",
          "assign #1 K := 2.0 real level=4 context=7"},
         {"assign #1 K := 1.0 real level=4 context=7 refused", "assign #2 MODE := \"leaf\" text level=4 context=7"}},
        {"user values beat every level",
         {{"LEAF.K", "3"}, {"TWIG.K", "4"}},
         3.0,
         4.0,
         8.0,
         {"assign #2 N := 2 integer level=5 context=7", "assign #3 LEAF.K := 7.0 real level=5 context=7 refused",
          "assign #4 LEAVES(1).K := 8.0 real level=5 context=7",
          "assign #4 LEAVES(2).K := 8.0 real level=5 context=7"},
         {"assign #1 K := 1.0 real level=4 context=7 refused", "assign #2 MODE := \"leaf\" text level=4 context=7"},
         {"assign #1 K := 1.0 real level=3 context=7 refused", "assign #2 MODE := \"leaf\" text level=3 context=7",
          "assign #1 K := 2.0 real level=4 context=7 refused"},
         {"assign #1 K := 1.0 real level=4 context=7 refused", "assign #2 MODE := \"leaf\" text level=4 context=7"}},
    };
    for (const auto& c : cases) {
        kt::sim::Run run(NestFactory, "LEVELNEST");
        kt::sim::Options o;
        o.sets = c.sets;
        std::string error;
        ASSERT_TRUE(run.Apply(o, error)) << error;
        run.Execute(5, 7);
        auto* nest = static_cast<KT_LEVELNEST*>(run.Model());
        KT_LEVELLEAF* element = kt::at(nest->LEAVES, 1);
        ASSERT_NE(element, nullptr) << c.what;
        EXPECT_EQ(nest->LEAF.K.Raw(), XRValue(c.leafK)) << c.what;
        EXPECT_EQ(nest->TWIG.K.Raw(), XRValue(c.twigK)) << c.what;
        EXPECT_EQ(element->K.Raw(), XRValue(c.elementK)) << c.what;
        EXPECT_STREQ(nest->LEAF.MODE.Raw().String(), "leaf") << "a default nobody else assigns stays";

        std::string text = run.Listing();
        EXPECT_EQ(Block(text, "LEVELNEST"), c.nest) << c.what << "\n" << text;
        EXPECT_EQ(Block(text, "LEAF"), c.leaf) << c.what << "\n" << text;
        EXPECT_EQ(Block(text, "TWIG"), c.twig) << c.what << "\n" << text;
        EXPECT_EQ(Block(text, "LEAVES(1)"), c.element) << c.what << "\n" << text;
        // Journalled in every run: the element appeared in the first, its K was refused in the
        // second, and the third gave what the second gave.
        EXPECT_EQ(Refusals(&nest->LEAF.K), c.sets.empty() ? 3u : 6u) << c.what;
        EXPECT_EQ(Refusals(&element->K), 2u) << c.what;
        EXPECT_TRUE(run.Conformance().empty()) << c.what;
    }
}

// The runtime calls the assignments again: the base's default, one level below the class
// derived from it, no longer replaces what the derived class assigned in the run before. The
// first run assigns both; the second refuses the default and the third confirms it.
TEST(ContainedLevels, BaseDefaultAfterDerivedValueInARerunIsRefused)
{
    kt::sim::Run run(TwigFactory, "LEVELTWIG");
    std::string error;
    ASSERT_TRUE(run.Apply(kt::sim::Options{}, error)) << error;
    run.Execute(5, 7);
    auto* twig = static_cast<KT_LEVELTWIG*>(run.Model());
    const Lines settled = {"assign #1 K := 1.0 real level=4 context=7 refused",
                           "assign #2 MODE := \"leaf\" text level=4 context=7", "assign #1 K := 2.0 real level=5 context=7"};
    EXPECT_EQ(Block(run.Listing(), "LEVELTWIG"), settled);
    EXPECT_EQ(twig->K.Raw(), XRValue(2.0));
    EXPECT_EQ(Refusals(&twig->K), 2u);

    // Settled: one more run gives what the last gave.
    run.Assign(5, 7);
    EXPECT_EQ(Block(run.Listing(), "LEVELTWIG"), settled);
    EXPECT_EQ(Refusals(&twig->K), 3u);

    // Called lower than before, the derived class's own value is refused as well, in the run
    // that changed that and in the one that confirms it.
    run.Assign(4, 7);
    EXPECT_EQ(Refusals(&twig->K), 7u);
    EXPECT_EQ(twig->K.Raw(), XRValue(2.0));
}

// A contained model named anew in place is the same model in the same place of the order: read
// again, its dimensions find it under its new path, and so do its listing's block and those of
// the models below it.
TEST(ContainedPaths, AModelNamedAnewInPlaceGoesByItsNewPath)
{
    const struct {
        const char* what;
        void (*rename)(KT_LEVELNEST&);
        std::vector<std::string> paths;
    } cases[] = {
        {"a sub-model", [](KT_LEVELNEST& n) { n.LEAF.SetIdentity(&n, "BRANCH", nullptr, n.LEAF.Direction()); },
         {"", "BRANCH", "TWIG", "LEAVES(1)", "LEAVES(2)"}},
        {"an array of sub-models", [](KT_LEVELNEST& n) { n.LEAVES.SetIdentity(&n, "BOUGHS", nullptr, n.LEAVES.Direction()); },
         {"", "LEAF", "TWIG", "BOUGHS(1)", "BOUGHS(2)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kt::sim::Run run(NestFactory, "LEVELNEST");
        std::string error;
        ASSERT_TRUE(run.Apply(kt::sim::Options{}, error)) << error;
        ASSERT_TRUE(run.Execute(5, 7, &error)) << error;
        auto paths = [&] {
            std::vector<std::string> out;
            for (const kt::sim::ModelRun& r : run.Models()) out.push_back(r.path);
            return out;
        };
        auto models = [&] {
            std::vector<const KT_ModelType*> out;
            for (const kt::sim::ModelRun& r : run.Models()) out.push_back(r.model);
            return out;
        };
        ASSERT_EQ(paths(), (std::vector<std::string>{"", "LEAF", "TWIG", "LEAVES(1)", "LEAVES(2)"}));
        const std::vector<const KT_ModelType*> before = models();
        c.rename(*static_cast<KT_LEVELNEST*>(run.Model()));
        run.Dims();
        EXPECT_EQ(models(), before);
        EXPECT_EQ(paths(), c.paths);
        const std::string listing = run.Listing();
        for (size_t i = 1; i < c.paths.size(); ++i)
            EXPECT_NE(listing.find("\nmodel " + c.paths[i] + " \""), std::string::npos) << c.paths[i] << "\n" << listing;
    }
}

}  // namespace
