#pragma once
// Asks the skin and theme server once per program run, on a worker thread of its own, whether
// new skins or editor themes can be downloaded, and answers from the settings whether a notice
// of new content is due.

#include <atomic>
#include <thread>

#include "vanto/core/String.h"

class IAppServices;

class CSkinDownloadUpdateChecker {
public:
    // The application's settings and facts; the registered application when none is given.
    explicit CSkinDownloadUpdateChecker(IAppServices* app = nullptr);
    // Stops a running check (Stop).
    virtual ~CSkinDownloadUpdateChecker();

    CSkinDownloadUpdateChecker(const CSkinDownloadUpdateChecker&) = delete;
    CSkinDownloadUpdateChecker& operator=(const CSkinDownloadUpdateChecker&) = delete;

    // Collects what is sent (GUI thread) and starts the check; nothing is asked when no theme
    // server is set. Once per checker: later calls do nothing.
    void Start();
    // Ends a running check: its transfer is aborted within about a second and the worker
    // joined. Nothing the check has not stored yet is stored afterwards.
    void Stop();
    // Waits until a running check has ended by itself.
    void WaitUntilDone();

    // Whether the kind's update flag is raised; false for a name that is no kind.
    bool HasSkinOrThemeUpdate(const vanto::String& kind) const;
    // Lowers the kind's update flag; the stored time stamp stays.
    void ClearSkinOrThemeUpdate(const vanto::String& kind);

private:
    IAppServices* m_app;
    std::atomic<bool> m_stop{false};
    bool m_started = false;
    std::thread m_worker;
};
