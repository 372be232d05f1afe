#pragma once
// The El Torito boot entry description a host hands to a new volume together with its boot image.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Text.h"

namespace vorx {

class IBootImageInformation : public IInterface {
public:
    // The ID text of the boot catalog's validation entry with a reference added, or none.
    virtual IString* GetIdString() = 0;
    // Emulation: 0 none, 1 1.2 MB floppy, 2 1.44 MB floppy, 3 2.88 MB floppy, 4 hard disk.
    virtual uint8_t GetBootMediaType() = 0;
    // Platform: 0 80x86, 1 PowerPC, 2 Mac, 0xEF EFI.
    virtual uint8_t GetPlatformId() = 0;
    // Real-mode segment the image is loaded to; 0 means the traditional 0x7C0.
    virtual uint16_t GetLoadSegment() = 0;
    // Number of 512-byte virtual sectors loaded at boot.
    virtual uint16_t GetSectorCount() = 0;
};

}  // namespace vorx
