#pragma once
// Looks at what a USB stick or memory card holds, on a thread of its own, and posts the
// answer to its wx listeners as a CUsbAnalyzeEvent: 1 no path, 2 analysing, then 4 empty,
// 8 audio files (and playlists) only, 16 documents and other data only, 32 audio files and
// other data, or 64 when the medium cannot be read. A path is analysed again only when it
// changed.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <wx/event.h>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace cwz::data {

enum UsbState : std::int16_t {
    kUsbNoPath = 1,
    kUsbAnalysing = 2,
    kUsbEmpty = 4,
    kUsbAudioOnly = 8,
    kUsbDocuments = 16,
    kUsbMixed = 32,
    kUsbFailed = 64,
};

class CUsbAnalyzeEvent : public wxEvent {
public:
    CUsbAnalyzeEvent(std::int16_t state, const wxString& path);
    wxEvent* Clone() const override { return new CUsbAnalyzeEvent(*this); }
    std::int16_t getState() const { return m_state; }
    const wxString& getPath() const { return m_path; }

private:
    std::int16_t m_state;
    wxString m_path;
};

wxDECLARE_EVENT(EVT_CWZ_USB_ANALYZED, CUsbAnalyzeEvent);

class CUsbAnalyzer : public vanto::CObject {
public:
    explicit CUsbAnalyzer(std::int32_t mode = 1);
    ~CUsbAnalyzer() override;

    void addListener(wxEvtHandler* handler);
    void removeListener(wxEvtHandler* handler);
    // Extensions without their point, in any case.
    void start(const std::set<std::string>& audioExtensions,
               const std::set<std::string>& playlistExtensions);
    // Analyses the folder (playlists: playlist files count as audio) unless it is the path
    // analysed last.
    void analyze(const vanto::String& path, bool playlists);
    // Ends the thread and waits for it.
    void stop();

    // The verdict on a folder (the thread's work; tests call it directly).
    std::int16_t classify(const std::string& path, bool playlists) const;

private:
    void run();
    void post(std::int16_t state, const wxString& path);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<wxEvtHandler*> m_listeners;
    std::set<std::string> m_audio;
    std::set<std::string> m_playlists;
    std::thread m_thread;
    bool m_stop = false;
    bool m_pending = false;
    bool m_analysed = false;
    std::string m_path;
    bool m_withPlaylists = false;
};

}  // namespace cwz::data
