#include "filetag/RIFFTag.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>

#include "vanto/core/Errors.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/FileFormatError.h"
#include "vanto/data/FileReplacement.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/data/StreamFactory.h"

namespace filetag::rifftag {

namespace {

constexpr std::size_t kHeaderSize = 12;  // "RIFF", size, "WAVE"
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kInfoStart = 12;  // "LIST", size, "INFO"
constexpr std::int32_t kCopyBlock = 65536;

using Id = std::array<char, 4>;

std::uint32_t readLE32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void writeLE32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

bool sameId(const std::uint8_t* p, const char* id) {
    return std::memcmp(p, id, 4) == 0;
}

bool sameIdIgnoringCase(const std::uint8_t* p, const char* id) {
    for (int i = 0; i < 4; ++i) {
        if (std::toupper(p[i]) != id[i]) {
            return false;
        }
    }
    return true;
}

// RIFF data is word aligned: an odd size is followed by one pad byte.
std::uint64_t padded(std::uint64_t size) {
    return size + (size & 1);
}

void checkHeader(const std::uint8_t* header, const vanto::IURI& uri) {
    if (!sameIdIgnoringCase(header, "RIFF") || !sameIdIgnoringCase(header + 8, "WAVE")) {
        throw vanto::CFileFormatNotSupportedError(&uri);
    }
}

// Where an entry's data lies in the INFO buffer: [data, data + size) cut to the buffer end, and
// where the next entry starts.
struct SEntry {
    std::size_t header;
    std::size_t data;
    std::size_t size;
    std::size_t next;
};

std::optional<SEntry> findEntry(const std::vector<std::uint8_t>& info, const char* id) {
    if (info.size() < kInfoStart + kChunkHeaderSize) {
        return std::nullopt;
    }
    std::size_t at = kInfoStart;
    while (at + kChunkHeaderSize <= info.size()) {
        const std::uint64_t size = readLE32(&info[at + 4]);
        const std::size_t data = at + kChunkHeaderSize;
        const std::size_t end =
            static_cast<std::size_t>(std::min<std::uint64_t>(data + size, info.size()));
        const std::size_t next =
            static_cast<std::size_t>(std::min<std::uint64_t>(data + padded(size), info.size()));
        if (sameId(&info[at], id)) {
            return SEntry{at, data, end - data, next};
        }
        at = next;
    }
    return std::nullopt;
}

// One chunk of the file as save finds it.
struct SChunk {
    std::uint8_t header[kChunkHeaderSize];
    std::int64_t offset;  // of the chunk header
    std::uint64_t size;   // data bytes the file holds, pad byte not counted
    bool cutShort;        // the header claims more than the file holds
    bool info;            // the LIST/INFO chunk, which save replaces
};

// The chunks after the file header, and whether anything but whole chunks follows them.
struct SLayout {
    std::vector<SChunk> chunks;
    bool trailingBytes = false;  // fewer bytes than a chunk header after the last chunk
};

// Reads the chunk list through any seekable stream that reads.
template <class Stream>
SLayout scanChunks(Stream& in, std::int64_t fileSize) {
    SLayout layout;
    std::int64_t position = kHeaderSize;
    while (position + static_cast<std::int64_t>(kChunkHeaderSize) <= fileSize) {
        SChunk chunk{};
        chunk.offset = position;
        in.seek(position);
        in.readFully(chunk.header, kChunkHeaderSize);
        const std::uint64_t declared = readLE32(chunk.header + 4);
        // A last chunk cut short keeps the bytes the file has.
        chunk.size = std::min<std::uint64_t>(declared, fileSize - position - kChunkHeaderSize);
        chunk.cutShort = chunk.size < declared;
        if (sameId(chunk.header, "LIST") && chunk.size >= 4) {
            std::uint8_t type[4];
            in.readFully(type, 4);
            chunk.info = sameId(type, "INFO");
        }
        layout.chunks.push_back(chunk);
        position += static_cast<std::int64_t>(kChunkHeaderSize + padded(chunk.size));
    }
    layout.trailingBytes = position < fileSize;
    return layout;
}

}  // namespace

CRIFFTag::CRIFFTag(const vanto::IURI& uri) : m_uri(uri.clone()) {}

void CRIFFTag::open() {
    if (m_open) {
        return;
    }
    const P<vanto::IInStream> in = vanto::getStreamManager()->createInStream(*m_uri, 1);
    const std::int64_t fileSize = in->getSize();
    std::uint8_t header[kHeaderSize];
    in->readFully(header, kHeaderSize);
    checkHeader(header, *m_uri);
    std::vector<std::uint8_t> info;
    std::int64_t position = kHeaderSize;
    try {
        while (!in->isEndOfStream()) {
            std::uint8_t chunk[kChunkHeaderSize];
            in->readFully(chunk, kChunkHeaderSize);
            position += kChunkHeaderSize;
            const std::uint32_t size = readLE32(chunk + 4);
            if (!sameId(chunk, "LIST") || size < 4) {
                // Chunks are skipped with their pad byte; skipping runs in int32 steps.
                std::uint64_t left = padded(size);
                position += static_cast<std::int64_t>(left);
                while (left > 0) {
                    const auto step =
                        static_cast<std::int32_t>(std::min<std::uint64_t>(left, 1u << 30));
                    in->skipFully(step);
                    left -= static_cast<std::uint64_t>(step);
                }
                continue;
            }
            std::uint8_t type[4];
            in->readFully(type, 4);
            position += 4;
            if (!sameId(type, "INFO")) {
                // The list's own chunks follow: an INFO list nested in it is found too.
                continue;
            }
            // The size comes from the file: never trust it beyond what the file holds.
            if (fileSize >= 0 && static_cast<std::int64_t>(size) - 4 > fileSize - position) {
                break;
            }
            info.resize(kChunkHeaderSize + size);
            std::memcpy(info.data(), chunk, kChunkHeaderSize);
            std::memcpy(info.data() + kChunkHeaderSize, type, 4);
            in->readFully(info.data() + kInfoStart, static_cast<std::int32_t>(size - 4));
            break;
        }
    } catch (const vanto::CEndOfStreamError&) {
        info.clear();
    }
    in->close();
    m_info = std::move(info);
    m_open = true;
    m_modified = false;
}

void CRIFFTag::close() {
    m_info.clear();
    m_info.shrink_to_fit();
    m_open = false;
}

String CRIFFTag::entry(const char* id) const {
    const std::optional<SEntry> found = findEntry(m_info, id);
    if (!found) {
        return String();
    }
    std::size_t size = found->size;
    if (size > 0 && m_info[found->data + size - 1] == 0) {
        --size;
    }
    return String::fromLatin1(reinterpret_cast<const char*>(m_info.data() + found->data),
                              static_cast<std::int32_t>(size));
}

void CRIFFTag::setEntry(const char* id, const String& value) {
    if (!m_open) {
        return;
    }
    if (m_info.empty()) {
        m_info = {'L', 'I', 'S', 'T', 4, 0, 0, 0, 'I', 'N', 'F', 'O'};
    }
    // Latin-1: characters beyond it have no byte and are written as "?".
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(value.getLength()) + 2);
    for (std::int32_t i = 0; i < value.getLength(); ++i) {
        const std::uint32_t c = value->charAt(i);
        data.push_back(c < 256 ? static_cast<std::uint8_t>(c) : '?');
    }
    data.push_back(0);
    const std::uint32_t size = static_cast<std::uint32_t>(data.size());
    if (data.size() & 1) {
        data.push_back(0);
    }
    if (const std::optional<SEntry> found = findEntry(m_info, id)) {
        m_info.erase(m_info.begin() + static_cast<std::ptrdiff_t>(found->data),
                     m_info.begin() + static_cast<std::ptrdiff_t>(found->next));
        m_info.insert(m_info.begin() + static_cast<std::ptrdiff_t>(found->data), data.begin(),
                      data.end());
        writeLE32(&m_info[found->header + 4], size);
    } else {
        // A last entry cut short by the chunk's end gets its pad byte back first.
        if ((m_info.size() - kChunkHeaderSize) & 1) {
            m_info.push_back(0);
        }
        std::uint8_t header[kChunkHeaderSize];
        std::memcpy(header, id, 4);
        writeLE32(header + 4, size);
        m_info.insert(m_info.end(), header, header + kChunkHeaderSize);
        m_info.insert(m_info.end(), data.begin(), data.end());
    }
    m_modified = true;
}

void CRIFFTag::save() {
    if (!m_modified) {
        return;
    }
    std::vector<std::uint8_t> info = m_info;
    writeLE32(&info[4], static_cast<std::uint32_t>(info.size() - kChunkHeaderSize));
    if (info.size() & 1) {
        info.push_back(0);
    }
    // The file is rewritten beside itself and moved over it, so that it is whole, old or new,
    // at every moment: also a process that dies while it writes leaves no torn chunk.
    saveThrough(*vanto::getStreamManager()->createSeekableInStream(*m_uri, 1), info);
    m_modified = false;
}

void CRIFFTag::saveThrough(vanto::ISeekableInStream& in, const std::vector<std::uint8_t>& info) {
    std::uint8_t header[kHeaderSize];
    in.seek(0);
    in.readFully(header, kHeaderSize);
    checkHeader(header, *m_uri);

    // First the chunk list, so that the RIFF size is known before anything is written.
    const SLayout layout = scanChunks(in, in.getSize());
    std::uint64_t total = kHeaderSize + info.size();
    for (const SChunk& chunk : layout.chunks) {
        if (!chunk.info) {
            total += kChunkHeaderSize + padded(chunk.size);
        }
    }
    if (total - 8 > 0xFFFFFFFFu) {
        throw vanto::CFileError("The file '%URI%' would be too large for a WAVE file.",
                                m_uri.get());
    }
    writeLE32(header + 4, static_cast<std::uint32_t>(total - 8));

    vanto::replaceFileContent(*m_uri, [&](vanto::IOutStream& out) {
        out.write(header, kHeaderSize);
        std::vector<std::uint8_t> buffer(kCopyBlock);
        for (const SChunk& chunk : layout.chunks) {
            if (chunk.info) {
                continue;
            }
            // A chunk cut short says what it keeps, so the INFO chunk after it is found.
            std::uint8_t chunkHeader[kChunkHeaderSize];
            std::memcpy(chunkHeader, chunk.header, kChunkHeaderSize);
            writeLE32(chunkHeader + 4, static_cast<std::uint32_t>(chunk.size));
            out.write(chunkHeader, kChunkHeaderSize);
            in.seek(chunk.offset + static_cast<std::int64_t>(kChunkHeaderSize));
            std::uint64_t left = chunk.size;
            while (left > 0) {
                const auto n = static_cast<std::int32_t>(std::min<std::uint64_t>(left, kCopyBlock));
                in.readFully(buffer.data(), n);
                out.write(buffer.data(), n);
                left -= static_cast<std::uint64_t>(n);
            }
            if (chunk.size & 1) {
                const std::uint8_t pad = 0;
                out.write(&pad, 1);
            }
        }
        out.write(info.data(), static_cast<std::int32_t>(info.size()));
    });
    in.close();
}

#define TW_RIFF_FIELD(Name, id)                     \
    void CRIFFTag::set##Name(const String& value) { \
        setEntry(id, value);                        \
    }                                               \
    String CRIFFTag::get##Name() {                  \
        return entry(id);                           \
    }

TW_RIFF_FIELD(Title, "INAM")
TW_RIFF_FIELD(Artist, "IART")
TW_RIFF_FIELD(Date, "ICRD")
TW_RIFF_FIELD(Genre, "IGNR")
TW_RIFF_FIELD(Description, "ICMT")
TW_RIFF_FIELD(TrackNumber, "TRCK")

#undef TW_RIFF_FIELD

}  // namespace filetag::rifftag
