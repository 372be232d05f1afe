#pragma once
// The appearance dialog without its window: the skins as tiles of a horizontally scrolling
// strip, the selected tile, the scroll position, which buttons are shown and enabled, and the
// create, delete, export and import commands with their messages. Every change to the set of
// skins goes through the skin manager; the model keeps only the selected tile's GUID, which
// after Init always names a skin of the list. GUI thread only.

#include <cstdint>
#include <string>

#include "kelvad/skin/SkinManager.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Image.h"

// The own-skin editors the Create command chooses from.
inline constexpr int kSkinEditorColourOnly = 0;
inline constexpr int kSkinEditorColourAndImage = 1;
inline constexpr int kSkinEditorImageOnly = 2;

// What the model asks of the dialog window around it.
class ISkinSelectionView {
public:
    virtual ~ISkinSelectionView() = default;
    // The package file to export to, or to import; empty when the user cancelled.
    virtual std::u16string ChooseExportFile() = 0;
    virtual std::u16string ChooseImportFile() = 0;
    // Runs the own-skin editor modally over the given page-bar images; the new skin's
    // description, null when the user cancelled.
    virtual vanto::P<CUserSkinInfo> RunSkinEditor(
        int editor, const vanto::P<vanto::gui::IImage>& pageBarBackground,
        const vanto::String& pageBarOverlayPath) = 0;
    // The tiles, the selection or the scroll position changed: repaint the strip.
    virtual void RefreshPreview() = 0;
    // The enabled state, the scroll bar or the title bar images changed.
    virtual void ControlsChanged() = 0;
};

// Requests of the strip's scroll bar.
enum class ESkinScroll { LineLeft, LineRight, PageLeft, PageRight, Thumb, Left, Right, End };

struct SSkinScrollInfo {
    int max = 0;
    int page = 0;
    int pos = 0;
};

// What the first activation of the dialog starts, in this order.
struct SSkinDialogStart {
    bool import = false;
    bool download = false;
};

class CSkinSelectionModel {
public:
    // Tile sizes in pixels (scaled to the display by the caller).
    CSkinSelectionModel(CSkinManager& manager, ISkinSelectionView& view, int tileWidth,
                        int tileHeight, int tileGap);

    // Stores the list and the flags; false for a missing or empty list, else selects the
    // list's current skin.
    bool Init(const vanto::P<CSkinArray>& skins, bool manageable, bool canCreate, bool canDelete);
    void SetImportFile(const std::u16string& path) { m_importFile = path; }
    void OpenDownloadOnShow() { m_openDownload = true; }
    vanto::String GetSelectedGuid() const { return m_selectedGuid; }
    const vanto::P<CSkinArray>& GetSkins() const { return m_skins; }
    CSkinManager& GetManager() const { return m_manager; }
    bool IsManageable() const { return m_manageable; }

    // The width of the strip's frame: one page of the scroll bar.
    void SetFrameWidth(int width) { m_frameWidth = width; }
    int GetTileWidth() const { return m_tileWidth; }
    int GetTileHeight() const { return m_tileHeight; }
    int GetTileGap() const { return m_tileGap; }
    int GetPitch() const { return m_tileWidth + 2 * m_tileGap; }
    int GetScrollPos() const { return m_scrollPos; }
    // The left edge of tile index in strip pixels.
    int TileLeft(int index) const { return index * GetPitch() - m_scrollPos; }
    int SelectedIndex() const;

    bool IsImportShown() const;
    bool IsExportShown() const;
    bool IsCreateShown() const { return m_manageable && m_canCreate; }
    bool IsDeleteShown() const { return m_manageable && m_canDelete; }
    bool IsDownloadShown() const;
    bool IsDeleteEnabled() const;
    bool IsExportEnabled() const;
    bool IsScrollEnabled() const;
    SSkinScrollInfo GetScrollInfo() const;

    // The first activation's pending work; nothing on later activations.
    SSkinDialogStart Activate();
    const std::u16string& GetImportFile() const { return m_importFile; }

    void ScrollToSkin(const vanto::String& guid);
    void Scroll(ESkinScroll request, int trackPos);
    // A click on the strip at client x selects the tile there.
    void Click(int x);

    void Create();
    void Delete();
    void Export();
    void Import();
    // Imports a package file and tells the user the outcome; selects the new skin.
    void ImportSkinFile(const std::u16string& path);
    // Whether imports are possible at all in this build.
    bool CanImport() const;

    // Re-reads the list: enabled states, the scroll bar and the title bar.
    void UpdateControls();

private:
    bool Feature(std::uint32_t bit) const;
    void SelectAndShow(const vanto::String& guid);

    CSkinManager& m_manager;
    ISkinSelectionView& m_view;
    vanto::P<CSkinArray> m_skins;
    vanto::String m_selectedGuid;
    int m_scrollPos = 0;
    int m_frameWidth = 0;
    int m_tileWidth;
    int m_tileHeight;
    int m_tileGap;
    std::u16string m_importFile;
    bool m_openDownload = false;
    bool m_activated = false;
    bool m_manageable = false;
    bool m_canCreate = false;
    bool m_canDelete = false;
};

// The own-skin editor the build offers (colour skins, image skins).
int skinEditorFor(bool colourSkins, bool imageSkins);
// Shows a message of the dialog (its key, its English text, the box style) and answers the
// button; 0 without an application.
int showSkinDialogMessage(const char16_t* key, const char16_t* text, unsigned style);
