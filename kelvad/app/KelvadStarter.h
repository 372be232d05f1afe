#pragma once

#include <wx/app.h>
#include <wx/icon.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/AppInfo.h"
#include "kelvad/app/CommandLine.h"
#include "kelvad/app/FeatureSet.h"
#include "vanto/core/Ptr.h"

class CSingleInstance;
struct HandedOverCommandLine;

namespace vanto::win32 {
class CRegistry;
}

// The start-up of tarnwellapp: everything that happens before any window exists. It keeps the
// program to one instance (a later start hands its command line to the running one), refuses
// a command line it cannot read, starts wx, fixes the product's identity, and drives the start
// through the hooks that the application object fills: binding the disc-writing engine,
// handling pre-GUI requests and running the GUI.
//
// The application object derives from it; Main takes it over and hands it to wx, which
// destroys it in its clean-up. GUI thread only, except GetAppInfo and IsFeatureEnabled, which
// any thread may call once the start has fixed them.
class CKelvadStarter : public wxApp {
public:
    // Exit statuses of the program.
    static constexpr int kExitNormal = 0;
    static constexpr int kExitStartFailed = 1;
    static constexpr int kExitRefusedCommandLine = 2;

    static constexpr const char* kAppUserModelId = "Quilmont.Tech.Tarnwellsuite.2017";
    static constexpr const char* kProductName = "Quilmont Tarnwell Suite 2017";
    static constexpr const char* kRegistryKey = "Software\\Quilmont\\Quilmont Tarnwell Suite 2017";
    static constexpr const char* kShortName = "TarnwellSuite";
    static constexpr const char* kDefaultVersion = "18.0.0";
    static constexpr const char* kDisplayVersion = "18.0.0.12 (4910)";
    static constexpr const char* kDefaultProductCode = "4910";

    CKelvadStarter();
    ~CKelvadStarter() override;

    // The whole program run, from main: checks the command line (a refused one ends with
    // status 2 before anything starts), keeps to one instance (a later start hands its command
    // line over and ends with 0, or with 1 when the running one does not answer), starts wx
    // over app and runs InitInstance. wx owns app from then and destroys it in its clean-up.
    // Returns the exit status.
    static int Main(std::unique_ptr<CKelvadStarter> app, int argc, char** argv);
    // Once the display is open, monitors, work areas and the DPI come from it: the system
    // layer's own query reads the kernel's display devices, which a remote or virtual display
    // does not have. Main calls it right after wx has started.
    static void UseDisplayMonitors();

    // The run once wx has started: identity, engine binding, then Run; ends with ExitInstance.
    // Returns the exit status: 1 when the engine cannot be bound or the GUI does not start.
    int InitInstance();
    // Icons, feature set, command line, the pre-GUI hook and the GUI hook; true when the run
    // ended before the GUI or the GUI hook returned 0.
    bool Run();

    // A string value of the product key (below subKey when not empty): the user's value, else
    // the machine's, else the default. Only text values count.
    std::string ReadRegistryString(const std::string& subKey, const std::string& valueName,
                                   const std::string& defaultValue);
    const AppInfo& GetAppInfo() const { return m_appInfo; }

    // The build's features: empty until InitFeatureSet, fixed afterwards.
    void InitFeatureSet();
    bool IsFeatureEnabled(std::uint32_t feature) const;
    const CFeatureSet& GetFeatureSet() const { return m_features; }

    // The arguments after the program name; set by Main before the start.
    void SetArguments(std::vector<std::string> arguments);
    const std::vector<std::string>& GetArguments() const { return m_arguments; }
    int GetArgumentCount() const;
    std::string GetArgument(int index) const;
    // Argument 0 or 1 when there are at least two arguments, else empty.
    std::string GetFirstArgument() const;
    std::string GetSecondArgument() const;
    // Turns the arguments into the start request.
    void ParseCommandLine();

    // The start request.
    std::int32_t GetRequestedProjectType() const { return m_request.requestedProjectType; }
    std::int32_t GetAuthoringDiscKind() const { return m_request.authoringDiscKind; }
    std::int32_t GetRequestKind() const { return m_request.requestKind; }
    const std::string& GetSelectedDrive() const { return m_request.selectedDrive; }
    const StartRequestParams* GetStartRequest() const { return m_request.GetStartRequest(); }
    const StartRequest& GetRequest() const { return m_request; }

    const std::string& GetAppUserModelId() const { return m_appUserModelId; }
    const std::string& GetExeFileName() const { return m_exeFileName; }
    const std::string& GetProductName() const { return m_productName; }
    const std::string& GetVersion() const { return m_version; }
    const std::string& GetDisplayVersion() const { return m_displayVersion; }
    const std::string& GetProductCode() const { return m_productCode; }
    // The program icon in the system's large and small icon sizes; loaded by Run.
    const wxIcon& GetLargeIcon() const { return m_largeIcon; }
    const wxIcon& GetSmallIcon() const { return m_smallIcon; }

protected:
    // false ends the start before any GUI (notification mode).
    virtual bool HandlePreGuiParams() = 0;
    // Binds the disc-writing engine; false (after its own message) ends the start.
    virtual bool LoadEngine() = 0;
    // Builds and runs the whole GUI and tears it down; 0 when it ran.
    virtual int RunGui() = 0;
    // A later start handed its command line over and the start request now holds it: start
    // what it asks for and bring the main window to the front. GUI thread, while the GUI runs.
    virtual void HandleStartRequest() = 0;
    // The end of the run, after the GUI; its result is the exit status of a normal run.
    virtual int ExitInstance();

    // The start window: shown and left fading in while the start works (StartSplash.h).
    virtual void ShowSplash();
    // The feature set of the build; tests give their own.
    virtual CFeatureSet MakeFeatureSet() const;
    // The settings registry that ReadRegistryString reads.
    virtual vanto::P<vanto::win32::CRegistry> GetRegistry() const;
    // The instance lock and socket; tests use a name of their own.
    virtual std::unique_ptr<CSingleInstance> MakeSingleInstance() const;
    // One line for the user on standard error.
    virtual void WriteNotice(const std::string& text) const;
    // A refused command line: the text on standard error, and in a message box when standard
    // error is no terminal.
    virtual void ShowRefusal(const std::string& text) const;
    // The folders whose path lists are handed-over files to delete once read.
    virtual std::vector<std::string> GetTemporaryFolders() const;

    // Takes the command lines that later starts handed over, while the GUI runs.
    void TakeHandedOverRequests();
    // The start puts a data disc in place of a video project it cannot serve.
    void ReplaceRequestedProjectType(std::int32_t type) { m_request.requestedProjectType = type; }

private:
    // Before wx: the command line check and the single instance. -1 to go on, else the exit
    // status.
    int PrepareStart();
    void LoadIcons();
    CommandLineContext MakeCommandLineContext(const std::string& baseFolder) const;
    void AcceptHandedOver(const HandedOverCommandLine& commandLine);

    CFeatureSet m_features;
    StartRequest m_request;
    std::vector<std::string> m_arguments;
    std::unique_ptr<CSingleInstance> m_instance;
    // Handed-over command lines are taken only while the GUI runs.
    bool m_guiRunning = false;
    std::string m_appUserModelId;
    std::string m_exeFileName;
    std::string m_productName;
    std::string m_version;
    std::string m_displayVersion;
    std::string m_productCode;
    wxIcon m_largeIcon;
    wxIcon m_smallIcon;
    AppInfo m_appInfo;
};
