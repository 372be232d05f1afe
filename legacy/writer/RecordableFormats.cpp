/*
 * Supports preparing recordable media in three independent ways. The first part sends FORMAT UNIT
 * and READ FORMAT CAPACITIES, both passing their data through the writer's transfer buffer.
 * EmptyVolumeImage builds an empty ISO 9660 volume padded to a minimum length; build must succeed
 * before read returns blocks, and reading then runs forward through one joined stream.
 * convertSpeed translates a speed measured on one disc type into the nominal speed for another
 * with a table of linear conversions.
 */
#include "legacy/writer/RecordableFormats.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/ISORecords.h"
#include "legacy/fs/ISOVolume.h"
#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/writer/MmcCommand.h"

namespace {

// SCSI operation codes; each goes into byte 0 of its command block.
constexpr uint8_t kFormatUnit = 0x04;
constexpr uint8_t kReadFormatCapacities = 0x23;
// FORMAT UNIT without the immediate bit may take half an hour.
constexpr int kFormatTimeoutSeconds = 1800;
// A four-byte header and one eight-byte format descriptor.
constexpr uint32_t kParameterListLength = 12;
// READ FORMAT CAPACITIES first asks for the list header alone.
constexpr uint32_t kCapacityListHeader = 4;

}  // namespace

// Sends one format descriptor to the drive. With the immediate bit, true means only that the drive
// accepted the command; formatting goes on afterwards and the caller has to wait for its end. A
// failure is posted before false is returned.
bool formatUnit(DriverContext& ctx, const uint8_t descriptor[8], uint8_t formatCode,
                bool immediate) {
    uint8_t* data = ctx.writer->transferBuffer();
    data[0] = 0;
    // Format options valid, and the immediate bit when asked.
    data[1] = immediate ? 0x82 : 0x80;
    // Bytes 2 and 3 are the length of the descriptor that follows, 8, high byte first.
    data[2] = 0x00;
    data[3] = 0x08;
    std::memcpy(data + 4, descriptor, 8);
    // Bit 10h announces that a parameter list follows, and the low four bits are the format code.
    // Code 1 therefore gives 11h.
    const uint8_t cdb[6] = {kFormatUnit, static_cast<uint8_t>((formatCode & 0x0F) | 0x10)};
    if (!executeCommand(ctx, 6, cdb, kParameterListLength, mmcDataOut,
                        immediate ? 0 : kFormatTimeoutSeconds)) {
        postScsiErrorReport(ctx);
        return false;
    }
    return true;
}

// The short form uses format code 1.
bool formatUnit(DriverContext& ctx, const uint8_t descriptor[8], bool immediate) {
    return formatUnit(ctx, descriptor, 1, immediate);
}

// Asks twice, because the length of the list is known only from its header. The result keeps the
// four header bytes in front of the descriptors and is empty when either command fails.
bool readFormatCapacities(DriverContext& ctx, std::vector<uint8_t>& out) {
    out.clear();
    const auto ask = [&](uint32_t length) {
        // Bytes 7 and 8 hold the allocation length, high byte first.
        const uint8_t cdb[10] = {
            kReadFormatCapacities,       0, 0, 0, 0, 0, 0, static_cast<uint8_t>(length >> 8),
            static_cast<uint8_t>(length)};
        return executeCommand(ctx, 10, cdb, length, mmcDataIn);
    };
    if (!ask(kCapacityListHeader)) {
        postScsiErrorReport(ctx);
        return false;
    }
    // Byte 3 of the header counts the bytes after it, so 16 there means 20 bytes in all. It is
    // taken before the second command, which fills the same buffer.
    const uint32_t length = ctx.writer->transferBuffer()[3] + kCapacityListHeader;
    if (!ask(length)) {
        postScsiErrorReport(ctx);
        return false;
    }
    const uint8_t* data = ctx.writer->transferBuffer();
    out.assign(data, data + length);
    return true;
}

// Prepares the file system and volume but builds no image yet. With a null manager the volume
// stays empty and build returns false.
EmptyVolumeImage::EmptyVolumeImage(vorx::IManager* manager)
    : m_manager(vorx::Ref<vorx::IManager>::share(manager)) {
    if (!manager) {
        return;
    }
    m_sink = vorx::query<vorx::IMessageSink>(manager, vorx::kIdMessageSink);
    // An ISO 9660 level 1 tree: the plainest volume every system mounts.
    m_filesystem =
        vorx::Ref<vorx::IFilesystem>::adopt(new CISOFilesystem(manager, fs::iso::kFlagLevel1));
    m_volume = vorx::Ref<vorx::IVolume>::adopt(m_filesystem->CreateVolume(m_sink.get()));
    // The volume object itself answers the private id with a pointer to its own class.
    void* object = nullptr;
    if (m_volume && m_volume->QueryInterface(CISOVolume::kIdVolumeObject, &object)) {
        auto* volume = static_cast<CISOVolume*>(object);
        volume->MarkEmptyMedium();
        // The query handed out a reference of its own, which is given back here; m_volume keeps
        // the object alive.
        volume->Release();
    }
}

EmptyVolumeImage::~EmptyVolumeImage() = default;

// Lays out the volume and joins its image with padding. False at each step that yields no object,
// and m_stream is set only by the last one.
bool EmptyVolumeImage::build() {
    if (!m_volume || !m_volume->Build(0)) {
        return false;
    }
    auto image = vorx::Ref<vorx::IReadStream>::adopt(m_volume->GetImageStream());
    if (!image) {
        return false;
    }
    const uint64_t length = image->GetSize();
    const uint64_t minimum = kMinimumBlocks * kBlockSize;
    // Only a short image is padded, up to kMinimumBlocks. A longer one gets a padding of length 0,
    // so the join below has two parts in both cases.
    auto padding = vorx::Ref<vorx::IReadStream>::adopt(
        m_manager->CreatePaddingStream(length < minimum ? minimum - length : 0, m_sink.get()));
    if (!padding) {
        return false;
    }
    vorx::IReadStream* const parts[2] = {image.get(), padding.get()};
    m_stream =
        vorx::Ref<vorx::IReadStream>::adopt(m_manager->CreateJoinedStream(parts, 2, m_sink.get()));
    if (!m_stream) {
        return false;
    }
    m_blocks = m_stream->GetSize() / kBlockSize;
    return true;
}

// Also true when no image was built, so a loop that reads until the end stops at once.
bool EmptyVolumeImage::atEnd() {
    return !m_stream || m_stream->IsEnd();
}

// Reads on from where the last call stopped. The buffer needs room for the number of blocks asked
// for, and the result is the number of whole blocks read, less than asked at the end of the
// stream.
uint64_t EmptyVolumeImage::read(uint8_t* buffer, uint64_t blocks) {
    if (!m_stream) {
        return 0;
    }
    uint64_t total = 0;
    const uint64_t wanted = blocks * kBlockSize;
    // The stream reads at most 4 GiB at a time.
    while (total < wanted) {
        // Pieces of at most 1 GiB fit the stream's 32-bit length; a request for 3 GiB takes at
        // least three reads.
        const auto chunk = static_cast<uint32_t>(std::min<uint64_t>(wanted - total, 1u << 30));
        // A short read is not the end: the loop carries on behind the bytes received until a read
        // returns 0.
        const uint32_t got = m_stream->Read(buffer + total, chunk);
        if (got == 0) {
            break;
        }
        total += got;
    }
    return total / kBlockSize;
}

namespace {

// One linear step: the converted speed is factor * speed + offset.
struct Conversion {
    double factor;
    double offset;
};

// Measured on disc type row, expressed on disc type column (CD-ROM, CD-R, CD-RW, DVD-ROM,
// DVD-RAM, DVD-R, DVD+R, DVD-RW, DVD+RW).
constexpr int kConvertedTypes = 9;
// Each direction has its own fitted values, and they are not exact inverses, so converting there
// and back need not give the first speed. The diagonal is factor 1 and offset 0, which leaves a
// speed unchanged.
constexpr Conversion kConversions[kConvertedTypes][kConvertedTypes] = {
    {{1, 0},
     {0.630761165, -0.0035745253},
     {0.3914947276, -0.0020220336},
     {0.298296574, -0.0007311111},
     {0.08845192, -0.000196098},
     {0.1363789138, -0.0001343463},
     {0.1630305721, -0.0003716041},
     {0.0675648243, -0.0000865926},
     {0.0915453435, 0.0001498017}},
    {{1.3974468984, 0.0746554946},
     {1, 0},
     {0.6051626217, 0.0021514146},
     {0.4264861193, 0.0128916583},
     {0.1542012054, -0.000103506},
     {0.1844371494, 0.0022242514},
     {0.224006944, 0.0014259557},
     {0.0930115615, 0.0004019566},
     {0.1267507655, 0.0006876441}},
    {{2.2534081554, 0.0535023899},
     {1.5805128645, 0.0067699122},
     {1, 0},
     {0.6856712239, 0.0157519318},
     {0.2424890649, -0.0001825773},
     {0.2993974603, 0.0007253779},
     {0.35659447, 0.0008726965},
     {0.1561431832, -0.0001068534},
     {0.2106149539, -0.0000787631}},
    {{3.2913245948, 0.0116424034},
     {2.0620316299, -0.0014333789},
     {1.2738831151, -0.0006800577},
     {1, 0},
     {0.3492157613, -0.0008363094},
     {0.4264733541, -0.0011995171},
     {0.5069468333, 0.0002370693},
     {0.2190553276, -0.000543072},
     {0.3043206849, -0.0002583908}},
    {{11.3338955497, -0.0034267797},
     {6.7600874265, -0.0003647859},
     {4.3500992508, 0.0001734512},
     {3.1327478051, 0.0010208187},
     {1, 0},
     {1.3708337203, 0.0002241779},
     {1.9003011881, 0.0000603745},
     {0.6270818617, 0.0000192465},
     {1.2108823012, -0.0000473512}},
    {{7.7557813734, -0.1582711221},
     {4.9879312744, -0.0394699204},
     {3.1120954814, -0.0248245826},
     {2.7300688526, -0.021199819},
     {0.8901291172, -0.0009515183},
     {1, 0},
     {1.2558283065, -0.0029509669},
     {0.5412844599, -0.0006664025},
     {0.7346493147, -0.0032210883}},
    {{5.8527652383, 0.0754814052},
     {4.4770784522, -0.0207892551},
     {2.8874896755, -0.0091779914},
     {1.8991083621, -0.0148675341},
     {0.5868831331, -0.0001469049},
     {0.8672817336, -0.0012825329},
     {1, 0},
     {0.458804707, -0.0005645338},
     {0.6531530714, -0.0017235323}},
    {{16.0179831955, -0.2985145047},
     {11.439644797, -0.0224545842},
     {6.8275675075, -0.0105583496},
     {5.5658999498, -0.0192306472},
     {1.8765916421, -0.0009981091},
     {1.9824802242, -0.0003229474},
     {2.3836942923, -0.0015224312},
     {1, 0},
     {1.3819586118, -0.001902844}},
    {{11.5586974578, -0.050627137},
     {7.4044727735, -0.0001486896},
     {4.6087057039, 0.000032635},
     {3.4373547781, -0.004623356},
     {0.8998753199, -0.0000610119},
     {1.5195951848, -0.0000034681},
     {1.631260382, 0.001423156},
     {0.7836353283, -0.000031913},
     {1, 0}},
};

// Nominal speeds; DVD-RAM, DVD-RW and DVD+RW also know 2.4X.
constexpr std::array<double, 16> kNominalWithHalfSteps = {1,  2,  2.4, 4,  6,  8,  10, 12,
                                                          16, 20, 24,  32, 40, 42, 48, 52};
constexpr std::array<double, 15> kNominal = {1, 2, 4, 6, 8, 10, 12, 16, 20, 24, 32, 40, 42, 48, 52};

// Picks the largest nominal speed not above the value. The list must rise, since the last match
// wins, and a value below 1 gives 1.
template <size_t N>
double snapDown(const std::array<double, N>& list, double value) {
    double out = 1;
    for (const double nominal : list) {
        if (nominal <= value) {
            out = nominal;
        }
    }
    return out;
}

// Guards the table index; a type outside 0 to 8 has no row or column.
bool converted(int type) {
    return type >= 0 && type < kConvertedTypes;
}

}  // namespace

// Converts and then rounds down to a nominal speed. A 24X measured on CD-R (type 1) becomes about
// 3.04 on DVD+RW (type 8), which gives 2.4; 48X on CD-R becomes about 8.86 on DVD-R (type 5),
// which gives 8. If either type is outside the table the speed is not converted but still rounded
// down.
double convertSpeed(int sourceType, double speed, int targetType) {
    double value = speed;
    if (converted(sourceType) && converted(targetType)) {
        const Conversion& c = kConversions[sourceType][targetType];
        value = c.factor * speed + c.offset;
    }
    const bool halfSteps = targetType == 4 || targetType == 7 || targetType == 8;
    return halfSteps ? snapDown(kNominalWithHalfSteps, value) : snapDown(kNominal, value);
}
