#include "vorx/engine/DiscFilesystems.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vorx::engine {
namespace {

constexpr uint32_t kBlock = 2048;
// Volume descriptors begin at block 16 of a session; at most this many are looked at.
constexpr int64_t kFirstDescriptor = 16;
constexpr uint32_t kMostDescriptors = 32;
// UDF: the anchor volume descriptor pointer, the tags looked for and the domain identifier
// of the logical volume descriptor.
constexpr int64_t kUdfAnchor = 256;
constexpr uint16_t kTagAnchor = 2;
constexpr uint16_t kTagLogicalVolume = 6;
constexpr uint16_t kTagTerminator = 8;
constexpr uint32_t kMostVolumeBlocks = 32;
constexpr size_t kDomainSuffix = 216 + 24;

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

bool startsWith(const uint8_t* p, std::string_view text) {
    return std::memcmp(p, text.data(), text.size()) == 0;
}

int32_t revisionDigits(uint16_t revision) {
    return (revision >> 12 & 0xF) * 1000 + (revision >> 8 & 0xF) * 100 +
           (revision >> 4 & 0xF) * 10 + (revision & 0xF);
}

// The revision in the logical volume descriptor's domain identifier, -1 when not found.
int32_t udfRevision(const BlockReader& read, int64_t sessionStart) {
    std::vector<uint8_t> anchor;
    if (!read(sessionStart + kUdfAnchor, 1, anchor) || le16(anchor.data()) != kTagAnchor) {
        return -1;
    }
    const uint32_t length = le32(anchor.data() + 16);
    const uint32_t location = le32(anchor.data() + 20);
    const uint32_t blocks = std::min(length / kBlock, kMostVolumeBlocks);
    std::vector<uint8_t> sequence;
    if (blocks == 0 || !read(location, blocks, sequence)) {
        return -1;
    }
    for (uint32_t i = 0; i < blocks; ++i) {
        const uint8_t* descriptor = sequence.data() + size_t{i} * kBlock;
        const uint16_t tag = le16(descriptor);
        if (tag == kTagLogicalVolume) {
            return revisionDigits(le16(descriptor + kDomainSuffix));
        }
        if (tag == kTagTerminator) {
            break;
        }
    }
    return -1;
}

}  // namespace

FilesystemScan scanFilesystems(const BlockReader& read, int64_t sessionStart) {
    FilesystemScan scan;
    std::vector<uint8_t> first;
    if (read(sessionStart, 1, first)) {
        scan.readable = true;
        // A FAT boot sector, and the HFS master directory block at byte 1024.
        scan.fat = first[510] == 0x55 && first[511] == 0xAA &&
                   (startsWith(first.data() + 54, "FAT") || startsWith(first.data() + 82, "FAT"));
        scan.hfs = startsWith(first.data() + 1024, "BD") || startsWith(first.data() + 1024, "H+") ||
                   startsWith(first.data() + 1024, "HX");
    }
    // Read one by one: a short session ends where its blocks end.
    for (uint32_t i = 0; i < kMostDescriptors; ++i) {
        std::vector<uint8_t> one;
        if (!read(sessionStart + kFirstDescriptor + i, 1, one)) {
            break;
        }
        scan.readable = true;
        const uint8_t type = one[0];
        if (startsWith(one.data() + 1, "CD001")) {
            if (type == 0 && startsWith(one.data() + 7, "EL TORITO SPECIFICATION")) {
                scan.bootRecord = true;
            } else if (type == 1) {
                scan.iso9660 = true;
            } else if (type == 2 && one[88] == '%' && one[89] == '/' &&
                       (one[90] == '@' || one[90] == 'C' || one[90] == 'E')) {
                scan.joliet = true;
            }
            continue;
        }
        if (startsWith(one.data() + 1, "NSR02") || startsWith(one.data() + 1, "NSR03")) {
            scan.udf = true;
        } else if (!startsWith(one.data() + 1, "BEA01") && !startsWith(one.data() + 1, "TEA01") &&
                   !startsWith(one.data() + 1, "BOOT2")) {
            break;
        }
    }
    if (scan.udf) {
        scan.udfRevision = udfRevision(read, sessionStart);
    }
    return scan;
}

}  // namespace vorx::engine
