#pragma once
// What the tests of the audio-CD dialogs share: a playlist without sound, the application with
// the program's engine and skin, modal runs ended from inside their loop, clicks and the
// settings file read with sqlite3.

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/timer.h>

#include "kelvad/audiocd/Playlist.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/win32/Registry.h"

namespace audiocddialogtest {

// The playlist as the dialogs see it; the engine side stays out of it.
class CTestPlaylist final : public CPlaylist {
public:
    CTestPlaylist() : CPlaylist(false) {}
    vorx::Ref<vorx::ISoundStream> GetSoundStream(std::int32_t) override { return {}; }

    void Add(const std::u16string& title, double pause) {
        CEntry entry;
        entry.SetTitle(title);
        entry.SetSource(u"/music/" + title + u".flac");
        entry.SetLength(180000);
        entry.SetPause(pause);
        InsertEntry(entry, -1);
    }
    std::vector<double> Pauses() const {
        std::vector<double> pauses;
        for (std::int32_t i = 0; i < GetCount(); ++i) {
            pauses.push_back(GetEntry(i).GetPause());
        }
        return pauses;
    }
};

// This build's features with another one switched on.
inline CFeatureSet withFeature(std::uint32_t feature) {
    return CFeatureSet{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14,     15, 16,
                       17, 18, 20, 21, 22, 25, 30, 39, 40, 41, 42, 45, 47,     49, 52,
                       53, 54, 56, 60, 66, 68, 73, 75, 76, 78, 80, 84, feature};
}

// Runs show (the dialog's modal run) with the action inside its loop; a guard ends a loop
// that the action left running.
inline bool runModal(wxDialog& dialog, const std::function<bool()>& show,
                     std::function<void()> action) {
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        if (dialog.IsModal()) {
            ADD_FAILURE() << "the dialog was still open";
            dialog.EndModal(wxID_CANCEL);
        }
    });
    guard.StartOnce(20000);
    insertpagestest::whenInitialised(dialog, std::move(action));
    const bool result = show();
    guard.Stop();
    return result;
}

inline void click(wxButton& button) {
    wxCommandEvent event(wxEVT_BUTTON, button.GetId());
    event.SetEventObject(&button);
    button.GetEventHandler()->ProcessEvent(event);
}

// Output of a command.
inline std::string runCommand(const std::string& command) {
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) {
        out += buffer;
    }
    return out;
}

// The 4-byte integer "<section>/<name>" (section the key's own name) as the settings file
// holds it, hex digits least significant byte first; empty when absent. sqlite3 reads a copy of
// the file with its write-ahead log: when the last outside reader of the live file closes it,
// SQLite takes it for the last connection and removes the log under the running program.
inline std::string storedDword(const std::string& section, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path live = vanto::win32::userRegistryFile();
    const fs::path copy = fs::path(::testing::TempDir()) / "audiocd-dialogs-registry.sqlite";
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::remove(copy.string() + suffix, ignored);
    }
    fs::copy_file(live, copy);
    if (fs::exists(live.string() + "-wal")) {
        fs::copy_file(live.string() + "-wal", copy.string() + "-wal");
    }
    const std::string query =
        "SELECT hex(v.data) FROM registry_values v JOIN registry_keys k ON v.key = k.id"
        " WHERE k.name = '" +
        section + "' AND v.name = '" + name + "' AND v.type = 4;";
    std::string out = runCommand("sqlite3 '" + copy.string() + "' \"" + query + "\"");
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

}  // namespace audiocddialogtest
