/*
 * Answers the manager interface by passing locator work to the locator service, messages to the
 * relay and drive questions to a list filled on first use. The public drive methods take
 * m_driveLock and then call drives(), which takes no lock itself. The relay, the drives' services,
 * the embedded volumes and the locator service are separate counted objects built once in the
 * constructor. The process-wide current manager sits behind a lock of its own, and
 * makeCurrentManager replaces it.
 */
#include "vorx/engine/EngineManager.h"

#include <optional>
#include <string>

#include "kelvad/engine/EngineServices.h"
#include "vorx/Objects.h"
#include "vorx/engine/AudioEntryPoints.h"
#include "vorx/engine/DriveList.h"
#include "vorx/engine/LocatorText.h"
#include "vorx/engine/MessageCatalog.h"
#include "vorx/engine/ProjectSource.h"

namespace vorx::engine {
namespace {

// The manager services the drive contexts are made with, reporting to the engine's sink.
class CDriveServices final : public CManager_Impl {
public:
    // The base gets no folder manager here. The shared reference keeps the sink alive for as long
    // as these services live, even after the engine manager has let go of it.
    explicit CDriveServices(IMessageSink* sink)
        : CManager_Impl(nullptr), m_sink(Ref<IMessageSink>::share(sink)) {}

protected:
    IMessageSink* messageSink() override { return m_sink.get(); }

private:
    ~CDriveServices() override = default;
    const Ref<IMessageSink> m_sink;
};

struct Current {
    std::mutex lock;
    Ref<CEngineManager> manager;
};

// A function-local static is built on the first call, and the language makes that safe when
// several threads arrive together.
Current& current() {
    static Current c;
    return c;
}

}  // namespace

CEngineManager* CEngineManager::create(IInterface* folderManager) {
    return new CEngineManager(folderManager);
}

// Members are built in the order the header declares them, and each initializer uses one before
// it: the services need the relay, the volumes the services, the locators the volumes. Reordering
// the declarations would pass on pointers not yet set.
CEngineManager::CEngineManager(IInterface* folderManager)
    : CManager_Impl(folderManager),
      m_relay(Ref<CFeedbackRelay>::adopt(CFeedbackRelay::create())),
      m_services(Ref<IManager>::adopt(new CDriveServices(m_relay.get()))),
      m_embedded(Ref<CEmbeddedVolumes>::adopt(CEmbeddedVolumes::create(m_services.get()))),
      m_locators(Ref<CLocatorService>::adopt(CLocatorService::create(m_embedded.get()))) {}

bool CEngineManager::QueryInterface(int32_t id, void** out) {
    if (id == kIdLocatorService || id == kIdReadStreamCreator) {
        return m_locators->QueryInterface(id, out);
    }
    if (id == kIdEmbeddedObjectResolver) {
        return m_embedded->QueryInterface(id, out);
    }
    return CManager_Impl::QueryInterface(id, out);
}

IString* CEngineManager::GetLocalPathText(IString* url) {
    if (!url) {
        return nullptr;
    }
    const std::optional<std::string> path = localPathOf(utf8Of(url->GetWideText()));
    if (!path) {
        return nullptr;
    }
    const std::u16string wide = utf16Of(*path);
    return makeWideText(wide.c_str(), static_cast<int32_t>(wide.size()));
}

IString* CEngineManager::GetPathLocatorText(IString* path) {
    if (!path) {
        return nullptr;
    }
    const std::string text = utf8Of(path->GetWideText());
    if (text.empty() || text.front() != '/') {
        return Ref<IString>::share(path).detach();
    }
    const std::u16string wide = fileLocatorOf(text);
    return makeWideText(wide.c_str(), static_cast<int32_t>(wide.size()));
}

IReadStreamLocator* CEngineManager::CreateSourceNode(IString* url) {
    return m_locators->CreateLocator(url, nullptr, 1, 0, 0);
}

IReadStream* CEngineManager::OpenReadStream(IString* url, int32_t option, int32_t, int32_t, int32_t,
                                            int32_t) {
    return m_locators->CreateReadStream(url, option);
}

bool CEngineManager::IsErrorMessage(int32_t messageId) {
    return isErrorMessage(messageId);
}

bool CEngineManager::IsInfoMessage(int32_t messageId) {
    return isInfoMessage(messageId);
}

bool CEngineManager::IsDebugMessage(int32_t messageId) {
    return isDebugMessage(messageId);
}

IString* CEngineManager::GetMessageText(int32_t messageId, IProperties* values) {
    const std::u16string text = messageText(messageId, values);
    // An empty text is answered as null, so callers must test the result.
    return text.empty() ? nullptr : makeWideText(text.c_str(), -1);
}

IString* CEngineManager::FormatMessageText(IString* text, IProperties* values) {
    const char16_t* wide = text ? text->GetWideText() : nullptr;
    if (!wide) {
        return nullptr;
    }
    const std::u16string filled = formatMessageText(wide, values);
    return makeWideText(filled.c_str(), static_cast<int32_t>(filled.size()));
}

IInterface* CEngineManager::GetMediaSourceInfo(IString* url) {
    return getMediaSourceInfo(url, 0);
}

IInterface* CEngineManager::GetPopulateSettings() {
    return static_cast<ILocatorTranslator*>(new CLocatorTranslator(m_locators.get()));
}

void CEngineManager::SetFeedback(IInterface* feedback, const FeedbackParameters& parameters) {
    CManager_Impl::SetFeedback(feedback, parameters);
    FeedbackParameters kept;
    // The relay gets what the base kept, read back after it was stored, so both report to the same
    // host. The adopt takes over the reference that GetFeedback hands out.
    const Ref<IInterface> host = Ref<IInterface>::adopt(GetFeedback(&kept));
    m_relay->setHost(host.get(), kept);
}

void CEngineManager::Shutdown() {
    CManager_Impl::Shutdown();
    m_relay->setHost(nullptr, FeedbackParameters{});
    m_embedded->clear();
    // Declared outside the locked block, so that the drives swapped into it are released only
    // after m_driveLock is free. m_listed stays as it is, so a list already made is not filled
    // again by a later question.
    std::vector<Ref<CEngineDrive>> drives;
    {
        std::lock_guard guard(m_driveLock);
        std::swap(drives, m_drives);
    }
}

const std::vector<Ref<CEngineDrive>>& CEngineManager::drives() {
    if (!m_listed && !IsShutDown()) {
        // Set before the search and kept apart from the list being empty, so a machine without
        // drives is searched once and not at every question. The returned reference is good only
        // while the caller holds m_driveLock.
        m_listed = true;
        for (const DriveIdentity& identity : listDrives(GetExtendedDriveSearch())) {
            m_drives.push_back(
                Ref<CEngineDrive>::adopt(CEngineDrive::create(identity, m_services.get())));
        }
    }
    return m_drives;
}

// Only empties the list; the next question about drives does the search. An index obtained earlier
// may then name another drive.
void CEngineManager::rescanDrives() {
    std::lock_guard guard(m_driveLock);
    m_listed = false;
    m_drives.clear();
}

int32_t CEngineManager::GetDriveCount() {
    std::lock_guard guard(m_driveLock);
    return static_cast<int32_t>(drives().size());
}

IDrive* CEngineManager::GetDrive(int32_t index) {
    std::lock_guard guard(m_driveLock);
    const auto& list = drives();
    if (index < 0 || index >= static_cast<int32_t>(list.size())) {
        return nullptr;
    }
    CEngineDrive* drive = list[static_cast<size_t>(index)].get();
    // The reference is added while the lock is held, so a rescan on another thread cannot free the
    // drive first.
    drive->AddRef();
    return static_cast<IRecorder*>(drive);
}

int32_t CEngineManager::GetRecorderCount() {
    std::lock_guard guard(m_driveLock);
    int32_t count = 0;
    for (const auto& drive : drives()) {
        count += drive->writes() ? 1 : 0;
    }
    return count;
}

IRecorder* CEngineManager::GetRecorder(int32_t index) {
    std::lock_guard guard(m_driveLock);
    for (const auto& drive : drives()) {
        // The index counts writing drives only. With a reader and two writers, index 1 skips the
        // reader untouched, drops to 0 at the first writer and matches the second.
        if (drive->writes() && index-- == 0) {
            drive->AddRef();
            return drive.get();
        }
    }
    return nullptr;
}

Ref<CEngineManager> currentManager() {
    Current& c = current();
    {
        std::lock_guard guard(c.lock);
        if (c.manager) {
            return c.manager;
        }
    }
    // Called with the lock released, because makeCurrentManager takes the same mutex, which is not
    // recursive.
    return makeCurrentManager(nullptr);
}

Ref<CEngineManager> makeCurrentManager(IInterface* folderManager) {
    const Ref<CEngineManager> made =
        Ref<CEngineManager>::adopt(CEngineManager::create(folderManager));
    {
        Current& c = current();
        std::lock_guard guard(c.lock);
        // Drops the reference on the previous manager without shutting it down; callers who still
        // hold it keep it alive.
        c.manager = made;
    }
    SetLegacyManager(made.get());
    return made;
}

}  // namespace vorx::engine
