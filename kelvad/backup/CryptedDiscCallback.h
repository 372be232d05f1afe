#pragma once
// The questions an encrypted disc's archive asks while it is produced: whether an item of the
// compilation goes into the archive, and what to do about one that cannot be read. The item
// cursor asks the encrypted disc manager, which hands them on to the write status page while
// one is shown. Called on the thread that reads the archive (the engine's, while a disc is
// written); the page may block it while the user answers.

#include <string>

class ICryptedDiscCallback {
public:
    // Answers of OnItemError.
    enum EItemDecision { kItemAbort = 0, kItemRetry = 1, kItemSkip = 2 };

    virtual ~ICryptedDiscCallback() = default;

    // The item's path inside the disc ("/Docs/a.txt"); false leaves it out.
    virtual bool AcceptItem(const std::u16string& path) = 0;
    // text: the display path of the failing item's source. Abort, retry or skip.
    virtual int OnItemError(const std::u16string& text) = 0;
};
