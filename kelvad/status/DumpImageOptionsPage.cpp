/*
 * Lets the user choose the path, the format and, for video disc projects, a size limit for a disc
 * image. OnInitDialog builds the controls, OnActivatePage fills them from the project's settings,
 * and OnLeavePage checks the path when going forward, stores the choices and empties the lists.
 * Path and format follow each other through OnPathChanged and OnFormatChanged, which change the
 * other control without raising its event, so they do not call each other. m_formatItems and
 * m_restrictionGroups run parallel to the entries of their choice controls, so a selection index
 * is also an index into them.
 */
#include "kelvad/status/DumpImageOptionsPage.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/filedialog/FileTypes.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/EngineFormatList.h"
#include "kelvad/status/PageTexts.h"
#include "kelvad/util/FileHelpers.h"
#include "vanto/win32/StandardFolders.h"
#include "vorx/Text.h"
#include "wxutil/WxText.h"

namespace {

namespace ids = dumpoptionids;
using pagetexts::localized;

// OnActivatePage reads these entries and StoreChoices writes them, so both have to go through the
// same names.
const vanto::String kSection(u"DumpImage");
const vanto::String kImagePathValue(u"ImagePath");
const vanto::String kFileFormatValue(u"FileFormat");
const vanto::String kRestrictedValue(u"RestrictedFileSize");

// Anchors: every control keeps its distance to the page's vertical centre; the
// Browse button also follows the right edge and the path box stretches with the
// page.
constexpr std::int32_t kKeepFlags = anchor::kLeft | anchor::kCentreY;
constexpr std::int32_t kRightFlags = anchor::kRight | anchor::kCentreY;
constexpr std::int32_t kStretchFlags = anchor::kLeft | anchor::kRight | anchor::kCentreY;

using engineformats::adoptText;
using engineformats::extensionsOf;

// The false makes the comparison ignore case, so ".ISO" matches ".iso".
bool sameTextIgnoringCase(const std::u16string& a, const std::u16string& b) {
    return wxutil::toWxString(pagetexts::str(a))
        .IsSameAs(wxutil::toWxString(pagetexts::str(b)), false);
}

}  // namespace

CDumpImageOptionsPage::CDumpImageOptionsPage(CKelvadApp& app, FormatProvider provider)
    : m_app(app), m_provider(std::move(provider)) {
    // No group counts as having a capacity until ComputeGroupCapacities has run, since
    // FillRestrictionCombo lists only values above 0.
    m_capacities.fill(-1);
}

CDumpImageOptionsPage::~CDumpImageOptionsPage() = default;

bool CDumpImageOptionsPage::CreatePage(wxWindow* parent) {
    return Create(parent);
}

void CDumpImageOptionsPage::CreateControls() {
    const auto label = [this](int id, const wxString& text, int x, int y, int width) {
        const wxRect at = DialogRect(x, y, width, 10);
        return new wxStaticText(this, id, text, at.GetPosition(), at.GetSize());
    };
    m_description = label(ids::kDescription,
                          localized(u"CDumpImageOptionsPage.SelectImageDesc",
                                    u"Choose the path and the format of the disc image you would "
                                    u"like to save:"),
                          14, 40, 440);
    m_pathLabel =
        label(ids::kPathLabel,
              localized(u"CDumpImageOptionsPage.EditPathDesc", u"Disc Image Path:"), 14, 66, 110);
    const wxRect path = DialogRect(128, 64, 262, 14);
    m_path = new wxTextCtrl(this, ids::kPath, wxString(), path.GetPosition(), path.GetSize());
    const wxRect browse = DialogRect(394, 64, 60, 14);
    m_browse = new wxButton(this, ids::kBrowse, localized(u"Global.Browse", u"Browse..."),
                            browse.GetPosition(), browse.GetSize());
    m_formatLabel =
        label(ids::kFormatLabel,
              localized(u"CDumpImageOptionsPage.ImageFormat", u"Disc Image Format:"), 14, 88, 110);
    const wxRect formats = DialogRect(128, 86, 200, 14);
    m_formats = new wxChoice(this, ids::kFormats, formats.GetPosition(), formats.GetSize());
    m_restrictLabel = label(ids::kRestrictLabel,
                            localized(u"CDumpImageOptionsPageAuthoring.RestrictFileSize",
                                      u"Restrict image size to fit on:"),
                            14, 110, 110);
    const wxRect restriction = DialogRect(128, 108, 200, 14);
    m_restriction =
        new wxChoice(this, ids::kRestriction, restriction.GetPosition(), restriction.GetSize());
    const wxRect note = DialogRect(14, 150, 440, 20);
    // Made without text, which OnActivatePage sets later. wxST_NO_AUTORESIZE keeps the rectangle
    // given here; otherwise the label would take the size of each new text.
    m_note = new wxStaticText(this, ids::kNote, wxString(), note.GetPosition(), note.GetSize(),
                              wxST_NO_AUTORESIZE);
}

void CDumpImageOptionsPage::OnInitDialog() {
    // The pages of the flows show the skin's page colour.
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    // The controls come first, because the layout, the skinning and the handlers below need the
    // windows. The restriction gets no handler: its selection is read only when the page is left.
    CreateControls();
    CMainPage::OnInitDialog();
    CAnchorLayout& layout = GetLayout();
    for (wxWindow* const kept :
         {static_cast<wxWindow*>(m_description), static_cast<wxWindow*>(m_pathLabel),
          static_cast<wxWindow*>(m_formatLabel), static_cast<wxWindow*>(m_formats),
          static_cast<wxWindow*>(m_restrictLabel), static_cast<wxWindow*>(m_restriction),
          static_cast<wxWindow*>(m_note)}) {
        layout.AddWindow(kept, kKeepFlags);
    }
    layout.AddWindow(m_browse, kRightFlags);
    layout.AddWindow(m_path, kStretchFlags);
    App().SkinWxWindow(this);
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_path->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnPathChanged(); });
    m_formats->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFormatChanged(); });
}

bool CDumpImageOptionsPage::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    const std::int32_t type = App().GetProjectType();
    // The page fills itself without a host too; only the wizard buttons and the help topic depend
    // on one.
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        // On the first page, index 0, there is nothing to go back to.
        host->EnableButton(wizard::kBack, host->GetCurrentPageIndex() > 0);
        host->EnableButton(wizard::kExit, true);
        host->EnableButton(wizard::kNext, true);
        host->SetHelpTopic(dumpimage::helpTopicFor(type));
    }
    SetPageTitle(localized(u"CDumpImageOptionsPage.WindowTitle", u"Disc-Image Options"));
    // This flag decides whether groups are listed, whether the stored one is selected and the
    // control shown, and in StoreChoices whether the setting is written.
    m_restrictionEnabled = type == dumpimage::kVideoDiscProject;
    // -1 stands for no limit. StoreChoices works the value out anew from the selection.
    m_restrictedSize = -1;
    m_note->SetLabel(type == dumpimage::kDumpImageProject
                         ? localized(u"CDumpImageOptionsPages.Notes.DumpCD",
                                     u"Disc image formats are only listed if they can store the "
                                     u"contents of disc.")
                         : localized(u"CDumpImageOptionsPages.Notes.ImageProject",
                                     u"Disc image formats are only listed if they support the "
                                     u"selected project type."));

    CAppSettings& settings = App().GetSettings();
    // Without a documents folder the image goes into the home folder, as xdg-user-dir answers;
    // never into the root of the file system, where the user cannot write.
    const std::string documents = vanto::win32::specialFolderPath(vanto::win32::kFolderPersonal)
                                      .value_or(vanto::win32::homeFolder());
    const std::u16string fallback =
        dumpimage::defaultImagePath(vanto::String::fromUTF8Bytes(documents).toStdU16String());
    const vanto::String stored =
        settings.GetProjectProfileString(kSection, kImagePathValue, pagetexts::str(fallback));
    // An emptied setting stands for none.
    m_path->ChangeValue(
        wxutil::toWxString(stored.toStdU16String().empty() ? pagetexts::str(fallback) : stored));
    const vanto::String storedFormat =
        settings.GetProjectProfileString(kSection, kFileFormatValue, vanto::String(u""));
    const vanto::String storedRestriction =
        settings.GetProjectProfileString(kSection, kRestrictedValue, vanto::String(u""));

    FillFormats(storedFormat);
    // The order matters: FillRestrictionCombo lists the groups by the capacities computed here,
    // and SelectStoredRestriction then searches the texts of that list.
    ComputeGroupCapacities();
    FillRestrictionCombo();
    if (m_restrictionEnabled) {
        SelectStoredRestriction(storedRestriction);
    }
    m_restrictLabel->Show(m_restrictionEnabled);
    m_restriction->Show(m_restrictionEnabled);
    // Selecting an entry from code raises no choice event, so the handler is called directly to
    // bring the path's extension in line with the selected format.
    OnFormatChanged();
    return true;
}

// Lists the formats that the provider yields and selects the one stored last, or the first if that
// one is gone or none was stored. Without a provider, or with one that yields nothing, the list
// stays empty and without a selection, and SelectedFormat answers null.
void CDumpImageOptionsPage::FillFormats(const vanto::String& storedFormat) {
    ReleaseFormats();
    const vorx::Ref<vorx::IEnum> formats = m_provider ? m_provider() : vorx::Ref<vorx::IEnum>();
    const wxString suffix = localized(u"CDumpImageOptionsPage.FileFormat", u"File Format");
    int remembered = -1;
    while (formats && formats->HasMore()) {
        auto format = vorx::Ref<vorx::IFileFormat>::adopt(
            static_cast<vorx::IFileFormat*>(formats->Next(vorx::kIdFileFormat)));
        // Skipped before anything is appended, so that the control and m_formatItems stay in step.
        if (!format) {
            continue;
        }
        const std::u16string name = adoptText(format->GetName());
        wxString label = wxutil::toWxString(pagetexts::str(name)) + wxS(" ") + suffix;
        // A label of the program's own, looked up by the format's identifier, replaces the one
        // built from its name.
        if (const auto own = dumpimage::ownFormatLabel(adoptText(format->GetIdentifier()))) {
            label = pagetexts::expanded(App(), own->key, own->english);
        }
        // The control does not sort, so the label goes to the end and gets the same index as the
        // item pushed next. SelectedFormat relies on this.
        const int index = m_formats->Append(label);
        m_formatItems.push_back(std::move(format));
        // The setting holds the format's name and not the label shown, so a label of the program's
        // own does not disturb the match.
        if (name == storedFormat.toStdU16String()) {
            remembered = index;
        }
    }
    if (!m_formatItems.empty()) {
        m_formats->SetSelection(remembered >= 0 ? remembered : 0);
    }
}

// Puts together the questions that computeGroupCapacities may ask and keeps its answer, one
// capacity per group. Without a disc type filter the accepts and fits functions stay empty. The
// functions hold a plain pointer to the filter and a reference to the application, so they must
// not outlive either.
void CDumpImageOptionsPage::ComputeGroupCapacities() {
    dumpimage::SCapacitySources sources;
    if (const IDiscTypeFilter* const filter = App().GetProjectDiscTypeFilter()) {
        sources.accepts = [filter](std::int32_t type) { return filter->IsDiscTypeAccepted(type); };
        sources.fits = [filter](std::int32_t type) {
            return filter->IsDiscAccepted(type, IDiscTypeFilter::kUnknownCapacity,
                                          IDiscTypeFilter::kMediumInDrive);
        };
    }
    CKelvadApp& app = App();
    sources.capacity = [&app](std::int32_t type, std::int64_t hint) {
        return app.GetMaximumDiscCapacity(type, hint);
    };
    m_capacities = dumpimage::computeGroupCapacities(m_restrictionEnabled, sources);
}

void CDumpImageOptionsPage::FillRestrictionCombo() {
    m_restriction->Clear();
    m_restrictionGroups.clear();
    m_restriction->Append(localized(u"CDumpImageOptionsPage.NoRestriction", u"No restriction"));
    // The first entry stands for no restriction and belongs to no group, hence -1. Groups without
    // a capacity are left out below, so a position is not a group number: with capacities for
    // groups 0 and 1 the vector is {-1, 0, 1} and position 1 means group 0, but without one for
    // group 0 it is {-1, 1} and position 1 means group 1.
    m_restrictionGroups.push_back(-1);
    if (!m_restrictionEnabled) {
        return;
    }
    for (int group = 0; group < dumpimage::kGroupCount; ++group) {
        if (m_capacities[static_cast<std::size_t>(group)] > 0) {
            m_restriction->Append(wxutil::toWxString(getDiscGroupShortName(group, false)));
            m_restrictionGroups.push_back(group);
        }
    }
}

// Finds the stored choice by its visible text, as StoreChoices wrote it, ignoring case. A text
// that is not in the list, for example because its group has no capacity now or the language
// changed, leaves "No restriction" selected.
void CDumpImageOptionsPage::SelectStoredRestriction(const vanto::String& stored) {
    m_restriction->SetSelection(0);
    if (stored.toStdU16String().empty()) {
        return;
    }
    const int found = m_restriction->FindString(wxutil::toWxString(stored), false);
    if (found != wxNOT_FOUND) {
        m_restriction->SetSelection(found);
    }
}

// The pointer is borrowed from m_formatItems and must not be used after ReleaseFormats. Without a
// selection the control answers -1, which the range check turns into null.
vorx::IFileFormat* CDumpImageOptionsPage::SelectedFormat() const {
    const int selected = m_formats->GetSelection();
    if (selected < 0 || static_cast<std::size_t>(selected) >= m_formatItems.size()) {
        return nullptr;
    }
    return m_formatItems[static_cast<std::size_t>(selected)].get();
}

void CDumpImageOptionsPage::OnBrowse() {
    // Asks the provider for a new enumeration, since FillFormats has already read its own to the
    // end.
    CEngineFormatList formats(m_provider ? m_provider() : vorx::Ref<vorx::IEnum>());
    const vanto::String filter = kelvat::buildFormatFilter(
        formats, true,
        vanto::String(
            wxutil::fromWxString(localized(u"Global.AllImageFiles", u"All Disc Images"))));
    formats.Rewind();
    std::u16string extension = dumpimage::imageExtension(
        dumpimage::splitImagePath(wxutil::fromWxString(m_path->GetValue()).toStdU16String()).name);
    if (extension.empty()) {
        extension = u".zubdisc";
    }
    kelvat::SFileRequest request;
    request.title = wxutil::fromWxString(
                        localized(u"CDumpImageOptionsPage.Dialog.WindowText", u"Save Disc Image"))
                        .toStdU16String();
    request.locations = kelvat::kLocationLocal;
    request.defaultExtension = extension;
    request.filterText = filter.toStdU16String();
    request.moduleKey = u"ImageOptionsOnBrowse";
    // The dialog opens where the image is to go, with its name filled in.
    request.initialPath = wxutil::fromWxString(m_path->GetValue()).toStdU16String();
    // A chooser that has been set takes the place of the real dialog. An empty answer from either
    // leaves the path as it is.
    const std::u16string chosen =
        m_chooser ? m_chooser(request) : kelvat::runFileSaveDialog(request);
    if (!chosen.empty()) {
        // Setting the text runs the path's handler, which follows the extension.
        m_path->SetValue(wxutil::toWxString(pagetexts::str(chosen)));
    }
}

// Selects the format that goes with the extension in the path box; an extension no format knows
// leaves the selection alone. The search runs on after a match, so if formats 0 and 2 share an
// extension, 2 ends up selected. SetSelection raises no choice event, so OnFormatChanged does not
// rewrite the text while the user is typing.
void CDumpImageOptionsPage::OnPathChanged() {
    const std::u16string extension =
        dumpimage::imageExtension(wxutil::fromWxString(m_path->GetValue()).toStdU16String());
    for (std::size_t i = 0; i < m_formatItems.size(); ++i) {
        for (const std::u16string& known : extensionsOf(*m_formatItems[i])) {
            if (sameTextIgnoringCase(known, extension)) {
                m_formats->SetSelection(static_cast<int>(i));
            }
        }
    }
}

// Gives the path the first extension of the selected format. Without a selected format, or with
// one that names no extension, the path stays as typed.
void CDumpImageOptionsPage::OnFormatChanged() {
    vorx::IFileFormat* const format = SelectedFormat();
    if (format == nullptr) {
        return;
    }
    const std::vector<std::u16string> extensions = extensionsOf(*format);
    if (extensions.empty()) {
        return;
    }
    const std::u16string path = wxutil::fromWxString(m_path->GetValue()).toStdU16String();
    // ChangeValue raises no text event. With SetValue, OnPathChanged would run and could move the
    // selection to another format with the same extension, away from the one just chosen.
    m_path->ChangeValue(
        wxutil::toWxString(pagetexts::str(dumpimage::withExtension(path, extensions.front()))));
}

void CDumpImageOptionsPage::Log(const std::u16string& line) {
    App().GetSessionReport().AddLog(line);
}

// Checks the name, then the folder, then the files that would be overwritten; the first objection
// is shown and answers false, which keeps the user on the page. The folder is created before the
// overwrite question, so it remains even if the user then declines.
bool CDumpImageOptionsPage::CheckPath(const std::u16string& path) {
    const dumpimage::SPathParts parts = dumpimage::splitImagePath(path);
    if (!dumpimage::isValidImageName(parts.name)) {
        App().ShowMessageNoCaption(
            localized(u"CDumpImageOptionsPage.NoFiles", u"Please enter a valid filename."),
            CKelvadApp::kMbIconWarning);
        return false;
    }
    Log(u"Choosen path before check: " + parts.folder);
    if (!parts.folder.empty()) {
        ensureDirectory(parts.folder);
    }
    // Whether the folder can be used is judged by its existence afterwards, not by an answer from
    // ensureDirectory. A path without a folder part is refused here too.
    if (parts.folder.empty() || !directoryExists(parts.folder)) {
        wxString message = localized(u"CDumpImageOptionsPage.CouldNotCreatePath",
                                     u"The path '%FILEPATH%' could not be created.\nPlease "
                                     u"select another destination.");
        message.Replace(wxS("%FILEPATH%"), wxutil::toWxString(pagetexts::str(parts.folder)));
        App().ShowMessageNoCaption(message, CKelvadApp::kMbIconWarning);
        return false;
    }
    // A format that writes a second file beside the image (the BIN file of a cue sheet)
    // replaces that one too: the question names the first of them that exists.
    std::vector<std::u16string> written = {path};
    if (vorx::IFileFormat* const format = SelectedFormat()) {
        for (std::u16string& companion : dumpimage::companionPaths(path, extensionsOf(*format))) {
            written.push_back(std::move(companion));
        }
    }
    // The image itself stands first in the list, so it is named ahead of a companion file that
    // exists as well.
    const auto existing = std::find_if(written.begin(), written.end(),
                                       [](const std::u16string& file) { return fileExists(file); });
    if (existing != written.end()) {
        wxString question = localized(u"CDumpImageOptionsPage.FileExists",
                                      u"The file '%FILEPATH%' already exists.\nDo "
                                      u"you want to overwrite the file?");
        question.Replace(wxS("%FILEPATH%"), wxutil::toWxString(pagetexts::str(*existing)));
        // Any answer but Yes keeps the page open. There is one question for the whole list, so a
        // Yes covers the companion files that are not named in it.
        if (App().ShowMessageNoCaption(question,
                                       CKelvadApp::kMbYesNo | CKelvadApp::kMbIconQuestion) !=
            CKelvadApp::kIdYes) {
            return false;
        }
    }
    return true;
}

// Writes the choices to the settings, hands the target to the application and then empties both
// lists, which OnActivatePage fills again. It also runs when the user goes back, so the path may
// be one that CheckPath has not seen.
void CDumpImageOptionsPage::StoreChoices(const std::u16string& path) {
    CAppSettings& settings = App().GetSettings();
    settings.WriteProjectProfileString(kSection, kImagePathValue, pagetexts::str(path));
    Log(u"New dump image path: " + path);
    // Borrowed from m_formatItems, so the target has to be set and the name read before
    // ReleaseFormats below. Without a selected format the target gets null and the stored format
    // name stays as it was.
    vorx::IFileFormat* const format = SelectedFormat();
    App().SetDumpImageTarget(pagetexts::str(path), format);
    if (format != nullptr) {
        const std::u16string name = adoptText(format->GetName());
        settings.WriteProjectProfileString(kSection, kFileFormatValue, pagetexts::str(name));
        Log(u"Choosen file format: " + name);
    }
    ReleaseFormats();
    // For other project types the stored restriction is left untouched.
    if (m_restrictionEnabled) {
        m_restrictedSize = -1;
        std::u16string text = wxutil::fromWxString(localized(u"CDumpImageOptionsPage.NoRestriction",
                                                             u"No restriction"))
                                  .toStdU16String();
        const int selected = m_restriction->GetSelection();
        // With groups {-1, 0, 1} and position 2 selected, the group is 1: its short name is stored
        // and m_capacities[1] becomes the limit. Position 0, or no selection, keeps -1 and the "No
        // restriction" text.
        if (selected >= 0 && static_cast<std::size_t>(selected) < m_restrictionGroups.size()) {
            const int group = m_restrictionGroups[static_cast<std::size_t>(selected)];
            if (group >= 0) {
                text = getDiscGroupShortName(group, false).toStdU16String();
                m_restrictedSize = m_capacities[static_cast<std::size_t>(group)];
            }
        }
        settings.WriteProjectProfileString(kSection, kRestrictedValue, pagetexts::str(text));
        Log(u"Restricted file size: " + text);
    }
    // Emptied only now, because the selection and its group were still needed above.
    m_restriction->Clear();
    m_restrictionGroups.clear();
}

// Empties the control and the items together, as an index must mean the same in both. This also
// drops the page's references to the formats.
void CDumpImageOptionsPage::ReleaseFormats() {
    if (m_formats != nullptr) {
        m_formats->Clear();
    }
    m_formatItems.clear();
}

bool CDumpImageOptionsPage::OnLeavePage(bool forward) {
    const std::u16string path = wxutil::fromWxString(m_path->GetValue()).toStdU16String();
    // Only the way forward needs a usable path. Going back stores it unchecked, so the user finds
    // the same text on return; a refused path going forward stores nothing and leaves the lists
    // filled.
    if (forward && !CheckPath(path)) {
        return false;
    }
    StoreChoices(path);
    if (!forward) {
        App().ResetDriveState();
    }
    return true;
}
