/*
 * Builds the dialog's rows when the modal loop starts, from the application's options, filter
 * provider and medium as they are then, and lets go of them after the loop. The engine checkboxes
 * and the speed list work on a clone of the write options, while OnOK gathers the job-wide
 * settings into members. DoModal calls Apply to carry both back once the loop has ended with OK,
 * and this has to happen before ReleaseAll drops the clone. A null control pointer or a missing
 * map entry stands for a row that was not made, and later steps test for it.
 */
#include "kelvad/taskpages/OptionsDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/filedialog/FileDialogInterfaces.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/taskpages/DiscTypeWordBreak.h"
#include "kelvad/taskpages/OptionCheckboxes.h"
#include "kelvad/taskpages/OptionListenerFaces.h"
#include "kelvad/taskpages/OptionsDlgCopies.h"
#include "kelvad/taskpages/WriteSpeeds.h"
#include "kelvad/util/ControlSkinValues.h"
#include "kelvad/util/FileHelpers.h"
#include "kelvad/util/PathText.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/Drive.h"
#include "vorx/EngineDefaults.h"
#include "vorx/Project.h"
#include "wxutil/WxText.h"

namespace {

// The project types without a cache checkbox (a copy and a disc image are read as they are),
// without a copies row (a backup, a disc-spanning set) and the disc-spanning type.
constexpr std::int32_t kCopyProjectType = 3;
constexpr std::int32_t kDiscImageProjectType = 4;
constexpr std::int32_t kBackupProjectType = 15;
constexpr std::int32_t kDiscSpanningProjectType = 32;
constexpr std::uint32_t kFeaturePlaySound = 28;
constexpr std::uint32_t kFeatureShutDown = 29;
// The dialog's design in dialog units: the width of its rows.
constexpr int kRowWidthUnits = 260;
// The room a checkbox's box takes before its text.
constexpr int kCheckboxIndentUnits = 14;

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

// The same lookup for callers that need the text as UTF-16, such as the file dialog's request,
// instead of as a wxString.
vanto::String localizedText(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}

}  // namespace

// Makes no controls: those wait for wxEVT_INIT_DIALOG, so a folder splitting or sound chooser set
// between construction and DoModal still takes effect.
COptionsDlg::COptionsDlg(CKelvadApp& app, wxWindow* parent, vorx::Ref<vorx::IEnum> writeSpeeds)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_app(app),
      m_speedList(std::move(writeSpeeds)) {
    m_copyCount = m_app.GetCopyCount();
    m_shutDown = m_app.GetShutDownAfterBurn();
    // The flag is returned and the path comes back through the argument. The accepted file is the
    // last one known to be usable for storing, the chosen one is what the dialog currently shows;
    // both start out equal.
    m_playSound = m_app.GetSoundAfterBurn(m_acceptedSoundFile);
    m_chosenSoundFile = m_acceptedSoundFile;
    m_gap = FromDIP(10);
    m_leftMargin = FromDIP(10);
    m_rightMargin = FromDIP(10);
    // The default chooser. It may be replaced through SetSoundFileChooser, and an empty answer
    // means that the user cancelled.
    m_chooseSound = [](wxWindow&, const vanto::String& current) {
        kelvat::SFileRequest request;
        request.title = localizedText(u"COptionsDlg.AddDialog.WindowText", u"Select Audio File")
                            .toStdU16String();
        // The filter is a list of description and pattern pairs parted by bars, with a double bar
        // at its end; the patterns within one pair are parted by semicolons.
        request.filterText =
            localizedText(u"Global.Ext.AllSupportedAudioFiles", u"All supported audio files")
                .toStdU16String() +
            u"|*.MP3;*.OGG;*.APE;*.OPUS;*.FLAC;*.WMA;*.WAV|" +
            localizedText(u"Global.Ext.AllFiles", u"All Files").toStdU16String() + u"|*.*||";
        request.initialPath = current.toStdU16String();
        request.moduleKey = u"OptionDlgShutDownSound";
        return vanto::String::copyOf(
            kelvat::runFileOpenDialog(request, kelvat::kUserFolderMusic).c_str());
    };
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { OnCheckboxCommand(event.GetId()); });
    // Handling OK here without Skip keeps wxDialog's own OK handling from closing the window, so
    // OnOK can refuse and leave the dialog open.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    // wxDialog turns Escape and the window's close box into a click on Cancel, so these ways out
    // end here as well and nothing is applied.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); }, wxID_CANCEL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowseSound(); }, kIdBrowseSound);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaultTone(); }, kIdDefaultTone);
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnWriteSpeedChanged(); }, kIdWriteSpeed);
}

// Covers a dialog that was destroyed without DoModal having run to its end. After a normal run
// ReleaseAll finds the references already empty, and just the filter is left to let go.
COptionsDlg::~COptionsDlg() {
    ReleaseAll();
    m_filter.reset();
}

// The order matters: Apply reads the clone, the write options and the members filled by OnOK, and
// ReleaseAll then empties the engine references. The speed list goes too, so one dialog object
// serves one run.
int COptionsDlg::DoModal() {
    const int result = ShowModal();
    if (result == wxID_OK) {
        Apply();
    }
    ReleaseAll();
    return result;
}

// Still answers after DoModal, because ReleaseRun leaves m_filter alone. It is empty if no
// provider was there.
vorx::Ref<vorx::IOptionsFilter> COptionsDlg::GetFilter() const {
    return m_filter;
}

// Null if the kind was never added or if its Attach refused it. The map keeps ownership, so the
// pointer is good until ReleaseRun clears the map.
COptionCheckboxBase* COptionsDlg::GetPlainCheckbox(int kind) const {
    const auto found = m_plainCheckboxes.find(kind);
    return found != m_plainCheckboxes.end() ? found->second.get() : nullptr;
}

int COptionsDlg::CharHeight() const {
    return GetTextExtent("A").y;
}

// -- Building the dialog --

void COptionsDlg::OnInitDialog() {
    // The checkbox objects work on the wxCheckBox windows, so they go before DestroyChildren
    // deletes those windows.
    ReleaseRun();
    DestroyChildren();
    // The dialog owns its controls as their parent and has just deleted any earlier ones, so these
    // plain pointers must be cleared. The null values also tell later code that a row does not
    // exist.
    m_ok = m_cancel = m_browse = m_defaultTone = nullptr;
    m_writeSpeeds = nullptr;
    m_writeSpeedLabel = nullptr;
    m_copies = nullptr;
    m_soundField = nullptr;
    m_hasCopiesRow = false;

    dialogs::prepareMessageDialog(*this, kRowWidthUnits + 14, 60);
    // Set before any row is made, since the wrapping of checkbox texts and the width of the sound
    // field are measured in the current font.
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    auto* const rows = new wxBoxSizer(wxVERTICAL);
    SetSizer(rows);

    auto* const speedRow = new wxBoxSizer(wxHORIZONTAL);
    m_writeSpeedLabel = new wxStaticText(this, kIdWriteSpeedLabel,
                                         localized(u"COptionsDlg.WriteSpeedDesc", u"Speed") + " :");
    m_writeSpeeds = new wxChoice(this, kIdWriteSpeed);
    // Stays disabled until FillWriteSpeeds has put the entries in, which needs the filter and the
    // clone made further down.
    m_writeSpeeds->Disable();
    speedRow->Add(m_writeSpeedLabel, wxSizerFlags().CentreVertical().Border(wxRIGHT, m_gap / 2));
    speedRow->Add(m_writeSpeeds, wxSizerFlags(1).CentreVertical());
    rows->Add(speedRow, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, m_gap));
    rows->AddSpacer(m_gap);

    m_project = m_app.GetEngineProject();
    m_writeOptions = m_app.GetWriteOptions();
    // Without write options the clone stays empty, and Apply then has no engine options to copy
    // back.
    if (m_writeOptions) {
        m_clone = vorx::Ref<vorx::IOptions>::adopt(m_writeOptions->Clone());
    }
    m_provider = m_app.GetOptionsFilterProvider();
    if (m_provider) {
        m_filter = vorx::Ref<vorx::IOptionsFilter>::adopt(m_provider->CreateFilter());
        // The listener captures this dialog, so it must be taken off the provider before the
        // dialog goes; ReleaseRun does that.
        m_providerListener = CFilterProviderListenerFace::Create(
            [this](vorx::IOptionsFilterProvider* provider) { OnFilterChanged(provider); });
        m_provider->AddListener(m_providerListener.get());
    }
    m_drive = m_app.GetCurrentDrive();
    // Remains -1 if there is no drive or the drive gives no medium. The title and the checkboxes'
    // attach calls receive that value.
    m_discType = -1;
    if (m_drive) {
        std::int32_t readError = 0;
        if (const auto medium = vorx::Ref<vorx::IMedium>::adopt(m_drive->GetMedium(&readError))) {
            m_discType = medium->GetDiscType();
        }
    }

    wxString title = localized(u"COptionsDlg.WindowText", u"Options for the inserted %MEDIUMTYPE%");
    title.Replace("%MEDIUMTYPE%", wxutil::toWxString(getDiscTypeName(m_discType)));
    SetTitle(title);

    // Needs m_filter and m_clone, so it comes after both have been set up.
    FillWriteSpeeds();

    AddOptionCheckbox(std::make_unique<CSimulateCheckbox>(m_app), true);
    AddOptionCheckbox(std::make_unique<CVerifyCheckbox>(m_app), true);
    // A project whose policy demands finalizing leaves nothing to choose, so the row is left out.
    // Without a project or a policy the checkbox is still tried.
    bool finalizeRequired = false;
    if (m_project) {
        if (const auto policy =
                vorx::Ref<vorx::IFinalizePolicy>::adopt(m_project->GetFinalizePolicy())) {
            finalizeRequired = policy->IsFinalizeRequired();
        }
    }
    if (!finalizeRequired) {
        AddOptionCheckbox(std::make_unique<CFinalizeCheckbox>(m_app), true);
    }
    AddOptionCheckbox(std::make_unique<CWriteModeCheckbox>(m_app), true);
    const std::int32_t type = m_app.GetProjectType();
    if (type != kCopyProjectType && type != kDiscImageProjectType) {
        AddOptionCheckbox(std::make_unique<CCacheCheckbox>(m_app), true);
    }
    AddOptionCheckbox(std::make_unique<CFormatCheckbox>(m_app), true);

    AddCopiesRow();
    AddDiscSpanningCheckbox();
    AddAfterBurningRows();

    rows->Add(new wxStaticLine(this), wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, m_gap));
    auto* const buttons = new wxBoxSizer(wxHORIZONTAL);
    m_ok = new wxButton(this, wxID_OK, localized(u"Global.OkButton", u"&OK"));
    m_cancel = new wxButton(this, wxID_CANCEL, localized(u"Global.CancelButton", u"&Cancel"));
    buttons->AddStretchSpacer();
    buttons->Add(m_ok, wxSizerFlags());
    buttons->Add(m_cancel, wxSizerFlags().Border(wxLEFT, m_gap / 2));
    rows->Add(buttons, wxSizerFlags().Expand().Border(wxALL, m_gap));
    m_ok->SetDefault();

    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // Runs after the last control has been made, so that no child is missed, and before the sizer
    // measures them for the window's size.
    for (wxWindow* const child : GetChildren()) {
        child->SetFont(gui);
    }
    m_app.SkinWxWindow(this);
    const std::optional<std::uint32_t> skin =
        controlSkinColour(m_app.GetControlSkinProvider().get(), 2);
    // wxColour reads the packed number as 0x00BBGGRR, so 0x000000FF would be pure red. Without a
    // skin colour the system's button face is used.
    SetBackgroundColour(skin ? wxColour(static_cast<unsigned long>(*skin))
                             : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    // Fits the window to the finished rows and makes that its smallest size. Centring comes last
    // because it depends on the final size.
    rows->SetSizeHints(this);
    Layout();
    dialogs::centreDialog(*this);
}

// A null provider means the one the dialog already holds. If that is missing too, the filter
// becomes empty rather than staying at an outdated one.
void COptionsDlg::OnFilterChanged(vorx::IOptionsFilterProvider* provider) {
    vorx::IOptionsFilterProvider* const source = provider != nullptr ? provider : m_provider.get();
    m_filter = source != nullptr ? vorx::Ref<vorx::IOptionsFilter>::adopt(source->CreateFilter())
                                 : vorx::Ref<vorx::IOptionsFilter>();
}

void COptionsDlg::FillWriteSpeeds() {
    // A maximum that no entry offers stays the maximum rather than the last speed listed.
    writeoptions::fillSpeedChoice(*m_writeSpeeds, m_speedList.get(), m_filter.get(), m_clone.get());
    m_writeSpeeds->Enable();
}

// Writes the selection into the clone at once, so OnOK has no speed to gather and Cancel simply
// drops it with the clone.
void COptionsDlg::OnWriteSpeedChanged() {
    writeoptions::storeSpeedSelection(*m_writeSpeeds, m_clone.get());
}

// The window starts hidden with a placeholder text because the option may yet be refused. The
// caller attaches a checkbox object to it and then either lays it out or destroys it.
wxCheckBox* COptionsDlg::CreateCheckboxWindow(int id, bool) {
    auto* const box = new wxCheckBox(this, id, "Dummy");
    box->Hide();
    return box;
}

// Call this after a successful attach, since it wraps the label the box has by then. The wrapping
// width is 260 - 14 = 246 dialog units, converted to pixels.
void COptionsDlg::AddCheckboxRow(wxCheckBox& box) {
    // Long texts break between words at the row's width, never inside a disc type's name.
    const int width = ConvertDialogToPixels(wxSize(kRowWidthUnits - kCheckboxIndentUnits, -1)).x;
    box.SetLabel(WrapInstructionText(box.GetLabel(), width, box));
    GetSizer()->Add(&box, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, m_leftMargin));
    GetSizer()->AddSpacer(m_gap / 2);
}

void COptionsDlg::AddOptionCheckbox(std::unique_ptr<CDiscWriterOptionCheckbox> checkbox,
                                    bool twoLines) {
    // The id follows from the number of checkboxes accepted so far, so a refused one leaves no
    // gap. If simulate is refused, verify gets 1200 in its place. OnCheckboxCommand relies on this
    // to turn an id back into an index.
    const int id = kIdFirstOption + static_cast<int>(m_optionCheckboxes.size());
    wxCheckBox* const box = CreateCheckboxWindow(id, twoLines);
    if (!checkbox->AttachToOptions(box, m_clone.get(), m_provider.get(), m_discType)) {
        // The row vanishes: the filter does not offer the option.
        checkbox.reset();
        // The checkbox object is gone by now, so it cannot be left pointing at a deleted window.
        box->Destroy();
        return;
    }
    AddCheckboxRow(*box);
    m_optionCheckboxes.push_back(std::move(checkbox));
}

// Unlike the engine checkboxes, these have fixed ids made from their kind: play sound, kind 1, is
// always 1216, whichever other rows are shown. A refused box leaves no map entry, so callers look
// it up again before they use it.
void COptionsDlg::AddPlainCheckbox(std::unique_ptr<COptionCheckboxBase> checkbox, int kind,
                                   bool twoLines) {
    wxCheckBox* const box = CreateCheckboxWindow(kIdFirstPlain + kind, twoLines);
    if (!checkbox->Attach(box, m_discType)) {
        checkbox.reset();
        box->Destroy();
        return;
    }
    AddCheckboxRow(*box);
    m_plainCheckboxes[kind] = std::move(checkbox);
}

void COptionsDlg::AddSeparatorRow() {
    GetSizer()->AddSpacer(m_gap / 2);
    GetSizer()->Add(new wxStaticLine(this),
                    wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, 3 * m_leftMargin));
    GetSizer()->AddSpacer(m_gap);
}

// If the row is left out, m_copies stays null and m_copyCount keeps the value read by the
// constructor, which Apply hands back unchanged.
void COptionsDlg::AddCopiesRow() {
    const std::int32_t type = m_app.GetProjectType();
    if (type == kBackupProjectType || type == kDiscSpanningProjectType ||
        m_app.GetProjectState().startMode == kStartModeContinue) {
        return;
    }
    AddSeparatorRow();
    auto* const row = new wxBoxSizer(wxHORIZONTAL);
    auto* const label = new wxStaticText(
        this, wxID_ANY, localized(u"COptionsDlg.CopyCount", u"Number of Copies") + " :");
    // The count includes copies already written, so it cannot go below one more than those. With 2
    // written and a stored count of 1, the lowest is 3 and the field starts at 3; with none
    // written the lowest is 1.
    const int lowest = std::max(1, m_app.GetCopiesWritten() + 1);
    m_copies = new wxSpinCtrl(this, kIdCopies, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxSP_ARROW_KEYS, lowest, kMaxCopies,
                              std::clamp(m_copyCount, lowest, kMaxCopies));
    row->Add(label, wxSizerFlags().CentreVertical().Border(wxRIGHT, 4));
    row->Add(m_copies, wxSizerFlags().CentreVertical());
    GetSizer()->Add(row, wxSizerFlags().Border(wxLEFT | wxRIGHT, m_leftMargin));
    GetSizer()->AddSpacer(m_gap);
    m_hasCopiesRow = true;
}

// Relies on SetFolderSplitting having been called before DoModal; otherwise the pointer is null
// and there is no row.
void COptionsDlg::AddDiscSpanningCheckbox() {
    if (m_app.GetProjectType() != kDiscSpanningProjectType || m_folderSplitting == nullptr) {
        return;
    }
    const std::int32_t state = m_folderSplitting->GetFolderSplittingState();
    // A fixed splitting can no longer change, so it gets no checkbox, whether it is on or off:
    // states 2 and 3 both stop here, while 0 gives an unchecked box and 1 a checked one.
    if ((state & IFolderSplitting::kSplittingFixed) != 0) {
        return;
    }
    if (!m_hasCopiesRow) {
        AddSeparatorRow();
    }
    AddPlainCheckbox(std::make_unique<CDiscSpanningSortingCheckbox>(m_app), kPlainFolderSplitting,
                     false);
    if (COptionCheckboxBase* const box = GetPlainCheckbox(kPlainFolderSplitting)) {
        box->SetChecked((state & IFolderSplitting::kSplittingOn) != 0);
    }
}

// The audio device is asked about only if the feature is on, since the second call is skipped
// otherwise.
bool COptionsDlg::HasSoundRow() const {
    return m_app.IsFeatureEnabled(kFeaturePlaySound) && m_app.CheckAudioDevice(true);
}

void COptionsDlg::AddAfterBurningRows() {
    const bool shutDown = m_app.IsFeatureEnabled(kFeatureShutDown);
    if (!shutDown && !m_app.IsFeatureEnabled(kFeaturePlaySound)) {
        return;
    }
    AddSeparatorRow();
    if (shutDown) {
        AddPlainCheckbox(std::make_unique<CShutDownAfterBurningCheckbox>(m_app), kPlainShutDown,
                         true);
        // The attach may have refused the box, in which case there is no entry and nothing to set.
        if (COptionCheckboxBase* const box = GetPlainCheckbox(kPlainShutDown)) {
            box->SetChecked(m_shutDown);
        }
    }
    if (!HasSoundRow()) {
        return;
    }
    AddPlainCheckbox(std::make_unique<CPlaySoundAfterBurningCheckbox>(m_app), kPlainPlaySound,
                     false);
    COptionCheckboxBase* const box = GetPlainCheckbox(kPlainPlaySound);
    // The path field and its buttons make sense only beside the checkbox. Leaving here keeps
    // m_soundField null, and OnOK then treats the whole sound row as absent.
    if (box == nullptr) {
        return;
    }
    box->SetChecked(m_playSound);
    auto* const row = new wxBoxSizer(wxHORIZONTAL);
    // As wide as a long path needs, whatever the language.
    const int fieldWidth =
        GetTextExtent("This is a long text for pathname and is not needed0").x + 4;
    m_soundField = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                  wxSize(fieldWidth, -1), wxTE_READONLY);
    m_soundField->Disable();
    auto* const column = new wxBoxSizer(wxVERTICAL);
    m_browse = new wxButton(this, kIdBrowseSound, localized(u"Global.Browse", u"Browse..."));
    m_defaultTone =
        new wxButton(this, kIdDefaultTone, localized(u"COptionsDlg.DefaultTone", u"Default Tone"));
    column->Add(m_browse, wxSizerFlags().Expand());
    column->Add(m_defaultTone, wxSizerFlags().Expand().Border(wxTOP, 4));
    row->Add(m_soundField, wxSizerFlags().CentreVertical().Border(wxRIGHT, 4));
    row->Add(column, wxSizerFlags().CentreVertical());
    GetSizer()->Add(row, wxSizerFlags().Border(wxLEFT | wxRIGHT, m_leftMargin + FromDIP(16)));
    GetSizer()->AddSpacer(m_gap);
    // Needs the field to exist, as the path is shortened to the field's width and measured in its
    // font.
    ShowSoundFile();
    // Sets the buttons' first state from the stored flag; from then on OnCheckboxCommand keeps
    // them in step with the checkbox.
    EnableSoundButtons(m_playSound);
}

// The field shows a path shortened to fit, so its text must not be read back as a file name. The
// full path is kept in m_chosenSoundFile.
void COptionsDlg::ShowSoundFile() {
    if (m_soundField == nullptr) {
        return;
    }
    // Leaves 12 DPI-scaled pixels of the control's width unused, so the text ends short of its
    // edges.
    const int width = m_soundField->GetSize().x - FromDIP(12);
    const std::u16string shown =
        compactPathToWidth(m_chosenSoundFile.toStdU16String(), width, [this](const auto& text) {
            return m_soundField
                ->GetTextExtent(wxutil::toWxString(vanto::String::copyOf(text.c_str())))
                .x;
        });
    // ChangeValue, unlike SetValue, sends no text event.
    m_soundField->ChangeValue(wxutil::toWxString(vanto::String::copyOf(shown.c_str())));
}

void COptionsDlg::EnableSoundButtons(bool on) {
    if (m_browse != nullptr) {
        m_browse->Enable(on);
    }
    if (m_defaultTone != nullptr) {
        m_defaultTone->Enable(on);
    }
}

// -- Commands --

void COptionsDlg::OnCheckboxCommand(int id) {
    // The binding receives clicks from all checkboxes of the dialog, so ids outside 1200 to 1220
    // are dropped before they are turned into an index or a kind.
    if (id < kIdFirstOption || id > kIdLastCheckbox) {
        return;
    }
    // Ids 1200 to 1214 are positions in m_optionCheckboxes, so 1202 is the third engine checkbox
    // shown. From 1215 on the distance gives the kind, so 1217 is kind 2, folder splitting.
    if (id < kIdFirstPlain) {
        const auto index = static_cast<std::size_t>(id - kIdFirstOption);
        if (index < m_optionCheckboxes.size()) {
            m_optionCheckboxes[index]->Apply();
        }
        return;
    }
    const int kind = id - kIdFirstPlain;
    if (COptionCheckboxBase* const box = GetPlainCheckbox(kind)) {
        box->Apply();
        if (kind == kPlainPlaySound) {
            EnableSoundButtons(box->IsChecked());
        }
    }
}

void COptionsDlg::OnBrowseSound() {
    // Keeps the user from clicking OK or Cancel in this dialog while the chooser is open.
    Disable();
    const vanto::String chosen =
        m_chooseSound ? m_chooseSound(*this, m_chosenSoundFile) : vanto::String(u"");
    // Cancelling goes back to the accepted file, not to the last choice. If A is accepted, B was
    // picked and the chooser is then cancelled, the field shows A again.
    m_chosenSoundFile = chosen.isEmpty() ? m_acceptedSoundFile : chosen;
    ShowSoundFile();
    Enable();
}

// Changes the chosen file only. OnOK still checks that it exists before it becomes the accepted
// one.
void COptionsDlg::OnDefaultTone() {
    m_chosenSoundFile = m_app.GetFolder(0, 22);
    ShowSoundFile();
}

// Gathers the settings into members and ends the loop. Nothing reaches the application here, so
// returning early over a missing sound file does no harm to its settings, and the next OK gathers
// everything again.
void COptionsDlg::OnOK() {
    if (m_copies != nullptr) {
        // Reads the typed text against the control's own limits. If no number comes out of it, the
        // earlier count stands.
        if (const std::optional<std::int32_t> copies = optionsdlg::readCopies(
                m_copies->GetTextValue().ToStdString(), m_copies->GetMin(), m_copies->GetMax())) {
            m_copyCount = *copies;
        }
    }
    // Cleared on each attempt, since an earlier OK may have set it and then been refused because
    // of the sound file.
    m_hadShutDownRow = false;
    if (m_app.IsFeatureEnabled(kFeatureShutDown)) {
        if (const COptionCheckboxBase* const box = GetPlainCheckbox(kPlainShutDown)) {
            m_shutDown = box->IsChecked();
            m_hadShutDownRow = true;
        }
    }
    const COptionCheckboxBase* const sound = GetPlainCheckbox(kPlainPlaySound);
    m_hadSoundRow = sound != nullptr && m_soundField != nullptr;
    if (m_hadSoundRow) {
        m_playSound = sound->IsChecked();
        // The file is checked only if the sound is switched on. With it off, a newly picked file
        // is not accepted, and Apply stores the flag as off together with the earlier file.
        if (m_playSound) {
            const bool empty = m_chosenSoundFile.isEmpty();
            if (!empty && fileExists(m_chosenSoundFile.toStdU16String())) {
                m_acceptedSoundFile = m_chosenSoundFile;
            } else {
                wxString text = localized(u"COptionsDlg.SoundfileErrorTitle",
                                          u"You've chosen to play a sound after the burn process "
                                          u"has finished.\n");
                text += empty ? localized(u"COptionsDlg.NoSoundfileSelected",
                                          u"Please select a valid sound file.\n")
                              : localized(u"COptionsDlg.SoundfileDoesNotExist",
                                          u"The selected sound file does not longer exist.\n"
                                          u"Please select another file.\n");
                text += localized(u"COptionsDlg.SwitchBackToDefaultTone",
                                  u"You can also switch back to the default tone.");
                m_app.ShowMessageNoCaption(text, kMessageIconError);
                // Leaves without EndModal, so the dialog stays open for another file, the default
                // tone or switching the sound off.
                return;
            }
        }
    }
    // The state is asked for again here and in Apply, so a splitting that became fixed while the
    // dialog was open is not changed.
    if (m_app.GetProjectType() == kDiscSpanningProjectType && m_folderSplitting != nullptr &&
        (m_folderSplitting->GetFolderSplittingState() & IFolderSplitting::kSplittingFixed) == 0) {
        if (const COptionCheckboxBase* const box = GetPlainCheckbox(kPlainFolderSplitting)) {
            m_folderSplittingOn = box->IsChecked();
        }
    }
    EndModal(wxID_OK);
}

// -- Applying and letting go --

void COptionsDlg::Apply() {
    if (m_clone && m_writeOptions) {
        if (const auto entries = vorx::Ref<vorx::IEnum>::adopt(m_clone->GetEntries())) {
            // Starts the walk at the first entry, wherever the enumeration stood.
            entries->Reset();
            while (entries->HasMore()) {
                const auto entry = vorx::Ref<vorx::IOptionsEntry>::adopt(
                    static_cast<vorx::IOptionsEntry*>(entries->Next(vorx::kIdOptionsEntry)));
                if (!entry) {
                    continue;
                }
                std::int64_t value = 0;
                // An option whose value the clone cannot give is passed over, and the application
                // keeps the value it has.
                if (m_clone->GetValue(entry->GetId(), &value)) {
                    m_writeOptions->SetValue(entry->GetId(), value);
                }
            }
        }
    }
    // Set even if no copies row was shown; the count is then the one the constructor read.
    m_app.SetCopyCount(m_copyCount);
    // The after-burning settings go back only where the dialog showed their rows: without
    // one the dialog read them masked (off, no file: the feature is off or no audio device
    // answers now) and would overwrite the user's stored choice with that.
    if (m_hadShutDownRow) {
        m_app.SetShutDownAfterBurn(m_shutDown);
    }
    if (m_hadSoundRow) {
        m_app.SetSoundAfterBurn(m_playSound, m_acceptedSoundFile);
    }
    if (m_app.GetProjectType() == kDiscSpanningProjectType && m_folderSplitting != nullptr &&
        (m_folderSplitting->GetFolderSplittingState() & IFolderSplitting::kSplittingFixed) == 0) {
        m_folderSplitting->SetFolderSplitting(m_folderSplittingOn);
    }
}

// The speed list is kept apart from ReleaseRun because it comes from the constructor, and
// OnInitDialog calls ReleaseRun before FillWriteSpeeds needs the list.
void COptionsDlg::ReleaseAll() {
    ReleaseRun();
    m_speedList.reset();
}

// May be called repeatedly and on a dialog that never ran: empty containers and references are
// simply passed over. The filter is left out on purpose, as GetFilter has to answer it after the
// run.
void COptionsDlg::ReleaseRun() {
    // The checkboxes unregister from the clone and the provider before these go.
    m_optionCheckboxes.clear();
    m_plainCheckboxes.clear();
    // Must come before m_provider is reset, because the provider is needed to take the listener
    // off.
    if (m_provider && m_providerListener) {
        m_provider->RemoveListener(m_providerListener.get());
    }
    if (m_providerListener) {
        m_providerListener->Detach();
        m_providerListener.reset();
    }
    m_provider.reset();
    m_clone.reset();
    m_drive.reset();
    m_project.reset();
    m_writeOptions.reset();
}
