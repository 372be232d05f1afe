/*
 * Turns 16-bit PCM into a constant-bit-rate MP3 file and tags it at the end. Open picks the codec
 * format, then sets up the conversion stream, the buffers and the file; Write and Close both push
 * data through ConvertStep, which converts one buffer's worth and writes what comes out. An open
 * file and an open stream together make a session usable. Abort ends it from any state, so after a
 * failure Write answers false until the next successful Open.
 */
#include "kelvad/audio/Mp3AcmEncoder.h"

#include <algorithm>
#include <cstring>

#include "filetag/FileTagFactory.h"
#include "kelvad/audio/Mp3Catalogue.h"
#include "kelvad/audio/RunReport.h"
#include "kelvad/audio/TagMapWriter.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/StreamFactory.h"

namespace {

vanto::P<vanto::IURI> uriOfPath(const std::u16string& path) {
    return vanto::uriOfNativePath(
        vanto::String(path.c_str(), static_cast<std::int32_t>(path.size())));
}

}  // namespace

// An encoder destroyed before Close leaves its partial file on disk, because Abort closes the file
// without deleting it.
CMP3ACMEncoder::~CMP3ACMEncoder() {
    Abort();
}

bool CMP3ACMEncoder::Open(const std::u16string& path, int sampleRate, int channels, bool vbr,
                          double, int bitRate, const CTagMap* tagMap) {
    m_path = path;
    // Only the pointer is kept, so the map must live until Close has written the tags.
    m_tagMap = tagMap;
    m_closed = false;
    m_closeResult = false;
    Abort();
    if (vbr) {
        return false;
    }
    const int index = findMP3Format(sampleRate, channels, bitRate);
    if (index < 0) {
        return false;
    }
    const SMp3CatalogueEntry* entry = getMP3Format(index);
    m_sampleRate = sampleRate;
    m_channels = channels;
    if (m_stream.Open(sampleRate, channels, entry->format) != 0) {
        reportAudioError(u"CMP3ACMEncoder::Open - the codec refused the format");
        Abort();
        return false;
    }
    m_streamOpen = true;
    // Two bytes per sample, a quarter of a second: 44100 Hz in stereo gives 44100 * 2 * 2 / 4 =
    // 44100 bytes.
    m_source.resize(static_cast<std::size_t>(sampleRate * channels * 2 / 4));
    m_destination.resize(m_stream.DestinationSize(static_cast<std::uint32_t>(m_source.size())) +
                         16000);
    m_bytesWritten = 0;
    try {
        m_file = vanto::getStreamManager()->createOutStream(*uriOfPath(path), vanto::kShareRead,
                                                            vanto::kCreateAnew, false);
    } catch (const vanto::CException& error) {
        reportAudioException(error);
        Abort();
        return false;
    }
    return true;
}

bool CMP3ACMEncoder::ConvertStep(const std::uint8_t* data, std::uint32_t length,
                                 std::uint32_t flags, std::uint32_t& used,
                                 std::uint32_t& produced) {
    const std::uint32_t n =
        std::min<std::uint32_t>(length, static_cast<std::uint32_t>(m_source.size()));
    // The flush in Close passes null and length 0, which must not reach memcpy.
    if (n > 0) {
        std::memcpy(m_source.data(), data, n);
    }
    const int result =
        m_stream.Convert(m_source.data(), n, m_destination.data(),
                         static_cast<std::uint32_t>(m_destination.size()), flags, used, produced);
    if (result != 0) {
        reportAudioError(u"CMP3ACMEncoder - conversion failed with the code " +
                         vanto::String::fromInt(result).toStdU16String());
        return false;
    }
    if (produced > 0) {
        try {
            m_file->write(m_destination.data(), static_cast<std::int32_t>(produced));
        } catch (const vanto::CException& error) {
            reportAudioException(error);
            return false;
        }
        m_bytesWritten += produced;
    }
    return true;
}

bool CMP3ACMEncoder::Write(const void* samples, int frames) {
    if (!m_file || !m_streamOpen) {
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(samples);
    std::uint32_t remaining = static_cast<std::uint32_t>(frames * m_channels * 2);
    // 30000 stereo frames are 120000 bytes; with a 44100-byte buffer and all input used, the steps
    // take 44100, 44100 and 31800 bytes.
    while (remaining > 0) {
        std::uint32_t used = 0;
        std::uint32_t produced = 0;
        // A step that neither takes input nor yields output would repeat forever, so it counts as
        // a failure.
        if (!ConvertStep(data, remaining, kAcmConvertBlockAlign, used, produced) ||
            (used == 0 && produced == 0)) {
            RemoveFile();
            return false;
        }
        data += used;
        remaining -= used;
    }
    return true;
}

bool CMP3ACMEncoder::Close() {
    if (m_closed) {
        return m_closeResult;
    }
    if (!m_file || !m_streamOpen) {
        return false;
    }
    // Set before the flush so that a failure below is final: later calls answer m_closeResult,
    // still false from Open.
    m_closed = true;
    // One flush step may not empty the codec, so it is asked again until a step yields nothing.
    while (true) {
        std::uint32_t used = 0;
        std::uint32_t produced = 0;
        if (!ConvertStep(nullptr, 0, kAcmConvertEnd, used, produced)) {
            RemoveFile();
            return false;
        }
        if (produced == 0) {
            break;
        }
    }
    // The file is closed before WriteTags, which works on it by its path.
    try {
        m_file->close();
        m_file = nullptr;
    } catch (const vanto::CException& error) {
        reportAudioException(error);
        RemoveFile();
        return false;
    }
    m_closeResult = WriteTags();
    Abort();
    return m_closeResult;
}

bool CMP3ACMEncoder::WriteTags() {
    try {
        const vanto::P<filetag::IFileTag> tag =
            vanto::globalObject<filetag::CFileTagFactory>()->createFileTag(uriOfPath(m_path));
        // A file without a tag object counts as success; only an exception makes the tagging fail.
        if (!tag) {
            reportAudioLog(u"Could not open file tag: " + m_path);
            return true;
        }
        if (m_tagMap) {
            writeTagMapToFileTag(*m_tagMap, *tag);
        }
        tag->save();
        return true;
    } catch (const vanto::CException& error) {
        reportAudioException(error);
    } catch (...) {
        reportAudioError(u"unknown exception - could not apply meta infos to file");
    }
    return false;
}

void CMP3ACMEncoder::RemoveFile() {
    reportAudioError(u"CMP3ACMEncoder - the file is removed: " + m_path);
    // Comes first so that the file is closed before it is deleted. Abort leaves m_path alone,
    // which the deletion still needs.
    Abort();
    try {
        vanto::getFileSystemManager()->deleteFile(*uriOfPath(m_path), false);
    } catch (const vanto::CException& error) {
        reportAudioException(error);
    }
}

// Each part is checked and then marked as released, so a repeated call, or one on an encoder that
// never opened, finds nothing left to release.
void CMP3ACMEncoder::Abort() {
    if (m_file) {
        try {
            m_file->close();
        } catch (...) {
            // Aborting raises nothing.
        }
        m_file = nullptr;
    }
    if (m_streamOpen) {
        m_stream.Close();
        m_streamOpen = false;
    }
    m_source.clear();
    m_destination.clear();
}
