#pragma once

#include <cstdint>
#include <vector>

#include "common/components/wx/BitmapControlState.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace common::components::wx {

// What the state manager asks its control: how many states it has, which one to paint now,
// which state stands in for one without data of its own, and which states must have data.
class IBitmapControlBase {
public:
    virtual ~IBitmapControlBase() = default;
    virtual std::int32_t getStateCount() { return 1; }
    virtual std::int32_t getCurrentState() { return 0; }
    // -1 for a state without fallback.
    virtual std::int32_t getFallbackState(std::int32_t state) { return state <= 0 ? -1 : 0; }
    virtual bool isBaseState(std::int32_t state) { return state == 0; }
};

// The states of one bitmap control, made on demand and kept for the control's life. The list
// is sized to the control's state count on first use; numbers outside it have no state.
// Owned by the control (vanto::P); the control it asks is not owned and outlives it. GUI
// thread only.
class CBitmapControlStateManager : public vanto::CObject {
public:
    explicit CBitmapControlStateManager(IBitmapControlBase* control);
    ~CBitmapControlStateManager() override;

    // A new state with the default look.
    virtual vanto::P<CBitmapControlState> createState();

    // The number of slots in the list (0 until a state is first asked for).
    std::int32_t getListSize() const { return static_cast<std::int32_t>(m_states.size()); }
    // The state's data; with create an empty slot gets a new state. Empty for a number
    // outside the control's states.
    vanto::P<CBitmapControlState> getState(std::int32_t index, bool create);
    // A new state: the state's own data (or the defaults) completed along its fallback chain.
    // Empty for a number outside the control's states.
    vanto::P<CBitmapControlState> getEffectiveState(std::int32_t index);
    // Forgets the computed size of the state and, for a base state, of every state that
    // falls back to it.
    void resetStateSize(std::int32_t index);

private:
    std::int32_t stateCount();

    IBitmapControlBase* m_control;
    std::int32_t m_stateCount = -1;
    std::vector<vanto::P<CBitmapControlState>> m_states;
};

}  // namespace common::components::wx
