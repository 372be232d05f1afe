/*
 * Selects a WMA codec format, maps tags to WMA attributes and writes PCM blocks to a WMA file. A
 * writer goes through SetUp, any number of WriteBlock calls and EndWriting; SetUp may then start
 * another file. m_writer tells whether a file is open, and m_sampleTime carries the time from one
 * block to the next. Exceptions of the framework are caught inside the class and turned into the
 * text in m_error.
 */
#include "kelvad/audio/WmaStreamWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "filetag/FileTag.h"
#include "kuv2/AudioChunk.h"
#include "kuv2/writers/WMAFormat.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"

namespace {

std::string lowered(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct SAttributeRow {
    const char16_t* key;
    const char* attribute;
    void (filetag::IFileTag::*setter)(const vanto::String&);
};

// wmaAttributesOf and writeWmaAttributes both walk this table, so a new row reaches both, and its
// position sets the order of the attribute list.
const SAttributeRow kAttributeRows[] = {
    {u"artist", "Author", &filetag::IFileTag::setArtist},
    {u"albumartist", "WM/AlbumArtist", &filetag::IFileTag::setAlbumArtist},
    {u"title", "Title", &filetag::IFileTag::setTitle},
    {u"albumtitle", "WM/AlbumTitle", &filetag::IFileTag::setAlbumTitle},
    {u"tracknumber", "WM/TrackNumber", &filetag::IFileTag::setTrackNumber},
    {u"genre", "WM/Genre", &filetag::IFileTag::setGenre},
    {u"date", "WM/Year", &filetag::IFileTag::setDate},
};

}  // namespace

std::int32_t findWmaCodec(const std::vector<std::string>& codecNames, const std::string& wanted) {
    const std::string target = lowered(wanted);
    for (std::size_t i = 0; i < codecNames.size(); ++i) {
        const std::string name = lowered(codecNames[i]);
        if (name.compare(0, target.size(), target) != 0) {
            continue;
        }
        // For "Windows Media Audio 9" the name "Windows Media Audio 9.2" leaves ".2" and matches;
        // " Professional" or a lone "." does not.
        const std::string rest = name.substr(target.size());
        if (rest.empty() || (rest.size() > 1 && rest[0] == '.' &&
                             std::all_of(rest.begin() + 1, rest.end(),
                                         [](unsigned char c) { return std::isdigit(c) != 0; }))) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::int32_t chooseWmaCodecFormat(const std::vector<kuv2::wmf::SWmaCodecFormat>& formats, bool vbr,
                                  std::int32_t bitRate, double quality, std::int32_t channels,
                                  std::int32_t sampleRate) {
    // The fraction is cut off after scaling: a quality of 75.0 is compared as 7500.
    const auto wantedQuality = static_cast<std::int64_t>(quality * 100);
    std::int32_t best = -1;
    std::int64_t bestDistance = 0;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const kuv2::wmf::SWmaCodecFormat& format = formats[i];
        const std::int64_t distance =
            vbr ? std::llabs(static_cast<std::int64_t>(format.avgBytesPerSec) - wantedQuality)
                : std::llabs(static_cast<std::int64_t>(format.bitRate) - bitRate);
        bool replace = best < 0;
        if (!replace) {
            const kuv2::wmf::SWmaCodecFormat& current = formats[static_cast<std::size_t>(best)];
            const std::int32_t r = format.sampleRate;
            const std::int32_t b = current.sampleRate;
            // On equal distance channels count before the rate. With 44100 wanted and equal
            // channels, a best of 32000 gives way to 48000, and that to a later 44100; a best of
            // 44100 is not replaced by 48000. When everything is equal the earlier format stays.
            replace = distance < bestDistance ||
                      (distance == bestDistance && format.channels > current.channels &&
                       format.channels <= channels) ||
                      (distance == bestDistance && format.channels == current.channels && r > b &&
                       (r <= sampleRate || b < sampleRate)) ||
                      (distance == bestDistance && format.channels == current.channels && r < b &&
                       r >= sampleRate);
        }
        if (replace) {
            best = static_cast<std::int32_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<std::pair<std::string, std::u16string>> wmaAttributesOf(const CTagMap& tagMap) {
    std::vector<std::pair<std::string, std::u16string>> attributes;
    for (const SAttributeRow& row : kAttributeRows) {
        const auto found = tagMap.find(row.key);
        // An empty value is treated like a missing key, so no blank attribute is produced.
        if (found != tagMap.end() && !found->second.empty()) {
            attributes.emplace_back(row.attribute, found->second);
        }
    }
    return attributes;
}

void writeWmaAttributes(const CTagMap& tagMap, filetag::IFileTag& tag) {
    // Same rows and same test as wmaAttributesOf, but each value goes to the tag's setter.
    for (const SAttributeRow& row : kAttributeRows) {
        const auto found = tagMap.find(row.key);
        if (found != tagMap.end() && !found->second.empty()) {
            (tag.*row.setter)(vanto::String(found->second.c_str(),
                                            static_cast<std::int32_t>(found->second.size())));
        }
    }
}

CWmaStreamWriter::CWmaStreamWriter() = default;

CWmaStreamWriter::~CWmaStreamWriter() {
    Abort();
}

// Any earlier file is closed first and the clock goes back to 0. The codec and format are settled
// before a writer is created, so failing there creates no file. Every later failure goes through
// Abort, which leaves m_error alone, so the text set before it survives.
bool CWmaStreamWriter::SetUp(const std::u16string& path, std::int32_t sampleRate,
                             std::int32_t channels, std::int32_t bitRate) {
    Abort();
    m_error.clear();
    m_sampleTime = 0.0;
    if (findWmaCodec(kuv2::wmf::wmaCodecNames(), kWmaConverterCodec) < 0) {
        m_error = u"the WMA codec is not there";
        return false;
    }
    const std::vector<kuv2::wmf::SWmaCodecFormat>& offered = kuv2::wmf::wmaCodecFormats(false);
    const std::int32_t index =
        chooseWmaCodecFormat(offered, false, bitRate, 0.0, channels, sampleRate);
    if (index < 0) {
        m_error = u"no WMA codec format fits";
        return false;
    }
    m_chosen = offered[static_cast<std::size_t>(index)];
    m_sampleRate = sampleRate;
    m_channels = channels;
    try {
        m_context = kuv2::audio::createAudioContext();
        m_writer = vanto::newObject<kuv2::wmf::CWMAFormat>(
            m_context, vanto::String(u"kuv2_wmf"),
            vanto::uriOfNativePath(
                vanto::String(path.c_str(), static_cast<std::int32_t>(path.size()))),
            sampleRate, channels, 2);
        // The writer picks the format nearest its nominal bit rate for our rate and channels:
        // with the chosen format's bit rate that is the chosen format.
        m_writer->setAudioBitRate(m_chosen.bitRate, -1, -1);
        m_writer->open();
        // Compared after open with what was asked for, so that a file in another bit rate, rate or
        // channel count is refused before any block is written.
        const kuv2::wmf::SWmaCodecFormat& taken = m_writer->getChosenFormat();
        if (taken.bitRate != m_chosen.bitRate || taken.sampleRate != m_chosen.sampleRate ||
            taken.channels != m_chosen.channels) {
            m_error = u"the writer took another codec format";
            Abort();
            return false;
        }
        return true;
    } catch (const vanto::CException& error) {
        m_error = u"the WMA writer could not be set up: " + error.getMessage().toStdU16String();
    } catch (...) {
        m_error = u"the WMA writer could not be set up";
    }
    Abort();
    return false;
}

// samples must hold frames x channels values. 1152 stereo frames are copied as 4608 bytes into a
// block from the context's memory manager.
bool CWmaStreamWriter::WriteBlock(const std::int16_t* samples, std::uint32_t frames) {
    if (!m_writer) {
        return false;
    }
    const auto bytes =
        static_cast<std::int32_t>(frames * static_cast<std::uint32_t>(m_channels) * 2);
    try {
        const vanto::P<vanto::IMemoryBlock> block =
            m_context->getMemoryManager()->getMemoryBlock(bytes);
        std::memcpy(block->getData(), samples, static_cast<std::size_t>(bytes));
        m_writer->writeAudioChunk(kuv2::audio::newAudioChunk(m_sampleTime, block));
        // The chunk carried the time of its start; the clock moves on only once the write went
        // through. 4608 bytes at 44100 Hz stereo add 4608 / 176400, about 0.026 s.
        m_sampleTime += static_cast<double>(bytes) / (m_sampleRate * m_channels * 2);
        return true;
    } catch (const vanto::CException& error) {
        m_error = u"a WMA sample could not be written: " + error.getMessage().toStdU16String();
    } catch (...) {
        m_error = u"a WMA sample could not be written";
    }
    return false;
}

// After success the writer is gone, so a second call answers false and leaves the error text as it
// was.
bool CWmaStreamWriter::EndWriting() {
    if (!m_writer) {
        return false;
    }
    try {
        m_writer->close();
        m_writer = nullptr;
        m_context = nullptr;
        return true;
    } catch (const vanto::CException& error) {
        m_error = u"the WMA file could not be finished: " + error.getMessage().toStdU16String();
    } catch (...) {
        m_error = u"the WMA file could not be finished";
    }
    Abort();
    return false;
}

// Can be called at any time, also with nothing open. Exceptions from close are swallowed because
// the destructor comes through here, and one leaving a destructor would end the program.
void CWmaStreamWriter::Abort() {
    if (m_writer) {
        try {
            m_writer->close();
        } catch (...) {
            // The caller removes the file.
        }
        m_writer = nullptr;
    }
    m_context = nullptr;
}
