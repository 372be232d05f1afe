#pragma once
// The offer, once per run after the main window was shown, to restore the project that an
// earlier run saved into the autosave folder and did not get to clear (a crash).

#include <cstdint>
#include <optional>
#include <string>

class CKelvadApp;

struct SAutosaveFile {
    std::string path;
    std::string name;
    // The last write, 100-ns units since 1601-01-01 00:00 UTC.
    std::uint64_t lastWrite = 0;
};

// The first entry of the folder that is not a folder itself; none in an empty or missing
// folder.
std::optional<SAutosaveFile> findAutosaveFile(const std::string& folder);

// Asks whether to restore the autosaved project. Yes copies it into the user-data folder,
// clears the autosave folder once the copy is made and opens the copy; a copy that fails is
// reported and the autosave folder keeps the file. No clears the folder.
void offerAutosaveRestore(CKelvadApp& app);
