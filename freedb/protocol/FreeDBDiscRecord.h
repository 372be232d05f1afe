#pragma once
// The CD information record that a CD-database read reply fills, and the reading of the reply.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "freedb/protocol/FreeDBReplyText.h"

struct CFreeDBTrackRecord {
    std::u16string title;
    std::u16string year;
    std::u16string artist;
    std::u16string genre;

    bool operator==(const CFreeDBTrackRecord&) const = default;
};

// Album texts, the cover picture's local path (empty when none) and the tracks in disc
// order, numbered from 0.
struct CFreeDBDiscRecord {
    std::u16string albumTitle;
    std::u16string year;
    std::u16string albumArtist;
    std::u16string genre;
    std::u16string coverImagePath;
    std::vector<CFreeDBTrackRecord> tracks;

    void clear();
};

struct SFreeDBRecordOptions {
    EFreeDBClient client = EFreeDBClient::MainProgram;
    // Main program: the disc presents audio before track 1 as track 0; the record's tracks,
    // which start with track 1, then move up by one behind a track of this title.
    bool hiddenTrackZero = false;
    std::u16string hiddenTrackTitle;
};

// Reads the record lines of a read reply whose status is 210, from after the first line feed
// up to a line "." or the end of the text: DTITLE, DYEAR, DGENRE and TTITLEn; comments, lines
// without "=" and other keys are skipped. No line feed gives no record.
std::optional<CFreeDBDiscRecord> parseFreeDBDiscRecord(std::u16string_view reply,
                                                       const SFreeDBRecordOptions& options);
