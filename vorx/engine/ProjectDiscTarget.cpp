#include "vorx/engine/ProjectDiscTarget.h"

#include "legacy/writer/MediumInfo.h"
#include "vorx/Component.h"
#include "vorx/engine/CopyProject.h"
#include "vorx/engine/Disc.h"
#include "vorx/engine/ProjectSource.h"

namespace vorx::engine {
namespace {

constexpr int32_t kMessageReadOnly = -22;
// READ TRACK INFORMATION entries: 34 bytes; the blank bit and the valid bit of the next
// writable address, the track start and the next writable address.
constexpr size_t kTrackInfoSize = 34;

uint32_t be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// The next writable block the drive reported for the disc's open track, -1 without one.
int64_t nextWritableBlock(const MediumInfoRecord& record) {
    const size_t count = record.tracks.size() / kTrackInfoSize;
    for (size_t i = count; i-- > 0;) {
        const uint8_t* info = record.tracks.data() + i * kTrackInfoSize;
        if (info[6] & 0x40) {
            return (info[7] & 0x01) ? be32(info + 12) : be32(info + 8);
        }
    }
    return -1;
}

}  // namespace

bool discImageTargetOf(IInterface* disc, bool continueLastSession, IManager* manager,
                       DiscImageTarget& target, Ref<ISession>& lastSession) {
    auto* object = dynamic_cast<CEngineDisc*>(disc);
    if (!object) {
        reportMessage(manager, kMessageFailure, u"The target is not a disc in a drive.");
        return false;
    }
    const DiscFacts& facts = object->facts();
    target.discType = facts.discType;
    // Without a size from the drive the image is not bounded here; the write checks the room.
    target.capacityBlocks = facts.typeCapacity ? 0 : facts.totalBlocks;
    target.startBlock = 0;
    target.lastSession = nullptr;
    lastSession.reset();
    if (facts.wholeCapacity) {
        return true;
    }
    const int64_t next = facts.appendable ? nextWritableBlock(object->record()) : -1;
    if (next < 0) {
        reportMessage(manager, kMessageReadOnly, {});
        return false;
    }
    target.startBlock = next;
    if (!continueLastSession) {
        return true;
    }
    for (size_t s = facts.tracks.size(); s-- > 0;) {
        const auto& tracks = facts.tracks[s];
        if (tracks.empty() || tracks.back().audio || s >= facts.sessions.size()) {
            continue;
        }
        const int64_t start = facts.sessions[s].start;
        const int64_t end = tracks.back().start + tracks.back().length;
        auto stream =
            Ref<IReadStream>::adopt(makeDiscReadStream(disc, start, end - start, false, manager));
        lastSession = Ref<ISession>::adopt(createSession(stream.get(), start, true));
        target.lastSession = lastSession.get();
        break;
    }
    return true;
}

}  // namespace vorx::engine
