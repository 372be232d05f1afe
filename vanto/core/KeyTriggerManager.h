#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/KeyTrigger.h"
#include "vanto/core/KeyboardManager.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Worker.h"

namespace vanto {

// Watches the keys of one window and fires its key triggers: a trigger fires when its
// combinations are pressed one after another, each within the trigger's time-out of the
// previous step. The window feeds keyDown and keyUp with key codes and calls reset when it
// loses the keyboard; as a worker (interval 50 ms, for the system's worker manager) the
// manager lets time-outs take effect without key events.
//
// Every operation takes the manager's re-entrant lock. Listeners of triggers fired by keyDown
// or keyUp run while that lock is still held by the calling thread; those fired by doWork run
// without it.
class CKeyTriggerManager : public CObject, public IWorker {
public:
    struct TriggerData {
        P<IKeyTrigger> trigger;
        // How many combinations of the sequence are done.
        std::int32_t position = 0;
        // The trigger fired and its first combination has not been let go since.
        bool latched = false;
        // When the sequence last advanced or its previous step was held, in milliseconds.
        std::int64_t lastTime = 0;
    };

    struct DownKey {
        std::int32_t code = 0;
        std::int32_t flag = 1;
    };

    // With useKeyboardState, whether a key is down is asked of the keyboard manager (the
    // given one, else the process-wide one); otherwise of the keys fed by keyDown and keyUp.
    explicit CKeyTriggerManager(bool useKeyboardState, P<IKeyboardManager> keyboard = {});
    ~CKeyTriggerManager() override;

    CKeyTriggerManager(const CKeyTriggerManager&) = delete;
    CKeyTriggerManager& operator=(const CKeyTriggerManager&) = delete;

    void addTrigger(P<IKeyTrigger> trigger);
    // Removes the last added entry of the trigger.
    void removeTrigger(IKeyTrigger* trigger);
    // A key already down changes nothing; otherwise it is noted and the triggers evaluated.
    void keyDown(std::int32_t code);
    void keyUp(std::int32_t code);
    // Forgets the keys that are down and every sequence in progress.
    void reset();

    void doWork() override;
    std::int32_t getInterval() override;
    void addManager(IWorkerManager* manager) override;
    void removeManager(IWorkerManager* manager) override;

protected:
    // The current time in milliseconds (the time manager's UTC time).
    virtual std::int64_t currentTimeMs();

private:
    void evaluate();
    bool isKeyDown(std::int32_t code) const;
    bool isCombinationDown(const IKeyCombination* combination) const;
    bool isCombinationDown(IKeyTrigger& trigger, std::int32_t index) const;

    std::vector<TriggerData> m_triggers;
    P<IMutex> m_lock;
    std::vector<DownKey> m_downKeys;
    const bool m_useKeyboardState;
    P<IKeyboardManager> m_keyboard;
};

}  // namespace vanto
