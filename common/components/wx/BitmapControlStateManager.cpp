#include "common/components/wx/BitmapControlStateManager.h"

namespace common::components::wx {

namespace {

// A control with more states than this would be a programming error; it bounds the fallback
// walk, so that a cycle of fallbacks cannot hang the paint.
constexpr std::int32_t kMaxFallbackSteps = 64;

}  // namespace

CBitmapControlStateManager::CBitmapControlStateManager(IBitmapControlBase* control)
    : m_control(control) {
    m_states.reserve(10);
}

CBitmapControlStateManager::~CBitmapControlStateManager() {
    m_states.clear();
}

vanto::P<CBitmapControlState> CBitmapControlStateManager::createState() {
    return vanto::newObject<CBitmapControlState>();
}

std::int32_t CBitmapControlStateManager::stateCount() {
    if (m_stateCount < 0) {
        m_stateCount = m_control != nullptr ? std::max(m_control->getStateCount(), 0) : 0;
    }
    return m_stateCount;
}

vanto::P<CBitmapControlState> CBitmapControlStateManager::getState(std::int32_t index,
                                                                   bool create) {
    if (index < 0 || index >= stateCount()) {
        return {};
    }
    if (m_states.size() < static_cast<std::size_t>(m_stateCount)) {
        m_states.resize(static_cast<std::size_t>(m_stateCount));
    }
    vanto::P<CBitmapControlState>& slot = m_states[static_cast<std::size_t>(index)];
    if (!slot && create) {
        slot = createState();
    }
    return slot;
}

vanto::P<CBitmapControlState> CBitmapControlStateManager::getEffectiveState(std::int32_t index) {
    if (index < 0 || index >= stateCount()) {
        return {};
    }
    vanto::P<CBitmapControlState> own = getState(index, false);
    vanto::P<CBitmapControlState> result = (own ? *own : *createState()).merge(nullptr);
    std::int32_t fallback = m_control->getFallbackState(index);
    for (std::int32_t step = 0; fallback >= 0 && step < kMaxFallbackSteps; ++step) {
        const vanto::P<CBitmapControlState> data = getState(fallback, false);
        result = result->merge(data.get());
        fallback = m_control->getFallbackState(fallback);
    }
    return result;
}

void CBitmapControlStateManager::resetStateSize(std::int32_t index) {
    if (const vanto::P<CBitmapControlState> state = getState(index, false)) {
        state->setSize(wxSize(0, 0));
    }
    if (index < 0 || index >= stateCount() || !m_control->isBaseState(index)) {
        return;
    }
    for (std::int32_t other = 0; other < m_stateCount; ++other) {
        if (other != index && m_control->getFallbackState(other) == index) {
            if (const vanto::P<CBitmapControlState> state = getState(other, false)) {
                state->setSize(wxSize(0, 0));
            }
        }
    }
}

}  // namespace common::components::wx
