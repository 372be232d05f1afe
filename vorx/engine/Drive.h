#pragma once
// One optical drive of the engine over the writer's drive layer: the drive, its recorder face
// and the device the writer works through, with the context of the driver chosen for it.

#include <cstdint>
#include <memory>
#include <mutex>

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/MediumInfo.h"
#include "vorx/Drive.h"
#include "vorx/Manager.h"
#include "vorx/engine/SharedCount.h"

namespace vorx::engine {

// Where a drive sits and what the drive list learnt of it.
struct DriveIdentity {
    int16_t adapter = 0;
    int16_t target = 0;
    // The driver chosen for the drive's features, never null.
    const DriverDescriptor* driver = nullptr;
    // The model id of the drive's inquiry data (a drive class, 999 for none of its own).
    int32_t model = 0;
    // The drive lists a medium it writes (and its driver writes): it answers kIdRecorder.
    bool recorder = false;
};

// A drive. The context of its driver is opened on first use and kept while the drive lives;
// its messages go to the sink of services (the engine manager's sink). Every operation takes
// the drive's lock, so threads take turns; work on the drive blocks the calling thread.
// QueryInterface: 0 and kIdDrive the drive, kIdRecorder only for a driver that writes,
// kIdDriveDevice the device face, negative ids the object itself. Raises nothing.
class CEngineDrive final : public IRecorder, public IDriveDevice, private CSharedCount {
public:
    // One reference for the caller; services is kept with a reference.
    static CEngineDrive* create(const DriveIdentity& identity, IManager* services);

    int32_t AddRef() override { return addRef(); }
    int32_t Release() override { return release(); }
    bool QueryInterface(int32_t id, void** out) override;

    bool GetInfo(uint8_t* record, uint32_t size) override;
    bool GetDeviceInfo(uint8_t* record, uint32_t size) override;
    bool GetDiscTypeSupport(int32_t discType, uint8_t* record, uint32_t size) override;
    bool GetReadCapability(int32_t discType, uint8_t* record, uint32_t size) override;
    int32_t GetStatus(int32_t timeoutMs, int32_t* detail) override;
    IMedium* GetMedium(int32_t* readError) override;
    bool IsDiscRewritable() override;
    bool NeedsDiscRequest() override;
    bool HasTrayState() override;
    bool GetTrayInfo(bool* open) override;
    bool Eject() override;
    bool Load() override;
    bool OpenTray() override;
    bool LockMedium(bool lock) override;
    bool Unlock() override;
    bool GetWriteCapability(int32_t discType, uint8_t* record, uint32_t size) override;

    bool CloseTray() override;
    bool LockTray(bool lock) override;
    bool FillMediumRecord(int32_t kind, uint8_t* record, uint32_t size) override;
    IDisc* GetDisc() override;

    const DriveIdentity& identity() const { return m_identity; }
    // Whether the chosen driver writes (the drive answers kIdRecorder).
    bool writes() const;
    // The lock every use of context() must hold.
    std::unique_lock<std::recursive_mutex> lock() { return std::unique_lock(m_lock); }
    // The driver's context, opened when needed; null when the drive does not answer. Hold
    // lock() while using it.
    DeviceContext* context();
    // Reads the medium in the drive now; false when there is none or it is not recognised.
    // The record is the drive's last read (see lastMedium).
    bool readMedium(MediumInfoRecord& record);
    // Forgets the medium read last: the next question reads the disc again.
    void forgetMedium();
    // Counts the media read; a disc object remembers the count it was read under.
    uint64_t mediumGeneration();
    // True when the drive no longer holds the medium read under generation.
    bool mediumChanged(uint64_t generation);
    // The engine manager whose sink gets the drive's messages.
    IManager* services() const { return m_services.get(); }

private:
    CEngineDrive(const DriveIdentity& identity, IManager* services);
    ~CEngineDrive() override;
    // Fills the capability record of the type; lock held.
    bool fillWriteCaps(int32_t discType, uint8_t* record, uint32_t size);
    // Asks the drive whether its medium was changed since the last look; lock held.
    void checkForChange();

    std::recursive_mutex m_lock;
    const DriveIdentity m_identity;
    const Ref<IManager> m_services;
    std::unique_ptr<DeviceContext> m_context;
    uint64_t m_generation = 0;
    bool m_changed = true;
    bool m_hasMedium = false;
    MediumInfoRecord m_lastMedium;
};

}  // namespace vorx::engine
