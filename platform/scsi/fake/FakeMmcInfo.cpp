// The fake drive's answers that describe the drive, the disc and its tracks.

#include <algorithm>

#include "platform/scsi/Opcodes.h"
#include "platform/scsi/fake/FakeAnswer.h"
#include "platform/scsi/fake/FakeMmcDrive.h"

namespace platform::scsi::fake {

// Replies are built as zero-filled byte vectors with big-endian fields at fixed offsets, then
// handed to reply with a length that usually comes from the CDB. Requests that cannot be served
// end in checkCondition with sense key 5. The disc-related answers are derived on the spot from
// m_disc, m_openTrack and traits(), so capacity, TOC, disc and track information follow one shared
// state. The mode pages are the part the host can change: modeSelect stores the block length and
// page 05, and modeSense returns them.
std::uint32_t CFakeMmcDrive::readableEnd() const {
    std::uint32_t end = 0;
    for (const FakeTrack& track : m_disc.tracks) {
        end = std::max(end, track.start + track.length);
    }
    // The open track is not yet in m_disc.tracks, so its blocks have to be counted separately.
    if (m_openTrack) {
        end = std::max(end, m_openTrack->start + m_openTrack->length);
    }
    return end;
}

std::uint32_t CFakeMmcDrive::nextWritable() const {
    // During a test write the simulated position wins once it is set; until then the address comes
    // from the disc's real state.
    if (testWrite() && m_simulatedNext) {
        return *m_simulatedNext;
    }
    // An open track that starts at 1000 and holds 32 blocks gives 1032. Without one, writing
    // continues where the next track would start.
    return m_openTrack ? m_openTrack->start + m_openTrack->length : m_disc.nextTrackStart;
}

bool CFakeMmcDrive::getConfiguration(const ScsiRequest& request, ScsiResult& result) {
    const std::uint8_t requestType = request.cdb[1] & 0x03;
    const std::uint32_t startingFeature = cdbBE16(request, 2);
    // Profile 0 tells the host that no profile is current, which is the answer for an empty drive.
    const std::uint16_t current = m_hasDisc ? static_cast<std::uint16_t>(m_disc.profile) : 0;
    std::vector<std::uint8_t> answer(8, 0);
    putBE16(answer, 6, current);
    const auto wanted = [&](std::uint32_t feature) {
        // Type 2 asks for exactly one feature. The other types get everything from the starting
        // feature upwards, so with a start of 0x0001 the profile list is left out.
        return requestType == 2 ? feature == startingFeature : feature >= startingFeature;
    };
    if (wanted(0x0000)) {
        // Profile list: the drive's profiles, the one of the disc marked current.
        std::vector<Profile> listed(m_profiles);
        // An empty m_profiles stands for every known profile. The work is done on a copy, so
        // neither the filling nor the sort touches the member.
        if (listed.empty()) {
            listed.assign(std::begin(kAllProfiles), std::end(kAllProfiles));
        }
        std::sort(listed.begin(), listed.end());
        // The position is kept as an index because the resize may move the vector's storage.
        const std::size_t at = answer.size();
        answer.resize(at + 4 + 4 * listed.size(), 0);
        answer[at + 2] = 0x03;  // persistent, current
        // Counts only the bytes after the four-byte feature header, so 5 profiles give 20. The
        // field is one byte wide, which leaves room for at most 63 profiles.
        answer[at + 3] = static_cast<std::uint8_t>(4 * listed.size());
        std::size_t d = at + 4;
        // Listed from the highest profile down, as drives do.
        for (auto it = listed.rbegin(); it != listed.rend(); ++it, d += 4) {
            putBE16(answer, d, static_cast<std::uint16_t>(*it));
            answer[d + 2] = *it == m_disc.profile && m_hasDisc ? 0x01 : 0x00;
        }
    }
    if (wanted(0x0001)) {
        // Core: the physical interface is ATAPI.
        const std::size_t at = answer.size();
        answer.resize(at + 12, 0);
        answer[at + 1] = 0x01;
        answer[at + 2] = 0x07;  // version 1, persistent, current
        answer[at + 3] = 8;
        putBE32(answer, at + 4, 2);
        answer[at + 8] = 0x01;  // DBE
    }
    if (wanted(0x0020)) {
        const auto feature = randomWritableFeature();
        answer.insert(answer.end(), feature.begin(), feature.end());
    }
    // The Random Writable feature above follows the medium's format; the table's is left out.
    appendMediumFeatures(
        answer, [&](std::uint32_t feature) { return feature != 0x0020 && wanted(feature); });
    // Written last because the total is known only now. The field does not count its own four
    // bytes: a bare 8-byte header reports 4.
    putBE32(answer, 0, static_cast<std::uint32_t>(answer.size() - 4));
    return reply(request, result, answer, cdbBE16(request, 7));
}

bool CFakeMmcDrive::readCapacity(const ScsiRequest& request, ScsiResult& result) {
    std::vector<std::uint8_t> answer(8, 0);
    const std::uint32_t end = readableEnd();
    // The command reports the last block's address, not a count: an end of 1000 is returned as
    // 999. With nothing readable the answer stays 0 instead of wrapping to 0xFFFFFFFF.
    putBE32(answer, 0, end > 0 ? end - 1 : 0);
    putBE32(answer, 4, 2048);
    return reply(request, result, answer, 8);
}

bool CFakeMmcDrive::readToc(const ScsiRequest& request, ScsiResult& result) {
    const bool msf = (request.cdb[1] & 0x02) != 0;
    if ((request.cdb[2] & 0xF0) != 0) {
        return checkCondition(result, 0x05, 0x24, 0x00);  // reserved bits of the format byte
    }
    std::uint8_t format = request.cdb[2] & 0x0F;
    // The two top bits of byte 9 count only when byte 2 names no format, so a host that uses the
    // newer field is not overridden. A control byte of 0x80 selects format 2.
    if (format == 0 && (request.cdb[9] & 0xC0) != 0) {
        format = static_cast<std::uint8_t>(request.cdb[9] >> 6);  // the older form of the field
    }
    if (format == 4) {
        return readAtip(request, result);
    }
    if (format == 3 || format == 5) {
        return readPmaOrCdText(request, result, format);
    }
    const auto& tracks = m_disc.tracks;
    // Everything below calls tracks.back(), so an empty list has to be turned away first.
    if (tracks.empty()) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    // Relies on m_disc.tracks being in address order, as the lead-out is taken from the last entry
    // alone.
    const std::uint32_t leadOut = tracks.back().start + tracks.back().length;
    // The high nibble is ADR 1; in the low nibble, bit 2 marks a data track.
    const auto control = [](const FakeTrack& t) -> std::uint8_t { return t.audio ? 0x10 : 0x14; };
    const auto putAddress = [&](std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t lba) {
        if (msf) {
            out[at] = 0;
            putMsf(out, at + 1, lba);
        } else {
            putBE32(out, at, lba);
        }
    };
    std::vector<std::uint8_t> answer(4, 0);
    if (format == 0) {
        // A starting track of 0 is treated as track 1, and 0xAA asks for the lead-out entry alone.
        const std::uint8_t first = std::max<std::uint8_t>(request.cdb[6], 1);
        answer[2] = 1;
        answer[3] = static_cast<std::uint8_t>(tracks.size());
        if (first > tracks.size() && first != 0xAA) {
            return checkCondition(result, 0x05, 0x24, 0x00);
        }
        // The index runs one past the last track, and that extra step produces the lead-out. With
        // 3 tracks and a start of 2, i takes 1, 2 and 3: track 2, track 3, lead-out. A start of
        // 0xAA begins at 3 directly.
        for (std::size_t i = first == 0xAA ? tracks.size() : first - 1u; i <= tracks.size(); ++i) {
            const std::size_t at = answer.size();
            answer.resize(at + 8, 0);
            const bool isLeadOut = i == tracks.size();
            answer[at + 1] = isLeadOut ? control(tracks.back()) : control(tracks[i]);
            answer[at + 2] = isLeadOut ? 0xAA : static_cast<std::uint8_t>(i + 1);
            putAddress(answer, at + 4, isLeadOut ? leadOut : tracks[i].start);
        }
    } else if (format == 1) {
        // First track of the last session.
        const auto last = std::find_if(tracks.begin(), tracks.end(), [&](const FakeTrack& t) {
            return t.session == tracks.back().session;
        });
        answer[2] = 1;
        answer[3] = tracks.back().session;
        answer.resize(12, 0);
        // The search cannot come up empty, because the last track matches its own session number.
        answer[5] = control(*last);
        answer[6] = static_cast<std::uint8_t>(last - tracks.begin() + 1);
        putAddress(answer, 8, last->start);
    } else if (format == 2 && traits().cd) {
        answer[2] = 1;
        answer[3] = tracks.back().session;
        // Appends one 11-byte entry of the full TOC. Bytes not set here stay zero, and each call
        // grows the answer, so the order of calls is the order of entries.
        const auto add = [&](std::uint8_t session, std::uint8_t ctrl, std::uint8_t point,
                             std::uint32_t pmin, std::uint32_t psec, std::uint32_t pframe) {
            const std::size_t at = answer.size();
            answer.resize(at + 11, 0);
            answer[at] = session;
            answer[at + 1] = ctrl;
            answer[at + 3] = point;
            answer[at + 8] = static_cast<std::uint8_t>(pmin);
            answer[at + 9] = static_cast<std::uint8_t>(psec);
            answer[at + 10] = static_cast<std::uint8_t>(pframe);
        };
        for (std::uint8_t s = 1; s <= tracks.back().session; ++s) {
            // The track count serves as the "none found" value for firstIndex, since no real index
            // reaches it.
            std::size_t firstIndex = tracks.size(), lastIndex = 0;
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                if (tracks[i].session == s) {
                    firstIndex = std::min(firstIndex, i);
                    lastIndex = i;
                }
            }
            // A session number without tracks gets no entries, not even the A0h-A2h ones.
            if (firstIndex == tracks.size()) {
                continue;
            }
            const FakeTrack& lastTrack = tracks[lastIndex];
            const std::uint8_t ctrl = control(tracks[firstIndex]);
            // Points A0h and A1h carry the first and last track numbers, A2h the lead-out
            // position. For a session made of tracks 3 and 4 the indexes are 2 and 3, so A0h holds
            // 3 and A1h holds 4.
            add(s, ctrl, 0xA0, firstIndex + 1, m_disc.discType, 0);
            add(s, ctrl, 0xA1, lastIndex + 1, 0, 0);
            std::vector<std::uint8_t> msfBytes(3);
            putMsf(msfBytes, 0, lastTrack.start + lastTrack.length);
            add(s, ctrl, 0xA2, msfBytes[0], msfBytes[1], msfBytes[2]);
            // The tracks of a session must be adjacent in the list: everything between the first
            // and last index is reported under session s.
            for (std::size_t i = firstIndex; i <= lastIndex; ++i) {
                putMsf(msfBytes, 0, tracks[i].start);
                add(s, control(tracks[i]), static_cast<std::uint8_t>(i + 1), msfBytes[0],
                    msfBytes[1], msfBytes[2]);
            }
        }
    } else {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    // Leaves out the length field's own two bytes: one track plus lead-out in format 0 makes 20
    // bytes and reports 18.
    putBE16(answer, 0, static_cast<std::uint32_t>(answer.size() - 2));
    return reply(request, result, answer, cdbBE16(request, 7));
}

bool CFakeMmcDrive::readDiscInformation(const ScsiRequest& request, ScsiResult& result) {
    std::vector<std::uint8_t> answer(34, 0);
    putBE16(answer, 0, 32);
    const bool open = m_disc.status != DiscStatus::complete;
    // Tracks written after the last closed session make that open session incomplete.
    const auto openSession = static_cast<std::uint8_t>(m_disc.sessions + 1);
    // Found by session number, one above the closed ones. The result decides both the session
    // state and the first track of the last session.
    const auto firstOpen =
        std::find_if(m_disc.tracks.begin(), m_disc.tracks.end(),
                     [&](const FakeTrack& t) { return t.session == openSession; });
    const bool incomplete = m_openTrack || firstOpen != m_disc.tracks.end();
    // State 3 is a complete last session, 1 an incomplete one and 0 an empty one.
    const std::uint8_t lastSessionState =
        m_disc.status == DiscStatus::complete ? 3 : (incomplete ? 1 : 0);
    // The erasable flag sits in bit 4, the session state in bits 2-3 and the disc status in bits
    // 0-1. The DiscStatus values go out as they are, so renumbering them would change the answer.
    answer[2] = static_cast<std::uint8_t>((traits().rewritable ? 0x10 : 0) | lastSessionState << 2 |
                                          static_cast<std::uint8_t>(m_disc.status));
    // A disc that can still be written also counts its invisible track and its open session. Three
    // tracks in one closed session are reported as 4 tracks and 2 sessions.
    const std::size_t tracks = m_disc.tracks.size() + (open ? 1 : 0);
    const std::size_t sessions = m_disc.sessions + (open ? 1 : 0);
    // Starts out as the invisible track's number, which is right when the open session has no
    // tracks yet; the branches below replace it when the last session has a recorded track.
    std::size_t firstInLast = m_disc.tracks.size() + 1;
    if (open && firstOpen != m_disc.tracks.end()) {
        firstInLast = static_cast<std::size_t>(firstOpen - m_disc.tracks.begin() + 1);
    } else if (!open && !m_disc.tracks.empty()) {
        firstInLast = static_cast<std::size_t>(
            std::find_if(m_disc.tracks.begin(), m_disc.tracks.end(),
                         [&](const FakeTrack& t) { return t.session == m_disc.sessions; }) -
            m_disc.tracks.begin() + 1);
    }
    answer[3] = 1;
    answer[4] = static_cast<std::uint8_t>(sessions);
    answer[5] = static_cast<std::uint8_t>(firstInLast);
    answer[6] = static_cast<std::uint8_t>(tracks);
    answer[7] = static_cast<std::uint8_t>(m_disc.backgroundFormat & 0x03);
    answer[8] = traits().cd ? m_disc.discType : 0x00;
    answer[9] = static_cast<std::uint8_t>(sessions >> 8);
    if (open) {
        if (traits().cd) {
            answer[16] = 0;
            // The comparison keeps the unsigned subtraction from wrapping: 11250 gives 6600, while
            // 4000 gives 0.
            putMsf(answer, 17, m_disc.nextTrackStart >= 4650 ? m_disc.nextTrackStart - 4650 : 0);
            // A lead-in start that was set explicitly replaces the computed one only while the CD
            // has no session and no track.
            if (m_leadInStart && m_disc.sessions == 0 && m_disc.tracks.empty()) {
                std::copy(m_leadInStart->begin(), m_leadInStart->end(), answer.begin() + 17);
            }
            answer[20] = 0;
            putMsf(answer, 21, m_disc.capacity);
        } else {
            // Other media give plain block addresses in these fields where a CD gives minutes,
            // seconds and frames.
            putBE32(answer, 16, m_disc.nextTrackStart);
            putBE32(answer, 20, m_disc.capacity);
        }
    } else {
        // All ones mean that a complete disc has no next session and no further lead-out position.
        putBE32(answer, 16, 0xFFFFFFFF);
        putBE32(answer, 20, 0xFFFFFFFF);
    }
    return reply(request, result, answer, cdbBE16(request, 7));
}

// Fills the fields that recorded and invisible tracks share; invisibleTrackInfo then adds or
// overwrites what differs.
std::vector<std::uint8_t> CFakeMmcDrive::trackInfo(const FakeTrack& track, int number) const {
    std::vector<std::uint8_t> answer(36, 0);
    putBE16(answer, 0, 34);
    answer[2] = static_cast<std::uint8_t>(number);
    answer[3] = track.session;
    answer[5] = track.audio ? 0x00 : 0x04;
    const std::uint8_t dataMode = m_disc.dataModeUnknown ? 0x0F : (track.mode2 ? 0x02 : 0x01);
    answer[6] = static_cast<std::uint8_t>((traits().rewritable ? 0x80 : 0) | dataMode);
    putBE32(answer, 8, track.start);
    putBE32(answer, 24, track.length);
    // Last recorded address: start 100 and length 50 give 149. An empty track reports its start,
    // which avoids an underflow at start 0.
    putBE32(answer, 28, track.length > 0 ? track.start + track.length - 1 : track.start);
    return answer;
}

std::vector<std::uint8_t> CFakeMmcDrive::invisibleTrackInfo() const {
    // Without an open track, a zero-length one at the next start address stands in, belonging to
    // the session after the last closed one.
    const FakeTrack track = m_openTrack.value_or(
        FakeTrack{m_disc.nextTrackStart, 0, static_cast<std::uint8_t>(m_disc.sessions + 1)});
    std::vector<std::uint8_t> answer = trackInfo(track, static_cast<int>(m_disc.tracks.size() + 1));
    const std::uint32_t nwa = nextWritable();
    // Length 0 means nothing has been written to the track, which is reported by the blank bit.
    answer[6] = static_cast<std::uint8_t>(answer[6] | (track.length == 0 ? 0x40 : 0));
    answer[7] = 0x01;  // NWA valid
    putBE32(answer, 12, nwa);
    putBE32(answer, 16, m_disc.capacity > nwa ? m_disc.capacity - nwa : 0);
    // Replaces the recorded length from trackInfo, because this track reaches to the end of the
    // disc. With capacity 10000, start 1000 and 200 blocks written, the next address is 1200, 8800
    // blocks are free and the size is 9000.
    putBE32(answer, 24, m_disc.capacity > track.start ? m_disc.capacity - track.start : 0);
    return answer;
}

bool CFakeMmcDrive::readTrackInformation(const ScsiRequest& request, ScsiResult& result) {
    const std::uint8_t type = request.cdb[1] & 0x03;
    const std::uint32_t value = cdbBE32(request, 2);
    // The invisible track exists only on sequentially written media that are not complete.
    const bool open = m_disc.status != DiscStatus::complete && traits().sequential;
    const auto& tracks = m_disc.tracks;
    std::vector<std::uint8_t> answer;
    if (type == 1) {
        if (value >= 1 && value <= tracks.size()) {
            answer = trackInfo(tracks[value - 1], static_cast<int>(value));
        } else if (open && (value == 0xFF || value == tracks.size() + 1)) {
            answer = invisibleTrackInfo();
        }
    } else if (type == 0) {
        // The loop ends once an answer is filled, so the first track containing the address wins.
        for (std::size_t i = 0; i < tracks.size() && answer.empty(); ++i) {
            if (value >= tracks[i].start && value < tracks[i].start + tracks[i].length) {
                answer = trackInfo(tracks[i], static_cast<int>(i + 1));
            }
        }
        if (answer.empty() && open && value >= m_disc.nextTrackStart) {
            answer = invisibleTrackInfo();
        }
    }
    // Also reached for request types 2 and 3, which fill nothing above.
    if (answer.empty()) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    return reply(request, result, answer, cdbBE16(request, 7));
}

std::vector<std::uint8_t> CFakeMmcDrive::page2A() const {
    std::vector<std::uint8_t> page(32, 0);
    page[0] = 0x2A;
    page[1] = 0x1E;
    page[2] = 0x3B;           // reads CD-R, CD-RW, method 2, DVD-ROM, DVD-R, DVD-RAM
    page[3] = 0x37;           // writes CD-R, CD-RW, test write, DVD-R, DVD-RAM
    page[4] = 0x70;           // multi-session, mode 2 form 1 and 2
    page[5] = 0x03;           // CD-DA commands, accurate stream
    page[6] = 0x29;           // tray, eject, lock
    // Speeds are in kB/s with 1x as 176.4, so 40x is 7056 and 48x rounds to 8467.
    putBE16(page, 8, 7056);   // 40x read
    putBE16(page, 12, 2048);  // buffer KiB
    putBE16(page, 14, 7056);
    putBE16(page, 18, 8467);  // 48x write
    putBE16(page, 20, 4234);  // 24x selected
    putBE16(page, 28, 4234);
    return page;
}

bool CFakeMmcDrive::modeSense(const ScsiRequest& request, ScsiResult& result) {
    const bool six = request.opcode() == op::kModeSense6;
    // The page control bits are masked off, so current, default and changeable values are all
    // answered alike. Code 0x3F collects all pages, in the order 01, 2A, 05.
    const std::uint8_t pageCode = request.cdb[2] & 0x3F;
    std::vector<std::uint8_t> pages;
    if (pageCode == 0x01 || pageCode == 0x3F) {
        // Read/write error recovery: the drive's defaults, nothing to change.
        const std::uint8_t page01[12] = {0x01, 0x0A};
        pages.insert(pages.end(), std::begin(page01), std::end(page01));
    }
    if (pageCode == 0x2A || pageCode == 0x3F) {
        const auto page = page2A();
        pages.insert(pages.end(), page.begin(), page.end());
    }
    if (pageCode == 0x05 || pageCode == 0x3F) {
        pages.insert(pages.end(), m_page05.begin(), m_page05.end());
    }
    if (pages.empty()) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    std::vector<std::uint8_t> answer;
    if (six) {
        // The block descriptor is included unless the host sets the DBD bit. Only the 6-byte
        // command returns one; the 10-byte form below leaves its descriptor length at 0.
        const bool blockDescriptor = (request.cdb[1] & 0x08) == 0;
        answer.assign(blockDescriptor ? 12 : 4, 0);
        if (blockDescriptor) {
            answer[3] = 8;
            answer[9] = static_cast<std::uint8_t>(m_blockLength >> 16);
            answer[10] = static_cast<std::uint8_t>(m_blockLength >> 8);
            answer[11] = static_cast<std::uint8_t>(m_blockLength);
        }
        answer.insert(answer.end(), pages.begin(), pages.end());
        // One byte that does not count itself, hence the cap at 255. Header, descriptor and page
        // 01 make 24 bytes and report 23.
        answer[0] = static_cast<std::uint8_t>(std::min<std::size_t>(answer.size() - 1, 255));
        return reply(request, result, answer, request.cdb[4]);
    }
    answer.assign(8, 0);
    answer.insert(answer.end(), pages.begin(), pages.end());
    putBE16(answer, 0, static_cast<std::uint32_t>(answer.size() - 2));
    return reply(request, result, answer, cdbBE16(request, 7));
}

bool CFakeMmcDrive::modeSelect(const ScsiRequest& request, ScsiResult& result) {
    const bool six = request.opcode() == op::kModeSelect6;
    // Takes the smaller of the announced length and the bytes supplied, so no later index can
    // leave the buffer.
    const std::size_t listLength =
        std::min<std::size_t>(six ? request.cdb[4] : cdbBE16(request, 7), request.data.size());
    const auto data = request.data.first(listLength);
    const std::size_t headerLength = six ? 4 : 8;
    // Must come before the descriptor length is read, which lies inside the header.
    if (data.size() < headerLength) {
        return checkCondition(result, 0x05, 0x1A, 0x00);  // parameter list length error
    }
    const std::size_t descriptorLength = six ? data[3] : (std::size_t{data[6]} << 8 | data[7]);
    std::size_t at = headerLength + descriptorLength;
    // Once the descriptor is known to fit, its length bytes can be read below without another
    // check.
    if (at > data.size()) {
        return checkCondition(result, 0x05, 0x1A, 0x00);
    }
    if (descriptorLength >= 8) {
        const std::uint32_t length = std::uint32_t{data[headerLength + 5]} << 16 |
                                     std::uint32_t{data[headerLength + 6]} << 8 |
                                     data[headerLength + 7];
        if (length != 2048 && length != 2336 && length != 2352 && length != 2448 &&
            length != 2368) {
            return checkCondition(result, 0x05, 0x26, 0x00);
        }
        // Takes effect at once; a page rejected further down does not undo it.
        m_blockLength = length;
    }
    // Both the code and the length byte must be present, so a single leftover byte is ignored.
    while (at + 2 <= data.size()) {
        const std::uint8_t code = data[at] & 0x3F;
        if (data[at] == 0) {
            break;  // zero padding after the last page
        }
        // The length byte leaves out the two header bytes, which are added to step over the whole
        // page.
        const std::size_t length = std::size_t{data[at + 1]} + 2;
        if (at + length > data.size()) {
            return checkCondition(result, 0x05, 0x26, 0x00);
        }
        if (code == 0x05) {
            // Cleared first so that a shorter page leaves no old settings behind. The stored code
            // and length bytes are kept, and data beyond the page's size is dropped.
            std::fill(m_page05.begin() + 2, m_page05.end(), 0);
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at) + 2,
                        std::min(length - 2, m_page05.size() - 2), m_page05.begin() + 2);
        } else if (code != 0x2A && code != 0x01) {
            // Pages 01 and 2A are accepted but not stored, so a host may send back what modeSense
            // gave it.
            return checkCondition(result, 0x05, 0x26, 0x00);
        }
        at += length;
    }
    result.transferred = listLength;
    return true;
}

}  // namespace platform::scsi::fake
