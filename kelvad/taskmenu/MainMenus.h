#pragma once

#include <cstdint>
#include <functional>

#include "kelvad/taskmenu/MenuDescriptor.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

class ITaskMenuHost;

// One task of a menu table: icon name (classic menu), image name (animated menu), text key
// with its English default, description key and default (may be null), command.
struct STaskEntry {
    const char16_t* iconName;
    const char16_t* imageName;
    const char16_t* key;
    const char16_t* english;
    int command;
    const char16_t* descriptionKey = nullptr;
    const char16_t* descriptionEnglish = nullptr;
};

// The content of the main program's task menus: which tasks, headings and submenus exist, in
// which order, with which texts, images and commands, and which features let each appear.
// The main window holds one: its submenus of the task groups and the burger menu with its
// service submenu are filled once by FillMainMenus; the start page and the image-project page
// fill their own descriptors with the builders below, and the group builders put the main
// window's submenus into them, so those submenus are shared.
//
// Every builder returns the number of task entries it added (headings and separators not
// counted) unless it says otherwise. GUI thread.
class CMainMenus {
public:
    explicit CMainMenus(ITaskMenuHost& host);

    // Fills the submenus of the task groups, then the burger menu.
    void FillMainMenus();
    void FillBurgerMenu();

    const vanto::P<IMenuDescriptor>& GetMusicSubmenu() const { return m_music; }
    const vanto::P<IMenuDescriptor>& GetDataDiscSubmenu() const { return m_dataDisc; }
    const vanto::P<IMenuDescriptor>& GetDiscImageSubmenu() const { return m_discImage; }
    const vanto::P<IMenuDescriptor>& GetMovieSubmenu() const { return m_movie; }
    const vanto::P<IMenuDescriptor>& GetBackupsSubmenu() const { return m_backups; }
    const vanto::P<IMenuDescriptor>& GetExpertSubmenu() const { return m_expert; }
    const vanto::P<IMenuDescriptor>& GetServiceSubmenu() const { return m_service; }
    const vanto::P<IMenuDescriptor>& GetBurgerServiceSubmenu() const { return m_burgerService; }
    const vanto::P<IMenuDescriptor>& GetBurgerMenu() const { return m_burger; }

    // Groups: asSubmenu adds one submenu entry over the main window's submenu of the group,
    // else the group's tasks inline. 1 when something was added, else 0.
    int AddDataDiscGroup(IMenuDescriptor& menu, bool asSubmenu);
    int AddMusicGroup(IMenuDescriptor& menu, bool asSubmenu);
    int AddMovieGroup(IMenuDescriptor& menu, bool asSubmenu);
    int AddDiscImageGroup(IMenuDescriptor& menu, bool asSubmenu);
    int AddBackupGroup(IMenuDescriptor& menu, bool asSubmenu);
    int AddExpertGroup(IMenuDescriptor& menu, bool asSubmenu);
    // Always 1.
    int AddServiceGroup(IMenuDescriptor& menu, bool asSubmenu);

    // The tasks of the groups.
    int AddDataDiscItems(IMenuDescriptor& menu, bool submenuForm);
    int AddMusicItems(IMenuDescriptor& menu);
    int AddMovieItems(IMenuDescriptor& menu);
    int AddDiscImageItems(IMenuDescriptor& menu);
    int AddBackupItems(IMenuDescriptor& menu);
    int AddExpertItems(IMenuDescriptor& menu, bool withLine);
    int AddEraseAndFinalizeItems(IMenuDescriptor& menu);
    int AddEraseItem(IMenuDescriptor& menu);
    // The names of the disc types the erase task speaks of ("%MEDIUMTYPES%" in its text): the
    // engine's eraseable types, at most two, sorted, with the open end after them.
    vanto::String GetEraseMediumTypes();
    int AddFinalizeItem(IMenuDescriptor& menu);
    // Update notices, server entries, in-app messages, troubleshooting; clears the update
    // flags it finds raised.
    int AddServiceMenuItems(IMenuDescriptor& menu);
    int AddHelpItems(IMenuDescriptor& menu, bool withLine);

    // Single tasks.
    int AddCoverEditorItem(IMenuDescriptor& menu);
    int AddCopyDiscItem(IMenuDescriptor& menu);
    int AddOpenProjectItem(IMenuDescriptor& menu);
    int AddAnalyzeMediumItem(IMenuDescriptor& menu);
    int AddStatisticsItem(IMenuDescriptor& menu);
    int AddDebugReportItem(IMenuDescriptor& menu);
    // An untitled category line.
    void AddCategoryLine(IMenuDescriptor& menu);
    // The text of an authoring task: variant 0 DVD, 1 Blu-ray.
    vanto::String GetAuthoringItemText(int variant);

    // The image-project page's tasks.
    int AddDataDiscImageItem(IMenuDescriptor& menu);
    int AddExpertDataImageItem(IMenuDescriptor& menu);
    int AddAudioCdImageItem(IMenuDescriptor& menu);
    int AddMp3ImageItem(IMenuDescriptor& menu);
    int AddWmaImageItem(IMenuDescriptor& menu);
    int AddMultiformatImageItem(IMenuDescriptor& menu);
    int AddAuthoringImageItem(IMenuDescriptor& menu, int variant);
    int AddVideoTsImageItem(IMenuDescriptor& menu);
    int AddBdmvImageItem(IMenuDescriptor& menu);

    // The update flag of a kind ("twskin", "authedtheme", "cedtheme", "medtheme") as the update
    // check leaves it in the settings; an unknown kind is never raised.
    bool HasSkinOrThemeUpdate(const vanto::String& kind);
    void ClearSkinOrThemeUpdate(const vanto::String& kind);

private:
    bool Enabled(std::uint32_t feature) const;
    int AddTask(IMenuDescriptor& menu, const STaskEntry& task);
    int AddTaskWithCommand(IMenuDescriptor& menu, const STaskEntry& task, int command);
    void AddLineAndSeparator(IMenuDescriptor& menu);
    int AddNotice(IMenuDescriptor& menu, const char16_t* kind, const char16_t* key,
                  const char16_t* english, int command);
    int AddServerEntry(IMenuDescriptor& menu, std::int32_t serverMenuId, const char16_t* imageName,
                       const char16_t* iconName);
    int AddInAppMessages(IMenuDescriptor& menu);
    void FillExpertEntries(IMenuDescriptor& menu, int& tasks);
    int AddGroup(IMenuDescriptor& menu, bool asSubmenu, bool enabled,
                 const vanto::P<IMenuDescriptor>& submenu, const STaskEntry& entry,
                 const std::function<int()>& addItems);

    ITaskMenuHost& m_host;
    vanto::P<IMenuDescriptor> m_music;
    vanto::P<IMenuDescriptor> m_dataDisc;
    vanto::P<IMenuDescriptor> m_discImage;
    vanto::P<IMenuDescriptor> m_movie;
    vanto::P<IMenuDescriptor> m_backups;
    vanto::P<IMenuDescriptor> m_expert;
    vanto::P<IMenuDescriptor> m_service;
    vanto::P<IMenuDescriptor> m_burgerService;
    vanto::P<IMenuDescriptor> m_burger;
};

// The main window's menu content while it lives (it registers its own); null otherwise.
CMainMenus* getMainMenus();
void setMainMenus(CMainMenus* menus);
