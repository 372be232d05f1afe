#pragma once
// The size of a spanning part's image while items go into it. The part's own estimate is the
// image builder's layout of its tree, which walks the tree; asked after every item, filling a
// part of n items would take n walks. Between two askings the estimate can grow by no more than
// each added item's data in whole blocks and the blocks its records can add to every tree of the
// image (for a folder also its path table entries and its own listings, for each folder made on
// the way): the part asks again only when that bound no longer proves that the next item fits,
// so each decision is the one a fresh estimate gives. GUI thread; the part outlives the object.

#include <cstdint>

#include "vorx/DiscImage.h"

namespace datadisc {

class CPartImageEstimate {
public:
    // The blocks one added item can take in the image beside its data, per file and per folder
    // made for it.
    static constexpr std::int64_t kFileBlocks = 8;
    static constexpr std::int64_t kFolderBlocks = 24;

    explicit CPartImageEstimate(vorx::IDiscImageCreator& part);

    // Whether the part's estimate with bytes on top stays within capacity, as
    // `part.GetEstimatedSize() + bytes <= capacity` answers it.
    bool fits(std::int64_t bytes, std::int64_t capacity);
    // An item went into the part: a file of the bytes or a folder, and the folders made on the
    // way to it.
    void added(bool file, std::int64_t bytes, std::int64_t foldersOnTheWay);

private:
    vorx::IDiscImageCreator& m_part;
    // The estimate asked last and what the items added since can have added to it at most.
    std::int64_t m_known = 0;
    std::int64_t m_grown = 0;
};

}  // namespace datadisc
