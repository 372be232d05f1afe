/*
 * Skins the GTK side of a window tree: widgets that wx does not own, and menu bars with their
 * menus. Fonts and colours reach GTK as small style sheets built from the provider's entries,
 * while drawing goes to painters hooked by install and hookMenuItem. skinNativeWindow picks the
 * painter by widget type and walks inwards; skinMenuBar hooks the bar first, because it is the
 * owner its menu items are then hooked to. CWindowMap is the shared record of what is hooked
 * already, and unskinWindow takes the hooks off through the same map.
 */
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include "common/skin/SkinHooks.h"
#include "common/skin/SkinScrollBars.h"
#include "common/skin/SkinTraverser.h"
#include "common/skin/SkinnedPainterBase.h"
#include "common/skin/WidgetQueries.h"
#include "common/skin/WindowMap.h"
#include "wxutil/WxText.h"

namespace common::skin {

using vanto::gui::EColor;
using vanto::gui::EFont;

namespace {

// Gives a form that GTK's CSS parser reads, such as rgb(255, 255, 255) for opaque white.
std::string cssColour(const wxColour& colour) {
    return colour.GetAsString(wxC2S_CSS_SYNTAX).ToStdString();
}

// The new provider's reference passes to the caller, so each caller stores the pointer in a
// member. No GError is passed, so a sheet that GTK cannot parse raises no error here.
GtkCssProvider* makeStyle(const std::string& css) {
    GtkCssProvider* style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(style, css.c_str(), static_cast<gssize>(css.size()), nullptr);
    return style;
}

// A provider added to a style context styles that one widget and not its children, hence
// addStyleDeep. The context takes a reference of its own, so the style stays in force after the
// traverser lets go of it.
void addStyle(GtkWidget* widget, GtkCssProvider* style) {
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(style),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

void addStyleDeep(GtkWidget* widget, GtkCssProvider* style) {
    addStyle(widget, style);
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* item = children; item != nullptr; item = item->next) {
            addStyleDeep(static_cast<GtkWidget*>(item->data), style);
        }
        // Frees the list cells alone; the widgets belong to their container.
        g_list_free(children);
    }
}

// The widgets inside a widget, children before grandchildren, in GTK's order; the parts GTK
// keeps to itself (a combo box's button) are not among them.
std::vector<GtkWidget*> descendantsOf(GtkWidget* widget) {
    std::vector<GtkWidget*> result;
    if (!GTK_IS_CONTAINER(widget)) {
        return result;
    }
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* item = children; item != nullptr; item = item->next) {
        result.push_back(static_cast<GtkWidget*>(item->data));
    }
    g_list_free(children);
    // The count is taken before the loop because the loop appends to result. If A holds a and B
    // holds b, the order is A, B, a, b.
    const size_t direct = result.size();
    for (size_t i = 0; i < direct; ++i) {
        const std::vector<GtkWidget*> deeper = descendantsOf(result[i]);
        result.insert(result.end(), deeper.begin(), deeper.end());
    }
    return result;
}

// Accepts the menu bar itself or a container around it; null in gives null out.
GtkWidget* findMenuBar(GtkWidget* widget) {
    if (widget == nullptr || GTK_IS_MENU_BAR(widget)) {
        return widget;
    }
    for (GtkWidget* inside : descendantsOf(widget)) {
        if (GTK_IS_MENU_BAR(inside)) {
            return inside;
        }
    }
    return nullptr;
}

}  // namespace

// The sheet for a font is built at its first use and shared by later widgets, so the provider is
// asked once per font. An entry with no face, size 9 and bold gives "* { font-size: 9pt;
// font-weight: bold; font-style: normal; }".
void CBaseSkinTraverser::setNativeFont(WindowHandle window, EFont font) {
    auto found = m_fontCache.find(font);
    if (found == m_fontCache.end()) {
        const vanto::gui::SSkinFont entry = m_provider->getFont(font);
        std::string css = "* {";
        if (!entry.face.isEmpty()) {
            css +=
                " font-family: \"" + std::string(wxutil::toWxString(entry.face).utf8_str()) + "\";";
        }
        if (entry.size > 0) {
            css += " font-size: " + std::to_string(entry.size) + "pt;";
        }
        // Weight and style are written even when plain, so that a bold or italic theme font does
        // not show through; a missing face or size is left to the theme.
        css += entry.bold ? " font-weight: bold;" : " font-weight: normal;";
        css += entry.italic ? " font-style: italic;" : " font-style: normal;";
        if (entry.underline) {
            css += " text-decoration-line: underline;";
        }
        css += " }";
        found = m_fontCache.emplace(font, makeStyle(css)).first;
    }
    addStyleDeep(window, found->second);
    // The new font can change the room the text needs, so GTK has to measure the widget again.
    gtk_widget_queue_resize(window);
}

// Unlike fonts, colours are not cached: each call makes a sheet and keeps it in m_colourStyles.
// The sheet goes on this widget alone, and node must be the widget's CSS node name for the rule to
// match.
void CBaseSkinTraverser::setNativeColours(WindowHandle window, const char* node, EColor foreground,
                                          EColor background) {
    const std::string css =
        std::string(node) + " { color: " + cssColour(toWxColour(m_provider->getColor(foreground))) +
        "; background-color: " + cssColour(toWxColour(m_provider->getColor(background))) + "; }";
    GtkCssProvider* style = makeStyle(css);
    m_colourStyles.push_back(style);
    addStyle(window, style);
}

void CBaseSkinTraverser::skinNativeWindow(WindowHandle window) {
    if (window == nullptr) {
        return;
    }
    if (!isExcluded(window) && !CWindowMap::instance().contains(window)) {
        // The order matters because GTK's types derive from one another: a radio button is also a
        // check button, and a check button is also a button. A spin button is likewise an entry,
        // so it is tested before GTK_IS_ENTRY.
        if (GTK_IS_RADIO_BUTTON(window)) {
            install(window, EPainterKind::RadioButton, nullptr);
        } else if (GTK_IS_CHECK_BUTTON(window)) {
            install(window, EPainterKind::CheckBox, nullptr);
        } else if (GTK_IS_BUTTON(window)) {
            install(window, EPainterKind::Button, nullptr);
        } else if (GTK_IS_FRAME(window)) {
            install(window, EPainterKind::GroupBox, nullptr);
        } else if (GTK_IS_TREE_VIEW(window)) {
            setNativeFont(window, EFont::FormDefault);
            setNativeColours(window, "treeview", EColor::FormForeground,
                             EColor::ListViewBackground);
            // The model decides between tree and list: a GtkTreeStore means a tree, and a missing
            // model or one of another type counts as a list.
            GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(window));
            install(window,
                    model != nullptr && GTK_IS_TREE_STORE(model) ? EPainterKind::TreeView
                                                                 : EPainterKind::ListView,
                    nullptr);
        } else if (GTK_IS_COMBO_BOX(window)) {
            setNativeFont(window, EFont::FormDefault);
            install(window, EPainterKind::Choice, nullptr);
        } else if (GTK_IS_LABEL(window)) {
            setNativeFont(window, EFont::FormDefault);
            install(window, EPainterKind::Label, nullptr);
        } else if (GTK_IS_SPIN_BUTTON(window)) {
            install(window, EPainterKind::UpDownControl, nullptr);
        } else if (GTK_IS_ENTRY(window)) {
            setNativeFont(window, EFont::FormDefault);
            install(window, EPainterKind::Edit, nullptr);
        } else if (GTK_IS_DIALOG(window)) {
            install(window, EPainterKind::Panel, nullptr);
        } else if (GTK_IS_PROGRESS_BAR(window)) {
            install(window, EPainterKind::ProgressBar, nullptr);
        } else if (GTK_IS_SCALE(window)) {
            install(window, EPainterKind::TrackBar, nullptr);
        }
    }
    // Runs for excluded, already hooked and unrecognised widgets too, so their contents are still
    // skinned. A deep widget is reached more than once, since each call lists its whole subtree;
    // the map check above keeps it from being hooked again.
    for (GtkWidget* inside : descendantsOf(window)) {
        skinNativeWindow(inside);
    }
}

void CBaseSkinTraverser::skinMenuBar(wxWindow* window) {
    auto* frame = dynamic_cast<wxFrame*>(window);
    wxMenuBar* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
    if (bar == nullptr) {
        return;
    }
    GtkWidget* owner = findMenuBar(bar->GetHandle());
    if (owner == nullptr) {
        return;
    }
    if (!CWindowMap::instance().contains(owner)) {
        install(owner, EPainterKind::Menu, nullptr);
    }
    // Built once and then used for every menu of this traverser. It must exist before skinMenu
    // runs below, because hookMenu adds it to the menus only when it is set. Clearing
    // background-image keeps a theme's gradient from covering the colour.
    if (m_menuStyle == nullptr) {
        const vanto::gui::SSkinFont font = m_provider->getFont(EFont::MenuDefault);
        std::string css = "* { background-color: " +
                          cssColour(toWxColour(m_provider->getColor(EColor::MenuBackground))) +
                          "; background-image: none;";
        if (!font.face.isEmpty() && font.size > 0) {
            css += " font-family: \"" + std::string(wxutil::toWxString(font.face).utf8_str()) +
                   "\"; font-size: " + std::to_string(font.size) + "pt;";
        }
        css += " }";
        m_menuStyle = makeStyle(css);
    }
    addStyle(owner, m_menuStyle);
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
        wxMenu* menu = bar->GetMenu(i);
        // The title shown in the bar has a widget but no wxMenuItem, so it is hooked with a null
        // item.
        if (menu->m_owner != nullptr) {
            addStyleDeep(menu->m_owner, m_menuStyle);
            hookMenuItem(owner, menu->m_owner, nullptr);
        }
        skinMenu(owner, *menu);
    }
}

// Also works without skinMenuBar, for instance for a popup menu: the owner is hooked if needed,
// and while m_menuStyle is null the items are hooked without a style sheet.
void CBaseSkinTraverser::skinMenu(WindowHandle owner, wxMenu& menu) {
    if (!CWindowMap::instance().contains(owner)) {
        install(owner, EPainterKind::Menu, nullptr);
    }
    hookMenu(owner, menu);
}

void CBaseSkinTraverser::hookMenu(WindowHandle owner, wxMenu& menu) {
    if (m_menuStyle != nullptr && menu.m_menu != nullptr) {
        addStyle(menu.m_menu, m_menuStyle);
        // The popup window around the menu is a parent, which the style on the menu does not
        // reach.
        addStyle(gtk_widget_get_toplevel(menu.m_menu), m_menuStyle);
    }
    for (wxMenuItem* item : menu.GetMenuItems()) {
        // A submenu is attached to its item and is not a child widget of it, so addStyleDeep on
        // the item would miss it; the recursion goes through wx instead.
        if (wxMenu* sub = item->GetSubMenu()) {
            hookMenu(owner, *sub);
        }
        if (GtkWidget* widget = item->GetMenuItem()) {
            if (m_menuStyle != nullptr) {
                addStyleDeep(widget, m_menuStyle);
            }
            hookMenuItem(owner, widget, item);
        }
    }
}

void unskinWindow(wxWindow* window) {
    if (window == nullptr) {
        return;
    }
    CWindowMap& map = CWindowMap::instance();
    if (WindowHandle handle = window->GetHandle()) {
        map.erase(handle);
        // A skinned view's scroll bars go back to GTK with the view.
        CSkinScrollBars::detach(handle);
        // Widgets inside the window that wx keeps without wx windows (a radio box's buttons).
        for (GtkWidget* inside : descendantsOf(handle)) {
            // Widgets that have a wx window are left for the recursion below, which reaches them
            // as children.
            if (map.contains(inside) && findWxWindow(inside) == nullptr) {
                map.erase(inside);
            }
        }
        gtk_widget_queue_draw(handle);
    }
    // Walks a copy of the child list, so the loop does not depend on the window's own list staying
    // unchanged.
    const wxWindowList children = window->GetChildren();
    for (wxWindow* child : children) {
        unskinWindow(child);
    }
}

}  // namespace common::skin
