// The fake drive's CD specifics: audio and raw sectors, READ CD, cue sheets and
// session-at-once writing, ATIP; and READ BUFFER CAPACITY.

#include <algorithm>

#include "platform/scsi/Opcodes.h"
#include "platform/scsi/fake/FakeAnswer.h"
#include "platform/scsi/fake/FakeMmcDrive.h"

namespace platform::scsi::fake {

namespace {

// Sizes of a block in its kept forms. Raw blocks lie in m_rawStore at address * 2352, user data in
// m_store at address * 2048, so the size also decides which store a block belongs to.
constexpr std::size_t kRaw = 2352;
constexpr std::size_t kUser = 2048;
constexpr std::size_t kSubheader = 8;
// The sub-header of a mode 2 form 1 data block, twice: file 0, channel 0, submode data (08h),
// coding 0.
constexpr std::uint8_t kDataSubheader[kSubheader] = {0, 0, 0x08, 0, 0, 0, 0x08, 0};
// A raw sector without its 12 sync and 4 header bytes: 2352 - 16.
constexpr std::size_t kMode2 = 2336;

// Two decimal digits, one per nibble: 42 becomes 42h. Hundreds are dropped, so 123 becomes 23h.
std::uint8_t bcd(std::uint32_t value) {
    return static_cast<std::uint8_t>((value / 10 % 10) << 4 | value % 10);
}

// Host bytes per block of a cue sheet data form; none for forms the fake drive does not take.
std::optional<std::size_t> bytesOfForm(std::uint8_t form) {
    // Zero and no value differ: zero is a valid form for which the host sends no bytes, no value
    // makes the cue sheet invalid.
    switch (form) {
        case 0x00:  // CD-DA
        case 0x11:  // mode 1, raw
        case 0x21:  // mode 2 (CD-XA), raw
            return kRaw;
        case 0x10:  // mode 1, user data
            return kUser;
        case 0x01:  // CD-DA the drive generates
        case 0x14:  // mode 1 the drive generates
        case 0x24:  // mode 2 the drive generates
            return 0;
        default:
            return std::nullopt;
    }
}

// One 8-byte line of a cue sheet. The address is signed because a pregap starting at 00:00:00 lies
// at block -150.
struct CueEntry {
    std::uint8_t control, track, index, form;
    std::int64_t lba;
};

// Bytes 5 to 7 are minute, second and frame in plain binary: 0, 2, 0 is 150 frames and so block 0.
// Trailing bytes that do not fill a line are ignored.
std::vector<CueEntry> cueEntries(const std::vector<std::uint8_t>& sheet) {
    std::vector<CueEntry> entries;
    for (std::size_t at = 0; at + 8 <= sheet.size(); at += 8) {
        const std::int64_t frames =
            std::int64_t{sheet[at + 5]} * 4500 + sheet[at + 6] * 75 + sheet[at + 7];
        entries.push_back({static_cast<std::uint8_t>(sheet[at] >> 4), sheet[at + 1], sheet[at + 2],
                           sheet[at + 3], frames - 150});
    }
    return entries;
}

// The entry whose area holds the block (lead-in and lead-out entries excluded).
const CueEntry* cueEntryAt(const std::vector<CueEntry>& entries, std::int64_t lba) {
    // The last match wins, which relies on the sheet being in ascending time order. Blocks before
    // the first track entry have none; blocks past the lead-out still get the last track's entry.
    const CueEntry* found = nullptr;
    for (const CueEntry& entry : entries) {
        if (entry.track >= 1 && entry.track <= 99 && entry.lba <= lba) {
            found = &entry;
        }
    }
    return found;
}

// The audio track whose pregap holds lba, a block between the track before and its start:
// reads reach it as index 0 of that track.
const FakeTrack* pregapTrackAt(const std::vector<FakeTrack>& tracks, std::int64_t lba) {
    // Relies on tracks in ascending order, and on the caller having tried trackAt() first: a block
    // inside a track would otherwise be taken for the next track's pregap. Before a data track the
    // answer is null.
    for (const FakeTrack& track : tracks) {
        if (track.start > lba) {
            return track.audio ? &track : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

// Looks through the finished tracks, then the one still being written. The end is exclusive, and
// the sum is made in 64 bits so that it cannot wrap. The pointer leads into the drive's own state
// and is good only until the tracks change.
const FakeTrack* CFakeMmcDrive::trackAt(std::int64_t lba) const {
    for (const FakeTrack& track : m_disc.tracks) {
        if (lba >= track.start && lba < std::int64_t{track.start} + track.length) {
            return &track;
        }
    }
    if (m_openTrack && lba >= m_openTrack->start &&
        lba < std::int64_t{m_openTrack->start} + m_openTrack->length) {
        return &*m_openTrack;
    }
    return nullptr;
}

// Picks the size readOneBlock() will be asked for. The block length set on the drive is honoured
// only where the track can supply it; in other cases, also outside the tracks, blocks are 2048
// bytes.
std::size_t CFakeMmcDrive::readBlockSize(std::uint32_t lba) const {
    const FakeTrack* track = trackAt(lba);
    if (track != nullptr && track->raw && (m_blockLength == kRaw || m_blockLength == kMode2)) {
        return m_blockLength;
    }
    // 2336-byte blocks of a data track: a mode 2 track has them, a mode 1 track refuses them.
    if (track != nullptr && !track->audio && m_blockLength == kMode2) {
        return kMode2;
    }
    return kUser;
}

// The size of out selects the form: 2352 for the whole sector, 2336 for all after the header, 2048
// for user data; callers must pass one of these. Raw tracks are cut out of the stored sector,
// other tracks are read from the user data store.
bool CFakeMmcDrive::readOneBlock(std::uint32_t lba, std::span<std::uint8_t> out,
                                 ScsiResult& result) {
    const FakeTrack* track = trackAt(lba);
    if (track == nullptr) {
        track = pregapTrackAt(m_disc.tracks, lba);
    }
    if (track != nullptr && track->raw) {
        std::array<std::uint8_t, kRaw> sector{};
        m_rawStore.read(std::uint64_t{lba} * kRaw, sector);
        if (out.size() == kRaw) {
            std::copy(sector.begin(), sector.end(), out.begin());
            return true;
        }
        if (track->audio) {
            return checkCondition(result, 0x05, 0x64, 0x00);  // no user data in an audio block
        }
        if (out.size() == kMode2) {
            // Everything after the header: a mode 2 sector's sub-header, data and check data.
            std::copy_n(sector.begin() + 16, kMode2, out.begin());
            return true;
        }
        // Byte 15 is the mode in the sector header. User data starts after the 16 bytes of sync
        // and header in mode 1, and after 8 more bytes of sub-header in mode 2.
        const std::size_t userStart = sector[15] == 2 ? 24 : 16;
        std::copy_n(sector.begin() + static_cast<std::ptrdiff_t>(userStart), kUser, out.begin());
        return true;
    }
    if (out.size() == kMode2 && track != nullptr && track->mode2) {
        // Sub-header, user data, and check data the fake does not keep (zeros).
        std::fill(out.begin(), out.end(), 0);
        std::copy(std::begin(kDataSubheader), std::end(kDataSubheader), out.begin());
        // 8 bytes of sub-header and 2048 of user data fill 2056 of the 2336 bytes; the other 280
        // stay zero.
        m_store->read(std::uint64_t{lba} * kUser, out.subspan(kSubheader, kUser));
        return true;
    }
    // Only user data is kept of these blocks, so no other size can be served.
    if (out.size() != kUser) {
        return checkCondition(result, 0x05, 0x64, 0x00);
    }
    m_store->read(std::uint64_t{lba} * kUser, out);
    return true;
}

// Goes block by block, as a range may cross tracks of different types: each block is checked
// against the expected type, then for a planted medium error, then sized by the fields asked for
// and copied. An error in a later block ends the command, with the earlier blocks already in the
// buffer. A count of 0 succeeds and moves nothing.
bool CFakeMmcDrive::readCd(const ScsiRequest& request, ScsiResult& result) {
    const std::uint32_t lba = cdbBE32(request, 2);
    const std::uint32_t count = std::uint32_t{request.cdb[6]} << 16 | cdbBE16(request, 7);
    const std::uint8_t expected = (request.cdb[1] >> 2) & 0x07;
    // The main-channel fields wanted: 10h is user data alone, 50h adds the sub-header, F8h is the
    // whole sector.
    const std::uint8_t fields = request.cdb[9] & 0xF8;
    const std::uint8_t subChannel = request.cdb[10] & 0x07;
    // Added in 64 bits: address FFFFFFFFh plus 1 would otherwise wrap to 0 and pass.
    if (std::uint64_t{lba} + count > readableEnd()) {
        return checkCondition(result, 0x05, 0x21, 0x00);
    }
    // Sub-channel data comes either not at all or as the 16-byte formatted Q (2).
    if (subChannel != 0 && subChannel != 2) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t block = lba + i;
        const FakeTrack* track = trackAt(block);
        if (track == nullptr) {
            track = pregapTrackAt(m_disc.tracks, block);
        }
        if (track == nullptr) {
            return checkCondition(result, 0x05, 0x21, 0x00);
        }
        // Expected sector types: 1 CD-DA, 2 mode 1, 3 mode 2 formless, 4 form 1, 5 form 2. The
        // blocks of a mode 2 track are form 1.
        bool wrongType = false;
        // Expected type 0 accepts any block. An audio block otherwise passes only for type 1, and
        // a data block asked for as type 1 is refused. Type 4 passes on a mode 2 track, type 2 on
        // a data track that is not mode 2.
        if (expected == 1 || track->audio) {
            wrongType = expected != 0 && (expected != 1 || !track->audio);
        } else if (expected == 2) {
            wrongType = track->mode2;
        } else if (expected >= 3) {
            // Form 1 blocks: formless only where the whole sector is kept.
            wrongType = !track->mode2 || expected == 5 || (expected == 3 && !track->raw);
        }
        if (wrongType) {
            return checkCondition(result, 0x05, 0x64, 0x00);
        }
        if (m_mediumErrors.count(block) != 0) {
            // Tells the host how many bytes before the bad block are good; the sense is 03/11/00,
            // an unrecovered read error.
            result.transferred = at;
            return checkCondition(result, 0x03, 0x11, 0x00);
        }
        std::size_t size = 0;
        // Audio has no header or check data to choose from, so the user data bit alone decides
        // between the full 2352 bytes and none.
        if (track->audio) {
            size = (fields & 0x10) != 0 ? kRaw : 0;
        } else if (fields == 0x10) {
            size = kUser;
        } else if (fields == 0x50 && track->mode2) {
            size = kSubheader + kUser;
        } else if (fields == 0xF8 && track->raw) {
            // With no fields asked for, the size stays 0 and the block yields at most its
            // sub-channel data.
            size = kRaw;
        } else if (fields != 0) {
            return checkCondition(result, 0x05, 0x24, 0x00);  // no raw form kept of this block
        }
        const std::size_t total = size + (subChannel == 2 ? 16 : 0);
        // A full buffer ends the read as a success with whole blocks only: 5000 bytes of room for
        // 2048-byte blocks gives 2 blocks, 4096 bytes.
        if (at + total > request.data.size()) {
            break;
        }
        if (size == kSubheader + kUser) {
            // Sub-header twice: file 0, channel 0, submode data (08h), coding 0.
            static constexpr std::uint8_t kDataSubheader[kSubheader] = {0, 0, 0x08, 0,
                                                                        0, 0, 0x08, 0};
            std::copy(std::begin(kDataSubheader), std::end(kDataSubheader),
                      request.data.begin() + static_cast<std::ptrdiff_t>(at));
            // Only the 2048 user bytes are asked for here, so this works alike for tracks kept raw
            // and tracks kept as user data.
            if (!readOneBlock(block, request.data.subspan(at + kSubheader, kUser), result)) {
                return false;
            }
        } else if (size > 0 && !readOneBlock(block, request.data.subspan(at, size), result)) {
            return false;
        }
        if (subChannel == 2) {
            // Q sub-channel of mode 1: control/ADR, track, index, relative and absolute times.
            auto q = request.data.subspan(at + size, 16);
            std::fill(q.begin(), q.end(), 0);
            // The track being written is not in m_disc.tracks, so it takes the next number; a
            // pointer difference gives a number only for an element of that vector.
            const bool open = m_openTrack && track == &*m_openTrack;
            const std::uint32_t number = static_cast<std::uint32_t>(
                open ? m_disc.tracks.size() + 1 : track - m_disc.tracks.data() + 1);
            const std::uint32_t relative = block - track->start;
            // Time on the disc, which runs 150 frames ahead of the block address: block 0 is at
            // 00:02:00.
            const std::uint32_t absolute = block + 150;
            // The upper nibble is the control field, 4 for a data track; the lower is ADR 1,
            // position data.
            q[0] = static_cast<std::uint8_t>((track->audio ? 0x00 : 0x40) | 0x01);
            q[1] = bcd(number);
            q[2] = 0x01;
            q[3] = bcd(relative / 4500);
            q[4] = bcd(relative / 75 % 60);
            q[5] = bcd(relative % 75);
            q[7] = bcd(absolute / 4500);
            q[8] = bcd(absolute / 75 % 60);
            q[9] = bcd(absolute % 75);
        }
        at += total;
    }
    result.transferred = at;
    return true;
}

// Takes the layout of a session-at-once recording that writeSao() and finishSao() then follow.
// Everything is checked before m_cueSheet and m_saoNext change, so a refused sheet leaves an
// earlier one in force.
bool CFakeMmcDrive::sendCueSheet(const ScsiRequest& request, ScsiResult& result) {
    if (!traits().cd || !traits().writable) {
        return checkCondition(result, 0x05, 0x30, 0x05);
    }
    const std::size_t length = std::min<std::size_t>(
        std::uint32_t{request.cdb[6]} << 16 | cdbBE16(request, 7), request.data.size());
    if (length == 0 || length % 8 != 0) {
        return checkCondition(result, 0x05, 0x26, 0x00);
    }
    std::vector<std::uint8_t> sheet(request.data.begin(),
                                    request.data.begin() + static_cast<std::ptrdiff_t>(length));
    const auto entries = cueEntries(sheet);
    bool hasTrack = false;
    for (const CueEntry& entry : entries) {
        // Lead-in and lead-out lines are outside 1 to 99, and their forms are not checked.
        if (entry.track >= 1 && entry.track <= 99) {
            hasTrack = true;
            if (!bytesOfForm(entry.form)) {
                return checkCondition(result, 0x05, 0x26, 0x00);
            }
        }
    }
    if (!hasTrack || m_disc.status == DiscStatus::complete) {
        return checkCondition(result, 0x05, 0x26, 0x00);
    }
    m_cueSheet = std::move(sheet);
    const auto first = std::find_if(entries.begin(), entries.end(), [](const CueEntry& e) {
        return e.track >= 1 && e.track <= 99;
    });
    // Writing must begin at the first track line, pregap included: a line at 00:00:00 makes -150
    // the first address expected.
    m_saoNext = first->lba;
    result.transferred = length;
    return true;
}

// Accepts blocks strictly in order from m_saoNext on. The cue sheet decides for each block how
// many bytes the host sends, so one command can span areas of different forms, with their data
// packed one after the other.
bool CFakeMmcDrive::writeSao(const ScsiRequest& request, ScsiResult& result) {
    if (!m_saoNext) {
        return checkCondition(result, 0x05, 0x2C, 0x00);  // no cue sheet yet
    }
    // Pregap addresses are negative and arrive as two's complement: FFFFFF6Ah is block -150.
    const std::int64_t lba = static_cast<std::int32_t>(cdbBE32(request, 2));
    // WRITE(10) has a 16-bit count at byte 7, the 12-byte command a 32-bit count at byte 6.
    const std::uint32_t count =
        request.opcode() == op::kWrite10 ? cdbBE16(request, 7) : cdbBE32(request, 6);
    if (lba != *m_saoNext) {
        return checkCondition(result, 0x05, 0x21, 0x02);
    }
    const auto entries = cueEntries(m_cueSheet);
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const CueEntry* entry = cueEntryAt(entries, lba + i);
        const std::size_t size = entry != nullptr ? bytesOfForm(entry->form).value_or(0) : 0;
        // Returns before m_saoNext moves, so the host can send the same address again.
        if (at + size > request.data.size()) {
            return checkCondition(result, 0x05, 0x24, 0x00);
        }
        // Blocks before 0 use up host data but are not stored, as the stores begin at block 0.
        // Blocks the drive generates have size 0, and a test write stores nothing; both still
        // advance the position.
        if (lba + i >= 0 && size > 0 && !testWrite()) {
            const auto block = request.data.subspan(at, size);
            if (size == kRaw) {
                m_rawStore.write(static_cast<std::uint64_t>(lba + i) * kRaw, block);
            } else {
                m_store->write(static_cast<std::uint64_t>(lba + i) * kUser, block);
            }
        }
        at += size;
    }
    *m_saoNext += count;
    // A test write must leave a blank disc blank.
    if (m_disc.status == DiscStatus::blank && !testWrite()) {
        m_disc.status = DiscStatus::appendable;
    }
    result.transferred = at;
    return true;
}

// Closes the recording: turns the cue sheet into tracks of a new session and ends the write by
// resetting m_saoNext, after which writeSao() needs a new sheet. It refuses while blocks before
// the lead-out are still to be written, and m_saoNext then stays, so writing can go on.
bool CFakeMmcDrive::finishSao(ScsiResult& result) {
    const auto entries = cueEntries(m_cueSheet);
    const auto leadOut = std::find_if(entries.begin(), entries.end(),
                                      [](const CueEntry& e) { return e.track == 0xAA; });
    if (leadOut == entries.end() || *m_saoNext < leadOut->lba) {
        return checkCondition(result, 0x05, 0x2C, 0x00);  // the program area is not complete
    }
    if (testWrite()) {
        m_saoNext.reset();
        return true;  // simulation: the laser stayed off, nothing was recorded
    }
    const std::uint8_t session = static_cast<std::uint8_t>(m_disc.sessions + 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CueEntry& entry = entries[i];
        // One track per index 1 line; pregap lines and higher indexes add none.
        if (entry.track < 1 || entry.track > 99 || entry.index != 1) {
            continue;
        }
        // The track runs up to the next track's first entry (its pre-gap), or the lead-out.
        std::int64_t end = leadOut->lba;
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            // With track 1 at block 0, track 2's pregap at 10000 and its index 1 at 10150, track 1
            // is 10000 blocks long. Blocks 10000 to 10149 then belong to no track, which is why
            // reads fall back on pregapTrackAt().
            if (entries[j].track != entry.track) {
                end = entries[j].lba;
                break;
            }
        }
        // The forms below 10h that sendCueSheet() lets through are the two CD-DA ones. The last
        // field marks the 2352-byte forms, and must agree with the store writeSao() chose, or
        // reads would look in the wrong one.
        const bool audio = entry.form < 0x10;
        m_disc.tracks.push_back({static_cast<std::uint32_t>(entry.lba),
                                 static_cast<std::uint32_t>(end - entry.lba), session, audio,
                                 entry.form == 0x00 || entry.form == 0x11 || entry.form == 0x21});
    }
    m_disc.sessions = session;
    // The top two bits of byte 3 decide whether the disc stays open: 3 leaves it appendable, any
    // other value completes it, and sendCueSheet() then refuses further sheets.
    const bool multisession = (m_page05[3] >> 6) == 3;
    m_disc.status = multisession ? DiscStatus::appendable : DiscStatus::complete;
    // The gap after the first session is larger than after later ones: a lead-out at 10000 puts
    // the next track at 21250 after session 1, and at 16750 after any other.
    m_disc.nextTrackStart =
        static_cast<std::uint32_t>(leadOut->lba) + (session == 1 ? 11400 - 150 : 6900 - 150);
    m_saoNext.reset();
    return true;
}

// Only CD-R and CD-RW profiles have this answer; others get 05/24/00, invalid field in the command
// block.
bool CFakeMmcDrive::readAtip(const ScsiRequest& request, ScsiResult& result) {
    if (m_disc.profile != Profile::cdR && m_disc.profile != Profile::cdRw) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    std::vector<std::uint8_t> answer(28, 0);
    // The length field does not count its own two bytes: 28 - 2.
    putBE16(answer, 0, 26);
    answer[4] = 0x80 | 0x05;  // write power, reference speed
    // Bit 6 marks a rewritable disc, so the byte is C0h for CD-RW and 80h for CD-R.
    answer[6] = static_cast<std::uint8_t>(0x80 | (m_disc.profile == Profile::cdRw ? 0x40 : 0));
    // Start of the lead-in (97:26:66 is common) and the last possible lead-out start.
    answer[8] = 97;
    answer[9] = 26;
    answer[10] = 66;
    // putMsf() adds the 150 frames itself, so the capacity goes in as a plain block address:
    // 360000 blocks read as 80:02:00.
    putMsf(answer, 12, m_disc.capacity);
    return reply(request, result, answer, cdbBE16(request, 7));
}

// Reports the whole 2 MiB buffer as free each time, so a host that paces its writes by this answer
// never has to wait.
bool CFakeMmcDrive::readBufferCapacity(const ScsiRequest& request, ScsiResult& result) {
    std::vector<std::uint8_t> answer(12, 0);
    putBE16(answer, 0, 10);
    putBE32(answer, 4, 2 * 1024 * 1024);
    putBE32(answer, 8, 2 * 1024 * 1024);
    return reply(request, result, answer, cdbBE16(request, 7));
}

}  // namespace platform::scsi::fake
