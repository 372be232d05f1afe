#pragma once
// The UDF side of a volume's build: the space map, a layout area tree whose blocks are the
// sectors of the image, and the UDF builder that lays its structures out in it. Both live in
// one reference-counted holder, so that the block streams of a built image keep them alive.

#include <memory>

#include "legacy/fs/ISOVolume.h"
#include "legacy/fs/LayoutArea.h"
#include "legacy/fs/udf/VolumeBuilder.h"
#include "vorx/Interface.h"

class CISOVolume::CUdfSpace : public vorx::CInterface_Impl<vorx::IInterface, vorx::kIdInterface> {
public:
    explicit CUdfSpace(int64_t blockSize)
        : map(std::make_unique<CLayoutArea>("ROOT", blockSize)),
          builder(std::make_unique<fs::udf::CVolumeBuilder>()) {}

    // Declared in this order so that the builder, which refers to the areas, goes first.
    std::unique_ptr<CLayoutArea> map;
    std::unique_ptr<fs::udf::CVolumeBuilder> builder;

private:
    ~CUdfSpace() override {
        builder.reset();
        map.reset();
    }
};
