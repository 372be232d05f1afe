/*
 * Keeps a set of wx controls and the shared rip context in step. OnInitDialog creates the
 * controls, fills them, places them and binds the events last; OnActivatePage loads the settings
 * again and refills everything drawn from them. The handlers write a change to the context first
 * and then refresh what is derived from it: the summary, the codec picture or the folder preview.
 * The output path is the exception: it stays in its text field until OnLeavePage has checked the
 * folder and stores path and format together.
 */
#include "kelvad/rip/pages/RipOptionsPage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/dialogs/BrowseFolder.h"
#include "kelvad/dialogs/ImageControl.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/rip/RipAudioContext.h"
#include "kelvad/rip/RipNaming.h"
#include "kelvad/rip/pages/RipFolderTreeControl.h"
#include "kelvad/rip/pages/RipOptionsDialog.h"
#include "kelvad/rip/pages/RipOptionsLayout.h"
#include "kelvad/taskmenu/PopupMenu.h"
#include "kelvad/util/ImageHelpers.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/core/SystemInformation.h"
#include "wxutil/WxText.h"

namespace {

namespace ids = ripoptionids;
namespace fs = std::filesystem;

// The build's features of the page: FLAC, Ogg Vorbis, Opus and APE offered, the playlist line
// of the summary, custom naming.
constexpr std::uint32_t kFeatureFlac = 41;
constexpr std::uint32_t kFeatureOgg = 42;
constexpr std::uint32_t kFeatureOpus = 53;
constexpr std::uint32_t kFeatureApe = 73;
constexpr std::uint32_t kFeaturePlaylist = 64;
constexpr std::uint32_t kFeatureCustomNaming = 71;
// Placeholder i gets command 500 + i, which keeps the menu's 0 for "dismissed" outside the range
// of valid choices.
constexpr int kFirstPlaceholderCommand = 500;
// Only file-system folders, an edit box, the new dialog style.
constexpr std::uint32_t kBrowseFlags = 0x59;

// Both slash forms count, so a path that ends in a backslash does not get a second separator
// appended.
bool endsInSeparator(const std::u16string& path) {
    return !path.empty() && (path.back() == u'/' || path.back() == u'\\');
}

// The folder's native form without its trailing separators.
fs::path nativeFolder(const std::u16string& path) {
    std::string bytes = vanto::String::copyOf(path.c_str()).toStdString();
    // "/music/rips/" becomes "/music/rips". With the separator left on, parent_path() would answer
    // "/music/rips" itself, and OnLeavePage would test the wrong level for a missing parent. The
    // size test stops at one character, so the root "/" stays whole.
    while (bytes.size() > 1 && bytes.back() == '/') {
        bytes.pop_back();
    }
    return fs::path(bytes);
}

// Falls back to 96 when there is no system information or the reported value is zero or negative,
// so the layout is never given a DPI below 1.
std::int32_t screenDpi() {
    const auto information = vanto::getSystemInformation();
    const std::int32_t dpi = information ? information->getPrimaryMonitorDpi() : 96;
    return dpi > 0 ? dpi : 96;
}

}  // namespace

// The application and the context are held by reference and must outlive the page.
CRipOptionsPage::CRipOptionsPage(CKelvadApp& app, CRipAudioContext& context)
    : CMainPage(wxSize(503, 255)), m_app(app), m_context(context) {}

CRipOptionsPage::~CRipOptionsPage() = default;

bool CRipOptionsPage::CreatePage(wxWindow* parent) {
    return Create(parent);
}

// Makes the controls without positions: LayoutControls finds them by id, so each id used here has
// to match its key in the layout's rectangles. The page is the parent of every control and
// wxWidgets deletes children with their parent, so the raw member pointers are not deleted here.
void CRipOptionsPage::CreateControls() {
    const auto group = [this](int id, const wxString& text) {
        return new wxStaticBox(this, id, text);
    };
    const auto check = [this](int id, const wxString& text) {
        return new wxCheckBox(this, id, text);
    };
    m_albumGroup =
        group(ids::kAlbumGroup, wxutil::lookupWxText(u"CRipOptionsPage.AlbumGroup", u"Album"));
    m_outputGroup =
        group(ids::kOutputGroup,
              wxutil::lookupWxText(u"CRipOptionsPage.OutputOptionsGroup", u"Output Options"));
    m_folderGroup =
        group(ids::kFolderGroup,
              wxutil::lookupWxText(u"CRipOptionsPage.OutputFolderGroup", u"Output Folder"));
    // The two naming groups carry each other's key names.
    m_pathParamsGroup = group(ids::kPathParamsGroup,
                              wxutil::lookupWxText(u"CRipOptionsPage.FileGroup", u"Path Params"));
    m_fileParamsGroup = group(ids::kFileParamsGroup,
                              wxutil::lookupWxText(u"CRipOptionsPage.PathGroup", u"File Params"));
    m_cover = new CImageControl(this, ids::kCover);
    // Without wxST_NO_AUTORESIZE each SetLabel would resize the text to its content and undo the
    // rectangle set by LayoutControls. The same holds for the summary below.
    m_albumText = new wxStaticText(this, ids::kAlbumText, wxString(), wxDefaultPosition,
                                   wxDefaultSize, wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    m_format = new wxChoice(this, ids::kFormat);
    m_summary = new wxStaticText(this, ids::kSummary, wxString(), wxDefaultPosition, wxDefaultSize,
                                 wxST_NO_AUTORESIZE);
    m_codecPicture = new CImageControl(this, ids::kCodecPicture);
    m_changeOptions = new wxButton(
        this, ids::kChangeOptions,
        wxutil::lookupWxText(u"CRipOptionsPage.ChangeOptionsButton", u"Change Options..."));
    m_path = new wxTextCtrl(this, ids::kPath);
    m_browse =
        new wxButton(this, ids::kBrowse, wxutil::lookupWxText(u"Global.Browse", u"Browse..."));
    m_preview = new CRipFolderTreeControl(this, ids::kPreview);
    m_folderAlbum = check(ids::kFolderAlbum,
                          wxutil::lookupWxText(u"CRipOptionsPage.AutoAlbumFolder", u"Album Name"));
    m_folderArtist =
        check(ids::kFolderArtist,
              wxutil::lookupWxText(u"CRipOptionsPage.AutoArtistFolder", u"Artist Name"));
    m_trackNumber =
        check(ids::kTrackNumber,
              wxutil::lookupWxText(u"CRipOptionsPage.TrackNumberFile", u"Track Number"));
    m_fileArtist = check(ids::kFileArtist,
                         wxutil::lookupWxText(u"CRipOptionsPage.AutoArtistFile", u"Artist Name"));
    m_fileAlbum = check(ids::kFileAlbum,
                        wxutil::lookupWxText(u"CRipOptionsPage.AutoAlbumFile", u"Album Name"));
    m_customize =
        check(ids::kCustomize, wxutil::lookupWxText(u"CRipOptionsPage.Customize", u"Customize"));
    m_namingString = new wxTextCtrl(this, ids::kNamingString);
    m_addPlaceholder =
        new wxButton(this, ids::kAddPlaceholder,
                     wxutil::lookupWxText(u"CRipOptionsPage.AddPlaceholder", u"Add Placeholder"));
}

// The order matters: the controls must exist before they are filled, and the format list must be
// complete before UpdateControls looks for the current format in it. The events are bound at the
// end, so nothing done while filling reaches the handlers.
void CRipOptionsPage::OnInitDialog() {
    // The pages of the flows show the skin's page colour.
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    CreateControls();
    CMainPage::OnInitDialog();

    // Formats in the order the user knows them; those the system cannot write are left out.
    const auto offer = [this](std::int32_t format, bool offered) {
        if (offered) {
            // The format code itself is stored as the entry's client data, a plain number in a
            // pointer that nobody has to free. List positions shift when a format is left out, so
            // code that needs the format must read this value and not the position.
            m_format->Append(wxutil::toWxString(m_context.GetFormatName(format)),
                             reinterpret_cast<void*>(static_cast<std::intptr_t>(format)));
        }
    };
    offer(kRipFormatMp3, m_context.IsFormatAvailable(kRipFormatMp3));
    offer(kRipFormatFlac, m_app.IsFeatureEnabled(kFeatureFlac));
    offer(kRipFormatOgg, m_app.IsFeatureEnabled(kFeatureOgg));
    offer(kRipFormatOpus, m_app.IsFeatureEnabled(kFeatureOpus));
    // APE needs both the build feature and the context's consent, unlike the other entries, which
    // depend on one test at most.
    offer(kRipFormatApe,
          m_app.IsFeatureEnabled(kFeatureApe) && m_context.IsFormatAvailable(kRipFormatApe));
    offer(kRipFormatWma, m_context.IsFormatAvailable(kRipFormatWma));
    // WAV is added unconditionally, so the list has at least one entry to select.
    offer(kRipFormatWav, true);

    SetPageTitle(wxutil::lookupWxText(u"CRipOptionsPage.Title", u"Rip Options"));
    wxFont bold = m_albumText->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_albumText->SetFont(bold);
    UpdateControls();
    // The user cannot type a path; the field changes through OnBrowse or when the settings are
    // loaded.
    m_path->Disable();
    LayoutControls();

    m_app.ExcludeWindowsFromSkin({m_preview, m_cover, m_codecPicture});
    m_app.SkinWxWindow(this);

    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_changeOptions->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChangeOptions(); });
    m_format->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnFormatChanged(); });
    // One handler serves the five boxes. The box pointer is captured by value, because the loop
    // variable is gone by the time a click arrives.
    for (wxCheckBox* const box :
         {m_trackNumber, m_fileAlbum, m_fileArtist, m_folderAlbum, m_folderArtist}) {
        box->Bind(wxEVT_CHECKBOX, [this, box](wxCommandEvent&) { OnNamingOption(box->GetId()); });
    }
    m_customize->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCustomize(); });
    m_addPlaceholder->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddPlaceholder(); });
    m_namingString->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnCustomNamingChanged(); });
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skip lets the default size handling run as well; otherwise this handler would end the
        // event here.
        event.Skip();
        LayoutControls();
    });
}

bool CRipOptionsPage::OnActivatePage(bool forward) {
    // When the base class refuses the activation, neither the host's buttons nor the controls are
    // touched.
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    if (CMainDlg* const host = GetHost()) {
        host->ResetPageButtonTexts();
        host->SetVisibleButtons(wizard::kExit | wizard::kBack | wizard::kNext);
        // Back is enabled only when a page precedes this one: at index 0 it is greyed, from index
        // 1 on it can be used.
        host->EnableButton(wizard::kBack, host->GetCurrentPageIndex() > 0);
        host->EnableButton(wizard::kExit, true);
        host->EnableButton(wizard::kNext, true);
        host->SetHelpTopic(wxS("#120300"));
    }
    // Comes first because it loads the context; the summary, the codec picture and the cover below
    // are all read from that loaded state.
    UpdateControls();
    m_preview->SetContext(&m_context);
    UpdateSummary();
    UpdateCodecIcon();
    RefreshPictures();
    LayoutControls();
    return true;
}

// An unlisted id answers the file album box instead of failing. OnNamingOption depends on this, as
// it reads the box before its own switch rejects unknown ids.
wxCheckBox& CRipOptionsPage::GetNamingBox(int id) const {
    switch (id) {
        case ids::kFolderAlbum:
            return *m_folderAlbum;
        case ids::kFolderArtist:
            return *m_folderArtist;
        case ids::kTrackNumber:
            return *m_trackNumber;
        case ids::kFileArtist:
            return *m_fileArtist;
        default:
            return *m_fileAlbum;
    }
}

bool CRipOptionsPage::IsCustomNamingAvailable() const {
    return m_app.IsFeatureEnabled(kFeatureCustomNaming);
}

// Reads the format code stored with the selected entry. With no selection, which wxChoice reports
// as a negative index, the context's effective format is used.
std::int32_t CRipOptionsPage::SelectedFormat() const {
    const int selected = m_format->GetSelection();
    if (selected < 0) {
        return m_context.GetEffectiveFormat();
    }
    return static_cast<std::int32_t>(
        reinterpret_cast<std::intptr_t>(m_format->GetClientData(static_cast<unsigned>(selected))));
}

// Loads the context and copies it into the controls. While m_updating is set,
// OnCustomNamingChanged returns at once, so text put into the field here is not taken for the
// user's typing.
void CRipOptionsPage::UpdateControls() {
    m_updating = true;
    m_context.Load();
    m_albumText->SetLabel(wxutil::toWxString(m_context.GetAlbumArtist()) + wxS("\n") +
                          wxutil::toWxString(m_context.GetAlbum()));
    // Without the custom naming feature the check box, the text field and the placeholder button
    // are hidden, and the box is left unchecked whatever the stored setting says.
    const bool custom = IsCustomNamingAvailable();
    m_folderAlbum->SetValue(m_context.GetFolderAutoAlbum());
    m_folderArtist->SetValue(m_context.GetFolderAutoArtist());
    m_trackNumber->SetValue(m_context.GetFileAutoNumber());
    m_fileArtist->SetValue(m_context.GetFileAutoArtist());
    m_fileAlbum->SetValue(m_context.GetFileAutoAlbum());
    m_customize->SetValue(custom && m_context.IsCustomNaming());
    m_namingString->ChangeValue(wxutil::toWxString(m_context.GetNamingOptionString()));
    m_addPlaceholder->Show(custom);
    m_namingString->Show(custom);
    m_customize->Show(custom);

    // The first entry is a fallback that stays selected when the effective format is not offered
    // in the list; the loop below replaces it on a match.
    if (m_format->GetCount() > 0) {
        m_format->SetSelection(0);
    }
    const std::int32_t effective = m_context.GetEffectiveFormat();
    for (unsigned i = 0; i < m_format->GetCount(); ++i) {
        if (reinterpret_cast<std::intptr_t>(m_format->GetClientData(i)) == effective) {
            m_format->SetSelection(static_cast<int>(i));
            break;
        }
    }
    // ChangeValue sets the text without sending wxEVT_TEXT, which SetValue would send.
    m_path->ChangeValue(wxutil::toWxString(m_context.GetOutputPath()));
    EnableNamingControls();
    // Has to follow the filling of the naming field above: it sends the field's text to the
    // context, so text left from before the load would overwrite the loaded string.
    ApplyNamingString(true);
    m_updating = false;
}

// Automatic and custom naming exclude each other: either the five flag boxes are enabled or the
// string and its placeholder button. The Customize box is left alone, so the user can switch back.
void CRipOptionsPage::EnableNamingControls() {
    const bool custom = m_context.IsCustomNaming();
    for (wxWindow* const control :
         std::initializer_list<wxWindow*>{m_folderAlbum, m_folderArtist, m_trackNumber,
                                          m_fileArtist, m_fileAlbum, m_fileParamsGroup}) {
        control->Enable(!custom);
    }
    m_addPlaceholder->Enable(custom);
    m_namingString->Enable(custom);
}

// Passes the field's text to the context and, with writeBack, reads the string back, so the field
// shows what the context now answers. The preview is redrawn in both cases because it depends on
// the naming.
void CRipOptionsPage::ApplyNamingString(bool writeBack) {
    m_context.SetNamingOptionString(wxutil::toU16String(m_namingString->GetValue()));
    if (writeBack) {
        m_namingString->ChangeValue(wxutil::toWxString(m_context.GetNamingOptionString()));
    }
    m_preview->Invalidate();
}

// Writes the clicked box's new state to the matching flag in the context and then refreshes the
// naming string and the preview. An unknown id returns without changing anything.
void CRipOptionsPage::OnNamingOption(int id) {
    const bool on = GetNamingBox(id).GetValue();
    switch (id) {
        case ids::kTrackNumber:
            m_context.SetFileAutoNumber(on);
            break;
        case ids::kFileAlbum:
            m_context.SetFileAutoAlbum(on);
            break;
        case ids::kFileArtist:
            m_context.SetFileAutoArtist(on);
            break;
        case ids::kFolderAlbum:
            m_context.SetFolderAutoAlbum(on);
            break;
        case ids::kFolderArtist:
            m_context.SetFolderAutoArtist(on);
            break;
        default:
            return;
    }
    ApplyNamingString(true);
}

void CRipOptionsPage::OnCustomize() {
    // The context is switched first because EnableNamingControls asks the context, not the check
    // box, which mode is on.
    m_context.SetCustomNaming(m_customize->GetValue());
    EnableNamingControls();
    ApplyNamingString(true);
}

void CRipOptionsPage::OnCustomNamingChanged() {
    if (m_updating) {
        return;
    }
    // Does not write the string back as ApplyNamingString(true) does: replacing the text moves the
    // insertion point to the start, which would disturb the user after each typed character.
    m_context.SetNamingOptionString(wxutil::toU16String(m_namingString->GetValue()));
    m_preview->Invalidate();
}

void CRipOptionsPage::OnAddPlaceholder() {
    const std::u16string placeholder = ChoosePlaceholder();
    if (!placeholder.empty()) {
        // Typed as the user types: replaces the selection, can be undone, and the field's
        // change notification stores it.
        m_namingString->WriteText(wxutil::toWxString(placeholder));
    }
}

// Answers the text of the placeholder the user picks, or an empty string when the menu is
// dismissed. A function set with SetPlaceholderMenu takes the place of the popup menu and must
// answer command ids from the same range.
std::u16string CRipOptionsPage::ChoosePlaceholder() {
    // Must run before the count and the labels are read.
    m_context.EnsurePlaceholders();
    const std::int32_t count = m_context.GetPlaceholderCount();
    std::vector<wxString> labels;
    for (std::int32_t i = 0; i < count; ++i) {
        labels.push_back(wxutil::toWxString(m_context.GetPlaceholderLabel(i)));
    }
    int command = 0;
    if (m_placeholderMenu) {
        command = m_placeholderMenu(labels);
    } else {
        const auto menu = vanto::newObject<CPopupMenu>();
        for (std::int32_t i = 0; i < count; ++i) {
            menu->AddItem(labels[static_cast<std::size_t>(i)], kFirstPlaceholderCommand + i,
                          nullptr);
        }
        command = menu->ShowMenu(*this, m_addPlaceholder->GetPosition());
    }
    // Command 502 gives index 2, the third placeholder. A dismissed menu answers 0, which gives
    // -500 and is rejected by the range test, as is a command past the last placeholder.
    const int index = command - kFirstPlaceholderCommand;
    if (index < 0 || index >= count) {
        return {};
    }
    return m_context.GetPlaceholder(index);
}

void CRipOptionsPage::OnFormatChanged() {
    // The format goes into the context first, since the summary and the codec picture below are
    // built from the context's effective format and not from the list.
    m_context.SetFormat(SelectedFormat());
    UpdateSummary();
    UpdateCodecIcon();
    m_preview->Invalidate();
}

void CRipOptionsPage::OnChangeOptions() {
    wxWindow* const parent = wxGetTopLevelParent(this) ? wxGetTopLevelParent(this) : this;
    auto* const dialog = new CRipOptionsDialog(m_app, m_context, parent);
    if (dialog->ShowCentred()) {
        UpdateSummary();
    }
    // The dialog is created with new and ended with Destroy, which wxWidgets requires for
    // top-level windows so that pending events can still be handled. It runs whatever ShowCentred
    // answered.
    dialog->Destroy();
}

// Builds the whole label anew, one "label value" line per setting. The lambdas append to the same
// string, so the order in which they are called is the order of the lines.
void CRipOptionsPage::UpdateSummary() {
    const std::int32_t format = m_context.GetEffectiveFormat();
    wxString text;
    const auto line = [&text](const wxString& label, const wxString& value) {
        text += label + wxS(" ") + value + wxS("\n");
    };
    line(wxutil::lookupWxText(u"CRipOptionsPage.OptionSummary.Format", u"Format:"),
         wxutil::toWxString(m_context.GetFormatName(format)));
    const auto bitrate = [&] {
        line(wxutil::lookupWxText(u"CRipOptionsPage.OptionSummary.Bitrate", u"Bitrate:"),
             wxutil::toWxString(m_context.FormatBitrate(m_context.GetEffectiveBitrate())));
    };
    const auto sampleRate = [&] {
        line(wxutil::lookupWxText(u"CRipOptionsPage.OptionSummary.SampleRate", u"Sample Rate:"),
             wxutil::toWxString(m_context.FormatSampleRate(m_context.GetEffectiveSampleRate())));
    };
    const auto channels = [&] {
        line(wxutil::lookupWxText(u"CRipOptionsPage.OptionSummary.Channels", u"Channels:"),
             wxutil::toWxString(m_context.FormatChannels(m_context.GetEffectiveChannels())));
    };
    const auto quality = [&] {
        line(wxutil::lookupWxText(u"CRipOptionsPage.OptionSummary.Quality", u"Quality:"),
             wxutil::toWxString(CRipAudioContext::FormatQuality(m_context.GetQuality())));
    };
    // The choice of lines mirrors ripprofiles::hiddenRowsFor: MP3 has a bitrate but no channels
    // line, WMA has a quality but no bitrate. A change to one of the two should be made in the
    // other as well.
    switch (format) {
        case kRipFormatMp3:
            bitrate();
            sampleRate();
            break;
        case kRipFormatOgg:
        case kRipFormatOpus:
            bitrate();
            sampleRate();
            channels();
            break;
        case kRipFormatWma:
            sampleRate();
            channels();
            quality();
            break;
        case kRipFormatFlac:
        case kRipFormatWav:
        case kRipFormatApe:
            sampleRate();
            channels();
            break;
        default:
            break;
    }
    // With the feature off there is no playlist line at all; with it on, an empty extension means
    // that no playlist is written, and the summary says so.
    if (m_app.IsFeatureEnabled(kFeaturePlaylist)) {
        const std::u16string extension = m_context.GetPlaylistExtension();
        if (!extension.empty()) {
            wxString create =
                wxutil::lookupWxText(u"CRipOptionsPage.Playlist.Create", u"Create %TYPE% playlist");
            // An extension of "m3u" turns the English text into "Create m3u playlist". The marker
            // lets a translation put the type anywhere in the sentence.
            create.Replace(wxS("%TYPE%"), wxutil::toWxString(extension));
            text += create + wxS("\n");
        } else {
            text += wxutil::lookupWxText(u"CRipOptionsPage.Playlist.Deactivated",
                                         u"No playlist file will be created.") +
                    wxS("\n");
        }
    }
    m_summary->SetLabel(text);
}

// Formats without a case of their own, MP3 among them, get the MP3 picture. The name is kept in
// m_codecPictureName so that it can be asked for later.
void CRipOptionsPage::UpdateCodecIcon() {
    switch (m_context.GetEffectiveFormat()) {
        case kRipFormatWav:
            m_codecPictureName = u"codec_icon_wav";
            break;
        case kRipFormatWma:
            m_codecPictureName = u"codec_icon_wma";
            break;
        case kRipFormatFlac:
            m_codecPictureName = u"codec_icon_flac";
            break;
        case kRipFormatOgg:
            m_codecPictureName = u"codec_icon_ogg";
            break;
        case kRipFormatOpus:
            m_codecPictureName = u"codec_icon_opus";
            break;
        case kRipFormatApe:
            m_codecPictureName = u"codec_icon_ape";
            break;
        default:
            m_codecPictureName = u"codec_icon_mp3";
            break;
    }
    m_codecPicture->SetImage(skinlookup::skinImage(m_codecPictureName));
    // The layout takes the codec picture's size into account, so a new picture requires a new
    // layout.
    LayoutControls();
    Refresh();
}

void CRipOptionsPage::RefreshPictures() {
    m_cover->SetImage(discPreviewImage(m_context.GetCoverArtPath()));
}

void CRipOptionsPage::LayoutControls() {
    // The preview stands for all controls, as CreateControls makes them together. Before that
    // there is nothing to place.
    if (m_preview == nullptr) {
        return;
    }
    // Stays empty when no codec picture is set, which tells the layout that there is no size to
    // fit.
    std::optional<SRipSize> codec;
    if (const auto& image = m_codecPicture->GetImage()) {
        codec = SRipSize{image->getSize().width, image->getSize().height};
    }
    const wxSize client = GetClientSize();
    SRipOptionsLayout layout =
        layoutRipOptions(client.GetWidth(), client.GetHeight(), screenDpi(), codec);
    // This toolkit's drop-down list needs more room than the design gives it: it takes its own
    // height and, up to the button column, its width, and the summary moves down by as much.
    SRipRect& format = layout.rects.at(ids::kFormat);
    SRipRect& summary = layout.rects.at(ids::kSummary);
    const wxSize best = m_format->GetBestSize();
    // With the button at x 300 and the list at x 100 the room is 300 - 8 - 100 = 192. A list that
    // wants 250 gets 192, and one whose design width is already larger keeps that width.
    const std::int32_t room = layout.rects.at(ids::kChangeOptions).x - 8 - format.x;
    format.width = std::max(format.width, std::min(best.GetWidth(), room));
    // A design height of 22 and a wanted height of 34 give 12 extra: the summary starts 12 lower
    // and loses 12 in height, so its bottom edge stays where it was. The height stops at 0 when
    // the summary is shorter than that.
    const std::int32_t extra = std::max(0, best.GetHeight() - format.height);
    format.height += extra;
    summary.y += extra;
    summary.height = std::max(0, summary.height - extra);
    for (const auto& [id, rect] : layout.rects) {
        // An id for which the page has no window is skipped.
        if (wxWindow* const control = FindWindow(id)) {
            control->SetSize(rect.x, rect.y, rect.width, rect.height);
        }
    }
    m_cover->Refresh();
    m_codecPicture->Refresh();
}

// Lets the user pick a folder and puts it in the path field. The context is not changed here; that
// happens when the page is left forward.
void CRipOptionsPage::OnBrowse() {
    CBrowseFolder dialog;
    dialog.SetFlags(kBrowseFlags);
    dialog.SetTitle(wxutil::toU16String(
        wxutil::lookupWxText(u"CRipOptionsPage.BrowseOutDirDialog.Title",
                             u"Please select where you want the files to be stored.")));
    const std::u16string start = wxutil::toU16String(m_path->GetValue());
    dialog.SetPath(start);
    // A chooser set with SetFolderChooser replaces the real dialog but receives it fully set up,
    // and its answer is treated in the same way.
    const int result = m_folderChooser ? m_folderChooser(dialog, this) : dialog.Browse(this);
    std::u16string path = result == kBrowseChosen ? dialog.GetPath() : start;
    if (!endsInSeparator(path)) {
        path += u'/';
    }
    m_path->ChangeValue(wxutil::toWxString(path));
}

// Going forward, checks the folder, creates it if needed and then saves. Each failure shows a
// message and answers false before the context is changed.
bool CRipOptionsPage::OnLeavePage(bool forward) {
    if (!forward) {
        return true;
    }
    const std::int32_t format = SelectedFormat();
    std::u16string path = wxutil::toU16String(m_path->GetValue());
    // The test for empty keeps an empty field from becoming "/", which would pass the check below
    // as the root folder.
    if (!path.empty() && !endsInSeparator(path)) {
        path += u'/';
    }
    if (path.empty()) {
        m_app.ShowMessageNoCaption(wxutil::lookupWxText(u"CRipOptionsPage.EnterOutputDir",
                                                        u"Please specify an output directory."),
                                   CKelvadApp::kMbIconWarning);
        return false;
    }
    const auto withDir = [&path](wxString text) {
        text.Replace(wxS("%DIR%"), wxutil::toWxString(path));
        return text;
    };
    const fs::path folder = nativeFolder(path);
    // The error_code overloads are used throughout, so a file system failure ends in a message
    // instead of an exception.
    std::error_code error;
    const fs::file_status status = fs::status(folder, error);
    // Tested before the error code, because status may set an error for a missing path too; in the
    // other order a folder that can still be created would be reported as inaccessible.
    if (status.type() == fs::file_type::not_found) {
        // Only the last level may be missing: a missing parent is an access problem.
        std::error_code parentError;
        if (!fs::is_directory(folder.parent_path(), parentError)) {
            m_app.ShowMessageNoCaption(
                withDir(wxutil::lookupWxText(
                    u"CRipOptionsPage.ErrorAccessingOutDir",
                    u"Cannot access the output directory ('%DIR%'). Please make "
                    u"sure that you have the necessary access rights.")),
                CKelvadApp::kMbIconError);
            return false;
        }
        std::error_code createError;
        // Makes a single level: for "/music/rips/new/" the folder "/music/rips" must already be
        // there and "new" is added.
        if (!fs::create_directory(folder, createError)) {
            m_app.ShowMessageNoCaption(
                withDir(wxutil::lookupWxText(u"CRipOptionsPage.ErrorCreatingOutDir",
                                             u"Error creating the output directory ('%DIR%').")),
                CKelvadApp::kMbIconError);
            return false;
        }
    } else if (error || status.type() == fs::file_type::unknown) {
        m_app.ShowMessageNoCaption(
            withDir(wxutil::lookupWxText(
                u"CRipOptionsPage.ErrorAccessingOutDir",
                u"Cannot access the output directory ('%DIR%'). Please make sure "
                u"that you have the necessary access rights.")),
            CKelvadApp::kMbIconError);
        return false;
    } else if (status.type() != fs::file_type::directory) {
        // Something exists at the path, but it is not a folder, for example a regular file. Links
        // are followed, so a link to a folder is accepted.
        m_app.ShowMessageNoCaption(
            withDir(wxutil::lookupWxText(u"CRipOptionsPage.OutPathNotADirectory",
                                         u"The specified output path does not refer to a directory "
                                         u"('%DIR%').")),
            CKelvadApp::kMbIconWarning);
        return false;
    }
    // The path is stored with its trailing separator. Save comes last so that it covers both the
    // path and the format set here.
    m_context.SetOutputPath(path);
    m_context.SetFormat(format);
    m_context.Save();
    return true;
}
