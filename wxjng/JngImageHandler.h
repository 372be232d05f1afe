#pragma once

#include <wx/image.h>

#include <cstdint>
#include <vector>

#include "vanto/core/Ptr.h"
#include "vanto/gui/format/JNGSaver.h"
#include "vanto/gui/format/MNGLoader.h"

namespace wxjng {

// The wx bitmap type of JNG pictures.
inline constexpr int kJngBitmapType = 1050;

// A wx image handler for JNG files (type 1050, MIME type "image/x-jng", extension "jng"): it
// loads JNG, PNG and MNG pictures (the first frame, always with an alpha plane) through the
// framework's MNG loader and saves JNG through the framework's JNG saver. The loader and saver
// are stateless and shared by all calls. Once added to wx's handler list it belongs to wx.
// Loading lets framework errors of damaged data pass to wx's caller; saving turns them into
// false. GUI thread, like every wx image handler.
class CwxJngImageHandler : public wxImageHandler {
public:
    CwxJngImageHandler();
    ~CwxJngImageHandler() override;

    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true,
                  int index = -1) override;
    bool SaveFile(wxImage* image, wxOutputStream& stream, bool verbose = true) override;

protected:
    bool DoCanRead(wxInputStream& stream) override;

private:
    vanto::P<vanto::gui::format::mng::CMNGLoader> m_loader;
    vanto::P<vanto::gui::format::mng::CJNGSaver> m_saver;
};

// Adds one JNG handler to wx's list unless a handler of its MIME type is there already.
void registerJngImageHandler();

// The pixels a wx image is saved from: rows top-down, each pixel red | green << 8 | blue << 16
// | alpha << 24. Alpha comes from the alpha plane, else from the mask (0 exactly where the
// colour is the mask colour), else it is 255.
std::vector<std::uint32_t> pixelsForSaving(const wxImage& image);

}  // namespace wxjng
