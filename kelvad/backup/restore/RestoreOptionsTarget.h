#pragma once
// What the restore's options page asks of the restore: whether the backup's items can go back
// to their original location on this system, and the target folder the restore writes below
// (empty: the original location). The application's restore manager answers in the program;
// tests answer with their own. GUI thread.

#include <string>

class IRestoreOptionsTarget {
public:
    virtual ~IRestoreOptionsTarget() = default;

    virtual bool CanRestoreToOriginalLocation() const = 0;
    virtual void SetTargetFolder(const std::u16string& folder) = 0;
};
