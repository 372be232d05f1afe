#include "kelvad/backup/mobile/MobileBackupRules.h"

namespace mobilebackup {

const char* helpTopicOf(EPage page) {
    switch (page) {
        case EPage::kSelectMode:
            return "#210100";
        case EPage::kInsertDisc:
            return "#210200";
        case EPage::kCommonSettings:
            return "#210300";
        case EPage::kScan:
            return "#210400";
        case EPage::kInsertAndOptions:
            return "#210500";
        case EPage::kWriteStatus:
            return "#210600";
        case EPage::kNone:
            break;
    }
    return "";
}

std::int32_t nextPageNumber(EPage current, std::int32_t mode) {
    switch (current) {
        case EPage::kNone:
            return 0;
        case EPage::kSelectMode:
            return mode == kModeUpdate ? 2 : 3;
        case EPage::kInsertDisc:
            return 3;
        case EPage::kCommonSettings:
            return 4;
        case EPage::kScan:
            return 5;
        case EPage::kInsertAndOptions:
            return 6;
        case EPage::kWriteStatus:
            break;
    }
    return -1;
}

std::int32_t previousPageNumber(EPage current, std::int32_t mode, bool itemsLeft) {
    switch (current) {
        case EPage::kInsertDisc:
            return 1;
        case EPage::kCommonSettings:
            return mode == kModeUpdate ? 2 : 1;
        case EPage::kScan:
        case EPage::kInsertAndOptions:
            return 3;
        case EPage::kWriteStatus:
            return itemsLeft ? 5 : 1;
        case EPage::kNone:
        case EPage::kSelectMode:
            break;
    }
    return -1;
}

bool continueOnInsertedDisc(const SContinueFacts& facts) {
    if (facts.mode != kModeUpdate || !facts.hasInsertPage ||
        facts.freeSpace < kMinimumAppendSpace) {
        return false;
    }
    if (!facts.itemSmallerThan || !facts.itemSmallerThan(facts.freeSpace - kAppendMargin)) {
        return false;
    }
    return facts.freeSpace > facts.totalSize / 10;
}

SDiscChoice chooseDiscType(const SDiscChoiceFacts& facts) {
    SDiscChoice choice;
    if (facts.totalSize == 0 || !facts.hasProjectData) {
        return choice;
    }
    if (facts.fileCount < 2) {
        choice.verdict = 1;
        return choice;
    }
    const auto proposed = [&](std::int32_t verdict) {
        choice.verdict = verdict;
        choice.discType = facts.proposedGroup;
        choice.discCount = facts.proposedCount;
        return choice;
    };
    if (facts.insertedFree <= 0) {
        if (facts.proposedGroup < 0) {
            choice.verdict = 9;
            return choice;
        }
        return proposed(facts.proposedCount == 1 ? 4 : 5);
    }
    if (!facts.itemSmallerThanInserted) {
        if (facts.proposedGroup < 0) {
            choice.verdict = 9;
            return choice;
        }
        return proposed(2);
    }
    if (facts.totalSize <= facts.insertedFree) {
        choice.verdict = 6;
        return choice;
    }
    if (facts.insertedCount <= 0) {
        return proposed(3);
    }
    choice.discType = facts.insertedGroup;
    choice.discCount = facts.insertedCount;
    choice.verdict =
        facts.insertedCount > kManyDiscs && facts.proposedGroup != facts.insertedGroup ? 8 : 7;
    return choice;
}

std::int64_t discsNeeded(std::int64_t total, std::int64_t archived, std::int64_t capacity) {
    const std::int64_t remaining = total - archived;
    const std::int64_t usable = capacity - kRequiredFreeSpace;
    if (remaining <= 0 || usable <= 0) {
        return 0;
    }
    return (remaining + usable - 1) / usable;
}

bool discTypeHasRoom(const SRoomFacts& facts) {
    const std::int64_t needed = facts.wholeBackup ? facts.totalSize : facts.largestItem;
    const bool atMaximum = facts.rewriteable || facts.discType == 2 || facts.capacityHint < 0;
    const std::int64_t capacity = atMaximum ? facts.maximumCapacity : facts.capacityHint;
    return capacity >= needed;
}

std::int32_t statusFileReason(const SStatusFileFacts& facts) {
    if (!facts.found) {
        return kReasonNoStatusFile;
    }
    if (!facts.valid) {
        return kReasonInvalidStatusFile;
    }
    return facts.isLast ? kReasonLastDisc : kReasonNotLastDisc;
}

std::int32_t lastDiscReason(std::optional<std::int64_t> freeBytes) {
    return freeBytes && *freeBytes > 0 ? kReasonLastDisc : kReasonNoFreeSpace;
}

}  // namespace mobilebackup
