/*
 * Turns texts, size limits and system metrics into column widths and layout sizes, and the rows'
 * icons into entries of an image list. The widths come together in computeColumnWidth;
 * setColumnWidth applies one to the list, and getSizeOfType adds them up for the layout. Texts are
 * read from the owner at each measurement and no width is cached, so a change in the rows shows
 * only once the columns are fitted again.
 */
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/gui/win32/CoreTableView.h"
#include "vanto/gui/win32/IconPixels.h"
#include "vanto/gui/win32/WxConversions.h"
#include "vanto/win32/Icon.h"

// How a table peer sizes its columns and itself, and keeps the rows' icons.
namespace vanto::gui::win32 {

namespace {

// Room of a cell's text beside it: the list's margins left and right.
constexpr std::int32_t kCellTextMargins = 16;
// Gap between a row's icon and its text.
constexpr std::int32_t kIconGap = 2;
// Used when the toolkit knows no icon size.
constexpr std::int32_t kDefaultIcon = 32;
constexpr std::int32_t kDefaultSmallIcon = 16;
// The list's frame below its rows.
constexpr std::int32_t kBottomFrame = 4;

std::int32_t metricOr(wxSystemMetric metric, wxWindow* window, std::int32_t fallback) {
    const int value = wxSystemSettings::GetMetric(metric, window);
    return value > 0 ? value : fallback;
}

// The width of a size limit for the window; -1 when it sets none.
std::int32_t widthOf(const P<IGUISize>& window, const P<IGUISize>& content, IWindow& portable) {
    // The content limit counts only if the window limit gives no width: -1 and 120 yield 120.
    for (const P<IGUISize>& size : {window, content}) {
        if (size) {
            const std::int32_t width = size->computeSize(portable).width;
            if (width >= 0) {
                return width;
            }
        }
    }
    return -1;
}

}  // namespace

wxBitmap smallBitmapOf(IIcon& icon, std::int32_t width, std::int32_t height) {
    const SIconPixels pixels = readIconPixels(icon);
    if (pixels.width <= 0 || pixels.height <= 0) {
        wxImage empty(width, height);
        empty.InitAlpha();
        // InitAlpha makes the image opaque, so the alpha must be cleared for an icon without
        // pixels to show as nothing.
        std::fill_n(empty.GetAlpha(), static_cast<std::size_t>(width) * height, 0);
        return wxBitmap(empty);
    }
    wxImage image(pixels.width, pixels.height);
    image.InitAlpha();
    unsigned char* const rgb = image.GetData();
    unsigned char* const alpha = image.GetAlpha();
    const std::size_t count = static_cast<std::size_t>(pixels.width) * pixels.height;
    // The source holds blue, green, red, alpha, while wxImage keeps alpha apart: bytes 10, 20, 30,
    // 255 become the colour 30, 20, 10 with alpha 255.
    for (std::size_t i = 0; i < count; ++i) {
        rgb[i * 3] = pixels.bgra[i * 4 + 2];
        rgb[i * 3 + 1] = pixels.bgra[i * 4 + 1];
        rgb[i * 3 + 2] = pixels.bgra[i * 4];
        alpha[i] = pixels.bgra[i * 4 + 3];
    }
    if (pixels.width != width || pixels.height != height) {
        image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    }
    return wxBitmap(image);
}

std::int32_t CCoreTableView::smallIconWidth() const {
    return metricOr(wxSYS_SMALLICON_X, m_window, kDefaultSmallIcon);
}

std::int32_t CCoreTableView::smallIconHeight() const {
    return metricOr(wxSYS_SMALLICON_Y, m_window, kDefaultSmallIcon);
}

std::int32_t CCoreTableView::imageIndexOf(ITableRow& row) {
    const P<IIcon> icon = row.getIcon();
    if (!icon) {
        return -1;
    }
    // The cast serves as a check: an icon of another kind raises before anything is added.
    strictCast<vanto::win32::CIcon>(icon.get());
    for (std::size_t i = m_icons.size(); i-- > 0;) {
        if (m_icons[i].get() == icon.get()) {
            return static_cast<std::int32_t>(i);
        }
    }
    // The image list and m_icons grow together, so a position in one is the position in the other.
    // Icons are compared by identity: the second distinct icon gets 1, and meeting the first again
    // returns 0.
    m_imageList->Add(smallBitmapOf(*icon, smallIconWidth(), smallIconHeight()));
    m_icons.push_back(icon);
    return static_cast<std::int32_t>(m_icons.size()) - 1;
}

void CCoreTableView::setShowImages(bool show) {
    // Set before the width is computed, because computeColumnWidth reads it, and kept even without
    // a window.
    m_showImages = show;
    if (!m_window) {
        return;
    }
    m_list->SetImageList(show ? m_imageList.get() : nullptr, wxIMAGE_LIST_SMALL);
    const auto icons = std::find(m_columnCells.begin(), m_columnCells.end(), 0);
    if (icons != m_columnCells.end()) {
        setColumnWidth(static_cast<std::int32_t>(icons - m_columnCells.begin()));
    }
    m_list->Refresh();
}

// A text 60 wide gives 60 + 16 = 76; an icon 32 wide and its gap make that 110.
std::int32_t CCoreTableView::measureCellText(const String& text, bool withIcon) {
    std::int32_t width = m_list->GetTextExtent(toWxString(text)).GetWidth() + kCellTextMargins;
    if (withIcon) {
        width += metricOr(wxSYS_ICON_X, m_window, kDefaultIcon) + kIconGap;
    }
    return width;
}

std::int32_t CCoreTableView::measureHeaderText(const String& text) {
    return measureCellText(text, false);
}

// With a minimum of 40, a maximum of 100, cells measuring 70 and 130 and a title measuring 110,
// the width goes from 40 to 70, stops at 100 and ends at 110: the title may exceed the maximum. A
// column not sized to its content takes the wider of its minimum and its title.
std::int32_t CCoreTableView::computeColumnWidth(std::int32_t index) {
    const P<ITableColumn> column = m_owner->getColumn(index);
    const bool withIcon = column->getSubItemIndex() == 0 && m_showImages;
    const P<IGUISizeLimits> limits = column->getSizeLimits();
    std::int32_t width = 0;
    std::int32_t maximum = -1;
    if (limits) {
        width = std::max(
            0, widthOf(limits->getLowerWindowSize(), limits->getLowerContentSize(), *m_portable));
        maximum = widthOf(limits->getUpperWindowSize(), limits->getUpperContentSize(), *m_portable);
    }
    if (column->getWidthMode() == ITableColumn::kWidthFitsContent) {
        const std::int32_t rows = m_owner->getRowCount();
        for (std::int32_t r = 0; r < rows; ++r) {
            const String text = m_owner->getRow(r)->getCellText(index);
            if (text.isEmpty()) {
                continue;
            }
            const std::int32_t measured = measureCellText(text, withIcon);
            if (measured > width) {
                width = measured;
                if (maximum != -1 && measured >= maximum) {
                    width = maximum;
                    break;
                }
            }
        }
    }
    const String title = column->getTitle();
    if (!title.isEmpty()) {
        width = std::max(width, measureHeaderText(title));
    }
    return width;
}

void CCoreTableView::setColumnWidth(std::int32_t index) {
    if (m_window && index >= 0 && index < m_list->GetColumnCount()) {
        m_list->SetColumnWidth(index, computeColumnWidth(index));
    }
}

// Can measure every row for each such column, so after a batch of changes one call at the end is
// enough, as in the constructor.
void CCoreTableView::fitContentColumns() {
    for (std::int32_t i = 0; i < m_columnCount; ++i) {
        if (m_owner->getColumn(i)->getWidthMode() == ITableColumn::kWidthFitsContent) {
            setColumnWidth(i);
        }
    }
}

void CCoreTableView::place(CPoint point) {
    CCoreWindow::place(point);
    for (std::int32_t i = 0; i < m_columnCount; ++i) {
        setColumnWidth(i);
    }
}

SLayoutSize CCoreTableView::getSizeOfType(ESizeType type) {
    if (type == kMaximumSize || !m_window) {
        return SLayoutSize{-1, -1, true, true};
    }
    // With a header of 24 and rows of 20, five rows give a preferred content height of 124; other
    // types count one row and give 44.
    const std::int32_t rows = type == kPreferredSize ? m_owner->getRowCount() : 1;
    CSize content{0, m_list->headerHeight() + rows * m_list->rowHeight()};
    for (std::int32_t i = 0; i < m_columnCount; ++i) {
        content.width += computeColumnWidth(i);
    }
    const CSize size = contentToWindowSize(content);
    return SLayoutSize{size.width, size.height, true, true};
}

// Both scrollbars get room whether shown or not: with bars of 16, 300 by 124 becomes 316 by 144
// before the base converts it.
CSize CCoreTableView::contentToWindowSize(CSize size) {
    size.width += metricOr(wxSYS_VSCROLL_X, m_window, kDefaultSmallIcon);
    size.height += metricOr(wxSYS_HSCROLL_Y, m_window, kDefaultSmallIcon) + kBottomFrame;
    return CCoreWindow::contentToWindowSize(size);
}

void CCoreTableView::setBackgroundColor(CColor colour) {
    CCoreWindow::setBackgroundColor(colour);
    if (m_window) {
        m_list->SetBackgroundColour(toWxColour(colour));
        m_list->Refresh();
    }
}

// Goes back to the colour the constructor read from the list.
void CCoreTableView::resetBackgroundColor() {
    CCoreWindow::resetBackgroundColor();
    if (m_window) {
        m_list->SetBackgroundColour(m_savedBackground);
        m_list->Refresh();
    }
}

}  // namespace vanto::gui::win32
