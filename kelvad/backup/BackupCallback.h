#pragma once
// The questions and reports of a backup run. The archive item cursor asks them of the backup
// manager, which answers from its own rules and hands the rest on to the status page while
// one is shown. Called on the thread that builds the archive.

#include <string>

class IBackupCallback {
public:
    // Answers of OnItemError.
    enum EItemDecision { kItemAbort = 0, kItemRetry = 1, kItemSkip = 2 };

    virtual ~IBackupCallback() = default;

    // Whether the item at the local path goes into the archive.
    virtual bool AcceptItem(const std::u16string& path) = 0;
    // A file or folder that could not be read or examined: abort, retry or skip.
    virtual int OnItemError(const std::u16string& text) = 0;
    // A part file that cannot be written: non-zero retries, 0 aborts.
    virtual int OnFatalError(const std::u16string& text) = 0;
    virtual bool IsAborted() = 0;
    // part: the index of the part being written; the three fractions 0.0 to 1.0 (-1.0 when
    // unknown): of the current item, of the part, of the whole backup.
    virtual void OnProgress(int part, double item, double partFraction, double overall) = 0;
    // Called while the run waits, so that the pages stay responsive.
    virtual void OnIdle() = 0;
};
