/*
 * Runs a modal window that polls a CFileSearch until the wanted file is there. Prompt resets the
 * state, takes one look and, unless that already settles it, shows the window; from then on the
 * timer, the drive events and Browse lead to Evaluate, which turns the search's code into m_state
 * and m_reason. A change goes on to OnStateChanged, which refreshes the animation, the OK button
 * and the status line, and leaves through OnOk when the file is accepted. m_loopRunning holds that
 * last step back until the window is up.
 */
#include "kelvad/backup/restore/PromptForFileOrDisc.h"

#include <map>

#include <wx/button.h>
#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "vanto/core/String.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

// How often the prompt looks again while it waits.
constexpr int kLookIntervalMs = 300;

// The frame set of a state, on a disc drive or elsewhere.
const char* framesOfState(std::int32_t state, bool onDrive) {
    // State 4 plays the busy disc on a drive although OnStateChanged and OnOk count it as
    // accepted; elsewhere it shares the frames of kAccepted. A state without a case gives null,
    // which leaves the animation stopped and without frames.
    switch (state) {
        case promptstate::kNoMedium:
            return onDrive ? "insert_disc_*" : "search_folder_*";
        case promptstate::kBusy:
            return "busy_*";
        case promptstate::kAccepted:
            return onDrive ? "disc_done_*" : "backup_done_*";
        case 4:
            return onDrive ? "disc_busy_*" : "backup_done_*";
        case 3:
        case promptstate::kFailed:
            return onDrive ? "disc_failed_*" : "backup_failed_*";
        case promptstate::kFileNotFound:
            return onDrive ? "backup_failed_*" : "search_folder_*";
        default:
            return nullptr;
    }
}

}  // namespace

CPromptForFileOrDisc::CPromptForFileOrDisc(CKelvadApp& app, std::unique_ptr<CFileSearch> search,
                                           wxWindow* parent)
    : m_app(app), m_search(std::move(search)) {
    wxWindow* const owner = parent != nullptr ? parent : wxTheApp->GetTopWindow();
    Create(owner, wxID_ANY, wxS("Next File"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_DIALOG_STYLE);
    SInsertDialogOptions options;
    options.heading = true;
    options.driveRow = false;
    options.extraButton = true;
    m_controls = makeInsertDialogControls(*this, options);
    m_controls.extra->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_controls.ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
    m_controls.cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    // A wxTimer made without an owner is its own owner, so its tick is bound on the timer and not
    // on the dialog.
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Evaluate(); });
    // Showing the dialog sends this event, so InitWindow applies the texts and the state afresh
    // for a later Prompt call too.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        InitWindow();
    });
    // The event is not skipped: closing counts as Cancel while modal and does nothing otherwise,
    // so the object stays usable for the next Prompt.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        if (IsModal()) {
            EndModal(wxID_CANCEL);
        }
    });
}

CPromptForFileOrDisc::~CPromptForFileOrDisc() {
    m_timer.Stop();
    // Prompt has removed the listener when it returns normally; this covers a prompt destroyed
    // while still registered, which would leave the main window with a dangling pointer.
    if (CMainDlg* const main = MainWindow()) {
        main->RemoveDriveEventListener(this);
    }
    if (m_controls.animation != nullptr) {
        m_controls.animation->Stop();
    }
}

// Null when the page host is not a CMainDlg; the prompt then gets no drive events and depends on
// its timer.
CMainDlg* CPromptForFileOrDisc::MainWindow() const {
    return dynamic_cast<CMainDlg*>(m_app.GetMainPageHost());
}

PromptTextExpander CPromptForFileOrDisc::Expander() const {
    // The function captures the application and not this, so it may outlive the prompt but not the
    // application.
    CKelvadApp* const app = &m_app;
    return [app](const std::u16string& text) {
        return app->ExpandString(vanto::String::copyOf(text.c_str())).toStdU16String();
    };
}

bool CPromptForFileOrDisc::Prompt(bool tryFirst) {
    m_state = promptstate::kBusy;
    m_reason = 0;
    Evaluate();
    // Without tryFirst a found file does not return here: the window is shown and ends through
    // OnStateChanged or the deferred check of InitWindow.
    if (tryFirst && m_reason == partsearch::kFound) {
        return true;
    }
    CMainDlg* const main = MainWindow();
    if (main != nullptr) {
        main->AddDriveEventListener(this);
    }
    const int result = ShowModal();
    // Cleared for the next call, whose first looks come before its own loop runs.
    m_loopRunning = false;
    m_timer.Stop();
    if (m_controls.animation != nullptr) {
        m_controls.animation->Stop();
    }
    if (main != nullptr) {
        main->RemoveDriveEventListener(this);
    }
    return result == wxID_OK;
}

void CPromptForFileOrDisc::InitWindow() {
    SetTitle(wxutil::toWxString(m_windowTitle));
    wxFont bold = m_controls.heading->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_controls.heading->SetFont(bold);
    setDialogText(*this, *m_controls.heading, wxutil::toWxString(m_heading));
    setDialogText(*this, *m_controls.instruction, wxutil::toWxString(m_message));
    m_controls.ok->SetLabel(wxutil::lookupWxText(u"Global.OkButton", u"&OK"));
    m_controls.cancel->SetLabel(wxutil::lookupWxText(u"Global.CancelButton", u"&Cancel"));
    m_controls.extra->SetLabel(
        wxutil::lookupWxText(u"CPromptForFileOrDisc.BrowseForFile", u"&Browse for file..."));
    skinInsertDialog(*this, m_controls, m_app);
    // Prompt stopped the animation when the last window ended. Forgetting the played state makes
    // SelectAnimationFrames start it again even if the state is the same as then.
    m_animated = -1;
    OnStateChanged();
    fitInsertDialog(*this);
    m_timer.Start(kLookIntervalMs);
    // The window can end only once its loop runs; a file accepted before that ends it then.
    CallAfter([this] {
        m_loopRunning = IsModal();
        if (m_loopRunning && m_state == promptstate::kAccepted) {
            OnOk();
        }
    });
}

// Compares both code and state, so a timer tick that finds nothing new leaves the window alone and
// does not make it flicker. Outside the modal loop the result is just recorded, and InitWindow
// draws it later.
void CPromptForFileOrDisc::Evaluate() {
    const std::int32_t code = m_search->CheckFile();
    const std::int32_t state = promptstate::ofCode(code);
    if (code == m_reason && state == m_state) {
        return;
    }
    m_reason = code;
    m_state = state;
    if (IsModal()) {
        OnStateChanged();
    }
}

// Also runs when the reason alone changed: the status line is then rewritten while
// SelectAnimationFrames lets the current animation play on.
void CPromptForFileOrDisc::OnStateChanged() {
    SelectAnimationFrames();
    const bool accepted = m_state == promptstate::kAccepted || m_state == 4;
    m_controls.ok->Enable(accepted);
    setMediumText(*this, m_controls, wxutil::toWxString(GetStateText()));
    if (accepted && m_loopRunning && IsModal()) {
        // The file is there: the prompt ends by itself.
        m_timer.Stop();
        OnOk();
    }
}

void CPromptForFileOrDisc::SelectAnimationFrames() {
    if (m_state == m_animated) {
        return;
    }
    m_animated = m_state;
    CAnimation& animation = *m_controls.animation;
    animation.Stop();
    animation.SetFrames(nullptr);
    const char* const pattern =
        framesOfState(m_state, m_search->GetPlace().kind == PartDriveKind::kDisc);
    vanto::P<CAnimationFrames> frames;
    if (pattern != nullptr) {
        // Each set is made once per prompt: the prompt comes again for every part.
        vanto::P<CAnimationFrames>& made = m_frames[pattern];
        // A set that could not be made stays null in the map and is tried again the next time its
        // state comes up.
        if (!made) {
            made = createAnimationFrames(vanto::String::fromUTF8Bytes(pattern), true);
        }
        frames = made;
    }
    if (frames && frames->GetFrameCount() > 0) {
        animation.SetFrames(frames);
        animation.Start();
    }
}

std::u16string CPromptForFileOrDisc::GetStateText() const {
    // GetReasonText is virtual, so a failure is worded by the derived prompt, in the status line
    // as well as in the message box of OnOk.
    if (m_state == promptstate::kFailed) {
        return GetReasonText();
    }
    return promptStateText(m_state, m_reason, m_search->GetSearchedPath(), m_search->GetFoundName(),
                           0, false, Expander());
}

std::u16string CPromptForFileOrDisc::GetReasonText() const {
    return promptReasonText(m_reason, m_search->GetSearchedPath(), 0, false, Expander());
}

void CPromptForFileOrDisc::OnMediaArrived(const std::u16string& root) {
    // The search must know the new root before the look, or this look would miss the volume.
    m_search->OnVolumeArrived(root);
    Evaluate();
}

void CPromptForFileOrDisc::OnMediaRemoved(const std::u16string&) {
    Evaluate();
}

void CPromptForFileOrDisc::OnDeviceArrived(const std::u16string& root) {
    OnMediaArrived(root);
}

void CPromptForFileOrDisc::OnDeviceRemoved(const std::u16string& root) {
    OnMediaRemoved(root);
}

void CPromptForFileOrDisc::OnBrowse() {
    std::u16string chosen;
    if (!m_app.BrowseForBackupFile(m_search->GetFolder() + m_search->GetFileName(), m_browseTitle,
                                   chosen)) {
        return;
    }
    m_search->SetPath(chosen);
    Evaluate();
    // For a refused file this shows the reason at once and the window stays open for another
    // choice.
    OnOk();
}

void CPromptForFileOrDisc::OnOk() {
    if (m_state == promptstate::kAccepted || m_state == 4) {
        if (IsModal()) {
            EndModal(wxID_OK);
        }
        return;
    }
    std::u16string text = GetReasonText();
    // Having no medium may come without a reason text, so the message box gets a line of its own,
    // expanded because of its %MEDIUMTYPE% placeholder.
    if (text.empty() && m_state == promptstate::kNoMedium) {
        text = m_app
                   .ExpandString(vanto::lookupText(vanto::String(u"CD.nodisc"),
                                                   vanto::String(u"There is no %MEDIUMTYPE% in "
                                                                 u"the drive.")))
                   .toStdU16String();
    }
    m_app.ShowMessage(wxutil::toWxString(text), wxString(), CKelvadApp::kMbIconError);
}
