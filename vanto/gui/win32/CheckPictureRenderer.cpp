/*
 * Keeps a process-wide map from window to picture list and puts a delegating renderer in front of
 * the wxWidgets native one, which looks the window up at each check box draw or size query. The
 * first setCheckPictures call installs the renderer, and later calls only change the map. Once
 * clearCheckPictures has removed the entry, the lookup fails and the call passes on to the theme.
 */
#include "vanto/gui/win32/CheckPictureRenderer.h"

#include <wx/imaglist.h>
#include <wx/renderer.h>

#include <map>
#include <memory>

namespace vanto::gui::win32 {

namespace {

// Keys are bare addresses, so an entry must be cleared before its window goes: a new window at the
// same address would find the old pictures.
std::map<const wxWindow*, wxImageList*>& picturesByWindow() {
    static std::map<const wxWindow*, wxImageList*> pictures;
    return pictures;
}

wxImageList* picturesOf(const wxWindow* window) {
    const auto& pictures = picturesByWindow();
    const auto found = pictures.find(window);
    return found == pictures.end() ? nullptr : found->second;
}

class CCheckPictureRenderer : public wxDelegateRendererNative {
public:
    explicit CCheckPictureRenderer(wxRendererNative& theme) : wxDelegateRendererNative(theme) {}

    void DrawCheckBox(wxWindow* window, wxDC& dc, const wxRect& rect, int flags) override {
        wxImageList* const pictures = picturesOf(window);
        // Index 1 must exist for the checked state, so a shorter list is not drawn from.
        if (!pictures || pictures->GetImageCount() < 2) {
            wxDelegateRendererNative::DrawCheckBox(window, dc, rect, flags);
            return;
        }
        const int index = (flags & wxCONTROL_CHECKED) ? 1 : 0;
        const wxSize size = pictures->GetSize();
        // Centres the picture: 13 pixels in a 17 pixel box start 2 pixels in.
        pictures->Draw(index, dc, rect.x + (rect.width - size.GetWidth()) / 2,
                       rect.y + (rect.height - size.GetHeight()) / 2, wxIMAGELIST_DRAW_TRANSPARENT);
    }

    wxSize GetCheckBoxSize(wxWindow* window, int flags) override {
        const wxImageList* const pictures = picturesOf(window);
        return pictures ? pictures->GetSize()
                        : wxDelegateRendererNative::GetCheckBoxSize(window, flags);
    }
};

void installRenderer() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    // The theme's renderer is drawn through; one set before is kept alive for it.
    static std::unique_ptr<wxRendererNative> previous;
    // Taken before Set, since Get would afterwards return the new renderer.
    wxRendererNative& theme = wxRendererNative::Get();
    previous.reset(wxRendererNative::Set(new CCheckPictureRenderer(theme)));
}

}  // namespace

void setCheckPictures(const wxWindow* window, wxImageList* pictures) {
    installRenderer();
    // A second call for the same window replaces the list and leaves the old one undeleted.
    picturesByWindow()[window] = pictures;
}

void clearCheckPictures(const wxWindow* window) {
    picturesByWindow().erase(window);
}

}  // namespace vanto::gui::win32
