/*
 * Lets the user choose the file systems and the boot image of a data disc, and hands the choice to
 * the engine project. The controls are made once in OnInitDialog; each activation refills them
 * from the project settings, and leaving the page writes them back and configures the engine. A
 * change in a file-system combo goes to m_choices first, whose interlock names the other combos to
 * move, and then explanations and the file-size note follow. Combo indices, entry lists and
 * m_choices share one numbering, so they must be filled together.
 */
#include "kelvad/taskpages/FilesystemOptionsPage.h"

#include <filesystem>
#include <system_error>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "vorx/Project.h"
#include "wxutil/WxText.h"

namespace {

using fsoptions::EFsList;
namespace ids = fsoptionids;

// The fill functions read under these names and OnLeavePage writes under them, so both sides must
// use the same constants. Changing a text here loses the choices that projects have already
// stored.
const vanto::String kSection(u"FilesystemOptions");
const vanto::String kIsoValue(u"ISO9660");
const vanto::String kJolietValue(u"Joliet");
const vanto::String kUdfValue(u"UDF");
const vanto::String kBootTypeValue(u"BootImageType");
const vanto::String kBootPathValue(u"BootImagePath");

// The page's template in dialog units: the file-system group with a row per list (label,
// combo, explanation) and the file-size note under a line, then the boot group. The main
// window's footer covers the page's last twelfth: the boot group ends above it.
constexpr int kGroupX = 7;
constexpr int kGroupWidth = 453;
// The columns are labels from 16 to 78, combos from 80 to 212 and explanations from 220 to 452,
// all inside the group's right edge at 7 + 453 = 460.
constexpr int kLabelX = 16;
constexpr int kLabelWidth = 62;
constexpr int kComboX = 80;
constexpr int kComboWidth = 132;
constexpr int kTextX = 220;
constexpr int kTextWidth = 232;
// Rows start at 22, 48 and 74; what follows the third row is placed from 100.
constexpr int kRowHeight = 26;
constexpr int kFirstRowY = 22;
// The layout's flags: the groups stretch across and scale with the height; explanations, the
// path box and the line stretch across; Browse follows the right edge; all of them, and every
// other control, move down in proportion.
constexpr std::int32_t kGroupFlags =
    anchor::kLeft | anchor::kRight | anchor::kProportionalTop | anchor::kProportionalBottom;
constexpr std::int32_t kStretchFlags = anchor::kLeft | anchor::kRight | anchor::kProportionalTop;
constexpr std::int32_t kRightFlags = anchor::kRight | anchor::kProportionalTop;
constexpr std::int32_t kKeepFlags = anchor::kLeft | anchor::kProportionalTop;

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

wxString toWx(const std::u16string& text) {
    return wxutil::toWxString(vanto::String::copyOf(text.c_str()));
}

std::u16string fromWx(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}

// The label's text broken to its width (GTK labels do not break by themselves).
void setWrapped(wxStaticText& label, const wxString& text) {
    // The whole text is set again before each wrap, because Wrap puts line breaks into the label
    // itself. Callers pass the unbroken description, so a label that has become wider can use its
    // new width.
    label.SetLabel(text);
    label.Wrap(label.GetSize().x);
}

// The component of the current engine project by name, seen through the interface id.
template <class T>
vorx::Ref<T> projectComponent(const CKelvadApp& app, const char* name, std::int32_t id) {
    // The template type and the id must name the same interface. The result can be empty, so
    // callers test it before use.
    return vorx::query<T>(app.GetProjectComponent(name, id).get(), id);
}

}  // namespace

// The explanation parts are looked up once here and stay in that language for the life of the
// page, while titles are looked up again at each fill.
CFilesystemOptionsPage::CFilesystemOptionsPage(CKelvadApp& app)
    : m_app(app), m_parts(fsoptions::SExplanations::LookUp()) {}

bool CFilesystemOptionsPage::CreatePage(wxWindow* parent) {
    return Create(parent);
}

// Creates the controls at their template places and leaves the combos empty; OnActivatePage fills
// them.
void CFilesystemOptionsPage::CreateControls() {
    const auto rect = [this](int x, int y, int width, int height) {
        return DialogRect(x, y, width, height);
    };
    const auto label = [&](int id, const wxString& text, int y) {
        // A label is 10 units high and a combo 14, so 2 units down centres the label on its row.
        const wxRect at = rect(kLabelX, y + 2, kLabelWidth, 10);
        return new wxStaticText(this, id, text, at.GetPosition(), at.GetSize());
    };
    const auto combo = [&](int id, int y) {
        const wxRect at = rect(kComboX, y, kComboWidth, 14);
        return new wxChoice(this, id, at.GetPosition(), at.GetSize());
    };
    // Without wxST_NO_AUTORESIZE a new text would resize the label, and setWrapped would then
    // break to the text's width and not to the column's.
    const auto explanation = [&](int id, int y, int height) {
        const wxRect at = rect(kTextX, y + 2, kTextWidth, height);
        return new wxStaticText(this, id, wxString(), at.GetPosition(), at.GetSize(),
                                wxST_NO_AUTORESIZE);
    };
    // For texts that carry a program placeholder such as %IMPORTANTDTCS%: the translation is
    // looked up first and expanded afterwards, so the placeholder works in every language.
    const auto expanded = [this](const char16_t* key, const char16_t* english) {
        return wxutil::toWxString(
            App().ExpandString(wxutil::fromWxString(localized(key, english))));
    };

    const wxRect group = rect(kGroupX, 8, kGroupWidth, 116);
    m_fileSystemsGroup = new wxStaticBox(
        this, ids::kFileSystemsGroup,
        localized(u"CFilesystemOptionsPage.WhichFilesystems", u"File systems to include:"),
        group.GetPosition(), group.GetSize());
    int y = kFirstRowY;
    m_isoLabel =
        label(ids::kIsoLabel, localized(u"CFilesystemOptionsPage.ISOTitle", u"ISO-Version:"), y);
    m_iso = combo(ids::kIsoCombo, y);
    m_isoDescription = explanation(ids::kIsoDescription, y, 24);
    y += kRowHeight;
    m_jolietLabel =
        label(ids::kJolietLabel, localized(u"CFilesystemOptionsPage.JolietTitle", u"Joliet:"), y);
    m_joliet = combo(ids::kJolietCombo, y);
    m_jolietDescription = explanation(ids::kJolietDescription, y, 24);
    y += kRowHeight;
    m_udfLabel =
        label(ids::kUdfLabel, localized(u"CFilesystemOptionsPage.UDFTitle", u"UDF-Version:"), y);
    m_udf = combo(ids::kUdfCombo, y);
    m_udfDescription = explanation(ids::kUdfDescription, y, 24);
    y += kRowHeight;
    // The width is 453 - 2 * (16 - 7) = 435, so the line ends at 451 and keeps 9 units to the
    // group's edge on both sides.
    const wxRect line = rect(kLabelX, y + 2, kGroupWidth - 2 * (kLabelX - kGroupX), 1);
    m_separator = new wxStaticLine(this, ids::kSeparator, line.GetPosition(), line.GetSize(),
                                   wxLI_HORIZONTAL);
    // With y at 100 the note covers 107 to 117, above the group's lower edge at 8 + 116 = 124.
    const wxRect note = rect(kLabelX, y + 7, kGroupWidth - 2 * (kLabelX - kGroupX), 10);
    m_fileSizeNote = new wxStaticText(this, ids::kFileSizeNote, wxString(), note.GetPosition(),
                                      note.GetSize(), wxST_NO_AUTORESIZE);

    const wxRect boot = rect(kGroupX, 132, kGroupWidth, 74);
    m_bootGroup = new wxStaticBox(
        this, ids::kBootGroup,
        expanded(u"CFilesystemOptionsPage.BootableDesc", u"Bootable %IMPORTANTDTCS% options:"),
        boot.GetPosition(), boot.GetSize());
    const wxRect box = rect(kLabelX, 146, 300, 10);
    m_bootable = new wxCheckBox(
        this, ids::kBootable,
        expanded(u"CFilesystemOptionsPage.MakeBootable", u"Make %IMPORTANTDTCS% bootable"),
        box.GetPosition(), box.GetSize());
    // The boot rows have fixed places of their own and do not follow kRowHeight. The group runs
    // from 132 to 206, so a taller row above means moving these numbers as well.
    y = 161;
    m_bootPathLabel =
        label(ids::kBootPathLabel,
              localized(u"CFilesystemOptionsPage.BootImagePath", u"Boot-Image Path:"), y);
    // The path box ends at 388 and Browse runs from 392 to 452, level with the right edge of the
    // explanations.
    const wxRect path = rect(kComboX, y, 308, 14);
    m_bootPath =
        new wxTextCtrl(this, ids::kBootPath, wxString(), path.GetPosition(), path.GetSize());
    const wxRect browse = rect(392, y, 60, 14);
    m_browse = new wxButton(this, ids::kBrowse, localized(u"Global.Browse", u"Browse..."),
                            browse.GetPosition(), browse.GetSize());
    y = 181;
    m_bootTypeLabel =
        label(ids::kBootTypeLabel,
              localized(u"CFilesystemOptionsPage.BootImageType", u"Boot-Image Type:"), y);
    m_bootType = combo(ids::kBootTypeCombo, y);
    m_bootTypeDescription = explanation(ids::kBootTypeDescription, y, 20);
}

// Needs the controls of CreateControls. Each control is registered once under one set of flags; a
// new control needs its place in one of these groups to take part in resizing.
void CFilesystemOptionsPage::AnchorControls() {
    CAnchorLayout& layout = GetLayout();
    for (wxWindow* const group :
         {static_cast<wxWindow*>(m_fileSystemsGroup), static_cast<wxWindow*>(m_bootGroup)}) {
        layout.AddWindow(group, kGroupFlags);
    }
    for (wxWindow* const stretched :
         {static_cast<wxWindow*>(m_isoDescription), static_cast<wxWindow*>(m_jolietDescription),
          static_cast<wxWindow*>(m_udfDescription), static_cast<wxWindow*>(m_bootTypeDescription),
          static_cast<wxWindow*>(m_bootPath), static_cast<wxWindow*>(m_separator)}) {
        layout.AddWindow(stretched, kStretchFlags);
    }
    layout.AddWindow(m_browse, kRightFlags);
    for (wxWindow* const kept :
         {static_cast<wxWindow*>(m_isoLabel), static_cast<wxWindow*>(m_iso),
          static_cast<wxWindow*>(m_jolietLabel), static_cast<wxWindow*>(m_joliet),
          static_cast<wxWindow*>(m_udfLabel), static_cast<wxWindow*>(m_udf),
          static_cast<wxWindow*>(m_fileSizeNote), static_cast<wxWindow*>(m_bootable),
          static_cast<wxWindow*>(m_bootPathLabel), static_cast<wxWindow*>(m_bootTypeLabel),
          static_cast<wxWindow*>(m_bootType)}) {
        layout.AddWindow(kept, kKeepFlags);
    }
}

// Setting a wxChoice from code raises no wxEVT_CHOICE. The interlock can therefore move other
// combos without coming back here, and the fill functions have to call the change handlers
// themselves.
void CFilesystemOptionsPage::BindHandlers() {
    for (const EFsList list : {EFsList::iso, EFsList::joliet, EFsList::udf}) {
        ComboOf(list)->Bind(wxEVT_CHOICE, [this, list](wxCommandEvent&) {
            // The combo already holds the new index when the event comes; m_choices must get it
            // before OnFilesystemChanged applies the interlock.
            m_choices.Select(list, ComboOf(list)->GetSelection());
            OnFilesystemChanged(list);
        });
    }
    m_bootType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnBootTypeChanged(); });
    m_bootable->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateBootControls(); });
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    // The explanations break anew at their new widths.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the other size handlers run as well.
        event.Skip();
        // Wrapping is put off until the size event has been dealt with, because setWrapped reads
        // the labels' current widths and would otherwise use the old ones.
        CallAfter([this] {
            for (const EFsList list : {EFsList::iso, EFsList::joliet, EFsList::udf}) {
                ShowDescription(*DescriptionOf(list), *ComboOf(list), EntriesOf(list));
            }
            ShowDescription(*m_bootTypeDescription, *m_bootType, m_bootTypeEntries);
        });
    });
}

void CFilesystemOptionsPage::OnInitDialog() {
    // The pages of the flows show the skin's page colour.
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    // The order counts: AnchorControls and the size handler use the control pointers, so the
    // controls must exist first. The handlers are bound last, when the page is built and skinned.
    CreateControls();
    CMainPage::OnInitDialog();
    AnchorControls();
    App().SkinWxWindow(this);
    BindHandlers();
}

// Rebuilds lists and selections from the settings on each visit. The bootable box is not among the
// stored values; it keeps its state as long as the page lives.
bool CFilesystemOptionsPage::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        // Back is enabled only when a page lies before this one.
        host->EnableButton(wizard::kBack, host->GetCurrentPageIndex() > 0);
        host->EnableButton(wizard::kNext, true);
        host->EnableButton(wizard::kExit, true);
        host->SetHelpTopic("#140275");
    }
    SetPageTitle(localized(u"CFilesystemOptionsPage.Title", u"File system Options"));
    // ISO 9660 is filled first, so that the Joliet and UDF fills can correct it. If all three
    // stored values are empty, the UDF fill finds both file systems off and moves ISO 9660 to
    // Level 1.
    FillIsoVersions();
    FillJolietOptions();
    FillUdfVersions();
    FillBootImageTypes();
    // ChangeValue sets the text without a text event, unlike SetValue.
    m_bootPath->ChangeValue(wxutil::toWxString(
        App().GetSettings().GetProjectProfileString(kSection, kBootPathValue, vanto::String())));
    // Comes after the fills and sets the help topic again, since the box may still be ticked from
    // an earlier visit.
    UpdateBootControls();
    UpdateFileSizeNote();
    return true;
}

void CFilesystemOptionsPage::FillOptionCombo(wxChoice& combo, const FilesystemOptionList& entries,
                                             const vanto::String& valueName) {
    // The first entry's value serves as the default for a project without a stored one: "No ..."
    // for the file systems, no emulation for the boot image.
    const vanto::String firstValue =
        entries.empty() ? vanto::String() : vanto::String::copyOf(entries.front().value.c_str());
    const std::u16string stored = App()
                                      .GetSettings()
                                      .GetProjectProfileString(kSection, valueName, firstValue)
                                      .toStdU16String();
    // The fill runs on each activation; without Clear the titles would pile up.
    combo.Clear();
    // Titles go in list order, so a combo index is also an index into the entries.
    // SaveOptionCombo, ShowDescription and AddSelectedFilesystem depend on that.
    for (const CFilesystemOptionEntry& entry : entries) {
        combo.Append(toWx(entry.title));
    }
    // A value this program does not know selects the first entry, so that the interlocks
    // always find a file system chosen.
    const int selected = fsoptions::StoredSelection(entries, stored);
    if (selected >= 0) {
        combo.SetSelection(selected);
    }
}

void CFilesystemOptionsPage::SaveOptionCombo(const wxChoice& combo,
                                             const FilesystemOptionList& entries,
                                             const vanto::String& valueName) {
    const int selected = combo.GetSelection();
    // The entry's value is stored, not its title or index, so the choice survives a change of
    // language or a reordered list. Without a valid selection the empty text is written.
    const std::u16string value =
        selected >= 0 && static_cast<std::size_t>(selected) < entries.size()
            ? entries[static_cast<std::size_t>(selected)].value
            : std::u16string();
    App().GetSettings().WriteProjectProfileString(kSection, valueName,
                                                  vanto::String::copyOf(value.c_str()));
}

void CFilesystemOptionsPage::AddSelectedFilesystem(vorx::IDataComponent& data,
                                                   const wxChoice& combo,
                                                   const FilesystemOptionList& entries) {
    const int selected = combo.GetSelection();
    if (selected < 0 || static_cast<std::size_t>(selected) >= entries.size()) {
        return;
    }
    const std::u16string& value = entries[static_cast<std::size_t>(selected)].value;
    // The "No ..." entries have an empty value and add nothing to the project.
    if (!value.empty()) {
        data.AddFileSystem(App().MakeEngineString(value).get());
    }
}

// The steps have a fixed order: SetCount first, as Select refuses an index beyond the count; then
// the combo takes the stored value; Select copies it to m_choices; last the interlock and the
// explanations follow.
void CFilesystemOptionsPage::FillIsoVersions() {
    m_isoEntries = fsoptions::IsoVersions(m_parts);
    m_choices.SetCount(EFsList::iso, static_cast<int>(m_isoEntries.size()));
    FillOptionCombo(*m_iso, m_isoEntries, kIsoValue);
    m_choices.Select(EFsList::iso, m_iso->GetSelection());
    OnFilesystemChanged(EFsList::iso);
}

void CFilesystemOptionsPage::FillJolietOptions() {
    m_jolietEntries = fsoptions::JolietOptions(m_parts);
    m_choices.SetCount(EFsList::joliet, static_cast<int>(m_jolietEntries.size()));
    FillOptionCombo(*m_joliet, m_jolietEntries, kJolietValue);
    m_choices.Select(EFsList::joliet, m_joliet->GetSelection());
    // A stored Joliet beside a switched-off ISO 9660 moves the ISO combo, filled just before, to
    // Level 1.
    OnFilesystemChanged(EFsList::joliet);
}

void CFilesystemOptionsPage::FillUdfVersions() {
    m_udfEntries = fsoptions::UdfVersions(m_parts);
    m_choices.SetCount(EFsList::udf, static_cast<int>(m_udfEntries.size()));
    FillOptionCombo(*m_udf, m_udfEntries, kUdfValue);
    m_choices.Select(EFsList::udf, m_udf->GetSelection());
    // The last of the three fills: after it ISO 9660 or UDF is on, whatever the settings held.
    OnFilesystemChanged(EFsList::udf);
}

// The boot type has no part in the interlock, so m_choices is left out and only the explanation is
// refreshed.
void CFilesystemOptionsPage::FillBootImageTypes() {
    m_bootTypeEntries = fsoptions::BootImageTypes();
    FillOptionCombo(*m_bootType, m_bootTypeEntries, kBootTypeValue);
    OnBootTypeChanged();
}

// ComboOf, DescriptionOf and EntriesOf must agree on each list, because their results are used
// together. UDF leaves the switch and takes the return below it, so each path returns a value.
wxChoice* CFilesystemOptionsPage::ComboOf(EFsList list) const {
    switch (list) {
        case EFsList::iso:
            return m_iso;
        case EFsList::joliet:
            return m_joliet;
        case EFsList::udf:
            break;
    }
    return m_udf;
}

wxStaticText* CFilesystemOptionsPage::DescriptionOf(EFsList list) const {
    switch (list) {
        case EFsList::iso:
            return m_isoDescription;
        case EFsList::joliet:
            return m_jolietDescription;
        case EFsList::udf:
            break;
    }
    return m_udfDescription;
}

const FilesystemOptionList& CFilesystemOptionsPage::EntriesOf(EFsList list) const {
    switch (list) {
        case EFsList::iso:
            return m_isoEntries;
        case EFsList::joliet:
            return m_jolietEntries;
        case EFsList::udf:
            break;
    }
    return m_udfEntries;
}

void CFilesystemOptionsPage::ShowDescription(wxStaticText& label, const wxChoice& combo,
                                             const FilesystemOptionList& entries) {
    const int selected = combo.GetSelection();
    // Without a valid selection the label is emptied, so no explanation of an earlier choice stays
    // behind.
    const bool valid = selected >= 0 && static_cast<std::size_t>(selected) < entries.size();
    setWrapped(label,
               valid ? toWx(entries[static_cast<std::size_t>(selected)].description) : wxString());
}

// Example: the user picks Joliet while ISO 9660 is off. The Joliet text is shown, OnChanged
// answers iso, and the ISO combo moves to Level 1 with its own text. One pass is enough, since the
// corrected selections break none of the rules.
void CFilesystemOptionsPage::OnFilesystemChanged(EFsList list) {
    ShowDescription(*DescriptionOf(list), *ComboOf(list), EntriesOf(list));
    for (const EFsList other : m_choices.OnChanged(list)) {
        ComboOf(other)->SetSelection(m_choices.Selected(other));
        ShowDescription(*DescriptionOf(other), *ComboOf(other), EntriesOf(other));
    }
    // Comes after the interlock, which may have switched ISO 9660 or Joliet and with it the limit.
    UpdateFileSizeNote();
}

void CFilesystemOptionsPage::OnBootTypeChanged() {
    ShowDescription(*m_bootTypeDescription, *m_bootType, m_bootTypeEntries);
}

// Follows the bootable box: path, Browse and type are greyed out when it is clear, while the
// type's explanation is hidden altogether. The help topic changes with it, so this must run after
// anything else that sets the topic.
void CFilesystemOptionsPage::UpdateBootControls() {
    const bool bootable = m_bootable->GetValue();
    if (CMainDlg* const host = GetHost()) {
        host->SetHelpTopic(bootable ? "#140276" : "#140275");
    }
    m_bootPath->Enable(bootable);
    m_browse->Enable(bootable);
    m_bootType->Enable(bootable);
    m_bootTypeDescription->Show(bootable);
}

void CFilesystemOptionsPage::UpdateFileSizeNote() {
    // The limit shows as soon as ISO 9660 or Joliet is on, even beside UDF; only UDF by itself
    // gives the unlimited text.
    m_fileSizeNote->SetLabel(
        toWx(m_choices.IsFileSizeLimited() ? m_parts.limit4GB : m_parts.unlimited));
}

void CFilesystemOptionsPage::OnBrowse() {
    kelvat::SFileRequest request;
    request.title = fromWx(
        localized(u"CFilesystemOptionsPage.Dialog.WindowText", u"Browse for Boot-Image File"));
    request.locations = kelvat::kLocationLocal;
    request.defaultExtension = u"*.ima;*.bif;*.img;*.bin";
    // The filter is a chain of label and pattern pairs divided by "|" and closed by "||". The
    // patterns stand in the label too, so that the user sees them.
    request.filterText = fromWx(localized(u"Global.Ext.BootImageFiles", u"Boot-Image Files")) +
                         u" (*.ima;*.bif;*.img;*.bin)|*.ima;*.bif;*.img;*.bin|" +
                         fromWx(localized(u"Global.Ext.AllFiles", u"All Files")) + u" (*.*)|*.*||";
    request.moduleKey = u"OnBrowseBootImage";
    // A chooser that has been set takes the place of the file dialog and gets the same request.
    const std::u16string path =
        m_chooser ? m_chooser(request)
                  : kelvat::runFileOpenDialog(request, kelvat::kUserFolderDocuments);
    // An empty answer means no file was chosen, and the path already in the box stays.
    if (!path.empty()) {
        m_bootPath->SetValue(toWx(path));
    }
}

// Lets the user go on when the disc is not bootable or the path names something that exists and is
// not a directory. Otherwise it shows a message and answers false.
bool CFilesystemOptionsPage::CanGoNext() {
    if (!m_bootable->GetValue()) {
        return true;
    }
    const wxString path = m_bootPath->GetValue();
    std::error_code error;
    // The overload with an error code does not throw for a path that cannot be queried; the error
    // then counts as not found. An empty path fails here as well and gets its own message below.
    const auto status = std::filesystem::status(std::filesystem::path(fromWx(path)), error);
    if (!error && std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        return true;
    }
    wxString message;
    if (path.empty()) {
        message =
            localized(u"CFilesystemOptionsPage.BootImageProvidePath",
                      u"Please enter the path of a boot image file or use the 'Browse' button.");
    } else {
        message = localized(u"CFilesystemOptionsPage.BootImageFileNotFound",
                            u"Boot-image file '%FILE%' not found.");
        // The path goes in after the lookup, so a translation can put %FILE% anywhere in its
        // sentence.
        message.Replace("%FILE%", path);
    }
    App().ShowMessageNoCaption(message, CKelvadApp::kMbIconError);
    return false;
}

// Saves and configures in both directions, so going back keeps the choices too. If the base class
// refuses, nothing is written. The boot image is not checked here; that is the part of CanGoNext.
bool CFilesystemOptionsPage::OnLeavePage(bool forward) {
    if (!CMainPage::OnLeavePage(forward)) {
        return false;
    }
    SaveOptionCombo(*m_iso, m_isoEntries, kIsoValue);
    SaveOptionCombo(*m_joliet, m_jolietEntries, kJolietValue);
    SaveOptionCombo(*m_udf, m_udfEntries, kUdfValue);
    SaveOptionCombo(*m_bootType, m_bootTypeEntries, kBootTypeValue);
    App().GetSettings().WriteProjectProfileString(kSection, kBootPathValue,
                                                  wxutil::fromWxString(m_bootPath->GetValue()));
    // Reads the controls, not the settings just written, so it must run while the entry lists
    // still match the combos.
    ConfigureEngineProject();
    return true;
}

// Carries the page's state into the current engine project. Each component is optional: if one is
// not there, its part is skipped and the other is still configured.
void CFilesystemOptionsPage::ConfigureEngineProject() {
    if (const auto boot = projectComponent<vorx::IElToritoComponent>(App(), "ElTorito",
                                                                     vorx::kIdElToritoComponent)) {
        if (m_bootable->GetValue()) {
            const std::u16string path = fromWx(m_bootPath->GetValue());
            // An empty path gives an empty reference, so SetBootImage receives null and not a URL
            // made from nothing.
            const auto image =
                path.empty()
                    ? vorx::Ref<vorx::IString>()
                    : vorx::Ref<vorx::IString>::adopt(makeEngineUrl(engineUrlDisplayText(path)));
            boot->SetBootImage(image.get());
            const int selected = m_bootType->GetSelection();
            const std::u16string type =
                selected >= 0 && static_cast<std::size_t>(selected) < m_bootTypeEntries.size()
                    ? m_bootTypeEntries[static_cast<std::size_t>(selected)].value
                    : std::u16string();
            // The engine string is a temporary that lives until the end of this statement; keeping
            // only its pointer in a variable for a later call would leave it dangling.
            boot->SetBootImageType(type.empty() ? nullptr : App().MakeEngineString(type).get());
        } else {
            boot->SetBootImageType(nullptr);
        }
    }
    if (const auto data =
            projectComponent<vorx::IDataComponent>(App(), "Data", vorx::kIdDataComponent)) {
        // The page can be left several times for one project; without clearing, the file systems
        // of an earlier visit would stay beside the new ones. They are added again in the order
        // ISO 9660, Joliet, UDF.
        data->ClearFilesystems();
        AddSelectedFilesystem(*data, *m_iso, m_isoEntries);
        AddSelectedFilesystem(*data, *m_joliet, m_jolietEntries);
        AddSelectedFilesystem(*data, *m_udf, m_udfEntries);
    }
}
