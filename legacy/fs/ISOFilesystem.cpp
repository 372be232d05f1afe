/*
 * Opens ISO 9660 volumes from a stream and makes volumes that have no stream behind them. Both
 * opening calls end in OpenOnStream, which moves to the descriptor set, collects its sectors,
 * picks the primary descriptor and loads the two path tables it points to before it builds the
 * volume. The stream is one shared cursor: SkipTo moves it, and ReadDescriptorSet and
 * ReadPathTable read from wherever it then stands, so the order of these calls matters. A step
 * that fails yields null instead of a partly filled volume.
 */
#include "legacy/fs/ISOFilesystem.h"

#include <algorithm>
#include <cstring>

#include "legacy/fs/ISONameConverters.h"
#include "legacy/fs/ISOVolume.h"

namespace {

// Largest positive 32-bit signed value, the most that one Skip call is asked to pass over.
constexpr uint32_t kSkipStep = 0x7FFFFFFF;

// Splits a 64-bit distance into steps that fit a 32-bit count: 4294967296 bytes go as 2147483647,
// 2147483647 and 2. A count of 0 succeeds without touching the stream; after a failed step the
// earlier ones stay in effect.
bool skipForward(vorx::IReadStream* stream, uint64_t count) {
    while (count > 0) {
        const uint32_t step = static_cast<uint32_t>(std::min<uint64_t>(count, kSkipStep));
        if (!stream->Skip(step)) {
            return false;
        }
        count -= step;
    }
    return true;
}

// Byte 0 holds the descriptor type, so the identifier is compared from byte 1. It has no closing
// zero on the medium, hence memcmp over five bytes.
bool hasStandardIdentifier(const CISOFilesystem::Sector& sector) {
    return std::memcmp(sector.data() + 1, "CD001", 5) == 0;
}

// Looks at the type byte alone; ReadDescriptorSet adds the identifier check when it looks for
// further terminators.
bool isTerminator(const CISOFilesystem::Sector& sector) {
    return sector[0] == 255;
}

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: hex 14 00
// 00 00 gives 20.
uint32_t littleEndian32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Here the same 20 is stored as hex 00 00 00 14.
uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}

// The conversion goes by way of IXAVolume, so the places that build a CISOVolume hand out the same
// IVolume base of the object.
vorx::IVolume* asVolume(CISOVolume* volume) {
    return static_cast<vorx::IXAVolume*>(volume);
}

}  // namespace

CISOFilesystem::CISOFilesystem(vorx::IManager* engine, int32_t flags)
    : engine_(vorx::Ref<vorx::IManager>::share(engine)), flags_(flags) {}

CISOFilesystem::~CISOFilesystem() = default;

vorx::IVolume* CISOFilesystem::OpenVolume(vorx::IReadStream* stream, vorx::IMessageSink* feedback) {
    return OpenOnStream(stream, 0, feedback);
}

vorx::IVolume* CISOFilesystem::OpenSessionVolume(vorx::ISession* session,
                                                 vorx::IMessageSink* feedback) {
    // An unrecorded session has nothing to read; CreateSessionVolume takes that case and refuses
    // the recorded one.
    if (!session || !session->IsRecorded()) {
        return nullptr;
    }
    // The Ref takes over the reference that came with the stream and gives it up when this call
    // returns. A null stream is turned away in OpenOnStream.
    auto stream = vorx::Ref<vorx::IReadStream>::adopt(session->GetReadStream());
    return OpenOnStream(stream.get(), session->GetStartSector(), feedback);
}

vorx::IVolume* CISOFilesystem::CreateSessionVolume(vorx::ISession* session,
                                                   vorx::IMessageSink* feedback) {
    if (!session || session->IsRecorded()) {
        return nullptr;
    }
    return asVolume(
        new CISOVolume(engine_.get(), feedback, this, flags_, session->GetStartSector()));
}

vorx::IVolume* CISOFilesystem::CreateVolume(vorx::IMessageSink* feedback) {
    return asVolume(new CISOVolume(engine_.get(), feedback, this, flags_, 0));
}

vorx::IVolume* CISOFilesystem::OpenOnStream(vorx::IReadStream* stream, int64_t startSector,
                                            vorx::IMessageSink* feedback) {
    // A negative start must stop here: it is cast to unsigned below, where -1 would become a huge
    // sector number.
    if (!stream || startSector < 0 || stream->GetSize() < kMinimumMediumSize) {
        return nullptr;
    }
    DescriptorList descriptors;
    if (!SkipTo(stream, kDescriptorSetSector) || !ReadDescriptorSet(stream, descriptors)) {
        return nullptr;
    }
    // Points at a sector on the heap, so it stays valid while the list grows and when the list is
    // moved into the volume. With several type 1 descriptors the last one wins.
    const Sector* primary = nullptr;
    for (const auto& d : descriptors) {
        if ((*d)[0] == 1) {
            primary = d.get();
        }
    }
    if (!primary) {
        return nullptr;
    }
    // The tables' sectors are absolute on the medium; the stream begins at the start sector.
    const uint64_t tableSize = littleEndian32(primary->data() + 132);
    // The L table's address is stored little-endian and the M table's big-endian, hence the two
    // readers. The one size counts for both tables.
    const uint64_t lSector = littleEndian32(primary->data() + 140);
    const uint64_t mSector = bigEndian32(primary->data() + 148);
    const uint64_t start = static_cast<uint64_t>(startSector);
    RecordList lRecords;
    RecordList mRecords;
    // With start 10000 and a table at sector 10020, the stream goes to its own sector 20, byte
    // 40960. The comparison with start comes first because the unsigned subtraction would
    // otherwise wrap.
    if (lSector < start || !SkipTo(stream, lSector - start) ||
        !ReadPathTable(stream, tableSize, lRecords)) {
        return nullptr;
    }
    // The stream now stands after the L table's bytes; SkipTo rewinds if the M table lies before
    // that point.
    if (mSector < start || !SkipTo(stream, mSector - start) ||
        !ReadPathTable(stream, tableSize, mRecords)) {
        return nullptr;
    }
    return asVolume(new CISOVolume(engine_.get(), feedback, this, stream, *primary,
                                   std::move(descriptors), std::move(lRecords), flags_,
                                   startSector));
}

vorx::INameConverterFactory* CISOFilesystem::CreateLevel1Factory() {
    return new CISOLevel1NameConverterFactory(engine_.get());
}
vorx::INameConverterFactory* CISOFilesystem::CreateLevel2Factory() {
    return new CISOLevel2NameConverterFactory(engine_.get());
}
vorx::INameConverterFactory* CISOFilesystem::CreateRomeoFactory() {
    return new CISORomeoNameConverterFactory(engine_.get());
}
vorx::INameConverterFactory* CISOFilesystem::CreateJolietFactory() {
    return new CISOJolietNameConverterFactory(engine_.get());
}
vorx::INameConverterFactory* CISOFilesystem::CreateJolietRestrictedFactory() {
    return new CISOJolietRestrictedNameConverterFactory(engine_.get());
}
vorx::INameConverterFactory* CISOFilesystem::CreateNullFactory() {
    return new CISONullNameConverterFactory(engine_.get());
}
vorx::INameConverterFactory* CISOFilesystem::CreateUdfRestrictedFactory() {
    return new CUDFRestrictedNameConverterFactory(engine_.get());
}

bool CISOFilesystem::SkipTo(vorx::IReadStream* stream, uint64_t sector) {
    // The limit keeps the multiplication below from wrapping to a small offset that would pass the
    // size check.
    if (!stream || sector > UINT64_MAX / kSectorSize) {
        return false;
    }
    const uint64_t target = sector * kSectorSize;
    if (target > stream->GetSize()) {
        return false;
    }
    const uint64_t position = stream->GetPosition();
    if (target >= position) {
        return skipForward(stream, target - position);
    }
    if (!stream->Rewind()) {
        return false;
    }
    return skipForward(stream, target);
}

bool CISOFilesystem::ReadDescriptorSet(vorx::IReadStream* stream, DescriptorList& list) {
    Sector sector{};
    int counted = 0;
    for (;;) {
        if (!stream->ReadExact(sector.data(), kSectorSize)) {
            return false;
        }
        if (isTerminator(sector)) {
            break;
        }
        if (hasStandardIdentifier(sector)) {
            list.push_back(std::make_unique<Sector>(sector));
        }
        // The hundredth sector that is no terminator ends the search, so the terminator must be
        // among the first 100 sectors.
        if (++counted >= kMaxDescriptorSectors) {
            return false;
        }
    }
    // Further terminators may follow; the stream is left after the last of them.
    uint64_t after = stream->GetPosition();
    // The loop learns that the run is over by reading a sector too many or by failing, so the
    // position is noted after each match and restored below with a rewind.
    while (stream->ReadExact(sector.data(), kSectorSize) && isTerminator(sector) &&
           hasStandardIdentifier(sector)) {
        after = stream->GetPosition();
    }
    if (!stream->Rewind()) {
        return false;
    }
    return skipForward(stream, after);
}

bool CISOFilesystem::ReadPathTable(vorx::IReadStream* stream, uint64_t size, RecordList& list) {
    // The table must lie within the stream: its size field comes from the medium and is not
    // trusted to size an allocation by itself.
    const uint64_t streamSize = stream->GetSize();
    const uint64_t position = stream->GetPosition();
    // position is compared first so that the subtraction cannot wrap. The 32-bit bound keeps the
    // later cast of size from losing bits.
    if (position > streamSize || size > streamSize - position || size > UINT32_MAX) {
        return false;
    }
    std::vector<uint8_t> table(static_cast<size_t>(size));
    if (size > 0 && !stream->ReadExact(table.data(), static_cast<uint32_t>(size))) {
        return false;
    }
    size_t at = 0;
    while (at < table.size()) {
        const uint32_t length = table[at];
        if (length == 0) {
            break;
        }
        // A record has 8 fixed bytes, the identifier and a pad byte if its length is odd: length 1
        // takes 10 bytes, length 4 takes 12.
        const size_t recordSize = 8 + length + (length & 1);
        if (recordSize > table.size() - at) {
            return false;
        }
        list.emplace_back(table.begin() + static_cast<ptrdiff_t>(at),
                          table.begin() + static_cast<ptrdiff_t>(at + recordSize));
        at += recordSize;
    }
    return true;
}
