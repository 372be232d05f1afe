/*
 * Shows the matches as rows and keeps each match's pointer as the data of its row, so OK gets from
 * a row back to its match without a second table. The constructor does nearly all the work: title,
 * column, icon, rows and first selection, with the skin applied once they exist. The list control
 * borrows the image list, which is why the destructor detaches it. The two button handlers end the
 * modal run, and only the OK handler writes the selection.
 */
#include "kelvad/rip/pages/AudioCDDataSelectionDialog.h"

#include <wx/sizer.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/skin/SkinPixels.h"
#include "kelvad/startpage/TWTitleWindow.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/DpiScale.h"
#include "wxutil/LanguageManager.h"
#include "wxutil/WxText.h"

namespace {

// Used unscaled for the image list and its picture, while the column width goes through dpiScale.
constexpr int kIconSize = 16;
constexpr int kColumnWidth = 325;
// The message box's exclamation icon and OK button.
constexpr std::uint32_t kExclamationOk = 0x30;

// The skin's picture of the name at 16 x 16; null when the skin has none.
std::unique_ptr<wxBitmap> loadSkinIcon(CKelvadApp& app, const char* name) {
    std::string folder = app.GetSkinImagesFolder().toStdString();
    if (folder.empty()) {
        return nullptr;
    }
    // The name is appended directly, so a folder "skin" must become "skin/" first; one that
    // already ends in a slash stays as it is.
    if (folder.back() != '/') {
        folder += '/';
    }
    std::unique_ptr<wxBitmap> bitmap(
        createSkinBitmap(vanto::String::fromUTF8Bytes(folder + name), 0, 0));
    if (!bitmap || !bitmap->IsOk()) {
        return nullptr;
    }
    // The image list is created for 16 x 16 entries, so a picture of another size, such as 32 x
    // 32, is scaled before it can be added.
    if (bitmap->GetWidth() != kIconSize || bitmap->GetHeight() != kIconSize) {
        const wxImage image =
            bitmap->ConvertToImage().Scale(kIconSize, kIconSize, wxIMAGE_QUALITY_HIGH);
        bitmap = std::make_unique<wxBitmap>(image);
    }
    return bitmap;
}

}  // namespace

CAudioCDDataSelectionDialog::CAudioCDDataSelectionDialog(
    CKelvadApp& app, wxWindow* parent, const std::vector<const CFreeDBMatch*>& matches)
    : CwxAudioCDDataSelectionDialogBase(parent, wxID_ANY,
                                        wxString(wxutil::translateEnglishText("CD selection")),
                                        wxDefaultPosition, wxSize(577, 406)),
      m_app(app) {
    // The panel is the parent and deletes the title window with itself; the member is a plain
    // pointer for access.
    m_titleWindow = new CTWTitleWindow(m_titlePanel, wxID_ANY);
    m_titleWindow->setTitle(
        wxutil::lookupWxText(u"CAudioCDDataSelectionDialog.Title.Title", u"CD selection"));
    m_titleWindow->setSubtitle(wxutil::lookupWxText(
        u"CAudioCDDataSelectionDialog.Title.Description", u"Please select your CD from the list."));
    m_titlePanel->GetSizer()->Add(m_titleWindow, wxSizerFlags(1).Expand());

    m_matchList->InsertColumn(
        0,
        wxutil::lookupWxText(u"CAudioCDDataSelectionDialog.ListCtrl.Columns.AlbumName", u"Album"),
        wxLIST_FORMAT_LEFT, wxutil::dpiScale(kColumnWidth));

    m_cdIcon = loadSkinIcon(m_app, "cd_16x16");
    m_images = std::make_unique<wxImageList>(kIconSize, kIconSize, true, 1);
    // Without a skin icon the list of images stays empty. The rows then skip the image step below,
    // where count - 1 would give -1; with the icon the index is 1 - 1 = 0.
    if (m_cdIcon) {
        m_images->Add(*m_cdIcon);
    }
    m_matchList->SetImageList(m_images.get(), wxIMAGE_LIST_SMALL);

    // A null match still gets a row, with empty text and null data, so row numbers follow the
    // order of the vector. OK on such a row shows the message instead of closing.
    for (const CFreeDBMatch* match : matches) {
        const long row = m_matchList->InsertItem(
            m_matchList->GetItemCount(),
            match != nullptr ? wxutil::toWxString(vanto::String::copyOf(match->title.c_str()))
                             : wxString());
        m_matchList->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(match));
        if (m_images->GetImageCount() > 0) {
            m_matchList->SetItemImage(row, m_images->GetImageCount() - 1);
        }
    }
    if (!matches.empty()) {
        m_matchList->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    m_app.SkinWxWindow(this);
    Layout();
}

CAudioCDDataSelectionDialog::~CAudioCDDataSelectionDialog() {
    // The list goes after this destructor: it must not keep the image list that goes now.
    m_matchList->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void CAudioCDDataSelectionDialog::onOkClick(wxCommandEvent&) {
    // The focused row decides, not the selected state. Its data is the pointer stored by the
    // constructor, valid as long as the caller's matches are.
    const long row = m_matchList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    if (row >= 0) {
        m_selected = reinterpret_cast<const CFreeDBMatch*>(m_matchList->GetItemData(row));
    }
    if (row >= 0 && m_selected != nullptr) {
        EndModal(kConfirmed);
        return;
    }
    m_app.ShowMessage(
        wxutil::lookupWxText(u"CAudioCDDataSelectionDialog.Title.Description",
                             u"Please select your CD from the list."),
        wxutil::lookupWxText(u"CAudioCDDataSelectionDialog.Title.Title", u"CD selection"),
        kExclamationOk);
}

void CAudioCDDataSelectionDialog::onCancelClick(wxCommandEvent&) {
    EndModal(kCancelled);
}
