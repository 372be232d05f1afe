/*
 * Lets a media detector run against drives and devices that exist as facts in a table. That table
 * is the shared state: volumes and volume manager look a drive up when asked, so a test that
 * changes the facts changes the answers of objects handed out before. Folder contents are real,
 * below a temporary folder; device URIs have volumes but no contents. A test builds CMadeUpDrives,
 * adds drives, passes its services on, and reads the text lines that CRecordingListener collected,
 * waiting for them because the calls may come from other threads.
 */
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "devices/MediaDetection.h"
#include "devices/UriMediaIdentifier.h"
#include "vanto/core/ConstArray.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/win32/FileSystem.h"
#include "vanto/win32/FileSystemVolume.h"
#include "vanto/win32/VolumeManager.h"
#include "vanto/win32/WmiVolumeManager.h"

namespace MediaDetectionLib::testing {

using vanto::IURI;
using vanto::P;
using vanto::String;

// What a made-up drive or device answers. The root is the text that the URIs on it begin
// with ("file:///.../stick/", "wpd:/#phone").
struct DriveFacts {
    std::string root;
    std::string label;
    std::uint32_t driveType = vanto::win32::kDriveFixed;
    bool cdRom = false;
    bool remote = false;
    // Negative: the volume cannot tell (a drive without its medium).
    std::int64_t freeSpace = 1000;
    // Null: none.
    std::optional<std::string> physicalSerial;
    // The volume manager's answers.
    std::int32_t wmiType = 0;
    // Null is answered as a null string; the text "!" makes the manager throw a CParseError
    // instead of answering.
    std::optional<std::string> wmiSerial;
    // The drive questions of the volume throw.
    bool failing = false;
};

// The made-up drives, shared by the file system, its volumes and the volume managers of a test
// (the detector's workers read them while the test changes them).
class CDriveTable {
public:
    // Replaces the whole record when the root is already there, so fields left unset go back to
    // their defaults and a root never stands in the table twice.
    void put(const DriveFacts& facts) {
        const std::lock_guard lock(m_lock);
        for (DriveFacts& drive : m_drives) {
            if (drive.root == facts.root) {
                drive = facts;
                return;
            }
        }
        m_drives.push_back(facts);
    }
    // Takes the exact root, not a prefix as find does; an unknown root changes nothing. Volumes
    // made for it earlier then throw when they need the facts, unless a shorter root in the table
    // still begins theirs.
    void remove(const std::string& root) {
        const std::lock_guard lock(m_lock);
        std::erase_if(m_drives, [&](const DriveFacts& drive) { return drive.root == root; });
    }
    // The drive whose root begins the text (the longest such root).
    std::optional<DriveFacts> find(const std::string& text) const {
        const std::lock_guard lock(m_lock);
        // A copy goes out, so the caller can read it after the lock is released and while other
        // threads change the table.
        std::optional<DriveFacts> best;
        for (const DriveFacts& drive : m_drives) {
            if (text.starts_with(drive.root) && (!best || drive.root.size() > best->root.size())) {
                best = drive;
            }
        }
        return best;
    }

private:
    mutable std::mutex m_lock;
    std::vector<DriveFacts> m_drives;
};

inline std::string textOf(const IURI& uri) {
    return uri.toUTF8String().toStdString();
}

// A volume with the answers of its drive's facts.
class CFactsVolume : public vanto::CObject, public vanto::win32::IWin32FileSystemVolume {
public:
    CFactsVolume(std::shared_ptr<CDriveTable> drives, std::string root)
        : m_drives(std::move(drives)), m_root(std::move(root)) {}

    String getId() override { return String::fromUTF8Bytes("facts:" + m_root); }
    // Goes through facts(), not asked(): a failing drive still tells its label, as it does its
    // free space and physical serial.
    String getName() override { return String::fromUTF8Bytes(facts().label); }
    P<vanto::IConstEnum> getRootUris() override {
        return vanto::newEmptyConstArray()->createConstEnum();
    }
    std::int64_t getFreeSpace() override {
        const std::int64_t free = facts().freeSpace;
        if (free < 0) {
            throw vanto::CError(String("no medium"), String(vanto::null));
        }
        return free;
    }
    String getDeviceLocation() override { return String(""); }
    String getPhysicalSerialNumber(const IURI&) override {
        const auto serial = facts().physicalSerial;
        return serial ? String::fromUTF8Bytes(*serial) : String(vanto::null);
    }
    std::int64_t getAvailableSpace() override { return getFreeSpace(); }
    bool isRemovable(const IURI&) override { return asked().driveType == 2; }
    bool isRemote(const IURI&) override { return asked().remote; }
    bool isCdRom(const IURI&) override { return asked().cdRom; }
    std::uint32_t getDriveType(const IURI&) override { return asked().driveType; }

private:
    // Looks the root up anew on each call, so a drive removed between two calls makes the second
    // one throw a CError.
    DriveFacts facts() const {
        const auto found = m_drives->find(m_root);
        if (!found) {
            throw vanto::CError(String("the drive is gone"), String(vanto::null));
        }
        return *found;
    }
    // Used by the four drive questions from isRemovable to getDriveType. The lookup comes first,
    // so a removed drive gives the CError of facts() rather than the failing error.
    DriveFacts asked() const {
        DriveFacts drive = facts();
        if (drive.failing) {
            throw std::runtime_error("the drive does not answer");
        }
        return drive;
    }

    std::shared_ptr<CDriveTable> m_drives;
    std::string m_root;
};

// The local file system with volumes of made-up drives: folders, files and cursors are real
// (below a temporary folder), the volumes answer from the drive table. It also takes the
// "wpd" and "wmd" URIs of the table's devices, which have volumes and nothing else.
class CFactsFileSystem : public vanto::CObject, public vanto::IFileSystem {
public:
    explicit CFactsFileSystem(std::shared_ptr<CDriveTable> drives)
        : m_drives(std::move(drives)), m_local(vanto::newObject<vanto::win32::CFileSystem>()) {}

    bool isUriSupported(const IURI& uri) override {
        return isDevice(uri) || m_local->isUriSupported(uri);
    }
    bool isVolumeId(const String& id) override { return m_local->isVolumeId(id); }
    P<vanto::IFileSystemVolume> getVolume(const IURI& uri) override {
        // The table is asked first, so a made-up drive below the temporary folder gets its facts
        // and not the real volume of the disk it lies on. The volume is given the drive's root,
        // not the URI asked about, so two files on one drive yield the same id.
        if (const auto drive = m_drives->find(textOf(uri))) {
            return vanto::newObject<CFactsVolume>(m_drives, drive->root);
        }
        if (isDevice(uri)) {
            return nullptr;
        }
        return m_local->getVolume(uri);
    }
    P<vanto::IFileSystemVolume> getVolumeById(const String& id) override {
        return m_local->getVolumeById(id);
    }
    P<vanto::IConstEnum> getVolumeIds(const String& scheme) override {
        return m_local->getVolumeIds(scheme);
    }
    // Listeners are dropped, so changes in the table are not announced from here.
    void addVolumeListener(vanto::IFileSystemVolumeListener*) override {}
    void addOwnedVolumeListener(vanto::IFileSystemVolumeListener*) override {}
    void removeVolumeListener(vanto::IFileSystemVolumeListener*) override {}
    std::int64_t getAvailableSpaceInFolder(const IURI& folder) override {
        return getVolume(folder)->getFreeSpace();
    }
    // Built from deviceRoots and not from the table: an unlisted device still has a volume but
    // does not show up here, and neither do drives.
    P<vanto::IConstEnum> getRootUris() override {
        const P<vanto::IConstArray> roots = vanto::newEmptyConstArray();
        for (const std::string& root : deviceRoots) {
            roots->add(vanto::newObject<vanto::CURI>(String::fromUTF8Bytes(root)).get());
        }
        return roots->createConstEnum();
    }
    P<vanto::IConstEnum> getPathUris(const IURI& uri) override {
        return m_local->getPathUris(local(uri));
    }
    P<vanto::IFileObjectCursor> createFolderContentsCursor(const IURI& folder,
                                                           const String& filter) override {
        return m_local->createFolderContentsCursor(local(folder), filter);
    }
    P<vanto::IFileObjectCursor> createFolderContentsCursor(const IURI& folder) override {
        return m_local->createFolderContentsCursor(local(folder));
    }
    bool isVirtualUri(const IURI& uri) override { return isDevice(uri); }
    P<vanto::IFileObject> createFileObject(const IURI& uri) override {
        return m_local->createFileObject(local(uri));
    }
    P<IURI> getIconUri() override { return nullptr; }
    P<vanto::IStreamFactory> createStreamFactory(const IURI& uri) override {
        return m_local->createStreamFactory(local(uri));
    }
    P<vanto::IFileInformation> getFileInformation(const IURI& uri) override {
        return m_local->getFileInformation(local(uri));
    }
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  vanto::ICopyFileProgessListener* listener) override {
        m_local->copyFile(local(source), local(destination), overwrite, listener);
    }
    bool deleteFile(const IURI& uri, bool undoable) override {
        return m_local->deleteFile(local(uri), undoable);
    }
    bool deleteFolder(const IURI& uri, bool undoable) override {
        return m_local->deleteFolder(local(uri), undoable);
    }
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override {
        return m_local->deleteNonEmptyFolder(local(uri), undoable);
    }
    bool createFolder(const IURI& uri, bool strict) override {
        return m_local->createFolder(local(uri), strict);
    }

    // The device URIs that the root scan finds.
    std::vector<std::string> deviceRoots;

private:
    static bool isDevice(const IURI& uri) {
        return uri.isScheme(String("wpd")) || uri.isScheme(String("wmd"));
    }
    // Hands the same reference back, so it can wrap the argument in place. A device URI throws
    // here, before the local file system sees it.
    static const IURI& local(const IURI& uri) {
        if (isDevice(uri)) {
            throw vanto::CMethodNotImplementedError(String("device contents"));
        }
        return uri;
    }

    std::shared_ptr<CDriveTable> m_drives;
    P<vanto::win32::CFileSystem> m_local;
};

// A volume manager with the answers of the drive table.
class CFactsWmiManager : public vanto::win32::CWmiVolumeManager {
public:
    explicit CFactsWmiManager(std::shared_ptr<CDriveTable> drives) : m_drives(std::move(drives)) {}

    std::int32_t getDriveType(const String& drive) override {
        const auto facts = byPath(drive);
        return facts ? facts->wmiType : 0;
    }
    String getVolumeSerialNumberDecimal(const String& drive) override {
        const auto facts = byPath(drive);
        if (!facts || !facts->wmiSerial) {
            return String(vanto::null);
        }
        if (*facts->wmiSerial == "!") {
            throw vanto::CParseError(String("Error parsing integer."));
        }
        return String::fromUTF8Bytes(*facts->wmiSerial);
    }

private:
    std::optional<DriveFacts> byPath(const String& path) const {
        return m_drives->find("file://" + path.toStdString());
    }

    std::shared_ptr<CDriveTable> m_drives;
};

// Made-up drives below a temporary folder: each drive is a real folder "drives/<name>/", so
// that folder questions and the drive scan see it.
class CMadeUpDrives {
public:
    CMadeUpDrives()
        : table(std::make_shared<CDriveTable>()),
          fileSystem(vanto::newObject<CFactsFileSystem>(table)),
          manager(vanto::newObject<vanto::CFileSystemManager>()) {
        // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/tw-media-XXXXXX";
        m_folder = ::mkdtemp(pattern);
        std::filesystem::create_directories(m_folder / "drives");
        manager->addFileSystem(fileSystem.get());
    }
    ~CMadeUpDrives() { std::filesystem::remove_all(m_folder); }

    // Adds the drive folder and its facts; gives its URI text.
    std::string addDrive(const std::string& name, DriveFacts facts) {
        std::filesystem::create_directories(m_folder / "drives" / name);
        // Overwrites a root that the caller set: the key has to equal driveUri(name), since
        // removeDrive computes it again from the name.
        facts.root = driveUri(name);
        table->put(facts);
        return facts.root;
    }
    // A device of another scheme, found by the root scan when listed.
    std::string addDevice(const std::string& uri, DriveFacts facts, bool listed) {
        facts.root = uri;
        table->put(facts);
        if (listed) {
            fileSystem->deviceRoots.push_back(uri);
        }
        return uri;
    }
    void removeDrive(const std::string& name) {
        table->remove(driveUri(name));
        std::filesystem::remove_all(m_folder / "drives" / name);
    }
    std::string driveUri(const std::string& name) const {
        return "file://" + (m_folder / "drives" / name).string() + "/";
    }
    MediaIdentifierServices services() const {
        // The factories capture copies instead of this, so they do not depend on the object
        // staying alive. Each call makes a new volume manager, yet all of them share the one
        // table.
        const auto drives = table;
        const std::string folder = "file://" + (m_folder / "drives").string() + "/";
        return {manager, [drives] { return vanto::newObject<CFactsWmiManager>(drives); },
                [folder] { return vanto::newObject<vanto::CURI>(String::fromUTF8Bytes(folder)); }};
    }

    // Declared before fileSystem because members are initialised in this order and the file system
    // is built from the table.
    std::shared_ptr<CDriveTable> table;
    P<CFactsFileSystem> fileSystem;
    P<vanto::CFileSystemManager> manager;

private:
    std::filesystem::path m_folder;
};

inline P<IURI> uriOf(const std::string& text) {
    return vanto::newObject<vanto::CURI>(String::fromUTF8Bytes(text));
}

// Writes down what the detector reports, one line per call, and lets the test wait for them.
class CRecordingListener : public vanto::CObject, public IMediaDetectorVolumeListener {
public:
    void onMediaAdded(const IURI& uri, const String& name, const String& serial,
                      bool newlyInserted) override {
        record("added " + textOf(uri) + " | " + name.toStdString() + " | " + serial.toStdString() +
               " | " + (newlyInserted ? "new" : "old"));
    }
    void onMediaRemoved(const IURI& uri) override { record("removed " + textOf(uri)); }
    // Compares whole serials, case included, and records nothing, so this question does not count
    // for waitFor.
    bool isDeviceIgnored(const String& serial) override {
        const std::lock_guard lock(m_lock);
        return std::find(ignoredSerials.begin(), ignoredSerials.end(), serial.toStdString()) !=
               ignoredSerials.end();
    }
    void onAlternativeMediaUriDetected(const IURI& knownUri, const IURI& uri,
                                       const String& serial) override {
        record("alternative " + textOf(knownUri) + " | " + textOf(uri) + " | " +
               serial.toStdString());
    }

    // Waits until count calls were recorded (or the time is up) and gives them.
    std::vector<std::string> waitFor(std::size_t count,
                                     std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        // count is the total since the last clear, not the number still to come: with two lines
        // recorded, waitFor(3) waits for one more.
        std::unique_lock lock(m_lock);
        // The condition is checked before sleeping, so calls that came earlier are not missed.
        // When time runs out the lines so far are returned without an error, so the test has to
        // check them; there can also be more than count.
        m_changed.wait_for(lock, limit, [&] { return m_events.size() >= count; });
        return m_events;
    }
    std::vector<std::string> events() {
        const std::lock_guard lock(m_lock);
        return m_events;
    }
    void clear() {
        const std::lock_guard lock(m_lock);
        m_events.clear();
    }

    // Read under m_lock, which a test cannot take from outside; fill it before the detector starts
    // asking.
    std::vector<std::string> ignoredSerials;

protected:
    void record(std::string event) {
        {
            // The inner block ends the lock before notifying, so a woken waitFor can take it right
            // away.
            const std::lock_guard lock(m_lock);
            m_events.push_back(std::move(event));
        }
        m_changed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

}  // namespace MediaDetectionLib::testing
