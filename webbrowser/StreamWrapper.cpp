#include "webbrowser/StreamWrapper.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

namespace webbrowser::win32 {

using html::win32::E_NOINTERFACE;
using html::win32::E_NOTIMPL;
using html::win32::E_POINTER;
using html::win32::S_OK;

CIStreamWrapper::CIStreamWrapper(const vanto::P<vanto::IInStream>& stream) : m_stream(stream) {}

CIStreamWrapper::~CIStreamWrapper() {
    if (m_stream && !m_stream->isClosed()) {
        m_stream->close();
    }
}

HRESULT CIStreamWrapper::QueryInterface(const IID& iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == html::win32::IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream) {
        *object = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

std::uint32_t CIStreamWrapper::AddRef() {
    return m_count.fetch_add(1) + 1;
}

std::uint32_t CIStreamWrapper::Release() {
    const std::uint32_t count = m_count.fetch_sub(1) - 1;
    if (count == 0) {
        delete this;
    }
    return count;
}

HRESULT CIStreamWrapper::Read(void* buffer, std::uint32_t size, std::uint32_t* read) {
    std::int32_t done = 0;
    if (m_stream && size > 0 && buffer != nullptr) {
        const auto count = static_cast<std::int32_t>(
            std::min<std::uint32_t>(size, std::numeric_limits<std::int32_t>::max()));
        done = m_stream->readImmediate(buffer, count);
        // The engine takes 0 bytes for the end: a stream that has nothing yet is waited for.
        if (done == 0 && !m_stream->isEndOfStream()) {
            done = m_stream->read(buffer, count);
        }
    }
    if (read != nullptr) {
        *read = static_cast<std::uint32_t>(std::max(done, 0));
    }
    return S_OK;
}

HRESULT CIStreamWrapper::Write(const void*, std::uint32_t, std::uint32_t*) {
    return E_NOTIMPL;
}
HRESULT CIStreamWrapper::Seek(std::int64_t, std::uint32_t, std::uint64_t*) {
    return E_NOTIMPL;
}
HRESULT CIStreamWrapper::SetSize(std::uint64_t) {
    return E_NOTIMPL;
}
HRESULT CIStreamWrapper::CopyTo(IStream*, std::uint64_t, std::uint64_t*, std::uint64_t*) {
    return E_NOTIMPL;
}
HRESULT CIStreamWrapper::Commit(std::uint32_t) {
    return E_NOTIMPL;
}
HRESULT CIStreamWrapper::Revert() {
    return E_NOTIMPL;
}
HRESULT CIStreamWrapper::LockRegion(std::uint64_t, std::uint64_t, std::uint32_t) {
    return E_NOTIMPL;
}
HRESULT CIStreamWrapper::UnlockRegion(std::uint64_t, std::uint64_t, std::uint32_t) {
    return E_NOTIMPL;
}
HRESULT CIStreamWrapper::Stat(STATSTG*, std::uint32_t) {
    return E_NOTIMPL;
}
HRESULT CIStreamWrapper::Clone(IStream**) {
    return E_NOTIMPL;
}

std::string declaredCharset(const std::string& page) {
    constexpr std::size_t kPrescan = 1024;
    std::string start = page.substr(0, kPrescan);
    std::transform(start.begin(), start.end(), start.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    const std::string marker = "charset=";
    for (std::size_t at = start.find(marker); at != std::string::npos;
         at = start.find(marker, at + 1)) {
        // Only inside a meta element.
        const std::size_t tag = start.rfind('<', at);
        if (tag == std::string::npos || start.compare(tag, 5, "<meta") != 0 ||
            start.find('>', tag) < at) {
            continue;
        }
        std::size_t begin = at + marker.size();
        while (begin < start.size() && (start[begin] == '"' || start[begin] == '\'')) {
            ++begin;
        }
        std::size_t end = begin;
        while (end < start.size() &&
               (std::isalnum(static_cast<unsigned char>(start[end])) != 0 ||
                std::string_view("-_.:").find(start[end]) != std::string_view::npos)) {
            ++end;
        }
        if (end > begin) {
            return page.substr(begin, end - begin);
        }
    }
    return "UTF-8";
}

std::string readWholeStream(ISequentialStream& stream) {
    constexpr std::uint32_t kChunk = 16384;
    std::string bytes;
    char buffer[kChunk];
    for (;;) {
        std::uint32_t read = 0;
        if (!html::win32::succeeded(stream.Read(buffer, kChunk, &read)) || read == 0) {
            return bytes;
        }
        bytes.append(buffer, read);
    }
}

}  // namespace webbrowser::win32
