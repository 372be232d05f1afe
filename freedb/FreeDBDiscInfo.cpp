/*
 * Collects track positions and derives the disc identity from them on request. The three position
 * lists grow together, so one index means the same track in each, and an identity of -1 marks
 * results that are missing or out of date.
 */
#include "freedb/FreeDBDiscInfo.h"

#include "freedb/protocol/FreeDBProtocol.h"
#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"

namespace freedb {

void CFreeDBDiscInfo::addTrack(std::int32_t start, std::int32_t pregap, std::int32_t length) {
    m_starts.push_back(start);
    m_pregaps.push_back(pregap);
    m_lengths.push_back(length);
    m_identity = -1;
}

void CFreeDBDiscInfo::computeIdentity() {
    // Old results go first, so the throw below leaves identity -1, no offsets and 0 seconds.
    m_identity = -1;
    m_offsets.clear();
    m_totalSeconds = 0;
    CFreeDBToc toc;
    for (std::size_t i = 0; i < m_starts.size(); ++i) {
        toc.tracks.push_back({m_starts[i], m_lengths[i], m_pregaps[i]});
    }
    const std::optional<SFreeDBDiscIdentity> identity =
        computeFreeDBIdentity(toc, EFreeDBClient::CoverEditor);
    if (!identity) {
        // Both cases raise the same error type; only the text tells an empty track list from one
        // that was refused.
        throw vanto::CError(
            m_starts.empty()
                ? vanto::lookupText("freedb.CFreeDBDiscInfo.NoTracks",
                                    "The disc has no tracks to look up.")
                : vanto::lookupText("freedb.CFreeDBDiscInfo.InvalidTracks",
                                    "The disc's table of contents cannot be looked up."));
    }
    m_offsets = identity->offsets;
    m_totalSeconds = identity->totalSeconds;
    m_identity = identity->discId;
}

void CFreeDBDiscInfo::assign(const CFreeDBDiscInfo& other) {
    m_identity = other.m_identity;
    m_starts = other.m_starts;
    m_pregaps = other.m_pregaps;
    m_lengths = other.m_lengths;
    m_offsets = other.m_offsets;
    m_totalSeconds = other.m_totalSeconds;
}

}  // namespace freedb
