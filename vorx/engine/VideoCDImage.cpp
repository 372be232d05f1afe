#include "vorx/engine/VideoCDImage.h"

#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/VideoCDLayout.h"

namespace vorx::engine {

int64_t videoCDInfoFileBytes(VideoCDStandard standard) {
    // INFO and ENTRIES, then the list of offsets (VCD) or the track table (SVCD).
    return standard == VideoCDStandard::kVideoCD ? (2 + kVideoCDLotBlocks) * 2048 : 3 * 2048;
}

ISessionedDiscImage* buildVideoCDImage(IManager* manager, VideoCDStandard, const std::u16string&,
                                       const std::vector<VideoCDMovie>&, const DiscImageTarget&) {
    reportMessage(manager, kMessageFailure, u"Video CDs cannot be written yet.");
    return nullptr;
}

}  // namespace vorx::engine
