/*
 * Converts between cue sheet text and track records, without opening any file the sheet names. The
 * parser goes line by line with two pieces of state: the current FILE name, copied into each TRACK
 * that follows, and the last track added, which INDEX, PREGAP and FLAGS lines amend. It stops at
 * the first bad line, and checks the indexes once the whole text is read. The composer does the
 * reverse for a single BIN file, and both directions count time in frames.
 */
#include "vorx/engine/CueBinSheet.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "vorx/DiscImage.h"
#include "vorx/engine/ImageFileJob.h"

namespace vorx::engine {
namespace {

constexpr int64_t kFramesPerSecond = 75;
constexpr int32_t kMaxTrackNumber = 99;
// Control bits of FLAGS: copy permitted, pre-emphasis, four channels.
constexpr uint8_t kControlDcp = 2;
constexpr uint8_t kControlPre = 1;
constexpr uint8_t kControl4Ch = 8;
// Marks a data track. The parser sets it from the track mode, and the composer writes no flag for
// it, as the mode already tells.
constexpr uint8_t kControlData = 4;

std::string upper(std::string s) {
    for (char& c : s) {
        // The cast matters: toupper is undefined for negative values, which a plain char above 127
        // may have.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

// Splits a line into words; a quoted word keeps its blanks.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        std::string word;
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            // A quote that is never closed takes the rest of the line. An empty pair of quotes
            // still yields a word, an empty one, which the FILE branch has to check for.
            word = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                word += line[i++];
            }
        }
        out.push_back(std::move(word));
    }
    return out;
}

// Frames of "mm:ss:ff"; -1 when malformed.
int64_t parseTime(const std::string& text) {
    int minutes = 0;
    int seconds = 0;
    int frames = 0;
    char tail = 0;
    // The extra %c catches trailing text: "00:02:00x" converts four fields and is refused.
    // "01:02:03" gives (60 + 2) * 75 + 3 = 4653. Minutes have no upper bound.
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &minutes, &seconds, &frames, &tail) != 3 ||
        minutes < 0 || seconds < 0 || seconds >= 60 || frames < 0 || frames >= kFramesPerSecond) {
        return -1;
    }
    return (static_cast<int64_t>(minutes) * 60 + seconds) * kFramesPerSecond + frames;
}

// Returns false so that the parser can report and leave in one statement.
bool failAt(CueError& error, int32_t id, size_t line, const std::string& what) {
    error.messageId = id;
    error.detail = "cue sheet line " + std::to_string(line) + ": " + what;
    return false;
}

// Only the 2352-byte modes appear, because the writer stores full raw sectors whatever the source
// held.
const char* modeName(int32_t kind) {
    switch (kind) {
        case kTrackMode1:
            return "MODE1/2352";
        case kTrackMode2:
            return "MODE2/2352";
        default:
            return "AUDIO";
    }
}

}  // namespace

bool cueModeLayout(const std::string& mode, int32_t& kind, uint32_t& storedSize,
                   uint32_t& userOffset) {
    struct Row {
        const char* mode;
        int32_t kind;
        uint32_t stored;
        uint32_t offset;
    };
    // The offset skips sync and header where they are stored. For mode 2 the user data includes
    // the subheader, so MODE2/2352 starts at 16 and MODE2/2336, stored without the header, at 0.
    static constexpr Row kRows[] = {
        {"AUDIO", kTrackAudio, 2352, 0},      {"MODE1/2352", kTrackMode1, 2352, 16},
        {"MODE1/2048", kTrackMode1, 2048, 0}, {"MODE2/2352", kTrackMode2, 2352, 16},
        {"MODE2/2336", kTrackMode2, 2336, 0},
    };
    // The whole word is compared, in any case: "mode1/2352" matches. For an unknown mode the
    // outputs are left untouched.
    const std::string key = upper(mode);
    for (const Row& row : kRows) {
        if (key == row.mode) {
            kind = row.kind;
            storedSize = row.stored;
            userOffset = row.offset;
            return true;
        }
    }
    return false;
}

bool parseCueSheet(const std::string& text, CueSheet& sheet, CueError& error) {
    // Starts from an empty sheet. After a failure it may hold the tracks read up to that point, so
    // it is meaningful only when the result is true.
    sheet = CueSheet{};
    std::istringstream lines(text);
    std::string line;
    std::string file;
    size_t number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::vector<std::string> w = words(line);
        if (w.empty()) {
            continue;
        }
        const std::string key = upper(w[0]);
        if (key == "FILE") {
            if (w.size() < 2 || w[1].empty()) {
                return failAt(error, kMessageFileIoError, number, "FILE without a file name");
            }
            // A missing type is taken as BINARY.
            const std::string type = w.size() > 2 ? upper(w[2]) : "BINARY";
            if (type != "BINARY") {
                return failAt(error, kMessageIllegalDataType, number,
                              "file type " + type + " is not supported");
            }
            // Stays current until the next FILE line, so several tracks can share one file.
            file = w[1];
        } else if (key == "TRACK") {
            if (w.size() < 3) {
                return failAt(error, kMessageUnknownTrackType, number, "TRACK without a mode");
            }
            if (file.empty()) {
                return failAt(error, kMessageFileIoError, number, "TRACK before any FILE");
            }
            CueTrack track;
            // atoi gives 0 for text that is no number, which the range check below then refuses.
            track.number = std::atoi(w[1].c_str());
            track.file = file;
            track.mode = w[2];
            if (track.number < 1 || track.number > kMaxTrackNumber) {
                return failAt(error, kMessageUnknownTrackType, number,
                              "track number " + w[1] + " is out of range");
            }
            // Tracks are numbered one after another: a gap, a repeat or a step back would give
            // the disc a table of contents that no player reads.
            if (!sheet.tracks.empty() && track.number != sheet.tracks.back().number + 1) {
                return failAt(error, kMessageUnknownTrackType, number,
                              "track number " + w[1] + " follows track " +
                                  std::to_string(sheet.tracks.back().number) + ": expected " +
                                  std::to_string(sheet.tracks.back().number + 1));
            }
            if (!cueModeLayout(track.mode, track.kind, track.storedSize, track.userOffset)) {
                return failAt(error, kMessageUnknownTrackType, number,
                              "unknown track mode " + track.mode);
            }
            // The starting value; FLAGS lines add bits to it and clear none.
            track.control = track.kind == kTrackAudio ? 0 : kControlData;
            sheet.tracks.push_back(std::move(track));
        } else if (key == "INDEX" || key == "PREGAP" || key == "FLAGS") {
            if (sheet.tracks.empty()) {
                return failAt(error, kMessageUnknownTrackType, number, key + " before any TRACK");
            }
            CueTrack& track = sheet.tracks.back();
            if (key == "FLAGS") {
                for (size_t i = 1; i < w.size(); ++i) {
                    const std::string flag = upper(w[i]);
                    // Words other than these three add nothing and are no error.
                    track.control |= flag == "DCP"   ? kControlDcp
                                     : flag == "PRE" ? kControlPre
                                     : flag == "4CH" ? kControl4Ch
                                                     : 0;
                }
                continue;
            }
            // The time is the last word, and w is not empty here, so back() is valid. The word
            // count is checked as well: in "INDEX 00:02:00" the time parses, but the index number
            // is missing.
            const int64_t frames = parseTime(w.back());
            if (w.size() < (key == "INDEX" ? 3u : 2u) || frames < 0) {
                return failAt(error, kMessageUnknownTrackType, number, "malformed " + key);
            }
            if (key == "PREGAP") {
                track.pregap = static_cast<int32_t>(frames);
            } else if (std::atoi(w[1].c_str()) == 0) {
                track.index0 = frames;
            } else if (std::atoi(w[1].c_str()) == 1) {
                // Higher indexes, such as INDEX 02, match neither branch and are dropped once
                // their time has been checked.
                track.index1 = frames;
            }
        }
        // REM, CATALOG, TITLE, PERFORMER, ISRC, POSTGAP and the like carry nothing the
        // image needs.
    }
    if (sheet.tracks.empty()) {
        return failAt(error, kMessageUnknownTrackType, number, "the cue sheet has no tracks");
    }
    // Done after the last line, since a track's indexes come after its TRACK line. INDEX 00 may
    // equal INDEX 01, which is a gap of no frames, but must not come after it.
    for (const CueTrack& track : sheet.tracks) {
        if (track.index1 < 0 || (track.index0 >= 0 && track.index0 > track.index1)) {
            error.messageId = kMessageUnknownTrackType;
            error.detail = "track " + std::to_string(track.number) + " has no valid INDEX 01";
            return false;
        }
    }
    return true;
}

// The inverse of parseTime for counts from zero up: 4653 gives "01:02:03". Two digits are a
// minimum, so 450,000 frames give "100:00:00".
std::string cueTime(int64_t frames) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld",
                  static_cast<long long>(frames / (60 * kFramesPerSecond)),
                  static_cast<long long>(frames / kFramesPerSecond % 60),
                  static_cast<long long>(frames % kFramesPerSecond));
    return text;
}

// binName goes between the quotes as it is, so the caller must have ruled out quotes and line
// breaks.
std::string composeCueSheet(const std::string& binName, const std::vector<CueOutTrack>& tracks) {
    std::string out = "FILE \"" + binName + "\" BINARY\r\n";
    char line[64];
    for (const CueOutTrack& t : tracks) {
        // Only a number and a fixed mode name go through the small buffer; the file name, of any
        // length, is added as a string.
        std::snprintf(line, sizeof line, "  TRACK %02d %s\r\n", t.number, modeName(t.kind));
        out += line;
        std::string flags;
        if (t.control & kControlDcp) {
            flags += " DCP";
        }
        // 4CH and PRE describe sound and are written for audio tracks only, while DCP applies to
        // both kinds. An audio track with control 3 gets "FLAGS DCP PRE".
        if (t.kind == kTrackAudio && (t.control & kControl4Ch)) {
            flags += " 4CH";
        }
        if (t.kind == kTrackAudio && (t.control & kControlPre)) {
            flags += " PRE";
        }
        if (!flags.empty()) {
            out += "    FLAGS" + flags + "\r\n";
        }
        // PREGAP is a gap missing from the BIN, INDEX 00 one stored in it. The writer fills in one
        // or the other for a track, as both together would add up when read back.
        if (t.pregap > 0) {
            out += "    PREGAP " + cueTime(t.pregap) + "\r\n";
        }
        if (t.index0 >= 0) {
            out += "    INDEX 00 " + cueTime(t.index0) + "\r\n";
        }
        // Written for every track, as the parser refuses a track without it. A stored gap from
        // frame 1000 to 1150 gives INDEX 00 00:13:25 and INDEX 01 00:15:25.
        out += "    INDEX 01 " + cueTime(t.startFrame) + "\r\n";
    }
    return out;
}

}  // namespace vorx::engine
