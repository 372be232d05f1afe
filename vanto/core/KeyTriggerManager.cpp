/*
 * Decides when key sequences are complete. keyDown and keyUp maintain the list of held keys and
 * then call evaluate, while doWork calls it so that time alone can have an effect. evaluate moves
 * each trigger along its combinations under the lock, collects the completed ones and fires them
 * once the pass over m_triggers has ended. That order matters because a listener may add or remove
 * triggers on the same thread, which the re-entrant lock permits and which would invalidate a
 * running iteration.
 */
#include "vanto/core/KeyTriggerManager.h"

#include <algorithm>
#include <utility>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/TimeManager.h"

namespace vanto {
namespace {

constexpr std::int32_t kIntervalMs = 50;

}  // namespace

CKeyTriggerManager::CKeyTriggerManager(bool useKeyboardState, P<IKeyboardManager> keyboard)
    : m_lock(createMutex()), m_useKeyboardState(useKeyboardState), m_keyboard(std::move(keyboard)) {
    if (m_useKeyboardState && !m_keyboard) {
        m_keyboard = globalObject<IKeyboardManager>();
    }
}

CKeyTriggerManager::~CKeyTriggerManager() = default;

std::int64_t CKeyTriggerManager::currentTimeMs() {
    return getTimeManager()->getCurrentTimeMs();
}

void CKeyTriggerManager::addTrigger(P<IKeyTrigger> trigger) {
    CScopedLock lock(m_lock);
    TriggerData data;
    data.trigger = std::move(trigger);
    data.lastTime = currentTimeMs();
    m_triggers.push_back(std::move(data));
}

void CKeyTriggerManager::removeTrigger(IKeyTrigger* trigger) {
    CScopedLock lock(m_lock);
    for (auto it = m_triggers.rbegin(); it != m_triggers.rend(); ++it) {
        if (it->trigger.get() == trigger) {
            // base() of a reverse iterator points one element past the entry it refers to, so it
            // is advanced once first to get the forward iterator of this very entry.
            m_triggers.erase(std::next(it).base());
            return;
        }
    }
}

void CKeyTriggerManager::keyDown(std::int32_t code) {
    CScopedLock lock(m_lock);
    const bool known = std::any_of(m_downKeys.begin(), m_downKeys.end(),
                                   [code](const DownKey& key) { return key.code == code; });
    if (known) {
        return;
    }
    m_downKeys.push_back(DownKey{code, 1});
    evaluate();
}

void CKeyTriggerManager::keyUp(std::int32_t code) {
    CScopedLock lock(m_lock);
    const auto it = std::find_if(m_downKeys.begin(), m_downKeys.end(),
                                 [code](const DownKey& key) { return key.code == code; });
    if (it != m_downKeys.end()) {
        m_downKeys.erase(it);
    }
    // A release must be evaluated at once to clear the latch. If the key went down again before
    // the next doWork, the trigger would still look held and would not fire.
    evaluate();
}

void CKeyTriggerManager::reset() {
    CScopedLock lock(m_lock);
    m_downKeys.clear();
    for (TriggerData& data : m_triggers) {
        data.position = 0;
        data.latched = false;
    }
}

void CKeyTriggerManager::doWork() {
    evaluate();
}

std::int32_t CKeyTriggerManager::getInterval() {
    return kIntervalMs;
}

void CKeyTriggerManager::addManager(IWorkerManager*) {}

void CKeyTriggerManager::removeManager(IWorkerManager*) {}

bool CKeyTriggerManager::isKeyDown(std::int32_t code) const {
    if (m_useKeyboardState) {
        return m_keyboard && m_keyboard->isKeyDown(code);
    }
    return std::any_of(m_downKeys.begin(), m_downKeys.end(),
                       [code](const DownKey& key) { return key.code == code; });
}

bool CKeyTriggerManager::isCombinationDown(const IKeyCombination* combination) const {
    if (!combination) {
        return false;
    }
    // A combination without keys skips the loop and counts as held, unlike a null one.
    const std::int32_t count = combination->getKeyCount();
    for (std::int32_t i = 0; i < count; ++i) {
        if (!isKeyDown(combination->getKey(i))) {
            return false;
        }
    }
    return true;
}

bool CKeyTriggerManager::isCombinationDown(IKeyTrigger& trigger, std::int32_t index) const {
    const P<IKeyCombination> combination = trigger.getCombination(index);
    return isCombinationDown(combination.get());
}

void CKeyTriggerManager::evaluate() {
    std::vector<P<IKeyTrigger>> fired;
    {
        CScopedLock lock(m_lock);
        const std::int64_t now = currentTimeMs();
        for (TriggerData& data : m_triggers) {
            if (!data.trigger->isEnabled()) {
                data.position = 0;
                data.latched = false;
            } else if (now - data.lastTime > data.trigger->getTimeout()) {
                data.position = 0;
            }
        }
        for (TriggerData& data : m_triggers) {
            IKeyTrigger& trigger = *data.trigger;
            const std::int32_t count = trigger.getCombinationCount();
            if (!trigger.isEnabled() || count <= 0) {
                continue;
            }
            // The count is asked anew on each pass and may have shrunk below the stored position.
            if (data.position >= count) {
                data.position = 0;
            }
            // Combinations that are all held advance several steps in one evaluation.
            while (true) {
                // For the sequence A, B: pressing A moves position to 1, and the next round finds
                // B up and stops. Pressing B then completes the sequence, which sets position to 0
                // and the latch. While latched, a held A is ignored until an evaluation sees it
                // up.
                if (isCombinationDown(trigger, data.position)) {
                    if (data.latched) {
                        break;
                    }
                    ++data.position;
                    data.lastTime = now;
                    if (data.position >= count) {
                        fired.push_back(data.trigger);
                        data.position = 0;
                        data.latched = true;
                        break;
                    }
                    continue;
                }
                if (data.position > 0) {
                    // While the previous step is still held the clock restarts, so the time-out
                    // effectively runs from its release.
                    if (isCombinationDown(trigger, data.position - 1)) {
                        data.lastTime = now;
                    }
                } else {
                    data.latched = false;
                }
                break;
            }
        }
    }
    // Triggers fire in reverse order of their place in m_triggers, the last added first. The
    // references in fired keep a trigger alive even if an earlier listener removes it.
    for (auto it = fired.rbegin(); it != fired.rend(); ++it) {
        fireKeyTrigger(**it);
    }
}

}  // namespace vanto
