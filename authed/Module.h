#pragma once
// The authoring editor as its host sees it: the module's panels, its application set-up, its
// bitrate calculation, its volume producer and its theme downloads. The editor module installs
// its implementation (setModule); without one the authoring host cannot be made.

#include <map>
#include <memory>

#include <wx/string.h>

#include "authed/Pages.h"
#include "authed/data/Project.h"

class wxWindow;

namespace authed {

// What the host hands the module's application before it initialises.
struct SEnvironment {
    wxString programFolder;
    // Folders by the module's setting names ("language", "userdata", "skin", "graphicsskin",
    // "theme", "theme2", "filter", "temp", "secondtheme", and the movie editor's "movieeditor.N"
    // for its folder kinds N).
    std::map<wxString, wxString> folders;
    wxString languageName;
    wxString settingsKey;
    bool expertSwitch = false;
    bool oldDvdModule = true;
    bool thirdSwitch = false;
    // JSON: name, version, productcode, language.
    wxString productDescription;
    wxString themeDownloadAddress;
    std::map<wxString, wxString> themePageTexts;
    wxWindow* dialogParent = nullptr;
};

// The module's side. GUI thread, except fitValue and produceVolume, which the write page's
// worker may call while the GUI thread waits.
class IModule {
public:
    virtual ~IModule() = default;
    // Takes the environment and sets the module up; false when it cannot run.
    virtual bool init(const SEnvironment& environment) = 0;
    virtual void shutdown() = 0;
    // The panels, each new with the parent (owned by its wx parent).
    virtual CStartPage* createStartPage(wxWindow* parent) = 0;
    virtual CDisplaySettingsPage* createDisplaySettingsPage(wxWindow* parent) = 0;
    virtual CMoviesPage* createMoviesPage(wxWindow* parent) = 0;
    virtual CEditorPage* createEditorPage(wxWindow* parent) = 0;
    virtual CEncodingPage* createEncodingPage(wxWindow* parent) = 0;
    virtual CMediumPage* createMediumPage(wxWindow* parent) = 0;
    virtual CCopyDataPage* createCopyDataPage(wxWindow* parent) = 0;
    virtual CMenuPage* createMenuPage(wxWindow* parent) = 0;
    // The value the project's movies reach on a medium of the capacity in bytes; below 0.1 the
    // project does not fit.
    virtual double fitValue(const data::CProject& project, std::int64_t capacityBytes) = 0;
    // The disc's file tree of the project as a module folder (program and resource folders
    // of the host); raises vanto::CException when it cannot be produced.
    virtual data::SVolumeItem produceVolume(data::CProject& project, const wxString& programFolder,
                                            const wxString& resourceFolder) = 0;
    // The theme downloads of the disc menus and of the movie editor; true when a theme was
    // installed.
    virtual bool downloadMenuThemes() = 0;
    virtual bool downloadMovieThemes() = 0;
};

// The installed module (none before the module installs itself).
std::shared_ptr<IModule> getModule();
void setModule(std::shared_ptr<IModule> module);

}  // namespace authed
