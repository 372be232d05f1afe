#pragma once
// Recognises El Torito boot images that carry a boot information table at byte 8 (where the
// boot code finds the sectors of the primary volume descriptor and of the boot file, the
// file's length and its checksum) and makes the copy of such an image with the table filled in
// for a new disc.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Streams.h"

class CBootImageChecker {
public:
    // Mode bits of CheckBootImage.
    static constexpr int32_t kLengthFromSize = 1;  // the length is the image's size
    static constexpr int32_t kDetectTable = 2;     // look for a boot information table

    // Engine messages of the check.
    static constexpr int32_t kMsgImageTooSmall = -113;
    static constexpr int32_t kMsgNotPatchable = -114;
    static constexpr int32_t kMsgSizeRequired = -115;

    static constexpr uint32_t kReadUnit = 2048;

    explicit CBootImageChecker(vorx::IMessageSink* sink);
    ~CBootImageChecker();
    CBootImageChecker(const CBootImageChecker&) = delete;
    CBootImageChecker& operator=(const CBootImageChecker&) = delete;

    // True when the image is accepted; the image is then kept for MakePatchedImage. A refusal
    // with a message reports it to the sink and leaves it as the thread's last engine error.
    bool CheckBootImage(vorx::IReadStream* image, int32_t mode);

    // The accepted image with a fresh table in its first 64 bytes, or none. bootFileSector and
    // descriptorSector receive the places of the table's 32-bit little-endian fields for the
    // boot file's sector and the primary volume descriptor's sector; they stay valid while the
    // returned stream lives and are to be filled before it is read.
    vorx::IReadStream* MakePatchedImage(uint8_t** bootFileSector, uint8_t** descriptorSector);

    // Adds the little-endian 32-bit words of the next count bytes of the stream to sum (a last
    // short word is padded with zero bytes). False when the stream fails.
    static bool SumWords(vorx::IReadStream* stream, uint64_t count, uint32_t* sum);

    // The accepted length in bytes (0 before an image is accepted).
    uint32_t GetLength() const { return length_; }

private:
    bool Refuse(int32_t messageId);

    vorx::Ref<vorx::IMessageSink> sink_;
    vorx::Ref<vorx::IReadStream> image_;
    uint32_t length_ = 0;
};
