/*
 * Keeps the combo's own list of texts and m_items, with folder, indent and open state, in step
 * under one index, and draws the rows itself. AppendFolder and ClearFolders change both lists
 * together, and the combo is created without sorting, so a row keeps its index in both. Painting
 * takes the text from the combo and the icon and indent from m_items.
 */
#include "kelvad/datadisc/PathCombo.h"

#include <wx/artprov.h>
#include <wx/dc.h>
#include <wx/settings.h>

namespace {

// Pixels per indent step and between icon and text, at 96 dpi.
constexpr int kIndentStep = 10;
constexpr int kIconGap = 4;
constexpr int kIconSize = 16;

}  // namespace

CPathCombo::CPathCombo(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size)
    : wxOwnerDrawnComboBox(parent, id, wxString(), position, size, 0, nullptr, wxCB_READONLY),
      m_folder(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_OTHER, wxSize(kIconSize, kIconSize))),
      m_openFolder(
          wxArtProvider::GetBitmap(wxART_FOLDER_OPEN, wxART_OTHER, wxSize(kIconSize, kIconSize))) {}

void CPathCombo::ClearFolders() {
    Clear();
    m_items.clear();
}

int CPathCombo::AppendFolder(const wxString& text, vorx::Ref<vorx::IDirectory> folder, int indent,
                             bool open) {
    m_items.push_back(SItem{std::move(folder), indent, open});
    return Append(text);
}

// An index outside the list, such as the -1 of a combo without a selection, gives an empty
// reference.
vorx::Ref<vorx::IDirectory> CPathCombo::GetFolder(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_items.size()
               ? m_items[static_cast<std::size_t>(index)].folder
               : vorx::Ref<vorx::IDirectory>();
}

int CPathCombo::GetIndent(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_items.size()
               ? m_items[static_cast<std::size_t>(index)].indent
               : 0;
}

void CPathCombo::SetFolder(int index, vorx::Ref<vorx::IDirectory> folder) {
    if (index >= 0 && static_cast<std::size_t>(index) < m_items.size()) {
        m_items[static_cast<std::size_t>(index)].folder = std::move(folder);
    }
}

void CPathCombo::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const {
    // wxWidgets passes wxNOT_FOUND here when it paints the closed combo with nothing selected.
    if (item < 0 || static_cast<std::size_t>(item) >= m_items.size()) {
        return;
    }
    const SItem& entry = m_items[static_cast<std::size_t>(item)];
    // The closed combo shows the current folder without its indent.
    const int indent = (flags & wxODCB_PAINTING_CONTROL) ? 0 : entry.indent;
    // At 96 dpi an item of indent 2 gets its icon at rect.x + 22 and, with a 16 pixel icon, its
    // text at rect.x + 42.
    int x = rect.x + 2 + FromDIP(kIndentStep) * indent;
    const wxBitmap& icon = entry.open ? m_openFolder : m_folder;
    if (icon.IsOk()) {
        dc.DrawBitmap(icon, x, rect.y + (rect.height - icon.GetHeight()) / 2, true);
        x += icon.GetWidth() + FromDIP(kIconGap);
    }
    const wxString text = GetString(static_cast<unsigned>(item));
    const wxSize extent = dc.GetTextExtent(text);
    dc.DrawText(text, x, rect.y + (rect.height - extent.y) / 2);
}

// One height serves every row: at 96 dpi at least 20 pixels, more once the font is taller than 16.
wxCoord CPathCombo::OnMeasureItem(size_t) const {
    return std::max(FromDIP(kIconSize + 4), GetCharHeight() + 4);
}
