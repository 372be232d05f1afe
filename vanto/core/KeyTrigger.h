#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "vanto/core/Array.h"
#include "vanto/core/IBase.h"
#include "vanto/core/KeyCombination.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

class IKeyTrigger;

// The function a trigger calls when it fires: a member function bound to its class, called
// with the entry's object and the trigger.
using KeyTriggerMethod = std::function<void(void* object, IKeyTrigger& trigger)>;

// One entry of a trigger's callback list. The holder keeps the object alive when the entry
// owns it (a strong holder); next is the entry registered before this one.
struct KeyTriggerCallback {
    PFrail<IBase> holder;
    KeyTriggerMethod method;
    void* object = nullptr;
    std::unique_ptr<KeyTriggerCallback> next;

    bool isHolderOwned() const { return holder.isStrong(); }
};

// The method of C as a KeyTriggerMethod, called on the entry's object.
template <class C>
KeyTriggerMethod bindKeyTriggerMethod(void (C::*method)(IKeyTrigger&)) {
    return [method](void* object, IKeyTrigger& trigger) {
        (static_cast<C*>(object)->*method)(trigger);
    };
}

// A named sequence of key combinations that fires its callbacks when the combinations are
// pressed one after another, with no more than the time-out between two of them.
class IKeyTrigger : public virtual IBase {
public:
    virtual String getId() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual std::int32_t getCombinationCount() const = 0;
    // The combination at the index (not tested against the count); null when the element is
    // no combination.
    virtual P<IKeyCombination> getCombination(std::int32_t index) const = 0;
    // Milliseconds.
    virtual std::int64_t getTimeout() const = 0;
    // The newest callback entry, or null; the others follow through next.
    virtual const KeyTriggerCallback* getCallbacks() const = 0;
};

// A trigger parsed from a text of combinations separated by ",", such as
// "Control+K,Control+C". Enabled at first; the time-out is 2500 ms.
class CKeyTrigger : public CObject, public IKeyTrigger {
public:
    static constexpr std::int64_t kTimeoutMs = 2500;

    // An empty text gives no combinations; a bad combination raises CParseError and no
    // trigger is made. When a holder or a method is given, one callback entry is registered
    // with them (the holder referenced when holderOwned is set).
    CKeyTrigger(const String& id, const String& combinationsText, IBase* holder = nullptr,
                bool holderOwned = false, KeyTriggerMethod method = {}, void* object = nullptr);
    // The same with a member function of the object's class.
    template <class C>
    CKeyTrigger(const String& id, const String& combinationsText, IBase* holder, bool holderOwned,
                void (C::*method)(IKeyTrigger&), C* object)
        : CKeyTrigger(id, combinationsText, holder, holderOwned,
                      method ? bindKeyTriggerMethod(method) : KeyTriggerMethod(), object) {}
    CKeyTrigger(const CKeyTrigger&) = delete;
    CKeyTrigger& operator=(const CKeyTrigger&) = delete;
    ~CKeyTrigger() override;

    String getId() const override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;
    std::int32_t getCombinationCount() const override;
    P<IKeyCombination> getCombination(std::int32_t index) const override;
    std::int64_t getTimeout() const override;
    const KeyTriggerCallback* getCallbacks() const override;

    // A new empty entry at the head of the callback list, for the caller to fill.
    KeyTriggerCallback& pushCallback();
    // Frees every entry, releasing the holders that entries own.
    void freeCallbacks();

private:
    String m_id;
    bool m_enabled = true;
    std::int64_t m_timeout = kTimeoutMs;
    P<IArray> m_combinations;
    std::unique_ptr<KeyTriggerCallback> m_callbacks;
};

// Runs the callbacks of a trigger that fired: every entry's method on the entry's object,
// from the newest entry to the oldest. Entries without a method are passed over.
void fireKeyTrigger(IKeyTrigger& trigger);

}  // namespace vanto
