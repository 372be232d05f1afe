#pragma once

#include <cstdint>
#include <string>

#include "bckprj/Errors.h"
#include "bckprj/URI.h"
#include "vanto/core/Signal.h"

namespace bckprj {

class IIncExcListRule;

// A walk that delivers URIs one at a time.
class IURIEnum : public virtual IBase {
public:
    // Moves to the next URI; false at the end.
    virtual bool next() = 0;
    // Goes back before the first URI.
    virtual void reset() = 0;
    // The current URI; valid after next() answered true.
    virtual vanto::P<IURI> getCurrentUri() const = 0;
    // A new enumeration, not started, over the same things.
    virtual vanto::P<IURIEnum> clone() const = 0;
};

// Steers an enumeration; implemented by callers and called on the enumerating thread.
class IURIEnumControl : public virtual IBase {
public:
    // A URI to which the walk is confined, or null.
    virtual vanto::P<IURI> getScopeUri() = 0;
    // Whether the walk goes into the folder.
    virtual bool shouldDescend(const IURI& folder) = 0;
    // 0 do the failed step again, 1 skip it, anything else: the error leaves next().
    virtual int onError(const CFilesystemObjectException& error) = 0;
};

// Rule states of an object.
enum RuleState : int {
    kNotTaken = 0,
    kOnTheWayToTaken = 1,  // not taken, but an including rule's base lies within it
    kTaken = 2,
    kTakenWithExclusions = 3,  // taken, and an excluding rule's base lies within it
};

// Observes how the rules of a list decide about one object; called on the caller's thread.
class IIncExcListRuleApplicationListener : public virtual IBase {
public:
    virtual void onBegin(const IURI& uri) = 0;
    virtual void onRuleSkipped(IIncExcListRule& rule) = 0;
    virtual void onRuleApplied(IIncExcListRule& rule, int state) = 0;
    virtual void onEnd(int state) = 0;
};

// Kinds of generator.
enum GeneratorType : int {
    kIncExcListGenerator = 0,
    kProjectGenerator = 1,
};

// What rule lists and projects share: an id, a copy, and the enumeration of the URIs they
// select.
class IGenerator : public virtual IBase {
public:
    virtual int getType() const = 0;
    // The abort signal is tested after every step of the walk; both may be null.
    virtual vanto::P<IURIEnum> createUriEnum(IURIEnumControl* control,
                                             vanto::ISignal* abort) const = 0;
    virtual vanto::P<IGenerator> clone() const = 0;
    virtual std::string getId() const = 0;
    virtual void setId(const std::string& id) = 0;
};

// A new rule list (type 0) or project (type 1); null for any other type.
vanto::P<IGenerator> createGenerator(int type);

}  // namespace bckprj
