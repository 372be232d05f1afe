// The fake drive's raw disc-at-once writing: 2368-byte blocks (2352 bytes of main data and 16
// of P/Q sub-channel) from the lead-in start to the end of the lead-out. The drive decodes the
// Q sub-channel of every block, keeps the program area's sectors (data sectors unscrambled)
// and lays out the session's tracks from the sub-channel when the cache is flushed after the
// lead-out began.

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/scsi/Opcodes.h"
#include "platform/scsi/fake/FakeAnswer.h"
#include "platform/scsi/fake/FakeMmcDrive.h"

namespace platform::scsi::fake {

namespace {

constexpr std::size_t kRaw = 2352;
constexpr std::size_t kRawWithPq = kRaw + 16;
// Frames from 00:00:00 to 100:00:00: a lead-in ends there.
constexpr std::int32_t kLeadInEnd = 450000;
constexpr int kLeadOutTrack = 0xAA;

int fromBcd(std::uint8_t value) {
    return (value >> 4) * 10 + (value & 0x0F);
}

int framesOfBcd(const std::uint8_t* msf) {
    return fromBcd(msf[0]) * 4500 + fromBcd(msf[1]) * 75 + fromBcd(msf[2]);
}

FakeSubchannel decode(std::span<const std::uint8_t> pq) {
    FakeSubchannel q;
    std::copy(pq.begin(), pq.end(), q.bytes.begin());
    q.control = pq[0] >> 4;
    q.adr = pq[0] & 0x0F;
    q.track = pq[1] == kLeadOutTrack ? kLeadOutTrack : fromBcd(pq[1]);
    // In the lead-in the third byte is a POINT (track number in BCD, or A0h-A2h).
    q.indexOrPoint = q.track == 0 ? pq[2] : fromBcd(pq[2]);
    q.relative = framesOfBcd(pq.data() + 3);
    q.absolute = framesOfBcd(pq.data() + 7);
    q.pause = (pq[15] & 0x80) != 0;
    return q;
}

// The scrambler's bytes for bytes 12-2351 of a sector: a 15-bit shift register with the
// feedback x^15 + x + 1, preset to 1, low bit first.
const std::array<std::uint8_t, kRaw - 12>& scramblerBytes() {
    static const auto table = [] {
        std::array<std::uint8_t, kRaw - 12> out{};
        std::uint16_t reg = 1;
        for (std::uint8_t& byte : out) {
            for (int bit = 0; bit < 8; ++bit) {
                byte = static_cast<std::uint8_t>(byte | (reg & 1) << bit);
                const std::uint16_t feedback = (reg ^ reg >> 1) & 1;
                reg = static_cast<std::uint16_t>(reg >> 1 | feedback << 14);
            }
        }
        return out;
    }();
    return table;
}

std::string msfText(std::uint32_t frames) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", frames / 4500, frames / 75 % 60,
                  frames % 75);
    return text;
}

}  // namespace

void CFakeMmcDrive::setLeadInStart(std::uint8_t minute, std::uint8_t second, std::uint8_t frame) {
    std::lock_guard lock(m_mutex);
    m_leadInStart = std::array<std::uint8_t, 3>{minute, second, frame};
}

std::map<std::int32_t, FakeSubchannel> CFakeMmcDrive::rawSubchannel() const {
    std::lock_guard lock(m_mutex);
    return m_rawQ;
}

std::int32_t CFakeMmcDrive::leadInStartAddress() const {
    // What READ DISC INFORMATION reports in bytes 17-19 of a blank disc.
    std::int32_t frames = 150;
    if (m_leadInStart) {
        frames = (*m_leadInStart)[0] * 4500 + (*m_leadInStart)[1] * 75 + (*m_leadInStart)[2];
    }
    return frames - kLeadInEnd - 150;
}

bool CFakeMmcDrive::writeRawDao(const ScsiRequest& request, ScsiResult& result) {
    const auto lba = static_cast<std::int32_t>(cdbBE32(request, 2));
    const std::uint32_t count =
        request.opcode() == op::kWrite10 ? cdbBE16(request, 7) : cdbBE32(request, 6);
    if ((m_page05[4] & 0x0F) != 1) {
        return checkCondition(result, 0x05, 0x64, 0x00);  // only 2352 bytes with P/Q here
    }
    if (request.direction != ScsiDirection::toDevice ||
        request.data.size() < std::size_t{count} * kRawWithPq) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    if (!m_rawNext) {
        if (m_disc.sessions != 0 || !m_disc.tracks.empty() || m_openTrack) {
            return checkCondition(result, 0x05, 0x2C, 0x00);  // raw at once on a blank disc only
        }
        m_rawNext = leadInStartAddress();
        m_rawQ.clear();
        m_rawSessionClosed = false;
    }
    if (lba != *m_rawNext) {
        return checkCondition(result, 0x05, 0x21, 0x02);
    }
    if (std::int64_t{lba} + count > std::int64_t{m_disc.capacity} + 6750) {
        return checkCondition(result, 0x05, 0x21, 0x00);
    }
    const auto& scrambler = scramblerBytes();
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto block = request.data.subspan(std::size_t{i} * kRawWithPq, kRawWithPq);
        const FakeSubchannel q = decode(block.subspan(kRaw, 16));
        const std::int32_t address = lba + static_cast<std::int32_t>(i);
        m_rawQ[address] = q;
        if (address < 0 || q.track < 1 || q.track > 99 || testWrite()) {
            continue;
        }
        std::array<std::uint8_t, kRaw> sector{};
        std::copy_n(block.begin(), kRaw, sector.begin());
        if ((q.control & 0x04) != 0) {
            for (std::size_t at = 12; at < kRaw; ++at) {
                sector[at] ^= scrambler[at - 12];
            }
        }
        m_rawStore.write(static_cast<std::uint64_t>(address) * kRaw, sector);
    }
    *m_rawNext += static_cast<std::int32_t>(count);
    if (m_disc.status == DiscStatus::blank && !testWrite()) {
        m_disc.status = DiscStatus::appendable;
    }
    result.transferred = std::size_t{count} * kRawWithPq;
    return true;
}

bool CFakeMmcDrive::finishRawDao(ScsiResult&) {
    std::optional<std::int32_t> leadOut;
    for (const auto& [address, q] : m_rawQ) {
        if (q.track == kLeadOutTrack) {
            leadOut = address;
            break;
        }
    }
    if (!leadOut) {
        return true;  // a flush before the lead-out: the write goes on
    }
    if (testWrite()) {
        m_rawNext.reset();
        m_disc.status = DiscStatus::blank;
        return true;
    }
    const std::uint8_t session = static_cast<std::uint8_t>(m_disc.sessions + 1);
    // A track runs from its first index-1 block to the first block of another track.
    for (auto it = m_rawQ.lower_bound(0); it != m_rawQ.end() && it->first < *leadOut; ++it) {
        const FakeSubchannel& q = it->second;
        if (q.track < 1 || q.track > 99 || q.indexOrPoint != 1) {
            continue;
        }
        auto end = std::next(it);
        while (end != m_rawQ.end() && end->first < *leadOut && end->second.track == q.track) {
            ++end;
        }
        const std::int32_t last = end == m_rawQ.end() ? *leadOut : std::min(end->first, *leadOut);
        m_disc.tracks.push_back({static_cast<std::uint32_t>(it->first),
                                 static_cast<std::uint32_t>(last - it->first), session,
                                 (q.control & 0x04) == 0, true});
        it = std::prev(end);
    }
    m_disc.sessions = session;
    const bool multisession = (m_page05[3] >> 6) == 3;
    m_disc.status = multisession ? DiscStatus::appendable : DiscStatus::complete;
    m_disc.nextTrackStart = static_cast<std::uint32_t>(*leadOut) + 11400 - 150;
    m_rawNext.reset();
    m_rawSessionClosed = true;
    return true;
}

bool CFakeMmcDrive::saveBinCue(const std::string& binPath, const std::string& cuePath) {
    std::lock_guard lock(m_mutex);
    std::uint32_t end = 0;
    bool raw = false;
    for (const FakeTrack& track : m_disc.tracks) {
        end = std::max(end, track.start + track.length);
        raw = raw || track.raw;
    }
    if (!raw || end == 0) {
        return false;
    }
    std::ofstream bin(binPath, std::ios::binary | std::ios::trunc);
    std::vector<std::uint8_t> sector(kRaw);
    for (std::uint32_t lba = 0; lba < end && bin; ++lba) {
        std::fill(sector.begin(), sector.end(), 0);
        const FakeTrack* track = trackAt(lba);
        if (track != nullptr && !track->raw && !track->audio) {
            // A data track written as user data: a mode 1 sector around it (sync, header).
            std::fill(sector.begin() + 1, sector.begin() + 11, 0xFF);
            const std::uint32_t frames = lba + 150;
            const auto bcd = [](std::uint32_t v) {
                return static_cast<std::uint8_t>(v / 10 << 4 | v % 10);
            };
            sector[12] = bcd(frames / 4500);
            sector[13] = bcd(frames / 75 % 60);
            sector[14] = bcd(frames % 75);
            sector[15] = 1;
            m_store->read(std::uint64_t{lba} * 2048, std::span(sector).subspan(16, 2048));
        } else {
            m_rawStore.read(std::uint64_t{lba} * kRaw, sector);
        }
        bin.write(reinterpret_cast<const char*>(sector.data()),
                  static_cast<std::streamsize>(sector.size()));
    }
    std::ofstream cue(cuePath, std::ios::trunc);
    cue << "FILE \"" << std::filesystem::path(binPath).filename().string() << "\" BINARY\n";
    char number[4];
    for (std::size_t i = 0; i < m_disc.tracks.size(); ++i) {
        const FakeTrack& track = m_disc.tracks[i];
        std::snprintf(number, sizeof number, "%02zu", i + 1);
        cue << "  TRACK " << number << (track.audio ? " AUDIO\n" : " MODE1/2352\n");
        cue << "    INDEX 01 " << msfText(track.start) << "\n";
    }
    bin.flush();
    cue.flush();
    return bin.good() && cue.good();
}

}  // namespace platform::scsi::fake
