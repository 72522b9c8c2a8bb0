#pragma once
// The simulator harness: drives a model as the runtime would, renders its listing,
// evaluates its equations and checks it against the shared conformance rules.
#include "kt_globals.h"
#include "kt_runtime.h"
#include "kt_system.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#if defined(_WIN32)
#  if defined(KTSIM_BUILD)
#    define KTSIM_API __declspec(dllexport)
#  else
#    define KTSIM_API __declspec(dllimport)
#  endif
#else
#  define KTSIM_API __attribute__((visibility("default")))
#endif

namespace kt::sim {

using FactoryFn = KT_ModelType* (*)();

// The model library, loaded by file as the runtime does; factories are found by name.
class KTSIM_API Library {
public:
    // The library that lies next to the running program.
    Library();
    explicit Library(const std::string& path);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    bool Loaded() const { return m_handle != nullptr; }
    const std::string& Error() const { return m_error; }
    FactoryFn Factory(const std::string& modelName) const;
    // The classes it exports a factory for, as its export table names them.
    std::vector<std::string> ClassNames() const;
    void* Symbol(const std::string& name) const;

private:
    void* m_handle = nullptr;
    std::string m_error;
};

// A factory of the library next to the running program (tests; the same module when linked).
KTSIM_API FactoryFn LinkedFactory(const std::string& modelName);

struct Options {
    std::vector<std::string> components;
    bool haveComponents = false;
    std::vector<std::pair<std::string, std::vector<std::string>>> connections;
    std::vector<std::pair<std::string, std::string>> sets;    // locked user values
    std::vector<std::pair<std::string, std::string>> values;  // current values, not locked
    // For each of values, how many of sets were given before it: a path through a reference goes
    // where the reference pointed at its turn. Left empty, every value comes after every set.
    std::vector<size_t> setsBefore;
    // Named component lists of the simulation, which a text assigned to a component list names.
    std::vector<std::pair<std::string, std::vector<std::string>>> componentLists;
    // Global structures of the run: NAME made by the factory of MODEL, in order.
    std::vector<std::pair<std::string, std::string>> structures;
    // Options of the model's component list (and of the structures', which hold the same list), in
    // order: NAME and a set as a user value gives one, or a bare text for a set of that one element.
    std::vector<std::pair<std::string, std::string>> listOptions;
    int level = 5;
    int context = 7;
};

// One model of the tree being driven: the top model, a plain sub-model or an element.
struct ModelRun {
    KT_ModelType* model = nullptr;
    std::string path;            // relative to the top model; empty for the top
    bool synthetic = false;      // a model the synthetic enclosing block holds for an external reference,
                                 // or a global structure of the run: driven ahead of the tree
    int groupBase = 0;           // m_stLastGroup before its counting pass
    int countResult = 0;
    int symbolicResult = 0;
    int procNonZeros = 0;        // what its counting pass added to m_nNonZeros: the procedure calls' nonzeros
    long long nonZeros = 0;      // what its counting pass registered with AddNonZero
    bool patternRefused = false; // its counting pass stopped at the pattern refused past the byte
                                 // ceiling: no symbolic pass, no buffers
    bool patternUnregistered = false;  // ... the run full before it registered a non-zero
    bool uncounted = false;      // after a block whose counting pass was refused bytes: neither pass
                                 // walked it, and both fail
    size_t assignBegin = 0, assignEnd = 0;  // journal range of its final assignment run
    int assignLevel = 0;         // the level its final assignment run was called with
    size_t countBegin = 0, countEnd = 0;
    size_t symbolicBegin = 0, symbolicEnd = 0;
    std::vector<int> pBuffer, qBuffer;
    int cursorMoved = 0;         // entries the symbolic pass moved p
};

class KTSIM_API Run {
public:
    // Resets the journal, the globals and the group counter, then creates the model through
    // its factory (construct phase). Model() is null when the factory gave nothing.
    Run(FactoryFn factory, std::string name);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    KT_ModelType* Model() const { return m_model; }
    const std::string& Name() const { return m_name; }

    // Components, global structures, connections, then (after dimensioning) user values in
    // order; a value whose path does not exist yet is kept for Execute. false with a one-line
    // message naming what was wrong (a malformed value of an existing path among them).
    bool Apply(const Options& o, std::string& error);
    // The whole life cycle: dimensions, assignments (run again until they settle), both passes.
    // Kept user values are applied once the assignments have created their paths, and the
    // assignments run again; a locked value whose element a run removes and makes again is given
    // to the new element as it appears. false (and *error names it) when a kept path never
    // appeared, its value was malformed, or a value is not in force after the final run (its
    // element gone, or its value replaced); the passes run all the same. Current (unlocked) values
    // are set once more after the final run of the assignments, so the passes and residuals see them.
    bool Execute(int level = 5, int context = 7, std::string* error = nullptr);
    void Dims();
    // Runs the assignments until a run gives every target what the run before gave it (a new
    // model counts as a change), at most kSettleRuns times in a row.
    void Assign(int level, int context);
    static constexpr int kSettleRuns = 8;
    // The first path still changing when the last Assign stopped at its bound; empty when it settled.
    const std::string& Unsettled() const { return m_unsettled; }
    void Count();
    void Symbolic();

    const std::vector<ModelRun>& Models() const { return m_runs; }
    const ModelRun* Find(const KT_ModelType* m) const;

    std::string Listing(bool residuals = false) const;
    // The same text, handed to write in chunks of bounded size as it is made: a listing may be far
    // larger than anything the models hold, and is never held whole.
    void Listing(bool residuals, const std::function<void(const std::string&)>& write) const;

    // Current value of an operand, and of every equation instance of a model by index.
    std::map<int, std::pair<std::string, double>> Residuals(const KT_ModelType* m,
                                                            const std::map<const KT_Containable*, double>& overrides = {}) const;

    // The values of an equation instance's set operators (Sigma, Product, SetMax, SetMin), in the
    // order their spans begin in its tokens, at the current values; empty when there is none.
    std::vector<double> Sums(const KT_ModelType* m, int index) const;

    // Problems found by the shared conformance rules; empty when the model conforms.
    std::vector<std::string> Conformance() const;
    // One of those rules on its own: each refused assignment of the final run of the assignments
    // whose target the user did not lock and no assignment of that run ranks higher, as its block
    // lists it. Empty when every refusal is explained.
    std::vector<std::string> UnexplainedRefusals() const;

    // The property each locked value (Options::sets, in order) went to, as Execute's checks saw them
    // after the final run of the assignments; null for one not set or whose element is gone. Empty
    // until Execute has run.
    const std::vector<KT_VarParamProp*>& LockedTargets() const { return m_lockedTargets; }

    // A value the user gave (Options::sets or values) that is in force after the final run of the
    // assignments, as the listing shows it: in the block of the model nearest above its item (the
    // top model's for a global or an item of the synthetic enclosing block), by its path there.
    struct ValueInForce {
        const KT_ModelType* block = nullptr;
        std::string path;
        XRValue value;
        bool locked = false;  // given with --set, else --value
    };
    // One per item, the one in force where several were given to it (the last lock, else the last
    // current value), in the order they were given; a value whose item is gone, or that no longer
    // holds, is not among them. Empty until Execute has run.
    const std::vector<ValueInForce>& ValuesInForce() const { return m_inForce; }

    // What sized an array a pass missed an element of beyond the user's values its sets' origins
    // name: the values not given that the statements building its sets read (`NPTS=10 (not given)`,
    // `NPTS (not given, no value)`), in the order the sets were built; and for each value the user
    // locked that the model's own statement in its final run would have given another size, what
    // that statement computed it from and what it made (`NPTS=5 makes NPOINTS={1:5}`), three at
    // most. Told by running the blocks that built them once more, held back and out of the
    // journal; nothing where the run did not settle or anything was refused.
    struct Sizers {
        std::vector<std::string> notGiven;
        std::vector<std::string> disagree;
    };
    Sizers MissSizers(const KT_Matrix* array) const;

    // Whether the error Apply or Execute gave is a value or path the user wrote that does not read
    // as its item takes it: the user's mistake, whatever the allocator refused on the way.
    bool Malformed() const { return m_malformed; }

    // A form mended that an error of Apply or Execute shows (a hint): the error it is shown in, the
    // words it shows as the shell hands them on, and the user's value they stand in place of (the
    // at-th of the list options where listOption, else of the sets and values in the order given),
    // of which the run had come to the first reached when it made the hint. No words where the last
    // such error showed none. also: the values before the at-th the words stand in place of too.
    struct Hint {
        std::string error;
        std::vector<std::string> words;
        bool listOption = false;
        size_t at = 0;
        size_t reached = 0;
        std::vector<size_t> also = {};
    };
    const Hint& Hinted() const { return m_hint; }

    // Resolves a path of the listing's form ("IN_F.CONNECTION(\"S1\").T.SPEC") to a property.
    KT_Containable* Resolve(const std::string& path, std::string& error) const;
    // Sets a value from its text; locked as a user value when lock is true.
    bool SetValue(const std::string& path, const std::string& text, bool lock, std::string& error);

private:
    // The structure a path went into at each of its segments that is a structure reference (null
    // at the others), as the path was resolved when its value was set.
    using Route = std::vector<KT_Containable*>;
    struct UserValue {
        std::string path, text;
        bool lock = false;
        bool done = false;
        XRValue held;  // what it set, once done
        // The structures its path went into at its turn in the order, and all of them once done: a
        // reference pointed elsewhere later does not move the value to another item.
        Route route;
        bool tried = false;
        // A later --set of the same path holds: this one is read, so that its form is checked,
        // and set on nothing, so that it sizes nothing.
        bool overridden = false;
    };
    // Sets, in order, each kept user value whose path exists now; applied tells whether any was.
    bool ApplyUserValues(bool& applied, std::string& error);
    // The same, again while setting one made elements that another waits for; a call made while
    // values are being set (elements made by one of them) is left to the call in progress.
    bool ApplyWaitingValues(bool& applied, std::string& error);
    // Sets the kept current values again after the final run of the assignments.
    void HoldCurrentValues();
    // Gives each locked value that was set to its property again where the property no longer
    // holds the lock: the element it went to was removed and made again.
    void RestoreLockedValues();
    // Elements were made: what was given to them before goes to them again, and what waited for
    // them is set, before any statement reads them.
    void ElementsMadeNow();
    static void ElementsMade(KT_Matrix* array, void* run);
    // Whether a kept value still waits for its path.
    bool Waiting() const;
    // The property each kept value went to: its path resolved again through the structures it went
    // into, so that only an element removed and made again is another one; null for one not set yet
    // or whose element is gone.
    std::vector<KT_VarParamProp*> UserTargets() const;
    KT_VarParamProp* UserTarget(const UserValue& u) const;
    // false (and error names it) when a value set is not in force now.
    bool UserValuesHold(std::string& error) const;
    // A --value on an item the assignments read to size a set or an array: the message showing the
    // --set that works, empty when there is none.
    std::string SizingCurrentValue(Hint* hint = nullptr) const;
    // A --value on the item a --set locks, with another value: the message naming both, empty when
    // there is none. Judged over the values set so far, on the items UserTargets gives.
    std::string UserValueConflict() const;
    // As Resolve; missing tells a path that does not exist (yet) from a malformed one. A path goes
    // through a reference into the structure pinned gives for that segment, where it gives one, and
    // met (when given) receives the structures it went into.
    KT_Containable* Resolve(const std::string& path, std::string& error, bool& missing, const Route* pinned = nullptr,
                            Route* met = nullptr) const;
    // Why a kept path was never set: it names nothing, or an array that never had an element. lock
    // tells a --set from a --value, context is the assignments', which telling it may run again.
    std::string NeverSet(const std::string& path, const std::string& text, bool lock, int context,
                         std::vector<std::string>* mended = nullptr) const;
    // false (and error) for a --connect PORT that is not one of the model's own ports but a
    // member of something it holds: that port is bound by the model's connection statements.
    bool OwnPort(const std::string& port, std::string& error) const;
    // Of the --set words, which a later one of the same path overrides, with nothing set between
    // that leads to it (a reference or a sub-model retargeted): the later one would land elsewhere.
    static std::vector<bool> Overridden(const Options& o);
    void Collect();
    // Binds every external reference of the tree (and of the models bound so) to its property.
    void ResolveExternals();
    // The models of the synthetic enclosing block, each with what it holds.
    std::vector<KT_ModelType*> SyntheticModels() const;
    // Makes the global structure NAME of a run's structures and registers it.
    bool AddStructure(const std::string& name, const std::string& type, const Options& o, std::string& error);
    // Gives a component list the run's list options, as Apply read them.
    void GiveListOptions(KT_COMPONENTLISTNAME& list) const;
    KT_ModelType* m_model;
    std::vector<KT_StructureType*> m_structures;  // the run's own reference to each
    std::string m_name;
    std::vector<ModelRun> m_runs;
    unsigned long long m_pathsAt = 0;  // the identity generation the runs' paths were read at
    std::vector<UserValue> m_userValues;
    bool m_restoring = false, m_restoreAgain = false;
    bool m_applying = false, m_applyAgain = false;
    // The elements-made hook, installed for as long as the outermost one lives.
    class HookScope;
    bool m_hooked = false;
    std::string m_waitingError;  // the first value that could not be set where elements were made
    bool m_ran = false;
    bool m_malformed = false;
    Hint m_hint;
    std::vector<KT_VarParamProp*> m_lockedTargets;
    std::vector<std::string> m_lockedPaths;  // as the user wrote them, beside m_lockedTargets
    std::vector<KT_VarParamProp*> m_userItems;  // what every value given went to
    // The targets the last restore found among the model's own properties by a plain name (null
    // for any other), and the registration generation it found them at.
    std::vector<KT_VarParamProp*> m_steadyTargets;
    unsigned long long m_steadyAt = 0;
    // Taken from the user's values before they are let go: what held after the final run.
    void NoteValuesInForce(const std::vector<KT_VarParamProp*>& targets);
    std::vector<ValueInForce> m_inForce;
    std::string m_unsettled;
    std::vector<std::pair<std::string, XRValue>> m_listOptions;
    // What the cursor buffers of the last counting passes were charged under the byte ceiling;
    // given back with the buffers.
    long long m_patternBytes = 0;
    void ReleasePattern();
};

// Visits a container and everything it holds, parents before children; children that appear
// while the parent is visited are visited too.
KTSIM_API void Walk(KT_Containable* obj, const std::function<void(KT_Containable*)>& fn);
// The property a user value goes to: a link's target, the owner of a VALUE accessor; null for
// what holds no value.
KTSIM_API KT_VarParamProp* ValueTargetOf(KT_Containable* obj);
// The item a journalled assignment lands in: a VALUE() accessor stores into its owner, anything
// else into itself.
KTSIM_API const KT_Containable* ValueItemOf(const KT_Containable* obj);
// The values a property's option type admits, in the type's own order (integers in decimal), as
// the model holds them now; empty when any value is admitted.
KTSIM_API std::vector<std::string> ValidValues(KT_Containable* property);
// The lower bound a parameter's or variable's type declares; false when it declares none.
KTSIM_API bool DeclaredLowerBound(KT_Containable* property, double& lower);
// One line per user value (Options::sets) outside its option type's valid values, below its
// declared lower bound, or naming a structure the run does not have or one of another kind than
// its reference designates; a property given several is judged by the one in force, the last.
// Such a value is applied all the same.
KTSIM_API std::vector<std::string> ValueWarnings(const Run& run, const Options& o);

// What the host's command line gives: the model, its options, whether residuals are asked for,
// and warnings of what it keeps though no class reads it.
struct HostArguments {
    std::string model;
    Options options;
    bool residuals = false;
    std::vector<std::string> warnings;
    // Refused as a value the shell split: the paths whose form in its hint is what the model holds
    // there: an item the hint gives a set of (NAME={A,B} unquoted reaches the host as NAME=A
    // NAME=B), which the model may hold a number in; an item given several words, which are a set's
    // members where it holds a set; a name after a connection's value, a port of the model or an
    // item for --set; a name after a component list or a connection's value that a class reads as a
    // list option, which is that option where the model's class reads it. The options read before it
    // stand in options.
    std::vector<std::string> hintPaths;
    // Where the message shows a form mended (a hint): the arguments as the hint has them, the words
    // before the slip and the mended ones in place of it (what follows the slip left out), and
    // where the mended ones begin. Empty where the message shows none.
    std::vector<std::string> hinted;
    size_t hintedFrom = 0;
};
// Reads the host's arguments after the program's name (the model first) as the host takes them;
// false, and error the message the host ends with (status 2), for a malformed or unknown option.
// itemKind, where given, tells what the model holds at a path of hintPaths ("an integer", "a
// real", "a set", "a port", "an item" for anything else; null for nothing): an item that holds a
// number is hinted one value, not a set; words for one that holds a set, its members; a name that
// is an item and no port, an item for --set. readsListOption, where given, tells whether the model's
// class reads a list option of hintPaths: a word naming one after a component list or a connection
// (no port) is that list option.
KTSIM_API bool ReadHostArguments(const std::vector<std::string>& args, HostArguments& out, std::string& error,
                                 const std::function<const char*(const std::string& path)>& itemKind = {},
                                 const std::function<bool(const std::string& name)>& readsListOption = {});
// The message for arguments ReadHostArguments refused (error), told again from what the model
// holds at the paths of its hint (hintPaths), once the options before it are applied.
KTSIM_API std::string SplitSetsTold(FactoryFn factory, const std::vector<std::string>& args, const HostArguments& given,
                                    const std::string& error);
// The message the host ends with for arguments ReadHostArguments refused (error). Where it shows a
// form mended, the mended arguments are read again as the host reads a command line and run as the
// items they name take them: where those are refused, or would give an item something other than
// the words meant (one text where they were a set's members), that is told instead; a fault of the
// words before the slip leaves the hint as it is. Every hint of the command line is told through it.
KTSIM_API std::string HintTold(const Library& lib, const std::vector<std::string>& args, const HostArguments& given,
                               const std::string& error);
// The same for the error a run of opts ended with (status 2, before any listing), where the run's
// hint shows a form mended: the mended words read and run in place of the value they mend, the
// values after it that the run had not come to left out.
KTSIM_API std::string HintTold(FactoryFn factory, const std::string& model, const Options& opts, const Run::Hint& hint,
                               const std::string& error);
// The warnings of the arguments (HostArguments::warnings) told with what the class holds: a list
// option no class reads that names an item of the class names the --set giving the item its value,
// where the host takes that in the option's place. factory null: the warnings as read.
KTSIM_API std::vector<std::string> WarningsTold(FactoryFn factory, const std::string& model, const Options& opts);
// Called once each run of the class that a hint or a warning makes to ask it something (what it
// holds at a path, whether it reads a list option, whether the host takes a form shown) is gone,
// with the most the run held (the models' blocks and the journal, as the ceiling counts them), until
// given an empty one: a test counts them and sees that each is cheap.
KTSIM_API void WatchAskingRuns(std::function<void(double held)> each);
// The factory of a class named in any letter case; name becomes the class's own name.
KTSIM_API FactoryFn ClassFactory(const Library& lib, std::string& name);
// The host's usage: one line per option, in the README's words, then the classes given (those
// of the library the host loads), so that a user finds them without the README.
KTSIM_API std::string HostUsage(std::vector<std::string> classes = {});
// The message for a model that is none of classes: it names the nearest of them, where one is
// near enough to be a slip of the hand.
KTSIM_API std::string UnknownModel(const std::vector<std::string>& classes, const std::string& model);

using Writer = std::function<void(const std::string&)>;
// A refused run ends with a value to try: the whole command to paste, which the host ran as a
// command of its own and saw list.
//
// The command the run was given, as it was typed: the program as it was called and the words
// after it (the model first). run runs words after the program as a command of its own, one that
// holds nothing from this run, and returns its status (-1 where it could not be run). Left empty,
// the words are written from the options, the program is `modelhost`, and the words run in this
// process.
struct HostCommand {
    std::string program = "modelhost";
    std::vector<std::string> args;
    std::function<int(const std::vector<std::string>& args)> run;
    // Only the status: no listing, no value to try (the run that checks a try).
    bool check = false;
};
// The host's run of one model, from the factory to the release: the listing goes to listing as it is
// made, each message (a warning, a refusal, a failed pass's cause, a user's mistake) to message, one
// line each. The status the host exits with: 0; 2 for a user's mistake (no listing); 3 when an
// allocation was refused anywhere on the way (the message names it); 4 for a pass that failed.
KTSIM_API int HostRun(FactoryFn factory, const std::string& model, const Options& opts, bool residuals,
                      const Writer& listing, const Writer& message, const HostCommand& command = {});
// One argument of a Windows command line, quoted so that the C runtime's parser gives it back
// unchanged: how a program there hands words to another.
KTSIM_API std::string CommandLineArgument(const std::string& a);
// The words the host reads options from again (after the program, the model first), in the order
// a user gives them; one --value after the --set options given before it.
KTSIM_API std::vector<std::string> CommandWords(const std::string& model, const Options& opts, bool residuals);

// Text of a property's path relative to a model (the listing's form).
KTSIM_API std::string PathOf(const KT_Containable* obj, const KT_Containable* model);
// Real literal in the listing's form (shortest round-trip text, ".0" when it would read as an integer).
KTSIM_API std::string FormatReal(double v);
KTSIM_API std::string FormatValue(const XRValue& v);

// A number as a user types it, read alike for every kind: an optional sign, digits with an optional
// point, an optional exponent (`1e3`, `1.5E+2`, ` -2`; leading blanks skipped). An integer must be
// integral and in range; a real also takes the words the listing writes (`inf`, `nan`). Hexadecimal
// and trailing text are malformed for both.
KTSIM_API bool ReadReal(const std::string& text, double& v);
KTSIM_API bool ReadInteger(const std::string& text, int& v);
// The items of an integer set literal, inside its braces (`1,3:5`; a range whose end is below its start
// is empty). The size is counted from the ranges before anything is built: a set past the size ceiling
// comes back refused (oversized, holding nothing). false when an item is malformed.
KTSIM_API bool ReadIntSet(const std::string& items, XRValue& set);
// The same items as ranges, in order, overlapping and adjacent ones joined, nothing built.
KTSIM_API bool ReadIntRanges(const std::string& items, std::vector<std::pair<long long, long long>>& joined);
// A component-list option's value: a string set literal (`{ZMOM,SFLOW}`, `{ ZMOM , SFLOW }`, `{}`), its
// members trimmed of the blanks around them, or a bare text for the set of that one element. false
// (and error, naming the option NAME) when it is empty or a member is.
// mended, where given, gets the words of the form a hint in error shows, as the shell hands them on.
KTSIM_API bool ReadOptionSet(const std::string& name, const std::string& text, XRValue& set, std::string& error,
                             std::vector<std::string>* mended = nullptr);

}  // namespace kt::sim
