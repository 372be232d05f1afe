#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/filesystem/wmd/win32/WMDInterfaces.h"
#include "vanto/filesystem/wmd/win32/WMDStreamOperation.h"
#include "vanto/imaging/win32/SharedDeviceBackend.h"

namespace vanto::filesystem::wmd::win32 {

// The process's way to the devices: the backend shared with the "wpd" file system, so that a
// device has one connection whichever file system reaches it. No secure channel: transfers run
// in the clear.
class CWMDeviceManager : public CObject {
public:
    explicit CWMDeviceManager(const P<imaging::win32::IDeviceBackend>& backend);

    const P<imaging::win32::IDeviceBackend>& getBackend() const { return m_backend; }
    // The devices connected now.
    std::vector<std::string> getDeviceIds();
    // The device's connection; null when it is not connected or cannot be opened.
    P<imaging::win32::IDeviceConnection> getDeviceFromCanonicalName(const std::string& id);

private:
    P<imaging::win32::IDeviceBackend> m_backend;
};

// The ids that paths of one device led to, shared by every CWMDevice of that device while it
// stays connected. Thread-safe.
struct CWMDKnownPaths {
    // A child of a folder as a listing showed it.
    struct Child {
        std::string id;
        bool folder = false;
        // Another child of the folder shows the same name.
        bool shared = false;
    };
    // The names of a folder's children while the device's change count stays `changes`.
    struct Folder {
        std::uint64_t changes = 0;
        std::unordered_map<std::string, Child> children;
    };

    std::mutex mutex;
    // Paths ("/storage/folder/name", as shown) and their object ids.
    std::unordered_map<std::string, std::string> ids;
    // Folder ids and the names of their children, kept current by this process's uploads.
    std::unordered_map<std::string, Folder> folders;
    std::size_t folderChildren = 0;
};

// One connected device (IWMDevice). Names of objects that could not stand as path segments
// (empty, "." or "..", holding "/", "\" or NUL) are shown as their object id instead, so that a
// path never leaves its folder. The serial number is read on first request and kept.
class CWMDevice : public CObject, public IWMDevice {
public:
    // CWMDError "Given WMDM device interface is null" without a connection, "Given WMDM device
    // has no id" without an id.
    CWMDevice(IWMDFileSystem* fileSystem, const P<imaging::win32::IDeviceConnection>& connection,
              const String& id, const String& name,
              std::shared_ptr<CWMDKnownPaths> knownPaths = nullptr);

    String getId() override { return m_id; }
    String getSerialNumber() override;
    String getName() override { return m_name; }
    std::int64_t getFreeSpace(const String& path) override;
    P<IURI> getIconUri() override { return m_iconUri; }
    P<IURI> getUri(const String& path) override;
    P<IFileObjectCursor> enumStorages(const String& path, const String& filter) override;
    P<IFileObject> createFileObject(const String& path) override;
    std::uint32_t getAttributes(const String& path) override;
    bool setAttributes(const String& path, std::uint32_t attributes) override;
    bool fileExists(const String& path) override;
    bool folderExists(const String& path) override;
    bool deleteObject(const String& path, bool recursive) override;
    bool createFolder(const String& path) override;
    bool rename(const String& path, const String& newName) override;
    bool uploadFile(const IURI& sourceUri, const String& path, bool overwrite,
                    ICopyFileProgessListener* listener) override;
    bool downloadFile(const String& path, const IURI& targetUri,
                      ICopyFileProgessListener* listener) override;
    bool writeFromStream(IInStream* inStream, const String& path, bool overwrite,
                         ICopyFileProgessListener* listener) override;
    bool readToStream(IOutStream* outStream, const String& path,
                      ICopyFileProgessListener* listener) override;

    // Starts a download of the path into the operation, on a transfer thread when threaded
    // (returning once it runs) or else on this thread (returning when it ended).
    virtual bool startRead(const P<CWMDStreamOperation>& operation, const String& path,
                           const P<CWMDFileProgress>& progress, bool threaded);
    // As startRead, for an object already found.
    bool startReadObject(const P<CWMDStreamOperation>& operation, const std::string& objectId,
                         const P<CWMDFileProgress>& progress, bool threaded);
    // Starts an upload from the operation to the path. An existing file stays until the new
    // one is complete; without overwrite an existing target refuses the upload.
    virtual bool startWrite(const P<CWMDStreamOperation>& operation, const String& path,
                            bool overwrite, const P<CWMDFileProgress>& progress, bool threaded);

    // An object found on the device.
    struct Found {
        std::string id;
        imaging::win32::ObjectFacts facts;
        bool isFolder() const;
    };
    // The object of a path; none for the device's own path or a path that leads nowhere.
    // Ids of paths found before are kept: the lookup starts at the deepest of them that still
    // shows its name, so that a path costs one question instead of a listing per folder.
    std::optional<Found> findStorage(const std::string& path);
    // The children of a folder id with the names they show.
    std::vector<std::pair<std::string, Found>> childrenOf(const std::string& folderId);
    // The attribute word of an object.
    std::uint32_t attributesOf(const Found& object, bool withContents);

    // The result of the last upload or download: kResultOk, kResultUserCancelled (a listener
    // stopped it) or another code of failure.
    std::int32_t getLastTransferResult() const { return m_lastTransferResult; }

    const P<imaging::win32::IDeviceConnection>& getConnection() const { return m_connection; }
    IWMDFileSystem* getFileSystem() const { return m_fileSystem.get(); }

private:
    // The most paths whose ids are kept; the whole store is dropped beyond it (a device
    // holds far more files than one copy touches).
    static constexpr std::size_t kMaxKnownPaths = 16384;
    // The most children of kept folders, for the same reason.
    static constexpr std::size_t kMaxKnownChildren = 65536;

    // The name an object shows in paths: its original file name or name, its id when that
    // cannot be a path segment.
    static std::string shownName(const std::string& id, const imaging::win32::ObjectFacts& facts);
    void remember(const std::string& path, const std::string& id);
    // The object kept for the path when it still shows the name, with its facts now.
    std::optional<Found> recall(const std::string& path, const std::string& name);
    bool existsAs(const std::string& path, bool folder);
    // Sends an object named name into the folder from the source; an existing file of that
    // name is replaced (only with overwrite) once the new one is complete and verify (when
    // given) accepted it. Gives kResultOk, kResultUserCancelled or kResultFail; nothing new stays
    // behind unless it is kResultOk.
    std::int32_t sendReplacing(const Found& folder, const std::string& name, bool overwrite,
                               imaging::win32::NewObject facts,
                               const imaging::win32::DeviceDataSource& source,
                               const std::function<std::int32_t()>& verify);
    imaging::win32::NewObject newObjectFacts(const Found& folder, const std::string& name,
                                             const IURI* sourceUri);
    // The child of the folder that shows the name (the first of several), and a free name
    // beside it for an upload that replaces it. The names kept since the device last changed
    // answer; else the folder is listed and its names kept. False when it cannot be listed.
    bool lookUpChild(const std::string& folderId, const std::string& name,
                     std::optional<CWMDKnownPaths::Child>& child, std::string& spareName);
    // After an upload made `calls` changing calls on the device, starting at change count
    // `before`: the folder's kept names show the new object, or are dropped when anyone else
    // changed the device meanwhile.
    void keepUploaded(const std::string& folderId, std::optional<std::uint64_t> before,
                      std::uint64_t calls, const std::string& name, const std::string& id);

    P<IWMDFileSystem> m_fileSystem;
    P<imaging::win32::IDeviceConnection> m_connection;
    String m_id;
    String m_serialNumber;
    String m_name;
    P<IURI> m_iconUri;
    std::int32_t m_lastTransferResult = 0;
    std::shared_ptr<CWMDKnownPaths> m_known;
};

}  // namespace vanto::filesystem::wmd::win32
