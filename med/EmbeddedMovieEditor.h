#pragma once
// The movie editor embedded in the authoring editor's movies panel, as far as the programs
// that embed it call it: made once with its environment, then asked for its theme download.
// The editor module installs its factory with setEmbeddedMovieEditorFactory; without one no
// editor can be made. GUI thread only.

#include <functional>
#include <map>
#include <memory>

#include <wx/string.h>

namespace med {

// What the editor is given before it runs.
struct SEnvironment {
    // The movie editor's folders by the folder service's kinds: 0 animations, 3 language,
    // 4 skins, 7 themes, 8 log, 17 filter, 21 temporary, 34 second themes, 24, 25, 26, 31, 32.
    std::map<unsigned, wxString> folders;
    // The module's own resources (see resourceFolder).
    wxString resourceFolder;
    // JSON: name, version, productcode, language.
    wxString productDescription;
    // The theme server's address (empty: no download) and the download page's texts by key.
    wxString themeDownloadAddress;
    std::map<wxString, wxString> themePageTexts;
    wxString appName;
    wxString languageName;
    // The settings key: the program's key followed by "\movieeditor".
    wxString settingsKey;
};

class CEmbeddedMovieEditor {
public:
    virtual ~CEmbeddedMovieEditor() = default;
    // Runs the editor's theme download dialog; true when a theme was installed.
    virtual bool downloadThemes() = 0;
};

using EmbeddedMovieEditorFactory =
    std::function<std::unique_ptr<CEmbeddedMovieEditor>(const SEnvironment& environment)>;

// A new editor with the environment; null while no module has installed its factory.
std::unique_ptr<CEmbeddedMovieEditor> createEmbeddedMovieEditor(const SEnvironment& environment);
// Installs the module's factory (empty: none).
void setEmbeddedMovieEditorFactory(EmbeddedMovieEditorFactory factory);

// The folder of the module's own resources below the program's resource folder
// ("share/tarnwell/"): "med/", with a trailing "/".
wxString resourceFolder(const wxString& programResourceFolder);

}  // namespace med
