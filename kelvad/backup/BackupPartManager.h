#pragma once
// What a part stream asks of the manager that cuts the archive into parts: the next part to
// begin and the counters of the bytes delivered. The backup manager and the encrypted-disc
// manager implement it. Called on the thread that reads the part streams; the counters are
// guarded by the implementer.

#include <cstdint>

namespace zubarc {
class CArchivingStream;
class IMultiPartStream;
}  // namespace zubarc

class IBackupPartManager {
public:
    virtual ~IBackupPartManager() = default;

    // Begins the next archive part and hands out the archiving stream (for its source
    // position) and the top stream the part's bytes come from; false when no further part
    // can begin (everything is archived, or the medium is too full for one).
    virtual bool BeginNextPart(zubarc::CArchivingStream*& archiving,
                               zubarc::IMultiPartStream*& top) = 0;
    virtual void AddBytesWritten(std::uint64_t count) = 0;
    // The current part has come to its end.
    virtual void OnPartEnded() = 0;
    virtual std::uint64_t GetBytesWritten() = 0;
    virtual std::uint64_t GetBytesWrittenAtDiscStart() = 0;
    virtual std::uint64_t GetSourcePositionAtDiscStart() = 0;

    // Whether the chain knows the exact length of a part once it has begun (its top stream's
    // getSize) and can produce the part begun last again from its start with the same bytes.
    // Then a part stream reports its length before it is read and starts again on request;
    // otherwise its length is known only at its end and it is read once.
    virtual bool CanRestartParts() { return false; }
    // Puts the chain back to the start of the part begun last and begins it again, with the
    // same archiving and top streams. Throws what the chain throws; false when it cannot.
    virtual bool RestartPart() { return false; }
};
