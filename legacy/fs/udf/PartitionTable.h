#pragma once
// The partitions a UDF reader reads through: a default partition and a list of partitions,
// supplied by the owner of the volume. The table does not own them.

#include <cstdint>
#include <vector>

namespace fs::udf {

// A partition of a volume: logical blocks of one size. A failing read throws a member of the
// fs::CException family.
class IPartition {
public:
    virtual ~IPartition() = default;
    virtual uint64_t blockSize() const = 0;
    // Reads count blocks from first on into dest (count * blockSize() bytes).
    virtual void readBlocks(uint64_t first, uint8_t* dest, uint64_t count) = 0;
};

class CPartitionTable {
public:
    void setDefaultPartition(IPartition* partition) { default_ = partition; }
    void addPartition(IPartition* partition) { partitions_.push_back(partition); }
    size_t size() const { return partitions_.size(); }

    // -1: the default partition; 0 to size() - 1: the listed ones; anything else: none.
    IPartition* lookup(int64_t index) const {
        if (index == -1)
            return default_;
        if (index < 0 || uint64_t(index) >= partitions_.size())
            return nullptr;
        return partitions_[size_t(index)];
    }

private:
    IPartition* default_ = nullptr;
    std::vector<IPartition*> partitions_;
};

}  // namespace fs::udf
