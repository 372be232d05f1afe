#pragma once
// What the pages of a data project written over several discs (project type 32) ask of its
// project manager: the run's state machine, the plan's sizes, the folder-splitting choice and
// the verdict on the inserted disc. The manager lives in the data-disc library; the insert,
// options and write pages below it reach it through this interface
// (std::dynamic_pointer_cast of CKelvadApp::GetDiscSpanningManager). GUI thread only; raises
// nothing.

#include <array>
#include <cstdint>

#include "vanto/core/String.h"

class IDiscSpanningManager {
public:
    // The states of a run, and the events OnEvent takes (an event leads to the state of the
    // same number unless the manager says otherwise).
    enum EState : std::int32_t {
        kNone = 0,
        kStarted = 1,
        kPreparing = 2,
        kPartReady = 4,
        kDone = 5,
        kFailed = 6,
        kReplanning = 7,
        kDiscTypeLocked = 8,
    };
    enum EEvent : std::int32_t {
        kEventNew = 0,
        kEventStart = 1,
        kEventPrepareNext = 2,
        kEventMakeNext = 4,
        kEventAllDone = 5,
        kEventFailed = 6,
        kEventReplan = 7,
        kEventLockDiscType = 8,
    };

    // The verdicts of Evaluate on the inserted disc.
    enum EVerdict : std::int32_t {
        kVerdictNone = 0,
        kVerdictTooFewFiles = 1,
        kVerdictFileTooLarge = 2,
        kVerdictDiscUnusable = 3,
        kVerdictOneDiscEnough = 4,
        kVerdictProposal = 5,
        kVerdictFitsOnDisc = 6,
        kVerdictDiscsNeeded = 7,
        kVerdictManyDiscs = 8,
        kVerdictImpossible = 9,
    };

    // GetSpanningFlags: folder splitting is on; a part was made already (the choice is fixed).
    static constexpr std::uint32_t kFlagFolderSplitting = 1;
    static constexpr std::uint32_t kFlagPartMade = 2;

    // The four families a recorder writes: CD, DVD, Blu-ray, HD DVD.
    using WritableFamilies = std::array<bool, 4>;

    // The plan's progress: its total, the bytes already placed on discs, the largest file and
    // the estimated number of discs still needed.
    struct SProgress {
        std::int64_t totalSize = 0;
        std::int64_t placedSize = 0;
        std::int64_t largestFile = 0;
        std::int64_t discsLeft = 0;
    };

    // The capacity a disc of the run must offer, with the insert logic's two further values.
    struct SInsertRequirement {
        std::int64_t requiredSize = 0;
        std::int32_t valueA = 0;
        std::int32_t valueB = 0;
    };

    virtual ~IDiscSpanningManager() = default;

    virtual std::int32_t GetState() const = 0;
    virtual void OnEvent(std::int32_t event) = 0;
    // Locks the disc type of the inserted medium for the remaining parts; whether it is locked.
    virtual bool LockDiscType() = 0;

    // The verdict on the inserted disc; group and count tell the disc group (-1 none) and the
    // number of discs the verdict speaks of.
    virtual std::int32_t Evaluate(std::int32_t& outGroup, std::int32_t& outCount,
                                  const WritableFamilies& writableFamilies) = 0;
    virtual std::uint32_t GetSpanningFlags() const = 0;
    virtual void SetFolderSplitting(bool on) = 0;
    // "Split folders to minimize disc usage" or "Do not split folders".
    virtual vanto::String GetSortingStateText() const = 0;
    // "Insert Disc #N" for the disc that comes next.
    virtual vanto::String GetDiscNumberText() const = 0;
    virtual SProgress GetProgress(std::int32_t discType) const = 0;
    virtual std::int64_t GetTotalSize() const = 0;
    virtual SInsertRequirement GetInsertRequirement() const = 0;
};
