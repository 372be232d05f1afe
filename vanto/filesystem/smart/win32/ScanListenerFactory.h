#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/filesystem/smart/Estimator.h"
#include "vanto/gui/Image.h"

namespace vanto::filesystem::smart::win32 {

// Makes the listener that accompanies one smart listing: the GUI's scan window, which keeps
// the parent window disabled while the listener lives, shows the folder being judged once the
// work takes longer than 2 seconds and lets the user abort. The smart file system asks it
// once per listing and releases the listener when the listing ends. Without a factory a
// listing runs without a listener (nothing shown, no abort).
class IScanListenerFactory : public virtual IBase {
public:
    // parentWindow is the native window of the host (0: none); waitImage may be null.
    virtual P<IEstimationProcessListener> createScanListener(std::uint64_t parentWindow,
                                                             const P<gui::IImage>& waitImage) = 0;
};

}  // namespace vanto::filesystem::smart::win32
