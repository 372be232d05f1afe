#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"

namespace freedb {

// The table of contents of the disc to look up: per track its start, pregap (only the first
// one counts) and length, in frames (75 a second), as the disc-access engine reports them; and
// what computeIdentity derives from them: the query offsets, the total seconds and the disc
// identity. Not locked: one thread.
class CFreeDBDiscInfo : public vanto::CObject {
public:
    CFreeDBDiscInfo() = default;

    // Appends a track; the identity is -1 again until the next computeIdentity.
    void addTrack(std::int32_t start, std::int32_t pregap, std::int32_t length);
    // Offsets, total seconds and identity of the tracks added. Raises vanto::CError (text key
    // "freedb.CFreeDBDiscInfo.NoTracks") without a track and for frame positions the
    // arithmetic cannot take (negative, or beyond 32 bits); the identity stays -1 then.
    void computeIdentity();
    void assign(const CFreeDBDiscInfo& other);

    bool isComputed() const { return m_identity >= 0; }
    // The identity as a 32-bit number; -1 while not computed.
    std::int64_t getIdentity() const { return m_identity; }
    std::int32_t getTotalSeconds() const { return m_totalSeconds; }
    std::int32_t getTrackCount() const { return static_cast<std::int32_t>(m_starts.size()); }
    const std::vector<std::int32_t>& getStarts() const { return m_starts; }
    const std::vector<std::int32_t>& getPregaps() const { return m_pregaps; }
    const std::vector<std::int32_t>& getLengths() const { return m_lengths; }
    const std::vector<std::int32_t>& getOffsets() const { return m_offsets; }

private:
    std::int64_t m_identity = -1;
    std::vector<std::int32_t> m_starts;
    std::vector<std::int32_t> m_pregaps;
    std::vector<std::int32_t> m_lengths;
    std::vector<std::int32_t> m_offsets;
    std::int32_t m_totalSeconds = 0;
};

}  // namespace freedb
