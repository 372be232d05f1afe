#pragma once
// The preview loader of the disc-image browser: pictures of the common image file types read
// from the image and decoded with the FreeImage reader into a picture with transparency that
// fits the preview size. The base hands the picture to the GUI thread, which makes the bitmap.

#include "common/components/wx/PreviewLoaderThread.h"

namespace isobrowser::freeImagePreview {

class CFreeImagePreviewLoaderThread : public common::components::wx::CPreviewLoaderThread {
public:
    // The browser's preview size.
    static constexpr std::int32_t kPreviewSize = 300;

    CFreeImagePreviewLoaderThread(common::components::wx::IPreviewLoaderThreadListener* listener,
                                  std::int32_t previewSize);

protected:
    // No stream or an empty one clears the preview; content that is no picture tells the
    // listener nothing.
    void deliverPreview(vanto::IInStream* stream) override;
};

}  // namespace isobrowser::freeImagePreview
