/*
 * Reads a medium's layers, sessions and tracks through query interfaces and stores them as values.
 * Fill first empties the lists, then takes the disc-wide facts, then walks the sessions twice:
 * once to collect their facts and add up the tracks, once to build the session records. Each track
 * read goes into its session and also into one flat list for the whole disc.
 */
#include "kelvad/mediainfo/DiscStructureSnapshot.h"

#include <algorithm>

#include "kelvad/engine/EngineServices.h"
#include "vanto/core/String.h"
#include "vorx/Drive.h"

namespace {

using vorx::Ref;

// Minutes, seconds and frames of a blank track stay at 0, because its time values are not read;
// flag keeps its default.
STrackSnapshot trackOf(const vorx::DiscTrackFacts& facts) {
    STrackSnapshot track;
    track.valid = facts.valid;
    track.blank = facts.blank;
    track.start = facts.start;
    track.length = facts.length;
    track.blockSize = facts.blockSize;
    track.type = facts.type;
    track.audio = facts.audio;
    track.data = facts.data;
    track.writeProtected = facts.readOnly;
    if (!facts.blank) {
        track.startMinutes = facts.startMsf[0];
        track.startSeconds = facts.startMsf[1];
        track.startFrames = facts.startMsf[2];
        track.lengthMinutes = facts.lengthMsf[0];
        track.lengthSeconds = facts.lengthMsf[1];
        track.lengthFrames = facts.lengthMsf[2];
    }
    return track;
}

}  // namespace

void CDiscStructureSnapshot::Fill(vorx::IInterface* discInfo) {
    valid = discInfo != nullptr;
    blank = false;
    erasable = false;
    sessions.clear();
    tracks.clear();
    layerValues.clear();
    if (!discInfo) {
        // Nothing of an earlier medium may stay for a listing to show.
        text.clear();
        layerCount = 0;
        discValueA = discValueB = discValueC = discValueD = 0;
        blockCount = 0;
        sessionCount = 0;
        trackCount = 0;
        multisession = false;
        finalized = false;
        return;
    }
    const auto info = vorx::query<vorx::IDiscInfo>(discInfo, vorx::kIdDiscInfo);
    if (!info) {
        valid = false;
        return;
    }
    blank = info->IsEmpty();
    erasable = info->IsErasable();
    // The returned string is adopted, so its reference is released here; a missing string or
    // missing text gives an empty name.
    const auto name = Ref<vorx::IString>::adopt(GetStringFromDiscType(info->GetDiscType()));
    text = name && name->GetText() ? vanto::String(name->GetText()).toStdU16String()
                                   : std::u16string();
    layerCount = info->GetLayerCount();
    for (std::int32_t layer = 0; layer < layerCount; ++layer) {
        layerValues.push_back(info->GetLayerBlocks(layer));
    }
    discValueA = info->GetDiscType();
    discValueB = info->UsesWholeCapacity() ? 1 : 0;
    blockCount = info->GetBlockCount();
    multisession = info->IsMultisession();
    finalized = info->IsFinalized();
    sessionCount = info->GetSessionCount();
    // A negative count would turn into a huge size when cast, so it is raised to 0; the loops
    // below then do not run either.
    std::vector<vorx::DiscSessionFacts> sessionFacts(
        static_cast<std::size_t>(std::max(sessionCount, 0)));
    std::vector<bool> present(sessionFacts.size(), false);
    trackCount = 0;
    for (std::int32_t s = 0; s < sessionCount; ++s) {
        if (info->GetSession(s, &sessionFacts[static_cast<std::size_t>(s)])) {
            present[static_cast<std::size_t>(s)] = true;
            // Counts the tracks the sessions report, not those read. With sessions of 2 and 1
            // tracks and one failing GetTrack, trackCount is 3 while tracks holds 2 entries.
            trackCount += sessionFacts[static_cast<std::size_t>(s)].trackCount;
        }
    }
    discValueC = info->UsesTypeCapacity() ? 1 : 0;
    const auto disc = vorx::query<vorx::IDisc>(discInfo, vorx::kIdDisc);
    discValueD = disc ? disc->GetHiddenTrackState() : 0;
    for (std::int32_t s = 0; s < sessionCount; ++s) {
        SSessionSnapshot session;
        const vorx::DiscSessionFacts& facts = sessionFacts[static_cast<std::size_t>(s)];
        // A session that could not be read still gets an entry, marked invalid, so that positions
        // in sessions match the engine's session numbers.
        session.valid = present[static_cast<std::size_t>(s)];
        session.start = facts.start;
        session.length = facts.length;
        for (std::int32_t t = 0; t < facts.trackCount; ++t) {
            vorx::DiscTrackFacts track;
            if (info->GetTrack(s, t, &track)) {
                session.tracks.push_back(trackOf(track));
                tracks.push_back(trackOf(track));
            }
        }
        sessions.push_back(std::move(session));
    }
}
