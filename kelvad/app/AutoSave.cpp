// A copy of the open project written at a fixed interval into the autosave folder, so that the
// next start can offer it back after a crash.
#include <filesystem>
#include <mutex>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ProjectFileUrl.h"
#include "vanto/core/Exception.h"

namespace {

constexpr std::uint32_t kFeatureAutoSave = 61;
constexpr const char16_t* kGeneral = u"General";
constexpr const char16_t* kEnabledValue = u"AutoSaveEnabled";
// The double "l" at the end belongs to the stored key: with another spelling, an interval already
// saved in the profile would no longer be found and the default of 10 minutes would apply.
constexpr const char16_t* kIntervalValue = u"AutoSaveIntervall";
constexpr std::int32_t kDefaultMinutes = 10;
constexpr std::int32_t kMinMinutes = 1;
constexpr std::int32_t kMaxMinutes = 30;
// The path manager's autosave folder.
constexpr unsigned kAutoSaveFolder = 33;

// Brings an interval into the range 1 to 30: 0 becomes 1, 45 becomes 30. It is applied on writing
// and again on reading, so an out-of-range number in the profile does not reach the timer.
std::int32_t clampMinutes(std::int32_t minutes) {
    return std::clamp(minutes, kMinMinutes, kMaxMinutes);
}

}  // namespace

// Autosave is off until the profile says otherwise. A stored interval of 0 or less also switches
// it off, so the raw value is tested here: GetAutoSaveInterval would already have raised it to 1.
// SetAutoSave never stores such a value.
bool CKelvadApp::IsAutoSaveEnabled() const {
    if (!IsFeatureEnabled(kFeatureAutoSave)) {
        return false;
    }
    const std::int32_t minutes = GetProfileInt(kGeneral, kIntervalValue, kDefaultMinutes);
    return GetProfileInt(kGeneral, kEnabledValue, 0) != 0 && minutes > 0;
}

std::int32_t CKelvadApp::GetAutoSaveInterval() const {
    return clampMinutes(GetProfileInt(kGeneral, kIntervalValue, kDefaultMinutes));
}

void CKelvadApp::SetAutoSave(bool enabled, std::int32_t minutes) {
    if (!IsFeatureEnabled(kFeatureAutoSave)) {
        return;
    }
    WriteProfileInt(kGeneral, kEnabledValue, enabled ? 1 : 0);
    WriteProfileInt(kGeneral, kIntervalValue, clampMinutes(minutes));
}

// Does nothing while a timer is running, so repeated calls neither stack timers nor restart the
// current interval. A changed interval therefore takes effect only at the next start, after the
// running timer has been killed.
void CKelvadApp::StartAutoSaveTimer() {
    if (m_pageHost && IsFeatureEnabled(kFeatureAutoSave) && IsAutoSaveEnabled() &&
        !m_pageHost->IsAutoSaveTimerRunning()) {
        m_pageHost->StartAutoSaveTimer(GetAutoSaveInterval());
    }
}

// Returns true only when the tick was the autosave timer's own and has been handled; a foreign
// timer id gives false. An exception is reported and also gives false.
bool CKelvadApp::OnAutoSaveTimer(int timerId) {
    if (!m_pageHost) {
        return false;
    }
    try {
        if (!m_pageHost->IsAutoSaveTimerRunning() || timerId != m_pageHost->GetAutoSaveTimerId()) {
            return false;
        }
        // The timer is stopped first, so that no further tick falls due during a long save, and
        // because StartAutoSaveTimer refuses to start while one runs. The restart reads the
        // settings afresh, so the interval counts from the end of the save.
        m_pageHost->KillAutoSaveTimer();
        DoAutoSave();
        StartAutoSaveTimer();
        return true;
    } catch (const vanto::CException& error) {
        m_sessionReport.AddVantoException(error);
    } catch (const std::exception& error) {
        m_sessionReport.AddError(error.what());
    } catch (...) {
        m_sessionReport.AddError("error on onHandleAutoSaveTimer");
    }
    return false;
}

// The result ends in "/" so that callers can append a file name directly. It is empty when there
// is no path manager or it names no folder.
std::string CKelvadApp::GetAutoSaveFolder() {
    const std::u16string folder =
        m_pathManager ? m_pathManager->GetFolder(0, kAutoSaveFolder) : std::u16string();
    std::string path = vanto::String(folder.c_str()).toStdString();
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path;
}

void CKelvadApp::DoAutoSave() {
    // Held over the whole save, including the time in which the document manager carries the
    // autosave file's name instead of the project's own.
    const std::lock_guard lock(m_projectLock);
    try {
        m_sessionReport.AddLog("doing autosave");
        if (!m_pageHost) {
            m_sessionReport.AddError("error during autosave: could not get main dialog handle");
            return;
        }
        if (IMainPage* const page = m_pageHost->GetCurrentPage()) {
            // A page that does not allow saving now skips this round without an error;
            // OnAutoSaveTimer starts the timer again, so the next interval tries once more.
            if (!page->MaySave()) {
                return;
            }
            page->BeforeSave();
        }
        if (m_wxManager) {
            m_wxManager->SaveProject();
        }
        if (m_docManager) {
            // The clearing comes before the writing, as it removes everything in the folder and
            // would otherwise take the new copy with it.
            ClearAutoSaveFolder();
            const std::string ownPath = m_docManager->GetFileName();
            bool allFiles = true;
            const std::vector<kelvat::SFileType> types = m_docManager->GetFileTypes(&allFiles);
            const std::string extension = !types.empty() && !types.front().extensions.empty()
                                              ? types.front().extensions.front().toStdString()
                                              : std::string();
            const std::string target = GetAutoSaveFolder() + "autosave" + extension;
            m_sessionReport.AddLog("doing autosave to: " + target);
            // Save writes to the manager's current file name, so the name is swapped for the copy
            // and put back on success, failure and exception alike. If it stayed, the user's next
            // ordinary save would go to the autosave file.
            m_docManager->SetFileName(target);
            bool saved = false;
            try {
                saved = m_docManager->Save();
            } catch (...) {
                m_docManager->SetFileName(ownPath);
                throw;
            }
            m_docManager->SetFileName(ownPath);
            if (saved) {
                m_sessionReport.AddLog("autosave done");
            } else {
                m_sessionReport.AddError("error during autosave");
            }
        } else if (m_project.engineProject) {
            // Taken only without a document manager: the engine project is saved directly, under a
            // fixed extension and with the target given as a URL.
            ClearAutoSaveFolder();
            const std::string target = GetAutoSaveFolder() + "autosave.zubprj";
            m_sessionReport.AddLog("doing autosave to: " + target);
            if (SaveEngineProject(projectPathToUrl(target))) {
                m_sessionReport.AddLog("autosave done");
            } else {
                m_sessionReport.AddError("error during autosave");
            }
        }
    } catch (const vanto::CException& error) {
        m_sessionReport.AddVantoException(error);
    } catch (const std::exception& error) {
        m_sessionReport.AddError(error.what());
    } catch (...) {
        m_sessionReport.AddError("error on doAutoSaveTimer");
    }
}

// Returns 1 when the folder has been removed or there was none, 0 when its path is empty or the
// removal failed. The folder itself goes too, not just its contents. It takes no lock of its own;
// DoAutoSave calls it with the project lock held.
int CKelvadApp::ClearAutoSaveFolder() {
    try {
        const std::string folder = GetAutoSaveFolder();
        if (folder.empty()) {
            return 0;
        }
        std::error_code error;
        const std::filesystem::path path(folder);
        if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
            std::filesystem::remove_all(path, error);
            if (error) {
                m_sessionReport.AddError(error.message());
                return 0;
            }
        }
        return 1;
    } catch (const vanto::CException& error) {
        m_sessionReport.AddVantoException(error);
    } catch (const std::exception& error) {
        m_sessionReport.AddError(error.what());
    } catch (...) {
        m_sessionReport.AddError("error on clearAutoSaveFolder");
    }
    return 0;
}

// Reports success whatever the clearing returned, so a leftover autosave folder does not count as
// a failed step.
bool CKelvadApp::ClearAutoSaveFolderStep() {
    ClearAutoSaveFolder();
    return true;
}
