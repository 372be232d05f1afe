/*
 * Turns clicks and scroll requests into a selected GUID and a scroll position, and works out which
 * buttons are shown and enabled. Init supplies the list and the flags that these answers rest on,
 * and the frame width set by the window acts as the page size. Positions are strip pixels, where
 * tile i starts at i times the pitch. Button states are computed on demand from the list and the
 * manager's features, so there is no cached copy to keep in step. After a new selection or
 * position is stored, the view is called back to update its controls and repaint.
 */
#include "kelvad/skindlg/SkinSelectionModel.h"

#include <algorithm>

#include "kelvad/skin/SkinPackageFiles.h"
#include "kelvad/support/AppServices.h"
#include "vanto/core/StringLocalizer.h"

CSkinSelectionModel::CSkinSelectionModel(CSkinManager& manager, ISkinSelectionView& view,
                                         int tileWidth, int tileHeight, int tileGap)
    : m_manager(manager),
      m_view(view),
      m_tileWidth(tileWidth),
      m_tileHeight(tileHeight),
      m_tileGap(tileGap) {}

bool CSkinSelectionModel::Init(const vanto::P<CSkinArray>& skins, bool manageable, bool canCreate,
                               bool canDelete) {
    m_skins = skins;
    m_manageable = manageable;
    m_canCreate = canCreate;
    m_canDelete = canDelete;
    // The list and flags are already stored when this fails; only the selection stays as it was.
    if (!m_skins || m_skins->GetCount() == 0) {
        return false;
    }
    m_selectedGuid = m_skins->GetActiveGuid();
    return true;
}

bool CSkinSelectionModel::Feature(std::uint32_t bit) const {
    return m_manager.GetHost().IsFeatureEnabled(bit);
}

int CSkinSelectionModel::SelectedIndex() const {
    return m_skins ? m_skins->IndexOf(m_selectedGuid) : -1;
}

bool CSkinSelectionModel::IsImportShown() const {
    return m_manageable && (Feature(kFeatureForeignSkins) || Feature(kFeatureMakerSkins));
}

bool CSkinSelectionModel::IsExportShown() const {
    return m_manageable && (Feature(kFeatureSkinExport) || makerSkinsAllowed());
}

bool CSkinSelectionModel::IsDownloadShown() const {
    return m_manageable && Feature(kFeatureAnySkinVendor);
}

bool CSkinSelectionModel::IsDeleteEnabled() const {
    // The last remaining skin cannot be deleted, so the list keeps something to select.
    return m_manageable && m_skins && m_skins->GetCount() > 1 &&
           m_skins->FindByGuid(m_selectedGuid) &&
           m_skins->CanRemove(m_selectedGuid) == kSkinRemovable;
}

bool CSkinSelectionModel::IsExportEnabled() const {
    if (!m_manageable || !m_skins) {
        return false;
    }
    const vanto::P<CSkinInfo> skin = m_skins->FindByGuid(m_selectedGuid);
    // A lone skin or one imported from a maker is not exportable, unless maker skins are allowed;
    // that permission enables the button whatever is selected.
    return (m_skins->GetCount() > 1 && skin && skin->GetKind() != kSkinImportedFromMaker) ||
           makerSkinsAllowed();
}

bool CSkinSelectionModel::IsScrollEnabled() const {
    return m_skins && m_skins->GetCount() > 2;
}

SSkinScrollInfo CSkinSelectionModel::GetScrollInfo() const {
    return {GetPitch() * (m_skins ? m_skins->GetCount() : 0), m_frameWidth, m_scrollPos};
}

void CSkinSelectionModel::UpdateControls() {
    m_view.ControlsChanged();
}

SSkinDialogStart CSkinSelectionModel::Activate() {
    SSkinDialogStart start;
    if (!m_activated) {
        m_activated = true;
        start.import = !m_importFile.empty();
    }
    // Tested apart from the first activation, so a download requested while the dialog is already
    // open is still reported by the next activation, once.
    if (m_openDownload) {
        m_openDownload = false;
        start.download = true;
    }
    return start;
}

void CSkinSelectionModel::ScrollToSkin(const vanto::String& guid) {
    const SSkinScrollInfo info = GetScrollInfo();
    const int index = m_skins ? m_skins->IndexOf(guid) : -1;
    const int count = m_skins ? m_skins->GetCount() : 0;
    int target = info.max;
    if (index == 0) {
        target = 0;
    } else if (index < count - 1) {
        // Leaves part of the previous tile visible. With pitch 220, five skins and a 600 pixel
        // frame, index 2 gives 270, so its tile starts at 170 in the frame; the last tile keeps
        // the target 1100, which is cut to 500.
        target = (index - 1) * GetPitch() + 50;
    }
    // No lower bound: a row of tiles narrower than the frame ends at its right edge.
    m_scrollPos = std::min(target, info.max - info.page);
    m_view.ControlsChanged();
    m_view.RefreshPreview();
}

void CSkinSelectionModel::Scroll(ESkinScroll request, int trackPos) {
    const SSkinScrollInfo info = GetScrollInfo();
    int position = info.pos;
    switch (request) {
        case ESkinScroll::LineLeft:
            position = info.pos - 20;
            break;
        case ESkinScroll::LineRight:
            position = info.pos + 20;
            break;
        case ESkinScroll::PageLeft:
            position = info.pos - info.page;
            break;
        case ESkinScroll::PageRight:
            position = info.pos + info.page;
            break;
        case ESkinScroll::Thumb:
            position = trackPos;
            break;
        case ESkinScroll::Left:
            position = 0;
            break;
        case ESkinScroll::Right:
            position = info.max - info.page;
            break;
        // The end of a drag keeps the position, but it still passes through the limits below.
        case ESkinScroll::End:
            break;
    }
    position = std::max(position, 0);
    // The upper bound wins: the position can be negative when the tiles do not fill the frame.
    position = std::min(position, info.max - info.page);
    m_scrollPos = position;
    m_view.ControlsChanged();
    m_view.RefreshPreview();
}

void CSkinSelectionModel::Click(int x) {
    if (!m_skins) {
        return;
    }
    const int offset = x + m_scrollPos;
    // Needed because integer division rounds toward zero. Two tiles of pitch 220 in a 600 pixel
    // frame can sit at position -160; a click at x 100 then gives -60, which would otherwise count
    // as tile 0.
    if (offset < 0) {
        return;
    }
    const int index = offset / GetPitch();
    if (index >= m_skins->GetCount()) {
        return;
    }
    const vanto::String guid = m_skins->GetAt(index)->GetGuid();
    if (sameSkinGuid(guid, m_selectedGuid)) {
        return;
    }
    m_selectedGuid = guid;
    UpdateControls();
    m_view.RefreshPreview();
}

void CSkinSelectionModel::SelectAndShow(const vanto::String& guid) {
    // An empty or unknown GUID keeps the current selection, which is then scrolled into view all
    // the same.
    if (!guid.isEmpty() && m_skins->Contains(guid)) {
        m_selectedGuid = guid;
    }
    m_view.RefreshPreview();
    UpdateControls();
    ScrollToSkin(m_selectedGuid);
}

int showSkinDialogMessage(const char16_t* key, const char16_t* text, unsigned style) {
    IAppServices* const services = getAppServices();
    if (services == nullptr) {
        return 0;
    }
    const vanto::String shown = vanto::lookupText(vanto::String(key), vanto::String(text));
    return services->ShowMessageNoCaption(shown.toStdU16String(), style);
}
