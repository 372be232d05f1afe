// The fake drive's formats: READ FORMAT CAPACITIES, the Random Writable feature of
// random-access media, and the PMA and CD-Text forms of READ TOC.

#include <algorithm>

#include "platform/scsi/Opcodes.h"
#include "platform/scsi/fake/FakeAnswer.h"
#include "platform/scsi/fake/FakeMmcDrive.h"

namespace platform::scsi::fake {

namespace {

// Format type codes; shifted left by two they fill the upper six bits of a descriptor's byte 4, so
// 0x26 goes out as 0x98.
constexpr std::uint8_t kFullFormat = 0x00;
constexpr std::uint8_t kQuickGrow = 0x13;
constexpr std::uint8_t kQuickFormat = 0x15;
constexpr std::uint8_t kPlusRwBasic = 0x26;

// Appends one 8-byte descriptor: block count, type byte, then the parameter's low 24 bits, so 2048
// ends it as 00 08 00. The answer grows first because the bytes are stored by index.
void addCapacity(std::vector<std::uint8_t>& answer, std::uint32_t blocks, std::uint8_t typeByte,
                 std::uint32_t parameter) {
    const std::size_t at = answer.size();
    answer.resize(at + 8, 0);
    putBE32(answer, at, blocks);
    answer[at + 4] = typeByte;
    answer[at + 5] = static_cast<std::uint8_t>(parameter >> 16);
    answer[at + 6] = static_cast<std::uint8_t>(parameter >> 8);
    answer[at + 7] = static_cast<std::uint8_t>(parameter);
}

// Sequential DVD-RW and BD-R are formattable too but don't count here, so they get no Random
// Writable feature.
bool randomAccess(Profile profile) {
    return profile == Profile::dvdRam || profile == Profile::dvdPlusRw ||
           profile == Profile::bdRe || profile == Profile::dvdRwRestricted;
}

}  // namespace

// Status, tracks and background format keep their defaults: blank, none and 0.
FakeDisc FakeDisc::unformatted(Profile profile) {
    FakeDisc disc;
    disc.profile = profile;
    disc.capacity = traitsOf(profile).capacity;
    disc.formatted = false;
    return disc;
}

std::vector<std::uint8_t> CFakeMmcDrive::lastFormatDescriptor() const {
    std::lock_guard lock(m_mutex);
    return m_lastFormat;
}

bool CFakeMmcDrive::readFormatCapacities(const ScsiRequest& request, ScsiResult& result) {
    if (!traits().formattable) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    const std::uint32_t capacity = m_disc.capacity;
    // The 4-byte header comes first; its length byte is filled in once the descriptors are
    // counted.
    std::vector<std::uint8_t> answer(4, 0);
    // Current capacity: 01b unformatted (the maximum), 10b formatted.
    addCapacity(answer, capacity, m_disc.formatted ? 0x02 : 0x01, 2048);
    switch (m_disc.profile) {
        case Profile::dvdRwSequential:
        case Profile::dvdRwRestricted:
            addCapacity(answer, capacity, kFullFormat << 2, 16);
            if (m_disc.profile == Profile::dvdRwRestricted) {
                addCapacity(answer, capacity, kQuickGrow << 2, 16);
            }
            addCapacity(answer, capacity, kQuickFormat << 2, 16);
            break;
        case Profile::dvdPlusRw:
            addCapacity(answer, capacity, kPlusRwBasic << 2, 0);
            break;
        case Profile::dvdRam:
            addCapacity(answer, capacity, kFullFormat << 2, 2048);
            break;
        default:  // BD-R, BD-RE
            addCapacity(answer, capacity, kFullFormat << 2, 0);
            break;
    }
    // Length of the descriptors without the header: restricted DVD-RW lists four, giving 32.
    answer[3] = static_cast<std::uint8_t>(answer.size() - 4);
    return reply(request, result, answer, cdbBE16(request, 7));
}

// Checks everything before changing anything, so a refused command leaves the disc and the last
// descriptor as they were. The size test comes before the look at byte 3, which a shorter list may
// not have.
bool CFakeMmcDrive::formatUnit(const ScsiRequest& request, ScsiResult& result) {
    if (!traits().formattable) {
        return checkCondition(result, 0x05, 0x30, 0x05);
    }
    // Format data must follow: a 4-byte header and one 8-byte descriptor.
    if ((request.cdb[1] & 0x10) == 0 || request.data.size() < 12 || request.data[3] != 8) {
        return checkCondition(result, 0x05, 0x26, 0x00);
    }
    // Kept for lastFormatDescriptor() only; its type and size don't steer the format below.
    m_lastFormat.assign(request.data.begin() + 4, request.data.begin() + 12);
    const bool immediate = (request.data[1] & 0x02) != 0;
    Profile profile = m_disc.profile;
    if (profile == Profile::dvdRwSequential) {
        profile = Profile::dvdRwRestricted;  // quick format to restricted overwrite
    }
    m_store->clear();
    m_rawStore.clear();
    // An open track would point into the contents just erased.
    m_openTrack.reset();
    m_disc = FakeDisc::blank(profile);
    if (m_disc.tracks.empty()) {
        // Write-once media (BD-R) take a format for spare areas and stay blank.
        m_disc.status = DiscStatus::blank;
    }
    // Must follow the replacement of m_disc, which would overwrite it. The status reads completed
    // at once, even while an immediate format still counts as busy.
    if (profile == Profile::dvdPlusRw) {
        m_disc.backgroundFormat = 3;
    }
    const IClock::Duration duration = m_blankTime;
    // The disc has already changed; only the time differs. With the default 60 seconds, an
    // immediate format begun at 10 s is busy until 70 s, while the other kind waits here.
    if (immediate) {
        m_busySince = m_clock->now();
        m_busyUntil = m_busySince + duration;
    } else {
        m_clock->sleepFor(duration);
    }
    return true;
}

// Empty when there is no disc, no random access or no format yet.
std::vector<std::uint8_t> CFakeMmcDrive::randomWritableFeature() const {
    if (!m_hasDisc || !randomAccess(m_disc.profile) || !m_disc.formatted) {
        return {};
    }
    std::vector<std::uint8_t> feature(16, 0);
    putBE16(feature, 0, 0x0020);
    feature[2] = 0x05;  // version 1, current
    // Bytes after the 4-byte feature header: 16 - 4.
    feature[3] = 12;
    // The last block address, not the count: 1000 blocks give 999.
    putBE32(feature, 4, m_disc.capacity - 1);
    putBE32(feature, 8, 2048);
    // Blocks per writable unit: 32 x 2048 bytes is 64 KiB on BD-RE, 16 give 32 KiB on DVD.
    putBE16(feature, 12, m_disc.profile == Profile::bdRe ? 32 : 16);
    feature[14] = 0x01;  // error recovery page present
    return feature;
}

bool CFakeMmcDrive::readPmaOrCdText(const ScsiRequest& request, ScsiResult& result,
                                    std::uint8_t format) {
    if (!traits().cd) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    std::vector<std::uint8_t> answer(4, 0);
    if (format == 5) {
        // Without packs the answer is the bare header, with a length of 2.
        answer.insert(answer.end(), m_disc.cdText.begin(), m_disc.cdText.end());
    } else {
        // One entry per track: its number, start and end as minute, second, frame.
        for (std::size_t i = 0; i < m_disc.tracks.size(); ++i) {
            const FakeTrack& track = m_disc.tracks[i];
            const std::size_t at = answer.size();
            answer.resize(at + 11, 0);
            // The upper nibble is ADR 1, the lower the control nibble, where 4 marks data.
            answer[at + 1] = track.audio ? 0x10 : 0x14;
            answer[at + 3] = static_cast<std::uint8_t>(i + 1);
            // The end is exclusive: a track from block 0 with 1000 blocks reports 1000.
            putMsf(answer, at + 4, track.start + track.length);
            putMsf(answer, at + 8, track.start);
        }
        answer[3] = static_cast<std::uint8_t>(m_disc.tracks.size());
    }
    // The length leaves out its own two bytes: two tracks make 4 + 22 = 26 bytes and report 24.
    putBE16(answer, 0, static_cast<std::uint32_t>(answer.size() - 2));
    return reply(request, result, answer, cdbBE16(request, 7));
}

}  // namespace platform::scsi::fake
