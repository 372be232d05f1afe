#pragma once
// A read stream of the disc-writing component seen as a read-only chunk-file stream, so that
// the chunk-file reader can read files of a previous session.

#include <cstdint>

#include "vanto/data/ChunkStreams.h"
#include "vorx/Interface.h"
#include "vorx/Streams.h"

class CReadStream2ChfStream : public chf::CBaseStream {
public:
    // Stream errors raised through raise().
    enum Error : int {
        kSeekFailed = 2,
        kWriteRefused = 3,
        kReadFailed = 4,
        kTruncateRefused = 5,
        kExtendRefused = 6,
    };

    // Keeps a reference to inner. Made with one reference for the caller.
    explicit CReadStream2ChfStream(vorx::IReadStream* inner);

    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    // Rewinds for a position before the current one, then skips forward.
    void seek(std::int64_t position) override;
    void write(const void* buffer, int n) override;
    // Exactly n bytes or an error.
    void read(void* buffer, int n) override;
    void truncate(std::int64_t newSize) override;
    void extend(std::int64_t newSize) override;

protected:
    ~CReadStream2ChfStream() override = default;
    bool canTruncate() const override { return false; }

private:
    vorx::Ref<vorx::IReadStream> inner_;
};
