#pragma once
// The base of the status pages of one-step operations that do not run the
// engine's write sequence (saving a disc as an image file, erasing a disc): an
// animation, a centred status line, one progress bar in its frame, an optional
// "Minimize window" button and a "Next Step:" box with a menu of follow-up
// actions. The base owns the controls and their layout; the derived page
// supplies the worker, the texts, the progress, the frame sets and the menu
// entries. The layout follows the page's client size (see
// SimpleStatusLayout.h). GUI thread.

#include <cstdint>
#include <functional>
#include <thread>

#include <wx/stattext.h>
#include <wx/string.h>

#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/status/SimpleStatusLayout.h"
#include "vanto/core/Ptr.h"

class CAnimation;
class CWindowMessageEvent;
class CKelvadApp;
class CMenuBarStaticEx;
class CProgressCtrlEx;
class CTransparentStatic;
class IMenuDescriptor;
class wxButton;
class wxStaticBox;

// The window ids of the page's controls.
namespace simplestatusids {
inline constexpr int kMinimize = 1183;
inline constexpr int kAnimation = 1085;
inline constexpr int kStatusLine = 1088;
inline constexpr int kProgressFrame = 1439;
inline constexpr int kProgressBar = 1019;
inline constexpr int kNextStepGroup = 1089;
inline constexpr int kNextStepFrame = 1081;
inline constexpr int kNextStepMenu = 1083;
}  // namespace simplestatusids

// The feedback sink's progress message of the one-step pages, and the main window's command
// of their first next step (back to the main menu).
namespace simplestatusmsg {
inline constexpr std::uint32_t kProgress = 1226;
inline constexpr int kNewProject = 1016;
}  // namespace simplestatusmsg

class CSimpleStatusPage : public CMainPage {
public:
    // The feature that shows the "Minimize window" button.
    static constexpr std::uint32_t kFeatureMinimizeWindow = 44;

    // clock: the progress bar's millisecond tick (the steady clock when empty).
    explicit CSimpleStatusPage(CKelvadApp& app, std::function<std::uint32_t()> clock = {});
    ~CSimpleStatusPage() override;

    bool CreatePage(wxWindow* parent) override;
    // Shows or hides the next-step group, its frame and its menu together, then
    // lays out.
    void ShowNextSteps(bool show);
    bool AreNextStepsShown() const { return m_nextStepsShown; }
    // Places the controls for the client size; nothing before the controls exist.
    void RecalcLayout();
    // Colour and skin changes: the cached skin pictures are dropped and made
    // again.
    void LoadSkinImages() override;

    wxButton* GetMinimizeButton() const { return m_minimize; }
    CAnimation* GetAnimation() const { return m_animation; }
    CTransparentStatic* GetStatusLine() const { return m_statusLine; }
    wxStaticBox* GetProgressFrame() const { return m_progressFrame; }
    CProgressCtrlEx* GetProgressBar() const { return m_progressBar; }
    wxStaticBox* GetNextStepGroup() const { return m_nextStepGroup; }
    wxWindow* GetNextStepFrame() const { return m_nextStepFrame; }
    CMenuBarStaticEx* GetNextStepMenuBar() const { return m_nextStepMenuBar; }
    IMenuDescriptor& GetNextStepMenu() const { return *m_nextStepMenu; }
    const wxString& GetStatusText() const { return m_statusText; }
    // The rectangles the layout was last computed from and gave.
    const simplestatus::SLayout& GetLastLayout() const { return m_lastLayout; }
    bool IsWorkerRunning() const { return m_worker.joinable(); }
    // Blocks until the worker thread of the last run has ended.
    void WaitForWorker();

protected:
    void OnInitDialog() override;
    CKelvadApp& App() const { return m_app; }
    // Stores the status text and writes it to the status line.
    void SetStatusText(const wxString& text);
    // Hands the next-step menu to its bar at the bar's current size.
    void PlaceNextStepMenu();
    // Gives the next-step menu the skin's page backdrop of its bar's size to draw over.
    void HandNextStepBackdrop();
    // Shows the minimize button only when the build's feature set has it.
    void ShowMinimizeByFeature();
    // Empties the next-step menu and gives it its first entry, back to the main menu.
    void StartNextStepMenu();
    void AddNextStep(int command, const wxString& caption, const char16_t* imageName);
    // The start of a run: no next steps, the progress frame and an empty bar shown.
    void ShowEmptyProgress();
    // The bar shows its marquee whenever no progress arrived for five seconds.
    void StartIdleMarquee();
    // The end of a run: the main menu, Exit and Back are offered again.
    void OfferExitAndBack();
    // The bar and texts at the end of a run: on success the full bar, the success text, no
    // page title and the next steps; else the failed bar, showFailure's message and back to
    // the page before.
    void ShowRunEnd(bool success, const wxString& successText,
                    const std::function<void()>& showFailure);
    // Runs the work on a worker thread of its own, which posts the message to the page with
    // wParam 1 when the work succeeded, else 0. The previous worker has ended first.
    void StartWorker(std::function<bool()> work, std::uint32_t resultMessage);
    // A private window message that reached the page; false leaves it to others.
    virtual bool OnPageMessage(std::uint32_t message, std::int32_t wParam, std::int64_t lParam) {
        return false;
    }

private:
    void OnWindowMessage(CWindowMessageEvent& event);

    CKelvadApp& m_app;
    std::function<std::uint32_t()> m_clock;
    wxButton* m_minimize = nullptr;
    CAnimation* m_animation = nullptr;
    CTransparentStatic* m_statusLine = nullptr;
    wxString m_statusText;
    wxStaticBox* m_progressFrame = nullptr;
    CProgressCtrlEx* m_progressBar = nullptr;
    wxStaticBox* m_nextStepGroup = nullptr;
    wxStaticText* m_nextStepFrame = nullptr;
    CMenuBarStaticEx* m_nextStepMenuBar = nullptr;
    vanto::P<IMenuDescriptor> m_nextStepMenu;
    // Measured once the controls exist: the template's rectangles the layout
    // starts from.
    wxRect m_frameRect;
    wxRect m_barRect;
    wxRect m_statusRect;
    bool m_nextStepsShown = false;
    simplestatus::SLayout m_lastLayout;
    std::thread m_worker;
};
