#include "legacy/fs/udf/NodeIterator.h"

#include <algorithm>

namespace fs::udf {

namespace {

constexpr uint64_t kMaxBlockSize = 1u << 20;

}  // namespace

std::optional<std::vector<uint8_t>> readEntryBlocks(const CPartitionTable& table, int32_t partition,
                                                    uint64_t block, uint64_t length) {
    IPartition* source = table.lookup(partition);
    if (!source)
        return std::nullopt;
    const uint64_t size = source->blockSize();
    if (size == 0 || size > kMaxBlockSize)
        throw CFilesystemCorrupt();
    // An entry never needs more than its first block; a larger length from the medium must not
    // make a larger allocation.
    const uint64_t blocks = std::min<uint64_t>((length + size - 1) / size, 1);
    std::vector<uint8_t> buffer(size_t(blocks * size));
    if (blocks)
        source->readBlocks(block, buffer.data(), blocks);
    return buffer;
}

std::unique_ptr<IFileNode> makeFileNode(std::optional<std::vector<uint8_t>> buffer,
                                        int32_t partition, uint64_t block, uint64_t blockSize) {
    if (!buffer || buffer->empty())
        throw CException();
    if (buffer->size() < kTagSize)
        throw CFilesystemCorrupt();
    switch (tagIdentifierOf(buffer->data())) {
        case kTagFileEntry: {
            auto node = std::make_unique<CFileNodeBase<FileEntry>>();
            if (!node->initialise(std::move(*buffer), partition, block, blockSize))
                throw CFilesystemCorrupt();
            return node;
        }
        case kTagExtendedFileEntry: {
            auto node = std::make_unique<CExtendedFileNode>();
            if (!node->initialise(std::move(*buffer), partition, block, blockSize))
                throw CFilesystemCorrupt();
            return node;
        }
        default:
            throw CFilesystemCorrupt();
    }
}

void CNodeIterator::setDescriptor(const uint8_t* fid, size_t length) {
    if (!fid || length < kFileIdentifierHeaderSize)
        throw CFilesystemCorrupt();
    const size_t size = fileIdentifierDescriptorSize(fid[19], readLE16(fid + 36));
    if (size > length)
        throw CFilesystemCorrupt();
    fid_.assign(fid, fid + size);
    node_.reset();
    loaded_ = false;
}

IFileNode* CNodeIterator::node() {
    if (!loaded_) {
        loaded_ = true;
        if (fid_.size() < kFileIdentifierHeaderSize)
            return nullptr;
        const Long_ad icb = Long_ad::decode(fid_.data() + 20);
        const int32_t partition = icb.location.partition;
        IPartition* source = table_.lookup(partition);
        if (!source)
            return nullptr;
        auto bytes = readEntryBlocks(table_, partition, icb.location.block, icb.length());
        node_ = makeFileNode(std::move(bytes), partition, icb.location.block, source->blockSize());
    }
    return node_.get();
}

std::u16string CNodeIterator::getName() const {
    if (fid_.size() < kFileIdentifierHeaderSize)
        return {};
    const size_t use = readLE16(fid_.data() + 36);
    return decodeDString(fid_.data() + kFileIdentifierHeaderSize + use, fid_[19]);
}

int64_t CNodeIterator::getLength() {
    IFileNode* n = node();
    return n ? int64_t(n->getLength()) : -1;
}

int64_t CNodeIterator::getBlockCount() {
    const int64_t length = getLength();
    if (length < 0)
        return length;
    IPartition* counting = table_.lookup(countingPartition_);
    const uint64_t size = counting ? counting->blockSize() : 0;
    if (size == 0)
        return length;
    return int64_t((uint64_t(length) + size - 1) / size);
}

int32_t CNodeIterator::getPartition() {
    IFileNode* n = node();
    return n ? n->getPartition() : -1;
}

int64_t CNodeIterator::getBlock() {
    IFileNode* n = node();
    return n ? int64_t(n->getBlock()) : -1;
}

namespace {

Timestamp timeOf(const uint8_t* p) {
    if (!p) {
        Timestamp zero;
        zero.type = 0;
        zero.zoneOffset = 0;
        return zero;
    }
    return Timestamp::decode(p);
}

}  // namespace

Timestamp CNodeIterator::getModificationTime() {
    IFileNode* n = node();
    return timeOf(n ? n->getModificationTime() : nullptr);
}

Timestamp CNodeIterator::getAccessTime() {
    IFileNode* n = node();
    return timeOf(n ? n->getAccessTime() : nullptr);
}

Timestamp CNodeIterator::getAttributeTime() {
    IFileNode* n = node();
    return timeOf(n ? n->getAttributeTime() : nullptr);
}

EnumExtentsPtr CNodeIterator::createExtentEnumerator() {
    IFileNode* n = node();
    return n ? n->createExtentEnumerator(&table_) : nullptr;
}

bool CNodeIterator::isDirectory() const {
    return fid_.size() > 18 && (fid_[18] & kFileDirectory) != 0;
}

}  // namespace fs::udf
