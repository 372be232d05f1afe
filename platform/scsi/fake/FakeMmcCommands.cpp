// The fake drive's speeds and streaming, its mechanism status, verifying written blocks and
// audio play.

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/scsi/Opcodes.h"
#include "platform/scsi/fake/FakeAnswer.h"
#include "platform/scsi/fake/FakeMmcDrive.h"

namespace platform::scsi::fake {

namespace {

constexpr std::uint32_t kUserBlock = 2048;
constexpr std::size_t kStreamingDescriptor = 28;
constexpr std::size_t kPerformanceDescriptor = 16;
constexpr std::uint8_t kPauseResume = 0x4B;
constexpr std::uint8_t kPlayAudio10 = 0x45;
constexpr std::uint8_t kWriteAndVerify10 = 0x2E;

// The fastest read of the profile's medium in kB/s.
std::uint32_t readSpeedOf(Profile profile) {
    // Medium families are told apart by the traits first, so the CD figure covers each profile
    // whose traits say cd. The switch then names just the Blu-ray profiles, and its default takes
    // whatever remains at the DVD figure. A new profile that is neither CD nor listed here would
    // therefore report 22160.
    const auto& traits = traitsOf(profile);
    if (traits.cd) {
        return 7056;  // 40x
    }
    switch (profile) {
        case Profile::bdRom:
        case Profile::bdR:
        case Profile::bdRe:
            return 35968;  // 8x
        default:
            return 22160;  // 16x
    }
}

// Speeds in kB/s, slowest first. The order matters because getPerformance takes the last entry as
// the fastest write. An empty list means the profile cannot be written, and getPerformance relies
// on that to refuse write performance.
std::vector<std::uint32_t> writeSpeedsOf(Profile profile) {
    // As drives list them: a little off the nominal factors now and then.
    switch (profile) {
        case Profile::cdR:
            return {706, 1411, 2822, 4234, 5645, 7056, 8467};
        case Profile::cdRw:
            return {706, 1764, 2822, 4234};
        case Profile::dvdR:
        case Profile::dvdPlusR:
            return {3324, 5540, 11088, 22160};
        case Profile::dvdRDualLayer:
        case Profile::dvdPlusRDualLayer:
            return {3324, 5540, 11088};
        case Profile::dvdRwRestricted:
        case Profile::dvdRwSequential:
            return {2770, 5540};
        case Profile::dvdPlusRw:
            return {3324, 5540, 11088};
        case Profile::dvdRam:
            return {2770, 4155, 6925};
        case Profile::bdR:
            return {8992, 17984, 26976};
        case Profile::bdRe:
            return {8992};
        default:
            return {};
    }
}

}  // namespace

// Goes by the profile in m_disc, which removeDisc leaves in place, so the speeds of the last
// medium are still listed after it has been taken out.
std::vector<std::uint32_t> CFakeMmcDrive::writeSpeeds() const {
    std::lock_guard lock(m_mutex);
    return writeSpeedsOf(m_disc.profile);
}

// A non-empty reason makes later lockExclusive(true) calls fail with that text, and an empty one
// lets them succeed again. A lock already held is not taken away.
void CFakeMmcDrive::setHeldElsewhere(std::string reason) {
    std::lock_guard lock(m_mutex);
    m_heldElsewhere = std::move(reason);
}

bool CFakeMmcDrive::isLockedExclusive() const {
    std::lock_guard lock(m_mutex);
    return m_lockedExclusive;
}

// Releasing succeeds even when nothing was locked, and locking twice is no error: the state is one
// flag, not a count. Only a lock request looks at m_heldElsewhere, whose text becomes the problem
// the caller sees.
bool CFakeMmcDrive::lockExclusive(bool lock, std::string& problem) {
    std::lock_guard guard(m_mutex);
    problem.clear();
    if (!lock) {
        m_lockedExclusive = false;
        return true;
    }
    if (!m_heldElsewhere.empty()) {
        problem = m_heldElsewhere;
        return false;
    }
    m_lockedExclusive = true;
    return true;
}

std::vector<std::uint8_t> CFakeMmcDrive::streaming() const {
    std::lock_guard lock(m_mutex);
    return m_streaming;
}

// Appends one descriptor for each table row that wanted accepts, leaving what answer already
// holds. Features that do not fit the present medium are still listed, only with the current bit
// clear. The rows stand in ascending order of their codes, and the output keeps that order.
void CFakeMmcDrive::appendMediumFeatures(std::vector<std::uint8_t>& answer,
                                         const std::function<bool(std::uint32_t)>& wanted) const {
    const Profile p = m_disc.profile;
    // m_disc keeps its old profile after removeDisc, so each "current" test below also has to ask
    // for a disc. Without that, an empty drive would go on reporting the features of the last
    // medium as current.
    const bool disc = m_hasDisc;
    const bool dvd =
        disc && !traitsOf(p).cd && p != Profile::bdRom && p != Profile::bdR && p != Profile::bdRe;
    const bool bd = disc && (p == Profile::bdRom || p == Profile::bdR || p == Profile::bdRe);
    const auto is = [&](std::initializer_list<Profile> profiles) {
        return disc && std::find(profiles.begin(), profiles.end(), p) != profiles.end();
    };
    struct Feature {
        std::uint16_t code;
        std::size_t extra;  // bytes after the 4-byte header
        bool current;
        std::uint8_t version;
        std::uint8_t byte4;
    };
    const Feature features[] = {
        {0x001E, 4, disc && traitsOf(p).cd, 2, 0x01},
        {0x001F, 4, dvd, 0, 0},
        {0x0020, 12, is({Profile::dvdRam, Profile::dvdPlusRw, Profile::bdRe}), 1, 0},
        {0x0021, 4, is({Profile::cdR, Profile::cdRw, Profile::dvdR, Profile::dvdRwSequential}), 0,
         0x01},
        {0x0026, 0, is({Profile::dvdRwRestricted}), 0, 0},
        {0x002A, 4, is({Profile::dvdPlusRw}), 0, 0x01},
        {0x002B, 4, is({Profile::dvdPlusR, Profile::dvdPlusRDualLayer}), 0, 0x01},
        // DVD-R/-RW write: buffer-underrun protection, test write, DVD-RW.
        {0x002F, 4, is({Profile::dvdR, Profile::dvdRwSequential, Profile::dvdRwRestricted}), 0,
         0x46},
        {0x0037, 4, is({Profile::cdRw}), 0, 0x00},
        {0x003B, 4, is({Profile::dvdPlusRDualLayer}), 0, 0x01},
        {0x0040, 28, bd, 1, 0x01},
    };
    for (const Feature& f : features) {
        if (!wanted(f.code)) {
            continue;
        }
        // This row serves only to give the feature its place in the order and its code for the
        // filter. The bytes come from randomWritableFeature(), so changing the row's other values
        // has no effect on the answer.
        if (f.code == 0x0020) {
            const auto feature = randomWritableFeature();
            answer.insert(answer.end(), feature.begin(), feature.end());
            continue;
        }
        // The start is taken before the resize, so the offsets below stay right however much is
        // already in the answer. A row with extra 4 adds 8 zeroed bytes, one with extra 0 only the
        // header.
        const std::size_t at = answer.size();
        answer.resize(at + 4 + f.extra, 0);
        putBE16(answer, at, f.code);
        // The version sits above the two lowest bits, and bit 0 says current. Version 2 on a CD
        // gives 2 << 2 | 1 = 0x09, and 0x08 when no CD is in the drive.
        answer[at + 2] = static_cast<std::uint8_t>(f.version << 2 | (f.current ? 0x01 : 0x00));
        answer[at + 3] = static_cast<std::uint8_t>(f.extra);
        if (f.extra > 0) {
            answer[at + 4] = f.byte4;
        }
    }
}

// The last stop of dispatch, reached once the checks for a disc, a disc change and a busy drive
// have passed. The flag answered separates a command that failed from an opcode that is not
// handled here: when it is false, dispatch ignores the return value and reports an invalid opcode.
bool CFakeMmcDrive::answerCommand(const ScsiRequest& request, ScsiResult& result, bool& answered) {
    answered = true;
    switch (request.opcode()) {
        case op::kGetPerformance:
            return getPerformance(request, result);
        case op::kSetStreaming:
            return setStreaming(request, result);
        case op::kMechanismStatus:
            return mechanismStatus(request, result);
        case op::kVerify10:
            return verify(request, result);
        case kWriteAndVerify10:
            return writeAndVerify(request, result);
        case kPlayAudio10:
        case kPauseResume:
            // Audio play is accepted on CD profiles without playing anything. Other media get
            // 05/64/00, illegal mode for this track.
            if (!traitsOf(m_disc.profile).cd) {
                return checkCondition(result, 0x05, 0x64, 0x00);
            }
            return true;
        default:
            answered = false;
            return false;
    }
}

// Type 0 gives one descriptor for the whole medium, type 3 one for each write speed, and other
// types are refused as an invalid field. The descriptors are collected first and cut to the number
// asked for afterwards, so that the header can still state the full length.
bool CFakeMmcDrive::getPerformance(const ScsiRequest& request, ScsiResult& result) {
    const std::uint8_t type = request.cdb[10];
    const std::uint32_t asked = cdbBE16(request, 8);
    // The maximum keeps a capacity of 0 from wrapping to 0xFFFFFFFF: the last block is then 0.
    const std::uint32_t last = std::max<std::uint32_t>(m_disc.capacity, 1) - 1;
    std::vector<std::vector<std::uint8_t>> descriptors;
    const std::vector<std::uint32_t> speeds = writeSpeedsOf(m_disc.profile);
    if (type == 0) {
        const bool writing = (request.cdb[1] & 0x04) != 0;
        // This check must come before speeds.back() below, which is undefined on an empty list.
        // The host sees 05/30/05, a medium that cannot be written.
        if (writing && speeds.empty()) {
            return checkCondition(result, 0x05, 0x30, 0x05);
        }
        const std::uint32_t fastest = writing ? speeds.back() : readSpeedOf(m_disc.profile);
        std::vector<std::uint8_t> d(kPerformanceDescriptor, 0);
        // Integer arithmetic for 40 percent of the top speed: 22160 * 2 / 5 = 8864 kB/s.
        // Multiplying first keeps the precision that dividing first could lose.
        putBE32(d, 4, fastest * 2 / 5);  // slower at the inner edge
        putBE32(d, 8, last);
        putBE32(d, 12, fastest);
        descriptors.push_back(d);
    } else if (type == 3) {
        // A medium without write speeds leaves the list empty, and the answer is then just the
        // 8-byte header with length 4.
        for (const std::uint32_t speed : speeds) {
            std::vector<std::uint8_t> d(kPerformanceDescriptor, 0);
            putBE32(d, 4, last);
            putBE32(d, 8, readSpeedOf(m_disc.profile));
            putBE32(d, 12, speed);
            descriptors.push_back(d);
        }
    } else {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    std::vector<std::uint8_t> answer(8, 0);
    answer[4] = static_cast<std::uint8_t>((request.cdb[1] & 0x04) != 0 ? 0x02 : 0x00);
    for (std::size_t i = 0; i < descriptors.size() && i < asked; ++i) {
        answer.insert(answer.end(), descriptors[i].begin(), descriptors[i].end());
    }
    // The length names every descriptor the drive has, however few were asked for.
    putBE32(answer, 0, static_cast<std::uint32_t>(4 + descriptors.size() * kPerformanceDescriptor));
    return reply(request, result, answer, request.data.size());
}

// Builds the structures that tell the kind and maker of the medium. Each branch tests media type,
// format and profile together, so a format that does not belong to the medium ends in 05/24/00.
// The structure starts after a 4-byte header, which is why its byte n is written at index n + 4.
bool CFakeMmcDrive::readIdentityStructure(const ScsiRequest& request, ScsiResult& result) {
    const std::uint8_t mediaType = request.cdb[1] & 0x0F;
    const std::uint8_t format = request.cdb[7];
    const Profile p = m_disc.profile;
    const bool bd = p == Profile::bdRom || p == Profile::bdR || p == Profile::bdRe;
    const bool dvd = !traitsOf(p).cd && !bd;
    // Copies without a range check, so each branch has to give answer its full size before the
    // first call.
    const auto text = [](std::vector<std::uint8_t>& out, std::size_t at, std::string_view s) {
        std::copy(s.begin(), s.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    };
    // A maker set on the drive replaces the built-in one. The result has exactly the width of the
    // field: "ABC" in a field of 6 becomes "ABC" and three spaces, and a longer name is cut.
    // Without this a long name would run into the bytes that follow.
    const auto maker = [this](std::string_view own, std::size_t field) {
        std::string code = m_mediumMaker.empty() ? std::string(own) : m_mediumMaker;
        code.resize(field, ' ');
        return code;
    };
    std::vector<std::uint8_t> answer;
    if (mediaType == 0 && dvd && format == 0x00) {
        // Physical format information: book type, layers, the data area of layer 0.
        answer.assign(4 + 2048, 0);
        std::uint8_t book = 0;
        switch (p) {
            case Profile::dvdRam:
                book = 1;
                break;
            case Profile::dvdR:
            case Profile::dvdRDualLayer:
                book = 2;
                break;
            case Profile::dvdRwRestricted:
            case Profile::dvdRwSequential:
                book = 3;
                break;
            case Profile::dvdPlusRw:
                book = 9;
                break;
            case Profile::dvdPlusR:
                book = 10;
                break;
            case Profile::dvdPlusRDualLayer:
                book = 14;
                break;
            default:
                break;
        }
        const bool dual = p == Profile::dvdRDualLayer || p == Profile::dvdPlusRDualLayer;
        // On dual-layer media the data area of layer 0 ends at the layer break, not at the end of
        // the disc, so the capacity is used for single-layer media only.
        const std::uint32_t layer0 = dual ? layer0Blocks() : m_disc.capacity;
        // Book type in the upper four bits, 1 in the lower ones: a DVD-R gives 0x21, a dual-layer
        // DVD+R 0xE1.
        answer[4] = static_cast<std::uint8_t>(book << 4 | 0x01);
        answer[6] = static_cast<std::uint8_t>(dual ? 0x20 : 0x00);
        putBE32(answer, 8, 0x030000);
        // The end is inclusive, hence the minus one: a layer of 0x1000 blocks starting at 0x030000
        // ends at 0x030FFF.
        putBE32(answer, 16, 0x030000 + layer0 - 1);
    } else if (mediaType == 0 && format == 0x0E &&
               (p == Profile::dvdR || p == Profile::dvdRDualLayer ||
                p == Profile::dvdRwRestricted || p == Profile::dvdRwSequential)) {
        // Pre-recorded information: the manufacturer in two fields.
        answer.assign(4 + 256, 0);
        answer[20] = 3;
        text(answer, 21, maker("TWDISC", 6));
        answer[28] = 4;
        text(answer, 29, "R01   ");
    } else if (mediaType == 0 && format == 0x11 &&
               (p == Profile::dvdPlusR || p == Profile::dvdPlusRw ||
                p == Profile::dvdPlusRDualLayer)) {
        // ADIP: disc category, manufacturer, media type, revision and the declared speeds.
        answer.assign(4 + 256, 0);
        answer[4] = static_cast<std::uint8_t>((p == Profile::dvdPlusRw  ? 9
                                               : p == Profile::dvdPlusR ? 10
                                                                        : 14)
                                              << 4);
        // Eight bytes fill 23 to 30, right up to the media type at 31. The fixed width keeps the
        // two apart.
        text(answer, 23, maker("TWMEDIA ", 8));
        text(answer, 31, "R08");
        answer[34] = 1;
        answer[36] = 55;   // 2.4x
        answer[37] = 184;  // 8x
    } else if (mediaType == 1 && bd && format == 0x00) {
        // Disc information: the unit "DI" whose disc type names the maker.
        answer.assign(4 + 4096, 0);
        text(answer, 4, "DI");
        text(answer, 12, "BD");
        answer[14] = p == Profile::bdRe ? 'W' : p == Profile::bdR ? 'R' : 'O';
        text(answer, 104, maker("TWBLUE", 6));
        text(answer, 110, "R06");
    } else {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    // The length does not count its own two bytes: 2052 bytes are announced as 2050. It is taken
    // from the full answer, before reply receives the host's allocation length.
    putBE16(answer, 0, static_cast<std::uint32_t>(answer.size() - 2));
    return reply(request, result, answer, cdbBE16(request, 8));
}

// Checks both the length in the command and the data really supplied, as the copy below reads 28
// bytes from the data. A refused request leaves the descriptor stored earlier untouched. The
// descriptor is kept for streaming() to return.
bool CFakeMmcDrive::setStreaming(const ScsiRequest& request, ScsiResult& result) {
    const std::uint32_t length = cdbBE16(request, 9);
    if (request.cdb[8] != 0 || length < kStreamingDescriptor ||
        request.data.size() < kStreamingDescriptor) {
        return checkCondition(result, 0x05, 0x24, 0x00);
    }
    m_streaming.assign(request.data.begin(),
                       request.data.begin() + static_cast<std::ptrdiff_t>(kStreamingDescriptor));
    return true;
}

bool CFakeMmcDrive::mechanismStatus(const ScsiRequest& request, ScsiResult& result) {
    std::vector<std::uint8_t> answer(8, 0);
    // Idle mechanism, no changer; the door as the tray was moved last.
    answer[1] = m_trayOpen ? 0x10 : 0x00;
    return reply(request, result, answer, cdbBE16(request, 8));
}

// Checks the whole range first, then goes block by block and stops at the first problem. A count
// of 0 passes once its start address is in range.
bool CFakeMmcDrive::verify(const ScsiRequest& request, ScsiResult& result) {
    const std::uint32_t lba = cdbBE32(request, 2);
    const std::uint32_t count = cdbBE16(request, 7);
    // The sum is formed in 64 bits. In 32 bits, block 0xFFFFFFFF plus a count of 1 would wrap to 0
    // and pass as readable.
    if (std::uint64_t{lba} + count > readableEnd()) {
        return checkCondition(result, 0x05, 0x21, 0x00);
    }
    std::vector<std::uint8_t> block(kUserBlock);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Injected medium errors are looked up even for blocks that come without data, so a plain
        // verify finds them too.
        if (m_mediumErrors.count(lba + i) != 0) {
            return checkCondition(result, 0x03, 0x11, 0x00);
        }
        const std::size_t at = std::size_t{i} * kUserBlock;
        // With data the blocks are compared byte for byte, as a read delivers their user
        // data (tracks kept as raw sectors included).
        if (at + kUserBlock <= request.data.size()) {
            if (!readOneBlock(lba + i, block, result)) {
                return false;
            }
            if (!std::equal(block.begin(), block.end(),
                            request.data.begin() + static_cast<std::ptrdiff_t>(at))) {
                return checkCondition(result, 0x0E, 0x1D, 0x00);
            }
        }
    }
    return true;
}

// Runs the two existing handlers on copies that differ only in the opcode, so address, count and
// data are the same for both. The caller's request keeps its opcode, and that is what execute puts
// in the trace. A failed write returns at once, and its result stands.
bool CFakeMmcDrive::writeAndVerify(const ScsiRequest& request, ScsiResult& result) {
    ScsiRequest asWrite = request;
    asWrite.cdb[0] = op::kWrite10;
    if (!write(asWrite, result)) {
        return false;
    }
    ScsiRequest asVerify = request;
    asVerify.cdb[0] = op::kVerify10;
    return verify(asVerify, result);
}

}  // namespace platform::scsi::fake
