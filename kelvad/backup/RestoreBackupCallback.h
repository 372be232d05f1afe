#pragma once
// What the restore manager asks of the page that shows a restore while it runs: overwrite and
// error decisions, the end of each item, the stop request and the progress. The manager holds
// a plain pointer and never deletes it. Called on the thread that runs the restore.

#include <string>

namespace zubarc {
class IArchiveItemInfo;
}  // namespace zubarc

class IRestoreBackupCallback {
public:
    // Answers of CheckOverwrite.
    static constexpr int kOverwriteWrite = 0;
    static constexpr int kOverwriteAbort = 1;
    static constexpr int kOverwriteSkip = 3;
    static constexpr int kOverwriteOtherPath = 4;
    // Answers of HandleError.
    static constexpr int kErrorAbort = 1;
    static constexpr int kErrorRetry = 2;
    static constexpr int kErrorIgnore = 3;
    static constexpr int kErrorOtherLocation = 4;

    // Asked with the target path of every item before anything is created: 3 skips the item,
    // 1 aborts the restore, any other value goes on with the path as the callback left it (0
    // to write it, 4 after it put another path in).
    virtual int CheckOverwrite(const zubarc::IArchiveItemInfo& item, std::u16string& path) = 0;
    // The item is done (failed false) or ended by an error or an abort (failed true).
    virtual void OnItemFinished(const zubarc::IArchiveItemInfo& item, bool failed) = 0;
    // Asked after a failure on a target path, which was reported to the engine's message sink
    // before: 1 abort, 2 retry, 3 ignore (skip the item), 4 use newPath. isFile: the failure
    // came while creating or writing a file (false for folders and paths). item is null when
    // the failure belongs to no item.
    virtual int HandleError(const zubarc::IArchiveItemInfo* item, const std::u16string& path,
                            std::u16string& newPath, bool isFile) = 0;
    // The user asked to stop.
    virtual bool IsAborted() = 0;
    // Progress of the restore: the part being read and three fractions from 0 to 1.
    virtual void OnProgress(int part, double itemFraction, double partFraction,
                            double totalFraction) = 0;

protected:
    ~IRestoreBackupCallback() = default;
};
