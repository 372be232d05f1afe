#pragma once
// The list of archive parts as the file-system modifier of a disc image sees it: each part
// with its stream, its file name in the image and the engine's reference of its registered
// stream. The backup manager (its parts) and the encrypted-disc manager (the disc's files)
// implement it.

#include <string>

#include "vorx/FilesystemModifier.h"
#include "vorx/Interface.h"

class IBackupReadStreamManager {
public:
    virtual ~IBackupReadStreamManager() = default;

    // Begins the next part when the last one is complete and another is needed.
    virtual void UpdateParts() = 0;
    // The image folder of the part ("/"-separated, beginning and ending with "/").
    virtual std::u16string GetPartFolder(int part) = 0;
    virtual std::u16string GetPartName(int part) = 0;
    // With a reference for the caller.
    virtual vorx::Ref<vorx::IWeakReadStream> GetPartStream(int part) = 0;
    virtual double GetPartWeight(int part) = 0;
    virtual std::u16string GetPartReference(int part) = 0;
    virtual void SetPartReference(int part, const std::u16string& reference) = 0;
    // True once the part's stream has ended or failed.
    virtual bool IsPartComplete(int part) = 0;
    virtual int GetPartCount() = 0;
};
