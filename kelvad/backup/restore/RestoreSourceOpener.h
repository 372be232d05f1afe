#pragma once
// What the restore's source page asks of the restore: the backup file to open, the opening,
// whether it is encrypted, the password check and the step. The restore manager's adapter
// implements it. GUI thread.

#include <string>

class IRestoreSourceOpener {
public:
    // Answers of SetPassword.
    static constexpr int kPasswordUncheckable = 0;
    static constexpr int kPasswordCorrect = 1;
    static constexpr int kPasswordWrong = 2;

    virtual ~IRestoreSourceOpener() = default;
    virtual void SetSourcePath(const std::u16string& path) = 0;
    virtual std::u16string GetSourcePath() = 0;
    // False when the backup cannot be opened; the reason is reported to the engine's feedback.
    virtual bool Open() = 0;
    virtual bool IsEncrypted() = 0;
    virtual int SetPassword(const std::u16string& password) = 0;
    virtual bool SetStep(int step) = 0;
};
