/*
 * Shows the language files of a text pack in a modal list and turns the row the user leaves
 * selected into a language identifier. The constructor prepares what does not depend on the pack:
 * size, columns, labels, image list and skin. selectLanguage then fills the rows, runs the modal
 * loop, in which the button handlers end the dialog or keep it open, and reads the selection
 * afterwards. The image list links both phases: flags enter it at the icon size it was made with.
 */
#include "common/dialog/wx/LanguageDialog.h"

#include <wx/msgdlg.h>

#include "common/dialog/wx/SkinManager.h"
#include "common/skin/SkinMessageOverride.h"
#include "wxutil/DpiScale.h"
#include "wxutil/Localize.h"
#include "zub_lang/LanguageManager.h"

namespace common::dialog::wx {

namespace {

wxString text(const char16_t* key, const char16_t* english) {
    wxString out;
    wxutil::lookupWxText(out, key, english);
    return out;
}

// Goes through wxImage, which offers the high-quality resampling. The result has exactly the given
// size, so keeping the proportions is up to the caller.
wxBitmap scaledTo(const wxBitmap& bitmap, int width, int height) {
    return wxBitmap(bitmap.ConvertToImage().Scale(width, height, wxIMAGE_QUALITY_HIGH));
}

}  // namespace

CLanguageDialog::CLanguageDialog(wxWindow* parent, const wxBitmap* header, bool scaleHeader,
                                 vanto::P<vanto::gui::IBaseSkinProvider> skinProvider)
    : CLanguageDialogBase(parent, wxID_ANY, wxutil::translateEnglishText("Select Language"),
                          wxDefaultPosition, wxSize(kDesignWidth, kDesignHeight),
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX) {
    using wxutil::dpiScale;
    // A null or invalid header counts as none: the width stays 0, which selects the default width
    // below, and the empty control is hidden so that it takes no space in the layout.
    const bool withHeader = header != nullptr && header->IsOk();
    int width = 0;
    if (withHeader) {
        width = dpiScale(header->GetWidth());
        // 96 maps to itself only at a scale of 100 percent, so this asks whether there is any
        // scaling to do; otherwise the picture is used without resampling.
        if (scaleHeader && dpiScale(96) != 96) {
            m_headerBitmap->SetBitmap(scaledTo(*header, width, dpiScale(header->GetHeight())));
        } else {
            m_headerBitmap->SetBitmap(*header);
        }
    } else {
        m_headerBitmap->Hide();
    }
    SetSize(width != 0 ? width : dpiScale(kDefaultWidth), dpiScale(kDefaultHeight));

    const struct {
        const char16_t* key;
        const char16_t* english;
        int width;
    } columns[] = {
        {u"common.dialog.wx.CLanguageDialog.Language", u"Language", 250},
        {u"common.dialog.wx.CLanguageDialog.NativeName", u"Native Name", 150},
        {u"common.dialog.wx.CLanguageDialog.Comment", u"Comment", 150},
    };
    // The order must stay name, native name, comment, because fillList writes its cells by the
    // column numbers 0, 1 and 2.
    for (int column = 0; column < 3; ++column) {
        wxListItem item;
        item.SetText(text(columns[column].key, columns[column].english));
        item.SetWidth(dpiScale(columns[column].width));
        m_languageList->InsertColumn(column, item);
    }

    m_promptText->SetLabel(text(u"common.dialog.wx.CLanguageDialog.Select_Language",
                                u"Please select the language you would like to use."));
    m_additionalLanguageButton->SetLabel(
        text(u"common.dialog.wx.CLanguageDialog.AdditionalLanguage",
             u"Is your language not available? Click here!"));
    m_okButton->SetLabel(text(u"common.dialog.wx.OK", u"OK"));
    m_cancelButton->SetLabel(text(u"common.dialog.wx.Cancel", u"Cancel"));
    SetTitle(text(u"common.dialog.wx.CLanguageDialog.Title", u"Select Language"));

    const int icon = dpiScale(kIconSize);
    m_imageList = std::make_unique<wxImageList>(icon, icon, true, 1);
    // SetImageList leaves the ownership with the dialog, unlike AssignImageList, so the destructor
    // has to detach the list.
    m_languageList->SetImageList(m_imageList.get(), wxIMAGE_LIST_SMALL);

    m_messageFunction = [this](const wxString& message, const wxString& caption) {
        return wxMessageBox(message, caption, wxOK | wxCENTRE, this);
    };

    if (skinProvider) {
        m_traverser = std::make_shared<common::skin::CBaseSkinTraverser>(
            std::make_shared<common::skin::CBaseSkinMessageOverride>(), skinProvider);
        m_traverser->skinWindow(this);
    }
}

CLanguageDialog::~CLanguageDialog() {
    // m_imageList is destroyed before the base class destroys the list control, which would
    // otherwise be left with a dangling pointer to it.
    m_languageList->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

bool CLanguageDialog::selectLanguage(vanto::P<zub_manager2::CZubInetManager> services,
                                     const wxString& prefix, zub_lang::CLanguageID& out) {
    m_prefix = prefix;
    m_services = std::move(services);
    // The button leads to a web page: without a link to it the button would do nothing.
    m_additionalLanguageButton->Show(
        m_services && !m_services->isLanguageSupportEnabled() &&
        m_services->hasLinkById(zub_manager2::CZubInetManager::kLinkAdditionalLanguages));
    fillList(prefix);
    CentreOnParent(wxBOTH);
    m_languageList->SetFocus();

    const vanto::P<zub_lang::CLanguageManager>& languages =
        vanto::globalObject<zub_lang::CLanguageManager>();
    // Read before the modal loop, so the choice is compared with the language in force when the
    // dialog opened.
    const zub_lang::CLanguageID current = languages->getCurrentLanguage();
    const int result = ShowModal();

    // EndModal does not destroy the dialog, so the selection can still be read here.
    const long row = selectedRow();
    if (row >= 0) {
        const auto file =
            languages->getLanguageFile(wxutil::fromWxString(prefix), static_cast<int>(row));
        // Cancelling with a row selected, the usual case when the current language was
        // preselected, also overwrites out, with the neutral identifier.
        if (result != wxID_OK || !file) {
            out = zub_lang::CLanguageID::initDefault();
        } else if (file->getLanguage() != current) {
            out = file->getLanguage();
            m_messageFunction(
                text(u"CSelectLanguageDialog.NewLanguageAfterRestart",
                     u"The new language will become active the next time the program is "
                     u"started."),
                text(u"common.dialog.wx.CLanguageDialog.Information", u"Information"));
        } else {
            // OK on the current language: with German active and German chosen, the caller gets
            // true together with the neutral identifier, and no message appears.
            out = zub_lang::CLanguageID::initDefault();
        }
    }
    m_services = nullptr;
    return result == wxID_OK;
}

void CLanguageDialog::fillList(const wxString& prefix) {
    using wxutil::toWxString;
    m_languageList->DeleteAllItems();
    const vanto::P<zub_lang::CLanguageManager>& languages =
        vanto::globalObject<zub_lang::CLanguageManager>();
    const vanto::String pack = wxutil::fromWxString(prefix);
    const zub_lang::CLanguageID current = languages->getCurrentLanguage();
    const vanto::P<CSkinManager>& pictures = vanto::globalObject<CSkinManager>();
    const int icon = wxutil::dpiScale(kIconSize);
    bool currentHasFlag = false;

    const int count = languages->getLanguageFileCount(pack);
    for (int i = 0; i < count; ++i) {
        const auto file = languages->getLanguageFile(pack, i);
        if (!file) {
            continue;
        }
        const long row = m_languageList->InsertItem(
            m_languageList->GetItemCount(), toWxString(file->getEnglishLanguageName()) + " - " +
                                                toWxString(file->getEnglishCountryName()));
        m_languageList->SetItem(row, 1,
                                toWxString(file->getNativeLanguageName()) + " - " +
                                    toWxString(file->getNativeCountryName()));
        m_languageList->SetItem(row, 2, toWxString(file->getComment()));
        m_languageList->SetItemData(row, i);

        const wxBitmap* const flag = pictures->getFlagBitmap(file->getLanguage());
        int image = -1;
        wxBitmap shown;
        if (flag != nullptr) {
            // At 96 DPI the bitmap is taken as it is; at 150 percent the 16 pixel icon becomes 24,
            // and the flag is resampled to match the image list.
            shown = icon == kIconSize ? *flag : scaledTo(*flag, icon, icon);
            image = m_imageList->Add(shown);
        }
        m_languageList->SetItemImage(row, image);

        const bool isCurrent = file->getLanguage() == current;
        const long state = wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED;
        m_languageList->SetItemState(row, isCurrent ? state : 0, state);
        if (isCurrent) {
            m_languageList->EnsureVisible(row);
            if (flag != nullptr) {
                m_flagBitmap->SetBitmap(shown);
                currentHasFlag = true;
            }
        }
    }
    // A hidden control takes no space in its sizer, so without a flag the prompt moves to the
    // left; Layout has to follow for this to take effect.
    m_flagBitmap->Show(currentHasFlag);
    Layout();
}

long CLanguageDialog::selectedRow() const {
    // Starting at -1 includes row 0. The list allows a single selection, so the first hit is the
    // only one; the result is -1 when nothing is selected.
    return m_languageList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CLanguageDialog::onOk(wxCommandEvent&) {
    if (selectedRow() >= 0) {
        EndModal(wxID_OK);
        return;
    }
    // Without EndModal the modal loop goes on, so the user returns to the list after the message.
    m_messageFunction(text(u"common.dialog.wx.CLanguageDialog.PleaseChooseALanguage",
                           u"Please choose one language from the list"),
                      text(u"common.dialog.wx.CLanguageDialog.Information", u"Information"));
    m_languageList->SetFocus();
}

void CLanguageDialog::onCancel(wxCommandEvent&) {
    EndModal(wxID_CANCEL);
}

void CLanguageDialog::onAdditionalLanguage(wxCommandEvent&) {
    if (m_services) {
        m_services->openLinkById(zub_manager2::CZubInetManager::kLinkAdditionalLanguages);
    }
}

}  // namespace common::dialog::wx
