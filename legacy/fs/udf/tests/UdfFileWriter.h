/*
 * Edits a UDF image held in memory: construction loads the file, addRootFile changes the bytes,
 * and the file on disk changes only when save is called. The first addRootFile follows the anchor
 * to the partition, space bitmap, root entry and integrity descriptor, and later calls reuse those
 * positions. A new file then passes through the bitmap for its blocks, the integrity descriptor
 * for its unique id, its own entry, and finally the root directory. A descriptor that was changed
 * must be finished again, since its tag holds a CRC and a checksum.
 */
#pragma once
// Puts files into the root folder of a UDF volume that the system's formatter (mkudffs) made,
// for the tests that read such volumes: the formatter makes empty volumes only, and the kernel
// here mounts no UDF. Each file gets a File Entry (Extended File Entry on revisions that use
// them) in the first free blocks of the partition's space bitmap, its data in the entry when
// it fits there and in the following free blocks otherwise, and an identifier appended to the
// root directory, whose data must lie in its entry (as the formatter leaves it).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "legacy/fs/udf/Descriptors.h"

namespace fs::udf::testing {

// The pointers that block returns lead into m_bytes, which is filled once and not resized
// afterwards, so they stay valid while addRootFile calls the other methods.
class CUdfFileWriter {
public:
    // A file that can't be opened leaves the image empty; addRootFile then reports the missing
    // anchor.
    explicit CUdfFileWriter(std::filesystem::path image) : m_path(std::move(image)) {
        std::ifstream in(m_path, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Empty on success, else what failed.
    std::string addRootFile(const std::u16string& name, const std::vector<uint8_t>& content) {
        std::string error = locate();
        if (!error.empty()) {
            return error;
        }
        uint8_t* const root = block(m_partitionStart + m_rootBlock);
        const uint16_t rootTag = readLE16(root);
        // The root's own tag decides which of the two entry layouts is used, for the root and for
        // the new file alike. They hold the same fields at different offsets, so the offsets are
        // picked once here.
        const bool extended = rootTag == kTagExtendedFileEntry;
        const size_t header = extended ? ExtendedFileEntry::kHeaderSize : FileEntry::kHeaderSize;
        // The CRC length of an entry with no extended attributes and no allocation descriptors.
        // The lengths of those two parts are added to it later.
        const size_t crcBase =
            extended ? ExtendedFileEntry::kCrcLengthBase : FileEntry::kCrcLengthBase;
        const size_t eaAt = extended ? ExtendedFileEntry::kLengthOfExtendedAttributes
                                     : FileEntry::kLengthOfExtendedAttributes;
        const size_t adAt = extended ? ExtendedFileEntry::kLengthOfAllocationDescriptors
                                     : FileEntry::kLengthOfAllocationDescriptors;
        const size_t uniqueAt = extended ? ExtendedFileEntry::kUniqueId : FileEntry::kUniqueId;
        // The ICB tag follows the 16-byte descriptor tag. With embedded allocation the directory's
        // data lie in the entry itself, which the appending below relies on.
        if ((readLE16(root + 16 + IcbTag::kFlagsOffset) & kAllocationTypeMask) !=
            kAllocationEmbedded) {
            return "the root directory's data do not lie in its entry";
        }
        const uint32_t rootEa = readLE32(root + eaAt);
        const uint32_t rootAd = readLE32(root + adAt);

        // The file's blocks: its entry, then its data when they do not fit in the entry.
        const bool embedded = header + content.size() <= kBlockSize;
        // Rounds up to whole blocks: 5000 bytes need (5000 + 2047) / 2048 = 3.
        const uint64_t dataBlocks = embedded ? 0 : (content.size() + kBlockSize - 1) / kBlockSize;
        // Entry and data are taken as one run, so a single allocation descriptor can cover the
        // data, starting at the block after the entry.
        const std::optional<uint32_t> first = takeFreeBlocks(1 + dataBlocks);
        if (!first) {
            return "no free blocks";
        }
        const uint32_t entryBlock = *first;

        // The entry: the root's header as a pattern (owner, permissions, times, implementation),
        // made a file.
        std::vector<uint8_t> entry(kBlockSize, 0);
        // Copies the header alone. The root's extended attributes and directory data after it must
        // not reach the file.
        std::memcpy(entry.data(), root, header);
        entry[16 + IcbTag::kFileTypeOffset] = kFileTypeFile;
        const uint16_t flags = readLE16(root + 16 + IcbTag::kFlagsOffset);
        // Replaces the allocation type and keeps the other flag bits of the root.
        writeLE16(entry.data() + 16 + IcbTag::kFlagsOffset,
                  uint16_t((flags & ~kAllocationTypeMask) |
                           (embedded ? kAllocationEmbedded : kAllocationShort)));
        writeLE16(entry.data() +
                      (extended ? ExtendedFileEntry::kFileLinkCount : FileEntry::kFileLinkCount),
                  1);
        writeLE64(entry.data() + (extended ? ExtendedFileEntry::kInformationLength
                                           : FileEntry::kInformationLength),
                  content.size());
        if (extended) {
            writeLE64(entry.data() + ExtendedFileEntry::kObjectSize, content.size());
        }
        // Embedded content occupies no blocks of its own, so 0 is recorded for it.
        writeLE64(entry.data() + (extended ? ExtendedFileEntry::kLogicalBlocksRecorded
                                           : FileEntry::kLogicalBlocksRecorded),
                  dataBlocks);
        const uint64_t uniqueId = nextUniqueId();
        writeLE64(entry.data() + uniqueAt, uniqueId);
        // The copied header still holds the root's length, but no attributes were copied. With 0
        // here the content or its descriptor begins right after the header.
        writeLE32(entry.data() + eaAt, 0);
        uint32_t lengthOfAd = 0;
        if (embedded) {
            std::copy(content.begin(), content.end(), entry.begin() + ptrdiff_t(header));
            lengthOfAd = uint32_t(content.size());
        } else {
            Short_ad ad;
            ad.extentLength = uint32_t(content.size());
            // Relative to the partition, like entryBlock; m_partitionStart is added only to reach
            // the bytes in the image.
            ad.position = entryBlock + 1;
            ad.encode(entry.data() + header);
            lengthOfAd = Short_ad::kSize;
            for (uint64_t k = 0; k < dataBlocks; ++k) {
                uint8_t* const target = block(m_partitionStart + entryBlock + 1 + k);
                const size_t from = size_t(k * kBlockSize);
                const size_t count = std::min<size_t>(kBlockSize, content.size() - from);
                // Clears the target first so that the rest of the last block is zero. For 5000
                // bytes the blocks receive 2048, 2048 and 904.
                std::memset(target, 0, kBlockSize);
                std::memcpy(target, content.data() + from, count);
            }
        }
        writeLE32(entry.data() + adAt, lengthOfAd);
        // The CRC length has to be in place before finishing, which computes the CRC over that
        // many bytes.
        writeLE16(entry.data() + DescriptorTag::kCrcLengthOffset, uint16_t(crcBase + lengthOfAd));
        finishDescriptorTag(entry.data(), entry.size(), entryBlock);
        std::memcpy(block(m_partitionStart + entryBlock), entry.data(), kBlockSize);

        // The identifier, after the root's last one.
        FileIdentifierDescriptor fid;
        // Partition reference 0 is right because locate accepts just one partition map. The unique
        // id is the same one written into the file's entry.
        fid.icb = Long_ad::icb(uint32_t(kBlockSize), LbAddr{entryBlock, 0}, uniqueId);
        fid.setName(name, 8);
        // The end of the directory's data in the entry: header, then extended attributes, then the
        // identifiers so far.
        const size_t at = header + rootEa + rootAd;
        if (at + fid.size() > kBlockSize) {
            return "the root directory's entry is full";
        }
        // Version and serial number are taken from the root's tag, so the new identifier matches
        // the volume it joins.
        const DescriptorVersioning versioning{readLE16(root + 2), readLE16(root + 6)};
        fid.encode(root + at, kBlockSize - at, versioning);
        // An embedded identifier has no block of its own, so its tag names the block of the root's
        // entry.
        finishDescriptorTag(root + at, kBlockSize - at, m_rootBlock);
        const uint32_t newAd = uint32_t(rootAd + fid.size());
        writeLE32(root + adAt, newAd);
        // The directory's data are embedded, so its information length equals the length of the
        // allocation descriptor area and both must grow together.
        writeLE64(root + (extended ? ExtendedFileEntry::kInformationLength
                                   : FileEntry::kInformationLength),
                  newAd);
        if (extended) {
            writeLE64(root + ExtendedFileEntry::kObjectSize, newAd);
        }
        writeLE16(root + DescriptorTag::kCrcLengthOffset, uint16_t(crcBase + rootEa + newAd));
        // Comes last: the root's CRC covers the new identifier, including its finished tag, and
        // the changed lengths.
        finishDescriptorTag(root, kBlockSize, m_rootBlock);
        return {};
    }

    // Writes the image back; false when that fails.
    bool save() const {
        // Rewrites the file from the start with the complete image, so any change made to it since
        // construction is lost.
        std::ofstream out(m_path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(m_bytes.data()), std::streamsize(m_bytes.size()));
        return bool(out);
    }

private:
    static constexpr size_t kBlockSize = 2048;

    // Takes an absolute block number of the image and returns null for a block that doesn't lie
    // wholly inside it.
    uint8_t* block(uint64_t b) {
        return (b + 1) * kBlockSize <= m_bytes.size() ? m_bytes.data() + b * kBlockSize : nullptr;
    }

    // This writer and the ones below store the low byte first whatever the host's byte order.
    static void writeLE16(uint8_t* p, uint16_t v) {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
    }
    static void writeLE32(uint8_t* p, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            p[i] = uint8_t(v >> (8 * i));
    }
    static void writeLE64(uint8_t* p, uint64_t v) {
        for (int i = 0; i < 8; ++i)
            p[i] = uint8_t(v >> (8 * i));
    }
    static uint64_t readLE64(const uint8_t* p) {
        uint64_t v = 0;
        // Runs from the highest byte down, so the byte at p ends up lowest.
        for (int i = 7; i >= 0; --i)
            v = v << 8 | p[i];
        return v;
    }

    // The partition, its space bitmap, the root directory's entry and the integrity descriptor.
    std::string locate() {
        // Set only after a complete search, so a call that failed searches again the next time.
        if (m_located) {
            return {};
        }
        const uint8_t* anchor = block(256);
        if (!anchor || readLE16(anchor) != kTagAnchorVolumeDescriptorPointer) {
            return "no anchor at block 256";
        }
        const auto avdp = AnchorVolumeDescriptorPointer::decode(anchor, kBlockSize);
        bool havePartition = false;
        bool haveVolume = false;
        Long_ad fileSet;
        // The sequence length is in bytes. The scan ends at the Terminating Descriptor, the end of
        // the extent or the end of the image; other descriptors are passed over, and a later one
        // of the same kind replaces the earlier.
        for (uint64_t k = 0; k < avdp.mainSequence.length / kBlockSize; ++k) {
            uint8_t* const p = block(avdp.mainSequence.location + k);
            if (!p) {
                break;
            }
            const uint16_t id = readLE16(p);
            if (id == kTagPartitionDescriptor) {
                const auto pd = PartitionDescriptor::decode(p, kBlockSize);
                m_partitionStart = pd.startingLocation;
                m_partitionLength = pd.length;
                // The partition header: the unallocated space table, then its bitmap.
                const Short_ad bitmap = Short_ad::decode(pd.partitionContentsUse.data() + 8);
                m_bitmapBlock = bitmap.position;
                // A length of 0 means that the partition has no space bitmap, and the search then
                // fails below.
                m_haveBitmap = bitmap.length() > 0;
                havePartition = true;
            } else if (id == kTagLogicalVolumeDescriptor) {
                const auto lvd = LogicalVolumeDescriptor::decode(p, kBlockSize);
                // Type 1 is a plain physical partition, where a block address needs only the
                // partition's start added. Other maps would need a translation that this class
                // doesn't do.
                if (lvd.partitionMaps.size() != 1 || lvd.partitionMaps.front().type != 1) {
                    return "only a single physical partition is written to";
                }
                // Kept until the loop is over: the address is relative to the partition, whose
                // descriptor may come later in the sequence.
                fileSet = lvd.fileSetDescriptor;
                m_integrity = lvd.integritySequence.location;
                haveVolume = true;
            } else if (id == kTagTerminatingDescriptor) {
                break;
            }
        }
        if (!havePartition || !haveVolume || !m_haveBitmap) {
            return "no partition, logical volume or space bitmap";
        }
        const uint8_t* const fsd = block(m_partitionStart + fileSet.location.block);
        if (!fsd || readLE16(fsd) != kTagFileSetDescriptor) {
            return "no file set descriptor";
        }
        m_rootBlock = FileSetDescriptor::decode(fsd, kBlockSize).rootDirectoryIcb.location.block;
        m_located = true;
        return {};
    }

    // Takes count free blocks in a row from the space bitmap (a set bit is a free block).
    std::optional<uint32_t> takeFreeBlocks(uint64_t count) {
        uint8_t* const bitmap = block(m_partitionStart + m_bitmapBlock);
        if (!bitmap || readLE16(bitmap) != kTagSpaceBitmapDescriptor) {
            return std::nullopt;
        }
        const auto descriptor = SpaceBitmapDescriptor::decode(bitmap, kBlockSize);
        // Looks only at the bits in the descriptor's first block: (2048 - 24) * 8 = 16192 blocks,
        // about 31 MiB of partition. Free blocks beyond that are not found.
        const uint32_t bits =
            std::min<uint32_t>(descriptor.numberOfBits, uint32_t((kBlockSize - 24) * 8));
        // The map begins after the 24-byte header, with the lowest bit first: block 10 is bit 2 of
        // byte 25.
        const auto isFree = [&](uint32_t b) { return (bitmap[24 + b / 8] >> (b % 8)) & 1; };
        for (uint32_t start = 0; start + count <= bits; ++start) {
            uint64_t k = 0;
            while (k < count && isFree(uint32_t(start + k))) {
                ++k;
            }
            if (k == count) {
                // The bits are cleared only once the whole run is known to be free, so a failed
                // search changes nothing.
                for (k = 0; k < count; ++k) {
                    const uint32_t b = uint32_t(start + k);
                    bitmap[24 + b / 8] &= uint8_t(~(1u << (b % 8)));
                }
                finishDescriptorTag(bitmap, kBlockSize, m_bitmapBlock);
                return start;
            }
            // Skips to the taken block, and the loop's increment then steps past it. With a search
            // from 10 that finds 12 taken, k is 2, start becomes 12 and the next try begins at 13.
            start += uint32_t(k);
        }
        return std::nullopt;
    }

    // The integrity descriptor's next unique id, moved on.
    uint64_t nextUniqueId() {
        uint8_t* const lvid = block(m_integrity);
        if (!lvid || readLE16(lvid) != kTagLogicalVolumeIntegrityDescriptor) {
            // Without an integrity descriptor the ids count up from 1000, so files added by one
            // writer still differ.
            return 1000 + m_added++;
        }
        // The logical volume contents use begins at byte 40 with the next unique id.
        uint8_t* const next = lvid + 40;
        // Ids below 16 are not given to files, so a smaller stored value is raised to 16.
        const uint64_t id = std::max<uint64_t>(readLE64(next), 16);
        // Stored in the image, so a later writer that opens the saved volume continues the
        // numbering.
        writeLE64(next, id + 1);
        finishDescriptorTag(lvid, kBlockSize, uint32_t(m_integrity));
        return id;
    }

    std::filesystem::path m_path;
    std::vector<uint8_t> m_bytes;
    bool m_located = false;
    // An absolute block of the image, to be added to every partition-relative address.
    uint64_t m_partitionStart = 0;
    uint64_t m_partitionLength = 0;
    // Relative to the partition, as m_rootBlock is too.
    uint32_t m_bitmapBlock = 0;
    bool m_haveBitmap = false;
    uint32_t m_rootBlock = 0;
    // An absolute block, since the integrity sequence is addressed from the start of the volume
    // and not of the partition.
    uint64_t m_integrity = 0;
    // Counts only the ids made up when no integrity descriptor is found.
    uint64_t m_added = 0;
};

}  // namespace fs::udf::testing
