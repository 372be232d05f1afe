/*
 * Finds a leftover save in the autosave folder, asks the user about it and, on Yes, opens a copy
 * of it. offerAutosaveRestore drives the run: findAutosaveFile supplies the path, name and write
 * time, fileTimeOf puts that time on the 1601 scale and localized fetches the texts. Nothing is
 * asked when the folder name is empty or no file is found. The folder is cleared on two paths
 * only, after a refusal and after a finished copy.
 */
#include "kelvad/mainwnd/AutosaveOffer.h"

#include <chrono>
#include <filesystem>

#include <wx/string.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/util/FileHelpers.h"
#include "kelvad/util/FormatHelpers.h"
#include "vanto/core/URI.h"
#include "wxutil/WxText.h"

namespace {

namespace fs = std::filesystem;

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kEpochOffsetSeconds = 11644473600;
// The path manager's user-data folder.
constexpr unsigned kUserDataFolder = 10;

// Dividing nanoseconds by 100 drops the rest, so 250 ns give 2 ticks. The offset is added in the
// same unit: one second after the start of 1970 is 10000000 ticks and returns 116444736010000000.
std::uint64_t fileTimeOf(const fs::file_time_type& time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    const auto ticks =
        std::chrono::duration_cast<std::chrono::nanoseconds>(system.time_since_epoch()).count() /
        100;
    return static_cast<std::uint64_t>(ticks + kEpochOffsetSeconds * 10'000'000);
}

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

}  // namespace

std::optional<SAutosaveFile> findAutosaveFile(const std::string& folder) {
    std::error_code error;
    // A missing or unreadable folder sets error in the constructor, so the body never runs.
    // Directory order is unspecified, so with several files any of them may be the one returned.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_directory(error)) {
            continue;
        }
        const fs::file_time_type written = entry->last_write_time(error);
        // A file whose time cannot be read is passed over; a successful increment resets error, so
        // the search goes on.
        if (error) {
            continue;
        }
        return SAutosaveFile{entry->path().string(), entry->path().filename().string(),
                             fileTimeOf(written)};
    }
    return std::nullopt;
}

void offerAutosaveRestore(CKelvadApp& app) {
    const std::string folder = app.GetAutoSaveFolder();
    if (folder.empty()) {
        return;
    }
    const std::optional<SAutosaveFile> file = findAutosaveFile(folder);
    if (!file) {
        return;
    }
    // The user reads the time of the save on the clock of the wall.
    const std::u16string when = formatTimestamp(STimeValue{0, file->lastWrite * 100});
    wxString text = localized(u"Lumrav.Mainwindow.Autosavefound.Message",
                              u"An autosave file was found. Would you like to restore your last "
                              u"session?\n\n Timestamp of autosave file: %DATE%");
    text.Replace("%DATE%", wxutil::toWxString(vanto::String(when.c_str())));
    const wxString caption = localized(u"CMainDlg.Autosavefound.Title", u"Autosave file found");
    // Any answer but Yes discards the save, not just No.
    if (app.ShowMessage(text, caption, CKelvadApp::kMbYesNo | CKelvadApp::kMbIconQuestion) !=
        CKelvadApp::kIdYes) {
        app.ClearAutoSaveFolder();
        return;
    }
    std::string target = app.GetFolder(0, kUserDataFolder).toStdString();
    if (!target.empty() && target.back() != '/') {
        target += '/';
    }
    target += file->name;
    const bool copied =
        !target.empty() &&
        copyFileIfExists(*vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(file->path)),
                         *vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(target)), true);
    if (!copied) {
        // The autosave folder holds the only copy: it stays for the next start.
        app.GetSessionReport().AddError("could not copy the autosave file to: " + target);
        wxString failed = localized(u"CMainDlg.AutosaveCopyFailed",
                                    u"The autosave file could not be restored. It is kept for "
                                    u"the next start:\n%FILE%");
        failed.Replace("%FILE%", wxString::FromUTF8(file->path));
        app.ShowMessageNoCaption(failed, CKelvadApp::kMbIconError);
        return;
    }
    app.ClearAutoSaveFolder();
    // What opens is the copy in the user-data folder, so clearing the autosave folder first does
    // not take the project away.
    app.OpenProjectFile(target);
}
