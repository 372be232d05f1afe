#include "vorx/engine/OwnImageFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "vanto/data/ChunkFile.h"
#include "vorx/engine/ImageFileDiscImage.h"
#include "vorx/engine/ImageFileOutput.h"
#include "vorx/engine/ImageFileTracks.h"

namespace vorx::engine {
namespace {

constexpr char kMagic[] = "ZUBDISC1";
constexpr uint32_t kVersion = 1;
constexpr int kDisc = chf::chunkId("disc");
constexpr int kSession = chf::chunkId("sess");
constexpr int kSessionHeader = chf::chunkId("shdr");
constexpr int kTrack = chf::chunkId("trak");
constexpr int kTrackHeader = chf::chunkId("thdr");
constexpr int kTrackData = chf::chunkId("tdat");

// Little-endian fields of the header chunks.
class CFields {
public:
    void u8(uint8_t v) { bytes_.push_back(v); }
    void i32(int32_t v) { put(static_cast<uint64_t>(static_cast<uint32_t>(v)), 4); }
    void i64(int64_t v) { put(static_cast<uint64_t>(v), 8); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    void put(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    std::vector<uint8_t> bytes_;
};

class CFieldReader {
public:
    explicit CFieldReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint8_t u8() { return static_cast<uint8_t>(get(1)); }
    int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(get(4))); }
    int64_t i64() { return static_cast<int64_t>(get(8)); }
    bool complete() const { return !short_; }

private:
    uint64_t get(int n) {
        if (at_ + static_cast<size_t>(n) > bytes_.size()) {
            short_ = true;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) {
            v |= static_cast<uint64_t>(bytes_[at_++]) << (8 * i);
        }
        return v;
    }
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
    bool short_ = false;
};

// The chunk library's stream over a file descriptor (not owned). Growing at the end only
// lengthens the file, so a track's data is written once.
class CDescriptorStream final : public chf::CBaseStream {
public:
    explicit CDescriptorStream(int fd) : fd_(fd) {
        struct stat st {};
        size_ = ::fstat(fd, &st) == 0 ? st.st_size : 0;
    }
    std::int64_t getPosition() override { return position_; }
    std::int64_t getSize() override { return size_; }
    void seek(std::int64_t position) override {
        if (position < 0 || position > size_) {
            raise(chf::CChunkFileError::kSeekBeyondEnd);
        }
        position_ = position;
    }
    void write(const void* buffer, int n) override {
        const auto* bytes = static_cast<const unsigned char*>(buffer);
        for (int done = 0; done < n;) {
            const ssize_t got =
                ::pwrite(fd_, bytes + done, static_cast<size_t>(n - done), position_ + done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                raise(chf::CChunkFileError::kNotPossible);
            }
            done += static_cast<int>(got);
        }
        position_ += n;
        size_ = std::max(size_, position_);
    }
    void read(void* buffer, int n) override {
        auto* bytes = static_cast<unsigned char*>(buffer);
        for (int done = 0; done < n;) {
            const ssize_t got =
                ::pread(fd_, bytes + done, static_cast<size_t>(n - done), position_ + done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                raise(chf::CChunkFileError::kReadBeyondEnd);
            }
            done += static_cast<int>(got);
        }
        position_ += n;
    }
    void insertSpace(std::int64_t count) override {
        if (count >= 0 && position_ == size_) {
            extend(size_ + count);
            return;
        }
        chf::CBaseStream::insertSpace(count);
    }
    void truncate(std::int64_t newSize) override { resize(newSize); }
    void extend(std::int64_t newSize) override { resize(newSize); }

private:
    void resize(std::int64_t newSize) {
        if (::ftruncate(fd_, newSize) != 0) {
            raise(chf::CChunkFileError::kNotPossible);
        }
        size_ = newSize;
        position_ = std::min(position_, size_);
    }
    int fd_;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
};

void writeFields(chf::CChunkIterator* parent, int id, const CFields& fields) {
    chf::Ref<chf::CChunkIterator> chunk = parent->insertChunkAndSkip(id, 0);
    chunk->write(fields.bytes().data(), static_cast<int>(fields.bytes().size()));
    chunk.reset();
}

std::vector<uint8_t> readBody(chf::CChunkIterator* parent) {
    chf::Ref<chf::CChunkStream> body = parent->openChunkStream();
    std::vector<uint8_t> bytes(static_cast<size_t>(body->getSize()));
    body->read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

bool writeImage(ImageTracks& tracks, CImageFileOutput& out, CImageFileJob& job) {
    auto* stream = new CDescriptorStream(out.descriptor());
    chf::Ref<chf::IStream> held = chf::Ref<chf::IStream>::adopt(stream);
    chf::Ref<chf::CChunkFile> file = chf::createChunkFile(stream, kMagic);
    CFields disc;
    disc.i32(static_cast<int32_t>(kVersion));
    disc.i32(tracks.discType);
    disc.u8(tracks.closed ? 1 : 0);
    writeFields(file.get(), kDisc, disc);
    for (const ImageSession& session : tracks.sessions) {
        chf::Ref<chf::CChunkIterator> sess = file->insertChunkAndSkip(kSession, 0);
        CFields header;
        header.i64(session.startBlock);
        header.u8(session.recorded ? 1 : 0);
        writeFields(sess.get(), kSessionHeader, header);
        for (const ImageTrack& track : session.tracks) {
            chf::Ref<chf::CChunkIterator> trak = sess->insertChunkAndSkip(kTrack, 0);
            CFields info;
            info.i32(track.info.kind);
            info.i32(track.info.dataMode);
            info.i32(track.info.pregap);
            info.u8(track.info.control);
            info.i64(track.info.blocks);
            writeFields(trak.get(), kTrackHeader, info);
            chf::Ref<chf::CChunkIterator> data = trak->insertChunkAndSkip(kTrackData, 0);
            const uint32_t size = userBlockSize(track.info.kind);
            const bool ok =
                pullTrackBlocks(track, job, out.target(),
                                [&](const unsigned char* bytes, uint64_t count, uint64_t first) {
                                    data->seek(static_cast<int64_t>(first * size));
                                    data->write(bytes, static_cast<int>(count * size));
                                    return true;
                                });
            if (!ok) {
                return false;
            }
            data.reset();
            trak.reset();
        }
        sess.reset();
    }
    file.reset();
    return true;
}

}  // namespace

bool writeOwnImageFile(ISessionedDiscImage* image, const std::string& path, CImageFileJob& job) {
    ImageTracks tracks;
    if (!collectImageTracks(image, job, tracks)) {
        return false;
    }
    job.setTotal(tracks.totalBlocks());
    CImageFileOutput out;
    if (!out.open(path)) {
        return job.fail(kMessageFileIoError, path, out.error());
    }
    try {
        if (!writeImage(tracks, out, job)) {
            return false;
        }
    } catch (const chf::CChunkFileError& e) {
        return job.fail(kMessageFileIoError, path,
                        std::string("writing failed: ") + std::strerror(errno));
    }
    if (!out.commit()) {
        return job.fail(kMessageFileIoError, path, out.error());
    }
    job.finish();
    return true;
}

ISessionedDiscImage* loadOwnImageFile(const std::string& path, CImageFileJob& job,
                                      IMessageSink* sink) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        job.fail(kMessageFileIoError, path, std::strerror(errno));
        return nullptr;
    }
    FileDiscLayout layout;
    std::string problem;
    int32_t problemId = kMessageFileIoError;
    try {
        auto* stream = new CDescriptorStream(fd);
        chf::Ref<chf::IStream> held = chf::Ref<chf::IStream>::adopt(stream);
        if (stream->getSize() < 16) {
            throw chf::CChunkFileError(chf::CChunkFileError::kReadBeyondEnd);
        }
        char magic[8];
        stream->read(magic, 8);
        stream->seek(0);
        if (std::memcmp(magic, kMagic, 8) != 0) {
            problem = "the file is no disc image of this format";
        } else {
            chf::Ref<chf::CChunkFile> file = chf::openChunkFile(stream);
            bool sawDisc = false;
            while (problem.empty() && file->next()) {
                if (file->getChunkId() == kDisc) {
                    CFieldReader disc(readBody(file.get()));
                    const auto version = static_cast<uint32_t>(disc.i32());
                    layout.discType = disc.i32();
                    layout.closed = disc.u8() != 0;
                    sawDisc = disc.complete() && version == kVersion;
                    if (!sawDisc) {
                        problem = "disc image version " + std::to_string(version) +
                                  " is not read by this version";
                    }
                    continue;
                }
                if (file->getChunkId() != kSession) {
                    continue;
                }
                FileSessionLayout session;
                chf::Ref<chf::CChunkIterator> sess = file->openChunk();
                while (problem.empty() && sess->next()) {
                    if (sess->getChunkId() == kSessionHeader) {
                        CFieldReader header(readBody(sess.get()));
                        session.startBlock = header.i64();
                        session.recorded = header.u8() != 0;
                        continue;
                    }
                    if (sess->getChunkId() != kTrack) {
                        continue;
                    }
                    FileTrackLayout track;
                    bool sawHeader = false;
                    bool sawData = false;
                    chf::Ref<chf::CChunkIterator> trak = sess->openChunk();
                    while (trak->next()) {
                        if (trak->getChunkId() == kTrackHeader) {
                            CFieldReader info(readBody(trak.get()));
                            track.info.kind = info.i32();
                            track.info.dataMode = info.i32();
                            track.info.pregap = info.i32();
                            track.info.control = info.u8();
                            track.info.blocks = info.i64();
                            sawHeader = info.complete();
                        } else if (trak->getChunkId() == kTrackData) {
                            chf::Ref<chf::CChunkIterator> data = trak->openChunk();
                            track.offset = data->getBodyStart();
                            track.storedSize = userBlockSize(track.info.kind);
                            sawData =
                                sawHeader && track.storedSize != 0 &&
                                data->getSize() == track.info.blocks * int64_t{track.storedSize};
                        }
                    }
                    if (!sawHeader || userBlockSize(track.info.kind) == 0) {
                        problem = "a track has no valid description";
                        problemId = kMessageUnknownTrackType;
                    } else if (!sawData) {
                        problem = "a track's data is incomplete";
                        problemId = kMessageNotEnoughData;
                    }
                    track.path = path;
                    session.tracks.push_back(std::move(track));
                }
                layout.sessions.push_back(std::move(session));
            }
            if (problem.empty() && (!sawDisc || layout.sessions.empty())) {
                problem = "the disc image holds no sessions";
                problemId = kMessageNotEnoughData;
            }
        }
    } catch (const chf::CChunkFileError& e) {
        problem = "the file ends early or is damaged";
        problemId = kMessageNotEnoughData;
    }
    ::close(fd);
    if (!problem.empty()) {
        job.fail(problemId, path, problem);
        return nullptr;
    }
    return makeFileDiscImage(std::move(layout), sink);
}

}  // namespace vorx::engine
