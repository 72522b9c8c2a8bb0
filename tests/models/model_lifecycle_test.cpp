// What every model of the kinetics, flooding and reactor family shares with the generated pattern:
// built with false it declares nothing until Construct(), which declares what the factory's object
// declares, item for item; and a copy takes the three equation bookkeeping integers.
#include "bbh.h"
#include "condenser.h"
#include "condensercrd.h"
#include "comprintegration.h"
#include "comprperfcurve.h"
#include "customreaction.h"
#include "decanterkol.h"
#include "distribution1drev.h"
#include "domainrev.h"
#include "firecalcs.h"
#include "furnace.h"
#include "polythermexstream.h"
#include "gastraincooler.h"
#include "frglobal.h"
#include "frglobal2.h"
#include "frmech.h"
#include "frmech2.h"
#include "freeradical.h"
#include "freeradical2.h"
#include "polplug.h"
#include "polplugpde.h"
#include "lhhw.h"
#include "materialstreamkol.h"
#include "model_run.h"
#include "pack_flood.h"
#include "pipe_cdp.h"
#include "pipe_int.h"
#include "pipefittings.h"
#include "pipeprescalc.h"
#include "pipe_cdp2.h"
#include "pipe_cdp3.h"
#include "powerlaw.h"
#include "psv_diener.h"
#include "psv_base.h"
#include "psv_hemd.h"
#include "psv_hems.h"
#include "psv_hff.h"
#include "psv_simple.h"
#include "psv_subcooled.h"
#include "psv_sw.h"
#include "psv_specvolc.h"
#include "psv_vap.h"
#include "pumparound.h"
#include "pumpperfcurve.h"
#include "reactorbase.h"
#include "reactorbase2.h"
#include "reboilercrd.h"
#include "refluxdrum.h"
#include "stagecrd.h"
#include "stripper.h"
#include "teemixer.h"
#include "teesplitter.h"
#include "stage.h"
#include "thermexdynvol.h"
#include "thermosyphon.h"
#include "thermexside.h"
#include "tray_flood.h"
#include "tubrx_coolant.h"
#include "tubrx_coolant1_storage.h"
#include "pipe_int2.h"
#include "tubrx_coolant1.h"
#include "tubrx_tcool.h"
#include "tubrx_tcool1.h"
#include "tubrx_userreaction.h"
#include "userreaction.h"
#include "valtype.h"
#include "ziegler_natta.h"
#include "znglobal.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using kt::Event;
using Declared = std::vector<std::tuple<std::string, std::string, int>>;

// One row of the suite's table, and the parameter that a test instance receives. A model under
// test needs a row there and also a branch in the dynamic_cast ladder of the test below. Without
// the branch no Construct() runs, the object stays without declarations and the final comparison
// fails.
struct Family {
    // Serves twice: LinkedFactory looks the model up by it, and the suite's name function turns it
    // into the test's suffix. GoogleTest accepts letters, digits and underscores there and refuses
    // duplicates, so two rows can't share a name.
    const char* name;
    // Checked only as a sum with baseItems, so a wrong split between the two goes unnoticed. For
    // REACTORBASE the row gives 127 and 9, and the factory's object must declare 136 items.
    int items;  // declared by the class itself, its base's not counted
    // A class that adds nothing to its base has all its items here: LENGTHDOMAINREV gives 0 and
    // 16, and 16 is also what DOMAINREV lists as its own.
    int baseItems;
    // Each row stores a BuiltWithFalse<T> here. The common signature lets rows for different
    // classes share one table, but it also hides T, so the compiler can't notice a T that differs
    // from the class that the factory makes for the row's name.
    std::function<KT_ModelType*()> unconstructed;  // built with false in runtime storage
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as Family. Without it a parameter would be printed as a dump of the struct's bytes.
void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

// Goes round the factory to reach the bool constructor: it takes raw storage, constructs T in
// place with false and adds one reference, which the caller gives back with Release(). T has to
// derive from KT_ModelType, because the object is handed out through that base and the test has to
// find the concrete type again.
template <class T>
KT_ModelType* BuiltWithFalse()
{
    // This gives storage only. No constructor has run until the placement new below, so p must not
    // be used as a T before that.
    void* p = HostNew(sizeof(T));
    // The null goes on to the caller, where ASSERT_NE ends the test, so nothing is constructed at
    // a null address.
    if (!p) return nullptr;
    // The leading :: picks the global placement form even if T or one of its bases declares an
    // operator new of its own. The false is what holds the declarations back until Construct().
    T* t = ::new (p) T(false);
    // Taken before the pointer leaves this function, so that the test's single Release() has a
    // reference to give back.
    t->AddRef();
    return t;
}

// Name, description and direction of every item the model declared, in order.
Declared DeclaredBy(const KT_ModelType* m)
{
    // The tuples hold std::string copies of the texts, so the result stays usable after the
    // journal is cleared and the model released. The test depends on this, since it keeps the
    // first object's list until the end.
    Declared out;
    // The journal is shared, so events of other kinds and of other models are filtered out here.
    // The filter compares addresses only: an event left by a dead object would match a new one
    // built at the same address, which is why the test clears the journal before it builds each
    // object.
    for (const Event& e : kt::GetJournal().events)
        if (e.kind == Event::Declare && e.model == m) out.emplace_back(e.text, e.extra().text2, e.a);
    return out;
}

// The fixture has no state of its own. What a test needs comes from GetParam(), and the journal
// and allocation counts it reads are global, so the test itself has to clear the one and take a
// baseline of the other.
class ModelLifecycle : public ::testing::TestWithParam<Family> {};

// Builds two objects of the same class one after the other. The factory's object supplies the
// expected list, then the one built with false must show an empty list, and the same list as the
// first once Construct() has run. No list of names is kept in the test, only the item counts of
// the table.
TEST_P(ModelLifecycle, BuiltWithFalseDeclaresNothingUntilConstruct)
{
    const Family& f = GetParam();
    // Taken before either object exists. The test compares it with the count at the end, so an
    // object or item that outlives its Release() shows up as a difference.
    long long live = kt::GetAllocStats().live;
    {
        // Drops what earlier tests logged, so that the list read below can only come from objects
        // built from here on.
        kt::ClearJournal();
        // The factory is looked up by name and called at once. Its object declares its items
        // without a call to Construct() from here, which makes it the reference for the second
        // object.
        KT_ModelType* made = kt::sim::LinkedFactory(f.name)();
        ASSERT_NE(made, nullptr);
        // Has to be read before the Release() and the second ClearJournal() below: the lookup goes
        // by the object's address, and the events are gone after the clearing.
        Declared expected = DeclaredBy(made);
        // Guards the reference itself. Two objects that both lost the same item would still agree
        // with each other, and only the table's count would show it. For GASTRAINCOOLER that count
        // is 9 + 66 = 75. The cast avoids comparing a signed with an unsigned number.
        EXPECT_EQ(static_cast<int>(expected.size()), f.baseItems + f.items);
        // The first object is given up before the second is built, so its address may be used
        // again. The clearing that follows keeps its events from being taken for the second
        // object's.
        made->Release();

        // Without this, the check for an empty list could fail on events of the released object,
        // if the new one is placed at the same address.
        kt::ClearJournal();
        KT_ModelType* m = f.unconstructed();
        ASSERT_NE(m, nullptr);
        // Must come before the ladder. After Construct() the list is full, and nothing would tell
        // a constructor that declares too early from one that waits.
        EXPECT_TRUE(DeclaredBy(m).empty());
        // Recovers the concrete class and calls Construct() through it; the first cast that
        // succeeds wins and the rest are skipped. A cast to a base class succeeds for a derived
        // object too, so a derived class has to stand before its base, or the base's branch would
        // take it. If no cast succeeds, nothing is constructed and the comparison after the ladder
        // fails, because the total in each table row is above 0.
        if (auto* t = dynamic_cast<KT_TRAY_FLOOD*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PACK_FLOOD*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_POWERLAW*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_LHHW*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_CUSTOMREACTION*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_USERREACTION*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_REACTORBASE*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_REACTORBASE2*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_THERMEXDYNVOL*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_REFLUXDRUM*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_DECANTERKOL*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_THERMOSYPHON*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PUMPAROUND*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_DISTRIBUTION1DREV*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_LENGTHDOMAINREV*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_DOMAINREV*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_CONDENSER*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_CONDENSERCRD*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_STAGECRD*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_TEEMIXER*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_TEESPLITTER*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PSV_SIMPLE*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PSV_VAP*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_VALTYPE*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_FIRECALCS*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PSV_SUBCOOLED*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PSV_SW*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PSV_HFF*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PSV_HEMD*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PUMPPERFCURVE*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_COMPRPERFCURVE*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_STAGE*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_COMPRINTEGRATION*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_GASTRAINCOOLER*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PIPEPRESCALC*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PIPEFITTINGS*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_BBH*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PIPE_CDP*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PIPE_CDP2*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PIPE_INT*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PIPE_CDP3*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_FREERADICAL*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_FREERADICAL2*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_POLPLUG*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_POLPLUGPDE*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_FRMECH2*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_FRGLOBAL*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_ZNGLOBAL*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_FRGLOBAL2*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_ZIEGLERNATTA4*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_FRMECH*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_TUBRX_TCOOL1*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_TUBRX_TCOOL*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_TUBRX_USERREACTION*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_TUBRX_COOLANT*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_KT_VSECTION*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_KT_VXLEN_TUBRX_COOLANT1*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_KT_VFC_TUBRX_COOLANT1*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_KT_VFH_TUBRX_COOLANT1*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_KT_VH_TUBRX_COOLANT1*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_KT_VP_TUBRX_COOLANT1*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_TUBRX_COOLANT1*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PIPE_INT2*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PSV_SPECVOLC*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PSV_HEMS*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PSV_DIENER*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_PSV_BASE*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_MATERIALSTREAMKOL*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_REBOILERCRD*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_STRIPPER*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_THERMEXSIDE*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_FURNACE*>(m)) t->Construct();
        else if (auto* t = dynamic_cast<KT_POLYTHERMEXSTREAM*>(m)) t->Construct();
        // Compares the whole lists, so a changed name, description or direction fails as well as a
        // missing item, and so does the same set of items in another order.
        EXPECT_EQ(DeclaredBy(m), expected);
        m->Release();
    }
    // Comes after the inner block, when both objects are released and the expected list is
    // destroyed, and before the count is read, so that what the globals hold isn't counted as a
    // leak.
    kt::ResetGlobals();
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// The copy is made after both passes, so the three integers hold what the passes wrote.
// Settings a model needs to state anything; a structure states no equations, so its counts stay 0.
template <class T>
void ExpectCopyTakesBookkeeping(const char* name, kt_test::Pairs sets = {}, bool states = true)
{
    // The same name serves as the label of the configuration and, in the next lines, as the model
    // to run and the factory to look up.
    kt_test::ModelConfig c;
    c.what = name;
    c.sets = std::move(sets);
    // The run keeps the source model, so r has to live until the comparisons are done. For the
    // same reason from is not released here, while the object made below is.
    kt_test::ModelRun r(name, c);
    // An ASSERT in a helper leaves the helper only. The calling test goes on with its next model,
    // so one run that fails doesn't hide the results of the others.
    ASSERT_TRUE(r.ok()) << r.error;
    // Proves that the name really yields a T, which the static_cast further down relies on. A call
    // that pairs a class with another model's name stops at the next line.
    auto* from = dynamic_cast<T*>(r.model());
    ASSERT_NE(from, nullptr);
    // With a count of 0 the comparison could pass although the assignment copied nothing, since a
    // fresh object may hold 0 as well. Models that state equations therefore have to show a
    // positive count first. With states false the three comparisons still run, but without that
    // proof.
    if (states) {
        ASSERT_GT(from->m_nLocalEqns, 0) << name;
    }
    // A fresh object, on which no passes have been run here. Both pointers have type T, so the
    // assignment that follows uses the operator= of T itself and not that of the common base.
    auto* to = static_cast<T*>(kt::sim::LinkedFactory(name)());
    ASSERT_NE(to, nullptr);
    *to = *from;
    // The message carries the model's name because the calls below share these lines, and the line
    // number alone wouldn't tell which model failed.
    EXPECT_EQ(to->m_nFirstGroup, from->m_nFirstGroup) << name;
    EXPECT_EQ(to->m_nLocalEqns, from->m_nLocalEqns) << name;
    EXPECT_EQ(to->m_nLocalNonZeros, from->m_nLocalNonZeros) << name;
    // Gives back the factory's reference. The copy is a separate object with its own lifetime, and
    // the source stays with the run.
    to->Release();
}

// Each call makes its own run and its own copy, so the order of the list doesn't matter and a
// model can be added anywhere. T and the string have to name the same class.
TEST(ModelCopy, TakesTheEquationBookkeeping)
{
    // The short form leaves both defaults in place: the model gets no settings and must state at
    // least one equation with them.
    ExpectCopyTakesBookkeeping<KT_TRAY_FLOOD>("TRAY_FLOOD");
    ExpectCopyTakesBookkeeping<KT_PACK_FLOOD>("PACK_FLOOD");
    ExpectCopyTakesBookkeeping<KT_POWERLAW>("POWERLAW");
    ExpectCopyTakesBookkeeping<KT_LHHW>("LHHW");
    ExpectCopyTakesBookkeeping<KT_CUSTOMREACTION>("CUSTOMREACTION");
    ExpectCopyTakesBookkeeping<KT_USERREACTION>("USERREACTION");
    ExpectCopyTakesBookkeeping<KT_REACTORBASE>("REACTORBASE");
    ExpectCopyTakesBookkeeping<KT_REFLUXDRUM>("REFLUXDRUM");
    ExpectCopyTakesBookkeeping<KT_DECANTERKOL>("DECANTERKOL");
    ExpectCopyTakesBookkeeping<KT_THERMOSYPHON>("THERMOSYPHON");
    ExpectCopyTakesBookkeeping<KT_PUMPAROUND>("PUMPAROUND");
    ExpectCopyTakesBookkeeping<KT_DISTRIBUTION1DREV>("DISTRIBUTION1DREV");
    ExpectCopyTakesBookkeeping<KT_CONDENSER>("CONDENSER");
    ExpectCopyTakesBookkeeping<KT_CONDENSERCRD>("CONDENSERCRD");
    ExpectCopyTakesBookkeeping<KT_STAGECRD>("STAGECRD");
    ExpectCopyTakesBookkeeping<KT_TEEMIXER>("TEEMIXER");
    ExpectCopyTakesBookkeeping<KT_TEESPLITTER>("TEESPLITTER");
    ExpectCopyTakesBookkeeping<KT_PSV_SIMPLE>("PSV_SIMPLE");
    ExpectCopyTakesBookkeeping<KT_PSV_VAP>("PSV_VAP");
    ExpectCopyTakesBookkeeping<KT_VALTYPE>("VALTYPE");
    ExpectCopyTakesBookkeeping<KT_FIRECALCS>("FIRECALCS");
    ExpectCopyTakesBookkeeping<KT_PSV_SUBCOOLED>("PSV_SUBCOOLED");
    ExpectCopyTakesBookkeeping<KT_PSV_SW>("PSV_SW");
    ExpectCopyTakesBookkeeping<KT_PSV_HFF>("PSV_HFF");
    ExpectCopyTakesBookkeeping<KT_PSV_HEMD>("PSV_HEMD");
    ExpectCopyTakesBookkeeping<KT_PUMPPERFCURVE>("PUMPPERFCURVE");
    ExpectCopyTakesBookkeeping<KT_COMPRPERFCURVE>("COMPRPERFCURVE");
    ExpectCopyTakesBookkeeping<KT_COMPRINTEGRATION>("COMPRINTEGRATION");
    ExpectCopyTakesBookkeeping<KT_GASTRAINCOOLER>("GASTRAINCOOLER");
    // Passing false accepts an equation count of 0. The empty braces are needed to reach that
    // third argument, as the settings come before it.
    ExpectCopyTakesBookkeeping<KT_FRGLOBAL>("FRGLOBAL", {}, false);
    ExpectCopyTakesBookkeeping<KT_ZNGLOBAL>("ZNGLOBAL", {}, false);
    ExpectCopyTakesBookkeeping<KT_FRGLOBAL2>("FRGLOBAL2", {}, false);
    ExpectCopyTakesBookkeeping<KT_ZIEGLERNATTA4>("ZIEGLERNATTA4");
    // The settings are name and text pairs, applied when the model is configured and so before its
    // equations are stated and counted.
    ExpectCopyTakesBookkeeping<KT_TUBRX_TCOOL1>("TUBRX_TCOOL1", {{"CTYPE", "TCool-Spec"}});
    // Sets the number in NPTS to a small 2. TUBRX_COOLANT and PIPE_INT2 below get the same
    // setting, while TUBRX_COOLANT1 runs without one.
    ExpectCopyTakesBookkeeping<KT_TUBRX_TCOOL>("TUBRX_TCOOL", {{"NPTS", "2"}});
    ExpectCopyTakesBookkeeping<KT_TUBRX_USERREACTION>("TUBRX_USERREACTION");
    ExpectCopyTakesBookkeeping<KT_TUBRX_COOLANT>("TUBRX_COOLANT", {{"NPTS", "2"}});
    ExpectCopyTakesBookkeeping<KT_TUBRX_COOLANT1>("TUBRX_COOLANT1");
    ExpectCopyTakesBookkeeping<KT_PIPE_INT2>("PIPE_INT2", {{"NPTS", "2"}});
    ExpectCopyTakesBookkeeping<KT_PSV_SPECVOLC>("PSV_SPECVOLC");
    ExpectCopyTakesBookkeeping<KT_PSV_HEMS>("PSV_HEMS");
    ExpectCopyTakesBookkeeping<KT_PSV_DIENER>("PSV_DIENER");
    // Also run with states false, so its equation count may be 0, although it declares 240 items
    // and is no small model.
    ExpectCopyTakesBookkeeping<KT_PSV_BASE>("PSV_BASE", {}, false);
    // The dotted name reaches a member of IN_F rather than an item of the model itself.
    ExpectCopyTakesBookkeeping<KT_MATERIALSTREAMKOL>("MATERIALSTREAMKOL", {{"IN_F.ISCONNECTED", "true"}});
    ExpectCopyTakesBookkeeping<KT_REBOILERCRD>("REBOILERCRD");
    ExpectCopyTakesBookkeeping<KT_STRIPPER>("STRIPPER");
    ExpectCopyTakesBookkeeping<KT_PIPEPRESCALC>("PIPEPRESCALC");
    ExpectCopyTakesBookkeeping<KT_PIPEFITTINGS>("PIPEFITTINGS");
    ExpectCopyTakesBookkeeping<KT_BBH>("BBH");
    ExpectCopyTakesBookkeeping<KT_PIPE_CDP>("PIPE_CDP");
    ExpectCopyTakesBookkeeping<KT_PIPE_CDP2>("PIPE_CDP2");
    // The value is one text that holds a set of two members, not two settings. FRMECH2 at the end
    // of the list takes the same one.
    ExpectCopyTakesBookkeeping<KT_FRMECH>("FRMECH", {{"POLYATTSEL", "{ZMOM,SFLOW}"}});
    ExpectCopyTakesBookkeeping<KT_THERMEXDYNVOL>("THERMEXDYNVOL");
    ExpectCopyTakesBookkeeping<KT_THERMEXSIDE>("THERMEXSIDE");
    ExpectCopyTakesBookkeeping<KT_FURNACE>("FURNACE");
    ExpectCopyTakesBookkeeping<KT_POLYTHERMEXSTREAM>("POLYTHERMEXSTREAM");
    ExpectCopyTakesBookkeeping<KT_PIPE_INT>("PIPE_INT");
    ExpectCopyTakesBookkeeping<KT_PIPE_CDP3>("PIPE_CDP3");
    ExpectCopyTakesBookkeeping<KT_FREERADICAL>("FREERADICAL");
    ExpectCopyTakesBookkeeping<KT_FREERADICAL2>("FREERADICAL2");
    ExpectCopyTakesBookkeeping<KT_POLPLUG>("POLPLUG");
    ExpectCopyTakesBookkeeping<KT_POLPLUGPDE>("POLPLUGPDE");
    ExpectCopyTakesBookkeeping<KT_FRMECH2>("FRMECH2", {{"POLYATTSEL", "{ZMOM,SFLOW}"}});
}

// Item counts as the classes' tables give them; the reactor's base is the forward inlet mixer.
INSTANTIATE_TEST_SUITE_P(Models, ModelLifecycle,
                         ::testing::Values(Family{"TRAY_FLOOD", 46, 0, BuiltWithFalse<KT_TRAY_FLOOD>},
                                           Family{"PACK_FLOOD", 55, 0, BuiltWithFalse<KT_PACK_FLOOD>},
                                           Family{"POWERLAW", 39, 0, BuiltWithFalse<KT_POWERLAW>},
                                           Family{"LHHW", 61, 0, BuiltWithFalse<KT_LHHW>},
                                           Family{"CUSTOMREACTION", 20, 0, BuiltWithFalse<KT_CUSTOMREACTION>},
                                           Family{"USERREACTION", 82, 0, BuiltWithFalse<KT_USERREACTION>},
                                           Family{"REACTORBASE", 127, 9, BuiltWithFalse<KT_REACTORBASE>},
                                           Family{"REFLUXDRUM", 98, 0, BuiltWithFalse<KT_REFLUXDRUM>},
                                           Family{"DECANTERKOL", 75, 0, BuiltWithFalse<KT_DECANTERKOL>},
                                           Family{"THERMOSYPHON", 100, 0, BuiltWithFalse<KT_THERMOSYPHON>},
                                           Family{"PUMPAROUND", 68, 0, BuiltWithFalse<KT_PUMPAROUND>},
                                           Family{"DOMAINREV", 16, 0, BuiltWithFalse<KT_DOMAINREV>},
                                           Family{"LENGTHDOMAINREV", 0, 16, BuiltWithFalse<KT_LENGTHDOMAINREV>},
                                           Family{"DISTRIBUTION1DREV", 14, 0, BuiltWithFalse<KT_DISTRIBUTION1DREV>},
                                           Family{"CONDENSER", 96, 0, BuiltWithFalse<KT_CONDENSER>},
                                           Family{"CONDENSERCRD", 182, 0, BuiltWithFalse<KT_CONDENSERCRD>},
                                           Family{"STAGECRD", 336, 0, BuiltWithFalse<KT_STAGECRD>},
                                           Family{"TEEMIXER", 166, 0, BuiltWithFalse<KT_TEEMIXER>},
                                           Family{"TEESPLITTER", 167, 0, BuiltWithFalse<KT_TEESPLITTER>},
                                           Family{"PSV_SIMPLE", 10, 0, BuiltWithFalse<KT_PSV_SIMPLE>},
                                           Family{"PSV_VAP", 18, 0, BuiltWithFalse<KT_PSV_VAP>},
                                           Family{"VALTYPE", 24, 0, BuiltWithFalse<KT_VALTYPE>},
                                           Family{"FIRECALCS", 80, 0, BuiltWithFalse<KT_FIRECALCS>},
                                           Family{"PSV_SUBCOOLED", 43, 0, BuiltWithFalse<KT_PSV_SUBCOOLED>},
                                           Family{"PSV_SW", 68, 0, BuiltWithFalse<KT_PSV_SW>},
                                           Family{"PSV_HFF", 93, 0, BuiltWithFalse<KT_PSV_HFF>},
                                           Family{"PSV_HEMD", 73, 0, BuiltWithFalse<KT_PSV_HEMD>},
                                           Family{"REACTORBASE2", 286, 9, BuiltWithFalse<KT_REACTORBASE2>},
                                           Family{"PUMPPERFCURVE", 147, 0, BuiltWithFalse<KT_PUMPPERFCURVE>},
                                           Family{"COMPRPERFCURVE", 149, 0, BuiltWithFalse<KT_COMPRPERFCURVE>},
                                           Family{"STAGE", 419, 0, BuiltWithFalse<KT_STAGE>},
                                           Family{"COMPRINTEGRATION", 108, 0, BuiltWithFalse<KT_COMPRINTEGRATION>},
                                           Family{"GASTRAINCOOLER", 66, 9, BuiltWithFalse<KT_GASTRAINCOOLER>},
                                           Family{"FRGLOBAL", 123, 0, BuiltWithFalse<KT_FRGLOBAL>},
                                           Family{"ZNGLOBAL", 197, 0, BuiltWithFalse<KT_ZNGLOBAL>},
                                           Family{"FRGLOBAL2", 143, 0, BuiltWithFalse<KT_FRGLOBAL2>},
                                           Family{"ZIEGLERNATTA4", 132, 0, BuiltWithFalse<KT_ZIEGLERNATTA4>},
                                           Family{"FRMECH", 74, 0, BuiltWithFalse<KT_FRMECH>},
                                           Family{"TUBRX_TCOOL1", 8, 0, BuiltWithFalse<KT_TUBRX_TCOOL1>},
                                           Family{"TUBRX_TCOOL", 13, 0, BuiltWithFalse<KT_TUBRX_TCOOL>},
                                           Family{"TUBRX_USERREACTION", 54, 0, BuiltWithFalse<KT_TUBRX_USERREACTION>},
                                           Family{"TUBRX_COOLANT", 42, 0, BuiltWithFalse<KT_TUBRX_COOLANT>},
                                           Family{"KT_VSECTION", 0, 9, BuiltWithFalse<KT_KT_VSECTION>},
                                           Family{"KT_VXLEN_TUBRX_COOLANT1", 0, 9, BuiltWithFalse<KT_KT_VXLEN_TUBRX_COOLANT1>},
                                           Family{"KT_VFC_TUBRX_COOLANT1", 0, 4, BuiltWithFalse<KT_KT_VFC_TUBRX_COOLANT1>},
                                           Family{"KT_VFH_TUBRX_COOLANT1", 0, 4, BuiltWithFalse<KT_KT_VFH_TUBRX_COOLANT1>},
                                           Family{"KT_VH_TUBRX_COOLANT1", 0, 4, BuiltWithFalse<KT_KT_VH_TUBRX_COOLANT1>},
                                           Family{"KT_VP_TUBRX_COOLANT1", 0, 4, BuiltWithFalse<KT_KT_VP_TUBRX_COOLANT1>},
                                           Family{"TUBRX_COOLANT1", 100, 0, BuiltWithFalse<KT_TUBRX_COOLANT1>},
                                           Family{"PIPE_INT2", 208, 0, BuiltWithFalse<KT_PIPE_INT2>},
                                           Family{"PSV_SPECVOLC", 108, 0, BuiltWithFalse<KT_PSV_SPECVOLC>},
                                           Family{"PSV_HEMS", 58, 0, BuiltWithFalse<KT_PSV_HEMS>},
                                           Family{"PSV_DIENER", 96, 0, BuiltWithFalse<KT_PSV_DIENER>},
                                           Family{"PSV_BASE", 240, 0, BuiltWithFalse<KT_PSV_BASE>},
                                           Family{"MATERIALSTREAMKOL", 14, 0, BuiltWithFalse<KT_MATERIALSTREAMKOL>},
                                           Family{"REBOILERCRD", 238, 0, BuiltWithFalse<KT_REBOILERCRD>},
                                           Family{"STRIPPER", 76, 0, BuiltWithFalse<KT_STRIPPER>},
                                           Family{"PIPEPRESCALC", 44, 0, BuiltWithFalse<KT_PIPEPRESCALC>},
                                           Family{"PIPEFITTINGS", 20, 0, BuiltWithFalse<KT_PIPEFITTINGS>},
                                           Family{"BBH", 50, 0, BuiltWithFalse<KT_BBH>},
                                           Family{"PIPE_CDP", 142, 0, BuiltWithFalse<KT_PIPE_CDP>},
                                           Family{"PIPE_CDP2", 219, 0, BuiltWithFalse<KT_PIPE_CDP2>},
                                           Family{"THERMEXDYNVOL", 270, 0, BuiltWithFalse<KT_THERMEXDYNVOL>},
                                           Family{"THERMEXSIDE", 168, 0, BuiltWithFalse<KT_THERMEXSIDE>},
                                           Family{"FURNACE", 54, 0, BuiltWithFalse<KT_FURNACE>},
                                           Family{"POLYTHERMEXSTREAM", 117, 0, BuiltWithFalse<KT_POLYTHERMEXSTREAM>},
                                           Family{"PIPE_INT", 147, 0, BuiltWithFalse<KT_PIPE_INT>},
                                           Family{"PIPE_CDP3", 216, 0, BuiltWithFalse<KT_PIPE_CDP3>},
                                           Family{"FREERADICAL", 21, 0, BuiltWithFalse<KT_FREERADICAL>},
                                           Family{"FREERADICAL2", 22, 0, BuiltWithFalse<KT_FREERADICAL2>},
                                           Family{"POLPLUG", 42, 0, BuiltWithFalse<KT_POLPLUG>},
                                           Family{"POLPLUGPDE", 40, 0, BuiltWithFalse<KT_POLPLUGPDE>},
                                           Family{"FRMECH2", 75, 0, BuiltWithFalse<KT_FRMECH2>}),
                         [](const ::testing::TestParamInfo<Family>& i) { return std::string(i.param.name); });

}  // namespace
