#pragma once
// The work of the main window after it was shown: a little every time a page was shown, and,
// once per run, the start-up checks, warnings and offers that need a visible main window (the
// installation, the screen, the audio device, the drives, a crash of the last run), the
// desktop gadget's captions and the offer to restore an autosaved project.
//
// Made by the main window with the facts the application stored in it; GUI thread only.

#include <cstdint>
#include <string>

class CKelvadApp;
class wxWindow;

// What the work asks of the main window.
class IPostShowWindow {
public:
    virtual ~IPostShowWindow() = default;
    // The current page's hook after it was shown (nothing without a page).
    virtual void NotifyPageShown() = 0;
    // Ends the main window's modal run with the result.
    virtual void EndMainWindow(int result) = 0;
    // The burger button shows how many notices the menus hold.
    virtual void UpdateNoticeCount() = 0;
    virtual void RestartAutosaveTimer() = 0;
    virtual wxWindow* GetWindow() = 0;
};

// The facts of the start that the application stored in the main window.
struct SStartFacts {
    // Milliseconds the drive detection took.
    std::uint32_t driveDetectionMs = 0;
    // 0: drives were found; else the reason why not.
    std::int32_t driveEnumerationResult = 0;
    std::int32_t driverDatabaseEntries = 0;
    // The monitor is below 1024 x 768 logical pixels.
    bool smallScreen = false;
};

// The reason text and the problem-guide topic of a failed drive enumeration.
struct SEnumerationProblem {
    const char* reason;
    std::int32_t topic;
};
SEnumerationProblem enumerationProblem(std::int32_t result, bool administrator);

// "firstStart" goes to 0 at the first start; the after-write sound is then set up (off, with
// the program's sound) when sound can be played.
void handleFirstStart(CKelvadApp& app);

class CPostShowWork {
public:
    CPostShowWork(CKelvadApp& app, IPostShowWindow& window, SStartFacts facts);
    virtual ~CPostShowWork() = default;
    CPostShowWork(const CPostShowWork&) = delete;
    CPostShowWork& operator=(const CPostShowWork&) = delete;

    // One arrival of the post-show message.
    void Run();
    bool IsDone() const { return m_done; }

protected:
    // A start-up warning with its "Do not show this dialog again" box, remembered as 0/1/2
    // under section "General" (kind 2 warning, 3 information).
    virtual void ShowWarning(const std::u16string& entry, const std::u16string& caption,
                             const std::u16string& text, int kind);
    // The folder of the program's sounds, which the installation ships.
    virtual std::string MultimediaFolder();

private:
    // Each false ends the start-up work.
    bool CheckInstallation();
    void WarnAboutResolution();
    void WarnAboutAudioDevice();
    void ReportDriveProblem();
    // True when a report was sent.
    bool AskForHardwareReports();
    void CheckLastCrash(bool reportSent);
    // The authoring module's file cache takes its folder and drops what is old.
    void PrepareFileCache();

    CKelvadApp& m_app;
    IPostShowWindow& m_window;
    SStartFacts m_facts;
    bool m_done = false;
};
