#pragma once

#include <map>
#include <memory>
#include <vector>

#include <wx/font.h>

#include "common/skin/IBaseSkinProvider.h"
#include "common/skin/SkinMessage.h"
#include "common/skin/SkinMessageOverride.h"
#include "vanto/core/Ptr.h"

class wxMenu;
class wxMenuBar;
class wxStaticText;
class wxWindow;
typedef struct _GtkCssProvider GtkCssProvider;

namespace common::skin {

// Skins a window tree once: gives wx windows the skin's font and colours and hooks every
// control by its kind (see SkinHooks.h), so that from then on its painter draws it from the
// skin. Windows given to exclude* and self-skinning controls (ISkinnableControl) keep their
// look; their children are still skinned. Windows already skinned are passed over, so a
// second pass only reaches windows made since. Made with std::make_shared by the owner of a
// window tree; holds a share of the override and a reference to the provider, and owns the
// style providers it made for native fonts and menus. Destroying it leaves the skinned windows
// working. GUI thread only. Provider errors while colours or fonts are read pass on; what is
// skinned by then stays skinned.
class CBaseSkinTraverser {
public:
    CBaseSkinTraverser(std::shared_ptr<ISkinMessageOverride> override,
                       vanto::P<vanto::gui::IBaseSkinProvider> provider);
    ~CBaseSkinTraverser();
    CBaseSkinTraverser(const CBaseSkinTraverser&) = delete;
    CBaseSkinTraverser& operator=(const CBaseSkinTraverser&) = delete;

    // Skins the wx window and, recursively, its wx children.
    void skinWindow(wxWindow* window);
    // Skins a GTK widget that wx does not own by its type, then every widget inside it.
    void skinNativeWindow(WindowHandle window);
    // Draws the menu bar's items and those of its menus through the menu painter, on the
    // skin's "MenuBackground" in its menu font.
    void skinMenuBar(wxWindow* window);
    void skinMenu(WindowHandle owner, wxMenu& menu);

    // Foreground "FormForeground"; background "FormBackground", "TabsheetBackground" inside a
    // notebook.
    void applyColours(wxWindow* window);
    void excludeWindow(wxWindow* window);
    void excludeWindows(const std::vector<wxWindow*>& windows);
    void excludeHandles(const std::vector<WindowHandle>& handles);

    static bool isInsideNotebook(wxWindow* window);

private:
    bool isExcluded(WindowHandle window) const;
    void install(WindowHandle window, EPainterKind kind, wxWindow* owner);
    void installDrawn(wxWindow& drawn, EPainterKind kind);
    void skinViewControl(wxWindow* window);
    void skinGrid(wxWindow* window);
    void skinRadioBox(wxWindow* window);
    void setNativeFont(WindowHandle window, vanto::gui::EFont font);
    void setNativeColours(WindowHandle window, const char* node, vanto::gui::EColor foreground,
                          vanto::gui::EColor background);
    void hookMenu(WindowHandle owner, wxMenu& menu);

    std::shared_ptr<ISkinMessageOverride> m_override;
    vanto::P<vanto::gui::IBaseSkinProvider> m_provider;
    std::map<vanto::gui::EFont, GtkCssProvider*> m_fontCache;
    std::vector<WindowHandle> m_excluded;
    GtkCssProvider* m_menuStyle = nullptr;
    std::vector<GtkCssProvider*> m_colourStyles;
};

// Gives every skinned window of the tree its own handling back (the hooks go, GTK and wx draw
// the windows again), also the widgets inside a window that wx does not know of. Windows that
// are not skinned are passed over.
void unskinWindow(wxWindow* window);

// Re-wraps a static text whose font changed: line breaks are kept only after the end of a
// sentence, a colon, a closing parenthesis or an empty line; runs of blanks become one; the
// text is wrapped at width.
void rewrapStaticText(wxStaticText& text, int width);
// The label text as rewrapStaticText joins it, before wrapping.
wxString joinStaticTextLines(const wxString& label);
// The width a static text is re-wrapped at after its font changed: the widest of its lines in
// the font when the label has several, else the control's best width.
int staticTextWrapWidth(wxStaticText& text, const wxFont& font);

}  // namespace common::skin
