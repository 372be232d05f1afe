#pragma once
// What a disc-image creator asks of the engine's projects beside their disc images: the size
// of their data and the media they may go onto.

#include <cstdint>

#include "vorx/Manager.h"
#include "vorx/Project.h"

namespace vorx::engine {

class CProjectImageFacts {
public:
    // Bytes of user data the project's image is expected to hold.
    virtual int64_t estimatedBytes() = 0;
    // The same for a disc of that type (-1 when it is not known).
    virtual int64_t estimatedBytesFor(int32_t discType) {
        static_cast<void>(discType);
        return estimatedBytes();
    }
    // User-data bytes of one block of the project's image: 2048 data, 2352 audio.
    virtual int32_t blockBytes() = 0;
    // Whether the project may go onto a medium of that disc type, empty or not.
    virtual bool suitsDiscType(int32_t discType, bool empty) = 0;
    // One of IMediumRequirements::Content.
    virtual int32_t requiredContent() = 0;
    // The project's disc images and the manager it reports to (borrowed).
    virtual IDiscImageSource* imageSource() = 0;
    virtual IManager* projectManager() = 0;

protected:
    ~CProjectImageFacts() = default;
};

}  // namespace vorx::engine
