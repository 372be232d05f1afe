#pragma once
// The command path of the main window: every command goes to the application's preview, then
// to the current page, then to the internet services' ranges and the main window's own
// commands (help, settings, about box, troubleshooting, problem report, appearance, languages,
// Exit), and at last through the standard routing of the window and the application.
//
// GUI thread only. A handler's exception is recorded in the run report and the command ends
// normally.

#include <cstdint>

class CKelvadApp;
class wxWindow;

// Command ids of the main window.
inline constexpr int kCmdHelpTopic = 1012;
inline constexpr int kCmdGeneralSettings = 1015;
inline constexpr int kCmdAboutBox = 1024;
inline constexpr int kCmdTroubleshooting = 1035;
inline constexpr int kCmdProblemReport = 1040;
inline constexpr int kCmdCloseMenus = 1275;
inline constexpr int kCmdAppearance = 32828;
inline constexpr int kCmdLanguages = 40000;
inline constexpr int kCmdServiceFirst = 50000;
inline constexpr int kCmdServiceLast = 50100;
inline constexpr int kCmdInAppFirst = 60000;
inline constexpr int kCmdInAppLast = 60010;
inline constexpr int kCmdClose = 61536;

// What the command path asks of the main window.
class IMainCommandWindow {
public:
    virtual ~IMainCommandWindow() = default;
    // The current page's answer; false without a page.
    virtual bool OfferToPage(std::int32_t wParam, std::int32_t lParam) = 0;
    // -1 without a page, 0 the start page, above 0 a task page.
    virtual int GetCurrentPageIndex() const = 0;
    virtual void EndMainWindow(int result) = 0;
    virtual void StopAutosaveTimer() = 0;
    virtual void RestartAutosaveTimer() = 0;
    virtual void OnExitButton() = 0;
    // The window's own command handlers (wizard buttons and the like); false when none took it.
    virtual bool RouteToWindow(int id) = 0;
    virtual wxWindow* GetWindow() = 0;
};

class CMainCommands {
public:
    CMainCommands(CKelvadApp& app, IMainCommandWindow& window) : m_app(app), m_window(window) {}
    virtual ~CMainCommands() = default;

    // True when the command was handled. The id is the whole command parameter: an id with a
    // notification code in its high word matches none of the main window's own commands.
    bool OnCommand(std::int32_t wParam, std::int32_t lParam);
    // The about box over the main window.
    void ShowAboutBox();
    // The problem report as the menus send it: with the log files, no question.
    void SendProblemReport();

protected:
    // The language dialog; true when a language was chosen (its code stored).
    virtual bool ChooseLanguage();

private:
    bool StandardRouting(int id);
    void OnServiceEntry(int entry);
    void OnInAppMessage(int index);
    void OnGeneralSettings();
    void OnAppearance();
    // Runs the handler inside the guard of the main window's commands.
    template <class Handler>
    void Guarded(const Handler& handler);

    CKelvadApp& m_app;
    IMainCommandWindow& m_window;
};
