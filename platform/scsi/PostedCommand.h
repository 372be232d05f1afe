#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/scsi/ScsiCommand.h"

namespace platform::scsi {

// A command started without waiting: it runs on the object's own worker thread while the
// caller polls. Only one command is in flight: posting while one still runs waits until that
// one has ended (its result is then replaced), so no command is ever dropped or overlaps
// another on the drive. The data buffer named by the request belongs to the caller and must
// stay alive until poll() no longer answers "pending". Borrows the transport, which must outlive
// this object. post, poll and result may be called from any thread; the destructor waits for
// a running command.
class CPostedCommand {
public:
    enum State { done = 0, pending = 1, failed = -1 };

    explicit CPostedCommand(IScsiTransport& transport);
    ~CPostedCommand();
    CPostedCommand(const CPostedCommand&) = delete;
    CPostedCommand& operator=(const CPostedCommand&) = delete;

    // Starts the command; answers whether an earlier command was still running and had to be
    // waited for.
    bool post(const ScsiRequest& request);
    // done (also when nothing was posted), pending or failed.
    State poll() const;
    // Waits until the posted command has ended and answers its state.
    State wait();
    // The result of the last command that ended.
    ScsiResult result() const;

private:
    void run();

    IScsiTransport& m_transport;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    ScsiRequest m_request;
    ScsiResult m_result;
    bool m_hasWork = false;
    bool m_running = false;
    bool m_stop = false;
    State m_state = done;
    std::thread m_worker;
};

}  // namespace platform::scsi
