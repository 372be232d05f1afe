/*
 * Shows the progress of the audio conversion and moves the wizard on when it ends.
 * onFileStateChanged only queues a report under m_lock and posts a window message;
 * onFileStateMessage then takes one report per message and updates the display or finishes.
 * onBeforeShow registers the page with the converter, onShown lets reports in by setting m_active,
 * and onHide undoes both. At the end the failed files are removed if the user agrees, and the
 * wizard goes to the next page, or back if no usable selection is left.
 */
#include "kelvad/carwizard/ConvertPage.h"

#include "cwz/Wizard.h"
#include "cwz/data/WizardData.h"
#include "kelvad/animation/Animation.h"
#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/PageTexts.h"
#include "kelvad/util/FormatHelpers.h"
#include "wxutil/WxText.h"

namespace cd = cwz::data;

namespace {

// The application's message boxes: Win32 styles and answers.
constexpr std::uint32_t kMbYesNo = 0x4;
constexpr std::uint32_t kMbIconError = 0x10;
constexpr std::uint32_t kMbIconQuestion = 0x20;
constexpr int kIdYes = 6;
constexpr std::int32_t kProgressKind = 5;

wxString text(const char16_t* key, const char16_t* english) {
    return pagetexts::localized(key, english);
}

}  // namespace

// Without a converter argument, as in CCarwizardManager::CreatePages, the page takes the one from
// getAudioConverter().
CCarwizardConvertPage::CCarwizardConvertPage(CKelvadApp& app,
                                             vanto::P<cd::CAudioConverter> converter)
    : TCarwizardHostedPage<CConvertStatusPage>(app),
      m_converter(converter ? std::move(converter) : cd::getAudioConverter()) {}

// The converter may outlive the page, so the page takes itself off the listener list here in case
// onHide has not run.
CCarwizardConvertPage::~CCarwizardConvertPage() {
    m_converter->removeListener(this);
}

// If the base page refuses, the method returns before the main window is restricted or the
// wizard's page entered.
bool CCarwizardConvertPage::OnActivatePage(bool forward) {
    if (!CConvertStatusPage::OnActivatePage(forward)) {
        return false;
    }
    restrictMainWindow(false, false);
    if (!EnterHost(forward)) {
        return false;
    }
    SetDescription(
        pagetexts::expanded(App(), u"CCarwizardConvertPage.Desc.Basic", u"Converting files..."));
    StartConvertAnimation();
    return true;
}

bool CCarwizardConvertPage::OnLeavePage(bool forward) {
    if (!CConvertStatusPage::OnLeavePage(forward)) {
        return false;
    }
    restrictMainWindow(true, true);
    return LeaveHost(forward);
}

void CCarwizardConvertPage::StartConvertAnimation() {
    StopAnimation();
    if (CAnimation* const animation = GetAnimation()) {
        animation->SetFrames(ConversionFrames());
        animation->Start();
    }
}

// Called with false, false on entry and true, true on leaving. Next is disabled both times,
// because the page moves on by itself through goNext(). The wizard's enableBack comes after the
// window's EnableButton, so backEnabled is the last value set.
void CCarwizardConvertPage::restrictMainWindow(bool menuEnabled, bool backEnabled) {
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->EnableMenu(menuEnabled);
        host->SetVisibleButtons(wizard::kBack);
        host->EnableButton(wizard::kBack, true);
    }
    if (cwz::IWizard* const wizard = getWizard()) {
        wizard->enableBack(backEnabled);
        wizard->enableNext(false);
    }
}

// -- The wizard's page ----------------------------------------------------------------------

void CCarwizardConvertPage::load(cd::CWizardData& data) {
    m_volumeRoot = data.getVolume();
    // Stays 0 when the data has no drive or the drive has no limits; canLeave then refuses any
    // selection that contains bytes.
    m_capacityLimit = 0;
    if (const vanto::P<cd::IMediumDrive> drive = data.getDrive()) {
        if (const vanto::P<cd::IFilesystemLimits> limits = drive->getLimits()) {
            m_capacityLimit = limits->getFilesystemSettings().maxCapacity;
        }
    }
}

void CCarwizardConvertPage::onBeforeShow() {
    if (cwz::IWizard* const wizard = getWizard()) {
        wizard->enableMenu(false);
    }
    // Reports that arrive between this call and onShown are dropped because m_active is still
    // false. The notify call in onShown makes up for them by starting a new completion check.
    m_converter->addListener(this);
}

void CCarwizardConvertPage::onShown() {
    {
        const std::lock_guard lock(m_lock);
        m_active = true;
    }
    SetDescription(
        pagetexts::expanded(App(), u"CCarwizardConvertPage.Desc.Basic", u"Converting files..."));
    // The completion check runs at once, also when every file was converted before.
    m_converter->notify(vanto::String(), cd::kAudioConverted, nullptr);
}

void CCarwizardConvertPage::onHide() {
    {
        // With m_active off and the queue empty, a late report is ignored and an already posted
        // message finds nothing to do. The lock is released before the converter is called, since
        // the converter holds its own lock while it reports.
        const std::lock_guard lock(m_lock);
        m_active = false;
        m_reports.clear();
    }
    m_converter->removeListener(this);
}

void CCarwizardConvertPage::onFileStateChanged(const vanto::String& fileName, std::int32_t state,
                                               std::int32_t remaining,
                                               cd::CVolumeAudioFile* /*file*/) {
    {
        const std::lock_guard lock(m_lock);
        if (!m_active) {
            return;
        }
        m_reports.push_back({wxutil::toWxString(fileName), state, remaining});
    }
    // The message carries no data; the report waits in the queue. Each queued report has its own
    // message, so the handler takes one from the front each time.
    postWindowMessage({this, kMsgFileState}, 0, 0);
}

bool CCarwizardConvertPage::OnPageMessage(std::uint32_t message, std::int32_t wParam,
                                          std::int64_t lParam) {
    if (message == kMsgProgress) {
        // With wParam 8, or without a progress bar, the message still counts as handled but moves
        // nothing.
        if (wParam != 8 && GetProgressBar() != nullptr) {
            GetProgressBar()->SetPos(static_cast<int>(lParam));
        }
        return true;
    }
    if (message == kMsgFileState) {
        onFileStateMessage();
        return true;
    }
    return false;
}

// Finished means that the converter is idle and every file is either converted or failed. Of 10
// files, 7 converted and 2 failed is not the end, but 7 and 3 is. An empty volume is finished as
// soon as the converter is idle, and without a volume idleness alone decides.
bool CCarwizardConvertPage::isConversionFinished() {
    if (!m_volumeRoot) {
        return m_converter->isIdle();
    }
    return m_converter->isIdle() && m_volumeRoot->countAudioFiles(cd::kAudioConverted) +
                                            m_volumeRoot->countAudioFiles(cd::kAudioFailed) ==
                                        m_volumeRoot->countAudioFiles();
}

void CCarwizardConvertPage::reportProgress(std::int32_t percent) {
    if (const vorx::Ref<CFeedback_Impl> sink = App().GetFeedback()) {
        sink->OnProgress(0, kProgressKind, percent);
    }
}

void CCarwizardConvertPage::setWorkingDescription(const wxString& fileName) {
    wxString description = pagetexts::expanded(App(), u"cwz.CConverterDummyPage.WorkingOnFile",
                                               u"Working on file : %FILENAME%");
    description.Replace("%FILENAME%", fileName);
    SetDescription(description);
}

void CCarwizardConvertPage::onFileStateMessage() {
    SFileState report;
    {
        const std::lock_guard lock(m_lock);
        // A message can still arrive after onHide, or after the end was handled, and then finds
        // the queue closed or empty.
        if (!m_active || m_reports.empty()) {
            return;
        }
        report = m_reports.front();
        m_reports.pop_front();
    }
    // The converter is asked without the page's lock: it reports under its own.
    if (isConversionFinished()) {
        {
            const std::lock_guard lock(m_lock);
            // The move on happens once; later reports of the same end are dropped.
            m_active = false;
            m_reports.clear();
        }
        reportProgress(100);
        // This can open a message box, and further file messages may be delivered while it is up.
        // They return at once because m_active is already false, so the wizard moves only once.
        const bool usable = cleanUpFailedFiles(false);
        if (cwz::IWizard* const wizard = getWizard()) {
            if (usable) {
                wizard->goNext();
            } else {
                wizard->goBack();
            }
        }
        return;
    }
    if (m_volumeRoot) {
        // With 8 files and 2 remaining this gives 75. With 3 files and 1 remaining, 66.67 is cut
        // to 66. No files gives 0 instead of a division by zero.
        const double files = static_cast<double>(m_volumeRoot->countAudioFiles());
        const double percent = files > 0 ? (files - report.remaining) / files * 100.0 : 0.0;
        reportProgress(static_cast<std::int32_t>(percent));
        if (!report.fileName.empty()) {
            setWorkingDescription(report.fileName);
        }
    }
}

bool CCarwizardConvertPage::cleanUpFailedFiles(bool quiet) {
    if (!m_volumeRoot) {
        return false;
    }
    // Asks again for as long as unusable files remain after a removal. In quiet mode, or on any
    // answer but yes, the files stay and the result is false.
    while (!m_volumeRoot->allFilesUsable()) {
        if (quiet) {
            return false;
        }
        const int answer = App().ShowMessage(
            text(u"cwz.CProgressPage.AudioFileErrorsFound",
                 u"One or more files are in an error state.\nShould these files be deleted?"),
            text(u"cwz.CWizardPage.Error", u"Error"), kMbYesNo | kMbIconError);
        if (answer != kIdYes) {
            return false;
        }
        m_volumeRoot->removeFailedFiles();
    }
    // The removal may have emptied the selection: if all 3 files failed and were deleted, the
    // result is false and onFileStateMessage goes back.
    if (m_volumeRoot->countAudioFiles() > 0) {
        return true;
    }
    if (!quiet) {
        App().ShowMessage(text(u"cwz.CProgressPage.NoFilesLeft",
                               u"No files left after clean up.\nPlease add files to your "
                               u"selection."),
                          text(u"cwz.CWizardPage.Error", u"Error"), kMbIconError);
    }
    return false;
}

// Going back is allowed at any time. Going forward needs a finished conversion, usable files and
// enough capacity, checked in that order; quiet holds back the messages but does not change the
// result.
bool CCarwizardConvertPage::canLeave(cd::CWizardData& /*data*/, bool backward, bool quiet) {
    if (backward) {
        return true;
    }
    if (!isConversionFinished()) {
        if (!quiet) {
            App().ShowMessage(text(u"cwz.CConverterDummyPage.NotFinished",
                                   u"Please wait until all files are checked and converted."),
                              wxString(), kMbIconError);
        }
        return false;
    }
    // This also returns false when there is no volume, which is what makes the use of m_volumeRoot
    // below valid.
    if (!cleanUpFailedFiles(quiet)) {
        return false;
    }
    const std::uint64_t total = m_volumeRoot->getTotalBytes();
    // A total equal to the limit still fits. With a limit of 700 and a total of 750, the message
    // names 700 as the limit and 50 as the amount to remove.
    if (total <= m_capacityLimit) {
        return true;
    }
    if (!quiet) {
        wxString message = text(u"cwz.CFilesFolderPage.MediaCapacityError",
                                u"Media capacity of %LIMIT% reached.\nPlease remove at least "
                                u"%VALUE%.");
        message.Replace("%LIMIT%", wxutil::toWxString(
                                       formatSize(static_cast<std::int64_t>(m_capacityLimit), 1)));
        message.Replace("%VALUE%", wxutil::toWxString(formatSize(
                                       static_cast<std::int64_t>(total - m_capacityLimit), 1)));
        App().ShowMessage(message, text(u"cwz.CWizardPage.Error", u"Error"), kMbIconError);
    }
    return false;
}

// A finished conversion can be left without a question. Otherwise a yes also sends the wizard back
// one page, and any other answer keeps the page open.
bool CCarwizardConvertPage::canCancel() {
    if (isConversionFinished()) {
        return true;
    }
    const int answer = App().ShowMessage(
        text(u"cwz.CConverterDummyPage.AskReallyAbort",
             u"Do you really want to abort the conversion process?"),
        text(u"cwz.CWizardPage.Question", u"Question"), kMbYesNo | kMbIconQuestion);
    if (answer != kIdYes) {
        return false;
    }
    if (cwz::IWizard* const wizard = getWizard()) {
        wizard->goBack();
    }
    return true;
}
