// The stage's later statements: reactions, heat duty, draws, relief, feeds and the vapour outlet.
#include "condenser_heat.h"
#include "kt_procedures.h"
#include "stage.h"
#include "stage_equations.h"
#include "user_kinetics_args.h"
#include "vessel_calls.h"

using namespace kt::op;

namespace {

// The ordinals of one flash hand-over, in the order its equations are stated.
struct FlashNames {
    // The position in each array is the contract: feedFlashes takes entry 0 for T, entry 1 for P
    // and so on, so a name moved within a row would label a different equation.
    const char* twoPhase[10];   // T, P, Z, Y, X, HL, HV, H, LF, VF
    // One entry longer than twoPhase, because the true-component flash also hands over GEN, at
    // index 5.
    const char* trueComps[11];  // T, P, ZT, Y, X, GEN, HL, HV, H, LF, VF
    // Entries 8 and 9 are the share and the liquid fraction only when a call key is set. With a
    // key of 0 the liquid fraction is stated first, under entry 8, and the share follows under
    // entry 9.
    const char* twoLiquids[11]; // T, P, Z, Y, X, HL, HV, H, then the share, the liquid fraction and VF
    const char* freeWater[11];
    // Zero works as a switch as well as a value: twoLiquids tests the key and states the share as
    // an algebraic equation when it is 0.
    int shareCalls[2];          // call keys of the share's division (two liquids, free water); 0: an equation
};

// The four rows run on without a gap from 455 to 497. Both share keys are set here, so for feeds
// above the stage the division goes through KTProc_PDIVIDE.
const FlashNames kAboveFlashes{
    {"KT_Eqn455", "KT_Eqn456", "KT_Eqn457", "KT_Eqn458", "KT_Eqn459", "KT_Eqn460", "KT_Eqn461", "KT_Eqn462",
     "KT_Eqn463", "KT_Eqn464"},
    {"KT_Eqn465", "KT_Eqn466", "KT_Eqn467", "KT_Eqn468", "KT_Eqn469", "KT_Eqn470", "KT_Eqn471", "KT_Eqn472",
     "KT_Eqn473", "KT_Eqn474", "KT_Eqn475"},
    {"KT_Eqn476", "KT_Eqn477", "KT_Eqn478", "KT_Eqn479", "KT_Eqn480", "KT_Eqn481", "KT_Eqn482", "KT_Eqn483",
     "KT_Eqn484", "KT_Eqn485", "KT_Eqn486"},
    {"KT_Eqn487", "KT_Eqn488", "KT_Eqn489", "KT_Eqn490", "KT_Eqn491", "KT_Eqn492", "KT_Eqn493", "KT_Eqn494",
     "KT_Eqn495", "KT_Eqn496", "KT_Eqn497"},
    {198000760, 198005272}};

// Same layout as the table for the feeds above, from 535 to 577. Both share keys are 0, so
// twoLiquids takes its equation form for these feeds.
const FlashNames kOnFlashes{
    {"KT_Eqn535", "KT_Eqn536", "KT_Eqn537", "KT_Eqn538", "KT_Eqn539", "KT_Eqn540", "KT_Eqn541", "KT_Eqn542",
     "KT_Eqn543", "KT_Eqn544"},
    {"KT_Eqn545", "KT_Eqn546", "KT_Eqn547", "KT_Eqn548", "KT_Eqn549", "KT_Eqn550", "KT_Eqn551", "KT_Eqn552",
     "KT_Eqn553", "KT_Eqn554", "KT_Eqn555"},
    {"KT_Eqn556", "KT_Eqn557", "KT_Eqn558", "KT_Eqn559", "KT_Eqn560", "KT_Eqn561", "KT_Eqn562", "KT_Eqn563",
     "KT_Eqn564", "KT_Eqn565", "KT_Eqn566"},
    {"KT_Eqn567", "KT_Eqn568", "KT_Eqn569", "KT_Eqn570", "KT_Eqn571", "KT_Eqn572", "KT_Eqn573", "KT_Eqn574",
     "KT_Eqn575", "KT_Eqn576", "KT_Eqn577"},
    {0, 0}};

}  // namespace

// States the equations for whichever pass it is given, so one body serves them all. Each x.stmt is
// entered whatever the configuration, and the choice of equations is made inside it by testing or
// returning early; this keeps the g numbers in the headings in step. Adding, removing or
// reordering a statement shifts the ones after it. Expressions given to x.eq are residuals:
// Minus(a, b) states a = b, and Identity(a) states a = 0.
template <class Pass>
void KT_STAGE::LaterStatements(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::IntElem;
    using kt::Is;
    using kt::mem;
    using kt::Over;
    using Port = KT_MATERIALPORT;
    using Relief = KT_MATERIALPORTR;
    // The component list the loops below run over by default; two-liquid states use COMP3PHASE and
    // subcooled ones COMPSUB instead.
    auto& comps = ComponentList();
    // The configuration is read once up front and the lambdas test these copies, so the statements
    // agree with each other on the stage's set-up.
    const int nr = x.read(NR);
    const char* rtype = x.read(RTYPE);
    const char* phases = x.read(VALIDPHASES);
    const int stage = x.read(STAGENUMBER);
    const int nstage = x.read(NSTAGE);
    // "No" and "NO" alike: the comparison ignores case.
    const bool apparent = Is(x.read(TRUECOMPS), "No");
    // True when ABOVES holds at least one name; KT_SetValue(8) serves as the empty set here, as it
    // does for the heat streams further down.
    const bool aboveFeeds = KT_SetValue(8) != x.read(ABOVES);

    using kt::stage::Link;
    using kt::stage::LinkEach;
    // An element that is missing fails the pass (the runtime's lookup journals it).
    auto element = [&](auto* e) {
        // x.fail() does not leave the function: the null pointer is still handed back, so a caller
        // that goes on to dereference it has to test it first.
        if (!e) x.fail();
        return e;
    };
    // Looks a port up by its connection name and applies the same missing-element rule to it.
    auto connected = [&](auto& multiport, const char* c) { return element(kt::stage::Port(multiport, c)); };

    // ---- reaction sub-models (g+111 to g+117) ----
    const bool powerLaw = nr != 0 && Is(rtype, "POWERLAW");
    // "USERREACTION" uses the sub-model USR, while "USER" below makes the stage's own call of the
    // kinetics routine. The two names choose different branches and are not interchangeable.
    const bool userReaction = nr != 0 && Is(rtype, "USERREACTION");
    // The condition is passed into Link instead of being wrapped round it, so the call is made in
    // every configuration.
    Link(x, powerLaw, POW, "KT_Eqn277", &KT_POWERLAW::T, T);
    Link(x, powerLaw, POW, "KT_Eqn278", &KT_POWERLAW::P, P);
    // The molecular weights come from the KTProc_PMOLWEIGHTS call in the reaction statement; this
    // link passes them on to POW.
    LinkEach(x, powerLaw, POW, "KT_Eqn279", &KT_POWERLAW::MWS, MWS, comps);
    Link(x, userReaction, USR, "KT_Eqn280", &KT_USERREACTION::T, T);
    Link(x, userReaction, USR, "KT_Eqn281", &KT_USERREACTION::P, P);
    LinkEach(x, userReaction, USR, "KT_Eqn282", &KT_USERREACTION::Z, Z, comps);

    // The stage's own call of the user kinetics routine, into RATE or RATEU.
    auto workVector = [&](auto& a, KT_INTEGERPARAMETER& n, auto& array) {
        // The length is given by pointer to its parameter together with the array's own element
        // count, so the routine's size argument and the array stay tied to each other.
        a.vector(kt::SizeRange{&n, array.ElementCount()}, [&](IntElem k) { return at(array, k.value); });
    };
    // The arguments that both kinetics routines share, from the coefficient matrix to the work
    // sizes. Arguments are bound by position, so the order here is part of both routines'
    // interface, and the rate vector must follow this tail.
    auto userRoutineTail = [&](auto& a) {
        a.matrix(Over(comps), Over(REACTIONS), [&](const char* c, IntElem r) { return at(COEF, c, r.value); });
        a.ref(LHOLDBASIS);
        a.ref(LIQREACHOLDUP);
        a.ref(RESTIMEL);
        a.ref(VHOLDBASIS);
        a.ref(VAPREACHOLDUP);
        a.ref(RESTIMEV);
        workVector(a, NINT, INTV);
        workVector(a, NREAL, REALV);
        workVector(a, NINTB, INTBV);
        workVector(a, NREALB, REALBV);
        a.ref(NINTW);
        a.ref(NREALW);
    };
    // The two-phase form, with one liquid composition X and the vapour fraction VF. The rate
    // vector is a parameter because the target depends on whether apparent or true components are
    // in use.
    auto userRoutine = [&](const char* name, int callNumber, auto& rates) {
        kt::call<KTProc_PRDKUSR>(x, name, callNumber, 0, [&](auto& a) {
            a.ref(RCTID);
            a.ref(STAGENUMBER);
            a.ref(T);
            a.ref(P);
            a.ref(VF);
            a.ref(F_OUT);
            kt::OverComponents(a, comps, X);
            kt::OverComponents(a, comps, Y);
            userRoutineTail(a);
            kt::OverComponents(a, comps, rates);
        });
    };

    x.stmt([&] {
        if (nr < 1) {
            // Without reactions the rates are still variables of the stage, so each is set to zero
            // rather than left without an equation.
            x.each(Over(comps), [&](const char* i) { x.eq("KT_Eqn332", Identity(at(RATE, i))); });
            return;
        }
        if (Is(rtype, "POWERLAW")) {
            // The sub-model's first element is needed by everything in this branch, so a missing
            // one ends the statement here.
            auto* pw = element(at(POW, 1));
            if (!pw) return;
            if (apparent)
                x.each(Both(pw->ComponentList(), comps),
                       [&](const char* i) { x.eq("KT_Eqn283", Minus(at(pw->RATE, i), at(RATE, i))); });
            else
                x.each(Both(comps, pw->ComponentList()),
                       [&](const char* i) { x.eq("KT_Eqn284", Minus(at(RATE, i), at(pw->RATE, i))); });
            // Fills MWS, which the KT_Eqn279 link above hands to the sub-model.
            kt::call<KTProc_PMOLWEIGHTS>(x, "KT_Eqn285", 197885152, 0,
                                         [&](auto& a) { kt::OverComponents(a, comps, MWS); });
            // Each reaction takes the state of its phase; POW(1) is sized by its own NR, and a
            // liquid phase the stage does not have (X1, X2 empty) fails at its first component.
            x.each(Over(REACTIONS), [&](IntElem r) {
                // Each reaction names its own phase, so two reactions on one stage can draw on
                // different holdups and compositions.
                auto* phase = element(at(RPHASE, r.value));
                if (!phase) return;
                const char* ph = x.read(*phase);
                // The names are used in the order molecular weight, volume, density, composition,
                // and the four tables below have to keep it.
                auto reacting = [&](const char* const* names, auto& mw, auto& holdup, auto& rho, auto& z) {
                    x.eq(names[0], Minus(at(pw->MW, r.value), mw));
                    // Volume is the molar holdup over the molar density: a holdup of 50 at a
                    // density of 20 gives 2.5.
                    x.eq(names[1], Minus(at(pw->V, r.value), Divide(holdup, rho)));
                    x.eq(names[2], Minus(at(pw->RHO, r.value), rho));
                    x.each(Over(comps), [&](const char* i) { x.eq(names[3], Minus(at(pw->Z, i, r.value), at(z, i))); });
                };
                static const char* const vapour[] = {"KT_Eqn286", "KT_Eqn287", "KT_Eqn288", "KT_Eqn289"};
                static const char* const liquid[] = {"KT_Eqn290", "KT_Eqn291", "KT_Eqn292", "KT_Eqn293"};
                static const char* const liquid1[] = {"KT_Eqn294", "KT_Eqn295", "KT_Eqn296", "KT_Eqn297"};
                static const char* const liquid2[] = {"KT_Eqn298", "KT_Eqn299", "KT_Eqn300", "KT_Eqn301"};
                // The codes are tested one after another, and a code other than these four states
                // no equation for its reaction.
                if (Is(ph, "V")) reacting(vapour, MWV, MVR, RHOV, Y);
                else if (Is(ph, "L")) reacting(liquid, MWL, MLR, RHOL, X);
                else if (Is(ph, "L1")) reacting(liquid1, MWL1, MLR, RHOL1, X1);
                else if (Is(ph, "L2")) reacting(liquid2, MWL2, MLR, RHOL2, X2);
            });
        } else if (Is(rtype, "USER")) {
            // The basis chooses the form of the holdup the routine receives: 1 is volume, 2 is
            // mass, 3 is moles. With MLR = 10, RHOL = 20 and MWL = 18 these give 0.5, 180 and 10.
            const int liquidBasis = x.read(LHOLDBASIS);
            const int vapourBasis = x.read(VHOLDBASIS);
            // A basis outside 1 to 3 states no holdup; the routine still receives the value.
            if (liquidBasis == 1) x.eq("KT_Eqn302", Minus(LIQREACHOLDUP, Divide(MLR, RHOL)));
            else if (liquidBasis == 2) x.eq("KT_Eqn303", Minus(LIQREACHOLDUP, Times(MLR, MWL)));
            else if (liquidBasis == 3) x.eq("KT_Eqn304", Minus(LIQREACHOLDUP, MLR));
            // The vapour has its own basis, so the liquid may be given by volume while the vapour
            // is given in moles.
            if (vapourBasis == 1) x.eq("KT_Eqn305", Minus(VAPREACHOLDUP, Divide(MVR, RHOV)));
            else if (vapourBasis == 2) x.eq("KT_Eqn306", Minus(VAPREACHOLDUP, Times(MVR, MWV)));
            else if (vapourBasis == 3) x.eq("KT_Eqn307", Minus(VAPREACHOLDUP, MVR));
            // The sum of the two outlets without the side draws; unlike the USERREACTION branch,
            // there is no option here to include them.
            x.eq("KT_Eqn308", Minus(F_OUT, Plus(LIQOUT.F, VAPOUT.F)));
            if (Is(phases, "Vapor-Liquid")) {
                if (apparent) {
                    userRoutine("KT_Eqn309", 197898752, RATE);
                } else {
                    // With true components the routine writes to RATEU, and the equations after it
                    // carry the result over to RATE, the variable the rest of the stage uses.
                    userRoutine("KT_Eqn310", 197901008, RATEU);
                    x.each(Over(comps), [&](const char* i) { x.eq("KT_Eqn311", Minus(at(RATE, i), at(RATEU, i))); });
                }
            } else if (Is(phases, "Vapor-Liquid-Liquid") || Is(phases, "Vapor-Liquid-FreeWater")) {
                // The three-phase routine takes both liquid fractions and both liquid
                // compositions. X1 and X2 run over COMP3PHASE while Y and the rates run over the
                // full list, and the result goes straight to RATE for apparent and true components
                // alike.
                kt::call<KTProc_PRDKUS3>(x, "KT_Eqn312", 197903960, 0, [&](auto& a) {
                    a.ref(RCTID);
                    a.ref(STAGENUMBER);
                    a.ref(T);
                    a.ref(P);
                    a.ref(VF);
                    a.ref(LF1);
                    a.ref(LF2);
                    a.ref(F_OUT);
                    kt::OverComponents(a, COMP3PHASE, X1);
                    kt::OverComponents(a, COMP3PHASE, X2);
                    kt::OverComponents(a, comps, Y);
                    userRoutineTail(a);
                    kt::OverComponents(a, comps, RATE);
                });
            }
        } else if (Is(rtype, "USERREACTION")) {
            auto* u = element(at(USR, 1));
            if (!u) return;
            // Component holdup is total holdup times overall fraction: M = 40 and Z = 0.25 give MC
            // = 10.
            x.each(Over(comps), [&](const char* i) { x.eq("KT_Eqn313", Minus(at(MC, i), Times(M, at(Z, i)))); });
            if (apparent)
                x.each(Both(u->ComponentList(), comps),
                       [&](const char* i) { x.eq("KT_Eqn314", Minus(at(u->RATE, i), at(RATE, i))); });
            else
                x.each(Both(comps, u->ComponentList()),
                       [&](const char* i) { x.eq("KT_Eqn315", Minus(at(RATE, i), at(u->RATE, i))); });
            // Selects the flow the sub-model sees. With outlets of 60 and 40 and draws adding up
            // to 5, "Adjacent" gives 100 and "Total" gives 105. Another value states no equation
            // for u->F.
            const char* flow = x.read(FLOWOPT);
            if (Is(flow, "Adjacent"))
                x.eq("KT_Eqn316", Minus(u->F, Plus(LIQOUT.F, VAPOUT.F)));
            else if (Is(flow, "Total"))
                x.eq("KT_Eqn317", Minus(u->F, Plus(Plus(LIQOUT.F, VAPOUT.F),
                                                   Plus(Plus(kt::stage::SumFlow(VAPDRAW), kt::stage::SumFlow(LIQDRAW)),
                                                        Plus(kt::stage::SumFlow(LIQ1DRAW), kt::stage::SumFlow(LIQ2DRAW))))));
            // The stage's volumes and phase fractions are copied to the sub-model. The two
            // branches differ in BETA, besides their ordinals.
            if (Is(phases, "Vapor-Liquid")) {
                x.eq("KT_Eqn318", Minus(u->V, V));
                x.eq("KT_Eqn319", Minus(u->LF, LF));
                x.eq("KT_Eqn320", Minus(u->VF, VF));
                // With a single liquid phase the first liquid is the whole liquid, so the share is
                // fixed at 1 instead of being taken from the stage.
                x.eq("KT_Eqn321", Plus(-1.0, u->BETA));
                x.eq("KT_Eqn322", Minus(u->VV, VV));
                x.eq("KT_Eqn323", Minus(u->VL, VL));
            } else if (SetContainsString(phases, kt::VaporLiquidLiquidPhases())) {
                x.eq("KT_Eqn324", Minus(u->V, V));
                x.eq("KT_Eqn325", Minus(u->LF, LF));
                x.eq("KT_Eqn326", Minus(u->VF, VF));
                // Here the liquid really is split, so the stage's own share is passed on.
                x.eq("KT_Eqn327", Minus(u->BETA, BETA));
                x.eq("KT_Eqn328", Minus(u->VV, VV));
                x.eq("KT_Eqn329", Minus(u->VL, VL));
            }
        }
        if (Is(rtype, "POWERLAW") || Is(rtype, "USER")) {
            // Relates the reaction holdup to the stage's holdup by a ratio: ML = 120 with a ratio
            // of 1.2 gives MLR = 100. Stated as a product, it has no division by MLR. POWERLAW and
            // USER need it because their equations above use MLR and MVR; the USERREACTION branch
            // does not.
            x.eq("KT_Eqn330", Minus(Times(LHOLD_RAT, MLR), ML));
            x.eq("KT_Eqn331", Minus(Times(VHOLD_RAT, MVR), MV));
        }
    });

    // ---- heat duty and heat streams (g+118) ----
    x.stmt([&] {
        // Value-initialised, so a member not set below is zero or null. The assignments state
        // nothing by themselves: they give HeatDuty the ordinals, call keys and temperatures to
        // use for this stage.
        kt::condenser::HeatForm f{};
        // Set for the last stage only, which separates the two ends of the column for the ramped
        // duty.
        f.rampDown = stage == nstage;
        f.qspecLimited = {"KT_Eqn333", 197915048, &T};
        // The one entry of the three with no temperature attached; its neighbours both point to
        // the stage's T.
        f.ramp = {"KT_Eqn334", 197915808, nullptr};
        f.qspec = {"KT_Eqn335", 197916744, &T};
        f.dutyBalance = "KT_Eqn336";
        f.tempSpec = "KT_Eqn337";
        f.tempLaw = "KT_Eqn338";
        f.tempLawT = &T;
        f.tempBalance = "KT_Eqn339";
        f.lmtdSpec = "KT_Eqn340";
        f.lmtdLaw = "KT_Eqn341";
        f.lmtdMedium = "KT_Eqn342";
        f.lmtd = {"KT_Eqn343", 197922176, &LIQOUT.T};
        f.lmtdBalance = "KT_Eqn344";
        f.condSpec = "KT_Eqn345";
        f.condExchanged = "KT_Eqn346";
        f.condLatent = "KT_Eqn347";
        f.condDuty = "KT_Eqn348";
        f.condBalance = "KT_Eqn349";
        f.evapSpec = "KT_Eqn350";
        f.evapExchanged = "KT_Eqn351";
        f.evapLatent = "KT_Eqn352";
        f.evapDuty = "KT_Eqn353";
        f.evapBalance = "KT_Eqn354";
        f.dynSpec = "KT_Eqn355";
        f.dynLaw = "KT_Eqn356";
        f.dynMedium = "KT_Eqn357";
        f.dynBalance = "KT_Eqn358";
        f.balance = true;
        // The log-mean routine takes the stage temperature, then the liquid outlet's.
        kt::condenser::HeatDuty(x, *this, *this, f);
    });

    // ---- heat ports, environment, subcooling (g+119 to g+121) ----
    x.stmt([&] {
        auto& streams = (*IN_HS).ConnectionSet();
        const bool streamsIn = KT_SetValue(8) != x.read(streams);
        // With heat coming in and nothing connected to take it on, the outgoing duty is fixed at
        // zero. When OUT_HS is connected, this statement leaves its duty alone.
        if (streamsIn && LogicalNot(x.read(OUT_HS.ISCONNECTED()))) {
            x.eq("KT_Eqn359", Identity(OUT_HS.Q));
        } else if (KT_SetValue(8) == x.read(streams)) {
            // Over no connection at all: the ordinal is kept, nothing is stated.
            x.each(Over(streams), [&](const char* c) {
                x.eq("KT_Eqn360", Identity(mem(kt::stage::Port(IN_HS, c), &KT_HEATPORT::Q)));
            });
        }
    });
    x.stmt([&] {
        // Without heat exchange to the surroundings QENV is set to zero and the area equations are
        // skipped altogether.
        if (!Is(x.read(ENVHTTRANS), "Yes")) return x.eq("KT_Eqn369", Identity(QENV));
        const int type = x.read(STAGETYPE);
        const char* head = x.read(H_TYPE);
        // A drum or sump: the shell plus two heads (0.5, 0.69008649 or 1 times pi D^2).
        auto vessel = [&](const char* flat, const char* elliptical, const char* hemispherical) {
            // Side wall of a cylinder, pi D HT. For DIAM = 2 and HT = 3 it is about 18.85.
            auto shell = [&] { return Times(Times(PI, DIAM), HT); };
            // pi D^2 is the area of a full sphere, which is what two hemispherical heads add up
            // to. Two flat discs of pi D^2 / 4 make half of it, hence the factor 0.5. For DIAM = 2
            // and HT = 3 the flat vessel has 18.85 + 6.28 = 25.13 and the hemispherical one 18.85
            // + 12.57 = 31.42.
            auto ends = [&] { return Times(Times(PI, DIAM), DIAM); };
            if (Is(head, "Flat")) x.eq(flat, Minus(AENV, Plus(shell(), Times(0.5, ends()))));
            else if (Is(head, "Elliptical")) x.eq(elliptical, Minus(AENV, Plus(shell(), Times(0.69008649, ends()))));
            else if (Is(head, "Hemispherical")) x.eq(hemispherical, Minus(AENV, Plus(shell(), ends())));
        };
        // Vessel geometry needs both the position and the type: type 1 on the first stage or type
        // 3 on the last. Any other combination counts as a plain section of shell with no heads,
        // and EFFO enters only there: DIAM = 2, HT = 0.6 and EFFO = 0.75 give AENV = 3.77 / 0.75,
        // about 5.03.
        if (stage == 1 && type == 1) vessel("KT_Eqn361", "KT_Eqn362", "KT_Eqn363");
        else if (stage == nstage && type == 3) vessel("KT_Eqn364", "KT_Eqn365", "KT_Eqn366");
        else x.eq("KT_Eqn367", Minus(Times(AENV, EFFO), Times(Times(PI, DIAM), HT)));
        // The sign follows TAMB - T, so QENV is positive when the surroundings are hotter than the
        // stage and negative when the stage loses heat.
        x.eq("KT_Eqn368", Minus(QENV, Times(Times(UENV, AENV), Times(UCF6, Minus(TAMB, T)))));
    });
    const char* subcooling = x.read(SCOPT);
    x.stmt([&] {
        // Reads as TL_SUB = T - DELTA_T_SUB: a stage at 80 with 5 degrees of subcooling gives 75.
        // Under "None" there is no equation, and the draw branches that use TL_SUB are not taken
        // either, as they ask for one of the reflux options.
        if (!Is(subcooling, "None")) x.eq("KT_Eqn370", Plus(TL_SUB, Minus(DELTA_T_SUB, T)));
    });

    // ---- draws (g+122 to g+125) ----
    // The loops run over the declared name sets; a name without a port fails the pass.
    const bool headed = stage == 1 || stage == nstage;
    const bool decanter = x.read(DECONE) == 1;
    // Cools the distillate as well as the reflux. The option "Reflux" alone is tested separately
    // in the liquid draws and does not affect the draws of a single liquid phase.
    const bool subcooledPhases = Is(subcooling, "Reflux-and-Distillate");
    // On the first and last stages the outlet lies below a liquid head, so P = 1.5 with PHEAD =
    // 0.1 gives a port pressure of 1.6. Stages in between pass on their own pressure.
    auto pressure = [&](Port* port, const char* withHead, const char* plain) {
        if (headed) x.eq(withHead, Minus(port->P, Plus(P, PHEAD)));
        else x.eq(plain, Minus(port->P, P));
    };
    // Composition, temperature, enthalpy and molar volume of an outlet at one state.
    auto state = [&](Port* port, const char* const* names, auto&& common, auto& z, auto& t, auto& h, auto& rho) {
        x.each(Both(port->ComponentList(), common),
               [&](const char* i) { x.eq(names[0], Minus(at(port->Z, i), at(z, i))); });
        x.eq(names[1], Minus(port->T, t));
        x.eq(names[2], Minus(port->H, h));
        // Volume is the reciprocal of density, written as V rho = 1 so that nothing is divided by
        // a density.
        x.eq(names[3], Minus(1.0, Times(port->V, rho)));
    };
    x.stmt([&] {
        // Draws are matched by name against these two parameters to find out which of them leave
        // subcooled.
        const char* reflux = x.read(REFLUX_NAME);
        const char* distillate = x.read(DISTL_NAME);
        const bool refluxOnly = Is(subcooling, "Reflux");
        x.each(Over(LIQDRAWS), [&](const char* d) {
            Port* port = connected(LIQDRAW, d);
            if (!port) return;
            pressure(port, "KT_Eqn371", "KT_Eqn372");
            // The literal, not DISTL_NAME: an external condenser's "Out_LD" is no decanter distillate.
            if (decanter && Is(d, "distl")) {
                auto* fml = at(FML, d);
                // The two calls mirror each other: each liquid's own volume stands before the
                // other's, and its own DEL_VL goes with it. Swapping the volumes in one call would
                // measure the wrong liquid.
                kt::vessel::TwoLiquidOverflowFrom(x, "KT_Eqn373", 197945696, FL1DIST_DRWR, VL1, VL2, F_MAX, V, DEL_VL1,
                                                  DEL_VU, FL1DIST_DRW, FL1DIST_OVER);
                kt::vessel::TwoLiquidOverflowFrom(x, "KT_Eqn374", 197946824, FL2DIST_DRWR, VL2, VL1, F_MAX, V, DEL_VL2,
                                                  DEL_VU, FL2DIST_DRW, FL2DIST_OVER);
                // Mass flow from molar flow. Together with KT_Eqn377 it ties the molar draw to the
                // given mass rate: where fml is not zero, FL1DIST_DRW times MWL1 equals
                // FML1DIST_DRWR. The second liquid follows the same pattern.
                x.eq("KT_Eqn375", Minus(FML1DIST_DRW, Times(Times(fml, FL1DIST_DRW), MWL1)));
                x.eq("KT_Eqn376", Minus(FML2DIST_DRW, Times(Times(fml, FL2DIST_DRW), MWL2)));
                x.eq("KT_Eqn377", Minus(FML1DIST_DRW, Times(fml, FML1DIST_DRWR)));
                x.eq("KT_Eqn378", Minus(FML2DIST_DRW, Times(fml, FML2DIST_DRWR)));
                x.eq("KT_Eqn379", Minus(port->F, Plus(FL1DIST_DRW, FL2DIST_DRW)));
                // The opening is fixed at 1 because the two overflow calls above do not take the
                // port's AV, as the calls for the other liquid draws do.
                x.eq("KT_Eqn380", Plus(-1.0, port->AV));
                x.eq("KT_Eqn381", Minus(at(FL_OVER, d), Plus(FL1DIST_OVER, FL2DIST_OVER)));
                // The draw carries the sum of the two liquids' distillates.
                auto mixed = [&](const char* const* names, auto& common, auto& x1, auto& x2, auto& h1, auto& h2,
                                 auto& t, auto& rho1, auto& rho2) {
                    // Flow-weighted mixing: 30 of the first liquid at 0.9 and 10 of the second at
                    // 0.1 give (27 + 1) / 40 = 0.7. Keeping port->F on the left avoids a division
                    // when the draw is shut.
                    x.each(Both(port->ComponentList(), common), [&](const char* i) {
                        x.eq(names[0], Minus(Times(port->F, at(port->Z, i)),
                                             Plus(Times(FL1DIST_DRW, at(x1, i)), Times(FL2DIST_DRW, at(x2, i)))));
                    });
                    x.eq(names[1], Minus(Times(port->F, port->H), Plus(Times(FL1DIST_DRW, h1), Times(FL2DIST_DRW, h2))));
                    x.eq(names[2], Minus(port->T, t));
                    // Volumes add up, not densities: 30 at density 10 and 10 at density 20 occupy
                    // 3 + 0.5 = 3.5, so the mixed molar volume is 3.5 / 40 = 0.0875.
                    x.eq(names[3], Minus(Times(port->V, Plus(FL1DIST_DRW, FL2DIST_DRW)),
                                         Plus(Divide(FL1DIST_DRW, rho1), Divide(FL2DIST_DRW, rho2))));
                };
                static const char* const subcooled[] = {"KT_Eqn382", "KT_Eqn383", "KT_Eqn384", "KT_Eqn385"};
                static const char* const phase[] = {"KT_Eqn386", "KT_Eqn387", "KT_Eqn388", "KT_Eqn389"};
                if (subcooledPhases) mixed(subcooled, COMPSUB, X1S, X2S, HL1S, HL2S, TL_SUB, RHOL1S, RHOL2S);
                else mixed(phase, COMP3PHASE, X1, X2, HL1, HL2, T, RHOL1D, RHOL2D);
            } else if ((refluxOnly && Is(d, reflux)) || (subcooledPhases && (Is(d, distillate) || Is(d, reflux)))) {
                // A subcooled draw still overflows like any other liquid draw; what changes is the
                // state it carries, taken below from the subcooled liquid instead of the stage's.
                kt::vessel::LiquidOverflow(x, "KT_Eqn390", 197956600, *this, V, port->AV, at(FL_OVER, d));
                if (apparent) {
                    // With apparent components, cooling does not change the composition, so the
                    // stage's X is used directly.
                    x.each(Both(port->ComponentList(), comps),
                           [&](const char* i) { x.eq("KT_Eqn391", Minus(at(port->Z, i), at(X, i))); });
                } else {
                    // The draw's apparent flow from the true flow: F (1 - sum of the generation).
                    x.eq("KT_Eqn392", Minus(FIN_SUB, Times(port->F, Minus(1.0, Sigma(Over(comps), [&](const char* j) {
                                                                              return at(GEN_SUB, j);
                                                                          })))));
                    // Ties the stage's X to the subcooled true composition. With port->F = 100 and
                    // one component holding X_SUB = 0.37 and the whole generation of 0.1, FIN_SUB
                    // is 90 and X is 100 (0.37 - 0.1) / 90 = 0.3.
                    x.each(Over(comps), [&](const char* i) {
                        x.eq("KT_Eqn393",
                             Minus(Times(FIN_SUB, at(X, i)), Times(port->F, Minus(at(X_SUB, i), at(GEN_SUB, i)))));
                    });
                    x.each(Both(port->ComponentList(), comps),
                           [&](const char* i) { x.eq("KT_Eqn394", Minus(at(port->Z, i), at(X_SUB, i))); });
                }
                x.eq("KT_Eqn395", Minus(port->H, HL_SUB));
                x.eq("KT_Eqn396", Minus(port->T, TL_SUB));
                x.eq("KT_Eqn397", Minus(1.0, Times(port->V, RHOLS)));
            } else {
                // The ordinary case: the draw leaves in the stage's own liquid state, at T.
                kt::vessel::LiquidOverflow(x, "KT_Eqn398", 197960568, *this, V, port->AV, at(FL_OVER, d));
                static const char* const liquid[] = {"KT_Eqn399", "KT_Eqn400", "KT_Eqn401", "KT_Eqn402"};
                state(port, liquid, comps, X, T, HL, RHOL);
            }
        });
    });
    x.stmt([&] {
        x.each(Over(VAPDRAWS), [&](const char* d) {
            Port* port = connected(VAPDRAW, d);
            if (!port) return;
            // Vapour draws are driven by pressure rather than by a liquid volume, so V is not
            // among the arguments.
            kt::vessel::PressureOverflow(x, "KT_Eqn403", 197962832, *this, port->AV, at(FV_OVER, d));
            x.each(Both(port->ComponentList(), comps),
                   [&](const char* i) { x.eq("KT_Eqn404", Minus(at(port->Z, i), at(Y, i))); });
            x.eq("KT_Eqn405", Minus(port->T, T));
            // No PHEAD here, even on the first and last stages: a vapour draw leaves at the stage
            // pressure.
            x.eq("KT_Eqn406", Minus(port->P, P));
            x.eq("KT_Eqn407", Minus(port->H, HV));
            x.eq("KT_Eqn408", Minus(1.0, Times(port->V, RHOV)));
        });
    });
    // A draw of one liquid phase: its share of the two volumes, then the subcooled, the decanter's
    // or the stage's state of that phase.
    struct PhaseDraw {
        const char* call;
        int callNumber;
        // The first name is for a stage with a head, the second for one without, matching the
        // arguments of `pressure`.
        const char* pressure[2];
        // This set and the two after it are handed to `state`, so their entries follow its order:
        // composition, temperature, enthalpy, volume.
        const char* subcooled[4];
        const char* decanter[4];
        const char* stage[4];
    };
    // Three groups of composition, enthalpy and density come in: suffix s for subcooled, d for the
    // decanter, p for the stage's own phase. `served` is the volume of the liquid being drawn and
    // `other` that of the second liquid.
    auto phaseDraws = [&](const PhaseDraw& n, auto& names, auto& multiport, auto& overflow, auto& served, auto& other,
                          auto& lower, auto& xs, auto& hs, auto& rhos, auto& xd, auto& hd, auto& rhod, auto& xp,
                          auto& hp, auto& rhop) {
        x.stmt([&] {
            x.each(Over(names), [&](const char* d) {
                Port* port = connected(multiport, d);
                if (!port) return;
                kt::vessel::TwoLiquidOverflow(x, n.call, n.callNumber, served, other, F_MAX, V, lower, DEL_VU,
                                              port->AV, at(overflow, d));
                pressure(port, n.pressure[0], n.pressure[1]);
                // Subcooling is tested before the decanter, so a decanter stage with
                // "Reflux-and-Distillate" takes the subcooled state. The component set changes
                // with the state: COMPSUB, then the full list, then COMP3PHASE. Only the first
                // case leaves at TL_SUB.
                if (subcooledPhases) state(port, n.subcooled, COMPSUB, xs, TL_SUB, hs, rhos);
                else if (decanter) state(port, n.decanter, comps, xd, T, hd, rhod);
                else state(port, n.stage, COMP3PHASE, xp, T, hp, rhop);
            });
        });
    };
    phaseDraws({"KT_Eqn409", 197965344, {"KT_Eqn410", "KT_Eqn411"},
                {"KT_Eqn412", "KT_Eqn413", "KT_Eqn414", "KT_Eqn415"},
                {"KT_Eqn416", "KT_Eqn417", "KT_Eqn418", "KT_Eqn419"},
                {"KT_Eqn420", "KT_Eqn421", "KT_Eqn422", "KT_Eqn423"}},
               LIQ1DRAWS, LIQ1DRAW, FL1_OVER, VL1, VL2, DEL_VL1, X1S, HL1S, RHOL1S, X1D, HL1D, RHOL1D, X1, HL1, RHOL1);
    // The second liquid: VL2 is now the volume served and VL1 the other, with DEL_VL2 to match.
    // These arguments are positional, so all of them have to change together.
    phaseDraws({"KT_Eqn424", 197971432, {"KT_Eqn425", "KT_Eqn426"},
                {"KT_Eqn427", "KT_Eqn428", "KT_Eqn429", "KT_Eqn430"},
                {"KT_Eqn431", "KT_Eqn432", "KT_Eqn433", "KT_Eqn434"},
                {"KT_Eqn435", "KT_Eqn436", "KT_Eqn437", "KT_Eqn438"}},
               LIQ2DRAWS, LIQ2DRAW, FL2_OVER, VL2, VL1, DEL_VL2, X2S, HL2S, RHOL2S, X2D, HL2D, RHOL2D, X2, HL2, RHOL2);

    // ---- relief: the stage's vapour, one statement per quantity (g+126 to g+132) ----
    auto& reliefs = (*RELIEF).ConnectionSet();
    // Each use makes a statement of its own with a loop over the relief ports. With two ports, the
    // equations therefore run quantity by quantity, not port by port. The body is skipped for a
    // port that is not found.
    auto relief = [&](auto&& body) {
        x.stmt([&] {
            x.each(Over(reliefs), [&](const char* r) {
                if (auto* port = connected(RELIEF, r)) body(port);
            });
        });
    };
    // Slip and, in the next statement, opening are fixed at 1; the remaining relief quantities
    // copy the stage's vapour.
    relief([&](Relief* port) { x.eq("KT_Eqn439", Plus(-1.0, port->SLIP)); });
    relief([&](Relief* port) { x.eq("KT_Eqn440", Plus(-1.0, port->AV)); });
    relief([&](Relief* port) {
        x.each(Both(port->ComponentList(), comps),
               [&](const char* i) { x.eq("KT_Eqn441", Minus(at(port->Z, i), at(Y, i))); });
    });
    relief([&](Relief* port) { x.eq("KT_Eqn442", Minus(port->T, T)); });
    relief([&](Relief* port) { x.eq("KT_Eqn443", Minus(port->P, P)); });
    relief([&](Relief* port) { x.eq("KT_Eqn444", Minus(port->H, HV)); });
    relief([&](Relief* port) { x.eq("KT_Eqn445", Minus(1.0, Times(port->V, RHOV))); });

    // ---- feeds: flows, enthalpy, pressure, flash; above the stage (g+133 to g+136) and on it
    // (g+147 to g+150), each through its own sets and ordinals ----
    struct FeedNames {
        // This name and the next belong to the apparent split; the four that follow belong to the
        // true-component one. One configuration uses one group or the other.
        const char* liquid;
        const char* vapour;
        const char* trueFlow;
        const char* trueComponents;
        const char* trueLiquid;
        const char* trueVapour;
        const char* enthalpy;
        const char* trueEnthalpy;
        const char* pressure;
    };
    // States how a feed port is tied to the stage's variables for it: phase flows, enthalpy and
    // pressure, in three statements. The loop for the apparent split is a separate argument
    // because the feeds above and those on the stage walk different sets.
    auto feedTotals = [&](const FeedNames& n, auto& names, auto& multiport, auto& ft, auto& fl, auto& fv, auto& lf,
                          auto& vf, auto& h, auto& pf, auto& pratio, auto& zt, auto& gen, auto&& apparentLoop) {
        auto feed = [&](const char* a) { return connected(multiport, a); };
        x.stmt([&] {
            if (apparent) {
                // Liquid flows are stated for the whole set before the vapour flows begin, whereas
                // the true-component loop below finishes one feed before it starts the next.
                // Merging these loops would change the order of the equations.
                x.each(apparentLoop, [&](const char* a) {
                    x.eq(n.liquid, Minus(at(fl, a), Times(at(lf, a), mem(feed(a), &Port::F))));
                });
                x.each(apparentLoop, [&](const char* a) {
                    x.eq(n.vapour, Minus(at(fv, a), Times(at(vf, a), mem(feed(a), &Port::F))));
                });
                return;
            }
            // Apparent flow = true flow (1 - sum of the generation); apparent component flow =
            // true flow (true fraction - generation).
            x.each(Over(names), [&](const char* a) {
                Port* f = feed(a);
                if (!f) return;
                // For example, a true flow of 100 with generation adding up to 0.1 makes an
                // apparent port flow of 90.
                x.eq(n.trueFlow, Minus(f->F, Times(at(ft, a), Minus(1.0, Sigma(Over(comps), [&](const char* i) {
                                                                      return at(gen, i, a);
                                                                  })))));
                x.each(Over(comps), [&](const char* i) {
                    x.eq(n.trueComponents,
                         Minus(Times(f->F, at(f->Z, i)), Times(at(ft, a), Minus(at(zt, i, a), at(gen, i, a)))));
                });
                // The phase fractions come from the true-component flash, so they multiply the
                // true flow and not the port's.
                x.eq(n.trueLiquid, Minus(at(fl, a), Times(at(lf, a), at(ft, a))));
                x.eq(n.trueVapour, Minus(at(fv, a), Times(at(vf, a), at(ft, a))));
            });
        });
        x.stmt([&] {
            // With apparent components the port and the flash count the same moles, so the molar
            // enthalpies are simply equal.
            if (apparent)
                x.each(Both((*multiport).ConnectionSet(), names),
                       [&](const char* a) { x.eq(n.enthalpy, Minus(mem(feed(a), &Port::H), at(h, a))); });
            else
                x.each(Over(names), [&](const char* a) {
                    Port* f = feed(a);
                    if (!f) return;
                    // The mole counts differ here, so total enthalpy is matched instead: a true
                    // flow of 100 at -9 and a port flow of 90 give a port enthalpy of -10.
                    x.eq(n.trueEnthalpy, Minus(Times(f->F, f->H), Times(at(ft, a), at(h, a))));
                });
        });
        x.stmt([&] {
            // The feed's pressure is a ratio of the stage's: P = 5 with a ratio of 1.2 gives 6.
            // The flashes below take this pressure and not the port's own.
            x.each(Over(names), [&](const char* a) { x.eq(n.pressure, Minus(at(pf, a), Times(at(pratio, a), P))); });
        });
    };
    // Each feed's flash: the sub-model of the valid phases, fed the feed's state, its results copied.
    auto feedFlashes = [&](const FlashNames& n, auto& names, auto& multiport, auto& f2, auto& fe, auto& f3, auto& fw,
                           auto& t, auto& pf, auto& y, auto& xl, auto& zt, auto& gen, auto& hl, auto& hv, auto& h,
                           auto& lf, auto& vf, auto& beta) {
        // Shared by the three-phase and free-water flashes, which expose the same members. It
        // folds their two liquids into the one liquid that the rest of the feed equations work
        // with.
        auto twoLiquids = [&](const char* a, Port* f, auto* e, const char* const* o, int shareCall) {
            x.eq(o[0], Minus(e->T, at(t, a)));
            x.eq(o[1], Minus(e->P, at(pf, a)));
            x.each(Both(e->ComponentList(), f->ComponentList()),
                   [&](const char* i) { x.eq(o[2], Minus(at(e->Z, i), at(f->Z, i))); });
            // The first liquid's share of the total liquid; 1 - b is therefore the second
            // liquid's.
            auto* b = at(beta, a);
            x.each(Over(comps), [&](const char* i) {
                x.eq(o[3], Minus(at(e->Y, i), at(y, i, a)));
                // Share-weighted average of the two liquids: b = 0.75 with fractions 0.1 and 0.9
                // gives 0.075 + 0.225 = 0.3. The liquid enthalpy below is averaged in the same
                // way.
                x.eq(o[4], Minus(Plus(Times(b, at(e->X1, i)), Times(Minus(1, b), at(e->X2, i))), at(xl, i, a)));
            });
            x.eq(o[5], Minus(Plus(Times(b, e->HL1), Times(Minus(1, b), e->HL2)), at(hl, a)));
            x.eq(o[6], Minus(e->HV, at(hv, a)));
            x.eq(o[7], Minus(e->H, at(h, a)));
            // The two branches define the same two quantities but in opposite order, so entries 8
            // and 9 change meaning between them.
            if (shareCall) {
                // The first liquid's share of the liquid, divided before the liquid fraction's sum.
                kt::call<KTProc_PDIVIDE>(x, o[8], shareCall, 0, [&](auto& args) {
                    args.ref(e->LF1);
                    args.ref(at(lf, a));
                    args.ref(b);
                });
                x.eq(o[9], Minus(Plus(e->LF1, e->LF2), at(lf, a)));
            } else {
                // With LF1 = 0.3 and LF2 = 0.1 the liquid fraction is 0.4, and the next equation
                // gives the share as 1 - 0.1 / 0.4 = 0.75.
                x.eq(o[8], Minus(Plus(e->LF1, e->LF2), at(lf, a)));
                // 1e-10 keeps the share 1 for a feed with no liquid at all.
                x.eq(o[9], Plus(b, Plus(-1.0, Divide(e->LF2, Plus(1e-10, Plus(e->LF1, e->LF2))))));
            }
            x.eq(o[10], Minus(e->VF, at(vf, a)));
        };
        x.stmt([&] {
            // The tests exclude one another, and a phase option outside the three states no flash
            // equations at all.
            const bool vapourLiquid = Is(phases, "Vapor-Liquid");
            const bool threePhase = !vapourLiquid && Is(phases, "Vapor-Liquid-Liquid");
            const bool freeWater = !vapourLiquid && !threePhase && Is(phases, "Vapor-Liquid-FreeWater");
            if (!vapourLiquid && !threePhase && !freeWater) return;
            x.each(Over(names), [&](const char* a) {
                Port* f = connected(multiport, a);
                if (!f) return;
                // The two-liquid flashes are chosen before apparent or true components are
                // considered; that distinction matters only for vapour-liquid feeds.
                if (threePhase) {
                    if (auto* e = element(at(f3, 1, a))) twoLiquids(a, f, e, n.twoLiquids, n.shareCalls[0]);
                } else if (freeWater) {
                    if (auto* e = element(at(fw, 1, a))) twoLiquids(a, f, e, n.freeWater, n.shareCalls[1]);
                } else if (apparent) {
                    auto* e = element(at(f2, 1, a));
                    if (!e) return;
                    const char* const* o = n.twoPhase;
                    x.eq(o[0], Minus(e->T, at(t, a)));
                    x.eq(o[1], Minus(e->P, at(pf, a)));
                    x.each(Both(e->ComponentList(), f->ComponentList()),
                           [&](const char* i) { x.eq(o[2], Minus(at(e->Z, i), at(f->Z, i))); });
                    x.each(Over(comps), [&](const char* i) {
                        x.eq(o[3], Minus(at(e->Y, i), at(y, i, a)));
                        x.eq(o[4], Minus(at(e->X, i), at(xl, i, a)));
                    });
                    x.eq(o[5], Minus(e->HL, at(hl, a)));
                    x.eq(o[6], Minus(e->HV, at(hv, a)));
                    x.eq(o[7], Minus(e->H, at(h, a)));
                    x.eq(o[8], Minus(e->LF, at(lf, a)));
                    x.eq(o[9], Minus(e->VF, at(vf, a)));
                } else {
                    // The true-component flash takes ZT, which the totals tie to the port.
                    auto* e = element(at(fe, 1, a));
                    if (!e) return;
                    const char* const* o = n.trueComps;
                    x.eq(o[0], Minus(e->T, at(t, a)));
                    x.eq(o[1], Minus(e->P, at(pf, a)));
                    x.each(Over(comps), [&](const char* i) {
                        // GEN is copied back as well, since the totals need it to turn true flows
                        // into apparent ones.
                        x.eq(o[2], Minus(at(e->ZT, i), at(zt, i, a)));
                        x.eq(o[3], Minus(at(e->Y, i), at(y, i, a)));
                        x.eq(o[4], Minus(at(e->X, i), at(xl, i, a)));
                        x.eq(o[5], Minus(at(e->GEN, i), at(gen, i, a)));
                    });
                    x.eq(o[6], Minus(e->HL, at(hl, a)));
                    x.eq(o[7], Minus(e->HV, at(hv, a)));
                    x.eq(o[8], Minus(e->H, at(h, a)));
                    x.eq(o[9], Minus(e->LF, at(lf, a)));
                    x.eq(o[10], Minus(e->VF, at(vf, a)));
                }
            });
        });
    };
    // The apparent split of the feeds above walks only the names that are connections.
    feedTotals({"KT_Eqn446", "KT_Eqn447", "KT_Eqn448", "KT_Eqn449", "KT_Eqn450", "KT_Eqn451", "KT_Eqn452",
                "KT_Eqn453", "KT_Eqn454"},
               ABOVES, FAB, FT_AB, FL_AB, FV_AB, LFAB, VFAB, H_ABC, P_ABC, P_RATAB, ZT_AB, GEN_AB,
               Both(ABOVES, (*FAB).ConnectionSet()));
    // The argument order must follow the parameter list exactly: many of these arrays are generic
    // parameters, so a swapped pair could still compile.
    feedFlashes(kAboveFlashes, ABOVES, FAB, PFLASH2AB, PEFLASH2AB, PFLASH3AB, PFLASH2WAB, T_ABC, P_ABC, Y_AB, X_AB,
                ZT_AB, GEN_AB, HL_AB, HV_AB, H_ABC, LFAB, VFAB, BETAAB);

    // ---- the combined vapour outlet (g+137 to g+143) ----
    using Vapour = KT_PROPS_VAPOR;
    // PVAPOUT is linked only when feeds enter above the stage. Without them the outlet is the
    // stage's own vapour, whose density and molecular weight are already known.
    Link(x, aboveFeeds, PVAPOUT, "KT_Eqn498", &Vapour::T, VAPOUT.T);
    // The pressure linked here is the stage's P, while temperature, composition and enthalpy are
    // those of the outlet.
    Link(x, aboveFeeds, PVAPOUT, "KT_Eqn499", &Vapour::P, P);
    LinkEach(x, aboveFeeds, PVAPOUT, "KT_Eqn500", &Vapour::Z, VAPOUT.Z, VAPOUT.ComponentList());
    Link(x, aboveFeeds, PVAPOUT, "KT_Eqn501", &Vapour::H, VAPOUT.H);
    Link(x, aboveFeeds, PVAPOUT, "KT_Eqn502", &Vapour::RHOV, RHO_VAPOUT);
    Link(x, aboveFeeds, PVAPOUT, "KT_Eqn503", &Vapour::MWV, MW_VAPOUT);
    x.stmt([&] {
        // With nothing to mix in, the outlet copies the stage's vapour. The first stage states the
        // flow alone and leaves before the outlet's state.
        if (!aboveFeeds) {
            x.eq("KT_Eqn514", Minus(VAPOUT.F, FV_OUT));
            if (stage == 1) return;
            x.each(Both(VAPOUT.ComponentList(), comps),
                   [&](const char* i) { x.eq("KT_Eqn515", Minus(at(VAPOUT.Z, i), at(Y, i))); });
            x.eq("KT_Eqn516", Minus(VAPOUT.H, HV));
            x.eq("KT_Eqn517", Minus(VAPOUT.T, T));
            x.eq("KT_Eqn518", Minus(1.0, Times(VAPOUT.V, RHOV)));
            // No PVAPOUT link provides the outlet's molecular weight in this case, so it is taken
            // from the stage's vapour.
            x.eq("KT_Eqn519", Minus(MW_VAPOUT, MWV));
            return;
        }
        // Rebuilt on each use as a sum over the feeds above, so flow balance, regime limits and
        // mixing rules share one definition.
        auto above = [&] { return Sigma(Over(ABOVES), [&](const char* a) { return at(FV_AB, a); }); };
        // Holds in all regimes. When VAPOUT.F is below the vapour from above, FV_OUT comes out
        // negative, meaning that vapour flows back into the stage.
        x.eq("KT_Eqn504", Minus(VAPOUT.F, Plus(FV_OUT, above())));
        if (stage == 1) return;
        // Tested anew for each equation, REVERSEFLOW first; the literal set is built once.
        static const kt::ConstantSet<KT_IntSetValue> zeroOrSeven("0\"7\"");
        auto reversible = [&] { return x.read(REVERSEFLOW) && SetContainsInteger(x.read(NHYPASS), zeroOrSeven); };
        // Three regimes of the outlet flow: backwards, up to the vapour from above, beyond it.
        auto regimes = [&](const char* outer, const char* inner, auto&& backwards, auto&& aboveOnly, auto&& mixed) {
            // The flow is a variable, so the choice is stated through x.cond and not settled by a
            // C++ if as the configuration tests are. With 5 coming from above, an outlet flow of
            // -2 is backwards, 3 is covered by the vapour from above, and 8 needs 3 more from the
            // stage.
            x.cond(outer, Lt(VAPOUT.F, 0), backwards,
                   [&] { x.cond(inner, And(Ge(VAPOUT.F, 0), Le(VAPOUT.F, above())), aboveOnly, mixed); });
        };
        x.each(Over(comps), [&](const char* i) {
            auto aboveY = [&] {
                return Sigma(Over(ABOVES), [&](const char* a) { return Times(at(FV_AB, a), at(Y_AB, i, a)); });
            };
            if (!reversible()) {
                // A single mixing rule when reversal is not modelled. EPS is added to the outlet
                // and stage flows alike, so at zero flow the equation still determines a
                // composition, namely the stage's Y.
                x.eq("KT_Eqn508", Minus(Times(Plus(VAPOUT.F, EPS), at(VAPOUT.Z, i)),
                                        Plus(Times(Plus(FV_OUT, EPS), at(Y, i)), aboveY())));
                return;
            }
            regimes(
                "KT_If147", "KT_If148",
                [&] {
                    // Backwards, the vapour returning from outside mixes with the vapour from
                    // above, and both go down to the stage. With VAPOUT.F = -10 and 5 from above,
                    // FV_OUT is -15, so Z = (10 ZREV + 5 Y_AB) / 15.
                    x.eq("KT_Eqn505", Plus(Times(at(VAPOUT.Z, i), FV_OUT),
                                           Minus(aboveY(), Times(VAPOUT.F, at(VAPOUT.ZREV, i)))));
                },
                [&] {
                    // The stage adds nothing here, so the outlet has the composition of the vapour
                    // from above. EPS keeps the equation solvable when that flow is zero.
                    x.eq("KT_Eqn506", Minus(Times(at(VAPOUT.Z, i), Plus(above(), EPS)),
                                            Sigma(Over(ABOVES), [&](const char* a) {
                                                return Times(Plus(at(FV_AB, a), EPS), at(Y_AB, i, a));
                                            })));
                },
                [&] { x.eq("KT_Eqn507", Minus(Times(at(VAPOUT.Z, i), VAPOUT.F), Plus(Times(FV_OUT, at(Y, i)), aboveY()))); });
        });
        // The enthalpy counterpart of aboveY, with each feed's HV_AB weighted by its vapour flow.
        auto aboveH = [&] { return Sigma(Over(ABOVES), [&](const char* a) { return Times(at(FV_AB, a), at(HV_AB, a)); }); };
        if (!reversible()) {
            x.eq("KT_Eqn512", Minus(Times(Plus(VAPOUT.F, EPS), VAPOUT.H), Plus(Times(Plus(FV_OUT, EPS), HV), aboveH())));
        } else {
            // The same three regimes as for composition, stated once and not per component; HREV
            // takes the place of ZREV.
            regimes(
                "KT_If150", "KT_If151",
                [&] { x.eq("KT_Eqn509", Plus(Times(VAPOUT.H, FV_OUT), Minus(aboveH(), Times(VAPOUT.F, VAPOUT.HREV)))); },
                [&] {
                    x.eq("KT_Eqn510", Minus(Times(VAPOUT.H, Plus(above(), EPS)), Sigma(Over(ABOVES), [&](const char* a) {
                                                return Times(Plus(at(FV_AB, a), EPS), at(HV_AB, a));
                                            })));
                },
                [&] { x.eq("KT_Eqn511", Minus(Times(VAPOUT.H, VAPOUT.F), Plus(Times(FV_OUT, HV), aboveH()))); });
        }
        // The density comes from PVAPOUT because the outlet is a mixture; the stage's RHOV would
        // describe only its own vapour.
        x.eq("KT_Eqn513", Minus(1.0, Times(RHO_VAPOUT, VAPOUT.V)));
    });

    // ---- what leaves backwards through the vapour inlet (g+144 to g+146) ----
    x.stmt([&] {
        // Vapour that reverses through the inlet has the state of this stage's outlet mixture. The
        // first stage states no outlet composition or enthalpy here, so its own vapour Y and HV
        // are used instead.
        if (stage != 1) {
            x.each(Both(VAPIN.ComponentList(), VAPOUT.ComponentList()),
                   [&](const char* i) { x.eq("KT_Eqn520", Minus(at(VAPIN.ZREV, i), at(VAPOUT.Z, i))); });
            x.eq("KT_Eqn521", Minus(VAPIN.HREV, VAPOUT.H));
        } else {
            x.each(Both(VAPIN.ComponentList(), comps),
                   [&](const char* i) { x.eq("KT_Eqn522", Minus(at(VAPIN.ZREV, i), at(Y, i))); });
            x.eq("KT_Eqn523", Minus(VAPIN.HREV, HV));
        }
    });
    // The temperature is the stage's for every stage, unlike composition and enthalpy, which
    // depend on the position.
    x.stmt([&] { x.eq("KT_Eqn524", Minus(VAPIN.TREV, T)); });
    x.stmt([&] { x.eq("KT_Eqn525", Plus(-1.0, VAPIN.AVREV)); });

    // ---- feeds on the stage (g+147 to g+150): the apparent split walks ONS itself ----
    feedTotals({"KT_Eqn526", "KT_Eqn527", "KT_Eqn528", "KT_Eqn529", "KT_Eqn530", "KT_Eqn531", "KT_Eqn532",
                "KT_Eqn533", "KT_Eqn534"},
               ONS, FON, FT_ON, FL_ON, FV_ON, LFON, VFON, H_ONC, P_ONC, P_RATON, ZT_ON, GEN_ON, Over(ONS));
    // The on-stage table has share keys of 0, so two-liquid feeds here get the share from the
    // equation with 1e-10.
    feedFlashes(kOnFlashes, ONS, FON, PFLASH2ON, PEFLASH2ON, PFLASH3ON, PFLASH2WON, T_ONC, P_ONC, Y_ON, X_ON, ZT_ON,
                GEN_ON, HL_ON, HV_ON, H_ONC, LFON, VFON, BETAON);
}

// The template's body is in a .cpp, so the pass types it supports are instantiated explicitly
// here. Using another pass from elsewhere needs its own line, or the link fails.
template void KT_STAGE::LaterStatements(kt::CountPass<KT_STAGE>&);
template void KT_STAGE::LaterStatements(kt::SymbolicPass<KT_STAGE>&);
