/*
 * Turns one medium record into facts at construction and answers from them. Questions that need
 * the hardware take the drive's lock, fetch its device context and pick the media entry by disc
 * type. File system questions run through one chain: lastDataSessionStart chooses the block, the
 * member scanFilesystems builds a block reader over the drive, and the free function of that name
 * interprets the blocks. The small classes at the top hold const copies of results, so they answer
 * without the drive or its lock.
 */
#include "vorx/engine/Disc.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "legacy/fs/InterfaceCollections.h"
#include "legacy/writer/MediumIdentity.h"
#include "legacy/writer/SectorReading.h"
#include "legacy/writer/WriteSpeeds.h"
#include "vorx/AudioDisc.h"
#include "vorx/DiscTypes.h"
#include "vorx/Objects.h"
#include "vorx/WriteSpeedDescriptor.h"
#include "vorx/engine/AudioDisc.h"
#include "vorx/engine/DiscFilesystems.h"
#include "vorx/engine/Drive.h"

namespace vorx::engine {
namespace {

// The flags are copied in at creation, so a status object goes on describing the disc as it was
// read.
class CDiscStatus final : public CSharedObject_Impl<IDiscStatus, kIdDiscStatus> {
public:
    CDiscStatus(bool writable, bool blank, bool appendable)
        : m_writable(writable), m_blank(blank), m_appendable(appendable) {}
    bool IsWritable() override { return m_writable; }
    bool IsBlank() override { return m_blank; }
    bool IsAppendable() override { return m_appendable; }

private:
    const bool m_writable, m_blank, m_appendable;
};

class CFileSystemStatus final : public CSharedObject_Impl<IFileSystemStatus, kIdFileSystemStatus> {
public:
    explicit CFileSystemStatus(bool readable) : m_readable(readable) {}
    bool IsReadable() override { return m_readable; }

private:
    const bool m_readable;
};

class CDiscFilesystemInfo final
    : public CSharedObject_Impl<IDiscFilesystemInfo, kIdDiscFilesystemInfo> {
public:
    explicit CDiscFilesystemInfo(const FilesystemScan& scan) : m_scan(scan) {}
    IFileSystemStatus* GetStatus() override {
        // Readable takes both a block that could be read and a file system that was recognised; a
        // disc with readable but unknown contents answers false.
        return new CFileSystemStatus(m_scan.readable && m_scan.any());
    }
    // -1 has two meanings here: no UDF at all, or UDF whose revision the scan could not find.
    int32_t GetUdfRevision() override { return m_scan.udf ? m_scan.udfRevision : -1; }
    bool HasBootRecord() override { return m_scan.bootRecord; }

private:
    const FilesystemScan m_scan;
};

class CFilesystemDescriptor final
    : public CSharedObject_Impl<IFilesystemDescriptor, kIdFilesystemDescriptor> {
public:
    CFilesystemDescriptor(int32_t kind, int32_t state) : m_kind(kind), m_state(state) {}
    int32_t GetKind() override { return m_kind; }
    int32_t GetState() override { return m_state; }

private:
    const int32_t m_kind, m_state;
};

class CDiscIdentity final : public CSharedObject_Impl<IDiscIdentity, kIdDiscIdentity> {
public:
    CDiscIdentity(std::string name, std::string id, std::string mediaId, int64_t freeBlocks)
        : m_name(std::move(name)),
          m_id(std::move(id)),
          m_mediaId(std::move(mediaId)),
          m_freeBlocks(freeBlocks) {}
    IString* GetManufacturerName() override { return makeNarrowText(m_name.c_str(), -1); }
    IString* GetManufacturerId() override { return makeNarrowText(m_id.c_str(), -1); }
    IString* GetMediaId() override { return makeNarrowText(m_mediaId.c_str(), -1); }
    int64_t GetFreeBlocks() override { return m_freeBlocks; }

private:
    const std::string m_name, m_id, m_mediaId;
    const int64_t m_freeBlocks;
};

// Printable characters of a recorded identifier, trailing blanks and zeros cut.
template <size_t N>
std::string identifierText(const std::array<uint8_t, N>& bytes) {
    // The text ends at the first zero byte, whatever follows it. For example 'A' 'B' 0x07 ' ' 0
    // 'X' gives "AB?": the control byte becomes a question mark, the blank is cut and the X is
    // never reached.
    std::string text;
    for (const uint8_t c : bytes) {
        if (c == 0) {
            break;
        }
        text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

template <class T>
IEnum* enumOf(const std::vector<Ref<T>>& items) {
    // The list holds plain pointers that borrow from items, whose references stay with the
    // caller's vector. No items give an enumerator without entries, not null.
    std::vector<T*> list;
    for (const Ref<T>& item : items) {
        list.push_back(item.get());
    }
    return new CEnumInterfaceCollHolder<T>(list, nullptr);
}

}  // namespace

CEngineDisc* CEngineDisc::create(CEngineDrive* drive, MediumInfoRecord record,
                                 uint64_t generation) {
    return new CEngineDisc(drive, std::move(record), generation);
}

// Members are initialised in the order the class declares them, and m_facts is computed from
// m_record, so m_record must stay declared before m_facts. The facts have to come from the member,
// as the parameter has already been moved from.
CEngineDisc::CEngineDisc(CEngineDrive* drive, MediumInfoRecord record, uint64_t generation)
    : m_drive(drive),
      m_record(std::move(record)),
      m_facts(discFactsOf(m_record)),
      m_generation(generation) {
    // This reference keeps the drive alive as long as the disc, which is why later calls use
    // m_drive without further care; the destructor gives it back.
    if (m_drive) {
        m_drive->AddRef();
    }
}

CEngineDisc::~CEngineDisc() {
    if (m_drive) {
        m_drive->Release();
    }
}

bool CEngineDisc::QueryInterface(int32_t id, void** out) {
    // The object has several interface bases at different addresses, so each id needs its own
    // cast. Negative ids get the address of the object itself, not of an interface. A reference is
    // added only on success, and out must not be null.
    if (id == kIdInterface || id == kIdDisc) {
        *out = static_cast<IDisc*>(this);
    } else if (id == kIdMedium) {
        *out = static_cast<IMedium*>(this);
    } else if (id == kIdDiscInfo) {
        *out = static_cast<IDiscInfo*>(this);
    } else if (id < 0) {
        *out = this;
    } else {
        *out = nullptr;
        return false;
    }
    AddRef();
    return true;
}

IDrive* CEngineDisc::GetDrive() {
    if (!m_drive) {
        return nullptr;
    }
    // The caller receives a reference of its own and has to release it.
    m_drive->AddRef();
    return static_cast<IRecorder*>(m_drive);
}

bool CEngineDisc::HasChanged() {
    // Without a drive there is nothing to compare with, so the disc counts as changed. Otherwise
    // the drive judges by the generation noted when this object was made.
    return !m_drive || m_drive->mediumChanged(m_generation);
}

int64_t CEngineDisc::GetFreeCapacity() {
    // A complete disc reports 0 even if the record names free blocks, except where the whole
    // capacity is usable, as there completion does not stop writing.
    return m_facts.complete && !m_facts.wholeCapacity ? 0 : m_facts.freeBlocks;
}

IDiscStatus* CEngineDisc::GetStatus() {
    // A writeable type alone is not enough: a recordable disc that is neither blank nor
    // appendable, and not used as a whole, reports false.
    const bool writable = isDiscTypeWriteable(m_facts.discType) &&
                          (m_facts.blank || m_facts.appendable || m_facts.wholeCapacity);
    return new CDiscStatus(writable, m_facts.blank, m_facts.appendable);
}

bool CEngineDisc::GetSession(int32_t index, DiscSessionFacts* facts) {
    // GetSessionCount gives the upper bound, so the last valid index is one below it. On false,
    // facts is left untouched.
    if (!facts || index < 0 || index >= GetSessionCount()) {
        return false;
    }
    *facts = m_facts.sessions[static_cast<size_t>(index)];
    return true;
}

bool CEngineDisc::GetTrack(int32_t session, int32_t index, DiscTrackFacts* facts) {
    if (!facts || session < 0 || session >= GetSessionCount()) {
        return false;
    }
    // The index was checked against the session list but is used on the track list, so this relies
    // on discFactsOf giving tracks an entry for each session, even one without tracks.
    const auto& tracks = m_facts.tracks[static_cast<size_t>(session)];
    if (index < 0 || index >= static_cast<int32_t>(tracks.size())) {
        return false;
    }
    *facts = tracks[static_cast<size_t>(index)];
    return true;
}

IEnum* CEngineDisc::GetWriteSpeeds() {
    // Besides answering null for media that cannot be written, this check comes before the disc
    // type is used as an index into the media table.
    if (!m_drive || !isDiscTypeWriteable(m_facts.discType)) {
        return nullptr;
    }
    // Held until the method returns, so the context is fetched and the speeds are read under one
    // lock.
    auto guard = m_drive->lock();
    DeviceContext* ctx = m_drive->context();
    if (!ctx) {
        return nullptr;
    }
    const Ref<IEnum> drives =
        Ref<IEnum>::adopt(getWriteSpeeds(ctx->media[static_cast<size_t>(m_facts.discType)]));
    if (!drives) {
        return nullptr;
    }
    std::vector<Ref<IWriteSpeedDescriptor>> speeds;
    drives->Reset();
    while (drives->HasMore()) {
        // Next is asked for the descriptor interface, and adopt takes over the reference it
        // returns. Entries that come back null are left out.
        auto speed = Ref<IWriteSpeedDescriptor>::adopt(
            static_cast<IWriteSpeedDescriptor*>(drives->Next(kIdWriteSpeedDescriptor)));
        if (speed) {
            speeds.push_back(std::move(speed));
        }
    }
    // Slowest first: the first is the low speed, the last the high one.
    std::stable_sort(speeds.begin(), speeds.end(), [](const auto& a, const auto& b) {
        return a->GetSpeedKBs() < b->GetSpeedKBs();
    });
    return enumOf(speeds);
}

int64_t CEngineDisc::lastDataSessionStart() const {
    if (m_facts.blank) {
        return -1;
    }
    // Walks the sessions from last to first; the test comes before the decrement, so the unsigned
    // index stops cleanly at 0. Within a session the first data track wins. With audio in session
    // 0 and a data track at block 200000 in session 1, the answer is 200000.
    for (size_t s = m_facts.tracks.size(); s-- > 0;) {
        for (const DiscTrackFacts& track : m_facts.tracks[s]) {
            if (track.data) {
                return track.start;
            }
        }
    }
    // Overwritable media and pressed discs without a track list hold their data from block 0.
    return m_facts.recordedBlocks > 0 || m_facts.wholeCapacity ? 0 : -1;
}

// Kind and id must match as a pair; a known kind with another id gives null, just as an unknown
// kind does.
IInterface* CEngineDisc::GetInfoObject(int32_t kind, int32_t id) {
    if (kind == kInfoAudio && id == kIdAudioDisc) {
        return CAudioDisc_Impl::create(this, m_drive ? m_drive->services() : nullptr);
    }
    if (kind == kInfoIdentity && id == kIdDiscIdentity) {
        if (!m_drive) {
            return nullptr;
        }
        auto guard = m_drive->lock();
        DeviceContext* ctx = m_drive->context();
        MediumIdentity identity;
        // A negative disc type has to be caught before the index is formed; the order of the
        // conditions matters.
        if (!ctx || m_facts.discType < 0 ||
            !identifyMedium(ctx->media[static_cast<size_t>(m_facts.discType)], identity)) {
            return nullptr;
        }
        const std::string manufacturer = identifierText(identity.manufacturerId);
        // The parts are joined with dashes and missing ones are left out: "ABC", "D01" and
        // revision 2 give "ABC-D01-2", while an empty manufacturer gives "D01-2". A revision of 0
        // counts as absent, and no revision is added when both texts are empty.
        std::string mediaId = manufacturer;
        const std::string type = identifierText(identity.mediumTypeId);
        if (!type.empty()) {
            mediaId += (mediaId.empty() ? "" : "-") + type;
        }
        if (!mediaId.empty() && identity.productRevision != 0) {
            mediaId += "-" + std::to_string(identity.productRevision);
        }
        // Media carry no maker's name, only its identifier.
        return static_cast<IDiscIdentity*>(
            new CDiscIdentity("", manufacturer, mediaId, identity.freeBlocks));
    }
    if (kind == kInfoFilesystems && id == kIdDiscFilesystemInfo) {
        FilesystemScan scan;
        // Null means that no scan could be made, as on a blank disc. A scan that ran but
        // recognised nothing still gives an object, whose status is not readable.
        return scanFilesystems(scan)
                   ? static_cast<IDiscFilesystemInfo*>(new CDiscFilesystemInfo(scan))
                   : nullptr;
    }
    return nullptr;
}

bool CEngineDisc::scanFilesystems(FilesystemScan& scan) {
    const int64_t start = lastDataSessionStart();
    if (!m_drive || start < 0) {
        return false;
    }
    // Stays locked through the whole scan, because the reader below uses the drive's medium for
    // each block it fetches.
    auto guard = m_drive->lock();
    DeviceContext* ctx = m_drive->context();
    if (!ctx) {
        return false;
    }
    MediumDriver& medium = ctx->media[static_cast<size_t>(m_facts.discType)];
    // The reader refers to medium by reference and must not outlive this call.
    const BlockReader read = [&medium](int64_t block, uint32_t count, std::vector<uint8_t>& out) {
        constexpr uint32_t kBlock = 2048;
        out.assign(size_t{count} * kBlock, 0);
        uint64_t done = 0;
        // One request may deliver less than asked, so the rest is requested again. If 32 blocks
        // are wanted and 20480 bytes arrive, the next request starts 10 blocks further on and asks
        // for 22.
        while (done < out.size()) {
            SectorReadRequest request;
            request.startBlock = block + static_cast<int64_t>(done / kBlock);
            request.blockCount = static_cast<int64_t>((out.size() - done) / kBlock);
            uint64_t bytes = 0;
            uint32_t sectorSize = 0;
            // No progress counts as failure, as the loop would otherwise never end. Another sector
            // size is refused too, because offsets in out are worked out from 2048-byte blocks.
            if (!readSectors(medium, out.data() + done, out.size() - done, request, bytes,
                             sectorSize) ||
                bytes == 0 || sectorSize != kBlock) {
                return false;
            }
            done += bytes;
        }
        return true;
    };
    // The namespace is needed because the member of the same name hides the free function. Blocks
    // that cannot be read do not make this method fail; they show in scan.readable.
    scan = engine::scanFilesystems(read, start);
    return true;
}

IInterface* CEngineDisc::GetFileSystemView(int32_t kind, int32_t id) {
    return GetInfoObject(kind, id);
}

bool CEngineDisc::IsMDisc() {
    // The code M-Disc media carry in their manufacturer field (DVD ADIP, BD disc information).
    constexpr std::string_view kMDiscMaker = "MILLEN";
    const auto identity = Ref<IDiscIdentity>::adopt(
        static_cast<IDiscIdentity*>(GetInfoObject(kInfoIdentity, kIdDiscIdentity)));
    if (!identity) {
        return false;
    }
    const auto id = Ref<IString>::adopt(identity->GetManufacturerId());
    // The view points into the string held by id, so id has to stay alive until the comparison is
    // done. A missing text is treated as empty and does not match.
    const std::string_view text = id && id->GetText() ? id->GetText() : "";
    return text.starts_with(kMDiscMaker);
}

IEnum* CEngineDisc::EnumFilesystems() {
    constexpr int32_t kReadable = 1;
    FilesystemScan scan;
    std::vector<Ref<IFilesystemDescriptor>> found;
    // When no scan is possible the list stays empty, and the caller gets an enumerator without
    // entries, unlike GetInfoObject, which returns null. A disc with both ISO 9660 and Joliet
    // yields two descriptors, in the order of the table.
    if (scanFilesystems(scan)) {
        const std::pair<bool, int32_t> kinds[] = {{scan.iso9660, kFilesystemIso9660},
                                                  {scan.udf, kFilesystemUdf},
                                                  {scan.fat, kFilesystemFat},
                                                  {scan.hfs, kFilesystemHfs},
                                                  {scan.joliet, kFilesystemJoliet}};
        for (const auto& [present, kind] : kinds) {
            if (present) {
                found.push_back(
                    Ref<IFilesystemDescriptor>::adopt(new CFilesystemDescriptor(kind, kReadable)));
            }
        }
    }
    return enumOf(found);
}

}  // namespace vorx::engine
