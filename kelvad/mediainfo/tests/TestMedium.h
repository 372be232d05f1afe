/*
 * Turns a plain row of facts into a reference-counted medium for tests. makeMedium moves the row
 * into one object, which answers from its own copy, so later changes to the caller's row have no
 * effect. Status, drive, identity, file systems and speeds are small objects made anew for each
 * request and handed out with a reference that the receiver has to release. Session and track
 * positions are worked out from the block lengths in the row, while the blank flag and the
 * recorded block count are answered exactly as given.
 */
#pragma once
// A medium as the engine hands it out, described by a table row: disc type, capacity,
// manufacturer data, M-Disc, write speeds in the drive's order, sessions of tracks, and
// whether its drive writes, the file systems, the disc status and the hidden-track state. One
// object answers IDisc, IMedium and IDiscInfo, as the engine's disc does (IDiscInfo only while
// the row says it has disc information); it counts how often its write speeds were asked for.

#include <optional>
#include <string>
#include <vector>

#include "vorx/Drive.h"
#include "vorx/Objects.h"
#include "vorx/WriteSpeedDescriptor.h"

namespace mediatest {

// The defaults give a blank medium in a writing drive, with no sessions, speeds, status or file
// systems. The fields are not checked against each other: a row with sessions still reports itself
// empty until blank is set to false as well.
struct SMediumFacts {
    std::int32_t discType = 0;
    // Counted in blocks, not bytes: at 2048 bytes a block the default comes to 736,964,608 bytes.
    std::int64_t capacityBlocks = 359'846;
    bool mDisc = false;
    std::string manufacturerId;
    std::string manufacturerName;
    std::string mediaId;
    std::vector<double> speeds;
    // Decides whether the drive from GetDrive answers for the recorder interface; it changes
    // nothing about the medium's own answers.
    bool recorder = true;
    bool blank = true;
    bool erasable = false;
    bool finalized = false;
    std::int32_t layers = 1;
    // Not summed from the sessions below; a row with tracks has to state the matching number
    // itself, as GetFreeCapacity and GetBlockCount rely on it.
    std::int64_t recordedBlocks = 0;
    // Sessions of tracks (lengths in blocks, one after the other from block 0).
    std::vector<std::vector<std::int64_t>> sessions;
    // Handed on with each track in GetTrack only; the capacities stay in blocks whatever its
    // value.
    std::int64_t blockSize = 2048;
    bool discInfo = true;
    // When false, GetInfoObject returns null for the identity, and the three manufacturer texts
    // above cannot be reached.
    bool identity = true;
    // The disc status object with its writable answer; none without.
    std::optional<bool> writable;
    // The readable file systems (vorx::FilesystemKind); no enumeration when empty.
    std::vector<std::int32_t> fileSystems;
    // The file-system view (159) with its UDF revision and boot record; none without.
    std::optional<std::int32_t> udfRevision;
    // Seen only together with udfRevision, because without a revision no view object is created to
    // carry it.
    bool bootRecord = false;
    std::int32_t hiddenTrack = 0;
};

// Created only when the row has a writable answer. It reports not blank even for a blank row, and
// appendable follows writable.
class CTestStatus final : public vorx::CInterface_Impl<vorx::IDiscStatus, vorx::kIdDiscStatus> {
public:
    explicit CTestStatus(bool writable) : m_writable(writable) {}
    bool IsWritable() override { return m_writable; }
    bool IsBlank() override { return false; }
    bool IsAppendable() override { return m_writable; }

private:
    bool m_writable;
};

// Carries one kind number from the row's list; the state is the same for each of them.
class CTestFileSystem final
    : public vorx::CInterface_Impl<vorx::IFilesystemDescriptor, vorx::kIdFilesystemDescriptor> {
public:
    explicit CTestFileSystem(std::int32_t kind) : m_kind(kind) {}
    std::int32_t GetKind() override { return m_kind; }
    std::int32_t GetState() override { return 1; }

private:
    std::int32_t m_kind;
};

class CTestFileSystemView final
    : public vorx::CInterface_Impl<vorx::IDiscFilesystemInfo, vorx::kIdDiscFilesystemInfo> {
public:
    CTestFileSystemView(std::int32_t udfRevision, bool boot) : m_udf(udfRevision), m_boot(boot) {}
    vorx::IFileSystemStatus* GetStatus() override { return nullptr; }
    std::int32_t GetUdfRevision() override { return m_udf; }
    bool HasBootRecord() override { return m_boot; }

private:
    std::int32_t m_udf;
    bool m_boot;
};

// The KB/s figure is the factor times 1385 for any disc type, so a speed of 4 gives 5540.
class CTestSpeed final
    : public vorx::CInterface_Impl<vorx::IWriteSpeedDescriptor, vorx::kIdWriteSpeedDescriptor> {
public:
    CTestSpeed(std::int32_t type, double x) : m_type(type), m_x(x) {}
    std::int32_t GetDiscType() override { return m_type; }
    double GetSpeedX() override { return m_x; }
    double GetSpeedKBs() override { return m_x * 1385; }

private:
    std::int32_t m_type;
    double m_x;
};

// A drive that writes (answers 7) or only reads.
class CTestDrive final : public vorx::CInterface_Impl<vorx::IRecorder, vorx::kIdDrive> {
public:
    explicit CTestDrive(bool writes) : m_writes(writes) {}
    // The recorder id is answered here and only by a writing drive; other questions, and this one
    // on a reading drive, go to the base, which is set up with the drive id.
    bool QueryInterface(std::int32_t id, void** out) override {
        if (id == vorx::kIdRecorder && m_writes) {
            *out = static_cast<vorx::IRecorder*>(this);
            // The caller receives a counted reference, so the count has to rise before the pointer
            // leaves.
            AddRef();
            return true;
        }
        return CInterface_Impl::QueryInterface(id, out);
    }
    bool GetInfo(std::uint8_t*, std::uint32_t) override { return false; }
    bool GetDeviceInfo(std::uint8_t*, std::uint32_t) override { return false; }
    bool GetDiscTypeSupport(std::int32_t, std::uint8_t*, std::uint32_t) override { return false; }
    bool GetReadCapability(std::int32_t, std::uint8_t*, std::uint32_t) override { return false; }
    std::int32_t GetStatus(std::int32_t, std::int32_t*) override { return vorx::kDriveReady; }
    // The drive does not lead back to the medium it came from; a test that needs both has to keep
    // the medium itself.
    vorx::IMedium* GetMedium(std::int32_t*) override { return nullptr; }
    bool IsDiscRewritable() override { return false; }
    bool NeedsDiscRequest() override { return false; }
    bool HasTrayState() override { return false; }
    bool GetTrayInfo(bool*) override { return false; }
    bool Eject() override { return false; }
    bool Load() override { return false; }
    bool OpenTray() override { return false; }
    bool LockMedium(bool) override { return false; }
    bool Unlock() override { return false; }
    bool GetWriteCapability(std::int32_t, std::uint8_t*, std::uint32_t) override { return false; }

private:
    bool m_writes;
};

// Holds its own copy of the facts, so it stays valid after the medium that made it has been
// released.
class CTestIdentity final
    : public vorx::CInterface_Impl<vorx::IDiscIdentity, vorx::kIdDiscIdentity> {
public:
    explicit CTestIdentity(const SMediumFacts& facts) : m_facts(facts) {}
    vorx::IString* GetManufacturerName() override { return text(m_facts.manufacturerName); }
    vorx::IString* GetManufacturerId() override { return text(m_facts.manufacturerId); }
    vorx::IString* GetMediaId() override { return text(m_facts.mediaId); }
    // Answers the full capacity of the row; recordedBlocks is not taken off here, while
    // GetFreeCapacity of the medium does subtract it.
    std::int64_t GetFreeBlocks() override { return m_facts.capacityBlocks; }

private:
    static vorx::IString* text(const std::string& value) {
        return vorx::makeNarrowText(value.c_str(), -1);
    }
    SMediumFacts m_facts;
};

// The three interfaces share one reference count through a single AddRef and Release. The private
// destructor keeps the object off the stack, so it can only end through Release.
class CTestMedium final : public vorx::IDisc, public vorx::IMedium, public vorx::IDiscInfo {
public:
    explicit CTestMedium(SMediumFacts facts) : m_facts(std::move(facts)) {}

    std::int32_t AddRef() override { return ++m_count; }
    std::int32_t Release() override {
        // Once the object has deleted itself m_count is gone, which is why zero is returned as a
        // constant. The count is a plain integer, so references must not be taken and dropped from
        // several threads at once.
        if (--m_count == 0) {
            delete this;
            return 0;
        }
        return m_count;
    }
    // Each case casts to the exact base first, since with several bases the interface pointers
    // differ and a void pointer cannot be adjusted later. The basic interface id resolves to the
    // IDisc side, so it gives the same pointer each time. A refused id leaves null in out and
    // takes no reference.
    bool QueryInterface(std::int32_t id, void** out) override {
        switch (id) {
            case vorx::kIdInterface:
            case vorx::kIdDisc:
                *out = static_cast<vorx::IDisc*>(this);
                break;
            case vorx::kIdMedium:
                *out = static_cast<vorx::IMedium*>(this);
                break;
            case vorx::kIdDiscInfo:
                if (!m_facts.discInfo) {
                    *out = nullptr;
                    return false;
                }
                *out = static_cast<vorx::IDiscInfo*>(this);
                break;
            default:
                *out = nullptr;
                return false;
        }
        AddRef();
        return true;
    }

    // IDisc, IMedium
    std::int32_t GetDiscType() override { return m_facts.discType; }
    // Both the kind and the id must match. A file-system question without a udfRevision in the row
    // falls through to the identity check.
    vorx::IInterface* GetInfoObject(std::int32_t kind, std::int32_t id) override {
        if (kind == vorx::kInfoFilesystems && id == vorx::kIdDiscFilesystemInfo &&
            m_facts.udfRevision) {
            return static_cast<vorx::IDiscFilesystemInfo*>(
                new CTestFileSystemView(*m_facts.udfRevision, m_facts.bootRecord));
        }
        if (kind != vorx::kInfoIdentity || id != vorx::kIdDiscIdentity || !m_facts.identity) {
            return nullptr;
        }
        return static_cast<vorx::IDiscIdentity*>(new CTestIdentity(m_facts));
    }
    // Three outcomes: no value in the row gives null, while true and false both give an object
    // that carries the answer.
    vorx::IDiscStatus* GetStatus() override {
        return m_facts.writable ? new CTestStatus(*m_facts.writable) : nullptr;
    }
    vorx::IEnum* EnumFilesystems() override {
        // An empty list gives null here, whereas GetWriteSpeeds returns an enumeration without
        // items for an empty list.
        if (m_facts.fileSystems.empty()) {
            return nullptr;
        }
        std::vector<vorx::Ref<vorx::IInterface>> items;
        for (const std::int32_t kind : m_facts.fileSystems) {
            // adopt takes over the reference the new object starts with; adding another one would
            // leak the object.
            items.push_back(vorx::Ref<vorx::IInterface>::adopt(
                static_cast<vorx::IFilesystemDescriptor*>(new CTestFileSystem(kind))));
        }
        return vorx::makeInterfaceEnum(std::move(items));
    }
    std::int32_t GetHiddenTrackState() override { return m_facts.hiddenTrack; }
    // Two calls give two different drive objects, so comparing the pointers does not show that the
    // drive is the same.
    vorx::IDrive* GetDrive() override { return new CTestDrive(m_facts.recorder); }
    bool IsMDisc() override { return m_facts.mDisc; }
    vorx::IInterface* GetFileSystemView(std::int32_t, std::int32_t) override { return nullptr; }
    bool HasChanged() override { return false; }

    // IDiscInfo
    std::int64_t GetCapacity() override { return m_facts.capacityBlocks; }
    std::int64_t GetFreeCapacity() override {
        // With the default capacity and 100,000 recorded blocks this gives 259,846. Nothing stops
        // it from going negative if the row records more than it holds.
        return m_facts.capacityBlocks - m_facts.recordedBlocks;
    }
    std::int64_t GetTotalCapacity() override { return m_facts.capacityBlocks; }
    vorx::IEnum* GetWriteSpeeds() override {
        // Counted before the list is built, so a query on a row without speeds counts too.
        ++speedQueries;
        std::vector<vorx::Ref<vorx::IInterface>> items;
        for (const double x : m_facts.speeds) {
            items.push_back(vorx::Ref<vorx::IInterface>::adopt(
                static_cast<vorx::IWriteSpeedDescriptor*>(new CTestSpeed(m_facts.discType, x))));
        }
        return vorx::makeInterfaceEnum(std::move(items));
    }
    bool IsEmpty() override { return m_facts.blank; }
    bool UsesWholeCapacity() override { return m_facts.blank; }
    bool UsesTypeCapacity() override { return false; }
    bool IsErasable() override { return m_facts.erasable; }
    bool IsFinalized() override { return m_facts.finalized; }
    // One session is not enough: the answer turns true from the second on.
    bool IsMultisession() override { return m_facts.sessions.size() > 1; }
    std::int32_t GetLayerCount() override { return m_facts.layers; }
    std::int64_t GetBlockCount() override { return m_facts.recordedBlocks; }
    std::int32_t GetSessionCount() override {
        return static_cast<std::int32_t>(m_facts.sessions.size());
    }
    // The index counts from 0, and a bad one returns false with facts left as they were. For
    // sessions {100, 200} and {300}, index 1 gives start 300, length 300 and one track.
    bool GetSession(std::int32_t index, vorx::DiscSessionFacts* facts) override {
        if (index < 0 || index >= GetSessionCount()) {
            return false;
        }
        facts->valid = true;
        facts->start = startOf(index, 0);
        facts->length = 0;
        for (const std::int64_t length : m_facts.sessions[static_cast<std::size_t>(index)]) {
            facts->length += length;
        }
        facts->trackCount =
            static_cast<std::int32_t>(m_facts.sessions[static_cast<std::size_t>(index)].size());
        return true;
    }
    // Both indexes count from 0 and are checked before the row is read. The session is tested
    // first, because the track test already indexes the session list with it.
    bool GetTrack(std::int32_t session, std::int32_t index, vorx::DiscTrackFacts* facts) override {
        if (session < 0 || session >= GetSessionCount() || index < 0 ||
            index >= static_cast<std::int32_t>(m_facts.sessions[session].size())) {
            return false;
        }
        facts->valid = true;
        facts->blank = false;
        facts->start = startOf(session, index);
        facts->length = m_facts.sessions[session][index];
        facts->data = true;
        facts->type = 1;
        facts->blockSize = m_facts.blockSize;
        // Positions are shifted by 150 frames, lengths are not. With 75 frames a second and 4500 a
        // minute, a track starting at block 0 shows 0:02:00; one starting at 10,000 with length
        // 10,000 shows start 2:15:25 and length 2:13:25.
        const std::int64_t frames = facts->start + 150;
        facts->startMsf[0] = static_cast<std::int32_t>(frames / 4500);
        facts->startMsf[1] = static_cast<std::int32_t>(frames / 75 % 60);
        facts->startMsf[2] = static_cast<std::int32_t>(frames % 75);
        facts->lengthMsf[0] = static_cast<std::int32_t>(facts->length / 4500);
        facts->lengthMsf[1] = static_cast<std::int32_t>(facts->length / 75 % 60);
        facts->lengthMsf[2] = static_cast<std::int32_t>(facts->length % 75);
        return true;
    }

    // Public so that a test can read it or set it back between steps.
    int speedQueries = 0;

private:
    ~CTestMedium() = default;
    // Adds up the whole of the earlier sessions and then the tracks before the given one, with no
    // gap between sessions. For {100, 200} and {300, 400}, session 1 and track 1 start at 100 +
    // 200 + 300 = 600. Callers check the session index first.
    std::int64_t startOf(std::int32_t session, std::int32_t track) const {
        std::int64_t start = 0;
        for (std::int32_t s = 0; s <= session; ++s) {
            const auto& lengths = m_facts.sessions[static_cast<std::size_t>(s)];
            for (std::int32_t t = 0; t < (s == session ? track : std::int32_t(lengths.size()));
                 ++t) {
                start += lengths[static_cast<std::size_t>(t)];
            }
        }
        return start;
    }
    SMediumFacts m_facts;
    // Starts at 1 for the creator's reference, which makeMedium passes to the Ref.
    std::int32_t m_count = 1;
};

// Uses adopt, so the count stays at 1 and the medium goes when the last Ref or queried interface
// is released.
inline vorx::Ref<CTestMedium> makeMedium(SMediumFacts facts) {
    return vorx::Ref<CTestMedium>::adopt(new CTestMedium(std::move(facts)));
}

}  // namespace mediatest
