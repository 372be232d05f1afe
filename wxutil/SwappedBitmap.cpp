/*
 * Moves a bitmap between memory and a framework stream as PNG, and encodes bytes as Base64.
 * swapOut writes a format tag and then the picture, and swapIn reads them back in the same order;
 * two small adapters let wx's image code work on framework streams. Apart from that,
 * streamToBase64 gathers a wx stream into one buffer and passes it to encodeBase64.
 */
#include "wxutil/SwappedBitmap.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include <wx/image.h>
#include <wx/imagpng.h>

#include "vanto/core/DataStreams.h"
#include "vanto/core/Exception.h"
#include "vanto/data/DataStream.h"

namespace wxutil {

namespace {

// swapOut writes this and swapIn compares it, so changing it makes data already swapped out
// unreadable.
const char* const kFormatTag = "png";
// wx hands buffers of any size; the framework streams take int counts.
constexpr size_t kLargestTransfer = INT_MAX;

// The lookup keeps the handler from being added twice. wx owns the handler once it is added.
void ensurePngHandler() {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) {
        wxImage::AddHandler(new wxPNGHandler);
    }
}

}  // namespace

size_t CSwappedBitmap::CwxOutStreamMapper::OnSysWrite(const void* buffer, size_t size) {
    const auto* bytes = static_cast<const char*>(buffer);
    // Buffers above INT_MAX go out in parts: 3,000,000,000 bytes become 2,147,483,647 and then
    // 852,516,353.
    for (size_t done = 0; done < size;) {
        const size_t part = std::min(size - done, kLargestTransfer);
        m_stream.write(bytes + done, static_cast<std::int32_t>(part));
        done += part;
    }
    return size;
}

// May deliver fewer bytes than asked for. A count of zero or less is taken as the end, and the
// error state must be set then so that wx sees it.
size_t CSwappedBitmap::CwxInStreamMapper::OnSysRead(void* buffer, size_t size) {
    const std::int32_t read =
        m_stream.read(buffer, static_cast<std::int32_t>(std::min(size, kLargestTransfer)));
    if (read <= 0) {
        m_lasterror = wxSTREAM_EOF;
        return 0;
    }
    return static_cast<size_t>(read);
}

CSwappedBitmap::CSwappedBitmap(std::unique_ptr<wxBitmap> bitmap) : m_bitmap(std::move(bitmap)) {}

// Needs a bitmap in memory. It is freed last, so when the PNG cannot be saved the exception leaves
// the picture usable.
void CSwappedBitmap::swapOut(vanto::IOutStream& out) {
    ensurePngHandler();
    const vanto::P<vanto::IOutStream> target(&out);
    const auto data = vanto::newObject<vanto::CDataOutStream>(target);
    data->writeString(vanto::String(kFormatTag));
    CwxOutStreamMapper png(out);
    if (!m_bitmap->ConvertToImage().SaveFile(png, "image/png")) {
        throw vanto::CError(vanto::String("could not swap out the bitmap"));
    }
    out.flush();
    m_bitmap.reset();
}

void CSwappedBitmap::swapIn(vanto::IInStream& in) {
    ensurePngHandler();
    const vanto::P<vanto::IInStream> source(&in);
    const auto data = vanto::newObject<vanto::CDataInStream>(source);
    if (data->readString() != vanto::String(kFormatTag)) {
        throw vanto::CError(vanto::String("could not restore instance. Unknown bitmap format"));
    }
    CwxInStreamMapper png(in);
    const wxImage image(png, "image/png");
    m_bitmap = std::make_unique<wxBitmap>(image);
}

// Packs three bytes at a time into 24 bits and reads them out as four six-bit digits, highest
// first.
char* encodeBase64(const void* bytes, std::size_t length) {
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Rounds up to whole digits: 1 byte gives 2, 2 bytes give 3, 3 bytes give 4. Zero bytes give
    // an empty string.
    const std::size_t count = (length * 8 + 5) / 6;
    char* text = static_cast<char*>(std::malloc(count + 1));
    if (text == nullptr) {
        return nullptr;
    }
    const auto* in = static_cast<const unsigned char*>(bytes);
    std::size_t at = 0;
    for (std::size_t i = 0; i < length; i += 3) {
        // Bytes past the end count as zero.
        const std::uint32_t group = std::uint32_t(in[i]) << 16 |
                                    (i + 1 < length ? std::uint32_t(in[i + 1]) << 8 : 0) |
                                    (i + 2 < length ? std::uint32_t(in[i + 2]) : 0);
        // The count cuts the last group short, which is what leaves out the padding. The single
        // byte 0x4D gives the digits 19 and 16, so the text is "TQ".
        for (int shift = 18; shift >= 0 && at < count; shift -= 6) {
            text[at++] = alphabet[(group >> shift) & 0x3f];
        }
    }
    text[count] = '\0';
    return text;
}

void streamToBase64(wxInputStream& stream, wxString& out) {
    out.clear();
    // The announced size is only a hint: a stream may deliver less per read, or more.
    std::vector<char> bytes;
    bytes.reserve(stream.GetSize() > 0 ? static_cast<std::size_t>(stream.GetSize()) : 0);
    char buffer[65536];
    while (!stream.Eof()) {
        stream.Read(buffer, sizeof buffer);
        const size_t read = stream.LastRead();
        // Ends the loop when a read brings nothing although the stream does not report its end.
        if (read == 0) {
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
    char* text = encodeBase64(bytes.data(), bytes.size());
    // If the encoder ran out of memory, the text stays empty as cleared above.
    if (text != nullptr) {
        out = wxString(text, *wxConvFileName);
        std::free(text);
    }
}

}  // namespace wxutil
