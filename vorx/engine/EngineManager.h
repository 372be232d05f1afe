#pragma once
// The engine's manager: the component's manager services together with the engine's drives
// and its message sink that reports to the host's feedback.

#include <cstdint>
#include <mutex>
#include <vector>

#include "vorx/ManagerImpl.h"
#include "vorx/engine/Drive.h"
#include "vorx/engine/EmbeddedVolumes.h"
#include "vorx/engine/FeedbackRelay.h"
#include "vorx/engine/Locators.h"

namespace vorx::engine {

// Everything CManager_Impl offers, plus: the drives (listed through the drive layer on first
// use, with the extended search as set), the message sink (interface 19) that forwards to the
// feedback set with SetFeedback, the drive contexts reporting to that sink, the classes and
// texts of the engine's messages, and the locators:
// its locator service (20340) and stream creator (47), its embedded-object resolver (91).
// Shutdown also lets go of the drives and the open embedded file systems. Interlocked count;
// any thread. Raises nothing.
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
    bool QueryInterface(int32_t id, void** out) override;
    IReadStreamLocator* CreateSourceNode(IString* url) override;
    IReadStream* OpenReadStream(IString* url, int32_t option, int32_t reserved1, int32_t reserved2,
                                int32_t reserved3, int32_t reserved4) override;
    IInterface* GetPopulateSettings() override;
    bool IsErrorMessage(int32_t messageId) override;
    bool IsInfoMessage(int32_t messageId) override;
    bool IsDebugMessage(int32_t messageId) override;
    IString* GetMessageText(int32_t messageId, IProperties* values) override;
    IString* FormatMessageText(IString* text, IProperties* values) override;
    // What VORX_Audio_GetMediaSourceInfo answers for url.
    IInterface* GetMediaSourceInfo(IString* url) override;
    // The path of a "file://" locator or of a text that is an absolute path already.
    IString* GetLocalPathText(IString* url) override;
    // "file://" and the percent-encoded path; a text that is no absolute path comes back as
    // it stands.
    IString* GetPathLocatorText(IString* path) override;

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
    const Ref<CEmbeddedVolumes> m_embedded;
    const Ref<CLocatorService> m_locators;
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
