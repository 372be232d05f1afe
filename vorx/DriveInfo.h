#pragma once
// Drive data as the disc-writing component hands it around: a disc's state (interface id 20)
// and one mode page (interface id 23).

#include <cstdint>

#include "vorx/Interface.h"

namespace vorx {

// A disc's state as a drive driver read it: disc information, sessions, tracks, TOC, CD-Text.
// Buffers answer null when absent; what each value means is the driver's.
class ICDInfo : public IInterface {
public:
    // A deep copy (one reference for the caller).
    virtual ICDInfo* Clone() = 0;
    // Creates one buffer when it is not there yet: part 0 disc information (34 bytes), 1 the
    // session block (12), 2 count x 15, 3 the TOC (count x 8 + 4), 4 count x 34, 5 the full TOC
    // (count x 11 + 4), 6 count x 18, 8 count x 8. False when it exists or for another part.
    virtual bool Allocate(int32_t part, uint32_t count) = 0;
    virtual uint8_t* GetDiscInformation() = 0;
    virtual uint8_t* GetSessionBlock() = 0;
    virtual uint32_t GetTrackEntryCount() = 0;
    virtual uint8_t* GetTrackEntries() = 0;
    virtual uint32_t GetTocValue() = 0;
    virtual uint8_t* GetToc() = 0;
    virtual uint32_t GetTrackInfoCount() = 0;
    virtual uint8_t* GetTrackInfos() = 0;
    virtual uint32_t GetValue32() = 0;
    virtual uint32_t GetFullTocValue() = 0;
    virtual uint8_t* GetFullToc() = 0;
    virtual uint32_t GetTextPackCount() = 0;
    virtual uint8_t* GetTextPacks() = 0;
    virtual uint32_t GetValue52() = 0;
    virtual uint32_t GetValue56() = 0;
    virtual uint32_t GetValue60() = 0;
    virtual uint32_t GetValue64() = 0;
    virtual uint8_t GetByte68() = 0;
    virtual uint32_t GetWideEntryCount() = 0;
    // The 8-byte entry at the index, 0 outside the entries.
    virtual uint64_t GetWideEntry(uint32_t index) = 0;
    virtual uint64_t GetValue77() = 0;
    virtual uint64_t GetValue85() = 0;
    virtual uint64_t GetValue93() = 0;
};

// One mode page as read from a drive.
class IModePage : public IInterface {
public:
    virtual uint8_t* GetData() = 0;
    virtual uint32_t GetLength() = 0;
    virtual uint8_t GetPageCode() = 0;
    virtual uint8_t GetPageControl() = 0;
};

}  // namespace vorx
