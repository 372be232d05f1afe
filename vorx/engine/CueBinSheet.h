#pragma once
// Cue sheets of CUE/BIN image files: the text the writer composes and what the reader takes
// from a sheet.

#include <cstdint>
#include <string>
#include <vector>

namespace vorx::engine {

// One track of a cue sheet. Times are frames (75 a second) from the start of its file.
struct CueTrack {
    int32_t number = 0;
    std::string file;  // as named in the sheet
    std::string mode;  // "AUDIO", "MODE1/2352", ...
    int32_t kind = 0;  // the component's track kind of the mode
    uint32_t storedSize = 0;
    uint32_t userOffset = 0;
    int64_t index0 = -1;  // -1 when the sheet gives none
    int64_t index1 = -1;
    int32_t pregap = 0;   // PREGAP (not stored in the file)
    uint8_t control = 0;  // from the kind and FLAGS
};

struct CueSheet {
    std::vector<CueTrack> tracks;
};

// A parse failure: the engine message id to report and a text naming the line.
struct CueError {
    int32_t messageId = 0;
    std::string detail;
};

// The stored size, user-data offset and track kind of a cue mode ("MODE2/2352"); false for a
// mode the component does not read.
bool cueModeLayout(const std::string& mode, int32_t& kind, uint32_t& storedSize,
                   uint32_t& userOffset);

// Reads a sheet. False with error for an unknown track mode or file type, a malformed line or
// a sheet without tracks.
bool parseCueSheet(const std::string& text, CueSheet& sheet, CueError& error);

// One track as the writer lays it out in a single BIN file of raw 2352-byte sectors.
struct CueOutTrack {
    int32_t number = 0;
    int32_t kind = 0;
    int32_t pregap = 0;  // written as PREGAP
    uint8_t control = 0;
    int64_t index0 = -1;     // INDEX 00 of a pregap stored in the file, -1 for none
    int64_t startFrame = 0;  // INDEX 01
};

// The sheet of one BIN file: FILE, then TRACK, FLAGS, PREGAP, INDEX 00 and INDEX 01 of each
// track.
std::string composeCueSheet(const std::string& binName, const std::vector<CueOutTrack>& tracks);

// "mm:ss:ff" of a frame count.
std::string cueTime(int64_t frames);

}  // namespace vorx::engine
