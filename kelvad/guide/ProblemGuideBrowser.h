#pragma once
// The troubleshooting window: the shell's browser window over the problem guide's pages, with
// "Settings..." and "Close" at its top right.

#include <string>

#include "kelvad/browser/Browser.h"
#include "kelvad/support/ProblemGuide.h"

class IProblemGuideHost;
class wxButton;

// The guide's pages as the browser asks for them, in the look the host gives. Neither is
// owned; both outlive the source.
class CProblemGuidePageSource : public IHTMLGenerator {
public:
    CProblemGuidePageSource(const CProblemGuide& guide, IProblemGuideHost& host)
        : m_guide(guide), m_host(host) {}
    std::u16string GenerateHTML(const std::u16string& address) override;

private:
    const CProblemGuide& m_guide;
    IProblemGuideHost& m_host;
};

// A resizable modeless dialog (layout 1042: 432 by 304 dialog units). "Close" and the window's
// close box only hide it, so that later requests find it with its history. Links of the pages
// post only the guide's own commands (1040, 1070) to the main window and hand only http and
// https addresses to the desktop's opener: the page texts come from language files. Any other
// command is ignored; any other address is a page of the guide. GUI thread only; the host
// outlives the window, which ends by Destroy().
class CProblemGuideBrowser : public CBrowser {
public:
    static constexpr int kSettingsButtonId = 1172;
    static constexpr int kCloseButtonId = wxID_CANCEL;

    explicit CProblemGuideBrowser(IProblemGuideHost& host);

    void OnLinkClicked(const std::string& target) override;

    wxButton* GetSettingsButton() const { return m_settings; }
    wxButton* GetCloseButton() const { return m_close; }

protected:
    void OnInitDialog() override;
    void ArrangeControls(const wxSize& delta) override;

private:
    void OnSettings();

    IProblemGuideHost& m_host;
    wxButton* m_settings = nullptr;
    wxButton* m_close = nullptr;
};
