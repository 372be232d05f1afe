/*
 * Presents the disc blocks from start up to, not including, end as a byte stream and opens a
 * session on it. Each read turns the stream position into a block, fetches it through a job runner
 * while holding the drive's lock, and copies out the wanted bytes. The stream holds its own
 * reference to the drive.
 */
#include "vorx/engine/DiscWriteSession.h"

#include <cstring>
#include <vector>

#include "legacy/writer/WriteJobRunner.h"
#include "vorx/Component.h"
#include "vorx/StreamBase.h"

namespace vorx::engine {
namespace {

constexpr uint32_t kBlock = 2048;

// The session's blocks read from the drive, one block at a time kept for partial reads.
class CDiscSessionStream final : public CStreamBase {
public:
    CDiscSessionStream(CEngineDrive* drive, int32_t discType, int64_t start, int64_t blocks)
        : CStreamBase(static_cast<uint64_t>(blocks) * kBlock),
          drive_(Ref<CEngineDrive>::share(drive)),
          discType_(discType),
          start_(start) {}

private:
    ~CDiscSessionStream() override = default;

    uint32_t readAt(unsigned char* out, uint32_t length) override {
        auto lock = drive_->lock();
        DeviceContext* ctx = drive_->context();
        if (!ctx) {
            return 0;
        }
        CWriteJobRunner runner(*ctx, discType_);
        uint32_t done = 0;
        while (done < length) {
            // Position 5000 gives block 2, offset 904: the first pass copies at most 1144 bytes,
            // later passes start at offset 0.
            const uint64_t at = position() + done;
            const int64_t block = static_cast<int64_t>(at / kBlock);
            const uint32_t offset = static_cast<uint32_t>(at % kBlock);
            if (block != cachedBlock_) {
                if (!runner.readBack(start_ + block, 1, cache_)) {
                    // A failed read ends the loop; the bytes copied so far, possibly 0, are still
                    // returned.
                    break;
                }
                cachedBlock_ = block;
            }
            const uint32_t n = std::min(length - done, kBlock - offset);
            std::memcpy(out + done, cache_ + offset, n);
            done += n;
        }
        return done;
    }

    const Ref<CEngineDrive> drive_;
    const int32_t discType_;
    const int64_t start_;
    // Relative to start_; -1 matches no block, so the first read goes to the drive.
    int64_t cachedBlock_ = -1;
    uint8_t cache_[kBlock] = {};
};

}  // namespace

ISession* createDiscSession(CEngineDrive* drive, int32_t discType, int64_t start, int64_t end) {
    if (!drive || end <= start) {
        return nullptr;
    }
    auto stream =
        Ref<IReadStream>::adopt(new CDiscSessionStream(drive, discType, start, end - start));
    return createSession(stream.get(), start, true);
}

}  // namespace vorx::engine
