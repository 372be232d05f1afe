#include "kelvad/dialogs/DialogUnits.h"

#include <optional>

#include <wx/settings.h>

#include "kelvad/controls/SkinLookups.h"
#include "kelvad/dialogs/DialogSkinHost.h"
#include "kelvad/skin/SkinImagePaths.h"
#include "kelvad/support/AppServices.h"

namespace dialogs {

wxPoint positionOf(wxWindow& dialog, const SUnitRect& rect) {
    return dialog.ConvertDialogToPixels(wxPoint(rect.x, rect.y));
}

wxSize sizeOf(wxWindow& dialog, const SUnitRect& rect) {
    return dialog.ConvertDialogToPixels(wxSize(rect.width, rect.height));
}

void prepareMessageDialog(wxDialog& dialog, int widthUnits, int heightUnits) {
    dialog.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    if (const std::optional<std::uint32_t> background = skinlookup::controlSkinColour(2)) {
        dialog.SetBackgroundColour(wxColour(static_cast<unsigned long>(*background)));
    }
    dialog.SetClientSize(dialog.ConvertDialogToPixels(wxSize(widthUnits, heightUnits)));
    // Escape and the close box cancel, also without a Cancel button (wx would press OK).
    dialog.SetEscapeId(wxID_NONE);
    dialog.Bind(wxEVT_CHAR_HOOK, [&dialog](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && dialog.IsModal()) {
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        event.Skip();
    });
    dialog.Bind(wxEVT_CLOSE_WINDOW, [&dialog](wxCloseEvent& event) {
        if (dialog.IsModal()) {
            dialog.EndModal(wxID_CANCEL);
            return;
        }
        event.Skip();
    });
}

void centreDialog(wxDialog& dialog) {
    if (dialog.GetParent() == nullptr) {
        dialog.CentreOnScreen();
    } else {
        dialog.CentreOnParent();
    }
}

void skinDialogControls(wxDialog& dialog) {
    if (IDialogSkinHost* const host = getDialogSkinHost()) {
        host->SkinControls(&dialog);
    }
}

vanto::P<vanto::gui::IImage> loadDialogIcon(const std::u16string& name) {
    IAppServices* const app = getAppServices();
    const std::u16string folder = app != nullptr ? app->GetSkinFolder() : std::u16string();
    const std::u16string path = folder + name;
    return loadSkinImage(vanto::String(path.data(), static_cast<std::int32_t>(path.size())), true);
}

}  // namespace dialogs
