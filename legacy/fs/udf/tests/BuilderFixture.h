#pragma once
// A UDF volume built in memory through the builder's own operations: a root area, the plan,
// directories and files filled through the file objects, preparing and finishing, and the
// laid-out image read back from the root area.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/fs/LayoutArea.h"
#include "legacy/fs/udf/VolumeBuilder.h"

namespace fs::udf::testing {

constexpr uint64_t kBuilderBlock = 2048;

struct BuiltVolume {
    std::unique_ptr<CLayoutArea> root =
        std::make_unique<CLayoutArea>("ROOT", int64_t(kBuilderBlock));
    CVolumeBuilder builder;

    // Plans a volume at block 0 with the system area and the volume recognition sequence.
    void plan(uint16_t revision, const std::string& kind = "PHYSICAL PARTITION",
              int64_t alignment = 32, uint32_t options = kPlanRequired | kPlanVolumeRecognition,
              int64_t partitionOffset = 257) {
        builder.setRevision(revision);
        VolumeLayout layout;
        layout.root = root.get();
        layout.volumePosition = 0;
        layout.partitionOffset = partitionOffset;
        layout.reserved = 1000;
        layout.alignment = alignment;
        layout.domainFlags = 1;
        layout.options = options;
        layout.partitionKind = kind;
        builder.plan(layout);
    }

    // A new file in area with the given bytes.
    std::unique_ptr<IFile> file(const std::vector<uint8_t>& data, LocationRecord& where,
                                uint32_t flags = kOpenCreate,
                                int32_t area = CVolumeBuilder::kDirectoryArea) {
        builder.allocateBlocks(area, kBuilderBlock, where, -1, true);
        auto f = builder.createFile();
        f->open(where.partition, where.block, flags);
        f->write(data.data(), data.size());
        f->flush();
        return f;
    }

    // Adds a file named name with data to dir and finishes it.
    void addFile(IDirectory& dir, const std::u16string& name, const std::vector<uint8_t>& data,
                 uint32_t flags = kOpenCreate) {
        LocationRecord where;
        auto f = file(data, where, flags);
        dir.addFile({name, int16_t(where.partition), where.block, f->getUniqueId(), 8, false});
        f->finishAndClose();
    }

    // A new directory below parent; the caller fills and finishes it.
    std::unique_ptr<IDirectory> addDirectory(IDirectory& parent, const std::u16string& name) {
        LocationRecord where;
        builder.allocateBlocks(CVolumeBuilder::kDirectoryArea, kBuilderBlock, where, -1, true);
        auto d = builder.createDirectory();
        d->open(where.partition, where.block, kOpenCreate);
        const LocationRecord up = parent.getLocation();
        d->setParentIcb(up.block, up.partition, parent.getUniqueId());
        parent.addDirectory(
            {name, int16_t(where.partition), where.block, d->getUniqueId(), 8, false});
        return d;
    }

    // The image: every block of the laid-out root area.
    std::vector<uint8_t> image() const {
        const int64_t length = root->GetLength();
        std::vector<uint8_t> bytes(size_t(length) * kBuilderBlock);
        root->GetBuffer()->Read(0, bytes.data(), length);
        return bytes;
    }
};

// Bytes 0, 1, 2, ... of a length, seeded so that files differ.
inline std::vector<uint8_t> pattern(size_t length, uint8_t seed) {
    std::vector<uint8_t> data(length);
    for (size_t i = 0; i < length; ++i)
        data[i] = uint8_t(i * 7 + seed + i / 251);
    return data;
}

}  // namespace fs::udf::testing
