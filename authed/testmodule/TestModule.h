#pragma once
// A small authoring module for tests and for trying the host: plain panels over the project's
// values, an "encoding" that writes a DVD-Video or Blu-ray folder of small files into the
// module's temporary folder, and a copy that puts them into the chosen folder. Installed with
// installTestModule; GUI thread only.

#include <memory>

#include <wx/string.h>

#include "authed/Module.h"

namespace authed::testmodule {

class CTestModule;

// Installs a new test module as the authoring module and answers it.
std::shared_ptr<CTestModule> installTestModule();

class CTestModule : public IModule {
public:
    bool init(const SEnvironment& environment) override;
    void shutdown() override { m_initialised = false; }
    CStartPage* createStartPage(wxWindow* parent) override;
    CDisplaySettingsPage* createDisplaySettingsPage(wxWindow* parent) override;
    CMoviesPage* createMoviesPage(wxWindow* parent) override;
    CEditorPage* createEditorPage(wxWindow* parent) override;
    CEncodingPage* createEncodingPage(wxWindow* parent) override;
    CMediumPage* createMediumPage(wxWindow* parent) override;
    CCopyDataPage* createCopyDataPage(wxWindow* parent) override;
    CMenuPage* createMenuPage(wxWindow* parent) override;
    // Capacity over the bytes of the project's movie files.
    double fitValue(const data::CProject& project, std::int64_t capacityBytes) override;
    // The encoded folder (encoded now when the project has none yet).
    data::SVolumeItem produceVolume(data::CProject& project, const wxString& programFolder,
                                    const wxString& resourceFolder) override;
    bool downloadMenuThemes() override { return themesInstalled; }
    bool downloadMovieThemes() override { return themesInstalled; }

    // Writes the project's disc folder ("VIDEO_TS" or "BDMV", one file per movie besides the
    // index files) below the work folder and makes it the project's volume.
    void encode(data::CProject& project);
    const SEnvironment& environment() const { return m_environment; }
    bool isInitialised() const { return m_initialised; }

    // What the theme downloads answer.
    bool themesInstalled = false;
    // The movie file the movies panel's "Add" button adds.
    wxString sampleMovie;

private:
    SEnvironment m_environment;
    bool m_initialised = false;
};

}  // namespace authed::testmodule
