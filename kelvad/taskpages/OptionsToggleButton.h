#pragma once
// One big image toggle of the write-options strip: the state's image as a square above a title
// of up to two lines, the description as its tooltip. The look comes from the current skin:
// the first button of a strip reads the "bigimagetogglebuttons" section, the others take over
// the first one's painting, and each reads its own per-state images from the element named by
// its icon name below "burnoptions_icons". Without a skin it is drawn as a plain button.
// Subclasses react to a click in OnClicked, which the strip calls. GUI thread.

#include <cstdint>
#include <string>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "kelvad/controls/PaintedToggleButtonCtrl.h"

class CKelvadApp;
class TiXmlDocument;
namespace vanto {
class String;
}

// The text of the key in the interface language, the English text without one.
wxString lookupOptionText(const vanto::String& key, const vanto::String& english);

class COptionsToggleButtonCtrl : public CPaintedToggleButtonCtrl {
public:
    // provider and backgroundKind are the painted button's (the strip passes null and 0).
    // title and description are the texts already looked up; their placeholders are expanded
    // for the medium when the window is created. iconName names the button's images.
    COptionsToggleButtonCtrl(CKelvadApp& app, IMasterBackgroundProvider* provider,
                             std::int32_t backgroundKind, const wxString& title,
                             const wxString& description, const std::string& iconName);
    ~COptionsToggleButtonCtrl() override;

    // Creates the window at the rectangle (the title as its text, shown) and applies the skin
    // document's look; discType (-1 none) expands the texts' placeholders; first, the strip's
    // first button, lends its painting set-up. False when the window cannot be created.
    virtual bool Create(const wxRect& rect, wxWindow* parent, wxWindowID id, std::int32_t discType,
                        const TiXmlDocument* skin, const COptionsToggleButtonCtrl* first);
    // The strip's notice of a click (the check state already flipped); nothing here.
    virtual void OnClicked();
    // The description, as expanded when the window was made.
    virtual wxString GetToolTipText() const;

    // The image square above the wrapped title band; answers the preferred size.
    vanto::CSize DrawContent(vanto::gui::IDraw& draw, const vanto::CRect& rect) override;

    bool IsCreated() const { return m_created; }
    const wxString& GetTitle() const { return m_title; }
    const std::string& GetIconName() const { return m_iconName; }

protected:
    CKelvadApp& App() const { return m_app; }

private:
    CKelvadApp& m_app;
    wxString m_title;
    wxString m_description;
    const std::string m_iconName;
    bool m_created = false;
};
