#pragma once

#include <cstddef>
#include <memory>

#include <wx/bitmap.h>
#include <wx/stream.h>

#include "vanto/core/Object.h"
#include "vanto/data/DynamicMemoryObjectSwapper.h"
#include "vanto/data/Stream.h"

namespace wxutil {

// A bitmap that the framework's memory-object swapper may write out and free while it is not
// needed: swapped out it is the tag "png" (a data-stream text) followed by a PNG file. Owns its
// bitmap. Used on the swapper's thread; no lock of its own. swapIn raises vanto::CError for a
// tag other than "png".
class CSwappedBitmap : public vanto::CObject, public vanto::IDynamicMemoryObject {
public:
    // wx image output into a framework stream.
    class CwxOutStreamMapper : public wxOutputStream {
    public:
        explicit CwxOutStreamMapper(vanto::IOutStream& stream) : m_stream(stream) {}

    protected:
        size_t OnSysWrite(const void* buffer, size_t size) override;

    private:
        vanto::IOutStream& m_stream;
    };

    // wx image input from a framework stream; its end is the framework stream's end.
    class CwxInStreamMapper : public wxInputStream {
    public:
        explicit CwxInStreamMapper(vanto::IInStream& stream) : m_stream(stream) {}

    protected:
        size_t OnSysRead(void* buffer, size_t size) override;

    private:
        vanto::IInStream& m_stream;
    };

    explicit CSwappedBitmap(std::unique_ptr<wxBitmap> bitmap);

    void swapOut(vanto::IOutStream& out) override;
    void swapIn(vanto::IInStream& in) override;
    // The picture while it is in memory; null while it is swapped out.
    const wxBitmap* getBitmap() const { return m_bitmap.get(); }

private:
    std::unique_ptr<wxBitmap> m_bitmap;
};

// Standard Base64 of the bytes without "=" padding, in a zero-terminated string from malloc
// that the caller frees; null when memory runs out.
char* encodeBase64(const void* bytes, std::size_t length);
// The whole rest of the stream, read to its end whatever size it announced, as Base64 text.
void streamToBase64(wxInputStream& stream, wxString& out);

}  // namespace wxutil
