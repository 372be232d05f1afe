#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/bitmap.h>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "zub_manager2/SovrelLibrary.h"
#include "zub_manager2/ZubInetManager.h"

class CKelvadApp;
class wxMenu;
class wxMenuBar;
class wxWindow;

// The main program's one door to the internet services: it makes and sets up the binding when
// the main window opens, adds the problem-report, about and languages entries and the
// service's own items to the main window's menus, reports the features the user starts, keeps
// the service's content window, hands the service's events to their handlers and shuts the
// binding down at the end. Without a binding (it could not be made) every operation that needs
// it does nothing and the menus get only the program's own entries.
//
// Owned by the application object; holds the binding and the bitmaps of the menu entries it
// added. GUI thread only. Records its failures in the run report and raises nothing.
class CZubInetHelper {
public:
    // Command numbers of the entries the helper adds.
    static constexpr int kAboutCommand = 1024;
    static constexpr int kProblemReportCommand = 1040;
    static constexpr int kLanguagesCommand = 40000;
    static constexpr int kBuyRecordablesCommand = 32795;
    static constexpr int kServiceCommandBase = 50000;
    // wx menu ids stay below 0x7fff: the commands from 0x7fff on are given ids 20000 lower
    // (the shop 12795, Languages 20000, service item n 30000 + n), so ids 12767 to 32766 are
    // such commands; the main window maps them back.
    static int MenuIdOfCommand(int command);
    static int CommandOfMenuId(int id);
    // The service's three menu lists: help menu items, the online menu, options menu items.
    static constexpr std::int32_t kHelpMenuList = 0;
    static constexpr std::int32_t kOnlineMenuList = 1;
    static constexpr std::int32_t kOptionsMenuList = 2;
    // The service item that stands for the program's own problem report.
    static constexpr std::int32_t kProblemReportItem = 9;

    // One event of the service: its type.
    class CEvent : public vanto::CObject {
    public:
        explicit CEvent(vanto::String type) : m_type(std::move(type)) {}
        const vanto::String& GetType() const { return m_type; }

    private:
        vanto::String m_type;
    };
    using EventHandler = std::function<void(const CEvent&)>;

    // library: the entry points the binding calls (the linked library's unless tests give
    // their own).
    explicit CZubInetHelper(CKelvadApp& app, const zub_manager2::SovrelLibrary& library =
                                                 zub_manager2::linkedSovrelLibrary());
    virtual ~CZubInetHelper();
    CZubInetHelper(const CZubInetHelper&) = delete;
    CZubInetHelper& operator=(const CZubInetHelper&) = delete;

    // Makes the binding with the product's facts and sets up analytics, options and messages.
    void init(wxWindow* mainWindow);
    // Either menu may be null.
    void doExtendMenu(wxMenuBar* mainMenu, wxMenu* systemMenu);
    // True without a binding; else whether the online menu list holds the item.
    bool hasMenuItem(std::int32_t id);
    void startFeature(const vanto::String& key);
    // The use of a disc type category (0 CD, 1 DVD, 2 Blu-ray) as the feature
    // "tw.mainmenu.disctype.cd", ".dvd" or ".bd"; other categories record nothing.
    void recordDiscTypeUse(std::int32_t category);
    void addInfo(const vanto::String& key, const vanto::String& value);
    // The first existing file of the name in the current skin's and then the default skin's
    // service folder; empty when neither has it.
    std::string findContentFile(const std::string& name);
    void initContentWindow(wxWindow* parent, const std::string& file, void* owner);
    void updateContentWindow(wxWindow* window);
    // Shuts the binding down once.
    void shutdown();

    void addEventHandler(EventHandler handler) { m_eventHandlers.push_back(std::move(handler)); }
    // Hands an event of the service to every handler, in the order they were added.
    void dispatchEvent(const vanto::String& type);

    // Null without a binding.
    const vanto::P<zub_manager2::CZubInetManager>& GetBinding() const { return m_binding; }
    // The address of a link target from the service, the null string when it has none.
    vanto::String makeLinkTarget(const vanto::String& target, const vanto::String& parameter);
    // The problem-report entry: the beta report for a version text with "beta" or "alpha" (in
    // lower case), placeholders expanded.
    wxString GetReportEntryText(const std::string& version);
    // The address of "Buy new blank discs online": the shop link with the disc type in the
    // current drive and the disc types the drive writes. Empty without a shop link.
    std::string makeBuyRecordablesAddress();

protected:
    // Adds one service entry: id 0 a separator, else command 50000 + id; a negative position
    // appends. The picture (a file path) becomes the entry's bitmap.
    virtual void addMenuItem(wxMenu& menu, std::int32_t id, const vanto::String& text, int position,
                             const std::string& picture);

private:
    static void onServiceEvent(void* event, void* context);
    wxString entryText(const char* key, const char* english);
    void extendSystemMenu(wxMenu& systemMenu);
    void extendMainMenu(wxMenuBar& mainMenu);
    void addServiceItems(wxMenu& menu, std::int32_t list, int firstPosition);
    std::string skinPicture(const char* name) const;
    void recordFailure(const char* operation);

    CKelvadApp& m_app;
    zub_manager2::SovrelLibrary m_library;
    std::vector<EventHandler> m_eventHandlers;
    vanto::P<zub_manager2::CZubInetManager> m_binding;
    std::vector<wxBitmap> m_menuImages;
    void* m_contentWindow = nullptr;
    bool m_shutDown = false;
    std::vector<std::string> m_contentFolders;
};
