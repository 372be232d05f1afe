/*
 * Drives a status page through a one-step run. OnInitDialog makes the controls and records their
 * first rectangles, and RecalcLayout feeds those with the current client size to computeLayout and
 * moves the controls. A run's work goes to StartWorker, whose thread reports back by a window
 * message that OnWindowMessage offers to OnPageMessage; ShowRunEnd then shows the outcome. The
 * worker thread is joined before another starts and before the page is gone.
 */
#include "kelvad/status/SimpleStatusPage.h"

#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/PageTexts.h"
#include "kelvad/taskmenu/MenuBarParent.h"
#include "kelvad/taskmenu/MenuBarStatic.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/MenuIds.h"

namespace {

namespace ids = simplestatusids;

// Where the template of the one-step status pages puts its controls, in dialog
// units; the relayout moves them, keeping the sizes measured here.
constexpr int kTemplateWidth = 467;
constexpr int kTemplateHeight = 232;
constexpr int kMarqueeMode = 2;
constexpr int kIdleDelayMs = 5000;

}  // namespace

CSimpleStatusPage::CSimpleStatusPage(CKelvadApp& app, std::function<std::uint32_t()> clock)
    : CMainPage(wxSize(kTemplateWidth, kTemplateHeight)),
      m_app(app),
      m_clock(std::move(clock)),
      m_nextStepMenu(makeMenuDescriptor(taskmenu::kStyleLastPage)) {
    ReleaseCachedImages();
}

// Destroying a std::thread that is still joinable terminates the program, so the join has to
// happen here at the latest. It blocks until the work returns.
CSimpleStatusPage::~CSimpleStatusPage() {
    WaitForWorker();
}

bool CSimpleStatusPage::CreatePage(wxWindow* parent) {
    return Create(parent);
}

// The controls are children of the page, so wxWidgets deletes them with it and the members are
// plain pointers. Positions are given in dialog units and converted by DialogRect.
void CSimpleStatusPage::OnInitDialog() {
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    const wxRect minimize = DialogRect(384, 6, 76, 14);
    m_minimize =
        new wxButton(this, ids::kMinimize, wxString(), minimize.GetPosition(), minimize.GetSize());
    const wxRect animation = DialogRect(30, 30, 60, 60);
    m_animation =
        new CAnimation(this, ids::kAnimation, animation.GetPosition(), animation.GetSize());
    const wxRect status = DialogRect(8, 100, 120, 48);
    m_statusLine = new CTransparentStatic(this, ids::kStatusLine, wxString(), status.GetPosition(),
                                          status.GetSize(), wxALIGN_CENTRE_HORIZONTAL);
    m_statusLine->SetEraseOnChange(true);
    const wxRect frame = DialogRect(140, 28, 318, 34);
    m_progressFrame =
        new wxStaticBox(this, ids::kProgressFrame,
                        pagetexts::localized(u"CWriteStatusDlg.ctrlProgressDesc", u"Progress:"),
                        frame.GetPosition(), frame.GetSize());
    const wxRect bar = DialogRect(148, 42, 302, 12);
    m_progressBar =
        new CProgressCtrlEx(this, ids::kProgressBar, bar.GetPosition(), bar.GetSize(), m_clock);
    m_nextStepGroup =
        new wxStaticBox(this, ids::kNextStepGroup, wxString(), wxDefaultPosition, wxSize(350, 200));
    m_nextStepFrame = new wxStaticText(this, ids::kNextStepFrame, wxString());
    m_nextStepMenuBar = new CMenuBarStaticEx(this, ids::kNextStepMenu, wxRect(0, 0, 300, 160));
    CMainPage::OnInitDialog();

    // The minimize button is offered only by builds with the external progress
    // window.
    m_minimize->SetLabel(
        pagetexts::localized(u"CRipStatusPage.MinimizeWindow", u"Minimize window"));
    ShowMinimizeByFeature();
    // These rectangles are taken once, before any relayout. RecalcLayout reuses them each time, so
    // the bar's insets and the frame's height do not drift over repeated resizing.
    m_frameRect = m_progressFrame->GetRect();
    m_barRect = m_progressBar->GetRect();
    m_statusRect = m_statusLine->GetRect();
    m_nextStepGroup->SetLabel(pagetexts::localized(u"CWriteStatusDlg.ctrlNextStep", u"Next Step:"));
    // The control skin leaves the animation's drawing alone.
    App().ExcludeWindowFromSkin(m_animation);
    Bind(EVT_WINDOW_MESSAGE, &CSimpleStatusPage::OnWindowMessage, this);
    // Bound last, so a size event cannot reach RecalcLayout through this handler while some
    // controls or the measured rectangles are still missing. Skip lets other size handlers run
    // too.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        RecalcLayout();
    });
}

void CSimpleStatusPage::ShowMinimizeByFeature() {
    if (m_minimize != nullptr) {
        m_minimize->Show(App().IsFeatureEnabled(kFeatureMinimizeWindow));
    }
}

// Before the controls exist only the flag is kept. Showing does not place the box: RecalcLayout
// positions it just while the flag is set, so call that afterwards, as ShowRunEnd does.
void CSimpleStatusPage::ShowNextSteps(bool show) {
    m_nextStepsShown = show;
    if (m_nextStepGroup == nullptr) {
        return;
    }
    m_nextStepGroup->Show(show);
    m_nextStepMenuBar->Show(show);
    m_nextStepFrame->Show(show);
}

void CSimpleStatusPage::RecalcLayout() {
    // The animation pointer stands for all the controls here: null means OnInitDialog has not made
    // them yet.
    if (m_animation == nullptr) {
        return;
    }
    simplestatus::SLayoutInput input;
    input.client = GetClientSize();
    input.minimizeButton = m_minimize->GetSize();
    input.progressFrame = m_frameRect;
    input.progressBar = m_barRect;
    input.statusLine = m_statusRect;
    input.nextStepsShown = m_nextStepsShown;
    m_lastLayout = simplestatus::computeLayout(input);
    m_minimize->SetSize(m_lastLayout.minimizeButton);
    m_animation->SetSize(m_lastLayout.animation);
    m_progressFrame->SetSize(m_lastLayout.progressFrame);
    m_progressBar->SetSize(m_lastLayout.progressBar);
    m_statusLine->SetSize(m_lastLayout.statusLine);
    if (m_nextStepsShown) {
        // The hidden box is left where it was. When shown, the bar is sized first, because the
        // backdrop is fetched for the bar's current size and would not fit if it were handed over
        // earlier.
        m_nextStepGroup->SetSize(m_lastLayout.nextStepGroup);
        m_nextStepFrame->SetSize(m_lastLayout.nextStepInside);
        m_nextStepMenuBar->SetSize(m_lastLayout.nextStepInside);
        m_nextStepMenuBar->ArrangeHosts(true);
        HandNextStepBackdrop();
    }
    Refresh();
}

// The text is kept even without a control, so GetStatusText returns it either way.
void CSimpleStatusPage::SetStatusText(const wxString& text) {
    m_statusText = text;
    if (m_statusLine != nullptr) {
        m_statusLine->SetText(text);
    }
}

void CSimpleStatusPage::PlaceNextStepMenu() {
    if (m_nextStepMenuBar == nullptr) {
        return;
    }
    const SSkinMargins margins = App().GetMenuMargins(taskmenu::kStyleLastPage, 1, SSkinMargins{});
    m_nextStepMenuBar->SetMenus(m_nextStepMenu.get(), nullptr, this, margins);
    HandNextStepBackdrop();
}

void CSimpleStatusPage::HandNextStepBackdrop() {
    // The menu draws itself over the skin's page backdrop, not over a card of its own.
    const vanto::P<vanto::gui::IImage> backdrop =
        App().GetSkinBitmap(1, 1, m_nextStepMenuBar->GetSize());
    // Without a skin bitmap the menu keeps the background it had.
    if (!backdrop) {
        return;
    }
    m_nextStepMenu->SetMasterBackground(backdrop, m_nextStepMenuBar);
    // The bar may have no host yet; if it has one, it is repainted without erasing first, so the
    // new backdrop appears.
    if (wxWindow* const host = m_nextStepMenuBar->GetFirstHost()) {
        host->Refresh(false);
    }
}

// Call this before adding a page's own entries with AddNextStep, since it drops whatever the menu
// held.
void CSimpleStatusPage::StartNextStepMenu() {
    m_nextStepMenu->RemoveAllItems();
    AddNextStep(simplestatusmsg::kNewProject,
                pagetexts::localized(u"CWriteStatusDlg.NewProject", u"Go back to the main menu"),
                u"newproject");
}

void CSimpleStatusPage::AddNextStep(int command, const wxString& caption,
                                    const char16_t* imageName) {
    m_nextStepMenu->AddItem(command, wxutil::fromWxString(caption), vanto::String(u""),
                            vanto::String(imageName), vanto::String(u""));
}

// Uses the controls without a check, so it may run only after OnInitDialog.
void CSimpleStatusPage::ShowEmptyProgress() {
    ShowNextSteps(false);
    m_progressFrame->Show();
    m_progressBar->Show();
    m_progressBar->SetPos(0);
}

void CSimpleStatusPage::StartIdleMarquee() {
    m_progressBar->SetMode(kMarqueeMode);
    m_progressBar->SetIdleDelay(kIdleDelayMs);
    m_progressBar->StartAnimation();
}

// Without a host the main window's part is skipped, but the minimize button is hidden all the
// same. ShowMinimizeByFeature can bring it back for a later run.
void CSimpleStatusPage::OfferExitAndBack() {
    if (CMainDlg* const host = GetHost()) {
        host->EnableMenu(true);
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack);
        host->EnableButton(wizard::kBack, true);
        host->EnableButton(wizard::kExit, true);
    }
    m_minimize->Hide();
}

// showFailure must hold a function when success is false, as calling an empty std::function
// throws.
void CSimpleStatusPage::ShowRunEnd(bool success, const wxString& successText,
                                   const std::function<void()>& showFailure) {
    if (success) {
        GetProgressBar()->Finish(true);
        SetStatusText(successText);
        SetPageTitle(wxString());
        // The flag has to be set before the relayout, which otherwise skips the next-step
        // controls.
        ShowNextSteps(true);
        RecalcLayout();
        return;
    }
    GetProgressBar()->Finish(false);
    // The failure is shown while this page is still current; going back comes last. Without a host
    // the page simply stays.
    showFailure();
    RecalcLayout();
    if (CMainDlg* const host = GetHost()) {
        host->GoBack();
    }
}

// Assigning to a joinable std::thread terminates the program, so the previous worker is joined
// first, which can block the GUI thread. The work runs off the GUI thread and must not let an
// exception escape, which would also end the program.
void CSimpleStatusPage::StartWorker(std::function<bool()> work, std::uint32_t resultMessage) {
    WaitForWorker();
    m_worker = std::thread([this, work = std::move(work), resultMessage] {
        const bool succeeded = work();
        // The result travels as a message, so the worker itself changes no control: true arrives
        // as wParam 1, false as 0.
        postWindowMessage(SWindowTarget{this, resultMessage}, succeeded ? 1 : 0, 0);
    });
}

void CSimpleStatusPage::WaitForWorker() {
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

// A message OnPageMessage does not take is skipped, which passes it on to other handlers; one it
// takes stops here.
void CSimpleStatusPage::OnWindowMessage(CWindowMessageEvent& event) {
    if (!OnPageMessage(event.getMessage(), event.getWParam(), event.getLParam())) {
        event.Skip();
    }
}

void CSimpleStatusPage::LoadSkinImages() {
    ReleaseCachedImages();
}
