/*
 * Runs a virtual list control whose cell texts, images and check marks come from an
 * ITableListSource at drawing time. wxWidgets calls the OnGetItem overrides for what it needs;
 * each answers with a neutral value when no source is set, and otherwise asks the source through
 * askSource. The remaining methods find the header and row windows among the control's children
 * and measure them.
 */
#include "vanto/gui/win32/TableListControl.h"

#include <exception>

#include "vanto/core/String.h"
#include "vanto/win32/DebugOutput.h"

namespace vanto::gui::win32 {

namespace {

// The window name the list control gives its column header.
constexpr const char* kHeaderWindowName = "wxlistctrlcolumntitles";
// Room above and below the text of a row, as the list control lays its rows out.
constexpr std::int32_t kRowTextPadding = 3;

// Runs one question to the source and returns its answer, or the fallback after logging if it
// throws. Catching everything here keeps exceptions from passing through the toolkit's drawing
// code, which calls the overrides.
template <class Result, class Call>
Result askSource(Result fallback, Call&& call) {
    try {
        return call();
    } catch (const std::exception& error) {
        vanto::win32::outputDebugString(String(u"Error while a table row was drawn: ") +
                                        String::fromUTF8Bytes(std::string_view(error.what())));
    } catch (...) {
        vanto::win32::outputDebugString(String(u"Unknown error while a table row was drawn."));
    }
    return fallback;
}

}  // namespace

// The report and virtual bits are added to whatever style the caller gives, because the overrides
// depend on them. The control starts with no size, so its owner has to lay it out.
CTableListControl::CTableListControl(wxWindow* parent, int id, long style)
    : wxListCtrl(parent, id, wxPoint(0, 0), wxSize(0, 0), style | wxLC_REPORT | wxLC_VIRTUAL) {}

wxWindow* CTableListControl::itemArea() const {
    for (wxWindow* child : GetChildren()) {
        // The header is told apart by its window name, not by its place among the children. Both
        // this method and headerHeight depend on that name matching the toolkit's.
        if (child->GetName() != kHeaderWindowName) {
            return child;
        }
    }
    return const_cast<CTableListControl*>(this);
}

std::int32_t CTableListControl::headerHeight() const {
    for (wxWindow* child : GetChildren()) {
        if (child->GetName() == kHeaderWindowName) {
            // The best size is used, so the answer does not depend on the header having been laid
            // out yet; without a header the height is 0.
            return child->GetBestSize().GetHeight();
        }
    }
    return 0;
}

std::int32_t CTableListControl::rowHeight() const {
    wxRect rect;
    // A real first row gives the exact height. An empty list has none to measure, so the height is
    // estimated from the font: a character height of 16 gives 16 + 2 * 3 = 22.
    if (GetItemCount() > 0 && GetItemRect(0, rect)) {
        return rect.GetHeight();
    }
    return GetCharHeight() + 2 * kRowTextPadding;
}

wxString CTableListControl::OnGetItemText(long item, long column) const {
    if (!m_source) {
        return wxString();
    }
    return askSource(wxString(), [&] { return m_source->cellText(item, column); });
}

int CTableListControl::OnGetItemImage(long item) const {
    // The image of a whole row is that of its first column, so both callbacks follow the same
    // path.
    return OnGetItemColumnImage(item, 0);
}

int CTableListControl::OnGetItemColumnImage(long item, long column) const {
    if (!m_source) {
        return -1;
    }
    return askSource(-1, [&] { return m_source->cellImage(item, column); });
}

bool CTableListControl::OnGetItemIsChecked(long item) const {
    if (!m_source) {
        return false;
    }
    // If the source fails, the row is drawn unchecked.
    return askSource(false, [&] { return m_source->rowChecked(item); });
}

}  // namespace vanto::gui::win32
