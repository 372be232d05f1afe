/*
 * Puts a scripted cover editor in the place of a real one, so that a test can steer its answers
 * and see what the host told it. The installed factory hands one shared STestCoverModule to each
 * editor, and the editor passes it on to its wizard. The wizard keeps the project as a title and a
 * list of item names, filled from a content provider or a text file, and builds its step panels
 * from them once a frame is attached. A step index selects the visible panel, the page name and
 * the texts sent to the frame; it is -1 until a project is opened or created.
 */
#include "ced/testmodule/TestCoverEditor.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcbuffer.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <fstream>
#include <sstream>

namespace ced::testmodule {

namespace {

wxString wxOf(const std::u16string& text) {
    return wxString(std::wstring(text.begin(), text.end()));
}

std::string utf8Of(const std::u16string& text) {
    return wxOf(text).utf8_string();
}

// FromUTF8 gives an empty string for bytes that are not valid UTF-8, so a damaged title or item
// line in a project file is read as empty text.
std::u16string utf16Of(const std::string& utf8) {
    const std::wstring wide = wxString::FromUTF8(utf8).ToStdWstring();
    return std::u16string(wide.begin(), wide.end());
}

struct SStepText {
    const char* title;
    const char* description;
};

// Indexed by the wizard's step, so the order and count must match stepNames and the addStep calls
// in buildWindows.
constexpr SStepText kStepTexts[] = {
    {"What do you want to create?", "Choose the covers, booklets and labels for your disc."},
    {"Content", "The titles and files the covers show."},
    {"Front cover", "The title and subtitle on the front of the case."},
    {"Back cover", "The track list on the back of the case."},
    {"Print", "Choose the printer and the number of copies."},
};

wxString durationText(double seconds) {
    if (seconds <= 0.0) {
        return wxString();
    }
    const auto whole = static_cast<long>(seconds + 0.5);
    return wxString::Format("%ld:%02ld", whole / 60, whole % 60);
}

// The front cover's preview: the case's outline with the title in it.
class CCoverPreview : public wxPanel {
public:
    CCoverPreview(wxWindow* parent, const wxString& title)
        : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(240, 240)), m_title(title) {
        // wxAutoBufferedPaintDC requires this style. The system then no longer erases the
        // background, so the paint handler has to clear the whole area itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
            dc.Clear();
            // The margin leaves room for the outline: a client area of 240 x 240 gives a rectangle
            // of 224 x 224 starting at (8, 8).
            const wxRect area = wxRect(GetClientSize()).Deflate(8);
            dc.SetPen(wxPen(wxColour(70, 90, 120), 2));
            dc.SetBrush(wxBrush(wxColour(232, 238, 246)));
            dc.DrawRoundedRectangle(area, 6);
            dc.SetTextForeground(wxColour(40, 50, 70));
            dc.SetFont(GetFont().Scaled(1.4f).Bold());
            dc.DrawLabel(m_title.empty() ? wxString("Untitled") : m_title, area, wxALIGN_CENTER);
        });
    }

private:
    wxString m_title;
};

// Notes what the host hands over in the shared module and answers from the flags the test set
// there. Since the module outlives a single editor, the settings and calls of several editors add
// up in it.
class CTestCoverEditor : public IEmbeddedCoverEditor {
public:
    CTestCoverEditor(std::shared_ptr<STestCoverModule> module, IParentApplication& host)
        : m_module(std::move(module)), m_host(host) {
        // Uses the member because the parameter was already moved from in the initializer list.
        m_module->host = &host;
        ++m_module->editorsMade;
    }

    void setRegistryKey(const std::u16string& key) override { set("registryKey", key); }
    void setProgramFolder(const std::u16string& path) override { set("programFolder", path); }
    void setUserDataFolder(const std::u16string& path) override { set("userDataFolder", path); }
    void setDataFolder(const std::u16string& path) override { set("dataFolder", path); }
    // Leaves two entries in the call list, the skin folder first, though the host makes one call.
    void setSkinFolders(const std::u16string& skin, const std::u16string& graphicsSkin) override {
        set("skinFolder", skin);
        set("graphicsSkinFolder", graphicsSkin);
    }
    void setThemesFolder(const std::u16string& path) override { set("themesFolder", path); }
    void setUserThemesFolder(const std::u16string& path) override { set("userThemesFolder", path); }
    void setUserTemplatesFolder(const std::u16string& path) override {
        set("userTemplatesFolder", path);
    }
    void setLanguageFolder(const std::u16string& path) override { set("languageFolder", path); }
    void setSkinProvider(const vanto::P<vanto::gui::IBaseSkinProvider>& provider) override {
        m_module->calls.push_back("setSkinProvider");
        m_module->skinProviderSet = static_cast<bool>(provider);
    }
    void setLanguage(const std::u16string& language) override { set("language", language); }
    bool init() override {
        m_module->calls.push_back("init");
        return m_module->initSucceeds;
    }
    // The wizard keeps both provider pointers without owning them and reads the current one again
    // whenever it imports or rebuilds its windows, so they must outlive it.
    std::unique_ptr<IEmbeddedWizard> createWizardWithProviders(
        const IContentProvider* current, const IContentProvider* last) override {
        m_module->calls.push_back("createWizardWithProviders");
        return std::make_unique<CTestWizard>(m_module, m_host, current, last);
    }
    void setThemeDownloadTranslations(
        const std::map<std::u16string, std::u16string>& texts) override {
        m_module->calls.push_back("setThemeDownloadTranslations");
        m_module->themeTexts = texts;
    }
    void setThemeDownloadUri(const std::u16string& address) override {
        set("themeDownloadUri", address);
    }
    void setThemeDownloadData(const std::u16string& json) override {
        set("themeDownloadData", json);
    }
    // Only counted, not added to the call list; the answer is whatever the test put in
    // themeInstalled.
    bool downloadTheme() override {
        ++m_module->themeDownloads;
        return m_module->themeInstalled;
    }
    void setShowMessageProvider(const vanto::P<graphics::IShowMessageProvider>& provider) override {
        m_module->calls.push_back("setShowMessageProvider");
        m_module->messages = provider;
    }
    // Accepts the commands 5999 to 11999, both ends included. Others are answered with false and
    // leave no trace, so the host can tell that the editor did not take them.
    bool handleMenuCommand(int command) override {
        if (command < 5999 || command > 11999) {
            return false;
        }
        m_module->menuCommands.push_back(command);
        return true;
    }

private:
    // The call list keeps every call in order, repeats included, while the settings map keeps just
    // the last value under each name.
    void set(const char* name, const std::u16string& value) {
        m_module->calls.emplace_back(name);
        m_module->settings[name] = value;
    }

    std::shared_ptr<STestCoverModule> m_module;
    IParentApplication& m_host;
};

}  // namespace

std::shared_ptr<STestCoverModule> installTestCoverEditor() {
    auto module = std::make_shared<STestCoverModule>();
    // The factory captures the shared pointer, so the module lives as long as the factory, an
    // editor, a wizard or the test still holds it.
    setEmbeddedCoverEditorFactory(
        [module](IParentApplication& host) -> std::unique_ptr<IEmbeddedCoverEditor> {
            return std::make_unique<CTestCoverEditor>(module, host);
        });
    return module;
}

const std::vector<std::u16string>& CTestWizard::stepNames() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<std::u16string> names = {u"ced_target", u"ced_content", u"ced_front",
                                                      u"ced_back", u"ced_print"};
    return names;
}

CTestWizard::CTestWizard(std::shared_ptr<STestCoverModule> module, IParentApplication& host,
                         const IContentProvider* current, const IContentProvider* last)
    : m_module(std::move(module)), m_host(host), m_current(current), m_last(last) {
    // The newest wizard takes the slot, even while an older one still exists.
    m_module->wizard = this;
}

CTestWizard::~CTestWizard() {
    // Detaching unbinds the size handler, which would otherwise call into a destroyed wizard, and
    // destroys the panel whose title control refers to it.
    if (m_frame) {
        detach();
    }
    // An older wizard may be destroyed after a newer one was made; the check keeps it from
    // clearing the newer one's entry.
    if (m_module->wizard == this) {
        m_module->wizard = nullptr;
    }
}

bool CTestWizard::openProject(const std::u16string& path) {
    std::ifstream file(utf8Of(path));
    std::string line;
    // The header is checked before anything is cleared, so an unreadable or foreign file leaves
    // the open project as it was.
    if (!std::getline(file, line) || line != "cedtest 1") {
        return false;
    }
    m_title.clear();
    m_items.clear();
    while (std::getline(file, line)) {
        // The lengths cut off are those of the prefixes "title=" (6) and "item=" (5). Lines with
        // another start are skipped.
        if (line.starts_with("title=")) {
            m_title = utf16Of(line.substr(6));
        } else if (line.starts_with("item=")) {
            m_items.push_back(utf16Of(line.substr(5)));
        }
    }
    // Set before the windows are rebuilt, because buildWindows ends in showStep, which reads it.
    m_step = 0;
    if (m_frame) {
        buildWindows();
    }
    m_host.setProjectFile(path);
    m_host.setModified(false);
    return true;
}

// Without force, askSaveChanges may refuse, and then neither the project nor the host is touched.
// On success the content is imported afresh, the wizard returns to its first step and the host
// gets an empty project path.
bool CTestWizard::newProject(bool force) {
    if (!force && !askSaveChanges()) {
        return false;
    }
    m_module->calls.push_back("newProject");
    m_step = 0;
    importContent();
    if (m_frame) {
        buildWindows();
    }
    m_host.setProjectFile(u"");
    m_host.setModified(false);
    return true;
}

bool CTestWizard::saveProject(const std::u16string& path) {
    std::ofstream file(utf8Of(path), std::ios::binary | std::ios::trunc);
    // The first line is the mark openProject insists on; title and items follow, one per line, in
    // UTF-8.
    file << "cedtest 1\ntitle=" << utf8Of(m_title) << "\n";
    for (const std::u16string& item : m_items) {
        file << "item=" << utf8Of(item) << "\n";
    }
    // Closing flushes the buffer, so a late write error shows in the stream state tested next. A
    // file that could not be opened fails the same test, and the host is told of the new path only
    // after it passes.
    file.close();
    if (!file) {
        return false;
    }
    m_host.setProjectFile(path);
    m_host.setModified(false);
    return true;
}

// Replaces title and items with the provider's; without a provider the project becomes empty. An
// item's name is its display name, else its title, else its file. One entry is added per item,
// even with an empty name, so that indexes in m_items match the provider's.
void CTestWizard::importContent() {
    m_title.clear();
    m_items.clear();
    if (!m_current) {
        return;
    }
    m_title = m_current->getTitle();
    for (int i = 0; i < m_current->getItemCount(); ++i) {
        std::u16string name = m_current->getItemDisplayName(i);
        if (name.empty()) {
            name = m_current->getItemTitle(i);
        }
        if (name.empty()) {
            name = m_current->getItemFile(i);
        }
        m_items.push_back(name);
    }
}

// Attaching the same frame again does nothing. For another frame the old one is let go first,
// while m_frameWindow still names the window to unbind from. A frame without a window is still
// remembered and gets button updates, but no panel is built.
void CTestWizard::attach(IParentFrame& frame) {
    if (m_frame == &frame) {
        return;
    }
    if (m_frame) {
        detach();
    }
    m_frame = &frame;
    m_detached = false;
    m_frameWindow = frame.getWindowHandle();
    if (m_frameWindow) {
        m_frameWindow->Bind(wxEVT_SIZE, &CTestWizard::fitToFrame, this);
    }
    buildWindows();
}

// Drops everything tied to the frame but keeps the step and the content, so a later attach
// rebuilds the wizard where it stood.
void CTestWizard::detach() {
    if (m_frameWindow) {
        // Must name the same event, method and object as the Bind in attach, or wx does not find
        // the handler to remove.
        m_frameWindow->Unbind(wxEVT_SIZE, &CTestWizard::fitToFrame, this);
    }
    if (m_panel) {
        m_panel->Destroy();
    }
    m_panel = nullptr;
    // The step panels are children of the destroyed panel, so these pointers no longer lead
    // anywhere.
    m_steps.clear();
    m_frameWindow = nullptr;
    m_frame = nullptr;
    m_detached = true;
}

void CTestWizard::fitToFrame(wxSizeEvent& event) {
    // Lets the frame window's own size handling run as well.
    event.Skip();
    if (m_panel && m_frameWindow) {
        m_panel->SetSize(m_frameWindow->GetClientSize());
    }
}

// Builds the whole panel from the current title and items, replacing an earlier one, and ends by
// showing the current step. Does nothing without a frame window.
void CTestWizard::buildWindows() {
    if (!m_frameWindow) {
        return;
    }
    if (m_panel) {
        m_panel->Destroy();
        m_steps.clear();
    }
    m_panel = new wxPanel(m_frameWindow, wxID_ANY, wxPoint(0, 0), m_frameWindow->GetClientSize());
    m_panel->SetName("ced_wizard");
    m_panel->SetBackgroundColour(wxColour(250, 251, 253));
    auto* const sizer = new wxBoxSizer(wxVERTICAL);
    // Each call appends to m_steps, so the order of the calls decides which step index shows which
    // panel.
    const auto addStep = [&](const char* name) {
        auto* const step = new wxPanel(m_panel, wxID_ANY);
        step->SetName(name);
        step->SetBackgroundColour(m_panel->GetBackgroundColour());
        step->SetSizer(new wxBoxSizer(wxVERTICAL));
        sizer->Add(step, 1, wxEXPAND | wxALL, 16);
        m_steps.push_back(step);
        return step;
    };
    const auto heading = [](wxPanel* step, const char* text) {
        auto* const label = new wxStaticText(step, wxID_ANY, text);
        label->SetFont(label->GetFont().Bold().Scaled(1.2f));
        step->GetSizer()->Add(label, 0, wxBOTTOM, 12);
    };

    wxPanel* const target = addStep("ced_target");
    heading(target, "Covers and labels");
    const wxString kinds[] = {"Jewel case cover and inlay", "DVD case cover", "Disc label",
                              "Booklet"};
    target->GetSizer()->Add(new wxRadioBox(target, wxID_ANY, "Make", wxDefaultPosition,
                                           wxDefaultSize, 4, kinds, 1, wxRA_SPECIFY_COLS),
                            0, wxEXPAND);

    wxPanel* const content = addStep("ced_content");
    heading(content, "Imported content");
    auto* const title = new wxTextCtrl(content, wxID_ANY, wxOf(m_title));
    title->SetName("ced_title");
    // Typing changes m_title directly, which is what saveProject writes. The control is destroyed
    // in detach, before the wizard it refers to is gone.
    title->Bind(wxEVT_TEXT, [this, title](wxCommandEvent&) {
        const std::wstring text = title->GetValue().ToStdWstring();
        m_title.assign(text.begin(), text.end());
    });
    auto* const titleRow = new wxBoxSizer(wxHORIZONTAL);
    titleRow->Add(new wxStaticText(content, wxID_ANY, "Title:"), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    titleRow->Add(title, 1);
    content->GetSizer()->Add(titleRow, 0, wxEXPAND | wxBOTTOM, 8);
    auto* const items = new wxListCtrl(content, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxLC_REPORT | wxLC_SINGLE_SEL);
    items->SetName("ced_items");
    items->AppendColumn("Title", wxLIST_FORMAT_LEFT, 260);
    items->AppendColumn("File", wxLIST_FORMAT_LEFT, 320);
    items->AppendColumn("Duration", wxLIST_FORMAT_RIGHT, 90);
    items->AppendColumn("Size", wxLIST_FORMAT_RIGHT, 110);
    if (m_current) {
        for (int i = 0; i < m_current->getItemCount(); ++i) {
            // After openProject the names come from the file and may be fewer than the provider's
            // items; with three names and five items, the last two rows show the provider's
            // titles.
            const std::u16string& shown =
                i < static_cast<int>(m_items.size()) ? m_items[i] : m_current->getItemTitle(i);
            const long row = items->InsertItem(i, wxOf(shown));
            items->SetItem(row, 1, wxOf(m_current->getItemFile(i)));
            items->SetItem(row, 2, durationText(m_current->getItemDuration(i)));
            const std::int64_t size = m_current->getItemSize(i);
            items->SetItem(
                row, 3,
                size > 0 ? wxString::Format("%lld KB", static_cast<long long>((size + 1023) / 1024))
                         : wxString());
        }
    } else {
        // With no provider just the names are known, so the other columns stay empty.
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            items->InsertItem(static_cast<long>(i), wxOf(m_items[i]));
        }
    }
    content->GetSizer()->Add(items, 1, wxEXPAND);

    wxPanel* const front = addStep("ced_front");
    heading(front, "Front cover");
    front->GetSizer()->Add(new CCoverPreview(front, wxOf(m_title)), 0, wxALIGN_LEFT);

    wxPanel* const back = addStep("ced_back");
    heading(back, "Back cover");
    wxString list;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // Numbers start at 1 and are padded to two places, which lines up lists of up to 99 items.
        list += wxString::Format("%2zu  ", i + 1) + wxOf(m_items[i]) + "\n";
    }
    back->GetSizer()->Add(new wxTextCtrl(back, wxID_ANY, list, wxDefaultPosition, wxDefaultSize,
                                         wxTE_MULTILINE | wxTE_READONLY),
                          1, wxEXPAND);

    wxPanel* const print = addStep("ced_print");
    heading(print, "Printing");
    auto* const printer = new wxChoice(print, wxID_ANY);
    printer->Append("Print to PDF file");
    printer->SetSelection(0);
    auto* const grid = new wxFlexGridSizer(2, 8, 12);
    grid->Add(new wxStaticText(print, wxID_ANY, "Printer:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(printer, 0, wxEXPAND);
    grid->Add(new wxStaticText(print, wxID_ANY, "Copies:"), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxSpinCtrl(print, wxID_ANY, "1", wxDefaultPosition, wxDefaultSize,
                             wxSP_ARROW_KEYS, 1, 99, 1));
    print->GetSizer()->Add(grid, 0, wxBOTTOM, 8);
    print->GetSizer()->Add(new wxCheckBox(print, wxID_ANY, "Print crop marks"));

    m_panel->SetSizer(sizer);
    showStep();
}

void CTestWizard::showStep() {
    for (std::size_t i = 0; i < m_steps.size(); ++i) {
        // At most one panel is shown; with step -1 all are hidden.
        m_steps[i]->Show(static_cast<int>(i) == m_step);
    }
    if (m_panel) {
        // The sizer gives hidden windows no space, so a new layout is needed for the shown step to
        // fill the panel.
        m_panel->Layout();
    }
    if (m_frame && m_step >= 0 && m_step < static_cast<int>(std::size(kStepTexts))) {
        m_frame->setPageTitle(utf16Of(kStepTexts[m_step].title));
        m_frame->setPageDescription(utf16Of(kStepTexts[m_step].description));
    }
}

// Returns false only when canGoNext refuses. On the last step, index 4 of 5, it stays there, still
// has the frame update its buttons and returns true.
bool CTestWizard::goNext() {
    if (!canGoNext()) {
        return false;
    }
    if (m_step + 1 < getEnabledPageCount()) {
        ++m_step;
        showStep();
    }
    if (m_frame) {
        m_frame->updateButtons();
    }
    return true;
}

void CTestWizard::goBack() {
    if (m_step > 0) {
        --m_step;
        showStep();
    }
    if (m_frame) {
        m_frame->updateButtons();
    }
}

// Bypasses canGoNext, so refuseNext does not hold it back. The index is stored as given; one
// outside the steps hides all panels, leaves the frame's texts alone and gives an empty page name.
void CTestWizard::jumpTo(int step) {
    m_step = step;
    showStep();
    if (m_frame) {
        m_frame->updateButtons();
    }
}

void CTestWizard::edit() {
    m_host.setModified(true);
}

bool CTestWizard::isLastPage() const {
    return m_step + 1 >= getEnabledPageCount();
}

int CTestWizard::getEnabledPageCount() const {
    return static_cast<int>(stepNames().size());
}

std::u16string CTestWizard::getCurrentPageName() const {
    return m_step >= 0 && m_step < getEnabledPageCount() ? stepNames()[m_step] : u"";
}

void CTestWizard::showPageHelp() {
    m_host.showHelp(getCurrentPageName());
}

// The step panels exist only while the wizard is built into a frame window, so the range check
// also covers the detached state.
wxWindow* CTestWizard::currentStepWindow() const {
    return m_step >= 0 && m_step < static_cast<int>(m_steps.size()) ? m_steps[m_step] : nullptr;
}

}  // namespace ced::testmodule
