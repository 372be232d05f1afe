/*
 * Connects the application object to its statistics dialog and troubleshooting window by handing
 * it callbacks. InstallSupportWindows sets three: one shows the statistics, one builds a
 * troubleshooting window, and one renders a guide page as HTML without a window. The window and
 * the renderer each have their own CAppProblemGuideHost, which holds nothing but a reference to
 * the application, so both draw on the same settings and skin. The callbacks keep such a reference
 * too, so the application must outlive them.
 */
#include "kelvad/app/SupportWindows.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/guide/ProblemGuideBrowser.h"
#include "kelvad/guide/ProblemGuideHost.h"
#include "kelvad/statistics/StatisticsDialog.h"

namespace {

// What the troubleshooting window asks of the application.
class CAppProblemGuideHost : public IProblemGuideHost {
public:
    explicit CAppProblemGuideHost(CKelvadApp& app) : m_app(app) {}

    bool GetShowProblemGuide() override { return m_app.IsShowProblemGuideEnabled(); }
    void SetShowProblemGuide(bool show) override { m_app.GetSettings().SetShowProblemGuide(show); }
    void SkinWindow(wxWindow* window) override { m_app.SkinWxWindow(window); }
    SProblemGuidePageLook GetPageLook() override {
        SProblemGuidePageLook look;
        if (const auto& skin = m_app.GetControlSkinProvider()) {
            try {
                look.background = skin->getColor(vanto::gui::EColor::FormBackground);
                look.foreground = skin->getColor(vanto::gui::EColor::FormForeground);
            } catch (const std::exception&) {
                // The background may be set already when the lookup of the foreground throws. Both
                // are dropped, so that a page never mixes one skin colour with a default one.
                look.background.reset();
                look.foreground.reset();
            }
        }
        // The support suggestion stands in the footer when the internet services list menu
        // items and the support item is not among them.
        CZubInetHelper* const helper = m_app.GetInetHelper();
        // Without a helper there is no menu to judge by, and the result is false.
        look.furtherAssistance = helper != nullptr && !helper->hasMenuItem(9);
        return look;
    }

private:
    CKelvadApp& m_app;
};

// The application's one troubleshooting window; destroyed with this object.
class CAppProblemGuideWindow : public IProblemGuideWindow {
public:
    // Members are initialised in the order of their declaration: m_pages and m_browser are built
    // from m_host, so m_host must stay declared before them.
    CAppProblemGuideWindow(const CProblemGuide& guide, CKelvadApp& app, wxWindow* parent,
                           const wxString& title)
        : m_host(app), m_pages(guide, m_host), m_browser(new CProblemGuideBrowser(m_host)) {
        m_browser->Create(parent);
        m_browser->SetTitle(title);
        m_browser->SetHTMLGenerator(&m_pages);
    }
    ~CAppProblemGuideWindow() override { m_browser->Destroy(); }

    wxWindow* GetWindow() override { return m_browser; }
    void LoadAddress(const std::u16string& address) override { m_browser->Navigate(address); }
    void ShowAndRepaint() override {
        m_browser->Show();
        // Shown by the program, not by a click of the user: the window comes to the front
        // itself, else the desktop may leave it behind the main window.
        m_browser->Raise();
        m_browser->Refresh();
        m_browser->Update();
    }

private:
    CAppProblemGuideHost m_host;
    CProblemGuidePageSource m_pages;
    CProblemGuideBrowser* m_browser;
};

void showStatistics(CKelvadApp& app, wxWindow* parent) {
    const SStatisticsTotals totals = readStatisticsTotals([&app](const char16_t* entry) {
        return app.GetSettings().GetProfileInt64(vanto::String(u"Statistics"), vanto::String(entry),
                                                 0);
    });
    // Created on the heap and ended with Destroy, as wxWidgets windows are, once
    // showStatisticsDialog has returned.
    auto* const dialog = new CStatisticsDialog(parent, totals);
    showStatisticsDialog(*dialog, [&app](wxWindow* window) { app.SkinWxWindow(window); });
    dialog->Destroy();
}

}  // namespace

void InstallSupportWindows(CKelvadApp& app) {
    SToolsDialogs dialogs;
    dialogs.statistics = [&app](wxWindow* parent) { showStatistics(app, parent); };
    app.SetToolsDialogs(std::move(dialogs));
    app.SetProblemGuideWindowFactory(
        [&app](const CProblemGuide& guide, wxWindow* parent, const wxString& title) {
            return std::make_unique<CAppProblemGuideWindow>(guide, app, parent, title);
        });
    // The renderer's lambda shares ownership of this host, which therefore lives as long as any
    // copy of the callback.
    const auto pageHost = std::make_shared<CAppProblemGuideHost>(app);
    app.SetProblemGuideRenderer(
        [pageHost](const CProblemGuide& guide, const std::u16string& address) {
            // The look is asked for again on each rendering, so a page made after a skin change
            // gets the new colours.
            return guide.GenerateHTML(address, pageHost->GetPageLook());
        });
}
