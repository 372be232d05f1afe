#pragma once
// The chunk-file library's stream over an open file descriptor, for the image and project
// files kept as chunk files.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "vanto/data/ChunkFile.h"

namespace vorx::engine {

// Little-endian fields of a chunk body, written and read in order; a reader that runs past
// the body reads zeros and is no longer complete.
class CChunkFields {
public:
    void u8(uint8_t v) { bytes_.push_back(v); }
    void i32(int32_t v) { put(static_cast<uint64_t>(static_cast<uint32_t>(v)), 4); }
    void i64(int64_t v) { put(static_cast<uint64_t>(v), 8); }
    // A count of UTF-16 units, then the units.
    void text(const std::u16string& s) {
        put(s.size(), 4);
        for (const char16_t c : s) {
            put(c, 2);
        }
    }
    // The bytes as they stand.
    void raw(const std::vector<uint8_t>& data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    void put(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) {
            bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    }
    std::vector<uint8_t> bytes_;
};

class CChunkFieldReader {
public:
    explicit CChunkFieldReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint8_t u8() { return static_cast<uint8_t>(get(1)); }
    int32_t i32() { return static_cast<int32_t>(static_cast<uint32_t>(get(4))); }
    int64_t i64() { return static_cast<int64_t>(get(8)); }
    std::u16string text() {
        const uint64_t n = get(4);
        if (n * 2 > bytes_.size() - std::min(at_, bytes_.size())) {
            short_ = true;
            return std::u16string();
        }
        std::u16string s;
        for (uint64_t i = 0; i < n; ++i) {
            s.push_back(static_cast<char16_t>(get(2)));
        }
        return s;
    }
    // The next n bytes as they stand; empty (and incomplete) when fewer are left.
    std::vector<uint8_t> raw(uint64_t n) {
        const size_t at = std::min(at_, bytes_.size());
        if (n > bytes_.size() - at) {
            short_ = true;
            return {};
        }
        std::vector<uint8_t> data(bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                                  bytes_.begin() + static_cast<std::ptrdiff_t>(at + n));
        at_ = at + n;
        return data;
    }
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
class CImageFileChunkStream final : public chf::CBaseStream {
public:
    explicit CImageFileChunkStream(int fd) : fd_(fd) {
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

// Appends a chunk of id holding fields to parent.
inline void writeFieldChunk(chf::CChunkIterator* parent, int id, const CChunkFields& fields) {
    chf::Ref<chf::CChunkIterator> chunk = parent->insertChunkAndSkip(id, 0);
    chunk->write(fields.bytes().data(), static_cast<int>(fields.bytes().size()));
    chunk.reset();
}

// The body of parent's current chunk.
inline std::vector<uint8_t> readChunkBody(chf::CChunkIterator* parent) {
    chf::Ref<chf::CChunkStream> body = parent->openChunkStream();
    std::vector<uint8_t> bytes(static_cast<size_t>(body->getSize()));
    body->read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

}  // namespace vorx::engine
