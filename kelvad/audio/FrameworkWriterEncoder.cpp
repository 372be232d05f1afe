/*
 * Turns PCM blocks into an audio file through a writer that the subclass creates and configures,
 * then tags the finished file. The writer pointer doubles as the open state: Write and Close do
 * their work only while it is set. m_failed blocks further writes once a file has been discarded,
 * and m_closed with m_closeResult lets Close answer again without repeating its work. Tagging
 * comes last, since it needs the completed file.
 */
#include "kelvad/audio/FrameworkWriterEncoder.h"

#include <cstring>

#include "filetag/FileTagFactory.h"
#include "kelvad/audio/RunReport.h"
#include "kelvad/audio/TagMapWriter.h"
#include "kuv2/AudioChunk.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"

namespace {

std::u16string uriText(const vanto::P<vanto::IURI>& uri) {
    return uri ? uri->toString().toStdU16String() : std::u16string();
}

}  // namespace

CFrameworkWriterEncoder::~CFrameworkWriterEncoder() {
    Close();
}

void CFrameworkWriterEncoder::ReportFailure(const std::u16string& what) {
    reportAudioError(std::u16string(ClassName()) + u" - " + what + u" " + uriText(m_fileUri));
}

bool CFrameworkWriterEncoder::Open(const std::u16string& path, int sampleRate, int channels, bool,
                                   double quality, int bitRate, const CTagMap* tagMap) {
    m_failed = false;
    m_closed = false;
    m_closeResult = false;
    try {
        m_fileUri = vanto::uriOfNativePath(
            vanto::String(path.c_str(), static_cast<std::int32_t>(path.size())));
        m_context = kuv2::audio::createAudioContext();
        if (!m_context) {
            return false;
        }
        m_writer = CreateWriter(m_context, m_fileUri, sampleRate, channels);
        ConfigureWriter(*m_writer, quality, bitRate);
        m_writer->open();
        // open can fail without raising, so the state is asked for separately.
        if (!m_writer->isOpened()) {
            ReportFailure(u"Open: the writer could not open");
            m_writer = nullptr;
            m_tagMap = nullptr;
            return false;
        }
        // Only the pointer is kept and it is read in WriteTags, so the caller's map must live
        // until Close has run.
        m_tagMap = tagMap;
        return true;
    } catch (const vanto::CException& error) {
        reportAudioException(error);
    } catch (...) {
        ReportFailure(u"Open: unknown exception for");
    }
    // With no writer left, a later Write or Close answers false and does not touch the file.
    m_writer = nullptr;
    m_tagMap = nullptr;
    return false;
}

bool CFrameworkWriterEncoder::Write(const void* samples, int frames) {
    if (!m_writer || m_failed) {
        return false;
    }
    try {
        // frames counts samples per channel: 1152 stereo frames of 2 bytes give 4608 bytes.
        const std::int32_t bytes =
            frames * m_writer->getChannelCount() * m_writer->getBytesPerSample();
        const vanto::P<vanto::IMemoryBlock> block =
            m_context->getMemoryManager()->getMemoryBlock(bytes);
        std::memcpy(block->getData(), samples, static_cast<std::size_t>(bytes));
        m_writer->writeAudioChunk(kuv2::audio::newAudioChunk(0.0, block));
        return true;
    } catch (const vanto::CException& error) {
        reportAudioException(error);
    } catch (...) {
        ReportFailure(u"Write: unknown exception for");
    }
    // Both handlers fall through to here, so any exception while writing costs the whole file.
    ReportFailure(u"Write: the file is removed:");
    DiscardFile();
    return false;
}

void CFrameworkWriterEncoder::DiscardFile() {
    m_failed = true;
    if (m_writer) {
        try {
            m_writer->close();
        } catch (...) {
            // The file goes anyway.
        }
        // The writer is closed and dropped before the delete, because some platforms refuse to
        // delete an open file.
        m_writer = nullptr;
    }
    try {
        vanto::getFileSystemManager()->deleteFile(*m_fileUri, false);
    } catch (const vanto::CException& error) {
        reportAudioException(error);
    }
}

bool CFrameworkWriterEncoder::Close() {
    if (m_closed) {
        return m_closeResult;
    }
    if (!m_writer) {
        // After a failed Write the false answer becomes final; an encoder that never opened is not
        // marked closed.
        if (m_failed) {
            m_closed = true;
        }
        return false;
    }
    // Set before the writer is closed, so a failed finish is not tried a second time.
    m_closed = true;
    try {
        m_writer->close();
    } catch (const vanto::CException& error) {
        reportAudioException(error);
        ReportFailure(u"Close: the file could not be finished, the file is removed:");
        DiscardFile();
        return m_closeResult = false;
    } catch (...) {
        ReportFailure(u"Close: the file could not be finished, the file is removed:");
        DiscardFile();
        return m_closeResult = false;
    }
    m_writer = nullptr;
    // Must be set before WriteTags, which only ever lowers the result to false; setting it
    // afterwards would hide a tagging error.
    m_closeResult = true;
    WriteTags();
    return m_closeResult;
}

void CFrameworkWriterEncoder::WriteTags() {
    try {
        const vanto::P<filetag::IFileTag> tag =
            vanto::globalObject<filetag::CFileTagFactory>()->createFileTag(m_fileUri);
        if (!tag) {
            reportAudioLog(u"Could not open file tag: " + uriText(m_fileUri));
            return;
        }
        // Without a tag map the tag object is still saved.
        if (m_tagMap) {
            writeTagMapToFileTag(*m_tagMap, *tag);
        }
        tag->save();
    } catch (const vanto::CException& error) {
        reportAudioException(error);
        m_closeResult = false;
    } catch (...) {
        reportAudioError(u"unknown exception - could not apply meta infos to file");
        m_closeResult = false;
    }
}
