#pragma once
// WMA writing of the CD-audio converters: the choice of codec and codec format among what the
// media framework's WMA writer offers, the attributes taken from a tag map, and a writer that
// takes PCM blocks and times them by their length.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kelvad/audio/AudioSink.h"
#include "kuv2/Context.h"
#include "kuv2/writers/WMACodecTable.h"
#include "vanto/core/Ptr.h"

namespace filetag {
class IFileTag;
}
namespace kuv2::wmf {
class CWMAFormat;
}

// The codec the converters ask for.
inline constexpr const char* kWmaConverterCodec = "Windows Media Audio 9";

// The index of the first codec whose lower-cased name is the lower-cased wanted name, alone or
// followed by "." and nothing but digits; -1 when none.
std::int32_t findWmaCodec(const std::vector<std::string>& codecNames, const std::string& wanted);

// The best of the offered formats for what is wanted, -1 for none. Without vbr the distance
// is |format bit rate - bitRate|, with vbr |avgBytesPerSec - (int)(quality x 100)|. The first
// format is the best until a later one has a smaller distance; or an equal distance and more
// channels than the best but not more than wanted; or equal distance and channels and a higher
// rate while (not above the wanted rate, or the best's is below it); or equal distance and
// channels and a lower rate not below the wanted rate.
std::int32_t chooseWmaCodecFormat(const std::vector<kuv2::wmf::SWmaCodecFormat>& formats, bool vbr,
                                  std::int32_t bitRate, double quality, std::int32_t channels,
                                  std::int32_t sampleRate);

// The attributes a tag map gives, in the order "Author", "WM/AlbumArtist", "Title",
// "WM/AlbumTitle", "WM/TrackNumber", "WM/Genre", "WM/Year" (from "artist", "albumartist",
// "title", "albumtitle", "tracknumber", "genre", "date"); keys missing or empty give none.
std::vector<std::pair<std::string, std::u16string>> wmaAttributesOf(const CTagMap& tagMap);
// Writes those attributes into an open WMA tag (not saved).
void writeWmaAttributes(const CTagMap& tagMap, filetag::IFileTag& tag);

// Writes one WMA file through the media framework's "kuv2_wmf" writer. The PCM comes at the
// output rate and channels; the codec format is the one chooseWmaCodecFormat picks from the
// writer's offer for rate, channels and bit rate (constant bit rate). Failures are answered as
// texts for the run report; nothing is raised. One thread at a time.
class CWmaStreamWriter {
public:
    CWmaStreamWriter();
    ~CWmaStreamWriter();
    CWmaStreamWriter(const CWmaStreamWriter&) = delete;
    CWmaStreamWriter& operator=(const CWmaStreamWriter&) = delete;

    // Creates the file and begins writing; false with error set when it could not.
    bool SetUp(const std::u16string& path, std::int32_t sampleRate, std::int32_t channels,
               std::int32_t bitRate);
    bool WriteBlock(const std::int16_t* samples, std::uint32_t frames);
    // Ends the writing; false with error set when the file could not be finished.
    bool EndWriting();
    // Drops the writer without finishing (the caller removes the file).
    void Abort();

    // Seconds written so far, and the time of the next block in 100-ns units.
    double GetSampleTime() const { return m_sampleTime; }
    std::int64_t NextSampleTime100ns() const {
        return static_cast<std::int64_t>(m_sampleTime * 10000000.0);
    }
    const kuv2::wmf::SWmaCodecFormat& GetChosenFormat() const { return m_chosen; }
    const std::u16string& GetError() const { return m_error; }

private:
    std::int32_t m_sampleRate = 0;
    std::int32_t m_channels = 0;
    double m_sampleTime = 0.0;
    kuv2::wmf::SWmaCodecFormat m_chosen{};
    vanto::P<kuv2::common::IKUVContext> m_context;
    vanto::P<kuv2::wmf::CWMAFormat> m_writer;
    std::u16string m_error;
};
