#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "html/win32/Dispatch.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Stream.h"

namespace webbrowser::win32 {

using html::win32::HRESULT;
using html::win32::IID;

inline constexpr IID IID_ISequentialStream = {
    0x7d3a1c00, 0x5b1e, 0x4c1a, {0x9a, 0, 0, 0, 0, 0, 0x10, 1}};
inline constexpr IID IID_IStream = {0x7d3a1c00, 0x5b1e, 0x4c1a, {0x9a, 0, 0, 0, 0, 0, 0x10, 2}};

struct STATSTG;

// A stream of bytes read in order.
class ISequentialStream : public html::win32::IUnknown {
public:
    // Up to size bytes; the count read goes to read when it is given. 0 bytes: the end.
    virtual HRESULT Read(void* buffer, std::uint32_t size, std::uint32_t* read) = 0;
    virtual HRESULT Write(const void* buffer, std::uint32_t size, std::uint32_t* written) = 0;

protected:
    ~ISequentialStream() = default;
};

class IStream : public ISequentialStream {
public:
    virtual HRESULT Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* position) = 0;
    virtual HRESULT SetSize(std::uint64_t size) = 0;
    virtual HRESULT CopyTo(IStream* target, std::uint64_t size, std::uint64_t* read,
                           std::uint64_t* written) = 0;
    virtual HRESULT Commit(std::uint32_t flags) = 0;
    virtual HRESULT Revert() = 0;
    virtual HRESULT LockRegion(std::uint64_t offset, std::uint64_t size, std::uint32_t kind) = 0;
    virtual HRESULT UnlockRegion(std::uint64_t offset, std::uint64_t size, std::uint32_t kind) = 0;
    virtual HRESULT Stat(STATSTG* statistics, std::uint32_t flags) = 0;
    virtual HRESULT Clone(IStream** copy) = 0;

protected:
    ~IStream() = default;
};

// The program's input stream as the read-only stream over which a page's HTML goes to the
// browser engine. It holds the stream and closes it when it goes (the last Release). Only
// Read works; everything else answers E_NOTIMPL. Counts are atomic; one reader at a time.
class CIStreamWrapper final : public IStream {
public:
    // The wrapper starts with one reference, the caller's.
    explicit CIStreamWrapper(const vanto::P<vanto::IInStream>& stream);
    CIStreamWrapper(const CIStreamWrapper&) = delete;
    CIStreamWrapper& operator=(const CIStreamWrapper&) = delete;

    HRESULT QueryInterface(const IID& iid, void** object) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    // What the stream delivers at once; when that is nothing before its end, what it delivers
    // next (a stream still being filled loses nothing). Always S_OK.
    HRESULT Read(void* buffer, std::uint32_t size, std::uint32_t* read) override;
    HRESULT Write(const void* buffer, std::uint32_t size, std::uint32_t* written) override;
    HRESULT Seek(std::int64_t move, std::uint32_t origin, std::uint64_t* position) override;
    HRESULT SetSize(std::uint64_t size) override;
    HRESULT CopyTo(IStream* target, std::uint64_t size, std::uint64_t* read,
                   std::uint64_t* written) override;
    HRESULT Commit(std::uint32_t flags) override;
    HRESULT Revert() override;
    HRESULT LockRegion(std::uint64_t offset, std::uint64_t size, std::uint32_t kind) override;
    HRESULT UnlockRegion(std::uint64_t offset, std::uint64_t size, std::uint32_t kind) override;
    HRESULT Stat(STATSTG* statistics, std::uint32_t flags) override;
    HRESULT Clone(IStream** copy) override;

private:
    ~CIStreamWrapper();

    vanto::P<vanto::IInStream> m_stream;
    std::atomic<std::uint32_t> m_count{1};
};

// The charset an HTML page declares in its first 1024 bytes ("charset=" of a meta element,
// quoted or not), as written; "UTF-8" when it declares none.
std::string declaredCharset(const std::string& page);

// Every byte the stream gives, read in chunks until it gives none.
std::string readWholeStream(ISequentialStream& stream);

}  // namespace webbrowser::win32
