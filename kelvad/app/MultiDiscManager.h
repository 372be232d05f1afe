#pragma once
// What the application asks of the project managers of jobs that write several discs
// (backups, disc spanning, mobile-device backups) and of the restore's disc reader.

#include <cstdint>
#include <string>
#include <vector>

#include "kelvad/app/ProjectManagers.h"
#include "vorx/Interface.h"
#include "vorx/Project.h"

// A project manager whose job may need more than one disc. Its steps are its own; the
// application only asks it to go to its next-disc step and checks that it got there.
class IMultiDiscManager : public virtual IModuleManager {
public:
    // The medium count of one kind of medium that the job needs at the most.
    struct SDiscEstimate {
        std::int32_t count = 0;
        std::u16string singular;
        std::u16string plural;
    };

    // The status text of the disc being written ("Insert Disc #2", "1.2 GB to archive").
    virtual std::u16string GetDiscStatusText() = 0;
    // The discs needed for a medium of the disc type (-1: no medium), in the manager's order.
    virtual std::vector<SDiscEstimate> EstimateDiscsNeeded(std::int32_t discType) {
        (void)discType;
        return {};
    }
    virtual bool WritesSeveralDiscs() = 0;
    virtual void GoToStep(std::int32_t step) = 0;
    virtual std::int32_t GetStep() = 0;
    // The engine project and the disc-image creator of the next disc (one reference each for
    // the caller; none when there is no next disc).
    virtual vorx::Ref<vorx::IProject> TakeNextDiscProject() = 0;
    virtual vorx::Ref<vorx::IInterface> TakeNextDiscImageCreator() = 0;
};

// The restore's reader of backup discs.
class IRestoreDiscReader {
public:
    // No change of the disc counters.
    static constexpr std::int32_t kNoChange = -3;
    // The restore ends.
    static constexpr std::int32_t kLastDisc = -2;

    virtual ~IRestoreDiscReader() = default;
    // The number of the disc to read next, kNoChange or kLastDisc.
    virtual std::int32_t GetNextDiscNumber() = 0;
};
