/*
 * Runs one copy at a time on a worker thread. start stores the job in the members and launches
 * run, which checks the target, asks the listeners, has formatTarget prepare the volume and lets
 * copyFolder walk the tree. Cancelling is cooperative: m_cancel is polled between steps and files,
 * and SCancelled unwinds from any folder depth to run, which sends the final report. start changes
 * the job members only after the previous thread has been joined; the listener list has a lock of
 * its own.
 */
#include "cwz/data/CopyToUsbThread.h"

#include <algorithm>

#include "vanto/core/Exception.h"

namespace cwz::data {

namespace {

// Carries no data; it is a separate type so that run can tell a cancelled copy from a failed one.
struct SCancelled {};

std::filesystem::path pathOf(const vanto::String& text) {
    return std::filesystem::path(text.toStdString());
}

// The place of a node's generated name inside folder. The names come from file names and
// tags: one that is not a single name (a separator, "." or "..") would write outside the
// stick's folder, so it fails the copy instead.
std::filesystem::path childPath(const std::filesystem::path& folder, const vanto::String& name) {
    const std::string text = name.toStdString();
    // A NUL inside the name would end it early in the system call, giving the file a shorter name
    // than the tree holds.
    if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos ||
        text.find('\0') != std::string::npos) {
        throw vanto::CException(
            vanto::String(u"A file on the stick would get an invalid name: ") + name,
            vanto::String(u"CCopyToUsbThread"));
    }
    return folder / text;
}

}  // namespace

CCopyToUsbThread::CCopyToUsbThread(std::int32_t /*mode*/)
    : m_formatSteps(std::make_shared<vanto::win32::CSystemVolumeFormatSteps>()) {}

void CCopyToUsbThread::setFormatSteps(std::shared_ptr<vanto::win32::IVolumeFormatSteps> steps) {
    m_formatSteps = std::move(steps);
}

CCopyToUsbThread::~CCopyToUsbThread() {
    stop();
}

void CCopyToUsbThread::addListener(ICopyToUsbListener* listener) {
    const std::lock_guard lock(m_listenerLock);
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) {
        m_listeners.push_back(listener);
    }
}

void CCopyToUsbThread::removeListener(ICopyToUsbListener* listener) {
    const std::lock_guard lock(m_listenerLock);
    std::erase(m_listeners, listener);
}

void CCopyToUsbThread::start(const vanto::String& driveLetter, const vanto::String& volumeLabel,
                             const vanto::P<CVolumeNode>& volumeRoot,
                             const std::filesystem::path& tempFolder) {
    // Joins an earlier run first: assigning to a std::thread that is still joinable would
    // terminate the program, and the members below must not change under a running copy.
    stop();
    auto* const folder = dynamic_cast<CVolumeDirectory*>(volumeRoot.get());
    // A null root passes this check; run then ends with the message that there are no files to
    // copy.
    if (volumeRoot && folder == nullptr) {
        throw vanto::CCastError(volumeRoot.get(), typeid(CVolumeDirectory));
    }
    m_root = vanto::P<CVolumeDirectory>(folder);
    m_driveLetter = driveLetter;
    m_volumeLabel = volumeLabel;
    m_tempFolder = tempFolder;
    m_copied = 0;
    // stop has just set this flag, so without the reset the new run would cancel itself.
    m_cancel.store(false);
    m_finished.store(false);
    m_thread = std::thread([this] { run(); });
}

// Must not be called from a listener callback: those run on the copy thread, which would then try
// to join itself.
void CCopyToUsbThread::stop() {
    m_cancel.store(true);
    if (m_thread.joinable()) {
        m_thread.join();
    }
    // Dropped only after the join, because run reads the tree while it copies.
    m_root = nullptr;
}

void CCopyToUsbThread::report(std::int16_t state, const vanto::String* text) {
    // The lock is held during the callbacks and is not recursive, so a listener must not call
    // addListener or removeListener from inside one.
    const std::lock_guard lock(m_listenerLock);
    for (ICopyToUsbListener* const listener : m_listeners) {
        listener->onCopyStateChanged(state, text, m_copied);
    }
}

void CCopyToUsbThread::run() {
    std::int16_t end = kCopyDone;
    vanto::String error;
    try {
        report(kCopyChecking, nullptr);
        const std::filesystem::path target = pathOf(m_driveLetter);
        // A target that cannot be written fails at its first file.
        if (m_driveLetter.isEmpty() || !std::filesystem::is_directory(target)) {
            error = vanto::String(u"The destination drive cannot be written: ") + m_driveLetter;
            end = kCopyFailed;
        } else if (!m_root || m_root->countFiles() == 0) {
            error = vanto::String(u"There are no files to copy.");
            end = kCopyFailed;
        } else if (m_cancel.load()) {
            end = kCopyCancelled;
        } else {
            const bool holdsData = !std::filesystem::is_empty(target);
            if (holdsData) {
                bool allowed = true;
                {
                    const std::lock_guard lock(m_listenerLock);
                    for (ICopyToUsbListener* const listener : m_listeners) {
                        // The first refusal settles it, and later listeners are not asked. Without
                        // listeners the answer stays yes.
                        allowed = allowed && listener->confirmFormat(m_driveLetter);
                    }
                }
                // The answer can take a while, so a cancel that came in the meantime is caught
                // here, before anything is removed.
                if (!allowed || m_cancel.load()) {
                    throw SCancelled{};
                }
            }
            report(kCopyFormatting, nullptr);
            const std::filesystem::path formatted = formatTarget(target, holdsData);
            if (m_cancel.load()) {
                throw SCancelled{};
            }
            report(kCopyCopying, nullptr);
            copyFolder(*m_root, formatted);
        }
    } catch (const SCancelled&) {
        end = kCopyCancelled;
    } catch (const std::filesystem::filesystem_error& failure) {
        error = vanto::String::fromUTF8Bytes(failure.what());
        end = kCopyFailed;
    } catch (const vanto::CException& failure) {
        error = failure.getMessage();
        end = kCopyFailed;
    }
    // Sent before m_finished is set, so isRunning still counts the copy as running while the
    // listeners handle the final state.
    report(end, error.isEmpty() ? nullptr : &error);
    m_finished.store(true);
}

std::filesystem::path CCopyToUsbThread::formatTarget(const std::filesystem::path& target,
                                                     bool holdsData) {
    std::string folder = target.string();
    // The mount is looked up without trailing slashes: "/media/stick/" becomes "/media/stick",
    // while "/" itself is kept.
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    const std::optional<vanto::win32::MountEntry> mount = m_formatSteps->mountAt(folder);
    // Only a mount whose source begins with /dev/ is treated as a volume: /dev/sdb1 is one, tmpfs
    // is not.
    if (!mount || mount->source.rfind("/dev/", 0) != 0) {
        // A folder, not a volume of its own: its entries go.
        if (holdsData && !clearTarget(target)) {
            throw SCancelled{};
        }
        return target;
    }
    // An empty FAT volume is used as it stands, so m_volumeLabel is passed on only when a format
    // takes place.
    if (!holdsData && vanto::win32::isFatFileSystem(mount->fsType)) {
        return target;
    }
    return pathOf(vanto::win32::formatVolumeAsFat(vanto::String::fromUTF8Bytes(folder),
                                                  m_volumeLabel, *m_formatSteps));
}

bool CCopyToUsbThread::clearTarget(const std::filesystem::path& target) {
    for (const auto& entry : std::filesystem::directory_iterator(target)) {
        // Polled before each entry; whatever was removed before the cancel stays removed.
        if (m_cancel.load()) {
            return false;
        }
        std::filesystem::remove_all(entry.path());
    }
    return true;
}

void CCopyToUsbThread::copyFolder(const CVolumeDirectory& folder,
                                  const std::filesystem::path& target) {
    // Files first, then the sub-folders (as the players read them in the order written).
    for (const vanto::P<CVolumeNode>& child : folder.getChildren()) {
        if (child->isFolder()) {
            continue;
        }
        // A cancel takes effect between files, so a file already being copied is finished first.
        if (m_cancel.load()) {
            throw SCancelled{};
        }
        const std::filesystem::path destination = childPath(target, child->getGeneratedName());
        if (child->isPlaylist()) {
            std::filesystem::create_directories(m_tempFolder);
            // The running count keeps the temporary names apart: after four files, the next
            // playlist gets a name beginning with cwz4.
            const std::filesystem::path temporary =
                m_tempFolder /
                ("cwz" + std::to_string(m_copied) + child->getExtension().toStdString());
            static_cast<const CVolumePlaylistFile&>(*child).writeTo(temporary);
            std::filesystem::copy_file(temporary, destination,
                                       std::filesystem::copy_options::overwrite_existing);
            std::filesystem::remove(temporary);
        } else if (const auto* const audio = dynamic_cast<const CVolumeAudioFile*>(child.get())) {
            std::filesystem::copy_file(audio->getConvertedFile(), destination,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        ++m_copied;
    }
    // A second pass, so each level writes its own files before descending: a root with a.mp3 and a
    // folder B holding b.mp3 gives a.mp3, then B, then b.mp3.
    for (const vanto::P<CVolumeNode>& child : folder.getChildren()) {
        if (child->isFolder()) {
            const std::filesystem::path sub = childPath(target, child->getGeneratedName());
            std::filesystem::create_directories(sub);
            copyFolder(static_cast<const CVolumeDirectory&>(*child), sub);
        }
    }
}

}  // namespace cwz::data
