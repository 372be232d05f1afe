#pragma once

#include <cstdint>

#include "vanto/core/Ptr.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/Thumbnail.h"

namespace vanto {

// A file object that can offer a ready-made small picture of itself (photo services, cameras).
// Called on any thread that may use its file object.
class IFilePreviewObject : public virtual IFileObject {
public:
    // A thumbnail that fits a square of size pixels, or null when there is none.
    virtual P<IThumbnail> getThumbnail(std::int32_t size) = 0;
};

}  // namespace vanto
