/*
 * Checks a boot image and rebuilds its first 64 bytes for a new disc. CheckBootImage must accept
 * an image first; the reference it keeps is what MakePatchedImage works on. Both rely on the
 * stream standing at byte 64 after the head is read, since SumWords adds up whatever follows the
 * current position.
 */
#include "legacy/fs/BootImageChecker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "kelvad/engine/EngineServices.h"
#include "legacy/fs/ByteOrder.h"

namespace {

constexpr uint32_t kTableEnd = 64;
constexpr uint32_t kUnfilled = 0xDEADBEEF;
// Field offsets inside the image.
constexpr size_t kDescriptorField = 8;
constexpr size_t kBootFileField = 12;
constexpr size_t kLengthField = 16;
constexpr size_t kChecksumField = 20;
constexpr size_t kReservedField = 24;
constexpr size_t kReservedWords = 10;

// The message kind and level of the check's errors.
constexpr int32_t kMessageKind = 34;
constexpr int32_t kMessageLevel = 1;

}  // namespace

CBootImageChecker::CBootImageChecker(vorx::IMessageSink* sink)
    : sink_(vorx::Ref<vorx::IMessageSink>::share(sink)) {}

CBootImageChecker::~CBootImageChecker() = default;

// Returns false in every case, so a caller can report and fail in one return statement.
bool CBootImageChecker::Refuse(int32_t messageId) {
    if (sink_ && !sink_->IsFiltered(messageId)) {
        sink_->Report(kMessageKind, kMessageLevel, messageId, nullptr);
    }
    // Kept also when the sink declines the report: the placement decides on it.
    SetLastErrorForThread(messageId, nullptr);
    return false;
}

// Adds to *sum without clearing it, so callers start it at 0; the total wraps modulo 2^32.
bool CBootImageChecker::SumWords(vorx::IReadStream* stream, uint64_t count, uint32_t* sum) {
    uint8_t buffer[kReadUnit];
    uint64_t taken = 0;
    while (!stream->IsEnd() && !stream->HasFailed() && taken < count) {
        const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(kReadUnit, count - taken));
        const uint32_t got = stream->Read(buffer, want);
        if (got == 0) {
            break;
        }
        // Clearing the unread tail lets the loop below run over the whole buffer: after a 10-byte
        // read it adds three words, the last one half zero, and then only zeros.
        std::memset(buffer + got, 0, kReadUnit - got);
        for (uint32_t i = 0; i < kReadUnit; i += 4) {
            *sum += fs::readLE32(buffer + i);
        }
        taken += got;
    }
    return !stream->HasFailed();
}

bool CBootImageChecker::CheckBootImage(vorx::IReadStream* image, int32_t mode) {
    // The earlier acceptance is dropped first, so a failed check leaves no old image for
    // MakePatchedImage.
    image_.reset();
    length_ = 0;
    if (!image) {
        return false;
    }
    const uint64_t size = image->GetSize();
    // Without table detection only the size is tested; no byte of the image is read and its
    // position is not moved.
    if (!(mode & kDetectTable)) {
        if (size < kTableEnd) {
            return Refuse(kMsgImageTooSmall);
        }
        image_ = vorx::Ref<vorx::IReadStream>::share(image);
        length_ = static_cast<uint32_t>(size);
        return true;
    }

    if (!image->Rewind()) {
        return false;
    }
    uint8_t head[kTableEnd];
    if (!image->ReadExact(head, kTableEnd)) {
        return Refuse(kMsgImageTooSmall);
    }
    const uint32_t lengthField = fs::readLE32(head + kLengthField);
    const uint32_t checksum = fs::readLE32(head + kChecksumField);
    uint64_t length;
    // Both fields still holding the filler means that the image states no length, so the caller
    // has to allow the image's size to stand in for it.
    if (lengthField == kUnfilled && checksum == kUnfilled) {
        if (!(mode & kLengthFromSize)) {
            return Refuse(kMsgSizeRequired);
        }
        length = size;
    } else {
        // The caller's mode bit overrides the stored length even when the field is filled.
        length = (mode & kLengthFromSize) ? size : lengthField;
    }
    // A table is only trusted for a length that covers the table and lies inside the image.
    if (length > size || length < kTableEnd) {
        return Refuse(kMsgNotPatchable);
    }

    // The ten words at bytes 24-63 must be uniformly zero or uniformly filler; a mixture of the
    // two is refused.
    bool allZero = true;
    bool allUnfilled = true;
    for (size_t w = 0; w < kReservedWords; ++w) {
        const uint32_t word = fs::readLE32(head + kReservedField + 4 * w);
        allZero = allZero && word == 0;
        allUnfilled = allUnfilled && word == kUnfilled;
    }
    if (allZero || allUnfilled) {
        uint32_t sum = 0;
        // The sum starts at byte 64, right behind the head just read. A length of 1000 therefore
        // sums 936 bytes. The rewind leaves an accepted image at its start.
        if (!SumWords(image, length - kTableEnd, &sum) || !image->Rewind()) {
            return false;
        }
        if (sum == checksum) {
            image_ = vorx::Ref<vorx::IReadStream>::share(image);
            length_ = static_cast<uint32_t>(length);
            return true;
        }
    }
    return Refuse(kMsgNotPatchable);
}

vorx::IReadStream* CBootImageChecker::MakePatchedImage(uint8_t** bootFileSector,
                                                       uint8_t** descriptorSector) {
    if (!image_) {
        return nullptr;
    }
    auto* table = static_cast<uint8_t*>(std::calloc(1, kTableEnd));
    if (!table) {
        return nullptr;
    }
    const uint64_t size = image_->GetSize();
    if (size < kTableEnd || !image_->Rewind() || !image_->ReadExact(table, kTableEnd)) {
        std::free(table);
        return nullptr;
    }
    // The new length is the full size of the image, even if a shorter stored length was accepted.
    fs::writeLE32(table + kLengthField, static_cast<uint32_t>(size));
    // Clears bytes 20-63, that is the checksum and the reserved words. Bytes 0-15 keep the image's
    // own content until the caller fills the two sector fields.
    std::memset(table + kChecksumField, 0, kTableEnd - kChecksumField);
    uint32_t sum = 0;
    if (!SumWords(image_.get(), size - kTableEnd, &sum)) {
        std::free(table);
        return nullptr;
    }
    fs::writeLE32(table + kChecksumField, sum);

    vorx::Ref<vorx::IManager> manager = vorx::Ref<vorx::IManager>::adopt(GetLegacyManager());
    if (!manager) {
        std::free(table);
        return nullptr;
    }
    // From here on the buffer stream owns the table.
    vorx::IReadStream* head = manager->CreateBufferStream(table, kTableEnd, &std::free);
    if (!head) {
        std::free(table);
        return nullptr;
    }
    vorx::Ref<vorx::IReadStream> first = vorx::Ref<vorx::IReadStream>::adopt(head);
    // The remainder is a view of the original image from byte 64 on, so only the head is copied.
    // If this fails, the Ref in first lets go of the head stream.
    vorx::Ref<vorx::IReadStream> rest = vorx::Ref<vorx::IReadStream>::adopt(
        manager->CreatePartStream(image_.get(), kTableEnd, size - kTableEnd));
    if (!rest) {
        return nullptr;
    }
    vorx::IReadStream* parts[] = {first.get(), rest.get()};
    vorx::IReadStream* joined = manager->CreateJoinedStream(parts, 2, nullptr);
    if (joined) {
        // The places point into the table itself, so values written there later show up in the
        // head stream's memory. They are handed out only on success.
        if (bootFileSector) {
            *bootFileSector = table + kBootFileField;
        }
        if (descriptorSector) {
            *descriptorSector = table + kDescriptorField;
        }
    }
    return joined;
}
