#pragma once

#include <cstdint>
#include <memory>

#include "common/skin/IBaseSkinProvider.h"
#include "common/skin/SkinTraverser.h"
#include "common/skin/SkinnedMessageDialogBase.h"
#include "vanto/core/Ptr.h"

namespace common::skin {

// Extra buttons of the skinned message box: set in the high 32 bits of the style to show the
// button, and reported in the high 32 bits of the result when it was clicked.
inline constexpr std::int64_t kMessageAbort = std::int64_t{1} << 32;
inline constexpr std::int64_t kMessageRetry = std::int64_t{2} << 32;
inline constexpr std::int64_t kMessageIgnore = std::int64_t{4} << 32;
inline constexpr std::int64_t kMessageContinue = std::int64_t{8} << 32;
inline constexpr std::int64_t kMessageRename = std::int64_t{16} << 32;

// The message box of the wx modules, drawn in the skin of the given provider: an icon, the
// message and the buttons the style asks for (the low 32 bits are wx message-box styles:
// wxYES, wxNO, wxOK, wxCANCEL, wxNO_DEFAULT and the icon; the high 32 bits the extra buttons
// above). Without a provider the plain wxMessageDialog is shown instead.
//
// Kept on the stack by the caller, shown once with showModal64, destroyed after. An error of
// the provider (a colour or picture the skin lacks) leaves showModal64 before the dialog is
// shown. GUI thread only.
class CSkinnedMessageDialog : public CSkinnedMessageDialogBase {
public:
    CSkinnedMessageDialog(const vanto::P<vanto::gui::IBaseSkinProvider>& provider, wxWindow* parent,
                          const wxString& message, const wxString& caption, std::int64_t style,
                          const wxPoint& position = wxDefaultPosition);
    ~CSkinnedMessageDialog() override;

    // Shows the dialog modally. The result is wx's code of the button that ended it (wxID_OK,
    // wxID_YES, wxID_NO, wxID_CANCEL) or the value of an extra button (kMessageRetry, ...);
    // closed without a button, wxID_NO when No is shown, else wxID_CANCEL.
    std::int64_t showModal64();
    // wx's modal run for callers that only know wxDialog: the standard code, wxID_OK for an
    // extra button (getResult then tells which).
    int ShowModal() override;
    // The extra button that ended the dialog, or 0.
    std::int64_t getResult() const { return m_result; }

protected:
    void onButtonClick(wxCommandEvent& event) override;

private:
    std::int64_t showSkinned();
    void paintIcon();

    std::shared_ptr<CBaseSkinTraverser> m_traverser;
    vanto::P<vanto::gui::IBaseSkinProvider> m_provider;
    wxString m_text;
    wxString m_caption;
    std::int64_t m_style;
    std::int64_t m_result = 0;
    wxPoint m_position;
    bool m_pressed = false;
};

}  // namespace common::skin
