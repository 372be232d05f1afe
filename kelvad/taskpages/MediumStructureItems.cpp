/*
 * Turns a snapshot of a disc's structure into a tree of text lines under a given root item. The
 * facts about the whole disc come first, then one line per session, with the session's tracks as
 * its children. Validity and blankness decide how deep the tree goes: an invalid session or track
 * shows only that it is invalid, and a blank track stops after saying so. Block counts become byte
 * counts through the one block size the caller passes down to each helper. The snapshot is only
 * read.
 */
#include "kelvad/taskpages/MediumStructureItems.h"

#include <cstdio>

#include "kelvad/taskpages/DriveInfoTexts.h"
#include "kelvad/util/FormatHelpers.h"

namespace kelvat {
namespace {

// Parts are not padded with zeros: 2, 5 and 0 give "2:5:0". Three 32-bit numbers of at most 11
// characters, two colons and the end mark need 36 characters, so the buffer holds any input.
std::u16string msf(std::int32_t minutes, std::int32_t seconds, std::int32_t frames) {
    char text[48];
    std::snprintf(text, sizeof text, "%d:%d:%d", minutes, seconds, frames);
    return asciiText(text);
}

void addDiscFacts(const CDiscStructureSnapshot& details, std::int64_t blockSize, SInfoItem& root) {
    auto& items = root.children;
    items.push_back(infoItem("CMediaInfo.Medium.LayerCount", u"Layer count: %LAYER%",
                             {{u"%LAYER%", formatNumber(details.layerCount)}}));
    items.push_back(infoItem("CMediaInfo.Medium.Blank", u"Blank: %YESNO%",
                             {{u"%YESNO%", yesNoText(details.blank)}}));
    items.push_back(infoItem("CMediaInfo.Medium.Erasable", u"Erasable: %YESNO%",
                             {{u"%YESNO%", yesNoText(details.erasable)}}));
    // A blank disc gets neither of these two lines, so the number of children differs from disc to
    // disc.
    if (!details.blank) {
        items.push_back(infoItem("CMediaInfo.Medium.Finalized", u"Finalized: %YESNO%",
                                 {{u"%YESNO%", yesNoText(details.finalized)}}));
        items.push_back(infoItem("CMediaInfo.Medium.Multisession", u"Multisession: %YESNO%",
                                 {{u"%YESNO%", yesNoText(details.multisession)}}));
    }
    items.push_back(infoItem("CMediaInfo.Medium.BlockCount", u"Medium block count: %COUNT%",
                             {{u"%COUNT%", formatNumber(details.blockCount)}}));
    // The block size is 64-bit, so the product is too: 1,000 blocks of 2,048 bytes give 2,048,000
    // bytes.
    items.push_back(bytesInfoItem("CMediaInfo.Medium.DataSize",
                                  u"Medium data size: %CAPACITYBYTE% bytes (%CAPACITY%)",
                                  details.blockCount * blockSize));
}

// Builds the line from the general to the particular and returns early where the remaining fields
// would say nothing. The caller passes the number to show, already counted from 1.
SInfoItem trackItem(const STrackSnapshot& track, std::size_t number, std::int64_t blockSize) {
    SInfoItem line = infoItem("CMediaInfo.Medium.Track.Number", u"Track: %NUMBER%",
                              {{u"%NUMBER%", formatNumber(static_cast<std::int64_t>(number))}});
    auto& items = line.children;
    items.push_back(infoItem("CMediaInfo.Medium.Track.Valid", u"Valid: %VALID%",
                             {{u"%VALID%", yesNoText(track.valid)}}));
    // The remaining fields are not shown for an invalid track; its line keeps the single child
    // "Valid".
    if (!track.valid) {
        return line;
    }
    if (track.blank) {
        items.push_back(infoItem("CMediaInfo.Medium.Track.ISBlank", u"Track is blank"));
        return line;
    }
    items.push_back(infoItem("CMediaInfo.Medium.Track.Type", u"Track type: %TYPE%",
                             {{u"%TYPE%", formatNumber(track.type)}}));
    // The two flags are tested separately, so a track may get both lines, one or neither. The
    // numeric type above is shown in every case.
    if (track.audio) {
        items.push_back(infoItem("CMediaInfo.Medium.TrackType.Audio", u"Track type: Audio"));
    }
    if (track.data) {
        items.push_back(infoItem("CMediaInfo.Medium.TrackType.Data", u"Track type: Data"));
    }
    items.push_back(infoItem("CMediaInfo.Medium.Track.IsWriteprotected", u"Read-Only: %PROTECTED%",
                             {{u"%PROTECTED%", yesNoText(track.writeProtected)}}));
    // This is the track's own block size, shown for information; the byte length below is worked
    // out with the caller's blockSize instead.
    items.push_back(infoItem("CMediaInfo.Medium.Track.BlockSize", u"Block size: %SIZE%",
                             {{u"%SIZE%", formatNumber(track.blockSize)}}));
    items.push_back(infoItem("CMediaInfo.Medium.Track.Start", u"Start: %SIZE%",
                             {{u"%SIZE%", formatNumber(track.start)}}));
    items.push_back(infoItem("CMediaInfo.Medium.Track.Length.Blocks",
                             u"Track length (blocks): %SIZE%",
                             {{u"%SIZE%", formatNumber(track.length)}}));
    items.push_back(bytesInfoItem("CMediaInfo.Medium.Track.Length",
                                  u"Track Length: %CAPACITYBYTE% bytes (%CAPACITY%)",
                                  track.length * blockSize));
    // The minutes, seconds and frames come ready from the snapshot and are not worked out from the
    // block numbers above.
    items.push_back(
        infoItem("CMediaInfo.Medium.Track.Start.MSF", u"Start (MSF): %SIZE%",
                 {{u"%SIZE%", msf(track.startMinutes, track.startSeconds, track.startFrames)}}));
    items.push_back(
        infoItem("CMediaInfo.Medium.Track.Len.MSF", u"Length (MSF): %SIZE%",
                 {{u"%SIZE%", msf(track.lengthMinutes, track.lengthSeconds, track.lengthFrames)}}));
    return line;
}

// Sessions are numbered by their place in the snapshot, so index 0 is shown as session 1 and an
// invalid session still uses up its number.
void addSessions(const CDiscStructureSnapshot& details, std::int64_t blockSize, SInfoItem& root) {
    for (std::size_t index = 0; index < details.sessions.size(); ++index) {
        const SSessionSnapshot& session = details.sessions[index];
        SInfoItem line =
            infoItem("CMediaInfo.Medium.Session", u"Session: %NUMBER%",
                     {{u"%NUMBER%", formatNumber(static_cast<std::int64_t>(index + 1))}});
        line.children.push_back(infoItem("CMediaInfo.Medium.Session.Valid", u"Valid: %VALID%",
                                         {{u"%VALID%", yesNoText(session.valid)}}));
        // An invalid session keeps only its "Valid" line and is not marked as expanded.
        if (session.valid) {
            line.children.push_back(infoItem("CMediaInfo.Medium.Session.StartSector",
                                             u"Start: %NUMBER%",
                                             {{u"%NUMBER%", formatNumber(session.start)}}));
            line.children.push_back(infoItem("CMediaInfo.Medium.Session.Length.Blocks",
                                             u"Session length (blocks): %NUMBER%",
                                             {{u"%NUMBER%", formatNumber(session.length)}}));
            line.children.push_back(
                bytesInfoItem("CMediaInfo.Medium.Session.Length",
                              u"Session data size: %CAPACITYBYTE% bytes (%CAPACITY%)",
                              session.length * blockSize));
            // Tracks are numbered by their place in this session's list, starting at 1.
            for (std::size_t track = 0; track < session.tracks.size(); ++track) {
                line.children.push_back(trackItem(session.tracks[track], track + 1, blockSize));
            }
            line.expanded = true;
        }
        // Moved into the tree only when its children are complete, since line must not be used
        // afterwards.
        root.children.push_back(std::move(line));
    }
}

}  // namespace

// Adds to the end of root's children and leaves those already there. The order of the two calls is
// the order on screen.
void addMediumStructure(const CDiscStructureSnapshot& details, std::int64_t blockSize,
                        SInfoItem& root) {
    addDiscFacts(details, blockSize, root);
    addSessions(details, blockSize, root);
}

}  // namespace kelvat
