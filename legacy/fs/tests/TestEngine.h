/*
 * Stands in for the engine's manager in tests, serving strings, streams and scratch buffers from
 * memory. Readable streams are views onto an immutable byte vector held through a shared pointer,
 * so the data lives as long as some view of it does, and each view keeps its own position. The
 * factory methods hand out raw pointers that carry a reference for the caller, while the free
 * helper functions wrap new objects in a Ref at once. The engine also records some of the calls
 * made to it, so that a test can inspect them afterwards.
 */
#pragma once
// A small engine manager for the file-system tests: text objects, memory, zero, part, joined
// and guarded streams and scratch buffers, all kept in memory.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Streams.h"
#include "vorx/Text.h"

namespace testengine {

inline std::u16string widen(const std::string& s) {
    std::u16string out;
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended: 0xE9 becomes
    // U+00E9, not U+FFE9. UTF-8 is not decoded, so a two-byte sequence gives two units.
    for (unsigned char c : s) {
        out.push_back(c);
    }
    return out;
}

inline std::string narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) {
        // Units from 256 up have no single-byte form here and become '?', so the result has as
        // many elements as the input.
        out.push_back(c < 256 ? static_cast<char>(c) : '?');
    }
    return out;
}

class Text : public vorx::CInterface_Impl<vorx::IString, vorx::kIdString> {
public:
    // The narrow copy is built from wide_, not from the moved-out parameter, which relies on wide_
    // being declared before narrow_.
    explicit Text(std::u16string wide) : wide_(std::move(wide)), narrow_(narrow(wide_)) {}
    int32_t GetLength() override { return static_cast<int32_t>(wide_.size()); }
    const char* GetText() override { return narrow_.c_str(); }
    const char16_t* GetWideText() override { return wide_.c_str(); }

private:
    std::u16string wide_;
    std::string narrow_;
};

inline vorx::Ref<vorx::IString> text(const std::string& s) {
    return vorx::Ref<vorx::IString>::adopt(new Text(widen(s)));
}
inline vorx::Ref<vorx::IString> wtext(const std::u16string& s) {
    return vorx::Ref<vorx::IString>::adopt(new Text(s));
}

// A stream over bytes it shares; optionally fails every read.
class BytesStream : public vorx::CInterface_Impl<vorx::IReadStream, vorx::kIdReadStream> {
public:
    BytesStream(std::shared_ptr<const std::vector<unsigned char>> data, uint64_t offset,
                uint64_t size, bool zeros = false)
        : data_(std::move(data)), offset_(offset), size_(size), zeros_(zeros) {}
    uint32_t Read(void* buffer, uint32_t length) override {
        // Read and Skip never move pos_ past size_, so this subtraction cannot wrap; at the end it
        // gives 0.
        const uint64_t n = std::min<uint64_t>(length, size_ - pos_);
        for (uint64_t i = 0; i < n; ++i) {
            const uint64_t at = offset_ + pos_ + i;
            // The index is absolute in the shared vector: with offset 4 and position 2 the first
            // byte comes from index 6. With the zeros flag, without data or beyond the vector's
            // end, the byte is 0 and still counts as read.
            static_cast<unsigned char*>(buffer)[i] =
                (zeros_ || !data_ || at >= data_->size()) ? 0 : (*data_)[at];
        }
        pos_ += n;
        return static_cast<uint32_t>(n);
    }
    bool IsEnd() override { return pos_ >= size_; }
    bool HasFailed() override { return false; }
    uint64_t GetPosition() override { return pos_; }
    bool ReadExact(void* buffer, uint32_t length) override {
        // The length is tested before reading, so a request that does not fit leaves both the
        // buffer and the position untouched.
        return pos_ + length <= size_ && Read(buffer, length) == length;
    }
    bool Skip(uint32_t length) override {
        if (pos_ + length > size_) {
            return false;
        }
        pos_ += length;
        return true;
    }
    uint64_t GetSize() override { return size_; }
    bool Rewind() override {
        pos_ = 0;
        return true;
    }

private:
    std::shared_ptr<const std::vector<unsigned char>> data_;
    uint64_t offset_;
    uint64_t size_;
    bool zeros_;
    uint64_t pos_ = 0;
};

inline vorx::Ref<vorx::IReadStream> bytes(std::vector<unsigned char> data) {
    auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(data));
    // Taken from the shared vector because data has already been moved from.
    const uint64_t size = shared->size();
    return vorx::Ref<vorx::IReadStream>::adopt(new BytesStream(shared, 0, size));
}

class Scratch : public vorx::CInterface_Impl<vorx::IScratchBuffer, 20001> {
public:
    // The vector zero-fills the buffer and is not resized later, so the pointer from GetData stays
    // valid for the object's life.
    explicit Scratch(uint32_t size) : data_(size) {}
    void* GetData() override { return data_.data(); }
    uint32_t GetSize() override { return static_cast<uint32_t>(data_.size()); }

private:
    std::vector<unsigned char> data_;
};

// Reads a whole stream from its start.
inline std::vector<unsigned char> readAll(vorx::IReadStream* s) {
    std::vector<unsigned char> out;
    // A null stream or a failed rewind gives the same empty result as an empty stream. Otherwise
    // the stream is left at its end.
    if (!s || !s->Rewind()) {
        return out;
    }
    unsigned char buf[4096];
    while (uint32_t n = s->Read(buf, sizeof buf)) {
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

class Engine : public vorx::CInterface_Impl<vorx::IManager, 20002> {
public:
    vorx::IString* CreateStringA(const char* t, int32_t length) override {
        // A negative length means zero-terminated text; any other length is taken literally, so
        // embedded zeros are kept.
        std::string s = length < 0 ? std::string(t) : std::string(t, static_cast<size_t>(length));
        return new Text(widen(s));
    }
    vorx::IString* CreateString(const char16_t* t, int32_t length) override {
        return new Text(length < 0 ? std::u16string(t)
                                   : std::u16string(t, static_cast<size_t>(length)));
    }
    vorx::IString* CreateText(const char16_t* t, int32_t length) override {
        return CreateString(t, length);
    }
    vorx::IReadStream* CreatePartStream(vorx::IReadStream* stream, uint64_t offset,
                                        uint64_t length) override {
        // Counted before the range check, so refused requests are included.
        ++partStreams;
        // The part is copied out of the stream, which must hold it.
        auto all = readAll(stream);
        // Testing offset first keeps the subtraction from wrapping, and no sum of offset and
        // length can overflow. For 10 bytes and offset 4, length 6 passes and 7 gives null.
        if (offset > all.size() || length > all.size() - offset) {
            return nullptr;
        }
        auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(all));
        return new BytesStream(shared, offset, length);
    }
    vorx::IReadStream* CreateMemoryStream(const void* buffer, uint64_t size,
                                          vorx::IMessageSink*) override {
        auto p = static_cast<const unsigned char*>(buffer);
        // The bytes are copied, so the caller may free or change its buffer afterwards.
        auto shared = std::make_shared<const std::vector<unsigned char>>(p, p + size);
        return new BytesStream(shared, 0, size);
    }
    vorx::IReadStream* CreatePaddingStream(uint64_t size, vorx::IMessageSink*) override {
        // No storage is allocated for the size, so even a very large padding stream costs nothing.
        return new BytesStream(nullptr, 0, size, true);
    }
    vorx::IReadStream* CreateBlockStreamReader(vorx::IBlockReadStream*, uint32_t,
                                               vorx::IMessageSink*) override {
        return nullptr;
    }
    vorx::IReadStream* CreateJoinedStream(vorx::IReadStream* const*, uint32_t,
                                          vorx::IMessageSink*) override {
        return nullptr;
    }
    vorx::IReadStream* CreateBufferStream(void*, uint64_t, vorx::ReleaseBufferRoutine) override {
        return nullptr;
    }
    vorx::IScratchBuffer* CreateScratchBuffer(uint32_t size) override { return new Scratch(size); }
    vorx::IReadStream* CreateDeferredStream(vorx::MakeStreamCallback, vorx::ReleaseStreamCallback,
                                            void*, uint64_t) override {
        return nullptr;
    }
    vorx::IReadStream* CreateGuardedStream(vorx::IReadStream* stream, vorx::IReadStream*,
                                           int32_t mode) override {
        lastGuardMode = mode;
        // The same stream is returned, so it needs a second reference for the caller to release;
        // position is shared with the original.
        stream->AddRef();
        return stream;
    }

    int32_t lastGuardMode = 0;
    int32_t partStreams = 0;
};

// Each call makes a separate engine with its counters at zero; the concrete type is returned so
// that tests can read them.
inline vorx::Ref<Engine> engine() { return vorx::Ref<Engine>::adopt(new Engine); }

}  // namespace testengine
