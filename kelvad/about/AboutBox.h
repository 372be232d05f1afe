#pragma once
// The main program's modal about dialog: the product's about text as RTF in a read-only rich
// text whose web addresses are links, over a background painted from the current skin's about
// pictures (header, logo or the page bar's overlay) with a greeting or pre-release badge at
// the bottom left. A link opens through the desktop's opener when it is an http or https
// address or a ".txt" file. Made without parent, run with ShowModal, ended by Destroy; GUI
// thread only. The host outlives the dialog.

#include <string>

#include <wx/button.h>
#include <wx/dialog.h>

#include "kelvad/about/AboutBoxHost.h"
#include "kelvad/about/AboutBoxText.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Image.h"

class CMyRichEditCtrl;
class wxTextUrlEvent;

namespace vanto::gui::win32 {
class CDIBDraw;
}

class CAboutBox : public wxDialog, public CAboutBoxText {
public:
    // Loads the pictures at once; the window is made by Create (or ShowModal).
    CAboutBox(wxWindow* parent, IAboutBoxHost& host);
    ~CAboutBox() override;

    void SetAboutText(const std::u16string& text) { m_aboutText = text; }
    // Makes the window from its template and initialises it; false when it cannot be made.
    bool Create();
    int ShowModal() override;

    CMyRichEditCtrl* GetTextControl() const { return m_text; }
    wxButton* GetOkButton() const { return m_ok; }
    // The RTF the text control was given.
    const std::u16string& GetShownRtf() const { return m_shownRtf; }
    const vanto::P<vanto::gui::IImage>& GetBadge() const { return m_badge; }
    const vanto::P<vanto::gui::IImage>& GetHeader() const { return m_header; }
    const vanto::P<vanto::gui::IImage>& GetLogo() const { return m_logo; }
    const vanto::String& GetOverlayPath() const { return m_overlayPath; }

protected:
    virtual void LoadImages();
    virtual void OnLink(wxTextUrlEvent& event);

private:
    bool OnInitDialog();
    void PaintBackground(vanto::gui::win32::CDIBDraw& surface);
    void OnSize(wxSizeEvent& event);

    IAboutBoxHost& m_host;
    std::u16string m_aboutText;
    std::u16string m_shownRtf;
    wxWindow* m_parent;
    wxButton* m_ok = nullptr;
    CMyRichEditCtrl* m_text = nullptr;
    vanto::P<vanto::gui::IImage> m_header;
    vanto::P<vanto::gui::IImage> m_logo;
    vanto::P<vanto::gui::IImage> m_overlay;
    vanto::P<vanto::gui::IImage> m_badge;
    vanto::String m_overlayPath;
};
