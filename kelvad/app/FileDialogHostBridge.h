#pragma once

#include <string>

#include "kelvad/filedialog/FileDialogHost.h"

class CKelvadApp;

// The application object's side of the file dialogs: answers IFileDialogHost from what the
// application holds (the feature set, the path manager, the settings of the current project
// type, the main window, the control skin, the application record). A member of CKelvadApp,
// registered with setFileDialogHost while the application lives.
//
// GUI thread only. Nothing raises except OpenFavoritesStore, which passes the value-store
// manager's errors on.
class CKelvadFileDialogHost final : public kelvat::IFileDialogHost {
public:
    explicit CKelvadFileDialogHost(CKelvadApp& app) : m_app(app) {}

    bool IsFeatureEnabled(std::uint32_t feature) override;
    std::u16string GetFolder(unsigned module, unsigned folder) override;
    int GetStoredOpenFileDialogVersion() override;
    int GetProjectProfileInt(const std::u16string& section, const std::u16string& entry,
                             int defaultValue) override;
    void WriteProjectProfileInt(const std::u16string& section, const std::u16string& entry,
                                int value) override;
    std::u16string GetInitialDirectory(const std::u16string& section,
                                       const std::u16string& defaultValue) override;
    void SetInitialDirectory(const std::u16string& section, const std::u16string& folder) override;
    kelvat::SRect GetMainWindowContentRect() override;
    vanto::P<vanto::IValueStore> OpenFavoritesStore(const std::u16string& subKey,
                                                    int mode) override;
    vanto::P<vanto::gui::IBaseSkinProvider> GetControlSkin() override;
    void SkinWxWindow(wxWindow* window) override;
    wxWindow* GetDefaultParent() override;
    // Flickr: the application record's two portal credentials; empty for other locations.
    std::pair<std::u16string, std::u16string> GetServiceAccessTexts(
        std::uint32_t location) override;

private:
    CKelvadApp& m_app;
};
