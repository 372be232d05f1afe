/*
 * Backs the wizard's page interfaces with plain wxWidgets panels and replaces real disc encoding
 * with small filler files. The project carries the data: loadFromProject fills a panel from it and
 * saveToProject writes the input back. CTestModule creates the panels and does the encoding, whose
 * result goes into the project's volume; the encoding page, the copy page and produceVolume all go
 * by the items of that volume. The encoding and copy pages act in activate on the project they
 * were given in loadFromProject, so that call has to come first.
 */
#include "authed/testmodule/TestModule.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "authed/data/Wizard.h"
#include "vanto/core/Exception.h"

namespace authed::testmodule {

namespace {

namespace fs = std::filesystem;
using data::CProject;

// A panel with its hint above its controls.
template <class Base>
class TPanel : public Base {
public:
    // Puts the hint into a vertical sizer first, so that controls handed to add follow below it in
    // the order of the calls. The base is a template parameter, which is why inherited members are
    // reached through this->.
    explicit TPanel(wxWindow* parent) : Base(parent) {
        this->SetBackgroundColour(*wxWHITE);
        m_sizer = new wxBoxSizer(wxVERTICAL);
        m_hintLabel = new wxStaticText(this, wxID_ANY, wxString());
        m_hintLabel->SetFont(m_hintLabel->GetFont().Bold());
        m_sizer->Add(m_hintLabel, 0, wxALL, 12);
        this->SetSizer(m_sizer);
    }
    void setHint(const wxString& hint) override {
        Base::setHint(hint);
        m_hintLabel->SetLabel(hint);
    }

protected:
    // No top border, because the 12 pixels below the hint or the preceding control already make
    // the gap.
    void add(wxWindow* control) { m_sizer->Add(control, 0, wxLEFT | wxRIGHT | wxBOTTOM, 12); }

private:
    wxBoxSizer* m_sizer;
    wxStaticText* m_hintLabel;
};

// The selected index is stored as the project's format, so the order of the labels is part of the
// data: 0 is DVD, 1 and 2 are the Blu-ray sizes.
class CStart : public TPanel<CStartPage> {
public:
    explicit CStart(wxWindow* parent) : TPanel(parent) {
        const wxString formats[] = {"DVD", "Blu-ray 720p", "Blu-ray 1080p"};
        m_format = new wxRadioBox(this, wxID_ANY, "Disc format", wxDefaultPosition, wxDefaultSize,
                                  3, formats, 1);
        m_format->SetName("FormatChoice");
        add(m_format);
        add(new wxStaticText(this, wxID_ANY, "Disc title"));
        m_title = new wxTextCtrl(this, wxID_ANY);
        m_title->SetName("TitleText");
        m_title->SetMinSize(wxSize(320, -1));
        add(m_title);
    }
    // Hiding an entry keeps the indexes of the others, so stored formats still select the right
    // label.
    void showFormatChoices(bool dvd, bool bluRay) override {
        m_format->Show(0, dvd);
        m_format->Show(1, bluRay);
        m_format->Show(2, bluRay);
    }
    void saveToProject(CProject& project) override {
        project.setFormat(m_format->GetSelection());
        project.setTitle(m_title->GetValue());
    }
    void loadFromProject(CProject& project) override {
        m_format->SetSelection(project.getFormat());
        m_title->ChangeValue(project.getTitle());
    }
    // Going back is always allowed, going forward needs a title. Trim works on the copy that
    // GetValue returns, so a title of blanks counts as empty while the text in the control stays
    // untouched.
    bool validate(CProject&, bool, bool forward, bool) override {
        return !forward || !m_title->GetValue().Trim().empty();
    }

private:
    wxRadioBox* m_format;
    wxTextCtrl* m_title;
};

// Both settings travel as radio box indexes, for example 1 for NTSC and 0 for 16:9, so the label
// arrays must keep their order.
class CDisplay : public TPanel<CDisplaySettingsPage> {
public:
    explicit CDisplay(wxWindow* parent) : TPanel(parent) {
        const wxString systems[] = {"PAL", "NTSC", "Automatic"};
        m_system = new wxRadioBox(this, wxID_ANY, "TV system", wxDefaultPosition, wxDefaultSize, 3,
                                  systems, 1);
        const wxString ratios[] = {"16:9", "4:3"};
        m_ratio = new wxRadioBox(this, wxID_ANY, "Screen format", wxDefaultPosition, wxDefaultSize,
                                 2, ratios, 1);
        add(m_system);
        add(m_ratio);
    }
    void saveToProject(CProject& project) override {
        project.setTvSystem(m_system->GetSelection());
        project.setAspectRatio(m_ratio->GetSelection());
    }
    void loadFromProject(CProject& project) override {
        m_system->SetSelection(project.getTvSystem());
        m_ratio->SetSelection(project.getAspectRatio());
    }

private:
    wxRadioBox* m_system;
    wxRadioBox* m_ratio;
};

// Works on its own copy of the project's movies between load and save. The list box shows one name
// per entry of m_movies in the same order, so a change to one has to be made to the other.
class CMovies : public TPanel<CMoviesPage> {
public:
    CMovies(wxWindow* parent, CTestModule& module) : TPanel(parent), m_module(module) {
        m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(420, 160));
        add(m_list);
        m_add = new wxButton(this, wxID_ANY, "Add movie");
        m_add->SetName("AddMovieButton");
        add(m_add);
        m_slideshow = new wxButton(this, wxID_ANY, "Create slideshow");
        m_slideshow->SetName("CreateSlideshowButton");
        add(m_slideshow);
        m_movie = new wxButton(this, wxID_ANY, "Create movie");
        m_movie->SetName("CreateMovieButton");
        add(m_movie);
        // The handler reads sampleMovie at the click, so it can be set after the page exists. A
        // path such as clips/beach.mpg gives the name beach, and the duration is a fixed 12.0, not
        // one read from the file. The movie enters m_movies only; the project gets it with the
        // next saveToProject.
        m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            data::SMovie movie;
            movie.path = m_module.sampleMovie;
            movie.name = wxFileName(movie.path).GetName();
            movie.duration = 12.0;
            m_movies.push_back(movie);
            m_list->Append(movie.name);
            if (getWizard()) {
                getWizard()->projectChanged(true);
            }
        });
    }
    wxString getFolder() const override { return m_folder; }
    void setFolder(const wxString& folder) override { m_folder = folder; }
    void showCreateButtons(bool slideshow, bool movie) override {
        m_slideshow->Show(slideshow);
        m_movie->Show(movie);
    }
    // Replaces the project's whole list, so without an earlier loadFromProject the project's
    // movies give way to whatever was added here.
    void saveToProject(CProject& project) override { project.getMovies() = m_movies; }
    void loadFromProject(CProject& project) override {
        m_movies = project.getMovies();
        m_list->Clear();
        for (const data::SMovie& movie : m_movies) {
            m_list->Append(movie.name);
        }
    }
    // Goes by the panel's own list, not the project, so a movie counts before it is saved.
    bool validate(CProject&, bool, bool forward, bool) override {
        return !forward || !m_movies.empty();
    }

private:
    // A reference, so the module has to outlive the page.
    CTestModule& m_module;
    wxListBox* m_list;
    wxButton* m_add;
    wxButton* m_slideshow;
    wxButton* m_movie;
    wxString m_folder;
    std::vector<data::SMovie> m_movies;
};

class CEditor : public TPanel<CEditorPage> {
public:
    explicit CEditor(wxWindow* parent) : TPanel(parent) {
        m_canvas = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(480, 270));
        m_canvas->SetBackgroundColour(wxColour(32, 48, 96));
        add(m_canvas);
    }
    void attachToolBar(wxToolBarBase* toolBar) override {
        // A play triangle on the tool bar's colour.
        wxBitmap preview(16, 16);
        {
            // The inner block ends the DC's life before AddTool, since a bitmap has to be released
            // by its memory DC before it is used elsewhere.
            wxMemoryDC dc(preview);
            dc.SetBackground(wxBrush(toolBar->GetBackgroundColour()));
            dc.Clear();
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(40, 110, 200)));
            const wxPoint play[] = {{4, 2}, {13, 8}, {4, 14}};
            dc.DrawPolygon(3, play);
        }
        toolBar->AddTool(kPreview, "Preview", preview, "Preview");
    }
    bool isNeeded(CProject& project) override { return !project.hasNoMenu(); }
    static constexpr int kPreview = 6100;

private:
    wxPanel* m_canvas;
};

class CEncoding : public TPanel<CEncodingPage> {
public:
    CEncoding(wxWindow* parent, CTestModule& module) : TPanel(parent), m_module(module) {
        m_state = new wxStaticText(this, wxID_ANY, "Waiting");
        add(m_state);
    }
    // True until encode has put its folder into the volume; from then on the page answers that it
    // is not needed.
    bool isNeeded(CProject& project) override { return project.getVolume().items.empty(); }
    // Just the address is kept for activate, so the project has to stay alive while the page is in
    // use.
    void loadFromProject(CProject& project) override { m_project = &project; }
    // Encodes when shown and then asks to go on.
    void activate() override {
        if (m_project == nullptr) {
            return;
        }
        m_module.encode(*m_project);
        m_state->SetLabel("Encoded");
        if (getWizard()) {
            // Deferred to the event loop, so the wizard updates its buttons after activate has
            // returned and not while the page is still being shown.
            CallAfter([this] { getWizard()->updateButtons(); });
        }
    }

private:
    CTestModule& m_module;
    CProject* m_project = nullptr;
    wxStaticText* m_state;
};

class CMedium : public TPanel<CMediumPage> {
public:
    explicit CMedium(wxWindow* parent) : TPanel(parent) {
        const wxString media[] = {"Disc", "Volume", "Folder"};
        m_media =
            new wxRadioBox(this, wxID_ANY, "Medium", wxDefaultPosition, wxDefaultSize, 3, media, 1);
        m_media->SetName("MediaChoice");
        add(m_media);
        m_folder = new wxTextCtrl(this, wxID_ANY);
        m_folder->SetName("MediaFolder");
        m_folder->SetMinSize(wxSize(320, -1));
        add(m_folder);
    }
    // Saves the controls first, so that the test sees the current input. Going forward passes with
    // Disc, while Volume and Folder need a folder; going back always passes, but saves the input
    // too.
    bool checkMedium(CProject& project, bool, bool forward, bool, bool) override {
        saveToProject(project);
        return !forward || project.getMedia() == CProject::kMediaDisc ||
               !project.getMediaFolder().empty();
    }
    // Entry 0 is Disc; Volume and Folder are not touched.
    void setNoRecorder(bool noRecorder) override { m_media->Enable(0, !noRecorder); }
    void saveToProject(CProject& project) override {
        project.setMedia(m_media->GetSelection());
        project.setMediaFolder(m_folder->GetValue());
    }
    void loadFromProject(CProject& project) override {
        m_media->SetSelection(project.getMedia());
        m_folder->ChangeValue(project.getMediaFolder());
    }

private:
    wxRadioBox* m_media;
    wxTextCtrl* m_folder;
};

// Copies the encoded folder into the target folder when shown, then asks to go on.
class CCopy : public TPanel<CCopyDataPage> {
public:
    explicit CCopy(wxWindow* parent) : TPanel(parent) {}
    void loadFromProject(CProject& project) override { m_project = &project; }
    void activate() override {
        if (m_project == nullptr || m_project->getMediaFolder().empty()) {
            return;
        }
        std::error_code ignored;
        const fs::path target(m_project->getMediaFolder().utf8_string());
        for (const data::SVolumeItem& item : m_project->getVolume().items) {
            // An item keeps its name below the target: VIDEO_TS goes to VIDEO_TS in the chosen
            // folder, replacing files of the same name. With the error code overload a failed copy
            // does not throw, so the loop and the button update still run.
            fs::copy(fs::path(item.path.utf8_string()), target / item.name.utf8_string(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, ignored);
        }
        if (getWizard()) {
            CallAfter([this] { getWizard()->updateButtons(); });
        }
    }

private:
    CProject* m_project = nullptr;
};

// The theme is stored by name, not by index, so the themes can be reordered freely. A name outside
// the list leaves the selection as it is, and no selection is saved as an empty name.
class CMenu : public TPanel<CMenuPage> {
public:
    explicit CMenu(wxWindow* parent) : TPanel(parent) {
        m_noMenu = new wxCheckBox(this, wxID_ANY, "No menu");
        m_noMenu->SetName("NoMenuBox");
        add(m_noMenu);
        const wxString themes[] = {"Classic", "Holiday"};
        m_theme = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, themes);
        add(m_theme);
    }
    void saveToProject(CProject& project) override {
        project.setNoMenu(m_noMenu->GetValue());
        project.setThemeName(m_theme->GetStringSelection());
    }
    void loadFromProject(CProject& project) override {
        m_noMenu->SetValue(project.hasNoMenu());
        m_theme->SetStringSelection(project.getThemeName());
    }

private:
    wxCheckBox* m_noMenu;
    wxChoice* m_theme;
};

// The folder has to exist already. A file that cannot be opened leaves the stream in a failed
// state, so the one test after the output covers that case too.
void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    if (!out) {
        throw vanto::CException(u"The test module cannot write its files", vanto::null);
    }
}

}  // namespace

// The returned pointer is the installed module itself, so the caller can set sampleMovie or
// themesInstalled on it afterwards.
std::shared_ptr<CTestModule> installTestModule() {
    auto module = std::make_shared<CTestModule>();
    setModule(module);
    return module;
}

// The environment kept here is where encode looks up its temp folder, so init has to run before an
// encoding that should use the host's folder.
bool CTestModule::init(const SEnvironment& environment) {
    m_environment = environment;
    m_initialised = true;
    return true;
}

// As with the other pages below, the panel belongs to its parent window, which destroys it; the
// caller must not delete it.
CStartPage* CTestModule::createStartPage(wxWindow* parent) {
    return new CStart(parent);
}
CDisplaySettingsPage* CTestModule::createDisplaySettingsPage(wxWindow* parent) {
    return new CDisplay(parent);
}
CMoviesPage* CTestModule::createMoviesPage(wxWindow* parent) {
    return new CMovies(parent, *this);
}
CEditorPage* CTestModule::createEditorPage(wxWindow* parent) {
    return new CEditor(parent);
}
CEncodingPage* CTestModule::createEncodingPage(wxWindow* parent) {
    return new CEncoding(parent, *this);
}
CMediumPage* CTestModule::createMediumPage(wxWindow* parent) {
    return new CMedium(parent);
}
CCopyDataPage* CTestModule::createCopyDataPage(wxWindow* parent) {
    return new CCopy(parent);
}
CMenuPage* CTestModule::createMenuPage(wxWindow* parent) {
    return new CMenu(parent);
}

// Tells how many times the movies fit: a capacity of 4,000,000 bytes over files of 2,000,000 bytes
// gives 2.0, and a value below 1.0 means they do not fit. A sum of 0 gives 1.0, which avoids a
// division by zero.
double CTestModule::fitValue(const data::CProject& project, std::int64_t capacityBytes) {
    std::uintmax_t needed = 0;
    for (const data::SMovie& movie : project.getMovies()) {
        std::error_code ignored;
        const std::uintmax_t size = fs::file_size(fs::path(movie.path.utf8_string()), ignored);
        // On failure file_size returns the largest uintmax_t, which must not enter the sum, so a
        // missing file counts as 0 bytes.
        needed += ignored ? 0 : size;
    }
    return needed == 0 ? 1.0 : static_cast<double>(capacityBytes) / static_cast<double>(needed);
}

// Takes just the number of movies from the project's list, not their content. Each file is written
// and listed under the disc item in the same step, so the item matches what this run wrote.
void CTestModule::encode(data::CProject& project) {
    // Without a temp entry in the environment the system's temporary folder is used.
    const auto found = m_environment.folders.find("temp");
    const fs::path work =
        fs::path(found != m_environment.folders.end() ? found->second.utf8_string()
                                                      : fs::temp_directory_path().string()) /
        "authoring-test-module";
    const bool bluRay = project.isBluRay();
    const std::string folderName = bluRay ? "BDMV" : "VIDEO_TS";
    const fs::path folder = work / folderName;
    // An existing folder is accepted, so encoding can be repeated; writeFile relies on the folder
    // being there.
    fs::create_directories(folder);
    data::SVolumeItem disc{
        true, wxString::FromUTF8(folderName), wxString::FromUTF8(folder.string()), {}};
    std::vector<std::string> names =
        bluRay ? std::vector<std::string>{"index.bdmv", "MovieObject.bdmv"}
               : std::vector<std::string>{"VIDEO_TS.IFO", "VIDEO_TS.BUP"};
    for (std::size_t i = 0; i < project.getMovies().size(); ++i) {
        // Numbers start at 1: the first movie becomes 00001.m2ts on Blu-ray and VTS_01_1.VOB on
        // DVD.
        names.push_back(bluRay ? "0000" + std::to_string(i + 1) + ".m2ts"
                               : "VTS_0" + std::to_string(i + 1) + "_1.VOB");
    }
    for (const std::string& name : names) {
        // The content is one letter repeated 4096 times, chosen by the length of the name:
        // index.bdmv has 10 characters and gives K, MovieObject.bdmv has 16 and gives Q.
        writeFile(folder / name, std::string(4096, static_cast<char>('A' + name.size() % 26)));
        disc.items.push_back(
            {false, wxString::FromUTF8(name), wxString::FromUTF8((folder / name).string()), {}});
    }
    // Assigned, not appended, so a repeated encoding still leaves exactly one item. A list that is
    // not empty also tells CEncoding::isNeeded and produceVolume that the work is done.
    project.getVolume().items = {disc};
}

// An existing volume is handed out as it stands, so after a change to the movies encode has to be
// called directly or the items cleared first.
data::SVolumeItem CTestModule::produceVolume(data::CProject& project, const wxString&,
                                             const wxString&) {
    if (project.getVolume().items.empty()) {
        encode(project);
    }
    return project.getVolume();
}

}  // namespace authed::testmodule
