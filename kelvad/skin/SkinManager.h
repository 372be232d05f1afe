#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "kelvad/skin/SkinArray.h"
#include "kelvad/skin/SkinHost.h"
#include "kelvad/skin/SkinInfo.h"
#include "kelvad/skin/UserSkinTemplate.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

class TiXmlDocument;
class CSkinManager;

// What the appearance dialog is opened with.
struct SSkinSelectionRequest {
    bool manageable = false;
    bool canCreate = false;
    bool canDelete = false;
    bool openDownload = false;
    // A package to import when the dialog is first shown; empty for none.
    vanto::String importPackage;
};

// Hue tinting of own colour skins: a new image with every pixel's hue replaced (saturation,
// value and alpha kept), and a colour 0x00BBGGRR with its hue replaced.
using SkinImageTint =
    std::function<vanto::P<vanto::gui::IImage>(const vanto::P<vanto::gui::IImage>& image, int hue)>;
using SkinColourTint = std::function<std::uint32_t(std::uint32_t colour, int hue)>;

// Shows the appearance dialog modally over the manager's skins; true with the confirmed skin's
// GUID, false when the user cancelled.
using SkinSelectionDialog = std::function<bool(
    CSkinManager& manager, const SSkinSelectionRequest& request, vanto::String& chosenGuid)>;

// Results of CSkinManager::ImportSkin.
inline constexpr int kSkinImported = 0;
inline constexpr int kSkinImportFailed = -1;
inline constexpr int kSkinImportBadArchive = -10;
inline constexpr int kSkinImportBadDescription = -20;
inline constexpr int kSkinImportInstalled = -30;
inline constexpr int kSkinImportNoDescription = -40;
inline constexpr int kSkinImportNoFolder = -50;
inline constexpr int kSkinImportCannotWrite = -60;
inline constexpr int kSkinImportCannotCopy = -70;
inline constexpr int kSkinImportNotLoaded = -80;
inline constexpr int kSkinImportDisabled = -90;

// Margin kinds of GetMenuMargins.
inline constexpr int kMarginMainBackground = 1;
inline constexpr int kMarginSubBackground = 2;
inline constexpr int kMarginInterItem = 3;
inline constexpr int kMarginMenuItem = 4;
inline constexpr int kMarginImageTextSpace = 5;
inline constexpr int kMarginSubmenuImage = 6;

// The main program's one skin service: finds the skin folders below the installed skins
// folder (the path manager's folder 4 of module 7, with its "default/" skin) and the user
// skins folder (folder 18 of module 7), keeps the accepted skins with the current and the
// chosen one, and answers the skin questions of windows, menus and pages from the current
// skin. A new choice takes effect at the next start, except at the very first start. All
// operations on the GUI thread.
class CSkinManager : public IAnimationSettingsProvider {
public:
    explicit CSkinManager(ISkinHost& host);
    ~CSkinManager() override;
    CSkinManager(const CSkinManager&) = delete;
    CSkinManager& operator=(const CSkinManager&) = delete;

    // Scans the skin folders and chooses the current skin; raises CSkinManagerException (code
    // 1) when no skin is accepted.
    void LoadSkins();
    bool IsLoaded() const { return m_loaded; }
    // The appearance dialog; without one set, a choice that needs the dialog is cancelled.
    void SetSelectionDialog(SkinSelectionDialog dialog) { m_dialog = std::move(dialog); }
    // The hue tinting of own colour skins; without it no colour skin is made.
    void SetHueTint(SkinImageTint image, SkinColourTint colour) {
        m_imageTint = std::move(image);
        m_colourTint = std::move(colour);
    }

    const SAnimationSettings* GetAnimationSettings(const vanto::String& name) override;
    vanto::String GetSkinImagesFolder() const;
    vanto::String GetDefaultSkinImagesFolder() const;
    vanto::String GetDefaultSkinFolder() const;
    vanto::String GetSkinFolder() const;
    std::string GetSkinXmlPath() const;
    int GetMainBackgroundPosition() const;
    bool IsMainPageLogoShown() const;
    // A new document of the current skin's skin.xml (the caller owns it); null on failure.
    std::unique_ptr<TiXmlDocument> LoadSkinXmlDocument() const;

    bool ShowSkinSelection(bool force, bool manageable, bool applyNow, bool canCreate,
                           bool canDelete, bool openDownload);
    bool OfferSkinImport(const vanto::String& packagePath);
    bool DeleteSkin(const vanto::String& guid);
    // Writes the package of a user skin (its package folder below the user skins folder) as a
    // ".twskin" zip archive to the target, replacing it only once complete; false when the
    // build or the skin does not allow it or writing failed.
    bool ExportSkin(const vanto::String& guid, const vanto::String& target);
    // Reads a package into a new package folder below the user skins folder and adds its skin:
    // 0 with the skin's GUID, or a negative code (kSkinImport...). Every entry name is checked
    // before anything is written.
    int ImportSkin(const vanto::String& packagePath, vanto::String& guid);
    // Makes an own skin from the template and the user's choice in its package folder below
    // the user skins folder ("userskin_XXXXXXXX/" with image skins in the build, else
    // "usercolorskin/"), adds it and records it as the choice for the next start; its GUID, or
    // empty when nothing was made.
    vanto::String CreateUserSkin(CUserSkinInfo& info);

    SSkinMargins GetMenuMargins(int menu, int kind, const SSkinMargins& fallback) const;
    std::int32_t GetMenuIconSize(int menu) const;
    vanto::P<diraredezu4::CFontInfo> GetMenuFont(int menu, int role, int state) const;
    std::uint32_t GetAnalyzerColor(int index) const;
    std::uint32_t GetTitleBarColor(int index) const;
    std::uint32_t GetWaitDialogColor(int index) const;
    int GetStepOverlap() const;
    SSkinMargins GetStepMargins() const;

    vanto::P<CSkinInfo> GetCurrentSkin() const;
    const vanto::P<CSkinArray>& GetSkins() const { return m_skins; }
    const vanto::P<CUserSkinTemplate>& GetUserSkinTemplate() const { return m_userSkinTemplate; }
    bool IsSelectionEnabled() const { return m_selectionEnabled; }
    bool AreColorSkinsEnabled() const { return m_colorSkinsEnabled; }
    bool AreImageSkinsEnabled() const { return m_imageSkinsEnabled; }
    ISkinHost& GetHost() const { return m_host; }

    // Loads one skin folder (ending with "/"); true when its skin was added to the list.
    bool LoadSkinFolder(const vanto::String& folder, bool imported);

private:
    void ScanSkinFolder(const vanto::String& folder, bool defaultRequired, bool imported);
    void ScanUserSkins();
    void LoadUserSkinTemplate();
    bool RunDialog(const SSkinSelectionRequest& request, vanto::String& chosen);
    void ShowNoSkinsMessage();
    void CopyTemplateFiles(const CUserSkinInfo& info, const std::string& target,
                           const std::string& skinsRoot, const std::string& rel);
    void FinishTemplateFiles(CUserSkinInfo& info, const std::string& target,
                             const std::string& skinsRoot, const std::string& rel);
    void WriteUserSkinXml(const std::string& templatePath, const std::string& output,
                          int colourValue, const vanto::String& name, int position, bool logo);
    void RecolourSkinImage(const std::string& entryName, const std::string& source,
                           const std::string& folder, int hue);

    ISkinHost& m_host;
    bool m_selectionEnabled;
    bool m_colorSkinsEnabled;
    bool m_imageSkinsEnabled;
    bool m_loaded = false;
    vanto::P<CUserSkinTemplate> m_userSkinTemplate;
    vanto::P<CSkinArray> m_skins;
    SkinSelectionDialog m_dialog;
    SkinImageTint m_imageTint;
    SkinColourTint m_colourTint;
};

// The folder text of a template entry with its placeholders replaced: "%DEFAULT%" by the value,
// the module placeholders ("%WXPREVIEW%", "%AUTHORINGEDITOR%", ...) by their folders.
std::string expandSkinFolderPlaceholders(const std::string& text, const std::string& value);

// The names of the subfolders of a folder in the order the file system lists them, without
// "default" (ignoring case); empty when the folder cannot be listed.
std::vector<std::string> listSkinSubfolders(const std::string& folder);
