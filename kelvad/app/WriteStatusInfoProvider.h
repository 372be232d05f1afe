#pragma once
// What the insert, options and write pages of a multi-disc data job that a project manager
// drives itself (the mobile-device backup) ask of that manager: the state of its preparation,
// the free space a disc must offer, the data still to write, the folder-splitting choice, the
// spanning verdict on the inserted disc, the sizes of the progress texts and the backup
// configuration a disc already holds. The manager implements it and hands itself to the
// pages it creates; the pages never own it. GUI thread only; raises nothing.

#include <array>
#include <cstdint>
#include <optional>

#include "vanto/core/String.h"

namespace vorx {
class IDiscInfo;
}

namespace kelvat {

class IWriteStatusInfoProvider {
public:
    // The states of the manager's preparation that the pages name.
    enum EState : std::int32_t {
        kStatePrepareAgain = 2,
        kStatePrepared = 3,
        kStateDiscReady = 5,
        kStateFailed = 7,
    };

    // GetFolderSplittingState: folder splitting is on; the choice can no longer change.
    static constexpr std::uint32_t kFolderSplittingOn = 1;
    static constexpr std::uint32_t kFolderSplittingLocked = 2;

    // What the watched recorder writes of the four families CD, DVD, Blu-ray and HD DVD.
    using CategoryFlags = std::array<std::uint8_t, 4>;

    // The sizes of a project's progress texts.
    struct SSizeInfo {
        std::int64_t totalBytes = 0;
        std::int64_t doneBytes = 0;
    };

    virtual ~IWriteStatusInfoProvider() = default;

    // A disc that holds a backup may be continued; the backup only adds what changed.
    virtual bool CanContinueBackup() = 0;
    virtual bool IsUpdateMode() = 0;
    // The id of the backup (empty when none).
    virtual vanto::String GetBackupId() = 0;
    // The preparation's state (1-7) and the step to a state (kStatePrepareAgain prepares the
    // data again and ends in kStatePrepared; kStateDiscReady makes the next disc's part and
    // ends there, or in kStateFailed).
    virtual std::int32_t GetPreparationState() = 0;
    virtual void SetPreparationState(std::int32_t state) = 0;
    // The free space a disc must offer, with the engine's two free-space values.
    virtual std::int64_t GetRequiredFreeSpace() = 0;
    virtual std::int32_t GetFreeSpaceArgument1() = 0;
    virtual std::int32_t GetFreeSpaceArgument2() = 0;
    // The estimated size of the whole backup.
    virtual std::int64_t GetEstimatedSize() = 0;
    // The bytes of the data still to write.
    virtual std::int64_t GetDataSize() = 0;
    // kFolderSplittingOn and kFolderSplittingLocked.
    virtual std::uint32_t GetFolderSplittingState() = 0;
    // The spanning verdict on the inserted disc (1-9, the verdicts of the spanning pages),
    // with the disc group and the number of discs it speaks of.
    virtual std::int32_t GetSpanningProposal(std::int32_t& outGroup, std::int32_t& outCount,
                                             const CategoryFlags& categories) = 0;
    // The sizes of the project's progress texts.
    virtual SSizeInfo GetSizeInfo(std::int32_t projectId) = 0;
    // The id of the backup stored on the disc; none when the disc holds no backup
    // configuration.
    virtual std::optional<vanto::String> ReadDiscBackupId(vorx::IDiscInfo* disc) = 0;
};

}  // namespace kelvat
