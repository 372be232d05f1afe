/*
 * Classifies the content of a folder on a worker thread and posts the verdict to the listeners.
 * analyze stores a single request under m_lock and wakes run, which copies it, scans without the
 * lock and posts the result. A newer request overwrites a waiting one. Call start before analyze,
 * because start clears any request made earlier.
 */
#include "cwz/data/UsbAnalyzer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace cwz::data {

wxDEFINE_EVENT(EVT_CWZ_USB_ANALYZED, CUsbAnalyzeEvent);

namespace {

// Gives the extension in lower case without its point: "Song.MP3" becomes "mp3", and a name
// without an extension gives an empty string. The unsigned char parameter matters because tolower
// is undefined for negative values.
std::string lowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) {
        extension.erase(0, 1);
    }
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

std::set<std::string> lowered(const std::set<std::string>& extensions) {
    std::set<std::string> result;
    for (const std::string& extension : extensions) {
        // The "x." prefix turns a bare extension into a file name, so the sets get the same
        // treatment as the scanned files.
        result.insert(lowerExtension(std::filesystem::path("x." + extension)));
    }
    return result;
}

}  // namespace

CUsbAnalyzeEvent::CUsbAnalyzeEvent(std::int16_t state, const wxString& path)
    : wxEvent(0, EVT_CWZ_USB_ANALYZED), m_state(state), m_path(path) {}

CUsbAnalyzer::CUsbAnalyzer(std::int32_t /*mode*/) {}

CUsbAnalyzer::~CUsbAnalyzer() {
    // A std::thread destroyed while joinable ends the program, and the worker uses the members, so
    // it must be joined first.
    stop();
}

void CUsbAnalyzer::addListener(wxEvtHandler* handler) {
    const std::lock_guard lock(m_lock);
    // Listed once, a handler gets one event per post. The pointer is not owned, so a handler must
    // be removed before it is destroyed.
    if (std::find(m_listeners.begin(), m_listeners.end(), handler) == m_listeners.end()) {
        m_listeners.push_back(handler);
    }
}

void CUsbAnalyzer::removeListener(wxEvtHandler* handler) {
    const std::lock_guard lock(m_lock);
    std::erase(m_listeners, handler);
}

void CUsbAnalyzer::start(const std::set<std::string>& audioExtensions,
                         const std::set<std::string>& playlistExtensions) {
    // classify reads the extension sets without the lock, so the old worker has to be gone before
    // they are replaced.
    stop();
    {
        const std::lock_guard lock(m_lock);
        m_audio = lowered(audioExtensions);
        m_playlists = lowered(playlistExtensions);
        m_stop = false;
        m_pending = false;
        m_analysed = false;
    }
    m_thread = std::thread([this] { run(); });
}

void CUsbAnalyzer::analyze(const vanto::String& path, bool playlists) {
    const std::lock_guard lock(m_lock);
    const std::string wanted = path.toStdString();
    // m_analysed tells a first request for an empty path from a repeated one. A change of the
    // playlists flag alone also starts a new scan.
    if (m_analysed && wanted == m_path && playlists == m_withPlaylists) {
        return;
    }
    m_path = wanted;
    m_withPlaylists = playlists;
    m_analysed = true;
    m_pending = true;
    m_wake.notify_all();
}

void CUsbAnalyzer::stop() {
    {
        const std::lock_guard lock(m_lock);
        m_stop = true;
        m_wake.notify_all();
    }
    // The lock is released by now, since the worker needs it to see m_stop. A scan in progress is
    // finished first, so this can wait for a whole folder tree.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::int16_t CUsbAnalyzer::classify(const std::string& path, bool playlists) const {
    if (path.empty()) {
        return kUsbNoPath;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        return kUsbFailed;
    }
    bool audio = false;
    bool other = false;
    for (auto entry = std::filesystem::recursive_directory_iterator(
             path, std::filesystem::directory_options::skip_permission_denied, error);
         !error && entry != std::filesystem::recursive_directory_iterator();
         entry.increment(error)) {
        if (!entry->is_regular_file(error)) {
            continue;
        }
        const std::string extension = lowerExtension(entry->path());
        // With playlists off, a playlist file counts as other data, so one song and one playlist
        // give kUsbMixed instead of kUsbAudioOnly.
        if (m_audio.count(extension) != 0 || (playlists && m_playlists.count(extension) != 0)) {
            audio = true;
        } else {
            other = true;
        }
    }
    if (error) {
        return kUsbFailed;
    }
    if (audio) {
        return other ? kUsbMixed : kUsbAudioOnly;
    }
    return other ? kUsbDocuments : kUsbEmpty;
}

void CUsbAnalyzer::post(std::int16_t state, const wxString& path) {
    const std::lock_guard lock(m_lock);
    for (wxEvtHandler* const handler : m_listeners) {
        // QueueEvent takes ownership, so each handler needs an event of its own.
        handler->QueueEvent(new CUsbAnalyzeEvent(state, path));
    }
}

void CUsbAnalyzer::run() {
    std::unique_lock lock(m_lock);
    while (true) {
        m_wake.wait(lock, [this] { return m_stop || m_pending; });
        if (m_stop) {
            return;
        }
        // Cleared before the scan, so that a request arriving meanwhile sets it again and is
        // noticed below.
        m_pending = false;
        const std::string path = m_path;
        const bool playlists = m_withPlaylists;
        lock.unlock();
        const wxString wxPath = wxString::FromUTF8(path);
        if (!path.empty()) {
            post(kUsbAnalysing, wxPath);
        }
        const std::int16_t state = classify(path, playlists);
        lock.lock();
        // A newer request replaces this answer.
        if (m_pending || m_stop) {
            continue;
        }
        // post takes m_lock itself and the mutex is not recursive.
        lock.unlock();
        post(state, wxPath);
        lock.lock();
    }
}

}  // namespace cwz::data
