/*
 * Walks a window tree from the top down and puts the skin on it. skinWindow picks the treatment by
 * the window's dynamic type: it sets fonts and colours, installs painter hooks, or does both, with
 * helpers for views, radio boxes and grids. Colours and fonts come from the shared provider, which
 * the hooks receive too, along with the message override. Windows that are excluded, already in
 * CWindowMap or skinning themselves are passed over, but their children are still visited.
 * Exclusions therefore have to be registered before the walk reaches the window.
 */
#include "common/skin/SkinTraverser.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/grid.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/sysopt.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>

#include "common/skin/SkinBitmaps.h"
#include "common/skin/SkinHooks.h"
#include "common/skin/SkinnableControl.h"
#include "common/skin/SkinnedPainterBase.h"
#include "common/skin/WidgetQueries.h"
#include "common/skin/WindowMap.h"
#include "wxutil/DpiScale.h"

namespace common::skin {

using vanto::gui::EColor;
using vanto::gui::EFont;

namespace {
// The height of skinned sliders at 96 DPI: the track and thumb images need no more.
constexpr int kSliderHeight = 16;

wxColour colourOf(vanto::gui::IBaseSkinProvider& provider, EColor color) {
    return toWxColour(provider.getColor(color));
}

// The window wx draws for a control of its own (the list of a list control); the control
// itself for all others.
wxWindow* drawnWindowOf(wxWindow* window) {
    // Only a wxListCtrl is looked into; the other controls come back unchanged, so callers can
    // pass a window of whatever type.
    if (dynamic_cast<wxListCtrl*>(window) == nullptr) {
        return window;
    }
    wxWindow* main = nullptr;
    for (wxWindow* child : window->GetChildren()) {
        // wx keeps this class in a private header, so it is found by name and not by a cast.
        if (child->GetClassInfo()->IsKindOf(wxCLASSINFO(wxWindow)) &&
            wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow") {
            return child;
        }
        // Without class information: the list is the tallest child, below its header.
        if (main == nullptr || child->GetSize().y > main->GetSize().y) {
            // With a header 24 pixels high and a list of 300, the list is taken, whichever of them
            // comes first.
            main = child;
        }
    }
    return main != nullptr ? main : window;
}

// Takes the first child other than main for the header, so main must be the window drawnWindowOf
// found. Null when the list control has no further child.
wxWindow* listHeaderOf(wxWindow* list, wxWindow* main) {
    for (wxWindow* child : list->GetChildren()) {
        if (child != main) {
            return child;
        }
    }
    return nullptr;
}

// GTK cannot lay a scale out lower than its style's minimum (it warns and draws nothing).
int scaleMinimumHeight(GtkWidget* widget) {
    if (widget == nullptr) {
        return 0;
    }
    // The handle may be the scale itself or a container around it; just the container's direct
    // children are searched.
    GtkWidget* scale = GTK_IS_SCALE(widget) ? widget : nullptr;
    if (scale == nullptr && GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* item = children; item != nullptr && scale == nullptr; item = item->next) {
            if (GTK_IS_SCALE(item->data)) {
                scale = GTK_WIDGET(item->data);
            }
        }
        // Frees the list alone; the widgets in it still belong to the container.
        g_list_free(children);
    }
    // Stays 0 when no scale is found, so that the caller's own height decides.
    int minimum = 0;
    if (scale != nullptr) {
        gtk_widget_get_preferred_height(scale, &minimum, nullptr);
    }
    return minimum;
}

bool isSelfSkinning(wxWindow* window) {
    auto* skinnable = dynamic_cast<ISkinnableControl*>(window);
    return skinnable != nullptr && skinnable->isSelfSkinning();
}
}  // namespace

// The exclusion list starts with a null handle, so skinWindow treats a window that has no native
// widget yet as excluded and does not try to hook it.
CBaseSkinTraverser::CBaseSkinTraverser(std::shared_ptr<ISkinMessageOverride> override,
                                       vanto::P<vanto::gui::IBaseSkinProvider> provider)
    : m_override(std::move(override)), m_provider(std::move(provider)), m_excluded{nullptr} {
    // A setting for the whole process that wx's Windows port reads; it changes nothing under GTK.
    wxSystemOptions::SetOption("msw.staticbox.optimized-paint", 0);
}

// Gives up the traverser's own references. A style provider that was added to a widget's style
// context lives on, because GTK holds a reference of its own there.
CBaseSkinTraverser::~CBaseSkinTraverser() {
    for (auto& [font, style] : m_fontCache) {
        g_object_unref(style);
    }
    for (GtkCssProvider* style : m_colourStyles) {
        g_object_unref(style);
    }
    if (m_menuStyle != nullptr) {
        g_object_unref(m_menuStyle);
    }
}

bool CBaseSkinTraverser::isExcluded(WindowHandle window) const {
    return std::find(m_excluded.begin(), m_excluded.end(), window) != m_excluded.end();
}

// Records the handle the window has at this moment, so the window must already be created. It
// covers this one window and not its children.
void CBaseSkinTraverser::excludeWindow(wxWindow* window) {
    if (window != nullptr) {
        m_excluded.push_back(window->GetHandle());
    }
}

void CBaseSkinTraverser::excludeWindows(const std::vector<wxWindow*>& windows) {
    for (wxWindow* window : windows) {
        excludeWindow(window);
    }
}

// For native widgets known by handle alone; the handles are stored as given.
void CBaseSkinTraverser::excludeHandles(const std::vector<WindowHandle>& handles) {
    m_excluded.insert(m_excluded.end(), handles.begin(), handles.end());
}

// The search starts at the window itself, so a notebook counts as inside one too.
bool CBaseSkinTraverser::isInsideNotebook(wxWindow* window) {
    for (wxWindow* at = window; at != nullptr; at = at->GetParent()) {
        if (dynamic_cast<wxNotebook*>(at) != nullptr) {
            return true;
        }
    }
    return false;
}

// Pages of a notebook have a background colour of their own, and a control on them must match it
// or it would show as a patch in the form's colour.
void CBaseSkinTraverser::applyColours(wxWindow* window) {
    window->SetForegroundColour(colourOf(*m_provider, EColor::FormForeground));
    window->SetBackgroundColour(colourOf(*m_provider, isInsideNotebook(window)
                                                          ? EColor::TabsheetBackground
                                                          : EColor::FormBackground));
}

// For native GTK widgets. The owner is the wx window the widget belongs to, or null where there is
// none, as for the buttons of a radio box.
void CBaseSkinTraverser::install(WindowHandle window, EPainterKind kind, wxWindow* owner) {
    if (window != nullptr) {
        installGtkSkinHooks(window, kind, m_override, m_provider, owner);
    }
}

// The counterpart of install for windows whose content wx paints itself, such as list and tree
// views; these are hooked through the wx window and not the bare handle.
void CBaseSkinTraverser::installDrawn(wxWindow& drawn, EPainterKind kind) {
    if (drawn.GetHandle() != nullptr) {
        installWxSkinHooks(drawn, kind, m_override, m_provider);
    }
}

void CBaseSkinTraverser::skinWindow(wxWindow* window) {
    if (window == nullptr) {
        return;
    }
    const WindowHandle handle = window->GetHandle();
    // The hook of a list control goes on its inner list window, so that handle is looked up as
    // well. Without it a list that is already skinned could be taken for a new one.
    const bool skip = isExcluded(handle) || CWindowMap::instance().contains(handle) ||
                      CWindowMap::instance().contains(drawnWindowOf(window)->GetHandle()) ||
                      isSelfSkinning(window);
    if (!skip) {
        if (auto* control = dynamic_cast<wxControl*>(window)) {
            // Read before SetFont replaces it, as the old size is needed for the comparison below.
            const wxFont before = control->GetFont();
            const wxFont skinFont = makeSkinFont(*m_provider, EFont::FormDefault);
            control->SetFont(skinFont);
            auto* text = dynamic_cast<wxStaticText*>(window);
            // Line breaks in a label were made for the old font, so the text is wrapped again when
            // the pixel size differs. With equal sizes the breaks are kept.
            if (text != nullptr && before.GetPixelSize() != skinFont.GetPixelSize()) {
                rewrapStaticText(*text, staticTextWrapWidth(*text, skinFont));
            }
        }
        // The order of these tests matters: a wxBitmapButton is also a wxButton, and would get the
        // button painter if it were tested later. A new branch for a derived class must come
        // before that of its base.
        if (dynamic_cast<wxBitmapButton*>(window) != nullptr) {
            applyColours(window);
        } else if (dynamic_cast<wxToggleButton*>(window) != nullptr ||
                   dynamic_cast<wxButton*>(window) != nullptr) {
            install(handle, EPainterKind::Button, window);
        } else if (dynamic_cast<wxCheckBox*>(window) != nullptr) {
            install(handle, EPainterKind::CheckBox, window);
        } else if (dynamic_cast<wxRadioButton*>(window) != nullptr) {
            install(handle, EPainterKind::RadioButton, window);
        } else if (dynamic_cast<wxListCtrl*>(window) != nullptr ||
                   dynamic_cast<wxTreeCtrl*>(window) != nullptr ||
                   dynamic_cast<wxListBox*>(window) != nullptr) {
            // A wxCheckListBox comes here too, since it derives from wxListBox.
            skinViewControl(window);
        } else if (dynamic_cast<wxGauge*>(window) != nullptr) {
            install(handle, EPainterKind::ProgressBar, window);
        } else if (dynamic_cast<wxBitmapComboBox*>(window) != nullptr ||
                   dynamic_cast<wxChoice*>(window) != nullptr) {
            install(handle, EPainterKind::Choice, window);
        } else if (dynamic_cast<wxNotebook*>(window) != nullptr) {
            install(handle, EPainterKind::Notebook, window);
        } else if (dynamic_cast<wxRadioBox*>(window) != nullptr) {
            skinRadioBox(window);
        } else if (dynamic_cast<wxStatusBar*>(window) != nullptr) {
            installDrawn(*window, EPainterKind::StatusBar);
        } else if (dynamic_cast<wxStaticLine*>(window) != nullptr) {
            install(handle, EPainterKind::StaticLine, window);
        } else if (auto* slider = dynamic_cast<wxSlider*>(window)) {
            // The larger height wins: if the scaled track height is 16 and the style asks for 22,
            // the slider gets 22. Setting it as both minimum and maximum fixes the height, while
            // -1 leaves the width free.
            const int height =
                std::max(wxutil::dpiScale(kSliderHeight), scaleMinimumHeight(handle));
            slider->SetMinSize(wxSize(-1, height));
            slider->SetMaxSize(wxSize(-1, height));
            slider->Layout();
            install(handle, EPainterKind::TrackBar, window);
        } else if (dynamic_cast<wxTextCtrl*>(window) != nullptr) {
            install(handle, EPainterKind::Edit, window);
        } else if (dynamic_cast<wxGrid*>(window) != nullptr) {
            skinGrid(window);
            // Returning here skips the loop over the children below, which would otherwise give
            // the grid's inner windows the form's colours.
            return;  // the grid's own windows keep the grid's look
        } else if (dynamic_cast<wxRichTextCtrl*>(window) != nullptr) {
            // Gets the edit colours but no painter hook, unlike the plain text control above.
            window->SetForegroundColour(colourOf(*m_provider, EColor::EditForeground));
            window->SetBackgroundColour(colourOf(*m_provider, EColor::EditBackground));
        } else if (auto* link = dynamic_cast<wxHyperlinkCtrl*>(window)) {
            // applyColours is not used here because it would set the form's text colour; the
            // background follows the same notebook rule.
            const wxColour normal = colourOf(*m_provider, EColor::HyperLinkTextNormal);
            link->SetForegroundColour(normal);
            link->SetNormalColour(normal);
            link->SetHoverColour(colourOf(*m_provider, EColor::HyperLinkTextHover));
            link->SetVisitedColour(colourOf(*m_provider, EColor::HyperLinkTextVisited));
            link->SetBackgroundColour(colourOf(*m_provider, isInsideNotebook(window)
                                                                ? EColor::TabsheetBackground
                                                                : EColor::FormBackground));
        } else if (dynamic_cast<wxStaticText*>(window) != nullptr) {
            applyColours(window);
            install(handle, EPainterKind::Label, window);
        } else if (dynamic_cast<wxStaticBitmap*>(window) != nullptr) {
            // A picture keeps its own look.
        } else if (dynamic_cast<wxPanel*>(window) != nullptr) {
            applyColours(window);
            install(handle, EPainterKind::Dummy, window);
        } else if (dynamic_cast<wxStaticBox*>(window) != nullptr) {
            applyColours(window);
            install(handle, EPainterKind::GroupBox, window);
        } else {
            // Whatever matched none of the types above still gets the form's colours.
            install(handle, EPainterKind::Dummy, window);
            applyColours(window);
        }
    }
    // A copy of the list, so that the walk is not upset if a window's children change while they
    // are being skinned. Windows that were skipped above come through here as well.
    const wxWindowList children = window->GetChildren();
    for (wxWindow* child : children) {
        skinWindow(child);
    }
}

// Sets the colours on the control and, for a list control, on its inner list window too, since
// that is the one whose content is seen.
void CBaseSkinTraverser::skinViewControl(wxWindow* window) {
    const wxColour foreground = colourOf(*m_provider, EColor::FormForeground);
    const wxColour background = colourOf(*m_provider, EColor::ListViewBackground);
    window->SetFont(makeSkinFont(*m_provider, EFont::FormDefault));
    // The control is enabled while it is being skinned and put back at the end. A return added in
    // between would leave a disabled control enabled.
    const bool enabled = window->IsEnabled();
    window->Enable(true);
    window->SetForegroundColour(foreground);
    window->SetBackgroundColour(background);
    if (dynamic_cast<wxListCtrl*>(window) != nullptr) {
        wxWindow* main = drawnWindowOf(window);
        // Both are the same when the list control has no children; the painter then goes on the
        // control itself and there is no header to look for.
        if (main != window) {
            main->SetForegroundColour(foreground);
            main->SetBackgroundColour(background);
            if (wxWindow* header = listHeaderOf(window, main)) {
                installDrawn(*header, EPainterKind::ListViewHeader);
            }
        }
        installDrawn(*main, EPainterKind::ListView);
    } else if (dynamic_cast<wxTreeCtrl*>(window) != nullptr) {
        installDrawn(*window, EPainterKind::TreeView);
    } else {
        // A list box is a native GTK widget, so it is hooked by its handle, unlike the list and
        // tree views.
        install(window->GetHandle(), EPainterKind::ListBox, window);
    }
    window->Enable(enabled);
}

void CBaseSkinTraverser::skinRadioBox(wxWindow* window) {
    applyColours(window);
    // The box's buttons are GTK widgets that wx keeps inside the box without wx windows.
    std::vector<GtkWidget*> buttons;
    // Works through the widget tree with a stack in place of recursion, so buttons are found
    // however deeply wx has nested them.
    std::vector<GtkWidget*> pending{window->GetHandle()};
    while (!pending.empty()) {
        GtkWidget* widget = pending.back();
        pending.pop_back();
        // Buttons are collected first and hooked after the search, so the tree is not altered
        // while it is being walked.
        if (widget != window->GetHandle() && GTK_IS_RADIO_BUTTON(widget)) {
            buttons.push_back(widget);
        }
        if (GTK_IS_CONTAINER(widget)) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
            for (GList* item = children; item != nullptr; item = item->next) {
                pending.push_back(static_cast<GtkWidget*>(item->data));
            }
            g_list_free(children);
        }
    }
    for (GtkWidget* button : buttons) {
        // There is no wx window to call SetFont on, so the font is set on the GTK widget directly.
        setNativeFont(button, EFont::FormDefault);
        install(button, EPainterKind::RadioButton, nullptr);
    }
    install(window->GetHandle(), EPainterKind::GroupBox, window);
}

void CBaseSkinTraverser::skinGrid(wxWindow* window) {
    // Relies on skinWindow having tested the type; the cast itself does not check it.
    auto* grid = static_cast<wxGrid*>(window);
    const wxColour foreground = colourOf(*m_provider, EColor::GridForeground);
    const wxColour background = colourOf(*m_provider, EColor::GridBackground);
    const wxFont font = makeSkinFont(*m_provider, EFont::FormDefault);
    // The font's pixel height plus 8, so a font 16 pixels high gives rows of 24. The same value
    // serves as the height of the column labels and as the lower limit for row heights and column
    // widths.
    const int height = std::abs(font.GetPixelSize().y) + 8;
    grid->SetDefaultCellTextColour(foreground);
    grid->SetCellHighlightColour(foreground);
    grid->SetColLabelSize(height);
    grid->SetDefaultCellFont(font);
    // The true also resizes the rows that exist already; without it they would keep their old
    // height.
    grid->SetDefaultRowSize(height, true);
    grid->SetRowMinimalAcceptableHeight(height);
    grid->SetColMinimalAcceptableWidth(height);
    grid->SetLabelTextColour(foreground);
    grid->SetLabelBackgroundColour(background);
    grid->SetLabelFont(font);
    // The grid's own colours are set besides the cell defaults, because the area outside the cells
    // is not covered by those.
    grid->SetBackgroundColour(background);
    grid->SetForegroundColour(foreground);
    grid->SetGridLineColour(foreground);
    grid->SetDefaultCellBackgroundColour(background);
    grid->SetDefaultCellTextColour(foreground);
    grid->SetDefaultCellFont(font);
}

}  // namespace common::skin
