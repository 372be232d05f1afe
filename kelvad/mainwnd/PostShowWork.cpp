/*
 * Does the work that waits until the main window is visible: first-start settings, the
 * installation check, warnings about screen and sound, drive and crash reports, the file cache and
 * the autosave offer. Run drives it all in a fixed order, and all but its first steps happen once
 * per object. The facts measured during the start decide which questions appear, while profile
 * entries keep the hardware questions from coming back. The steps share the application and the
 * window interface, through which they can also end the main window.
 */
#include "kelvad/mainwnd/PostShowWork.h"

#include <cmath>
#include <filesystem>
#include <string_view>

#include <wx/app.h>

#include "authed/data/FilecacheManager.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/dialogs/DontShowAgainDlgSmall.h"
#include "kelvad/dialogs/ProblemFilters.h"
#include "kelvad/mainwnd/AutosaveOffer.h"
#include "kelvad/mainwnd/GadgetTexts.h"
#include "kelvad/mainwnd/VirtualDriveCheck.h"
#include "vanto/core/Exception.h"
#include "vanto/core/SystemInformation.h"
#include "wxutil/WxText.h"

namespace {

constexpr std::uint32_t kFeatureSoundFiles = 28;
constexpr int kEndExit = 1009;
// Five minutes; the comparison is strict, so exactly 300000 ms is not yet too long.
constexpr std::uint32_t kDetectionTooLongMs = 300000;
constexpr char16_t kGeneral[] = u"General";

vanto::String localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return wxutil::fromWxString(text);
}

// The text of the key with the application's placeholders filled in.
wxString expanded(CKelvadApp& app, const char16_t* key, const char16_t* english) {
    return wxutil::toWxString(app.ExpandString(localized(key, english)));
}

// Replaces each occurrence and searches on behind the inserted value, so a value containing the
// placeholder is not expanded again. The placeholder must not be empty, since an empty one would
// be found without end. A text without the placeholder comes back unchanged.
std::u16string replaced(std::u16string text, std::u16string_view placeholder,
                        const std::u16string& value) {
    for (std::size_t at = text.find(placeholder); at != std::u16string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

std::u16string decimal(std::int64_t value) {
    return vanto::String::fromUTF8Bytes(std::to_string(value)).toStdU16String();
}

// Anything but Yes counts as a refusal, including a box closed in another way.
bool ask(CKelvadApp& app, const char16_t* key, const char16_t* english) {
    return app.ShowMessageNoCaption(expanded(app, key, english),
                                    CKelvadApp::kMbYesNo | CKelvadApp::kMbIconQuestion) ==
           CKelvadApp::kIdYes;
}

}  // namespace

// Maps an enumeration result to a log reason and a problem guide topic. The reasons start with a
// blank because they are appended straight after a colon. Result 2 gives topic 1 for an
// administrator and topic 2 otherwise; an unlisted result gives topic 5. Zero means no problem and
// is sorted out by the caller.
SEnumerationProblem enumerationProblem(std::int32_t result, bool administrator) {
    switch (result) {
        case 1:
            return {" no drives in system", 0};
        case 2:
        case 3:
            return administrator ? SEnumerationProblem{" not enough rights - user is admin", 1}
                                 : SEnumerationProblem{" not enough rights - user is not admin", 2};
        case 4:
        case 5:
            return {" 1381 TOO_MANY_SECRETS", 3};
        case 6:
        case 7:
            return {" blocked by other program", 4};
        default:
            return {" other error", 5};
    }
}

void handleFirstStart(CKelvadApp& app) {
    if (app.GetProfileInt(kGeneral, u"firstStart", 1) == 0) {
        return;
    }
    // Cleared before the sound check, so the first start is over even when no audio device is
    // found and the sound stays unset. A missing entry reads as 1 and counts as a first start.
    app.WriteProfileInt(kGeneral, u"firstStart", 0);
    if (app.IsFeatureEnabled(kFeatureSoundFiles) && app.CheckAudioDevice(true)) {
        app.SetSoundAfterBurn(false, app.GetFolder(0, 22));
    }
}

CPostShowWork::CPostShowWork(CKelvadApp& app, IPostShowWindow& window, SStartFacts facts)
    : m_app(app), m_window(window), m_facts(facts) {}

// May be called repeatedly: the first-start check, the page notification and the idle wake-up run
// each time, the rest only on the first call.
void CPostShowWork::Run() {
    handleFirstStart(m_app);
    m_window.NotifyPageShown();
    // The modal loop's idle work starts again: held application messages go out.
    wxWakeUpIdle();
    if (m_done) {
        return;
    }
    // Set before any message appears, so a further call made while a dialog is open stops at the
    // check above.
    m_done = true;
    // The AutoPlay handlers are named by the application each time its main window shows.
    writeGadgetTexts(m_app);
    if (!CheckInstallation()) {
        return;
    }
    if (!m_app.RunInternetStartup(m_window.GetWindow())) {
        m_window.EndMainWindow(kEndExit);
    }
    m_window.UpdateNoticeCount();
    if (m_facts.smallScreen) {
        WarnAboutResolution();
    }
    WarnAboutAudioDevice();
    checkProblemFilters();
    checkVirtualDrives(m_app);
    if (m_facts.driveEnumerationResult != 0) {
        ReportDriveProblem();
    }
    // The hardware questions are asked first, because a report accepted there suppresses the crash
    // question in the same start.
    CheckLastCrash(AskForHardwareReports());
    PrepareFileCache();
    offerAutosaveRestore(m_app);
    m_window.RestartAutosaveTimer();
}

// The folder is required only when the sound feature is enabled and an audio device is present;
// otherwise the installation passes unchecked.
bool CPostShowWork::CheckInstallation() {
    if (!m_app.IsFeatureEnabled(kFeatureSoundFiles) || !m_app.CheckAudioDevice(true)) {
        return true;
    }
    std::error_code error;
    const std::filesystem::path folder = MultimediaFolder();
    // A failing is_empty answers false, which would look like a filled folder, so the error code
    // is tested after it. A missing, empty or unreadable folder thus leads to the message.
    if (std::filesystem::is_directory(folder, error) && !std::filesystem::is_empty(folder, error) &&
        !error) {
        return true;
    }
    wxString text;
    wxutil::lookupWxText(text, vanto::String(u"CKelvadApp.WrongInstallation"),
                         vanto::String(u"The program was not installed correctly, please "
                                       u"reinstall it."));
    m_app.ShowMessageNoCaption(text + "\nMissing multimediafiles", CKelvadApp::kMbIconError);
    m_window.EndMainWindow(kEndExit);
    // The window closes: no start-up question may follow the message.
    return false;
}

std::string CPostShowWork::MultimediaFolder() {
    // The path manager names the program's sound in that folder.
    return std::filesystem::path(m_app.GetFolder(0, 22).toStdString()).parent_path().string();
}

void CPostShowWork::ShowWarning(const std::u16string& entry, const std::u16string& caption,
                                const std::u16string& text, int kind) {
    CDontShowAgainDlgSmall dialog(nullptr, kGeneral, entry, caption, text, kind);
    dialog.DoModalRemembered(false);
}

// Works out the smallest resolution from the DPI, so that it grows with the display scaling: 96
// DPI gives 1024 x 768. When the DPI cannot be read, 96 stays in use.
void CPostShowWork::WarnAboutResolution() {
    std::int32_t dpi = 96;
    try {
        dpi = vanto::getSystemInformation()->getMonitorDpi(0);
    } catch (const vanto::CException&) {
    }
    const auto xres = static_cast<std::int64_t>(std::floor(dpi * 10.666666666666666));
    const auto yres = static_cast<std::int64_t>(std::floor(dpi * 8.0));
    std::u16string text =
        m_app
            .ExpandString(localized(u"CMainDlg.MonitorResolutionTooLow.Error",
                                    u"%APPNAME% requires a mininum resolution of %XRES% x "
                                    u"%YRES% for your current display. Please adjust your "
                                    u"screen settings to avoid display issues."))
            .toStdU16String();
    // The numbers are filled in here, after the application's own placeholders. The English text
    // has no %DPISCALE%, so that replacement matters only for a translation that uses it.
    text = replaced(text, u"%XRES%", decimal(xres));
    text = replaced(text, u"%YRES%", decimal(yres));
    text = replaced(text, u"%DPISCALE%", decimal(dpi));
    ShowWarning(u"Resolution", m_app.ExpandString(vanto::String(u"%APPNAME%")).toStdU16String(),
                text, 2);
}

// Silent when the program has no audio features or a device is present. The wording depends on
// whether the video request was replaced: one text says that this module is disabled, the other
// that some modules are.
void CPostShowWork::WarnAboutAudioDevice() {
    if (!m_app.HasAudioFeatures() || m_app.CheckAudioDevice(true)) {
        return;
    }
    const vanto::String text =
        m_app.IsVideoRequestReplaced()
            ? localized(u"CKelvadApp.NoAudioDevice",
                        u"No audio device found in system.\nThis module is disabled.")
            : localized(u"CMainDlg.NoAudioDevice",
                        u"No audio device found in system.\nYou can use %APPNAME%, but some "
                        u"modules are disabled.");
    ShowWarning(u"NoAudioDeviceStart",
                m_app.ExpandString(vanto::String(u"%APPNAME%")).toStdU16String(),
                m_app.ExpandString(text).toStdU16String(), 3);
}

// The user sees the message first and then the guide topic that fits the result; the reason goes
// to the session report. As the administrator flag is passed as false, results 2 and 3 lead to
// topic 2.
void CPostShowWork::ReportDriveProblem() {
    m_app.ShowMessageNoCaption(
        expanded(m_app, u"EnumDrives.Problemfound",
                 u"No %IMPORTANTDTCS% drive found. Press Ok for further informations."),
        CKelvadApp::kMbIconWarning);
    // Drive access here rests on the device nodes' permissions, not on an administrator.
    const SEnumerationProblem problem = enumerationProblem(m_facts.driveEnumerationResult, false);
    m_app.ShowProblemGuideTopic(problem.topic);
    m_app.GetSessionReport().AddLog(std::string("no drives found by enumeration:") +
                                    problem.reason);
}

// Returns true when the user agreed to a report, so that the caller can skip the crash question.
// Without an internet helper reports count as offered; with one, its menu must contain the report
// item. Each question clears its profile entry before it is asked, so it appears once whatever the
// answer.
bool CPostShowWork::AskForHardwareReports() {
    CZubInetHelper* const helper = m_app.GetInetHelper();
    const bool reportsOffered =
        helper == nullptr || helper->hasMenuItem(CZubInetHelper::kProblemReportItem);
    if (!reportsOffered) {
        return false;
    }
    bool reportSent = false;
    if (m_app.GetProfileInt(kGeneral, u"NoDatabaseReport", 1) != 0 &&
        m_facts.driverDatabaseEntries < 1) {
        m_app.GetSessionReport().AddLog("no driverdatabase installed.");
        m_app.WriteProfileInt(kGeneral, u"NoDatabaseReport", 0);
        if (ask(m_app, u"EnumDrives.NoDatabase",
                u"The driver database is missing on your system. Do you want to send a Problem "
                u"report?")) {
            m_app.OfferProblemReport(true, false, false, false, u"no driver database installed",
                                     u"Hardware Report %APPNAME%");
            reportSent = true;
        }
    }
    // An accepted database report skips this question without clearing its entry, so a later slow
    // start can still ask it.
    if (m_app.GetProfileInt(kGeneral, u"EnumReport", 1) != 0 &&
        m_facts.driveDetectionMs > kDetectionTooLongMs && !reportSent) {
        m_app.GetSessionReport().AddLog("drives detection needed: " +
                                        std::to_string(m_facts.driveDetectionMs));
        m_app.WriteProfileInt(kGeneral, u"EnumReport", 0);
        if (ask(m_app, u"EnumDrives.LongTime",
                u"%APPNAME% needed a long time to detect your Hardware. Do you want to send a "
                u"Problem report?")) {
            m_app.OfferProblemReport(true, false, false, false, u"long hardware detection",
                                     u"Hardware Report %APPNAME%");
            reportSent = true;
        }
    }
    return reportSent;
}

// The root is set before the purge, so that the purge works on this run's folder. Without a folder
// the cache manager is left as it is.
void CPostShowWork::PrepareFileCache() {
    // The authoring module's scratch folders live below the run's temporary folder.
    const std::string folder = m_app.GetFolder(14, 21).toStdString();
    if (folder.empty()) {
        return;
    }
    const vanto::P<authed::CFilecacheManager>& cache = authed::getFilecacheManager();
    cache->setRoot(wxFileName::DirName(wxString::FromUTF8(folder)));
    cache->purge();
}

// Crash files are deleted after the question even when the user declines, so the same crash is not
// raised again. When a hardware report was just accepted, they are kept and the next start can ask
// about them. Old temporary logs are pruned in both cases, but not when there is no log manager or
// an earlier step throws.
void CPostShowWork::CheckLastCrash(bool reportSent) {
    try {
        const vanto::P<CLogFileManager>& logs = m_app.GetLogFileManager();
        if (!logs) {
            return;
        }
        if (logs->HasCrashFiles() && !reportSent) {
            if (ask(m_app, u"crashdetected",
                    u"%APPNAME% had a problem and crashed during the last session.\n\nTo help "
                    u"us dignose and fix the problem, you can send us a crash report.\n\nDo you "
                    u"want to send a problem report now?")) {
                m_app.OfferProblemReport(false, false, true, true, u"crash detected after restart",
                                         u"Crash Report %APPNAME%");
            }
            logs->DeleteCrashFiles();
        }
        logs->PruneTempLogs();
    } catch (...) {
        // The check is a courtesy: nothing it meets may stop the start.
    }
}
