#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kelvad/skin/MenuSkinSettings.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Image.h"

// How one of a skin's animations plays.
struct SAnimationSettings {
    vanto::String name;
    int frameRate = 50;
    bool loop = true;
};

// Answers the animation settings of a name (null when there are none); the pointer stays valid
// as long as the answering object lives.
class IAnimationSettingsProvider {
public:
    virtual ~IAnimationSettingsProvider() = default;
    virtual const SAnimationSettings* GetAnimationSettings(const vanto::String& name) = 0;
};

// Kinds of skins.
inline constexpr int kSkinInstalled = 0;
inline constexpr int kSkinImportedFromMaker = 1;
inline constexpr int kSkinUserOrForeign = 2;

// Menu indices of a skin's menu looks.
inline constexpr int kMenuMain = 0;
inline constexpr int kMenuLastPage = 1;
inline constexpr int kMenuImageProject = 2;
inline constexpr int kMenuBurger = 3;

// One accepted skin folder as the skin manager read it from its "skin.xml": name, identity,
// folders, colours, menu looks, images and animation settings. Colours are 0x00BBGGRR.
// Folders are POSIX folders ending with "/". Made by the skin parser (ParseSkin) only.
class CSkinInfo : public vanto::CObject, public IAnimationSettingsProvider {
public:
    // Loads the thumbnail twice (the record and its copy) and sets the defaults.
    CSkinInfo(const vanto::String& folder, const vanto::String& imagesFolder,
              const vanto::String& thumbnailPath, const vanto::String& displayName, int userColor,
              const std::string& skinXmlPath, int kind, bool imported);

    const SAnimationSettings* GetAnimationSettings(const vanto::String& name) override;

    const vanto::String& GetDisplayName() const { return m_displayName; }
    const vanto::String& GetGuid() const { return m_guid; }
    void SetGuid(const vanto::String& guid) { m_guid = guid; }
    const vanto::String& GetSkinFolder() const { return m_skinFolder; }
    const vanto::String& GetImagesFolder() const { return m_imagesFolder; }
    const std::string& GetSkinXmlPath() const { return m_skinXmlPath; }
    int GetUserColor() const { return m_userColor; }
    int GetKind() const { return m_kind; }
    // A user skin: imported or made by the user (kind above 0).
    bool IsRemovable() const { return m_removable; }
    int GetMainBackgroundPosition() const { return m_mainBackgroundPosition; }
    void SetMainBackgroundPosition(int position) { m_mainBackgroundPosition = position; }
    bool IsMainPageLogoShown() const { return m_showMainPageLogo; }
    void SetMainPageLogoShown(bool shown) { m_showMainPageLogo = shown; }

    const vanto::P<vanto::gui::IImage>& GetThumbnail() const { return m_thumbnail; }
    const vanto::P<vanto::gui::IImage>& GetThumbnailCopy() const { return m_thumbnailCopy; }
    const vanto::P<vanto::gui::IImage>& GetPageBarBackground() const { return m_pageBarBackground; }
    const vanto::String& GetPageBarOverlayPath() const { return m_pageBarOverlayPath; }
    const vanto::P<vanto::gui::IImage>& GetSelectedImage() const { return m_selectedImage; }
    const vanto::P<vanto::gui::IImage>& GetUnselectedImage() const { return m_unselectedImage; }
    const vanto::P<vanto::gui::IImage>& GetSelectBoxBackground() const {
        return m_selectBoxBackground;
    }
    void SetImages(vanto::P<vanto::gui::IImage> pageBarBackground, const vanto::String& overlayPath,
                   vanto::P<vanto::gui::IImage> selected, vanto::P<vanto::gui::IImage> unselected,
                   vanto::P<vanto::gui::IImage> selectBox);

    // Colours by index; 0 outside the table.
    std::uint32_t GetTitleBarColor(int index) const;
    std::uint32_t GetWaitDialogColor(int index) const;
    std::uint32_t GetAnalyzerColor(int index) const;
    void SetTitleBarColor(int index, std::uint32_t colour);
    void SetWaitDialogColor(int index, std::uint32_t colour);
    void SetAnalyzerColor(int index, std::uint32_t colour);
    int GetStepOverlap() const { return m_stepOverlap; }
    void SetStepOverlap(int overlap) { m_stepOverlap = overlap; }
    SSkinMargins GetStepMargins() const { return m_stepMargins; }
    void SetStepMargins(const SSkinMargins& margins) { m_stepMargins = margins; }

    void AddVersion(int version) { m_versions.push_back(version); }
    const std::vector<int>& GetVersions() const { return m_versions; }
    bool hasVersionBetween(int low, int high) const;

    // The menu looks by menu index (0-3); index outside gives the main menu's.
    const CMenuSkinSettings& GetMenuStyle(int menu) const;
    CMenuSkinSettings& MenuStyle(int menu);
    void SetAnimation(const SAnimationSettings& settings);
    const std::map<std::u16string, SAnimationSettings>& GetAnimations() const {
        return m_animations;
    }

private:
    vanto::String m_imagesFolder;
    vanto::String m_displayName;
    vanto::String m_guid;
    int m_userColor;
    int m_mainBackgroundPosition = 0;
    vanto::String m_skinFolder;
    vanto::P<vanto::gui::IImage> m_thumbnail;
    vanto::P<vanto::gui::IImage> m_thumbnailCopy;
    vanto::P<vanto::gui::IImage> m_pageBarBackground;
    vanto::String m_pageBarOverlayPath;
    vanto::P<vanto::gui::IImage> m_selectedImage;
    vanto::P<vanto::gui::IImage> m_unselectedImage;
    vanto::P<vanto::gui::IImage> m_selectBoxBackground;
    std::vector<int> m_versions;
    int m_kind;
    bool m_removable;
    bool m_showMainPageLogo = true;
    std::array<std::uint32_t, 4> m_titleBarColors = {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF};
    std::array<std::uint32_t, 2> m_waitDialogColors = {0x000000, 0xFFFFFF};
    std::array<std::uint32_t, 3> m_analyzerColors = {0xFFBA1A, 0xB33300, 0xFFBA1A};
    int m_stepOverlap = 0;
    SSkinMargins m_stepMargins;
    std::string m_skinXmlPath;
    std::map<std::u16string, SAnimationSettings> m_animations;
    std::array<CMenuSkinSettings, 4> m_menuStyles;
};
