#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "vorx/Interface.h"
#include "vorx/Project.h"

// A task request: the project type a task command starts, its start parameter (1 new, 2
// continue an existing disc, 0 build the flow without entering it; 0 in a pending request means
// none is pending), the feature key that names the task ("tw.mainmenu." and its area and task
// words; empty for none) and the info value the module-hosted types read.
struct STaskRequest {
    std::int32_t type = -1;
    std::int32_t param = 0;
    std::u16string featureKey;
    std::int32_t info = 0;

    bool operator==(const STaskRequest&) const = default;
};

// Start modes of the open project.
inline constexpr std::int32_t kStartModeNone = 0;
inline constexpr std::int32_t kStartModeNew = 1;
inline constexpr std::int32_t kStartModeContinue = 2;

// The state of the current project that the application object keeps between a start and the
// next close: flags the pages read, the engine objects of the project (one reference each) and
// the page indices the flow recorded. The values here are those after a close. GUI thread only.
struct SProjectState {
    std::int32_t startMode = kStartModeNone;
    bool modified = false;
    // The next started project is written to an image file; the current one is.
    bool writeToImagePending = false;
    bool writeToImage = false;
    // The project was started to be written to an image file (else a page chose the file).
    bool startedToImage = false;
    bool restoring = false;
    // The project is written into a folder (a backup's part files), not onto a disc.
    bool writingToFolder = false;
    // The engine project came from a file.
    bool loaded = false;
    bool fresh = true;
    bool engineProjectCreated = false;
    bool backup = false;
    // The erase pages run (set by the erase flow).
    bool eraseMode = false;
    // Multi-disc counters: total, current, next.
    std::int32_t discTotal = 1;
    std::int32_t discCurrent = 0;
    std::int32_t discNext = 1;
    // Copies of the job written so far.
    std::int32_t copiesWritten = 0;
    // Two counters of the current write run, cleared when a volume is prepared.
    std::int32_t runCounter1 = 0;
    std::int32_t runCounter2 = 0;
    // The project's file or folder ("/"-separated); empty when never saved.
    std::string projectFile;
    vorx::Ref<vorx::IProject> engineProject;
    vorx::Ref<vorx::IInterface> volume;
    vorx::Ref<vorx::IInterface> writeBuffer;
    vorx::Ref<vorx::IInterface> nodeStateManager;
    vorx::Ref<vorx::IInterface> imageCreator;
    vorx::Ref<vorx::IInterface> copyJob;
    // Main window indices the flow recorded: its start page, the first page of the flow (where
    // "restart" goes back to) and the page "same project" returns to (-1 none).
    int startPageIndex = 0;
    int firstFlowPage = 1;
    int sameProjectPage = -1;
    // The text the insert pages show for an empty medium.
    std::u16string defaultInsertMessage;
    // A map the project's pages keep (node states of the command-line targets).
    std::map<std::u16string, std::int32_t> perProjectMap;
};
