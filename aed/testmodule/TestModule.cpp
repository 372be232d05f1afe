#include "aed/testmodule/TestModule.h"

#include <wx/artprov.h>
#include <wx/filename.h>
#include <wx/hyperlink.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <fstream>

#include "aed/App.h"
#include "aed/Pages.h"
#include "aed/Wizard.h"
#include "aed/data/VolumeProducer.h"
#include "vanto/core/Exception.h"

namespace aed::testmodule {

namespace {

using data::CProject;

// The extended formats in the order of the start panel's choice.
constexpr int kExtendedFormats[] = {CProject::kFormatAutorun, CProject::kFormatHtml,
                                    CProject::kFormatGadget, CProject::kFormatGadgetWpf};

// A panel with its hint label above its controls.
template <class Base>
class CTestPanel : public Base {
public:
    explicit CTestPanel(wxWindow* parent) : Base(parent) {
        m_sizer = new wxBoxSizer(wxVERTICAL);
        m_hint = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(560, -1), 0,
                                  "HintLabel");
        m_sizer->Add(m_hint, 0, wxALL, 12);
        this->SetSizer(m_sizer);
    }

protected:
    wxStaticText* getHintLabel() override { return m_hint; }
    void addRow(const wxString& label, wxWindow* control) {
        m_sizer->Add(new wxStaticText(this, wxID_ANY, label), 0, wxLEFT | wxRIGHT | wxTOP, 12);
        m_sizer->Add(control, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 12);
    }
    void addThemesLink() {
        m_sizer->Add(new wxHyperlinkCtrl(this, wxID_ANY, "More themes...", "https://localhost/",
                                         wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE,
                                         "MoreThemesHyperlink"),
                     0, wxALL, 12);
    }

private:
    wxBoxSizer* m_sizer = nullptr;
    wxStaticText* m_hint = nullptr;
};

class CTestStartPanel : public CTestPanel<CStartPage> {
public:
    explicit CTestStartPanel(wxWindow* parent) : CTestPanel(parent) {
        const wxString choices[] = {"Menu program", "Menu in the browser", "Gadget",
                                    "Gadget (WPF)"};
        m_choice =
            new wxRadioBox(this, wxID_ANY, "Start with", wxDefaultPosition, wxDefaultSize, 4,
                           choices, 1, wxRA_SPECIFY_COLS, wxDefaultValidator, "FormatChoice");
        addRow("What the disc shows when it is inserted:", m_choice);
    }
    void loadFromProject(CProject& project) override {
        for (int i = 0; i < 4; ++i) {
            if (kExtendedFormats[i] == project.getFormat()) {
                m_choice->SetSelection(i);
            }
        }
    }
    void saveToProject(CProject& project) override {
        project.setFormat(kExtendedFormats[m_choice->GetSelection()]);
    }

private:
    wxRadioBox* m_choice = nullptr;
};

class CTestSimplePanel : public CTestPanel<CSimplePage> {
public:
    explicit CTestSimplePanel(wxWindow* parent) : CTestPanel(parent) {
        m_title = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "TitleText");
        addRow("Title of the gadget:", m_title);
        m_files = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                   "VolumeText");
        addRow("On the disc:", m_files);
    }
    bool validate(CProject&, bool, bool forward, bool) override {
        if (!forward || !m_title->GetValue().empty()) {
            return true;
        }
        if (IWizard* const wizard = getWizard()) {
            wizard->messageBox(this, "Please enter a title.", "Autostart", wxOK | wxICON_WARNING);
        }
        return false;
    }
    void loadFromProject(CProject& project) override {
        m_title->ChangeValue(project.getTitle());
        m_files->SetLabel(wxString::Format("%zu entries", project.getVolume().getCount()));
    }
    void saveToProject(CProject& project) override { project.setTitle(m_title->GetValue()); }

private:
    wxTextCtrl* m_title = nullptr;
    wxStaticText* m_files = nullptr;
};

class CTestSplashPanel : public CTestPanel<CSplashPage> {
public:
    explicit CTestSplashPanel(wxWindow* parent) : CTestPanel(parent) {
        m_text = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "SplashText");
        addRow("Text of the splash screen:", m_text);
        addThemesLink();
    }
    void loadFromProject(CProject& project) override {
        m_text->ChangeValue(project.getSplashText());
    }
    void saveToProject(CProject& project) override { project.setSplashText(m_text->GetValue()); }

private:
    wxTextCtrl* m_text = nullptr;
};

class CTestEditorPanel : public CTestPanel<CEditorPage> {
public:
    CTestEditorPanel(wxWindow* parent, int& previews) : CTestPanel(parent) {
        Bind(
            wxEVT_MENU, [&previews](wxCommandEvent&) { ++previews; }, CTestModule::kPreviewTool);
        m_title = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                 wxDefaultValidator, "TitleText");
        addRow("Title of the menu:", m_title);
        addThemesLink();
    }
    void attachToolBar(wxToolBarBase* toolBar) override {
        toolBar->AddTool(CTestModule::kPreviewTool, "Preview",
                         wxArtProvider::GetBitmap(wxART_FIND, wxART_TOOLBAR, wxSize(16, 16)),
                         "Preview");
    }
    void loadFromProject(CProject& project) override { m_title->ChangeValue(project.getTitle()); }
    void saveToProject(CProject& project) override { project.setTitle(m_title->GetValue()); }

private:
    wxTextCtrl* m_title = nullptr;
};

// Writes the format's start files into a fresh folder below the work folder.
class CTestProducer : public data::IVolumeProducer {
public:
    CTestProducer(const wxString& workFolder, const data::SProducerArgs& args)
        : m_workFolder(workFolder), m_args(args) {}

    std::shared_ptr<data::CVolumeFolder> produce(CProject& project) override {
        const wxString folder = m_workFolder + wxFILE_SEP_PATH + "produced";
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
            throw vanto::CException(u"The autorun files cannot be written", vanto::null);
        }
        auto root = std::make_shared<data::CVolumeFolder>(wxString(), folder);
        const wxString title = project.getTitle().empty() ? "Autostart" : project.getTitle();
        switch (project.getFormat()) {
            case CProject::kFormatAutorun: {
                addFile(*root, "autorun.inf", "[autorun]\nopen=" + m_args.playerName + "\n");
                addFile(*root, m_args.playerName, "start program of " + title);
                auto menu = addFolder(*root, "autorun");
                addFile(*menu, "menu.xml", "<menu title=\"" + title + "\"/>\n");
                addFile(*menu, "splash.txt", project.getSplashText() + "\n");
                break;
            }
            case CProject::kFormatHtml:
                addFile(*root, "autorun.inf", "[autorun]\nshellexecute=index.html\n");
                addFile(*root, "index.html", "<html><title>" + title + "</title></html>\n");
                break;
            default: {
                addFile(*root, "autorun.inf", "[autorun]\nshellexecute=gadget\\gadget.html\n");
                auto gadget = addFolder(*root, "gadget");
                addFile(*gadget, "gadget.html", "<html><title>" + title + "</title></html>\n");
                break;
            }
        }
        return root;
    }

private:
    static std::shared_ptr<data::CVolumeFolder> addFolder(data::CVolumeFolder& parent,
                                                          const wxString& name) {
        const wxString path = parent.getFilePath() + wxFILE_SEP_PATH + name;
        wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        auto folder = std::make_shared<data::CVolumeFolder>(name, path);
        parent.add(folder);
        return folder;
    }
    static void addFile(data::CVolumeFolder& parent, const wxString& name,
                        const wxString& content) {
        const wxString path = parent.getFilePath() + wxFILE_SEP_PATH + name;
        const wxScopedCharBuffer bytes = content.utf8_str();
        std::ofstream(path.utf8_string(), std::ios::binary).write(bytes.data(), bytes.length());
        parent.add(std::make_shared<data::CVolumeFile>(name, path,
                                                       static_cast<std::int64_t>(bytes.length())));
    }

    wxString m_workFolder;
    data::SProducerArgs m_args;
};

}  // namespace

std::shared_ptr<CTestModule> installTestModule(const wxString& workFolder) {
    auto module = std::make_shared<CTestModule>(workFolder);
    setModule(module);
    data::setVolumeProducerFactory(
        [workFolder](const CProject&,
                     const data::SProducerArgs& args) -> std::unique_ptr<data::IVolumeProducer> {
            return std::make_unique<CTestProducer>(workFolder, args);
        });
    return module;
}

void uninstallTestModule() {
    data::setVolumeProducerFactory({});
    setModule(nullptr);
}

bool CTestModule::init(const CApp& app) {
    m_settingsKey = app.getSettingsKey();
    m_initialised = true;
    return true;
}

CStartPage* CTestModule::createStartPage(wxWindow* parent) {
    return new CTestStartPanel(parent);
}

CSimplePage* CTestModule::createSimplePage(wxWindow* parent) {
    return new CTestSimplePanel(parent);
}

CSplashPage* CTestModule::createSplashPage(wxWindow* parent) {
    return new CTestSplashPanel(parent);
}

CEditorPage* CTestModule::createEditorPage(wxWindow* parent) {
    return new CTestEditorPanel(parent, previews);
}

}  // namespace aed::testmodule
