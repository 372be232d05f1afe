#pragma once

#include <cstdint>

#include "vanto/core/String.h"

// The application-wide answers the write pages, the option dialogs and the multi-disc pages
// need beyond one project: how many discs the running job writes and which one is being
// written, their status texts, and the after-write options (shut down, play a sound).
// Implemented by the application object; GUI thread only. Raises nothing.
class IGlobalOptionsProvider {
public:
    virtual ~IGlobalOptionsProvider() = default;

    // Backups write several discs unless they go to a folder; restores and disc spanning
    // always; any other job when it writes more than one disc.
    virtual bool IsMultiDiscJob() const = 0;
    virtual vanto::String GetDiscNumberText() = 0;
    virtual vanto::String GetNextDiscStatus() = 0;
    // "General"/"ShutDownAfterBurn" where this build can shut down (else false).
    virtual bool GetShutDownAfterBurn() const = 0;
    virtual void SetShutDownAfterBurn(bool on) = 0;
    // Where this build plays sounds and an audio device was found: the sound file and whether
    // it is played; otherwise the empty text and false.
    virtual bool GetSoundAfterBurn(vanto::String& file) = 0;
    virtual void SetSoundAfterBurn(bool play, const vanto::String& file) = 0;
    virtual std::int32_t GetTotalDiscCount() const = 0;
    virtual void SetTotalDiscCount(std::int32_t count) = 0;
    // Counted from 0.
    virtual std::int32_t GetCurrentDiscIndex() const = 0;
    // The copies the job writes of one project (the total disc count of a job of copies) and
    // how many of them are written already.
    virtual std::int32_t GetCopyCount() const = 0;
    virtual void SetCopyCount(std::int32_t count) = 0;
    virtual std::int32_t GetCopiesWritten() const = 0;
};
