#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/String.h"

namespace FolderSync {

// The destinations that one scan has given to its sources so far, so that the first source to
// reach a destination keeps it. A scan claims one destination for every file it plans: the
// texts are kept one after another in one buffer, and found again through a table of their
// hashes, so that a claim allocates nothing most of the time.
class CPlannedDestinations {
public:
    // Takes the destination's text for the source that asks; false when an earlier source took
    // the same text.
    bool claim(const vanto::String& destination);
    // Forgets every claim and gives the memory back.
    void clear();

private:
    struct SSlot {
        std::uint64_t hash = 0;
        std::size_t offset = 0;
        std::size_t length = 0;
        bool used = false;
    };
    void grow();

    std::u16string m_texts;
    // Open addressing with linear probing; the size is a power of two.
    std::vector<SSlot> m_slots;
    std::size_t m_count = 0;
};

}  // namespace FolderSync
