// The write status page's texts, title, buttons and animations for the current step.
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/TransparentStatic.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/util/FileHelpers.h"
#include "wxutil/WxText.h"

// Turns the state of a write job into what the user sees: page title, subtitle, status line,
// progress captions, button captions and the animation. UpdateStepTexts drives most of it,
// choosing a key and an English text for the state through the writestatus functions, which Text
// looks up and Expand fills in. Placeholders for the medium come from texts cached by
// CacheDriveTexts once it has run, and from the application before that. The animation follows the
// same state, and m_currentFrames remembers the pattern being played.
wxString CWriteStatusDlg::Expand(const wxString& text) const {
    wxString prepared = text;
    // The cached values go in before the application sees the text, so captions keep the medium
    // captured by CacheDriveTexts even if the application would now give another.
    if (m_driveTextsCached) {
        prepared.Replace("%MEDIUMTYPE%", m_mediumTypeText);
        prepared.Replace("%CONTENTTYPE%", m_contentTypeText);
    }
    return wxutil::toWxString(m_app.ExpandString(wxutil::fromWxString(prepared)));
}

// The flag must be cleared first: with it set, Expand would replace each placeholder by its old
// cached text and the cache could never change. Setting it again comes last, when both texts are
// new.
void CWriteStatusDlg::CacheDriveTexts() {
    m_driveTextsCached = false;
    m_mediumTypeText = Expand("%MEDIUMTYPE%");
    m_contentTypeText = Expand("%CONTENTTYPE%");
    m_discCategory = m_app.GetDiscTypeCategory(m_app.GetProjectMediumDiscType());
    m_driveTextsCached = true;
}

wxString CWriteStatusDlg::Text(const char16_t* key, const char16_t* english) const {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return Expand(text);
}

void CWriteStatusDlg::UpdateStepTexts() {
    SetPageTitle(GetPageTitle());
    // Set before the status text is chosen, because SetProgressDescription may replace this
    // subtitle further down for a job of several discs.
    SetPageSubtitle(m_app.IsMultiDiscJob() ? Expand(wxutil::toWxString(m_app.GetDiscNumberText()))
                                           : wxString());
    UpdateLayout();
    // Without a status line there are no step texts to fill, but the animation still has to follow
    // the state.
    if (m_statusLine == nullptr) {
        StartAnimation();
        return;
    }
    const writestatus::SPageState state = State();
    wxString line;
    if (state.idle()) {
        const writestatus::SText result = writestatus::resultText(state);
        line = Text(result.key, result.english);
    } else if (state.writing && !state.withoutDisc && !state.preparing) {
        line = SetWritingText();
    } else {
        const writestatus::SText text = writestatus::stepText(state);
        if (!text.empty()) {
            line = Text(text.key, text.english);
        }
        if (state.writing && state.projectType == writestatus::type::kRestore) {
            // A restore shows the phase bar with an empty caption, so a caption left by an earlier
            // phase doesn't stay above it.
            m_phaseFrame->SetLabel(wxString());
            m_phaseFrame->Show();
            m_phaseBar->Show();
        }
    }
    // A step without a text of its own leaves the line empty, which clears the previous step's
    // text.
    m_statusLine->SetLabel(line);
    StartAnimation();
}

wxString CWriteStatusDlg::SetWritingText() {
    const writestatus::SWritingText texts = writestatus::writingText(m_writePhase, Simulating());
    if (m_phaseFrame != nullptr) {
        if (texts.phaseBarShown) {
            m_phaseFrame->SetLabel(Text(texts.phaseCaption.key, texts.phaseCaption.english) + ":");
        }
        m_phaseFrame->Show(texts.phaseBarShown);
        m_phaseBar->Show(texts.phaseBarShown);
        // The recorder's buffer matters while a disc is written.
        m_bufferFrame->Show();
        m_bufferBar->Show();
    }
    SetProgressDescription();
    return Text(texts.text.key, texts.text.english);
}

void CWriteStatusDlg::SetProgressDescription() {
    if (m_progressFrame == nullptr) {
        return;
    }
    if (m_app.IsMultiDiscJob() && WritesToDisc()) {
        wxString caption;
        // Looked up without Text, which would expand the caption at once. The disc description has
        // to go in first, so that Expand also handles placeholders inside it and isn't handed
        // %DISCDESC%.
        wxutil::lookupWxText(caption, vanto::String(u"CBackupStatusPage.ProgressForDisc"),
                             vanto::String(u"Progress for %DISCDESC%"));
        caption.Replace("%DISCDESC%", wxutil::toWxString(m_app.GetCurrentDiscDescription()));
        m_progressFrame->SetLabel(Expand(caption) + ":");
        SetPageSubtitle(Expand(wxutil::toWxString(m_app.GetProgressDescriptionText())));
    } else {
        m_progressFrame->SetLabel(Text(u"CWriteStatusDlg.ctrlProgressDesc", u"Progress:"));
    }
    m_progressFrame->Refresh();
    m_timeText->Refresh();
}

wxString CWriteStatusDlg::GetPageTitle() const {
    const writestatus::SText title = writestatus::pageTitle(State());
    return Text(title.key, title.english);
}

// With flag 0 the caption comes back with its placeholders still in it; any other value expands
// them. The result is true in both cases.
bool CWriteStatusDlg::GetNextButtonCaption(wxString& caption, int flag) {
    const writestatus::SText text = writestatus::nextButtonCaption(
        m_app.GetCurrentProjectType(), m_app.IsWritingToImage(), m_app.IsWritingWithoutDisc());
    wxutil::lookupWxText(caption, vanto::String(text.key), vanto::String(text.english));
    if (flag != 0) {
        if (!m_app.GetCurrentDrive()) {
            // With no drive chosen the placeholder is removed before Expand, which would otherwise
            // fill in a cached medium type.
            caption.Replace("%MEDIUMTYPE%", wxString());
        }
        caption = Expand(caption);
    }
    return true;
}

const char* CWriteStatusDlg::GetBusyAnimation() {
    return writestatus::baseBusyAnimation(m_preparing);
}

void CWriteStatusDlg::StartAnimation() {
    PlayFrames(writestatus::animationFor(State(), GetBusyAnimation()));
}

void CWriteStatusDlg::PlayFrames(const char* pattern) {
    if (m_animation == nullptr || pattern == nullptr) {
        return;
    }
    // A pattern already playing is left alone, so repeated calls from UpdateStepTexts don't
    // restart it; if it has stopped, it is only started again.
    if (pattern != m_currentFrames) {
        m_animation->Stop();
        m_currentFrames = pattern;
        vanto::P<CAnimationFrames> frames;
        for (std::size_t i = 0; i < writestatus::kFrameSetCount; ++i) {
            if (std::string_view(writestatus::kFrameSets[i].pattern) == pattern) {
                frames = m_frameSets[i];
            }
        }
        m_animation->SetFrames(frames);
        if (frames && frames->GetFrameCount() > 0) {
            m_animation->Start();
        }
    } else if (!m_animation->IsRunning()) {
        m_animation->Start();
    }
}

void CWriteStatusDlg::StopAnimation() {
    if (m_animation != nullptr) {
        m_animation->Stop();
    }
    // Forgetting the pattern makes the next PlayFrames load its frames again, even for the same
    // pattern.
    m_currentFrames = nullptr;
}

// While a job runs, the Exit button serves as Stop and stays enabled, whereas Back and the menu
// are disabled. Does nothing when the page has no host.
void CWriteStatusDlg::SetStopButton(bool running) {
    CMainDlg* const host = GetHost();
    if (host == nullptr) {
        return;
    }
    // The buttons are laid out once, after all their changes.
    const CMainDlg::CButtonUpdateBatch batch(*host);
    host->SetVisibleButtons(wizard::kExit | wizard::kBack);
    host->EnableMenu(!running);
    host->EnableButton(wizard::kBack, !running);
    host->EnableButton(wizard::kExit, true);
    host->SetButtonFlags(wizard::kExit, running);
    if (running) {
        wxString stop;
        wxutil::lookupWxText(stop, vanto::String(u"CWriteStatusDlg.StopButton"),
                             vanto::String(u"S&top"));
        SetButtonText(wizard::kExit, stop);
    } else {
        for (const int button : {wizard::kNext, wizard::kBack, wizard::kExit, wizard::kHelp}) {
            SetButtonText(button, wxString());
        }
    }
    host->UpdateButtons();
}

void CWriteStatusDlg::OpenOutputFolder() {
    openPathInShell(m_app.GetOutputFolder().toStdU16String(), 2);
}

// The caption and style change places here: ShowMessage takes the caption before the style.
int CWriteStatusDlg::Show(const wxString& text, std::uint32_t style, const wxString& caption) {
    return m_app.ShowMessage(text, caption, style);
}

// The line break goes on the side where the hint meets other text: a hint "X" gives "\nX" to
// append or "X\n" to put in front. A disabled guide gives an empty string without a break, so no
// blank line appears.
wxString CWriteStatusDlg::ProblemHint(bool lineBreakFirst) {
    if (!m_app.IsShowProblemGuideEnabled()) {
        return {};
    }
    const wxString guide = wxutil::toWxString(m_app.GetProblemGuideHint());
    return lineBreakFirst ? "\n" + guide : guide + "\n";
}
