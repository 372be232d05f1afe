#pragma once

#include <wx/control.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kelvad/datadisc/BreadCrumbLayout.h"
#include "kelvad/skin/MenuSkinSettings.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/Font.h"
#include "vanto/gui/Image.h"

class TiXmlElement;
class wxMenu;

// Told when the user chooses a folder in the bread-crumb bar: its location (the relative path
// text of the compilation's folder tree: components each closed by a backslash, empty for the
// root). GUI thread.
class IBreadCrumbCtrlListener {
public:
    virtual ~IBreadCrumbCtrlListener() = default;
    virtual void OnBreadCrumbFolderChosen(const std::u16string& location) = 0;
};

// A folder as the bar reads it: its location, name, subfolder names and parent (null or
// itself at the top).
class IBreadCrumbFolder : public virtual vanto::IBase {
public:
    virtual std::u16string GetLocation() = 0;
    virtual std::u16string GetName() = 0;
    virtual std::vector<std::u16string> GetSubfolderNames() = 0;
    virtual vanto::P<IBreadCrumbFolder> GetParent() = 0;
};

// The skinned path bar of the compilation page: the folders from the top to the current one
// as segments separated by gaps, drawn from the skin's "breadcrumb" node. A click on a
// segment chooses its folder (the current folder's own segment tells nothing); a click on the
// gap after a segment opens a menu of that folder's subfolders. When the bar is too narrow the
// segments nearest the top are hidden and a back gap at the left edge offers the subfolders of
// the first hidden one. A child window; the listener is not owned. GUI thread only.
class CBreadCrumbCtrl : public wxControl {
public:
    // One folder segment.
    class CDirInfo : public vanto::CObject {
    public:
        std::u16string location;
        std::u16string displayName;
        std::vector<std::u16string> subfolders;
        std::int32_t left = -1;
        std::int32_t width = -1;
    };
    // One skin element: its image and margins.
    class CImageObject : public vanto::CObject {
    public:
        vanto::P<vanto::gui::IImage> image;
        SSkinMargins margins;
    };
    // Runs a gap menu under the point; the chosen entry's command id, or -1.
    using MenuRunner = std::function<int(wxMenu& menu, const wxPoint& where)>;

    static constexpr int kFirstMenuId = 1000;

    CBreadCrumbCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize);
    ~CBreadCrumbCtrl() override;

    // Stores the listener and reads the current skin's "breadcrumb" node, then lays out. A skin
    // without a complete node (own skins made from the template) draws with the default
    // skin's.
    void LoadSkin(IBreadCrumbCtrlListener* listener);
    // Reads the node of a skin document already loaded, its pictures below the folder (tests
    // give their own); false when the node or one of its pictures is missing.
    bool LoadSkinFrom(IBreadCrumbCtrlListener* listener, const TiXmlElement* breadcrumb,
                      const vanto::String& folder);
    // Shows the folder: nothing changes for the same location (ignoring case) with the same
    // subfolder count; null clears the bar.
    void SetFolder(const vanto::P<IBreadCrumbFolder>& folder);
    // Drops the segments and the current folder; the number of segments removed.
    std::int32_t Clear();

    // Replaces the popup menu (tests choose an entry themselves).
    void SetMenuRunner(MenuRunner runner) { m_menuRunner = std::move(runner); }

    const std::vector<vanto::P<CDirInfo>>& GetSegments() const { return m_segments; }
    const breadcrumb::SLayout& GetLayout() const { return m_layout; }
    const breadcrumb::SPaintState& GetPaintState() const { return m_state; }
    // How often the segments were built anew.
    std::int32_t GetRebuildCount() const { return m_rebuilds; }
    bool HasSkin() const { return m_skinned; }
    // The texts and menu of the gap after segment index (tests read them).
    std::unique_ptr<wxMenu> MakeGapMenu(std::int32_t index) const;

    wxSize DoGetBestSize() const override;

private:
    void Relayout();
    void OnPaint();
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseLeave(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OpenGapMenu(std::int32_t index);
    void Choose(const std::u16string& location);
    std::int32_t SegmentTextWidth(std::int32_t index) const;
    std::int32_t ElementWidth(breadcrumb::EElement element) const;

    std::vector<vanto::P<CDirInfo>> m_segments;
    std::vector<vanto::P<CImageObject>> m_images;
    vanto::P<vanto::gui::IFont> m_normalFont;
    vanto::P<vanto::gui::IFont> m_selectedFont;
    std::uint32_t m_normalColour = 0;
    std::uint32_t m_selectedColour = 0;
    vanto::P<IBreadCrumbFolder> m_currentFolder;
    IBreadCrumbCtrlListener* m_listener = nullptr;
    std::int32_t m_textLeft = 0;
    std::int32_t m_textWidth = 0;
    breadcrumb::SPaintState m_state;
    bool m_gapPressed = false;
    std::int32_t m_clickAction = 0;
    breadcrumb::SLayout m_layout;
    std::int32_t m_rebuilds = 0;
    bool m_skinned = false;
    MenuRunner m_menuRunner;
};
