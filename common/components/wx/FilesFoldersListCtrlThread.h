#pragma once

#include <atomic>
#include <cstdint>
#include <thread>
#include <utility>

#include "vanto/core/Exception.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"

namespace common::components::wx {

// One entry a file fetcher found: name, location, icons, size (-1 for a folder), modification
// time in microseconds since 1900 (0 for a folder), folder flag and type name. Built on the
// fetcher's thread and handed over whole; after that it is only read.
class CFilesFoldersListCtrlThreadItem : public vanto::CObject {
public:
    const vanto::String& getName() const { return m_name; }
    void setName(const vanto::String& name) { m_name = name; }
    vanto::P<vanto::IURI> getUri() const { return m_uri; }
    // The URI setters keep their own copy. The forms that take a reference take over a URI
    // that nobody changes any more: one made for the item, or one shared unchanged by many.
    void setUri(const vanto::IURI* uri) { m_uri = uri ? uri->clone() : nullptr; }
    void takeUri(vanto::P<vanto::IURI> uri) { m_uri = std::move(uri); }
    vanto::P<vanto::IURI> getOpenIconUri() const { return m_openIconUri; }
    void setOpenIconUri(const vanto::IURI* uri) { m_openIconUri = uri ? uri->clone() : nullptr; }
    void takeOpenIconUri(vanto::P<vanto::IURI> uri) { m_openIconUri = std::move(uri); }
    vanto::P<vanto::IURI> getIconUri() const { return m_iconUri; }
    void setIconUri(const vanto::IURI* uri) { m_iconUri = uri ? uri->clone() : nullptr; }
    void takeIconUri(vanto::P<vanto::IURI> uri) { m_iconUri = std::move(uri); }
    std::int64_t getSize() const { return m_size; }
    void setSize(std::int64_t size) { m_size = size; }
    std::int64_t getModifiedTime() const { return m_modifiedTime; }
    void setModifiedTime(std::int64_t micros) { m_modifiedTime = micros; }
    bool isFolder() const { return m_folder; }
    void setFolder(bool folder) { m_folder = folder; }
    const vanto::String& getTypeName() const { return m_typeName; }
    void setTypeName(const vanto::String& typeName) { m_typeName = typeName; }

private:
    vanto::String m_name{vanto::null};
    vanto::P<vanto::IURI> m_uri;
    vanto::P<vanto::IURI> m_openIconUri;
    vanto::P<vanto::IURI> m_iconUri;
    std::int64_t m_size = 0;
    std::int64_t m_modifiedTime = 0;
    bool m_folder = false;
    vanto::String m_typeName{vanto::null};
};

// Receives a file fetcher's reports, all on the fetcher's thread, in this order: the items,
// then onFetchCompleted when the folder was walked to its end (and before onError after a
// framework error), then onError after a failure, and last onThreadEnded. A listener must not
// touch windows here.
class IFilesFoldersListCtrlThreadListener {
public:
    virtual ~IFilesFoldersListCtrlThreadListener() = default;
    virtual void onItemFetched(vanto::P<CFilesFoldersListCtrlThreadItem> item) = 0;
    // The fetcher's last report; it touches nothing of the listener afterwards.
    virtual void onThreadEnded() = 0;
    virtual void onFetchCompleted() = 0;
    virtual void onError(vanto::P<vanto::CException> error) = 0;
};

// The file fetcher: walks one folder of a file system on a thread of its own and reports each
// file, and each folder that may hold real items, to its listener. Runs once, from
// construction on.
//
// cancel() may be called from any thread; the walk stops before the next entry and before the
// next report, without a completion report. stop() cancels and waits until the thread has
// returned, so that after it no report of this fetcher can come any more. The thread holds a
// reference to the fetcher until its very last step, so a listener may drop its own reference
// in onThreadEnded. The listener is not owned and must outlive the thread: its owner stops the
// fetcher before it goes.
//
// Local items that the file system describes without icon or type name get them from the
// shell namespace's description of their file type. The walk never lets an exception out:
// errors go to onError.
class CFilesFoldersListCtrlThread : public vanto::CObject {
public:
    CFilesFoldersListCtrlThread(IFilesFoldersListCtrlThreadListener* listener,
                                vanto::P<vanto::IFileSystem> fileSystem, const vanto::IURI& folder);
    ~CFilesFoldersListCtrlThread() override;

    CFilesFoldersListCtrlThread(const CFilesFoldersListCtrlThread&) = delete;
    CFilesFoldersListCtrlThread& operator=(const CFilesFoldersListCtrlThread&) = delete;

    void cancel();
    // Cancels and joins the thread. Raises CError "waiting for thread to be finished failed"
    // when called on the fetcher's own thread, which cannot wait for itself.
    void stop();
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    // Set as the thread's very last step, after onThreadEnded.
    bool isFinished() const { return m_finished->isSet(); }

private:
    void run();
    void walk();
    vanto::P<CFilesFoldersListCtrlThreadItem> makeItem(vanto::IFileObject& object);

    const bool m_includeFolders = true;
    std::atomic<bool> m_cancelled{false};
    IFilesFoldersListCtrlThreadListener* const m_listener;
    const vanto::P<vanto::IURI> m_uri;
    const vanto::P<vanto::IFileSystem> m_fileSystem;
    const vanto::P<vanto::ISignal> m_finished;
    std::thread m_worker;
};

}  // namespace common::components::wx
