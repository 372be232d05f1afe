#include "sync/FolderSync/SyncOperationRun.h"

#include <array>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sync/FolderSync/SyncOperation.h"
#include "sync/FolderSync/SyncOperationCopyFileProgressListener.h"
#include "sync/FolderSync/Trace.h"
#include "vanto/core/Exception.h"
#include "vanto/core/String.h"
#include "vanto/core/StringUnits.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/win32/MountTable.h"

namespace FolderSync {
namespace {

using vanto::IURI;
using vanto::P;
using vanto::String;

constexpr std::int32_t kNoOp = SyncOperationType::NoOp;
constexpr std::int32_t kCreateFolder = SyncOperationType::CreateFolder;
constexpr std::int32_t kDeleteFolder = SyncOperationType::DeleteFolder;
constexpr std::int32_t kCopy = SyncOperationType::Copy;
constexpr std::int32_t kDelete = SyncOperationType::Delete;

bool isPresent(const IURI* uri) {
    return uri != nullptr && !uri->isEmpty();
}

String textOf(const IURI* uri) {
    return uri != nullptr ? uri->toString() : String("");
}

// The listener's answer; true without a listener.
bool progress(ISyncOperationProgressListener* listener, std::int64_t done, std::int64_t total) {
    return listener == nullptr || listener->onProgress(done, total);
}

// Whether the manager still knows a volume for the URI.
bool hasVolume(vanto::IFileSystemManager& manager, const IURI& uri) {
    try {
        return manager.getVolume(uri) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

// What the copies of a run into one local folder have already found out, so that the next copy
// into the same folder does not ask again: the volumes of the source's and the destination's
// folders, that the destination folder exists, and the free space left there. It holds only
// while the system's mount table is the one it was found under (the system layer reads the
// table again when a mount or unmount changes it, and every time under a device test bed), and
// it is forgotten after any operation that is not a successful copy, so a vanished volume or
// folder is still seen by the next operation.
struct SLocalFolderMemo {
    std::shared_ptr<const std::vector<vanto::win32::MountEntry>> table;
    // The folders as localFolderText gives them.
    std::u16string sourceFolder;
    std::u16string destinationFolder;
    // The free space at the last look minus what was copied since; -1 when not known.
    std::int64_t spaceLeft = -1;

    void forget() { *this = SLocalFolderMemo(); }
};

// A copy's free-space check is made again when the space left by the last look could fall
// below this much.
constexpr std::int64_t kSpaceMargin = 64 << 20;
constexpr std::int64_t kBlock = 4096;

thread_local SLocalFolderMemo t_memo;

// The folder of a local file URI without a host ("file:///..."), as the URI's text up to and
// with its last "/": one text is one folder (a folder written in two ways is only not
// recognised). Empty for any other URI and for one with a query or a fragment. The view is of
// holder's units.
std::u16string_view localFolderText(const IURI& uri, String& holder) {
    if (!vanto::isFileScheme(uri)) {
        return {};
    }
    const String text = uri.toString();
    const std::u16string_view folder = vanto::utf16Units(text, holder);
    if (!folder.starts_with(u"file:///") || folder.find_first_of(u"?#") != std::u16string::npos) {
        return {};
    }
    return folder.substr(0, folder.rfind(u'/') + 1);
}

bool sameText(const std::u16string& memo, std::u16string_view now) {
    return !memo.empty() && memo == now;
}

// "CSyncOperation::run (type)"; the texts of the five operation types are made once.
String runTraceText(std::int32_t type) {
    const auto make = [](std::int32_t kind) {
        return String("CSyncOperation::run (") + String::fromInt(kind) + ")";
    };
    static const std::array<String, 5> known = {make(0), make(1), make(2), make(3), make(4)};
    return type >= 0 && type < static_cast<std::int32_t>(known.size()) ? known[type] : make(type);
}

class COperationRun {
public:
    COperationRun(vanto::IFileSystemManager& manager, IURI& source, IURI* destination,
                  ISyncOperationProgressListener* listener, bool folderKnown,
                  std::int64_t sourceSize)
        : m_manager(manager),
          m_source(source),
          m_destination(destination),
          m_listener(listener),
          m_folderKnown(folderKnown),
          m_sourceSize(sourceSize) {}

    std::int32_t createFolder() {
        if (!m_source.isFolder()) {
            trace(String("CSyncOperation::run -> CreateFolder: source no folder"));
            return kSyncRunInvalid;
        }
        if (!progress(m_listener, 0, 1)) {
            trace(String("CSyncOperation::run -> CreateFolder: user abort"));
            return kSyncRunAborted;
        }
        m_manager.createFolder(m_source, false);
        if (!m_manager.folderExists(m_source)) {
            return kSyncRunFailed;
        }
        if (!progress(m_listener, 1, 1)) {
            trace(String("CSyncOperation::run -> CreateFolder: user abort"));
            return kSyncRunAborted;
        }
        return kSyncRunDone;
    }

    std::int32_t deleteFolder() {
        if (!m_source.isFolder()) {
            trace(String("CSyncOperation::run -> DeleteFolder: source no folder"));
            return kSyncRunInvalid;
        }
        if (!progress(m_listener, 0, 1)) {
            trace(String("CSyncOperation::run -> DeleteFolder: user abort"));
            return kSyncRunAborted;
        }
        if (m_manager.folderExists(m_source)) {
            m_manager.deleteNonEmptyFolder(m_source, false);
        }
        if (m_manager.folderExists(m_source)) {
            trace(String("CSyncOperation::run -> DeleteFolder: no success"));
            return kSyncRunFailed;
        }
        if (!progress(m_listener, 1, 1)) {
            trace(String("CSyncOperation::run -> DeleteFolder: user abort"));
            return kSyncRunAborted;
        }
        return kSyncRunDone;
    }

    std::int32_t copy() {
        if (m_source.isFolder()) {
            trace(String("CSyncOperation::run -> Copy: source IS folder"));
            return kSyncRunInvalid;
        }
        if (!isPresent(m_destination)) {
            trace(String("CSyncOperation::run -> Copy: dest empty or folder: ") +
                  textOf(m_destination));
            return kSyncRunFailed;
        }
        if (m_destination->isFolder()) {
            trace(String("CSyncOperation::run -> Copy: dest empty or folder"));
            return kSyncRunFailed;
        }
        // A folder an earlier copy of the run found is not looked at again.
        const P<IURI> folder = m_folderKnown ? nullptr : m_destination->getFolderURI();
        // One look at the source answers whether it is a file and how many bytes it needs;
        // into a folder an earlier copy found, the scan's size answers, and the copy itself
        // refuses a source that is gone or is a folder.
        const bool lookAtSource = !m_folderKnown || m_sourceSize < 0;
        const P<vanto::IFileObject> original = lookAtSource ? fileObject(m_source) : nullptr;
        if ((!m_folderKnown && !folder) || (lookAtSource && (!original || !original->isFile())) ||
            (!m_folderKnown && !m_manager.folderExists(*folder))) {
            trace(String("CSyncOperation::run -> Copy: source or dest folder does not exist"));
            return kSyncRunFailed;
        }
        const std::int64_t size = original ? original->getSize() : m_sourceSize;
        if (!enoughSpace(folder, size)) {
            const P<IURI> full = folder ? folder : m_destination->getFolderURI();
            trace(String("CSyncOperation::run -> not enough space at: ") + textOf(full.get()));
            return kSyncRunNoSpace;
        }
        if (!progress(m_listener, 0, 1)) {
            trace(String("CSyncOperation::run -> Copy: user abort 1"));
            return kSyncRunAborted;
        }
        if (m_listener == nullptr) {
            trace(String("CSyncOperation::run -> Copy without progress"));
            m_manager.copyFile(m_source, *m_destination, true, nullptr);
        } else {
            const P<CSyncOperationCopyFileProgressListener> bridge =
                vanto::newObject<CSyncOperationCopyFileProgressListener>(m_listener);
            try {
                m_manager.copyFile(m_source, *m_destination, true, bridge.get());
            } catch (const vanto::CCopyCancelledError&) {
                if (!bridge->isAborted()) {
                    throw;
                }
            }
            if (bridge->isAborted()) {
                // The copy went to a temporary file, which the file system has removed; an
                // earlier destination file is still there unchanged.
                trace(String("CSyncOperation::run -> Copy: user abort 2"));
                return kSyncRunAborted;
            }
        }
        if (m_manager.fileExists(*m_destination)) {
            if (t_memo.spaceLeft >= 0) {
                t_memo.spaceLeft -= (size + kBlock - 1) / kBlock * kBlock + kBlock;
            }
            return kSyncRunDone;
        }
        trace(String("CSyncOperation::run -> Copy: no success"));
        return kSyncRunFailed;
    }

    std::int32_t deleteFile() {
        if (m_source.isFolder()) {
            trace(String("CSyncOperation::run -> Delete: source IS folder"));
            return kSyncRunInvalid;
        }
        if (!progress(m_listener, 0, 1)) {
            trace(String("CSyncOperation::run -> Delete: user abort 1"));
            return kSyncRunAborted;
        }
        m_manager.deleteFile(m_source, false);
        if (m_manager.fileExists(m_source)) {
            trace(String("CSyncOperation::run -> Delete: no success"));
            return kSyncRunFailed;
        }
        if (!progress(m_listener, 1, 1)) {
            trace(String("CSyncOperation::run -> Delete: user abort 2"));
            return kSyncRunAborted;
        }
        return kSyncRunDone;
    }

private:
    // The file or folder at the URI; null when there is none.
    P<vanto::IFileObject> fileObject(const IURI& uri) {
        try {
            return m_manager.createFileObject(uri);
        } catch (const vanto::CError&) {
            return nullptr;
        }
    }

    // The bytes of a file that the copy replaces count as free; they are looked at only when
    // the free space alone is too little. The folder is the destination's; null when this copy
    // has not needed it yet.
    bool enoughSpace(P<IURI> folder, std::int64_t need) {
        if (m_folderKnown && t_memo.spaceLeft >= 0 && t_memo.spaceLeft - need >= kSpaceMargin) {
            return true;
        }
        std::int64_t available = -1;
        try {
            if (!folder) {
                folder = m_destination->getFolderURI();
            }
            available = folder ? m_manager.getAvailableSpaceInFolder(*folder) : -1;
        } catch (const std::exception&) {
            available = -1;  // the file system cannot tell
        }
        t_memo.spaceLeft = available;
        if (available < 0 || available >= need) {
            return true;
        }
        const P<vanto::IFileObject> replaced = fileObject(*m_destination);
        const std::int64_t have = replaced && replaced->isFile() ? replaced->getSize() : 0;
        return available + have >= need;
    }

    vanto::IFileSystemManager& m_manager;
    IURI& m_source;
    IURI* m_destination;
    ISyncOperationProgressListener* m_listener;
    // The destination folder was seen by an earlier copy of this run under the same mounts.
    bool m_folderKnown;
    // The source's size as the scan found it; -1 when not known.
    std::int64_t m_sourceSize;
};

std::int32_t runByKind(std::int32_t type, COperationRun& run) {
    switch (type) {
        case kCreateFolder:
            return run.createFolder();
        case kDeleteFolder:
            return run.deleteFolder();
        case kCopy:
            return run.copy();
        case kDelete:
            return run.deleteFile();
        default:
            return kSyncRunFailed;
    }
}

}  // namespace

std::int32_t runSyncOperation(std::int32_t type, IURI* source, IURI* destination,
                              ISyncOperationProgressListener* listener, std::int64_t sourceSize) {
    trace(runTraceText(type));
    if (type == kNoOp) {
        trace(String("CSyncOperation::run -> NoOp!"));
        return kSyncRunDone;
    }
    const P<vanto::IFileSystemManager> manager = vanto::getFileSystemManager();
    if (!manager || !isPresent(source)) {
        trace(String("CSyncOperation::run -> no source"));
        return kSyncRunInvalid;
    }
    const P<IURI> holdSource(source);
    const P<IURI> holdDestination(destination);
    const P<ISyncOperationProgressListener> holdListener(listener);
    std::int32_t result = kSyncRunFailed;
    // Only copies between local folders are remembered; anything else starts afresh.
    SLocalFolderMemo& memo = t_memo;
    String sourceHolder;
    String destinationHolder;
    std::u16string_view sourceFolder;
    std::u16string_view destinationText;
    bool known = false;
    if (type == kCopy && isPresent(destination) && !source->isFolder() &&
        !destination->isFolder()) {
        sourceFolder = localFolderText(*source, sourceHolder);
        destinationText = localFolderText(*destination, destinationHolder);
        if (!sourceFolder.empty() && !destinationText.empty()) {
            const auto table = vanto::win32::mountTableSnapshot();
            known = memo.table && memo.table == table &&
                    sameText(memo.sourceFolder, sourceFolder) &&
                    sameText(memo.destinationFolder, destinationText);
            if (!known) {
                memo.forget();
                memo.table = table;
            }
        } else {
            memo.forget();
        }
    } else {
        memo.forget();
    }
    try {
        if (!known && !hasVolume(*manager, *source)) {
            trace(String("CSyncOperation::run -> missing source volume"));
            memo.forget();
            return kSyncRunVolumeMissing;
        }
        // A copy's data goes into the destination's folder: its volume is the one that must be
        // there.
        const P<IURI> destinationFolder =
            isPresent(destination) && !known ? destination->toFolderURI() : nullptr;
        if (destinationFolder && !hasVolume(*manager, *destinationFolder)) {
            trace(String("CSyncOperation::run -> missing destination volume"));
            memo.forget();
            return kSyncRunVolumeMissing;
        }
        COperationRun run(*manager, *source, destination, listener, known, sourceSize);
        result = runByKind(type, run);
    } catch (const vanto::CError& error) {
        trace(String("CSyncOperation::run -> Exception (CError)"));
        traceException(true, &error);
        result = kSyncRunFailed;
    } catch (const std::exception& error) {
        trace(String("CSyncOperation::run -> Exception (std)"));
        traceException(true, &error);
        result = kSyncRunFailed;
    } catch (...) {
        trace(String("CSyncOperation::run -> Exception (unk)"));
        traceException(true, nullptr);
        result = kSyncRunFailed;
    }
    if (result == kSyncRunDone && !sourceFolder.empty() && !destinationText.empty()) {
        memo.sourceFolder.assign(sourceFolder);
        memo.destinationFolder.assign(destinationText);
    } else {
        memo.forget();
    }
    // A failure caused by a device that went away reads as a missing volume.
    if (result == kSyncRunFailed && !hasVolume(*manager, *source)) {
        result = kSyncRunVolumeMissing;
    }
    return result;
}

std::int32_t CSyncOperation::run(ISyncOperationProgressListener* listener) {
    return runSyncOperation(getType(), getSource().get(), getDestination().get(), listener,
                            getSize());
}

}  // namespace FolderSync
