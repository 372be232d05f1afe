/*
 * Declares the interfaces through which callers drive a codec, and their zlib and xor
 * implementations. A run starts with init(); the caller then hands over input whenever
 * needsInput() is true and pulls output with compress() or decompress(). On the compressing side
 * requestFinish() comes after the last input, followed by more compress() calls until the output
 * is drained. Requests only set flags that later calls act on. Input buffers are borrowed, not
 * copied.
 */
#pragma once
// Compressors turn a run's input into one zlib stream ("zlib") or the xor chain used when
// compression is off ("xor"); decompressors reverse them. Plain single-owner objects, one
// thread at a time; errors are CError codes 11 to 13.

#include <zlib.h>

#include <cstdint>

namespace zubarc {

// The length methods let a caller size its buffers beforehand: one bounds the output for a given
// input, the other says how much input fits a given room. getOutputLength() gives a real value
// only if isOutputLengthExact() is true, and -1 otherwise.
class ICompressor {
public:
    virtual ~ICompressor() = default;
    virtual const char* getName() const = 0;
    virtual std::int64_t getMaxOutputLength(std::int64_t input) const = 0;
    virtual std::int64_t getMaxInputLength(std::int64_t outputRoom) const = 0;
    virtual bool isOutputLengthExact() const = 0;
    virtual std::int64_t getOutputLength(std::int64_t input) const = 0;
    virtual void init() = 0;
    virtual bool needsInput() const = 0;
    // Replaces the current input instead of adding to it, so call it only when needsInput() is
    // true, or unread bytes are lost.
    virtual void setInput(const void* buffer, std::int32_t length) = 0;
    virtual std::int32_t compress(void* out, std::int32_t room) = 0;
    virtual void requestSyncFlush() = 0;
    virtual void requestFinish() = 0;
    // True from the request onwards, so it does not show that the last output has been fetched.
    virtual bool isFinishing() const = 0;
    virtual void end() = 0;
};

class IDecompressor {
public:
    virtual ~IDecompressor() = default;
    virtual const char* getName() const = 0;
    virtual void init() = 0;
    virtual void end() = 0;
    virtual bool needsInput() const = 0;
    virtual void setInput(const void* buffer, std::int32_t length) = 0;
    virtual std::int32_t decompress(void* out, std::int32_t room) = 0;
    virtual void requestFinish() = 0;
    virtual bool isFinishing() const = 0;
    // For zlib this releases the stream, and init() must run before the next decompress(). For
    // xor, end() is init(), so the object is ready at once.
    virtual void reset() { end(); }
};

// zlib's worst case for n input bytes, applied in slices of 2^31-1 bytes.
std::int64_t zlibBound(std::int64_t input);

class CZLibCompressor : public ICompressor {
public:
    ~CZLibCompressor() override;
    const char* getName() const override { return "zlib"; }
    std::int64_t getMaxOutputLength(std::int64_t input) const override { return zlibBound(input); }
    std::int64_t getMaxInputLength(std::int64_t outputRoom) const override;
    bool isOutputLengthExact() const override { return false; }
    std::int64_t getOutputLength(std::int64_t) const override { return -1; }
    void init() override;
    bool needsInput() const override;
    void setInput(const void* buffer, std::int32_t length) override;
    std::int32_t compress(void* out, std::int32_t room) override;
    void requestSyncFlush() override { m_flushPending = true; }
    void requestFinish() override { m_finishPending = true; }
    bool isFinishing() const override { return m_finishPending || m_ended; }
    void end() override;

private:
    z_stream m_z{};
    // True between a successful init() and end(). It keeps the stream from being released twice,
    // or used before its setup.
    bool m_running = false;
    // Stays set over several compress() calls until the flush has been written out completely.
    bool m_flushPending = false;
    bool m_finishPending = false;
    bool m_ended = false;
};

// Start value of the xor chain: every run and every decompressor begins with it.
constexpr std::uint8_t kXorStart = 0x5A;

// Output is as long as input, so both length bounds are the input value itself and 1000 bytes in
// give 1000 bytes out.
class CXorCompressor : public ICompressor {
public:
    const char* getName() const override { return "xor"; }
    std::int64_t getMaxOutputLength(std::int64_t input) const override { return input; }
    std::int64_t getMaxInputLength(std::int64_t outputRoom) const override { return outputRoom; }
    bool isOutputLengthExact() const override { return true; }
    std::int64_t getOutputLength(std::int64_t input) const override { return input; }
    void init() override;
    bool needsInput() const override { return !m_finishing && m_left == 0; }
    void setInput(const void* buffer, std::int32_t length) override;
    std::int32_t compress(void* out, std::int32_t room) override;
    // Nothing to do: every input byte yields its output byte in the same call, so no data is held
    // back.
    void requestSyncFlush() override {}
    void requestFinish() override { m_finishing = true; }
    bool isFinishing() const override { return m_finishing || m_ended; }
    void end() override { init(); }

private:
    const std::uint8_t* m_input = nullptr;
    // Unread bytes at m_input; the pointer moves forward as this count falls.
    std::int32_t m_left = 0;
    std::uint8_t m_chain = kXorStart;
    bool m_finishing = false;
    bool m_ended = false;
};

class CZLibDecompressor : public IDecompressor {
public:
    ~CZLibDecompressor() override;
    const char* getName() const override { return "zlib"; }
    void init() override;
    void end() override;
    // Stays true after requestFinish() as long as the stream has not ended, since the compressed
    // data may still be incomplete.
    bool needsInput() const override { return !m_ended && m_z.avail_in == 0; }
    void setInput(const void* buffer, std::int32_t length) override;
    std::int32_t decompress(void* out, std::int32_t room) override;
    void requestFinish() override { m_finishPending = true; }
    bool isFinishing() const override { return m_finishPending || m_ended; }

private:
    z_stream m_z{};
    bool m_running = false;
    bool m_finishPending = false;
    // Set when zlib reports the end of its stream, not by the caller's finish request.
    bool m_ended = false;
};

class CXorDecompressor : public IDecompressor {
public:
    const char* getName() const override { return "xor"; }
    void init() override;
    void end() override { init(); }
    bool needsInput() const override { return m_left == 0; }
    void setInput(const void* buffer, std::int32_t length) override;
    std::int32_t decompress(void* out, std::int32_t room) override;
    // Only recorded for isFinishing(); decoding does not depend on it, as the xor data has no end
    // mark.
    void requestFinish() override { m_finishing = true; }
    bool isFinishing() const override { return m_finishing; }

private:
    const std::uint8_t* m_input = nullptr;
    std::int32_t m_left = 0;
    std::uint8_t m_chain = kXorStart;
    bool m_finishing = false;
};

}  // namespace zubarc
