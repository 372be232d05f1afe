/*
 * Holds the fixed list of WMA formats on offer and picks the entry nearest to a request. The lists
 * are built from small rate tables on first use and then shared, so an index from the chooser is
 * valid for the very list it was given. The chooser walks that list once and keeps a best entry,
 * which makes the order of the list part of the result: on a full tie the earlier entry stays.
 */
#include "kuv2/writers/WMACodecTable.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kuv2::wmf {

namespace {

struct RateRates {
    std::int32_t sampleRate;
    std::vector<std::int32_t> bitRates;
};

// wmav2 takes up to 48 kHz and at least 24 kbit/s.
const std::array<RateRates, 7>& cbrRates() {
    static const std::array<RateRates, 7> rates{{
        {8000, {24000, 32000}},
        {11025, {24000, 32000}},
        {16000, {24000, 32000, 48000}},
        {22050, {32000, 48000, 64000}},
        {32000, {48000, 64000, 96000}},
        {44100, {48000, 64000, 96000, 128000, 160000, 192000, 256000, 320000}},
        {48000, {48000, 64000, 96000, 128000, 160000, 192000, 256000, 320000}},
    }};
    return rates;
}

struct QualityRow {
    std::int32_t quality;
    std::int32_t stereoBitRate;
    std::int32_t monoBitRate;
};

// The constant bit rate each quality is encoded at.
constexpr std::array<QualityRow, 6> kQualities{{{10, 48000, 24000},
                                                {25, 64000, 32000},
                                                {50, 96000, 48000},
                                                {75, 128000, 64000},
                                                {90, 192000, 96000},
                                                {98, 256000, 128000}}};

std::vector<SWmaCodecFormat> makeCbr() {
    std::vector<SWmaCodecFormat> formats;
    for (const RateRates& row : cbrRates()) {
        for (const std::int32_t channels : {1, 2}) {
            for (const std::int32_t bitRate : row.bitRates) {
                // Bytes per second are plain bits / 8 here, so the low byte carries no quality and
                // these entries should be compared by bit rate only.
                formats.push_back({bitRate, row.sampleRate, channels, bitRate / 8, false});
            }
        }
    }
    return formats;
}

std::vector<SWmaCodecFormat> makeQuality() {
    std::vector<SWmaCodecFormat> formats;
    for (const std::int32_t rate : {44100, 48000}) {
        for (const std::int32_t channels : {1, 2}) {
            for (const QualityRow& row : kQualities) {
                const std::int32_t bitRate = channels == 2 ? row.stereoBitRate : row.monoBitRate;
                // The low byte of the byte rate is cleared and replaced by the quality. For 128000
                // bit/s and quality 75, 16000 becomes 15872 and then 15947, and 15947 % 256 gives
                // 75 back.
                formats.push_back(
                    {bitRate, rate, channels, ((bitRate / 8) & ~0xFF) | row.quality, true});
            }
        }
    }
    return formats;
}

}  // namespace

const std::vector<std::string>& wmaCodecNames() {
    static const std::vector<std::string> names{"Windows Media Audio 9"};
    return names;
}

bool wmaCodecNameMatches(const std::string& name, const std::string& wanted) {
    // A name shorter than the wanted one compares unequal here, so the substr below starts within
    // the name or at its end.
    if (name.compare(0, wanted.size(), wanted) != 0) {
        return false;
    }
    const std::string rest = name.substr(wanted.size());
    if (rest.empty()) {
        return true;
    }
    // "Windows Media Audio 9.2" passes; a lone trailing dot, a second dot or a word after the 9
    // does not.
    return rest.size() > 1 && rest[0] == '.' &&
           std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const std::vector<SWmaCodecFormat>& wmaCodecFormats(bool vbr) {
    // Built once at the first call and never changed, so the returned references stay valid and
    // callers may keep them.
    static const std::vector<SWmaCodecFormat> cbr = makeCbr();
    static const std::vector<SWmaCodecFormat> quality = makeQuality();
    return vbr ? quality : cbr;
}

std::int32_t chooseWmaFormat(const std::vector<SWmaCodecFormat>& formats, bool vbr,
                             std::int32_t nominalBitRate, double quality,
                             std::int32_t wantedChannels, std::int32_t wantedRate) {
    // The fraction is cut off, not rounded, so 0.755 counts as 75.
    const std::int32_t wantedQuality = static_cast<std::int32_t>(quality * 100);
    std::int32_t best = -1;
    std::int64_t bestBitDistance = 0;
    std::int64_t bestQualityDistance = 0;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const SWmaCodecFormat& format = formats[i];
        const std::int64_t bitDistance =
            std::llabs(static_cast<std::int64_t>(format.bitRate) - nominalBitRate);
        const std::int64_t qualityDistance =
            std::llabs(static_cast<std::int64_t>(format.avgBytesPerSec % 256) - wantedQuality);
        // The first entry is taken unconditionally; the zero starting distances are therefore
        // never compared.
        bool replace = best < 0;
        if (!replace) {
            const SWmaCodecFormat& current = formats[static_cast<std::size_t>(best)];
            const std::int64_t distance = vbr ? qualityDistance : bitDistance;
            const std::int64_t currentDistance = vbr ? bestQualityDistance : bestBitDistance;
            if (distance < currentDistance) {
                replace = true;
            } else if (distance == currentDistance) {
                const std::int32_t r = format.sampleRate;
                const std::int32_t b = current.sampleRate;
                // On a tie the rate climbs while it stays within the wanted one, or once past it
                // if the current rate is still too low; it falls only to a rate that is still high
                // enough. For 160000 bit/s, stereo, 44100 Hz: 44100 mono is met first, 44100
                // stereo replaces it, and 48000 stereo is turned down because 44100 already
                // suffices. A tied entry with fewer channels never replaces the current one.
                replace =
                    (format.channels > current.channels && format.channels <= wantedChannels) ||
                    (format.channels == current.channels && r != b &&
                     ((r > b && (r <= wantedRate || b < wantedRate)) ||
                      (r < b && r >= wantedRate)));
            }
        }
        if (replace) {
            best = static_cast<std::int32_t>(i);
            bestBitDistance = bitDistance;
            bestQualityDistance = qualityDistance;
        }
    }
    return best;
}

}  // namespace kuv2::wmf
