#pragma once
// The engine's manager: the component's manager services together with the engine's drives
// and its message sink that reports to the host's feedback.

#include <cstdint>
#include <mutex>
#include <vector>

#include "vorx/ManagerImpl.h"
#include "vorx/engine/Drive.h"
#include "vorx/engine/FeedbackRelay.h"

namespace vorx::engine {

// Everything CManager_Impl offers, plus: the drives (listed through the drive layer on first
// use, with the extended search as set), the message sink (interface 19) that forwards to the
// feedback set with SetFeedback, and the drive contexts reporting to that sink. Shutdown also
// lets go of the drives. Interlocked count; any thread. Raises nothing.
class CEngineManager final : public CManager_Impl {
public:
    // One reference for the caller; the folder service is kept with a reference.
    static CEngineManager* create(IInterface* folderManager = nullptr);

    void SetFeedback(IInterface* feedback, const FeedbackParameters& parameters) override;
    void Shutdown() override;
    int32_t GetDriveCount() override;
    IDrive* GetDrive(int32_t index) override;
    int32_t GetRecorderCount() override;
    IRecorder* GetRecorder(int32_t index) override;

    // Lists the drives again (the drive objects handed out before stay usable).
    void rescanDrives();
    CFeedbackRelay& relay() { return *m_relay; }

protected:
    IMessageSink* messageSink() override { return m_relay.get(); }

private:
    explicit CEngineManager(IInterface* folderManager);
    ~CEngineManager() override = default;
    // The drives, listed when not yet listed; lock held.
    const std::vector<Ref<CEngineDrive>>& drives();

    const Ref<CFeedbackRelay> m_relay;
    // What the drive contexts are made with: the manager services, reporting to m_relay. A
    // manager of its own, so that the drives do not keep this one alive.
    const Ref<IManager> m_services;
    std::mutex m_driveLock;
    bool m_listed = false;
    std::vector<Ref<CEngineDrive>> m_drives;
};

// The manager VORX_GetMan answers: the one made last by VORX_CreateManager(Ex), or one made
// on first use. With a reference.
Ref<CEngineManager> currentManager();
// Makes a new engine manager the current one and points the legacy layers at it.
Ref<CEngineManager> makeCurrentManager(IInterface* folderManager);

}  // namespace vorx::engine
