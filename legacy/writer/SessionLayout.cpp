/*
 * Turns a write job into the drive layer's disc layout by walking one running block address
 * through the tracks. Each track moves the address by its pregap, takes it as its start, then
 * moves it on by its length, filling one record and one table line. The table is posted before the
 * consistency check gives the result, so a layout that fails the check is still shown.
 */
#include "legacy/writer/SessionLayout.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "legacy/writer/CueSheet.h"
#include "legacy/writer/DriverMessages.h"

namespace {

// The first track of a job of kind 1 always has a pregap of two seconds.
constexpr int32_t kFirstPregap = 150;

}  // namespace

bool buildDiscLayout(DriverContext& ctx, const WriteJob& job, DiscLayout& layout) {
    if (job.tracks.size() > static_cast<size_t>(DiscLayout::kMaxTracks)) {
        reportDriverText(ctx.sink, "The session has " + std::to_string(job.tracks.size()) +
                                       " tracks; a disc holds at most " +
                                       std::to_string(DiscLayout::kMaxTracks) + ".\n");
        return false;
    }
    layout.SetDiscType(job.sessionFormat == 0x20 ? 2 : 1);
    layout.setTrackCount(static_cast<int>(job.tracks.size()));
    std::string text = "TOC\nTrack\tStart\tEnd\tLength\tPregap\tPostgap\n";
    int64_t position = job.startOffset;
    for (size_t i = 0; i < job.tracks.size(); ++i) {
        const WriteTrack& track = job.tracks[i];
        position += track.pregap;
        // Only the stated pregap is replaced; the address has already moved by the job's own
        // value. From startOffset -150 with pregap 150 and length 1000, the first track starts at
        // 0 and leaves the address at 1000.
        const int32_t pregap = i == 0 && job.kind == 1 ? kFirstPregap : track.pregap;
        // The stored start is raised to 0 at least, while the running address keeps its sign for
        // later tracks.
        const int32_t start = static_cast<int32_t>(std::max<int64_t>(position, 0));
        TrackRecord& record = layout.GetTrack(static_cast<int>(i));
        record = TrackRecord(
            static_cast<uint16_t>(track.number),
            static_cast<uint16_t>(driveWriteCode(ctx, track.trackMode, track.sectorType)),
            FramesToMsf(start), FramesToMsf(track.length), FramesToMsf(pregap), Msf{},
            FramesToMsf(track.length));
        char line[96];
        std::snprintf(line, sizeof line, "%02d\t%05d\t%05d\t%05d\t%05d\t%05d\n",
                      static_cast<int>(i), start, start + track.length, track.length, pregap, 0);
        text += line;
        position += track.length;
    }
    text += "Length:" + std::to_string(MsfToFrames(layout.GetTotalLength())) + "\n";
    reportDriverText(ctx.sink, text);
    return layout.CheckConsistency();
}
