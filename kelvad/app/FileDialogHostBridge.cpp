/*
 * Answers the file dialogs' questions by passing them to the application object and converting
 * between the dialogs' UTF-16 strings and the suite's string type. No state is kept here beyond
 * the reference to the application, so each answer reflects what the application holds at the time
 * of the call. Where the path manager, the main window or the control skin may be missing, the
 * methods test for it and fall back.
 */
#include "kelvad/app/FileDialogHostBridge.h"

#include <wx/display.h>
#include <wx/window.h>

#include "common/skin/SkinTraverser.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/filedialog/FileDialogInterfaces.h"
#include "kelvad/filedialog/FileDialogSettings.h"
#include "vanto/data/ValueStore.h"

namespace {

// Takes the length from the string object, so no terminator has to be searched for.
vanto::String text(const std::u16string& units) {
    return vanto::String(units.data(), static_cast<std::int32_t>(units.size()));
}

}  // namespace

bool CKelvadFileDialogHost::IsFeatureEnabled(std::uint32_t feature) {
    return m_app.IsFeatureEnabled(feature);
}

std::u16string CKelvadFileDialogHost::GetFolder(unsigned module, unsigned folder) {
    // Without a path manager the answer is the empty string, which callers must accept as "no
    // folder".
    CPathManager* const paths = m_app.GetPathManager();
    return paths != nullptr ? paths->GetFolder(module, folder) : std::u16string();
}

// Gives the stored number as it stands, or 2 when nothing is stored.
// CKelvadApp::GetOpenFileDialogVersion is the one that limits it to 0 to 2.
int CKelvadFileDialogHost::GetStoredOpenFileDialogVersion() {
    return m_app.GetProfileInt("General", "OpenFileDialogVersion", 2);
}

int CKelvadFileDialogHost::GetProjectProfileInt(const std::u16string& section,
                                                const std::u16string& entry, int defaultValue) {
    return m_app.GetSettings().GetProjectProfileInt(text(section), text(entry), defaultValue);
}

void CKelvadFileDialogHost::WriteProjectProfileInt(const std::u16string& section,
                                                   const std::u16string& entry, int value) {
    m_app.GetSettings().WriteProjectProfileInt(text(section), text(entry), value);
}

std::u16string CKelvadFileDialogHost::GetInitialDirectory(const std::u16string& section,
                                                          const std::u16string& defaultValue) {
    return m_app.GetSettings()
        .GetInitialDirectory(text(section), text(defaultValue))
        .toStdU16String();
}

void CKelvadFileDialogHost::SetInitialDirectory(const std::u16string& section,
                                                const std::u16string& folder) {
    m_app.GetSettings().SetInitialDirectory(text(section), text(folder));
}

kelvat::SRect CKelvadFileDialogHost::GetMainWindowContentRect() {
    // A main window that exists but is hidden counts as none, and the screen area below is used.
    if (wxWindow* const main = m_app.GetTopWindow(); main != nullptr && main->IsShown()) {
        const wxRect window = main->GetRect();
        const wxSize client = main->GetClientSize();
        // wxRect's right and bottom are the last pixels inside, while this rectangle ends one past
        // them. A window at left 100 with width 800 has GetRight() 899 and is passed on as 900.
        return kelvat::contentRectOf(
            {window.GetLeft(), window.GetTop(), window.GetRight() + 1, window.GetBottom() + 1},
            client.GetWidth(), client.GetHeight());
    }
    // The client area of the first display leaves out the space of task bars and the like.
    const wxRect area = wxDisplay(0u).GetClientArea();
    return {area.GetLeft(), area.GetTop(), area.GetRight() + 1, area.GetBottom() + 1};
}

vanto::P<vanto::IValueStore> CKelvadFileDialogHost::OpenFavoritesStore(const std::u16string& subKey,
                                                                       int /*mode*/) {
    // The settings store of a section is opened for reading and writing, as the dialogs ask.
    return m_app.GetSettings().OpenSettingsStore(text(subKey));
}

vanto::P<vanto::gui::IBaseSkinProvider> CKelvadFileDialogHost::GetControlSkin() {
    return m_app.GetControlSkinProvider();
}

void CKelvadFileDialogHost::SkinWxWindow(wxWindow* window) {
    // Without a control skin, or for a null window, the window keeps its look.
    if (const auto& skin = m_app.GetControlSkin(); skin && window != nullptr) {
        skin->skinWindow(window);
    }
}

wxWindow* CKelvadFileDialogHost::GetDefaultParent() {
    return m_app.GetTopWindow();
}

std::pair<std::u16string, std::u16string> CKelvadFileDialogHost::GetServiceAccessTexts(
    std::uint32_t location) {
    // Any other location gets a pair of two empty strings, not an error.
    if (location != kelvat::kLocationFlickr) {
        return {};
    }
    const AppInfo& info = m_app.GetAppInfo();
    return {vanto::String::fromUTF8Bytes(info.portalCredential1).toStdU16String(),
            vanto::String::fromUTF8Bytes(info.portalCredential2).toStdU16String()};
}
