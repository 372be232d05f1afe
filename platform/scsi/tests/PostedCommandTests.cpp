#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scsi/PostedCommand.h"

namespace platform::scsi {
namespace {

// Holds every command until the test releases it; records start and end order.
class CGatedTransport : public IScsiTransport {
public:
    bool execute(const ScsiRequest& request, ScsiResult& result) override {
        std::unique_lock lock(m_mutex);
        m_events.push_back(+request.opcode());
        ++m_started;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released > 0; });
        --m_released;
        m_events.push_back(-request.opcode());
        result = ScsiResult{};
        if (request.opcode() == 0x5B) {
            result.setCheckCondition(0x05, 0x2C, 0x00);
            return false;
        }
        return true;
    }
    void release() {
        std::lock_guard lock(m_mutex);
        ++m_released;
        m_changed.notify_all();
    }
    void waitStarted(int n) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_started >= n; });
    }
    std::vector<int> events() {
        std::lock_guard lock(m_mutex);
        return m_events;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_started = 0;
    int m_released = 0;
    std::vector<int> m_events;
};

TEST(PostedCommand, PollsPendingThenDoneOrFailed) {
    CGatedTransport drive;
    CPostedCommand posted(drive);
    EXPECT_EQ(posted.poll(), CPostedCommand::done) << "nothing posted";
    posted.post(ScsiRequest::make({0xA1, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    drive.waitStarted(1);
    EXPECT_EQ(posted.poll(), CPostedCommand::pending);
    drive.release();
    EXPECT_EQ(posted.wait(), CPostedCommand::done);

    posted.post(ScsiRequest::make({0x5B, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
    drive.release();
    EXPECT_EQ(posted.wait(), CPostedCommand::failed);
    EXPECT_EQ(posted.result().asc(), 0x2C);
}

TEST(PostedCommand, ASecondPostWaitsUntilTheFirstHasEnded) {
    CGatedTransport drive;
    CPostedCommand posted(drive);
    posted.post(ScsiRequest::make({0xA1, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    drive.waitStarted(1);
    std::thread second([&] { posted.post(ScsiRequest::make({0x00, 0, 0, 0, 0, 0})); });
    // Give the second post time to arrive while the first still runs (the order below holds
    // either way; this makes the case where both are in flight the one that is tested).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    drive.release();
    second.join();
    drive.release();
    EXPECT_EQ(posted.wait(), CPostedCommand::done);
    // The first command ended before the second started: nothing overlapped, nothing dropped.
    EXPECT_EQ(drive.events(), (std::vector<int>{0xA1, -0xA1, 0x00, -0x00}));
}

}  // namespace
}  // namespace platform::scsi
