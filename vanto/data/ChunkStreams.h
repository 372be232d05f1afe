#pragma once

#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

// The chunk-file library: files made of nested, length-prefixed chunks that can be edited in
// place. It has its own reference-counted objects and its own byte streams.
namespace chf {

class IInterface {
public:
    virtual ~IInterface() = default;
};

// A byte stream with a position. read and write move exactly n bytes or raise; insertSpace
// and removeSpace open or close a gap at the position, moving everything after it.
class IStream : public IInterface {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    virtual std::int64_t getPosition() = 0;
    virtual std::int64_t getSize() = 0;
    virtual void seek(std::int64_t position) = 0;
    virtual void write(const void* buffer, int n) = 0;
    virtual void read(void* buffer, int n) = 0;
    virtual void insertSpace(std::int64_t count) = 0;
    virtual void removeSpace(std::int64_t count) = 0;
};

// The failure of every operation of this library; the code says what went wrong.
class CChunkFileError : public std::exception {
public:
    enum Code {
        kNotPossible = 0,    // the stream cannot do it, or a size did not come out as asked
        kSeekBeyondEnd = 2,  // a position outside the stream
        kReadBeyondEnd = 4,  // more bytes asked for than the stream or chunk holds
        kOutOfMemory = 5,    // memory could not be allocated
        kChunkTooLarge = 6,  // a stored length exceeds the chunk or file that holds it
    };
    explicit CChunkFileError(int code) : m_code(code) {}
    int code() const { return m_code; }
    const char* what() const noexcept override { return "chunk file error"; }

private:
    int m_code;
};

// Holds one reference of an object of this library (anything with addRef and release).
// A reference released by the destructor swallows errors of a length write-back; call reset
// to see them.
template <class T>
class Ref {
public:
    Ref() = default;
    // Takes over the reference that a new object starts with.
    static Ref adopt(T* object) {
        Ref r;
        r.m_p = object;
        return r;
    }
    explicit Ref(T* object) : m_p(object) {
        if (m_p) {
            m_p->addRef();
        }
    }
    Ref(const Ref& other) : Ref(other.m_p) {}
    Ref(Ref&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    template <class U>
    Ref(Ref<U>&& other) noexcept : m_p(other.detach()) {}
    Ref& operator=(Ref other) {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~Ref() {
        try {
            reset();
        } catch (...) {
        }
    }
    void reset() {
        if (T* p = std::exchange(m_p, nullptr)) {
            p->release();
        }
    }
    T* detach() { return std::exchange(m_p, nullptr); }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// Base of the concrete streams: reference counting and the moving of data for insertSpace
// and removeSpace through one 64 KiB scratch buffer.
class CBaseStream : public IStream {
public:
    CBaseStream() = default;
    CBaseStream(const CBaseStream&) = delete;
    CBaseStream& operator=(const CBaseStream&) = delete;

    void addRef() override;
    void release() override;
    // Grows the stream by count bytes at the position (the new bytes are zero); the position
    // stays. A count below 0 or a position beyond the end raises before anything changes.
    void insertSpace(std::int64_t count) override;
    // Removes count bytes at the position. A range beyond the end, or a stream that cannot
    // shrink, raises before anything moves.
    void removeSpace(std::int64_t count) override;

    virtual void truncate(std::int64_t newSize) = 0;
    virtual void extend(std::int64_t newSize) = 0;
    [[noreturn]] virtual void raise(int code);

protected:
    ~CBaseStream() override = default;
    // Whether truncate can work; removeSpace asks before it moves data.
    virtual bool canTruncate() const { return true; }

private:
    std::vector<std::uint8_t>& scratch();

    int m_refCount = 1;
    std::vector<std::uint8_t> m_scratch;
};

// A stream over a heap buffer that grows as it is written.
class CMemStream : public CBaseStream {
public:
    CMemStream() = default;
    explicit CMemStream(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    std::int64_t getPosition() override { return m_position; }
    std::int64_t getSize() override { return static_cast<std::int64_t>(m_bytes.size()); }
    void seek(std::int64_t position) override;
    void write(const void* buffer, int n) override;
    void read(void* buffer, int n) override;
    void truncate(std::int64_t newSize) override;
    void extend(std::int64_t newSize) override;

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    void resize(std::int64_t newSize);

    std::vector<std::uint8_t> m_bytes;
    std::int64_t m_position = 0;
};

}  // namespace chf
