#include "common/skin/PagePainters.h"

#include <gtk/gtk.h>

#include <wx/dc.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>

#include "common/skin/WidgetQueries.h"

namespace common::skin {

using vanto::gui::EColor;

namespace {

// Room around a tab's label, at 96 DPI: GTK lays the tab out around its label with padding.
constexpr int kTabPaddingAcross = 8;
constexpr int kTabPaddingDown = 5;

wxRect allocationOf(GtkWidget* widget, GtkWidget* relativeTo) {
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget, relativeTo, 0, 0, &x, &y);
    return {x, y, allocation.width, allocation.height};
}

}  // namespace

CSkinnedNotebookPainter::CSkinnedNotebookPainter(vanto::P<vanto::gui::IBaseSkinProvider> skin)
    : CSkinnedPainterBase(std::move(skin)) {}

STabStrip CSkinnedNotebookPainter::tabStrip(WindowHandle window) {
    STabStrip strip;
    if (window == nullptr || !GTK_IS_NOTEBOOK(window)) {
        return strip;
    }
    GtkNotebook* notebook = GTK_NOTEBOOK(window);
    const GtkPositionType position = gtk_notebook_get_tab_pos(notebook);
    strip.top = position != GTK_POS_BOTTOM;
    strip.current = gtk_notebook_get_current_page(notebook);
    auto* wxBook = dynamic_cast<wxNotebook*>(findWxWindow(window));
    const int pages = gtk_notebook_get_n_pages(notebook);
    for (int page = 0; page < pages; ++page) {
        GtkWidget* child = gtk_notebook_get_nth_page(notebook, page);
        GtkWidget* label = gtk_notebook_get_tab_label(notebook, child);
        if (page == strip.current) {
            strip.page = allocationOf(child, window);
        }
        if (label == nullptr || !gtk_widget_get_mapped(label)) {
            continue;
        }
        wxRect rect = allocationOf(label, window);
        rect.Inflate(kTabPaddingAcross, kTabPaddingDown);
        STab tab;
        tab.rect = rect;
        if (wxBook != nullptr && page < static_cast<int>(wxBook->GetPageCount())) {
            tab.text = wxBook->GetPageText(page);
        } else if (GTK_IS_LABEL(label)) {
            tab.text = wxString::FromUTF8(gtk_label_get_text(GTK_LABEL(label)));
        }
        strip.tabs.push_back(tab);
    }
    // Tabs stand side by side: each reaches to the next, as one strip.
    for (std::size_t i = 0; i + 1 < strip.tabs.size(); ++i) {
        wxRect& tab = strip.tabs[i].rect;
        tab.width = strip.tabs[i + 1].rect.x - tab.x;
    }
    if (strip.current >= 0 && static_cast<std::size_t>(strip.current) >= strip.tabs.size()) {
        strip.current = -1;
    }
    return strip;
}

bool CSkinnedNotebookPainter::showsAllTabs(WindowHandle window) {
    if (window == nullptr || !GTK_IS_NOTEBOOK(window)) {
        return false;
    }
    GtkNotebook* notebook = GTK_NOTEBOOK(window);
    const int pages = gtk_notebook_get_n_pages(notebook);
    for (int page = 0; page < pages; ++page) {
        GtkWidget* label =
            gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, page));
        if (label != nullptr && !gtk_widget_get_child_visible(label)) {
            return false;
        }
    }
    return true;
}

void CSkinnedNotebookPainter::paint(WindowHandle window, const wxSize& size, wxDC& dc) {
    STabColours colours;
    colours.headerBackground = getColour(EColor::TabsheetHeaderBackground);
    colours.headerBackgroundActive = getColour(EColor::TabsheetHeaderBackgroundActive);
    colours.pageBackground = getColour(EColor::TabsheetBackground);
    colours.border = getColour(EColor::TabsheetBorder);
    colours.text = getColour(EColor::TabsheetText);
    colours.textActive = getColour(EColor::TabsheetTextActive);
    drawTabStrip(dc, size, tabStrip(window), colours, getFont());
}

MessageResult CSkinnedNotebookPainter::processMessage(WindowHandle window, SSkinMessage& message,
                                                      bool& handled) {
    if (message.kind == EMessage::Paint && window != nullptr && GTK_IS_NOTEBOOK(window)) {
        if (!showsAllTabs(window)) {
            // More tabs than room: GTK's scroll arrows are part of its own drawing, so GTK
            // draws the notebook until every tab fits again.
            handled = false;
            return 0;
        }
        handled = paintBuffered(window, message);
        if (handled && message.cairo != nullptr) {
            // The strip and frame are drawn; the current page draws itself over the frame.
            GtkNotebook* notebook = GTK_NOTEBOOK(window);
            const int current = gtk_notebook_get_current_page(notebook);
            if (current >= 0) {
                gtk_container_propagate_draw(GTK_CONTAINER(window),
                                             gtk_notebook_get_nth_page(notebook, current),
                                             message.cairo);
            }
        }
        return 0;
    }
    return CSkinnedPainterBase::processMessage(window, message, handled);
}

CSkinnedStatusBarPainter::CSkinnedStatusBarPainter(vanto::P<vanto::gui::IBaseSkinProvider> skin)
    : CSkinnedPainterBase(std::move(skin)) {}

void CSkinnedStatusBarPainter::paint(WindowHandle window, const wxSize& size, wxDC& dc) {
    std::vector<int> rightEdges;
    std::vector<wxString> texts;
    if (auto* bar = dynamic_cast<wxStatusBar*>(findWxWindow(window))) {
        for (int field = 0; field < bar->GetFieldsCount(); ++field) {
            wxRect rect;
            if (!bar->GetFieldRect(field, rect)) {
                continue;
            }
            rightEdges.push_back(rect.GetRight() + 1);
            texts.push_back(bar->GetStatusText(field));
        }
    }
    drawStatusBar(dc, size, rightEdges, texts,
                  {getColour(EColor::StatusBarBackground), getColour(EColor::StatusBarForeground)},
                  getFont());
}

}  // namespace common::skin
