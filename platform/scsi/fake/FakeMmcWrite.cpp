// The fake drive's reads, writes, track and session closing and blanking.

#include <algorithm>

#include "platform/scsi/Opcodes.h"
#include "platform/scsi/fake/FakeAnswer.h"
#include "platform/scsi/fake/FakeMmcDrive.h"

namespace platform::scsi::fake {

namespace {

// Bytes of user data in one block. Non-raw writes use it both as the host's stride and as the
// store's address unit, so block n starts at byte n * 2048 of m_store.
constexpr std::uint32_t kUserBlock = 2048;
// Blocks a CD track leaves behind itself when it is closed (run-out) and the pre-gap the drive
// writes before the next track of track-at-once recording.
constexpr std::uint32_t kCdRunOut = 2;
constexpr std::uint32_t kCdPreGap = 150;
// Lead-out, lead-in and pre-gap between sessions of a CD: 11400 blocks after the first
// session, 6900 after later ones.
constexpr std::uint32_t kCdFirstSessionGap = 11400;
constexpr std::uint32_t kCdLaterSessionGap = 6900;

// Marks the sense information field as valid (top bit of byte 0) and stores the block address in
// bytes 3 to 6, high byte first, so block 20 gives 0, 0, 0, 20. Both callers run checkCondition
// first, because this only adds to a sense that is already there.
void setInformation(ScsiResult& result, std::uint32_t lba) {
    result.sense[0] |= 0x80;
    result.sense[3] = static_cast<std::uint8_t>(lba >> 24);
    result.sense[4] = static_cast<std::uint8_t>(lba >> 16);
    result.sense[5] = static_cast<std::uint8_t>(lba >> 8);
    result.sense[6] = static_cast<std::uint8_t>(lba);
}

}  // namespace

// READ(10) carries a 16-bit count at byte 7; the other form carries a 32-bit count at byte 6.
// Blocks are delivered one by one, so a failure part way still leaves the earlier ones in the
// host's buffer and counted in result.transferred.
bool CFakeMmcDrive::read(const ScsiRequest& request, ScsiResult& result) {
    const std::uint32_t lba = cdbBE32(request, 2);
    const std::uint32_t count =
        request.opcode() == op::kRead10 ? cdbBE16(request, 7) : cdbBE32(request, 6);
    // The sum is made in 64 bits: in 32 bits, address 0xFFFFFFFF plus one block would wrap to 0
    // and pass the check.
    if (std::uint64_t{lba} + count > readableEnd()) {
        return checkCondition(result, 0x05, 0x21, 0x00);
    }
    // A running byte offset instead of i * size, since readBlockSize is asked per block and the
    // sizes may differ within one read.
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t size = readBlockSize(lba + i);
        // A buffer too small for the next whole block ends the read successfully, with only the
        // blocks that fitted counted as transferred.
        if (at + size > request.data.size()) {
            break;
        }
        if (m_mediumErrors.count(lba + i) != 0) {
            result.transferred = at;
            checkCondition(result, 0x03, 0x11, 0x00);
            setInformation(result, lba + i);
            return false;
        }
        if (!readOneBlock(lba + i, request.data.subspan(at, size), result)) {
            result.transferred = at;
            return false;
        }
        at += size;
    }
    result.transferred = at;
    return true;
}

// On CDs the write type picks the path: 2 and 3 are handed to their own methods before the checks
// below, and the remaining types are written here, block by block or in one piece, into the open
// track.
bool CFakeMmcDrive::write(const ScsiRequest& request, ScsiResult& result) {
    const std::uint32_t lba = cdbBE32(request, 2);
    const std::uint32_t count =
        request.opcode() == op::kWrite10 ? cdbBE16(request, 7) : cdbBE32(request, 6);
    if (!traits().writable) {
        return checkCondition(result, 0x05, 0x30, 0x05);
    }
    if (traits().cd && writeType() == 2) {
        return writeSao(request, result);
    }
    if (traits().cd && writeType() == 3) {
        return writeRawDao(request, result);
    }
    // A write that takes this path ends the state in which closeTrackSession answers a session
    // close without doing anything.
    m_rawSessionClosed = false;
    // Host bytes per block and the 2352-byte main part kept of raw blocks (their sub-channel
    // bytes are dropped).
    std::size_t stride = kUserBlock;
    bool raw = false;
    if (traits().cd) {
        // The low four bits of byte 4 in mode page 05h give the data block type. Types 8 and 10
        // keep the 2048-byte stride; on media other than CDs the field is not looked at.
        switch (m_page05[4] & 0x0F) {
            case 8:
            case 10:
                break;
            case 0:
                stride = 2352;
                raw = true;
                break;
            case 1:
                stride = 2368;
                raw = true;
                break;
            case 2:
            case 3:
                stride = 2448;
                raw = true;
                break;
            default:
                return checkCondition(result, 0x05, 0x64, 0x00);
        }
    }
    if (request.direction != ScsiDirection::toDevice ||
        request.data.size() < std::size_t{count} * stride) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    // Sequential media accept a write only at the next writable block and only while the disc is
    // not complete. Random-access media skip this and are bounded by the capacity alone.
    if (traits().sequential) {
        if (m_disc.status == DiscStatus::complete || lba != nextWritable()) {
            return checkCondition(result, 0x05, 0x21, 0x02);
        }
    }
    if (std::uint64_t{lba} + count > m_disc.capacity) {
        return checkCondition(result, 0x05, 0x21, 0x00);
    }
    // This stands after the address and length checks, so a simulated write is refused for the
    // same reasons as a real one. Only m_simulatedNext moves; neither the stores nor the track
    // list change.
    if (traits().sequential && testWrite()) {
        m_simulatedNext = lba + count;
        result.transferred = std::size_t{count} * stride;
        return true;  // simulation: the laser stays off
    }
    // The blocks before the first damaged one reach the medium; user data goes in one piece.
    const auto damaged = m_mediumErrors.lower_bound(lba);
    // lower_bound yields an address not below lba, so the subtraction cannot wrap. Writing 30
    // blocks at 10 with block 20 damaged gives good = 10; with no damaged block in the range, good
    // is count.
    const std::uint32_t good =
        damaged != m_mediumErrors.end() && *damaged - lba < count ? *damaged - lba : count;
    if (!raw && good > 0) {
        m_store->write(std::uint64_t{lba} * kUserBlock,
                       request.data.first(std::size_t{good} * kUserBlock));
    }
    // Raw blocks are stored one at a time from the start, because their sub-channel bytes have to
    // be skipped. For user data the loop starts at good, which is either the damaged block or
    // count.
    for (std::uint32_t i = raw ? 0 : good; i < count; ++i) {
        if (m_mediumErrors.count(lba + i) != 0) {
            checkCondition(result, 0x03, 0x0C, 0x00);
            setInformation(result, lba + i);
            // A track that is already open still grows by the i blocks written before the damaged
            // one.
            if (m_openTrack) {
                m_openTrack->length += i;
            }
            result.transferred = std::size_t{i} * stride;
            return false;
        }
        if (raw) {
            // Source and target steps differ: with a 2368-byte stride, block 1 is taken from host
            // byte 2368 and goes to byte (lba + 1) * 2352 of the raw store.
            m_rawStore.write(std::uint64_t{lba + i} * 2352,
                             request.data.subspan(std::size_t{i} * stride, 2352));
        } else {
            m_store->write(std::uint64_t{lba + i} * kUserBlock,
                           request.data.subspan(std::size_t{i} * kUserBlock, kUserBlock));
        }
    }
    if (traits().sequential) {
        // The first write after a close opens a track at its own address with length 0; the count
        // is added below. It belongs to the session after the last closed one.
        if (!m_openTrack) {
            // Track modes with bit 2 clear are audio.
            const bool audio = traits().cd && (m_page05[3] & 0x04) == 0;
            m_openTrack =
                FakeTrack{lba, 0, static_cast<std::uint8_t>(m_disc.sessions + 1), audio, raw};
            if (m_disc.status == DiscStatus::blank) {
                m_disc.status = DiscStatus::appendable;
            }
        }
        m_openTrack->length += count;
    }
    result.transferred = std::size_t{count} * stride;
    return true;
}

// Moves the open track to the disc's list and sets where the next one may start. On a CD a track
// at 0 with 1000 blocks puts the next start at 1000 + 2 + 150 = 1152; on other media it follows
// directly. Without an open track nothing happens.
void CFakeMmcDrive::closeOpenTrack() {
    if (!m_openTrack) {
        return;
    }
    const FakeTrack track = *m_openTrack;
    m_openTrack.reset();
    m_disc.tracks.push_back(track);
    m_disc.nextTrackStart = track.start + track.length + (traits().cd ? kCdRunOut + kCdPreGap : 0);
}

// The low three bits of CDB byte 2 choose the action: 1 closes the open track, while 2, 5 and 6
// close the session together with any open track.
bool CFakeMmcDrive::closeTrackSession(const ScsiRequest& request, ScsiResult& result) {
    if (!traits().writable) {
        return checkCondition(result, 0x05, 0x30, 0x05);
    }
    if (!traits().sequential || testWrite()) {
        // Nothing to close on random-access media or in a simulation; a simulated session
        // that ends leaves the medium's own next writable block.
        if ((request.cdb[2] & 0x07) != 1) {
            m_simulatedNext.reset();
        }
        return true;
    }
    const std::uint8_t function = request.cdb[2] & 0x07;
    if (m_rawSessionClosed && !m_openTrack && function != 1) {
        return true;  // the raw disc-at-once write closed its session itself
    }
    if (function == 1) {
        if (!m_openTrack) {
            return checkCondition(result, 0x05, 0x2C, 0x00);
        }
        closeOpenTrack();
        return true;
    }
    if (function != 2 && function != 5 && function != 6) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    // This has to come before the search below, because an open track is not yet in m_disc.tracks
    // and its session would look empty.
    closeOpenTrack();
    const std::uint8_t session = static_cast<std::uint8_t>(m_disc.sessions + 1);
    const bool hasTracks = std::any_of(m_disc.tracks.begin(), m_disc.tracks.end(),
                                       [&](const FakeTrack& t) { return t.session == session; });
    if (!hasTracks || m_disc.status == DiscStatus::complete) {
        return checkCondition(result, 0x05, 0x2C, 0x00);
    }
    m_disc.sessions = session;
    // The session leaves the disc appendable only if the top two bits of page 05h byte 3 are both
    // set and the function is 2; functions 5 and 6 complete the disc.
    const bool multisession = (m_page05[3] >> 6) == 3 && function == 2;
    m_disc.status = multisession ? DiscStatus::appendable : DiscStatus::complete;
    const FakeTrack& last = m_disc.tracks.back();
    // Replaces the start that closeOpenTrack set, so the session gap is not added to the 152
    // blocks. A first CD session ending at 1000 gives 12400.
    m_disc.nextTrackStart =
        last.start + last.length +
        (traits().cd ? (session == 1 ? kCdFirstSessionGap : kCdLaterSessionGap) : 0);
    return true;
}

bool CFakeMmcDrive::blank(const ScsiRequest& request, ScsiResult& result) {
    if (!traits().rewritable) {
        return checkCondition(result, 0x05, 0x30, 0x05);
    }
    // The restricted-overwrite DVD-RW is not sequential in its traits but can be blanked, hence
    // the exception.
    if (!traits().sequential && m_disc.profile != Profile::dvdRwRestricted) {
        return checkCondition(result, 0x05, 0x20, 0x00);  // random-access media are formatted
    }
    const std::uint8_t type = request.cdb[1] & 0x07;
    const bool immediate = (request.cdb[1] & 0x10) != 0;
    IClock::Duration duration = m_blankTime;
    m_openTrack.reset();
    if (type == 0 || type == 1) {
        // Type 0 empties both stores and takes the full time. Type 1 resets only the disc's
        // description, leaves the stored bytes alone and takes a tenth of the time.
        if (type == 0) {
            m_store->clear();
            m_rawStore.clear();
        } else {
            duration /= 10;
        }
        // Blanking turns a restricted-overwrite DVD-RW back into a sequential one. The profile is
        // read before m_disc is replaced.
        const Profile profile =
            m_disc.profile == Profile::dvdRwRestricted ? Profile::dvdRwSequential : m_disc.profile;
        m_disc = FakeDisc::blank(profile);
    } else if (type == 6) {
        if (m_disc.sessions == 0) {
            return checkCondition(result, 0x05, 0x24, 0x00);
        }
        const std::uint8_t last = m_disc.sessions;
        std::erase_if(m_disc.tracks, [&](const FakeTrack& t) { return t.session == last; });
        m_disc.sessions = static_cast<std::uint8_t>(last - 1);
        m_disc.status = m_disc.sessions == 0 ? DiscStatus::blank : DiscStatus::appendable;
        m_disc.nextTrackStart = 0;
        if (!m_disc.tracks.empty()) {
            const FakeTrack& end = m_disc.tracks.back();
            // The gap depends on the sessions now left: back at one session whose last track ends
            // at 1000, a CD continues at 12400.
            m_disc.nextTrackStart =
                end.start + end.length +
                (traits().cd ? (m_disc.sessions == 1 ? kCdFirstSessionGap : kCdLaterSessionGap)
                             : 0);
        }
        duration /= 10;
    } else {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    // The disc has already changed here; only the time is left to account for. An immediate
    // command records a busy period and returns at once, the other kind sleeps through the
    // duration on the drive's clock.
    if (immediate) {
        m_busySince = m_clock->now();
        m_busyUntil = m_busySince + duration;
    } else {
        m_clock->sleepFor(duration);
    }
    return true;
}

}  // namespace platform::scsi::fake
