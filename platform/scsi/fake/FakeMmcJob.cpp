// The fake drive's preparation of DVD and BD media for writing a session at once: reserving
// tracks, power calibration and the layer boundary of double-layer media.

#include "platform/scsi/Opcodes.h"
#include "platform/scsi/fake/FakeAnswer.h"
#include "platform/scsi/fake/FakeMmcDrive.h"

namespace platform::scsi::fake {

namespace {

// Each preparatory command is checked against the medium's traits and the disc's state before
// anything is stored, so a refused command leaves the earlier settings alone. An accepted
// reservation goes to m_reserved and an accepted layer size to m_layer0, which layer0Blocks gives
// back to readDiscStructure. The layer size has to arrive before the first write, while the disc
// is blank and no track is open.
constexpr std::uint8_t kDvdPlusLayerBoundary = 0x20;
constexpr std::uint8_t kDvdMinusLayerBoundary = 0x21;
constexpr std::uint32_t kLayerAlignment = 16;

}  // namespace

bool CFakeMmcDrive::doubleLayer() const {
    return m_disc.profile == Profile::dvdRDualLayer || m_disc.profile == Profile::dvdPlusRDualLayer;
}

std::uint32_t CFakeMmcDrive::layer0Blocks() const {
    // Until a size has been sent, the layers split evenly: a capacity of 4000000 gives 2000000.
    return m_layer0.value_or(m_disc.capacity / 2);
}

bool CFakeMmcDrive::reserveTrack(const ScsiRequest& request, ScsiResult& result) {
    const std::uint32_t blocks = cdbBE32(request, 5);
    if (!traits().writable || !traits().sequential || traits().cd) {
        return checkCondition(result, 0x05, 0x20, 0x00);
    }
    // The sum is made in 64 bits so that a huge request cannot wrap past the check. With the next
    // address at 1000 and a capacity of 5000, 4000 blocks fit and 4001 do not.
    if (m_disc.status == DiscStatus::complete || m_openTrack || blocks == 0 ||
        std::uint64_t{nextWritable()} + blocks > m_disc.capacity) {
        return checkCondition(result, 0x05, 0x72, 0x05);  // no more track reservations allowed
    }
    m_reserved = blocks;
    return true;
}

// There is nothing to calibrate, so the request is ignored and only the medium's writability
// counts.
bool CFakeMmcDrive::sendOpcInformation(const ScsiRequest&, ScsiResult& result) {
    if (!traits().writable) {
        return checkCondition(result, 0x05, 0x30, 0x05);
    }
    return true;
}

bool CFakeMmcDrive::readDiscStructure(const ScsiRequest& request, ScsiResult& result) {
    const std::uint8_t format = request.cdb[7];
    const bool plus = m_disc.profile == Profile::dvdPlusRDualLayer;
    if (format != kDvdPlusLayerBoundary && format != kDvdMinusLayerBoundary) {
        return readIdentityStructure(request, result);
    }
    // The format must belong to the medium: 0x20 for DVD+R, 0x21 for DVD-R.
    if (!doubleLayer() || (format != kDvdPlusLayerBoundary && format != kDvdMinusLayerBoundary) ||
        (format == kDvdPlusLayerBoundary) != plus) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    std::vector<std::uint8_t> answer(12, 0);
    putBE16(answer, 0, 10);
    // Fixed once anything was written.
    answer[4] = m_disc.status == DiscStatus::blank && !m_openTrack ? 0x00 : 0x80;
    putBE32(answer, 8, layer0Blocks());
    return reply(request, result, answer, cdbBE16(request, 8));
}

bool CFakeMmcDrive::sendDiscStructure(const ScsiRequest& request, ScsiResult& result) {
    const std::uint8_t format = request.cdb[7];
    const std::size_t length = std::min<std::size_t>(cdbBE16(request, 8), request.data.size());
    if (!doubleLayer() || (format != kDvdPlusLayerBoundary && format != kDvdMinusLayerBoundary) ||
        length < 12) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    if (m_disc.status != DiscStatus::blank || m_openTrack) {
        return checkCondition(result, 0x05, 0x2C, 0x00);
    }
    const std::uint32_t blocks = std::uint32_t{request.data[8]} << 24 |
                                 std::uint32_t{request.data[9]} << 16 |
                                 std::uint32_t{request.data[10]} << 8 | request.data[11];
    // Layer 0 may shrink below half the capacity but not exceed it, in steps of 16 blocks. With a
    // capacity of 4000000, 1900000 is accepted, while 1900001 and 2000016 are refused.
    if (blocks == 0 || blocks % kLayerAlignment != 0 || blocks > m_disc.capacity / 2) {
        return checkCondition(result, 0x05, 0x26, 0x00);
    }
    m_layer0 = blocks;
    result.transferred = length;
    return true;
}

}  // namespace platform::scsi::fake
