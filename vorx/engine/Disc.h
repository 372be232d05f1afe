#pragma once
// The disc in a drive of the engine: the medium the host keeps, the disc with its status,
// identity and file systems, and its information (capacities, speeds, sessions, tracks).

#include <atomic>
#include <cstdint>

#include "legacy/writer/MediumInfo.h"
#include "vorx/Drive.h"
#include "vorx/engine/DiscFilesystems.h"
#include "vorx/engine/DiscRecord.h"
#include "vorx/engine/SharedCount.h"

namespace vorx::engine {

class CEngineDrive;

// One read of the medium in a drive: the facts are those of the read, the drive is asked
// again only for identity, file systems, speeds and whether the medium changed. Keeps a
// reference to its drive. QueryInterface: 0 and kIdDisc the disc, kIdMedium, kIdDiscInfo,
// negative ids the object itself. Shared by threads (interlocked count); its facts do not
// change. Raises nothing.
class CEngineDisc final : public IDisc, public IMedium, public IDiscInfo, private CSharedCount {
public:
    // One reference for the caller.
    static CEngineDisc* create(CEngineDrive* drive, MediumInfoRecord record, uint64_t generation);

    int32_t AddRef() override { return addRef(); }
    int32_t Release() override { return release(); }
    bool QueryInterface(int32_t id, void** out) override;

    // IDisc and IMedium
    int32_t GetDiscType() override { return m_facts.discType; }
    IInterface* GetInfoObject(int32_t kind, int32_t id) override;
    IDiscStatus* GetStatus() override;
    IEnum* EnumFilesystems() override;
    int32_t GetHiddenTrackState() override { return m_facts.hiddenTrack ? 1 : 0; }
    IDrive* GetDrive() override;
    // The medium's manufacturer id begins with the M-Disc maker's code ("MILLEN").
    bool IsMDisc() override;
    IInterface* GetFileSystemView(int32_t kind, int32_t id) override;
    bool HasChanged() override;

    // IDiscInfo
    int64_t GetCapacity() override { return m_facts.capacityBlocks; }
    int64_t GetFreeCapacity() override;
    int64_t GetTotalCapacity() override { return m_facts.totalBlocks; }
    IEnum* GetWriteSpeeds() override;
    bool IsEmpty() override { return m_facts.blank; }
    bool UsesWholeCapacity() override { return m_facts.wholeCapacity; }
    bool UsesTypeCapacity() override { return m_facts.typeCapacity; }
    bool IsErasable() override { return m_facts.erasable; }
    bool IsFinalized() override { return m_facts.complete; }
    bool IsMultisession() override { return m_facts.sessions.size() > 1 || m_facts.appendable; }
    int32_t GetLayerCount() override { return m_facts.layers; }
    int64_t GetBlockCount() override { return m_facts.recordedBlocks; }
    int32_t GetSessionCount() override { return static_cast<int32_t>(m_facts.sessions.size()); }
    bool GetSession(int32_t index, DiscSessionFacts* facts) override;
    bool GetTrack(int32_t session, int32_t index, DiscTrackFacts* facts) override;

    const DiscFacts& facts() const { return m_facts; }
    const MediumInfoRecord& record() const { return m_record; }
    CEngineDrive* drive() const { return m_drive; }

private:
    CEngineDisc(CEngineDrive* drive, MediumInfoRecord record, uint64_t generation);
    ~CEngineDisc() override;
    // Scans the file systems of the last data session; false without a drive or data.
    bool scanFilesystems(FilesystemScan& scan);
    // The first readable block of the last data session, -1 for none.
    int64_t lastDataSessionStart() const;

    CEngineDrive* const m_drive;
    const MediumInfoRecord m_record;
    const DiscFacts m_facts;
    const uint64_t m_generation;
};

}  // namespace vorx::engine
