/*
 * Opens the ISO file system of a source disc's last data session over a read stream on the medium.
 * openSourceDiscVolume goes from the drive to its device, disc and disc information, lets
 * lastDataSession choose the block range, and hands a stream over that range to the file system.
 * When a checked stage has nothing to offer, the caller gets an empty reference without a reason.
 */
#include "kelvad/taskpages/SourceDiscVolume.h"

#include <cstdint>

#include "vorx/Component.h"
#include "vorx/engine/CopyProject.h"

namespace {

struct SDataSession {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// The last session that holds a data track, start 0 and end 0 when none does.
SDataSession lastDataSession(vorx::IDiscInfo& info) {
    SDataSession found;
    for (std::int32_t session = 0; session < info.GetSessionCount(); ++session) {
        vorx::DiscSessionFacts facts;
        if (!info.GetSession(session, &facts) || !facts.valid) {
            continue;
        }
        for (std::int32_t track = 0; track < facts.trackCount; ++track) {
            vorx::DiscTrackFacts trackFacts;
            if (info.GetTrack(session, track, &trackFacts) && trackFacts.valid && trackFacts.data &&
                !trackFacts.blank) {
                // The end is exclusive: start 1000 and length 500 give 1000 to 1500. The break
                // leaves only the track loop, so a later session with a data track still replaces
                // this one.
                found = {facts.start, facts.start + facts.length};
                break;
            }
        }
    }
    return found;
}

}  // namespace

vorx::Ref<vorx::IVolume> openSourceDiscVolume(
    vorx::IManager* manager, vorx::IDrive* drive,
    vorx::IInterface* (*createIsoFilesystem)(vorx::IManager* manager)) {
    if (manager == nullptr || drive == nullptr || createIsoFilesystem == nullptr) {
        return {};
    }
    const auto device = vorx::query<vorx::IDriveDevice>(drive, vorx::kIdDriveDevice);
    const auto disc = vorx::Ref<vorx::IDisc>::adopt(device ? device->GetDisc() : nullptr);
    const auto info = vorx::query<vorx::IDiscInfo>(disc.get(), vorx::kIdDiscInfo);
    if (!disc || !info) {
        return {};
    }
    const SDataSession session = lastDataSession(*info);
    // Catches both a disc without a data session (0 to 0) and a session of length zero.
    if (session.end <= session.start) {
        return {};
    }
    const auto made = vorx::Ref<vorx::IInterface>::adopt(createIsoFilesystem(manager));
    const auto fileSystem = vorx::query<vorx::IFilesystem>(made.get(), vorx::kIdFilesystem);
    if (!fileSystem) {
        return {};
    }
    // A later session is opened as a session, so that its tree's block numbers, which count
    // from the disc's first block, point where they should.
    if (session.start > 0) {
        // The stream holds only the session's own blocks: 11000 to 15000 gives 4000 of them.
        const auto part = vorx::Ref<vorx::IReadStream>::adopt(vorx::engine::makeDiscReadStream(
            disc.get(), session.start, session.end - session.start, false, manager));
        if (!part) {
            return {};
        }
        const auto recorded =
            vorx::Ref<vorx::ISession>::adopt(vorx::createSession(part.get(), session.start, true));
        return vorx::Ref<vorx::IVolume>::adopt(
            fileSystem->OpenSessionVolume(recorded.get(), nullptr));
    }
    // The session begins at block 0 here, so its end is also its length.
    const auto stream = vorx::Ref<vorx::IReadStream>::adopt(
        vorx::engine::makeDiscReadStream(disc.get(), 0, session.end, false, manager));
    if (!stream) {
        return {};
    }
    return vorx::Ref<vorx::IVolume>::adopt(fileSystem->OpenVolume(stream.get(), nullptr));
}
