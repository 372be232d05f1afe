/*
 * Keeps the conversion queue and the listener list behind one lock and passes state reports on to
 * the listeners. A file enters through enqueue and stays until notify brings a final state for it
 * or clearQueue empties the queue, so isIdle follows from the queue alone.
 */
#include "cwz/data/AudioConverter.h"

#include <algorithm>

namespace cwz::data {

void CAudioConverter::addListener(IAudioConverterListener* listener) {
    const std::lock_guard lock(m_lock);
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) {
        m_listeners.push_back(listener);
    }
}

void CAudioConverter::removeListener(IAudioConverterListener* listener) {
    const std::lock_guard lock(m_lock);
    std::erase(m_listeners, listener);
}

void CAudioConverter::enqueue(const vanto::P<CVolumeAudioFile>& file) {
    const std::lock_guard lock(m_lock);
    file->setState(kAudioQueued);
    m_queue.push_back(file);
}

void CAudioConverter::notify(const vanto::String& fileName, std::int32_t state,
                             CVolumeAudioFile* file) {
    // Held through the callbacks as well. The mutex is recursive, so a listener can call back into
    // the converter on the same thread, while other threads wait until the round is over.
    const std::lock_guard lock(m_lock);
    if (file != nullptr) {
        file->setState(state);
        if (state == kAudioConverted || state == kAudioFailed) {
            std::erase_if(m_queue, [file](const auto& queued) { return queued.get() == file; });
        }
    }
    // Counted after the removal: with three files queued, a report that one is converted passes on
    // 2, a report that it is converting passes on 3.
    const auto remaining = static_cast<std::int32_t>(m_queue.size());
    // A copy: a listener may remove itself while it is told.
    const std::vector<IAudioConverterListener*> listeners = m_listeners;
    for (IAudioConverterListener* const listener : listeners) {
        listener->onFileStateChanged(fileName, state, remaining, file);
    }
}

bool CAudioConverter::isIdle() {
    const std::lock_guard lock(m_lock);
    return m_queue.empty();
}

void CAudioConverter::clearQueue() {
    const std::lock_guard lock(m_lock);
    m_queue.clear();
}

const vanto::P<CAudioConverter>& getAudioConverter() {
    static const vanto::P<CAudioConverter> converter = vanto::newObject<CAudioConverter>();
    return converter;
}

}  // namespace cwz::data
