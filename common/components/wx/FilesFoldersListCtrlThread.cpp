#include "common/components/wx/FilesFoldersListCtrlThread.h"

#include <system_error>

#include "common/components/wx/LocalItemDescriber.h"

namespace common::components::wx {

CFilesFoldersListCtrlThread::CFilesFoldersListCtrlThread(
    IFilesFoldersListCtrlThreadListener* listener, vanto::P<vanto::IFileSystem> fileSystem,
    const vanto::IURI& folder)
    : m_listener(listener),
      m_uri(folder.clone()),
      m_fileSystem(std::move(fileSystem)),
      m_finished(vanto::createSignal()) {
    // The signal exists, reset, before the thread starts: a walk that ends at once is still
    // seen as finished. The thread holds the object until its last step.
    m_worker = std::thread([self = vanto::P<CFilesFoldersListCtrlThread>(this)]() mutable {
        self->run();
        self = nullptr;
    });
}

CFilesFoldersListCtrlThread::~CFilesFoldersListCtrlThread() {
    m_cancelled = true;
    if (m_worker.joinable()) {
        if (m_worker.get_id() == std::this_thread::get_id()) {
            // The thread let go of the last reference as its very last step.
            m_worker.detach();
        } else {
            m_worker.join();
        }
    }
}

void CFilesFoldersListCtrlThread::cancel() {
    m_cancelled = true;
}

void CFilesFoldersListCtrlThread::stop() {
    m_cancelled = true;
    if (!m_worker.joinable()) {
        return;
    }
    if (m_worker.get_id() == std::this_thread::get_id()) {
        throw vanto::CError(vanto::String("waiting for thread to be finished failed"));
    }
    try {
        m_worker.join();
    } catch (const std::system_error&) {
        throw vanto::CError(vanto::String("waiting for thread to be finished failed"));
    }
}

void CFilesFoldersListCtrlThread::run() {
    try {
        walk();
    } catch (const vanto::CException& error) {
        m_listener->onFetchCompleted();
        m_listener->onError(error.clone());
    } catch (...) {
        m_listener->onError(
            vanto::newObject<vanto::CError>(vanto::String("unknown error in file fetcher thread")));
    }
    m_listener->onThreadEnded();
    // The last step: whoever waits for the signal may release this object at once.
    m_finished->set();
}

void CFilesFoldersListCtrlThread::walk() {
    if (isCancelled() || !m_fileSystem) {
        return;
    }
    const vanto::P<vanto::IFileObjectCursor> cursor =
        m_fileSystem->createFolderContentsCursor(*m_uri);
    if (!cursor) {
        return;
    }
    CLocalItemDescriber describer;
    while (cursor->next()) {
        if (isCancelled()) {
            return;
        }
        const bool folder = cursor->isFolder();
        if (folder && !(m_includeFolders && cursor->mightContainNonVirtualItems())) {
            continue;
        }
        vanto::P<CFilesFoldersListCtrlThreadItem> item = makeItem(*cursor);
        describer.complete(*item);
        if (isCancelled()) {
            return;
        }
        m_listener->onItemFetched(std::move(item));
    }
    m_listener->onFetchCompleted();
}

vanto::P<CFilesFoldersListCtrlThreadItem> CFilesFoldersListCtrlThread::makeItem(
    vanto::IFileObject& object) {
    auto item = vanto::newObject<CFilesFoldersListCtrlThreadItem>();
    item->setName(object.getName());
    // The file object makes these for each call: the item takes them over.
    item->takeUri(object.getUri());
    item->takeOpenIconUri(object.getIconUri(true));
    item->takeIconUri(object.getIconUri(false));
    const bool folder = object.isFolder();
    item->setFolder(folder);
    item->setSize(folder ? -1 : object.getSize());
    item->setModifiedTime(folder ? 0 : object.getModifiedTimeMicros());
    item->setTypeName(object.getTypeName());
    return item;
}

}  // namespace common::components::wx
