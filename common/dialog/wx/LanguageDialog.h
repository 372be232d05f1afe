#pragma once

#include <functional>
#include <memory>

#include <wx/bitmap.h>
#include <wx/imaglist.h>

#include "common/dialog/wx/LanguageDialogBase.h"
#include "common/skin/IBaseSkinProvider.h"
#include "common/skin/SkinTraverser.h"
#include "vanto/core/Ptr.h"
#include "zub_lang/LanguageID.h"
#include "zub_manager2/ZubInetManager.h"

namespace common::dialog::wx {

// Lets the user choose the program's language from the language files of one text pack: each
// file with its English and native names, its comment and a flag, the current language
// preselected. It does not set the language: selectLanguage hands back the choice and, when it
// differs from the current language, tells the user that it takes effect at the next start.
// The caller makes the dialog, may replace the message function, calls selectLanguage once and
// destroys it. Owns its image list and, with a skin provider, its skin traverser. GUI thread
// only; errors of the language files' scan are the language manager's (unreadable files are
// left out of the list).
class CLanguageDialog : public CLanguageDialogBase {
public:
    // (message, caption) -> the button's code.
    using MessageFunction = std::function<int(const wxString&, const wxString&)>;

    // The dialog's design size and its default width and height at 96 DPI.
    static constexpr int kDesignWidth = 572;
    static constexpr int kDesignHeight = 456;
    static constexpr int kDefaultWidth = 400;
    static constexpr int kDefaultHeight = 500;
    static constexpr int kIconSize = 16;

    CLanguageDialog(wxWindow* parent, const wxBitmap* header, bool scaleHeader,
                    vanto::P<vanto::gui::IBaseSkinProvider> skinProvider);
    ~CLanguageDialog() override;

    // Runs the dialog modally; true when it ended with OK. out receives the chosen language, or
    // the neutral identifier when nothing is to change; cancelled with no row selected, it is
    // left as it was.
    bool selectLanguage(vanto::P<zub_manager2::CZubInetManager> services, const wxString& prefix,
                        zub_lang::CLanguageID& out);
    void setMessageFunction(const MessageFunction& function) { m_messageFunction = function; }

    wxListCtrl* getLanguageList() const { return m_languageList; }
    wxButton* getOkButton() const { return m_okButton; }
    wxButton* getCancelButton() const { return m_cancelButton; }
    wxButton* getAdditionalLanguageButton() const { return m_additionalLanguageButton; }
    wxStaticBitmap* getFlagBitmap() const { return m_flagBitmap; }
    wxStaticBitmap* getHeaderBitmap() const { return m_headerBitmap; }
    wxImageList* getImageList() const { return m_imageList.get(); }

protected:
    void onAdditionalLanguage(wxCommandEvent& event) override;
    void onOk(wxCommandEvent& event) override;
    void onCancel(wxCommandEvent& event) override;

private:
    void fillList(const wxString& prefix);
    long selectedRow() const;

    vanto::P<zub_manager2::CZubInetManager> m_services;
    wxString m_prefix;
    MessageFunction m_messageFunction;
    std::shared_ptr<common::skin::CBaseSkinTraverser> m_traverser;
    std::unique_ptr<wxImageList> m_imageList;
};

}  // namespace common::dialog::wx
