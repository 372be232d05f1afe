/*
 * Builds the list of MP3 formats the installed codecs offer and answers lookups on it. Enumerated
 * formats pass once through buildMp3Catalogue, which filters and thins them. The functions ending
 * in In or Of work on the list they are handed, and their counterparts hand them the process-wide
 * one. Find and choose return an index, which getMP3Format turns into an entry; it stays valid
 * because the shared list never changes.
 */
#include "kelvad/audio/Mp3Catalogue.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "kelvad/support/ReportNamespaces.h"

namespace {

// The other fields and the driver are ignored, so two codecs offering the same rate, channels and
// byte rate count as one.
bool sameKind(const SMpegLayer3WaveFormat& a, const SMpegLayer3WaveFormat& b) {
    return a.nSamplesPerSec == b.nSamplesPerSec && a.nChannels == b.nChannels &&
           a.nAvgBytesPerSec == b.nAvgBytesPerSec;
}

std::u16string lower(std::u16string text) {
    for (char16_t& c : text) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return text;
}

std::u16string ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

}  // namespace

Mp3Catalogue buildMp3Catalogue(const std::vector<SAcmFormatDetails>& enumerated) {
    Mp3Catalogue entries;
    for (const SAcmFormatDetails& details : enumerated) {
        if (details.format.wFormatTag != 85 || details.format.cbSize != 12) {
            continue;
        }
        const std::u16string description = lower(details.description);
        if (description.find(u"abr") != std::u16string::npos &&
            description.find(u"vbr") != std::u16string::npos) {
            continue;
        }
        if (std::any_of(entries.begin(), entries.end(), [&](const SMp3CatalogueEntry& entry) {
                return sameKind(entry.format, details.format);
            })) {
            continue;
        }
        entries.push_back({details.format, details.driver});
    }
    return entries;
}

int findMP3FormatIn(const Mp3Catalogue& entries, int sampleRate, int channels, int bitRate) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SMp3CatalogueEntry& entry = entries[i];
        if (static_cast<int>(entry.format.nSamplesPerSec) == sampleRate &&
            entry.format.nChannels == channels && entry.BitRate() == bitRate) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Prefers an exact match, then an entry of the same bit rate with the best channels and sample
// rate, and failing that starts over with a bit rate the list does hold. For 192000 it looks for
// 44100 Hz stereo, for 40000 it looks for 16000 Hz mono.
int chooseMP3FormatIn(const Mp3Catalogue& entries, int bitRate) {
    const int wantedRate = bitRate >= 128000  ? 44100
                           : bitRate >= 96000 ? 32000
                           : bitRate >= 64000 ? 22100
                                              : 16000;
    const int wantedChannels = bitRate < 48000 ? 1 : 2;
    const int exact = findMP3FormatIn(entries, wantedRate, wantedChannels, bitRate);
    if (exact >= 0) {
        return exact;
    }
    int best = -1;
    int higher = INT_MAX;
    int lowerRate = -1;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SMp3CatalogueEntry& entry = entries[i];
        const int rate = entry.BitRate();
        // Only entries of the wanted bit rate compete for best; the others just note the nearest
        // bit rate above and below.
        if (rate > bitRate) {
            higher = std::min(higher, rate);
        } else if (rate < bitRate) {
            lowerRate = std::max(lowerRate, rate);
        } else if (best < 0) {
            best = static_cast<int>(i);
        } else {
            const SMp3CatalogueEntry& current = entries[static_cast<std::size_t>(best)];
            const int channels = entry.format.nChannels;
            const int bestChannels = current.format.nChannels;
            const int distance =
                std::abs(static_cast<int>(entry.format.nSamplesPerSec) - wantedRate);
            const int bestDistance =
                std::abs(static_cast<int>(current.format.nSamplesPerSec) - wantedRate);
            // The channel count outranks the sample rate. At 56000, wanting 16000 Hz stereo, 22050
            // Hz mono replaces 24000 Hz mono, but 24000 Hz stereo then replaces that.
            if ((channels == wantedChannels && bestChannels != wantedChannels) ||
                (channels == bestChannels && distance < bestDistance)) {
                best = static_cast<int>(i);
            }
        }
    }
    if (best >= 0) {
        return best;
    }
    // The next higher bit rate goes before the next lower: with 128000 and 192000 in the list,
    // 160000 becomes 192000, and 320000 also ends at 192000. The new rate comes from an entry, so
    // the second call finds one and goes no deeper.
    if (higher != INT_MAX) {
        return chooseMP3FormatIn(entries, higher);
    }
    return lowerRate >= 0 ? chooseMP3FormatIn(entries, lowerRate) : -1;
}

std::u16string mp3FormatListXmlOf(const Mp3Catalogue& entries) {
    std::u16string xml = u"<mp3acm:formatlist xmlns:mp3acm=\"" +
                         ascii(reportNamespaceHosts().technical + "/report/mp3acm") + u"\">\r\n";
    for (const SMp3CatalogueEntry& entry : entries) {
        // Even with all numbers at their widest the line fits into 160 characters, so nothing is
        // cut off.
        char line[160];
        std::snprintf(line, sizeof line,
                      "  <mp3acm:format bitrate=\"%d\" samplerate=\"%u\" channels=\"%u\" "
                      "driverid=\"%08llX\" />\r\n",
                      entry.BitRate(), entry.format.nSamplesPerSec,
                      static_cast<unsigned>(entry.format.nChannels),
                      static_cast<unsigned long long>(entry.driver));
        xml += ascii(line);
    }
    return xml + u"</mp3acm:formatlist>\r\n";
}

const Mp3Catalogue& processMp3Catalogue() {
    // Enumerated on the first call only, so a codec installed later is not seen until the program
    // restarts.
    static const Mp3Catalogue filled = buildMp3Catalogue(enumerateMp3Formats());
    return filled;
}

int getMP3FormatCount() {
    return static_cast<int>(processMp3Catalogue().size());
}

// An index out of range throws, and so does -1, so a failed lookup must be sorted out before this
// call. The pointer stays valid as long as the process-wide list.
const SMp3CatalogueEntry* getMP3Format(int index) {
    return &processMp3Catalogue().at(static_cast<std::size_t>(index));
}

int findMP3Format(int sampleRate, int channels, int bitRate) {
    return findMP3FormatIn(processMp3Catalogue(), sampleRate, channels, bitRate);
}

int chooseMP3Format(int bitRate) {
    return chooseMP3FormatIn(processMp3Catalogue(), bitRate);
}

std::u16string getMP3FormatListXml() {
    return mp3FormatListXmlOf(processMp3Catalogue());
}
