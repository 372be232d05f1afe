/*
 * Lets the user pick the program language and records the choice. chooseLanguage makes sure JNG
 * pictures can be read, builds the header from the skin's pictures, runs the dialog, and on a
 * valid choice writes the code to the settings before handing it to the internet services'
 * binding. The header is optional: when its background is missing or unreadable, the dialog opens
 * without one.
 */
#include "kelvad/mainwnd/LanguageChoice.h"

#include <filesystem>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include "common/dialog/wx/LanguageDialog.h"
#include "common/dialog/wx/SkinManager.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "vanto/gui/DpiScaling.h"
#include "wxjng/JngImageHandler.h"
#include "wxutil/WxText.h"

namespace {

constexpr const char* kProductId = "tarnwellsuite";

// Multiplies before dividing, so the fraction is cut off just once: 745 at 144 dpi gives 1117, and
// 44 gives 66.
int dpiScale(int value) {
    return value * vanto::gui::getScreenDpi() / 96;
}

// "select_language" of the current skin, else of the default skin, as JNG or PNG.
std::string headerPicture(CKelvadApp& app) {
    // Both extensions are tried in one skin before the next, so a PNG of the current skin wins
    // over a JNG of the default skin. The name is appended directly, so the folder has to end with
    // its separator.
    for (const vanto::String& folder :
         {app.GetSkinImagesFolder(), app.GetDefaultSkinImagesFolder()}) {
        for (const char* extension : {".jng", ".png"}) {
            const std::string path = folder.toStdString() + "select_language" + extension;
            std::error_code error;
            // The error_code overload makes an unreadable path count as no file instead of
            // throwing.
            if (!folder.isEmpty() && std::filesystem::is_regular_file(path, error)) {
                return path;
            }
        }
    }
    return {};
}

// The skin's overlay of the page bar, of the current skin, else of the default skin.
wxImage overlayPicture(CKelvadApp& app) {
    for (const vanto::String& folder :
         {app.GetSkinImagesFolder(), app.GetDefaultSkinImagesFolder()}) {
        if (folder.isEmpty()) {
            continue;
        }
        const vanto::String path = resolveSkinImagePathByTypes(
            folder + vanto::String(u"pagebar_skin_overlay"), true, true, false, false);
        if (!path.isEmpty()) {
            return wxImage(wxString::FromUTF8(path.toStdString()));
        }
    }
    return {};
}

wxBitmap headerBitmap(CKelvadApp& app, int width, int height) {
    const std::string path = headerPicture(app);
    if (path.empty()) {
        return {};
    }
    const wxImage image(wxString::FromUTF8(path));
    // Scaling needs a loaded picture, so a file that cannot be decoded ends here with an empty
    // bitmap.
    if (!image.IsOk()) {
        return {};
    }
    return wxBitmap(composeLanguageHeader(image, overlayPicture(app), width, height,
                                          vanto::gui::getScreenDpi()));
}

}  // namespace

void useProgramFlags(const std::string& resourceFolder) {
    // The skin manager is a global object, so the folder stays set after the dialog is gone.
    vanto::globalObject<common::dialog::wx::CSkinManager>()->setFolder(
        wxFileName::DirName(wxString::FromUTF8(resourceFolder)));
}

wxImage composeLanguageHeader(const wxImage& background, const wxImage& overlay, int width,
                              int height, int dpi) {
    const auto scaled = [dpi](int value) { return value * dpi / 96; };
    wxImage header = background.Scale(width, height, wxIMAGE_QUALITY_HIGH);
    if (overlay.IsOk() && overlay.GetHeight() > 0) {
        // For a header 66 high at 144 dpi the overlay becomes 66 - 12 = 54 high; a 200 x 100
        // picture is then 108 wide and lies at (18, 6).
        const int overlayHeight = height - scaled(8);
        const int overlayWidth = overlay.GetWidth() * overlayHeight / overlay.GetHeight();
        // A very low header or a very narrow overlay can round down to nothing, and such a size
        // must not reach Scale.
        if (overlayWidth > 0 && overlayHeight > 0) {
            if (!header.HasAlpha()) {
                header.InitAlpha();
            }
            header.Paste(overlay.Scale(overlayWidth, overlayHeight, wxIMAGE_QUALITY_HIGH),
                         scaled(12), scaled(4), wxIMAGE_ALPHA_BLEND_COMPOSE);
        }
    }
    // The alpha channel has served the blending; dropping it keeps the colours and leaves no
    // transparent pixel.
    if (header.HasAlpha()) {
        header.ClearAlpha();
    }
    return header;
}

bool chooseLanguage(CKelvadApp& app) {
    // The handler must be registered before headerBitmap loads a JNG. The lookup keeps a second
    // call from adding it again; wxImage owns the handler once it is added.
    if (!wxImage::FindHandlerMime("image/x-jng")) {
        wxImage::AddHandler(new wxjng::CwxJngImageHandler);
    }
    CZubInetHelper* const helper = app.GetInetHelper();
    if (helper == nullptr || !helper->GetBinding()) {
        return false;
    }
    wxWindow* const parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    const int width = dpiScale(745);
    const wxBitmap header = headerBitmap(app, width, dpiScale(44));
    auto* const dialog = new common::dialog::wx::CLanguageDialog(
        parent, header.IsOk() ? &header : nullptr, false, app.GetControlSkinProvider());
    dialog->setMessageFunction([&app](const wxString& text, const wxString& caption) {
        return app.ShowMessage(text, caption, CKelvadApp::kMbIconWarning);
    });
    dialog->SetSize(width, dpiScale(600));
    useProgramFlags(app.GetResourceFolder());
    zub_lang::CLanguageID chosen;
    const bool confirmed = dialog->selectLanguage(helper->GetBinding(), kProductId, chosen);
    // A wxWidgets window is given up with Destroy, not with delete; the choice is already held in
    // "chosen".
    dialog->Destroy();
    // Cancelling, an invalid id and an empty id all leave the stored language untouched.
    if (!confirmed || !chosen.isValid() || chosen.isEmpty()) {
        return false;
    }
    const std::u16string code = chosen.toString();
    app.WriteProfileString(vanto::String(u"General"), vanto::String(u"Language"),
                           vanto::String(code.c_str()));
    helper->GetBinding()->setProductLanguage(vanto::String(code.c_str()));
    return true;
}
