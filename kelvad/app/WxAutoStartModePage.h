#pragma once
// The first page of the autorun task: an auto-starting disc with an interactive menu, or a
// simple autoplay disc.

#include <vector>

#include <wx/panel.h>
#include <wx/string.h>

class wxBitmap;
class wxCommandEvent;
class wxRadioButton;
class wxStaticBitmap;
class wxStaticText;

namespace kelvat {

// The form of the mode page: a heading and the two choices, each with its picture and its
// description. The pictures are the skin images "autorun_extended" and "autorun_simple", looked
// for in skinFolders in order (each ending in "/"); a picture found nowhere stays empty. The
// radio buttons call the two handlers. A child of parent; GUI thread only; raises nothing.
class CWxAutoStartModePageBase : public wxPanel {
public:
    static constexpr int kPageWidth = 1171;
    static constexpr int kPageHeight = 546;

    CWxAutoStartModePageBase(wxWindow* parent, const std::vector<wxString>& skinFolders);

    // The skin picture name from the first folder that has it, tried as it stands, then with
    // ".jng", then with ".png"; an invalid bitmap when none loads.
    static wxBitmap loadSkinPicture(const std::vector<wxString>& folders, const wxString& name);

protected:
    virtual void onInteractiveMenu(wxCommandEvent& event) = 0;
    virtual void onAutoplay(wxCommandEvent& event) = 0;

    wxRadioButton* m_interactiveMenu = nullptr;
    wxRadioButton* m_autoplay = nullptr;
    wxStaticBitmap* m_interactivePicture = nullptr;
    wxStaticBitmap* m_autoplayPicture = nullptr;
};

// The mode page: remembers the choice (autoplay until the user chooses the menu) and shows it.
// Made by the autorun host as the first page of the autorun task; the owner is the parent it
// was made in.
class CWxAutoStartModePage : public CWxAutoStartModePageBase {
public:
    CWxAutoStartModePage(wxWindow* parent, const std::vector<wxString>& skinFolders);

    // true: an autoplay disc without menu; false: an interactive menu.
    bool getMode() const { return m_simpleMode; }
    void setMode(bool simpleMode) { m_simpleMode = simpleMode; }
    // Checks the radio button of the current mode.
    void update();

    wxWindow* owner() const { return m_owner; }

protected:
    void onInteractiveMenu(wxCommandEvent& event) override;
    void onAutoplay(wxCommandEvent& event) override;

private:
    bool m_simpleMode = true;
    wxWindow* m_owner = nullptr;
};

}  // namespace kelvat
