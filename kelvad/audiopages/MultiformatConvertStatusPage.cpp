/*
 * Converts the files of a compilation on a worker thread while the page shows progress and offers
 * Cancel. Activation resets the state, takes the project's objects and starts Convert, which walks
 * the folder tree and calls FileStarting for a file and OnProgress during it. The worker does not
 * touch the controls: texts, percentages and the final result travel as messages that the GUI
 * thread handles. The cancel flag is shared under m_lock, while the patterns, counters and error
 * text rely on the worker being started after they are set or joined before they are read.
 * OnConversionDone then moves on, shows the failure or returns to a new project.
 */
#include "kelvad/audiopages/MultiformatConvertStatusPage.h"

#include <wx/button.h>

#include <cmath>
#include <utility>

#include "kelvad/animation/Animation.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/audiopages/MultiformatFolderConversion.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/AudioCompilation.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/PageTexts.h"
#include "kelvad/support/ExceptionBase.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/core/String.h"

namespace {

using pagetexts::localized;

constexpr char16_t kInputFile[] = u"%INPUTFILE%";
// The wait window shows when the worker takes longer than this to stop.
constexpr std::int32_t kCancelWaitDelayMs = 300;

// A null text becomes an empty one.
std::u16string fromUtf8(const char* text) {
    return vanto::String::fromUTF8Bytes(text != nullptr ? text : "").toStdU16String();
}

}  // namespace

CMultiformatConvertStatusPage::CMultiformatConvertStatusPage(CKelvadApp& app,
                                                             SMultiformatServices services)
    : CConvertStatusPage(app), m_services(services) {}

CMultiformatConvertStatusPage::~CMultiformatConvertStatusPage() {
    {
        // The lock covers the flag alone. Waiting while holding it would deadlock, since the
        // worker takes the same lock to look for a cancel.
        std::lock_guard guard(m_lock);
        m_cancelRequested = true;
    }
    // The worker uses members of this page, so it must have ended before they are destroyed.
    WaitForWorker();
}

void CMultiformatConvertStatusPage::OnInitDialog() {
    CConvertStatusPage::OnInitDialog();
    // Bound after the base's handler; whichever runs first, the other sees the rest.
    Bind(EVT_WINDOW_MESSAGE, &CMultiformatConvertStatusPage::OnStatusMessage, this);
    RecalcLayout();
    App().SkinWxWindow(this);
}

CMultiformatConvertStatusPage::SPattern CMultiformatConvertStatusPage::PatternOf(
    CKelvadApp& app, const wxString& pattern) {
    // The placeholders are expanded around the file's name, which may hold a '%' of its own.
    const std::u16string text = wxutil::fromWxString(pattern).toStdU16String();
    // For "Converting input file: %INPUTFILE%" the placeholder is found at 23. The array size of
    // 12 includes the terminator, so 11 characters are skipped and the rest starts at 34, which is
    // the end: before is "Converting input file: " and after is empty. A translation without the
    // placeholder becomes before as a whole, and the file name is added at its end.
    const std::size_t at = text.find(kInputFile);
    const std::u16string before = at == std::u16string::npos ? text : text.substr(0, at);
    const std::u16string after =
        at == std::u16string::npos ? std::u16string() : text.substr(at + std::size(kInputFile) - 1);
    const auto expand = [&app](const std::u16string& part) {
        return app.ExpandString(pagetexts::str(part)).toStdU16String();
    };
    return SPattern{expand(before), expand(after)};
}

bool CMultiformatConvertStatusPage::OnActivatePage(bool forward) {
    if (!CConvertStatusPage::OnActivatePage(forward)) {
        return false;
    }
    // A worker from an earlier visit must be finished before the state it uses is reset.
    WaitForWorker();
    m_done = false;
    m_failed = false;
    m_active = true;
    m_pendingResult.reset();
    if (CMainDlg* const host = GetHost()) {
        host->SetHelpTopic("#62900");
        host->ResetPageButtonTexts();
        host->EnableMenu(false);
        // Back is the one button left, and it serves as Cancel: OnBackPressed handles it.
        // OnConversionDone undoes these settings.
        host->SetVisibleButtons(wizard::kBack);
        host->EnableButton(wizard::kBack, true);
        host->SetButtonFlags(wizard::kBack, true);
        SetButtonText(wizard::kBack,
                      localized(u"CMultiformatConvertStatusPage.CancelButton", u"Cancel"));
        host->UpdateButtons();
    }
    // Needs m_done to be cleared already, or the frames of the last result would be shown.
    UpdateAnimation();
    GetProgressBar()->SetPos(0);
    SetPageTitle(localized(u"CMultiformatConvertStatusPage.Title", u"Converting input files..."));
    SetProgressLabel(localized(u"CMultiformatConvertStatusPage.ProgressDesc", u"Progress:"));
    SetDescription(pagetexts::expanded(App(), u"CMultiformatConvertStatusPage.Desc",
                                       u"Converting input files..."));
    // Both patterns are built before the worker starts, which then reads them without a lock.
    // Which one applies is decided in Convert.
    m_plainPattern = PatternOf(App(), localized(u"CMultiformatConvertStatusPage.DescSingleFile",
                                                u"Converting input file: %INPUTFILE%"));
    m_analysePattern =
        PatternOf(App(), localized(u"CMultiformatConvertStatusPage.DescSingleFileAnalyze",
                                   u"Analyzing and converting input file: %INPUTFILE%"));
    RecalcLayout();
    {
        // Must happen before the start: a cancel left from the last run would end the new one at
        // its first file.
        std::lock_guard guard(m_lock);
        m_cancelRequested = false;
    }
    // The project's objects are taken here, on the GUI thread, and handed to the worker.
    const auto volume = vorx::query<vorx::IVolume>(App().GetProjectVolume().get(), vorx::kIdVolume);
    const auto data = App().DataComponent();
    auto translator = datadisc::translatorOf(data.get());
    // The lambda holds its own references, so the volume and the translator stay alive until the
    // worker is through with them. The result arrives in OnPageMessage as kConversionDone.
    StartWorker([this, volume, translator] { return Convert(volume, translator); },
                multiformatmsg::kConversionDone);
    return true;
}

// Runs on the worker thread. Exceptions are turned into a false result here, with m_lastError
// holding the reason if there is one. A missing volume or a compilation without files counts as
// success.
bool CMultiformatConvertStatusPage::Convert(vorx::Ref<vorx::IVolume> volume,
                                            vorx::Ref<vorx::ILocatorTranslator> translator) {
    m_lastError.clear();
    bool result = true;
    vorx::IMultiFormatSettings* const settings = m_services.settings;
    vorx::IMultiFormatSettingsEx* const settingsEx = m_services.settingsEx;
    if (settings != nullptr) {
        // Changed for the duration of the run. The catch blocks below do not return, so the mode
        // and the progress handler are restored after a failure too.
        settings->SetConversionMode(vorx::kConversionModeConverting);
    }
    if (settingsEx != nullptr) {
        settingsEx->SetProgressHandler(this);
    }
    m_total = 0;
    m_started = 0;
    m_windowStart = 0.0;
    m_windowEnd = 0.0;
    CSessionReport& report = App().GetSessionReport();
    try {
        if (volume) {
            const auto root = vorx::Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
            volume.reset();
            // Counted before the conversion because the share of a single file in the progress bar
            // depends on the total.
            m_total = multiformatconv::countFiles(root.get());
            m_analyse = settingsEx != nullptr && settingsEx->GetNormalizeMode() != 0;
            // The services are required as soon as there is a file to convert; an empty
            // compilation gets by without them. The exception is caught below and becomes a failed
            // run.
            if (m_total > 0 && (m_services.populator == nullptr || settings == nullptr)) {
                throw CAudioConverterException(0);
            }
            if (m_total > 0) {
                multiformatconv::CFolderConversion conversion(
                    *m_services.populator, *settings, translator.get(),
                    {[this](const std::u16string& name) { FileStarting(name); },
                     [this](const std::u16string& text) { return App().MakeEngineString(text); }});
                conversion.ConvertFolder(root.get());
            }
        }
    } catch (const CAudioConverterException& error) {
        result = false;
        // Also filled for a cancel, but OnConversionDone tests for the cancel first and does not
        // show it.
        m_lastError = fromUtf8(error.what());
        // A cancel is the user's, not a fault of the run; errors marked with the value 1 are
        // reported already.
        if (error.GetCode() != CAudioConverterException::kCancelledByUser &&
            error.GetErrorValue() != 1) {
            report.AddXmlOf(error);
        }
    } catch (const CExceptionBase& error) {
        result = false;
        report.AddXmlOf(error);
        m_lastError = fromUtf8(error.what());
    } catch (...) {
        // An unknown exception leaves no reason, so the page shows the general failure text alone.
        result = false;
    }
    if (settings != nullptr) {
        settings->SetConversionMode(vorx::kConversionModeAdding);
    }
    if (settingsEx != nullptr) {
        settingsEx->SetProgressHandler(nullptr);
    }
    return result;
}

void CMultiformatConvertStatusPage::FileStarting(const std::u16string& name) {
    // A cancel between two files ends the run before the next one starts.
    if (IsCancelRequested()) {
        // Throwing unwinds the whole folder walk up to the handler in Convert.
        throw CAudioConverterException(CAudioConverterException::kCancelledByUser);
    }
    const SPattern& pattern = m_analyse ? m_analysePattern : m_plainPattern;
    const vorx::Ref<vorx::IString> text =
        App().MakeEngineString(pattern.before + name + pattern.after);
    // Posted because this is the worker thread; OnStatusMessage puts the text on the page.
    postWindowMessage(SWindowTarget{this, multiformatmsg::kConversionStatus}, 0, 0,
                      vorx::Ref<vorx::IInterface>(text));
    // Files count equally, whatever their size. With 4 files the third finds m_started = 2 and
    // gets the window from 0.5 to 0.75.
    const double total = m_total > 0 ? static_cast<double>(m_total) : 1.0;
    m_windowStart = m_started / total;
    m_windowEnd = (m_started + 1) / total;
    ++m_started;
}

std::int32_t CMultiformatConvertStatusPage::ProgressPercent(double start, double end,
                                                            double fraction) {
    // Halfway through the window from 0.5 to 0.75 the position is 0.625, and truncation makes 62
    // of 62.5.
    return static_cast<std::int32_t>(std::trunc((start + (end - start) * fraction) * 100.0));
}

bool CMultiformatConvertStatusPage::OnProgress(double fraction) {
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->OnProgress(0, multiformatmsg::kProgressKind,
                         ProgressPercent(m_windowStart, m_windowEnd, fraction));
    }
    // True asks the converter to stop, which lets a cancel take effect within a file. FileStarting
    // catches it between files.
    return IsCancelRequested();
}

bool CMultiformatConvertStatusPage::IsCancelRequested() const {
    std::lock_guard guard(m_lock);
    return m_cancelRequested;
}

bool CMultiformatConvertStatusPage::OnPageMessage(std::uint32_t message, std::int32_t wParam,
                                                  std::int64_t lParam) {
    switch (message) {
        case kMsgProgress:
            // Progress of the foreign kind is consumed like the rest but does not move this page's
            // bar.
            if (wParam != multiformatmsg::kForeignProgressKind) {
                GetProgressBar()->SetPos(static_cast<int>(lParam));
            }
            return true;
        case multiformatmsg::kConversionDone:
            OnConversionDone(wParam != 0);
            return true;
        default:
            return false;
    }
}

void CMultiformatConvertStatusPage::OnStatusMessage(CWindowMessageEvent& event) {
    if (event.getMessage() != multiformatmsg::kConversionStatus) {
        // Other window messages are passed on to the handlers bound besides this one.
        event.Skip();
        return;
    }
    // The query gives null for an object that is no string, and the description then stays as it
    // is.
    const auto text = vorx::query<vorx::IString>(event.takeObject().get(), vorx::kIdString);
    if (text && text->GetWideText() != nullptr) {
        SetDescription(wxutil::toWxString(vanto::String::copyOf(text->GetWideText())));
    }
}

void CMultiformatConvertStatusPage::OnBackPressed() {
    const wxString question =
        localized(u"CMultiformatConvertStatusPage.ConfirmMainMenu",
                  u"If you proceed you will lose all changes.\nGo back to the main menu?");
    // Any answer but Yes leaves the run untouched; it goes on while the question is open.
    if (App().ShowMessageNoCaption(question, CKelvadApp::kMbYesNo | CKelvadApp::kMbIconQuestion) !=
        CKelvadApp::kIdYes) {
        return;
    }
    {
        // Set before the wait begins, since the worker ends early only after seeing it.
        std::lock_guard guard(m_lock);
        m_cancelRequested = true;
    }
    if (IsWorkerRunning()) {
        // The worker ends once the converter has seen the cancel; the program's windows keep
        // painting meanwhile, and its result waits until the wait is over.
        m_waitingForWorker = true;
        CPleaseWait wait(localized(u"CMultiformatConvertStatusPage.Cancelling", u"Please wait..."),
                         kCancelWaitDelayMs, 0, -1, true, GetHost());
        // Messages are still handled during the wait, so kConversionDone can arrive inside this
        // call. m_waitingForWorker makes OnConversionDone store the result instead of changing
        // pages under the wait window.
        wait.Run([this] { WaitForWorker(); });
        m_waitingForWorker = false;
    }
    StopAnimation();
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->OnProgress(0, multiformatmsg::kProgressKind, 0);
    }
    // The stored result is emptied before it is used, so it is handled once. OnConversionDone then
    // finds the cancel flag set and starts a new project. In the other branch the result was
    // handled before the flag was set; m_active tells whether the page is still shown, as a
    // successful run may have moved on.
    if (m_pendingResult) {
        OnConversionDone(*std::exchange(m_pendingResult, std::nullopt));
    } else if (m_done && m_active) {
        // The run had ended while the question was open.
        App().OnNewProjectCommand();
    }
}

void CMultiformatConvertStatusPage::OnConversionDone(bool success) {
    if (m_waitingForWorker) {
        m_pendingResult = success;
        return;
    }
    // Joins the worker even if the page has been left. After this, m_lastError can be read without
    // a lock.
    WaitForWorker();
    if (!m_active) {
        return;
    }
    CMainDlg* const host = GetHost();
    if (host != nullptr) {
        host->EnableMenu(true);
        host->ResetPageButtonTexts();
        host->SetButtonFlags(wizard::kBack, false);
        SetButtonText(wizard::kBack, wxString());
        host->UpdateButtons();
    }
    m_done = true;
    m_failed = !success;
    UpdateAnimation();
    if (GetMinimizeButton() != nullptr) {
        GetMinimizeButton()->Hide();
    }
    // Tested before the result: when the cancel comes too late to stop the last file, the run
    // reports success, yet the user has still asked to leave.
    if (IsCancelRequested()) {
        App().OnNewProjectCommand();
    } else if (success) {
        GetProgressBar()->SetPos(100);
        SetDescription(pagetexts::expanded(App(), u"CMultiformatConvertStatusPage.Success",
                                           u"Files successfully converted!"));
        SetPageTitle(wxString());
        ShowProgress(false);
        // Comes after the texts are set, because it takes the wizard away from this page.
        if (host != nullptr) {
            host->GoNext();
        }
    } else {
        GetProgressBar()->SetPos(0);
        wxString text = pagetexts::expanded(App(), u"CMultiformatConvertStatusPage.Failed",
                                            u"Converting error.");
        // A known reason follows the general text after an empty line.
        if (!m_lastError.empty()) {
            text += wxS("\n\n");
            text += wxutil::toWxString(pagetexts::str(m_lastError));
        }
        SetDescription(text);
        ShowProgress(false);
    }
    RecalcLayout();
}

void CMultiformatConvertStatusPage::UpdateAnimation() {
    CAnimation* const animation = GetAnimation();
    if (animation == nullptr) {
        return;
    }
    animation->Stop();
    // The old frames are removed first. After a successful run neither branch below applies, so
    // the animation stays empty.
    animation->SetFrames({});
    if (!m_done) {
        animation->SetFrames(ConversionFrames());
    } else if (m_failed) {
        animation->SetFrames(FailureFrames());
    }
    animation->Start();
}

bool CMultiformatConvertStatusPage::OnLeavePage(bool forward) {
    // A result that arrives later then merely joins the worker and leaves the controls and the
    // wizard alone.
    m_active = false;
    StopAnimation();
    return CConvertStatusPage::OnLeavePage(forward);
}

void CMultiformatConvertStatusPage::LoadSkinImages() {
    CConvertStatusPage::LoadSkinImages();
    // Run after the base has loaded its images, so that the animation again shows the frames for
    // the present state of the run.
    UpdateAnimation();
}
