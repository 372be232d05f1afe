#pragma once
// Skins for the appearance dialog tests: the program's default skin, packages written by the
// skin package tests' Python writer, and a skin manager over them.

#include <filesystem>
#include <memory>
#include <string>

#include "kelvad/skin/SkinManager.h"
#include "kelvad/skin/SkinText.h"
#include "kelvad/skin/tests/SkinTestSupport.h"
#include "kelvad/skindlg/SkinSelectionModel.h"

namespace skindlg_test {

namespace fs = std::filesystem;
using namespace skin_test;

inline constexpr const char* kDefaultGuid = "42c94f7a-5d93-48b2-a884-adb435dee490";

inline std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The application: answers the delete question with the chosen button.
class DialogApp : public FakeApp {
public:
    int ShowMessageNoCaption(const std::u16string& text, unsigned style) override {
        FakeApp::ShowMessageNoCaption(text, style);
        return style == 0x24 ? answer : 1;
    }
    // The application's placeholders as the program's own expansion gives them.
    std::u16string ExpandString(const std::u16string& text, int flags) override {
        std::u16string out = FakeApp::ExpandString(text, flags);
        static const std::u16string name = u"%APP_NAME%";
        for (std::size_t at; (at = out.find(name)) != std::u16string::npos;) {
            out.replace(at, name.size(), u"Tarnwell Suite");
        }
        return out;
    }
    std::string LastMessage() const {
        return messages.empty() ? std::string() : textOf(messages.back().text).toStdString();
    }
    int answer = 6;
};

// The window side of the model: chosen files and counted repaints.
class FakeView : public ISkinSelectionView {
public:
    std::u16string ChooseExportFile() override { return exportFile; }
    std::u16string ChooseImportFile() override { return importFile; }
    vanto::P<CUserSkinInfo> RunSkinEditor(int editor,
                                          const vanto::P<vanto::gui::IImage>& background,
                                          const vanto::String&) override {
        editors.push_back(editor);
        editorBackground = background;
        return editorResult;
    }
    void RefreshPreview() override { ++repaints; }
    void ControlsChanged() override { ++updates; }

    std::u16string exportFile;
    std::u16string importFile;
    vanto::P<CUserSkinInfo> editorResult;
    vanto::P<vanto::gui::IImage> editorBackground;
    std::vector<int> editors;
    int repaints = 0;
    int updates = 0;
};

// A test folder with the default skin installed, the user skins folder and the packages.
class SkinFixture {
public:
    explicit SkinFixture(const std::string& defaultSkinFolder) {
        registerImageLoaders();
        installed = folder.path() / "skins/default/";
        user = folder.path() / "userskins/";
        packages = folder.path() / "packages";
        fs::create_directories(user);
        fs::create_directories(packages);
        host.folders[{7, 4}] = installed.string();
        host.folders[{7, 18}] = user.string();
        host.features = {kFeatureSkinSelection, kFeatureColorSkins,   kFeatureImageSkins,
                         kFeatureMakerSkins,    kFeatureForeignSkins, kFeatureSkinExport,
                         kFeatureAnySkinVendor};
        fs::create_directories(installed);
        fs::copy(defaultSkinFolder, installed / "default", fs::copy_options::recursive);
        host.folders[{7, 19}] = (installed / "default/userskintemplate/userskin.info").string();
        app.WriteProfileString(u"Skin", u"Guid", u16(kDefaultGuid));
        writePng(folder.path() / "thumb.png", 200, 143, 200, 90, 40);
        made = runPythonWith(TW_SYSTEM_PYTHON, readText(TW_SKIN_PACKAGE_WRITER),
                             {packages.string(), hexOf(readText(folder.path() / "thumb.png"))});
    }

    // A new manager over the folders, with its skins loaded.
    std::unique_ptr<CSkinManager> LoadManager() {
        auto manager = std::make_unique<CSkinManager>(host);
        manager->LoadSkins();
        return manager;
    }

    // A user skin of the program's look with its hue turned (0..1) and its own name.
    void WriteUserSkin(const std::string& package, const std::string& guid, const std::string& name,
                       double hue) {
        const fs::path skinFolder = user / package / "default";
        writeText(skinFolder / "skin.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin>" +
                      minimalSkin(guid, name, "<thumbnail name=\"thumbnail\"/>") + "</skin>\n");
        wxImage thumbnail(
            wxString::FromUTF8((installed / "default/images/thumbnail.png").string()));
        thumbnail.RotateHue(hue);
        fs::create_directories(skinFolder / "images");
        thumbnail.SaveFile(wxString::FromUTF8((skinFolder / "images/thumbnail.png").string()),
                           wxBITMAP_TYPE_PNG);
    }

    // The package folder below the user skins folder that holds the skin.
    static fs::path PackageFolder(const CSkinManager& manager, const char16_t* guid) {
        const vanto::P<CSkinInfo> skin = manager.GetSkins()->FindByGuid(vanto::String(guid));
        return skin ? fs::path(skin->GetSkinFolder().toStdString()).parent_path().parent_path()
                    : fs::path();
    }

    std::u16string Package(const std::string& name) const {
        return u16((packages / (name + ".twskin")).string());
    }

    DialogApp app;
    FakeSkinHost host;
    TemporaryFolder folder;
    fs::path installed;
    fs::path user;
    fs::path packages;
    vanto::testing::PythonResult made;
};

}  // namespace skindlg_test
