/*
 * Finds the sound inside a WAV file and offers just that part as a stream. The reader walks the
 * chunks from the start of the file, checks the format chunk and stops at the first data chunk,
 * whose place and size the opening function then uses to cut the stream. Frame counts for the rest
 * of the audio code are rounded here as well.
 */
#include "vorx/engine/AudioTrack.h"

#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/engine/ProjectSource.h"

namespace vorx::engine {
namespace {

// Lowest byte first: 44 AC 00 00 in hexadecimal gives 44100. The top byte is made unsigned before
// the shift, since from 80h on it would otherwise reach the sign bit of int.
uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

// Rounds up: 0 bytes give 0 frames, 2352 give 1 and 2353 give 2.
int64_t framesOfBytes(uint64_t bytes) {
    return static_cast<int64_t>((bytes + kAudioFrameBytes - 1) / kAudioFrameBytes);
}

bool readWaveLayout(IReadStream* stream, WaveLayout& layout, std::string& error) {
    if (!stream || !stream->Rewind()) {
        error = "the file cannot be read";
        return false;
    }
    uint8_t header[12];
    if (!stream->ReadExact(header, sizeof header) || std::string(header, header + 4) != "RIFF" ||
        std::string(header + 8, header + 12) != "WAVE") {
        error = "not a WAV file";
        return false;
    }
    // Must stay equal to the stream's own read position, because it becomes dataOffset; every read
    // or skip in the loop is matched by an addition here.
    uint64_t position = 12;
    bool haveFormat = false;
    const uint64_t size = stream->GetSize();
    while (position + 8 <= size) {
        uint8_t chunk[8];
        if (!stream->ReadExact(chunk, sizeof chunk)) {
            break;
        }
        position += 8;
        const std::string id(chunk, chunk + 4);
        const uint32_t length = le32(chunk + 4);
        if (id == "fmt ") {
            uint8_t format[16];
            if (length < sizeof format || !stream->ReadExact(format, sizeof format)) {
                error = "the format chunk is damaged";
                return false;
            }
            const uint16_t tag = le16(format);
            const uint16_t channels = le16(format + 2);
            const uint32_t rate = le32(format + 4);
            const uint16_t bits = le16(format + 14);
            if ((tag != 1 && tag != 0xFFFE) || channels != 2 || rate != 44100 || bits != 16) {
                error = "the sound is not 16-bit 44.1 kHz stereo PCM (" + std::to_string(bits) +
                        " bit, " + std::to_string(rate) + " Hz, " + std::to_string(channels) +
                        " channels)";
                return false;
            }
            haveFormat = true;
            // Chunks are padded to an even length and the pad byte is not part of the length
            // field. With 16 bytes already read, a length of 18 leaves 2 to skip, and 17 leaves 1
            // plus the pad byte.
            const uint64_t rest = length - sizeof format + (length & 1);
            if (rest > 0 && (rest > UINT32_MAX || !stream->Skip(static_cast<uint32_t>(rest)))) {
                break;
            }
            position += length + (length & 1);
        } else if (id == "data") {
            // The layout is accepted only for a format already checked, so the order of the two
            // chunks matters.
            if (!haveFormat) {
                error = "the sound data come before their format";
                return false;
            }
            layout.dataOffset = position;
            layout.dataBytes = std::min<uint64_t>(length, size - position);
            return true;
        } else {
            const uint64_t skip = length + (length & 1);
            if (position + skip > size || skip > UINT32_MAX ||
                (skip > 0 && !stream->Skip(static_cast<uint32_t>(skip)))) {
                break;
            }
            position += skip;
        }
    }
    // Reached when the chunks run out or a read or skip fails; the reason depends on whether a
    // valid format was seen by then.
    error = haveFormat ? "the file holds no sound data" : "the file has no format chunk";
    return false;
}

IReadStream* openWaveFile(IManager* manager, const std::string& path) {
    auto file = Ref<IReadStream>::adopt(createFileReadStream(path));
    if (!file) {
        reportMessage(manager, kMessageFileError, u"The file could not be opened: " + utf16Of(path),
                      utf16Of(path));
        return nullptr;
    }
    WaveLayout layout;
    std::string error;
    if (!readWaveLayout(file.get(), layout, error)) {
        reportMessage(manager, kMessageFailure, utf16Of(path + ": " + error));
        return nullptr;
    }
    return makePartStream(file.get(), layout.dataOffset, layout.dataBytes);
}

}  // namespace vorx::engine
