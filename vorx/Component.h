#pragma once
// Our own implementation of the disc-writing component: its manager, the recording message
// sink, sessions and a read stream over a file on disk.

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "vorx/Interface.h"
#include "vorx/Manager.h"

namespace vorx {

// Every object of the component answers a negative interface id with the implementing object
// itself (the most derived class of this library, as a pointer to that class).
inline constexpr int32_t kIdSelf = -1;

// A new manager with its own message sink; one reference for the caller. The manager keeps a
// reference to the host's folder service when one is given.
IManager* createManager(IInterface* folderManager = nullptr);

// A session whose data is stream (byte 0 at the start sector); stream may be none. One
// reference for the caller; the session keeps a reference to the stream.
ISession* createSession(IReadStream* stream, int64_t startSector, bool recorded);

// A read stream over the file at path (UTF-8), opened through the framework's stream manager
// for shared reading; none when the file cannot be opened.
IReadStream* createFileReadStream(const std::string& path);

// The manager's message sink. It records everything reported to it so that a host (or a test)
// can look at it afterwards; several threads may report at once.
class CMessageSink final : public CThreadSafeInterface_Impl<IMessageSink, kIdMessageSink> {
public:
    struct Message {
        int32_t kind = 0;
        int32_t level = 0;
        int32_t id = 0;
        Ref<IProperties> values;  // as reported (shared, not copied); may be empty
    };
    struct ProgressStep {
        int32_t kind = 0;
        int32_t percent = 0;
    };

    // One reference for the caller.
    static CMessageSink* create();

    bool QueryInterface(int32_t id, void** out) override;
    bool IsFiltered(int32_t messageId) override;
    void Report(int32_t kind, int32_t level, int32_t messageId, IProperties* values) override;
    void Progress(int32_t kind, int32_t percent) override;
    bool IsCancelled(int32_t kind) override;
    IProperties* CreateProperties() override;

    std::vector<Message> messages() const;
    std::vector<ProgressStep> progress() const;
    // Forgets the recorded messages and progress (the cancel flag and filters stay).
    void clear();
    // While set, IsCancelled answers true for every kind.
    void setCancelled(bool cancelled);
    // IsFiltered answers true for a filtered id (callers then leave the message out).
    void setFiltered(int32_t messageId, bool filtered);

private:
    CMessageSink() = default;
    ~CMessageSink() override = default;

    mutable std::mutex lock_;
    std::vector<Message> messages_;
    std::vector<ProgressStep> progress_;
    std::set<int32_t> filtered_;
    bool cancelled_ = false;
};

// The message sink of a manager made by createManager, with a reference (none for another
// manager or none).
Ref<CMessageSink> recordingSinkOf(IManager* manager);

}  // namespace vorx
