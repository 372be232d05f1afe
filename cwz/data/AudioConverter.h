#pragma once
// The process-wide audio converter's bookkeeping as its listeners see it: which files are
// queued, the reports of a file's state (2 converting, 3 converted, 4 failed) to every
// listener, and whether the queue is empty. Reports come from the converter's worker threads;
// listeners are called under the converter's lock, so a listener that is being removed is
// never called afterwards.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "cwz/data/VolumeTree.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace cwz::data {

class IAudioConverterListener {
public:
    virtual ~IAudioConverterListener() = default;
    // remaining: files still queued or converting; file may be null.
    virtual void onFileStateChanged(const vanto::String& fileName, std::int32_t state,
                                    std::int32_t remaining, CVolumeAudioFile* file) = 0;
};

class CAudioConverter : public vanto::CObject {
public:
    // Each listener once.
    void addListener(IAudioConverterListener* listener);
    void removeListener(IAudioConverterListener* listener);

    // The file joins the queue (state queued).
    void enqueue(const vanto::P<CVolumeAudioFile>& file);
    // The file's new state; converted and failed files leave the queue. Every listener hears
    // of it with the number of files still queued or converting.
    void notify(const vanto::String& fileName, std::int32_t state, CVolumeAudioFile* file);
    // No file queued or converting.
    bool isIdle();
    // Drops the queue (the module's working objects are released).
    void clearQueue();

private:
    std::recursive_mutex m_lock;
    std::vector<IAudioConverterListener*> m_listeners;
    std::vector<vanto::P<CVolumeAudioFile>> m_queue;
};

// The process-wide converter, made on first use.
const vanto::P<CAudioConverter>& getAudioConverter();

}  // namespace cwz::data
