/*
 * Draws the row of skin tiles into an off-screen surface, which either a paint event shows or
 * RenderPicture returns as an image. Both use Draw, which reads skins, selection and tile
 * positions from the model afresh, so a refresh is enough after the model changes. Clicks go to
 * the model as a plain x coordinate.
 */
#include "kelvad/skindlg/SkinPreviewStrip.h"

#include <algorithm>

#include <wx/settings.h>

#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/startmenu/FontInfo.h"
#include "wxutil/DpiScale.h"

CSkinSelectionDlg::CPreviewWnd::CPreviewWnd(wxWindow* parent, CSkinSelectionModel& model,
                                            const wxPoint& position, const wxSize& size)
    : wxWindow(parent, wxID_ANY, position, size, wxFULL_REPAINT_ON_RESIZE), m_model(model) {
    // Keeps the system from erasing the background before a paint, which would flicker; Draw
    // covers the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        paintOffscreen(*this, [this](vanto::gui::win32::CDIBDraw& surface) { Draw(surface); });
    });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { m_model.Click(event.GetX()); });
}

vanto::P<vanto::gui::IImage> CSkinSelectionDlg::CPreviewWnd::RenderPicture() {
    const wxSize size = GetClientSize();
    // A client area of zero size still gets a 1 x 1 surface.
    vanto::gui::win32::CDIBDraw surface({std::max(1, size.x), std::max(1, size.y)});
    Draw(surface);
    return surface.getImage();
}

void CSkinSelectionDlg::CPreviewWnd::Draw(vanto::gui::win32::CDIBDraw& surface) {
    if (!m_font) {
        m_font = diraredezu4::getDefaultFont();
    }
    const vanto::CSize size = surface.getSize();
    if (m_font) {
        surface.setFont(m_font.get());
    }
    const vanto::P<CSkinArray>& skins = m_model.GetSkins();
    // The skin in use supplies the background and the selection pictures, even while another tile
    // is selected.
    const vanto::P<CSkinInfo> current = skins ? skins->GetActiveSkin() : nullptr;
    const vanto::CRect all{0, 0, size.width, size.height};
    if (current && current->GetSelectBoxBackground()) {
        surface.drawImageScaled(all, *current->GetSelectBoxBackground(), nullptr, false);
    } else {
        // The text colour also serves fillRect and drawRect, so it is set before each of them and
        // put back to black for the names.
        surface.setTextColor(vanto::CColor::fromRGB(236, 233, 216));
        surface.fillRect(all);
    }
    surface.setTextColor(vanto::CColor::fromRGB(0, 0, 0));
    const int gap = m_model.GetTileGap();
    const int selected = m_model.SelectedIndex();
    for (int index = 0; skins && index < skins->GetCount(); ++index) {
        const vanto::P<CSkinInfo> tile = skins->GetAt(index);
        const int left = m_model.TileLeft(index);
        // Drawing order matters: the selection picture lies under the thumbnail and starts at the
        // tile's outer edge, while the picture for unselected tiles lies over the thumbnail.
        if (index == selected && current && current->GetSelectedImage()) {
            surface.drawImage({left, 0}, *current->GetSelectedImage(), nullptr, false);
        }
        if (tile->GetThumbnail()) {
            surface.drawImage({left + gap, gap}, *tile->GetThumbnail(), nullptr, false);
        }
        if (index != selected && current && current->GetUnselectedImage()) {
            surface.drawImage({left + gap, gap}, *current->GetUnselectedImage(), nullptr, false);
        }
        // The name starts below the thumbnail and two gaps: a tile height of 143 and a gap of 10
        // put it at 163.
        surface.drawTextAligned({left + gap, m_model.GetTileHeight() + 2 * gap,
                                 m_model.GetTileWidth(), wxutil::dpiScale(20)},
                                tile->GetDisplayName(), 0.5, 0.0, true);
    }
    const wxColour frame = wxSystemSettings::GetColour(wxSYS_COLOUR_INACTIVECAPTION);
    surface.setTextColor(vanto::CColor::fromRGB(frame.Red(), frame.Green(), frame.Blue()));
    surface.drawRect(all);
}
