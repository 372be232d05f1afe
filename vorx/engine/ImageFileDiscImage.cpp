/*
 * Serves a described disc layout as a tree of reference-counted objects: image, sessions, tracks.
 * The whole tree is built at once from copies of the layout, without touching a file; a file is
 * opened when a track is asked for a stream. Each stream has its own descriptor and block
 * position, so streams of one track do not disturb each other. Reads go straight to the caller's
 * buffer when stored blocks are plain user data, and otherwise through a buffer from which the
 * user part is cut. The message sink is handed down from the image to the streams, which report
 * short files to it.
 */
#include "vorx/engine/ImageFileDiscImage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "vorx/Objects.h"
#include "vorx/engine/ImageFileJob.h"

namespace vorx::engine {
namespace {

// Raw sectors read per pull when the stored blocks carry more than the user data.
constexpr uint64_t kSectorsPerPull = 64;

// The blocks of one track, read from its file in order.
class CFileTrackStream final : public CInterface_Impl<IBlockReadStream, kIdBlockReadStream> {
public:
    // Takes over fd, which the destructor closes, and copies the layout, so the stream does not
    // depend on the track that made it.
    CFileTrackStream(const FileTrackLayout& layout, int fd, Ref<IMessageSink> sink)
        : layout_(layout),
          fd_(fd),
          sink_(std::move(sink)),
          blockSize_(userBlockSize(layout.info.kind)),
          count_(static_cast<uint64_t>(layout.info.blocks)) {}

    int32_t SetOption(uint32_t) override { return 0; }
    uint32_t GetBlockSize() override { return blockSize_; }
    uint64_t GetBlockCount() override { return count_; }
    uint64_t GetSize() override { return count_ * blockSize_; }
    // Clears the failure as well, so that reading can be tried again from the first block.
    bool Rewind() override {
        position_ = 0;
        failed_ = false;
        return true;
    }
    // count is in blocks but the result is in bytes. With 2048-byte blocks, 100 in the track and
    // position 98, a request for 10 is cut to 2 and answers 4096.
    uint64_t Read(void* destination, uint64_t count) override {
        // position_ never passes count_, here or in Skip, so this unsigned subtraction cannot
        // wrap.
        count = std::min(count, count_ - position_);
        if (failed_ || count == 0) {
            return 0;
        }
        const uint64_t done = layout_.storedSize == blockSize_
                                  ? readPlain(static_cast<unsigned char*>(destination), count)
                                  : readRaw(static_cast<unsigned char*>(destination), count);
        // Blocks that did arrive before the file ended are still counted and returned; later reads
        // answer 0 because of failed_.
        position_ += done;
        if (done < count) {
            failed_ = true;
            // A job made just for this message; as failed_ blocks further reads, the message comes
            // once until a Rewind.
            CImageFileJob(sink_.get())
                .fail(kMessageNotEnoughData, layout_.path, "the image file ends before its track");
        }
        return done * blockSize_;
    }
    bool Skip(uint64_t count) override {
        // All or nothing: a skip past the track's end is refused and the position stays.
        if (count > count_ - position_) {
            return false;
        }
        position_ += count;
        return true;
    }
    bool IsAtEnd() override { return position_ >= count_; }
    bool GetStateFlag() override { return failed_; }
    bool IsReady() override { return !failed_; }
    uint64_t GetPosition() override { return position_; }
    uint64_t GetBytePosition() override { return position_ * blockSize_; }
    uint64_t GetLimit() override { return ~uint64_t{0}; }

private:
    ~CFileTrackStream() override { ::close(fd_); }

    int64_t storedOffset(uint64_t block) const {
        // With 2352 stored bytes per block and offset 0, block 16 begins at byte 37632.
        return layout_.offset + static_cast<int64_t>(block * layout_.storedSize);
    }
    // Bytes read at offset, fewer at the file's end or on an error.
    uint64_t readAt(unsigned char* out, uint64_t length, int64_t offset) const {
        uint64_t done = 0;
        // pread may deliver less than asked or be interrupted by a signal, so it is repeated until
        // the length is reached, the file ends or an error occurs.
        while (done < length) {
            const ssize_t got =
                ::pread(fd_, out + done, length - done, offset + static_cast<int64_t>(done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<uint64_t>(got);
        }
        return done;
    }
    uint64_t readPlain(unsigned char* out, uint64_t count) const {
        // The division drops a block that is only partly there: 5000 bytes read for three blocks
        // of 2048 count as 2.
        return readAt(out, count * blockSize_, storedOffset(position_)) / blockSize_;
    }
    uint64_t readRaw(unsigned char* out, uint64_t count) {
        uint64_t done = 0;
        while (done < count) {
            // Bounds the buffer whatever the caller asks for: 150 blocks are read as runs of 64,
            // 64 and 22, and a full run of 2352-byte sectors takes 150528 bytes.
            const uint64_t run = std::min(kSectorsPerPull, count - done);
            raw_.resize(run * layout_.storedSize);
            const uint64_t got = readAt(raw_.data(), raw_.size(), storedOffset(position_ + done)) /
                                 layout_.storedSize;
            for (uint64_t i = 0; i < got; ++i) {
                // Packs the user data without gaps. With storedSize 2352, userOffset 16 and
                // 2048-byte blocks, bytes 16 to 2063 of each sector are kept. The copy relies on
                // userOffset plus blockSize_ staying within storedSize.
                std::memcpy(out + (done + i) * blockSize_,
                            raw_.data() + i * layout_.storedSize + layout_.userOffset, blockSize_);
            }
            done += got;
            // A short run means the file's end or an error, so a further run would not continue
            // the data without a gap.
            if (got < run) {
                break;
            }
        }
        return done;
    }

    FileTrackLayout layout_;
    int fd_;
    Ref<IMessageSink> sink_;
    uint32_t blockSize_;
    uint64_t count_;
    uint64_t position_ = 0;
    bool failed_ = false;
    // A member so that its memory is reused from one run and one Read to the next.
    std::vector<unsigned char> raw_;
};

class CFileTrack final : public CSharedObject_Impl<IDiscImageTrack, kIdDiscImageTrack> {
public:
    CFileTrack(FileTrackLayout layout, Ref<IMessageSink> sink)
        : layout_(std::move(layout)), sink_(std::move(sink)) {}
    DiscTrackInfo GetInfo() override { return layout_.info; }
    IBlockReadStream* CreateStream() override {
        const int fd = ::open(layout_.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            // No stream exists yet to carry the failure, so it is reported here with the system's
            // reason and the caller gets null.
            CImageFileJob(sink_.get())
                .fail(kMessageFileIoError, layout_.path, std::strerror(errno));
            return nullptr;
        }
        return new CFileTrackStream(layout_, fd, sink_);
    }

private:
    ~CFileTrack() override = default;
    FileTrackLayout layout_;
    Ref<IMessageSink> sink_;
};

class CFileSession final : public CSharedObject_Impl<IDiscImageSession, kIdDiscImageSession> {
public:
    CFileSession(const FileSessionLayout& layout, const Ref<IMessageSink>& sink)
        : start_(layout.startBlock), recorded_(layout.recorded) {
        for (const FileTrackLayout& track : layout.tracks) {
            tracks_.push_back(Ref<IDiscImageTrack>::adopt(new CFileTrack(track, sink)));
        }
    }
    int64_t GetStartBlock() override { return start_; }
    bool IsRecorded() override { return recorded_; }
    int32_t GetTrackCount() override { return static_cast<int32_t>(tracks_.size()); }
    IDiscImageTrack* GetTrack(int32_t index) override {
        if (index < 0 || index >= GetTrackCount()) {
            return nullptr;
        }
        // The copied Ref adds a reference and detach gives it to the caller; the session keeps its
        // own in tracks_.
        return Ref<IDiscImageTrack>(tracks_[static_cast<size_t>(index)]).detach();
    }

private:
    ~CFileSession() override = default;
    int64_t start_;
    bool recorded_;
    std::vector<Ref<IDiscImageTrack>> tracks_;
};

class CFileDiscImage final : public CSharedObject_Impl<ISessionedDiscImage, kIdSessionedDiscImage> {
public:
    CFileDiscImage(const FileDiscLayout& layout, const Ref<IMessageSink>& sink)
        : discType_(layout.discType), closed_(layout.closed) {
        for (const FileSessionLayout& session : layout.sessions) {
            sessions_.push_back(Ref<IDiscImageSession>::adopt(new CFileSession(session, sink)));
        }
    }
    int32_t GetSessionCount() override { return static_cast<int32_t>(sessions_.size()); }
    IDiscImageSession* GetSession(int32_t index) override {
        if (index < 0 || index >= GetSessionCount()) {
            return nullptr;
        }
        // Hands out an added reference, as GetTrack does, so a session can outlive the image.
        return Ref<IDiscImageSession>(sessions_[static_cast<size_t>(index)]).detach();
    }
    int32_t GetDiscType() override { return discType_; }
    bool IsClosed() override { return closed_; }

private:
    ~CFileDiscImage() override = default;
    int32_t discType_;
    bool closed_;
    std::vector<Ref<IDiscImageSession>> sessions_;
};

}  // namespace

uint32_t userBlockSize(int32_t kind) {
    switch (kind) {
        case kTrackMode1:
            return 2048;
        case kTrackMode2:
            return 2336;
        case kTrackAudio:
            return 2352;
        default:
            return 0;
    }
}

ISessionedDiscImage* makeFileDiscImage(FileDiscLayout layout, IMessageSink* sink) {
    // The sink gains a reference here, and each track and stream holds a further one, so it lives
    // as long as the last of them.
    return new CFileDiscImage(layout, Ref<IMessageSink>::share(sink));
}

}  // namespace vorx::engine
