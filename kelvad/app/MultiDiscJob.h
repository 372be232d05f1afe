#pragma once
// The texts and disc counters of jobs that write several discs, from what the application
// knows of the job.

#include <cstdint>
#include <functional>
#include <memory>

#include "kelvad/app/MultiDiscManager.h"
#include "kelvad/app/ProjectState.h"
#include "vanto/core/String.h"

// What the texts read of the application.
struct SMultiDiscView {
    std::int32_t projectType = -1;
    // The counters of the job (total, current index from 0, next number).
    const SProjectState* project = nullptr;
    // The job writes to an image file or to a folder.
    bool withoutDisc = false;
    // The disc type of the current drive's medium; -1 without one.
    std::int32_t mediumDiscType = -1;
    // The multi-disc manager of a project type (15 backup, 32 spanning, 33 mobile backup).
    std::function<std::shared_ptr<IMultiDiscManager>(std::int32_t)> managerOfType;
    // The application's placeholder expansion (hint -1).
    std::function<vanto::String(const vanto::String&)> expand;
};

// The status of the disc being written: the manager's for backups, spanning and mobile
// backups, none for restores, else "%MEDIUMTYPE% #%CURRENTNUMBER% of %TOTALNUMBER%".
vanto::String multiDiscCurrentStatus(const SMultiDiscView& view);
// The status, for backups followed by " - " and the estimate of the discs needed (not when
// the job writes no disc).
vanto::String multiDiscStatusText(const SMultiDiscView& view);
vanto::String multiDiscSuccessMessage(const SMultiDiscView& view);
// Empty for jobs other than backups and spanning (the caller shows its own).
vanto::String multiDiscFailedMessage(std::int32_t projectType);

// The counters for the next disc of a job without a manager: false when no disc follows.
bool advancePlainDisc(SProjectState& project);
// The counters for the next disc of a restore, whose reader answered next.
bool advanceRestoreDisc(SProjectState& project, std::int32_t next);
// The manager goes to its next-disc step: false when the job writes no disc (unless it writes
// each part into a file of its own, filePerPart) or the manager did not get there. On true the
// next disc number was counted up too.
bool advanceManagedDisc(IMultiDiscManager& manager, std::int32_t step, bool withoutDisc,
                        bool filePerPart, SProjectState& project);

// The file of part n (from 1) of a job that writes each part into a file of its own: " (#n)"
// put before the extension of the chosen file's name ("/x/Data.iso" -> "/x/Data (#2).iso"),
// at the end of a name without one.
vanto::String partFilePath(const vanto::String& chosen, std::int32_t part);
// The file the part is written to: partFilePath with the first counter from part on whose file
// does not exist yet, so that no file is overwritten. The parts written before stay on the
// disk, so each part's counter comes after the one before.
vanto::String freePartFilePath(const vanto::String& chosen, std::int32_t part);
