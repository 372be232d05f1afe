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

// The form of the mode page as generated: a heading and the two choices side by side, each a
// bold radio button above its picture and its description, the pair centred in the panel. The
// pictures start empty (the null bitmap) and neither radio button is set by the form; the
// texts are in the user's language. The radio buttons call the two handlers, whose own
// versions only skip the event. A child of parent; GUI thread only; raises nothing.
class CWxAutoStartModePageBase : public wxPanel {
public:
    CWxAutoStartModePageBase(wxWindow* parent, wxWindowID id, const wxPoint& position,
                             const wxSize& size, long style);
    ~CWxAutoStartModePageBase() override;

protected:
    virtual void onInteractiveMenuSelected(wxCommandEvent& event);
    virtual void onAutoplaySelected(wxCommandEvent& event);

    wxStaticText* m_heading = nullptr;
    wxRadioButton* m_interactiveMenu = nullptr;
    wxStaticBitmap* m_interactivePicture = nullptr;
    wxStaticText* m_interactiveDescription = nullptr;
    wxRadioButton* m_autoplay = nullptr;
    wxStaticBitmap* m_autoplayPicture = nullptr;
    wxStaticText* m_autoplayDescription = nullptr;
};

// The mode page: shows the skin pictures "autorun_extended" (menu) and "autorun_simple"
// (autoplay), looked for in skinFolders in order (each ending in "/"; a picture found nowhere
// stays empty), with each description wrapped to its picture's column; remembers the choice
// (autoplay until the user chooses the menu) and shows it. Made by the autorun host as the
// first page of the autorun task; the owner is the parent it was made in.
class CWxAutoStartModePage : public CWxAutoStartModePageBase {
public:
    static constexpr int kPageWidth = 1171;
    static constexpr int kPageHeight = 546;

    CWxAutoStartModePage(wxWindow* parent, const std::vector<wxString>& skinFolders);

    // The skin picture name from the first folder that has it, tried as it stands, then with
    // ".jng", then with ".png"; an invalid bitmap when none loads.
    static wxBitmap loadSkinPicture(const std::vector<wxString>& folders, const wxString& name);

    // true: an autoplay disc without menu; false: an interactive menu.
    bool getMode() const { return m_simpleMode; }
    void setMode(bool simpleMode) { m_simpleMode = simpleMode; }
    // Checks the radio button of the current mode and clears the other.
    void update();

    wxWindow* owner() const { return m_owner; }

protected:
    void onInteractiveMenuSelected(wxCommandEvent& event) override;
    void onAutoplaySelected(wxCommandEvent& event) override;

private:
    bool m_simpleMode = true;
    wxWindow* m_owner = nullptr;
};

}  // namespace kelvat
