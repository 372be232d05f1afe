/*
 * Translates framework icon and button codes into a wx dialog style, runs the modal dialog and
 * translates the pressed button's wx id back into a framework result code. show drives the
 * sequence: style, then labels, then ShowModal, then messageBoxResultOf. The button set steers
 * each of these steps except the icon, because several sets share one wx style and the same wx id
 * means different things in them.
 */
#include "vanto/gui/win32/MessageBox.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

namespace {

// The answer of a box that never came up.
constexpr int kNotShown = wxID_NONE;

long iconStyleOf(std::int32_t icon) {
    switch (icon) {
        case kMessageIconQuestion:
            return wxICON_QUESTION;
        case kMessageIconWarning:
            return wxICON_WARNING;
        case kMessageIconError:
            return wxICON_ERROR;
        default:
            return wxICON_INFORMATION;
    }
}

// Sets that share a style here are told apart only by the labels in show and the cases in
// messageBoxResultOf, so a new set has to be added in all three places. An unknown code becomes a
// plain OK box.
long buttonStyleOf(std::int32_t buttons) {
    switch (buttons) {
        case kMessageButtonsOkCancel:
        case kMessageButtonsRetryCancel:
            return wxOK | wxCANCEL;
        case kMessageButtonsYesNo:
            return wxYES_NO;
        case kMessageButtonsYesNoCancel:
        case kMessageButtonsAbortRetryIgnore:
            return wxYES_NO | wxCANCEL;
        default:
            return wxOK;
    }
}

bool hasCancelOrAbort(std::int32_t buttons) {
    return buttons == kMessageButtonsOkCancel || buttons == kMessageButtonsYesNoCancel ||
           buttons == kMessageButtonsRetryCancel || buttons == kMessageButtonsAbortRetryIgnore;
}

}  // namespace

long messageBoxStyleOf(std::int32_t icon, std::int32_t buttons) {
    return iconStyleOf(icon) | buttonStyleOf(buttons) | wxCENTRE;
}

// The id is read in the light of the set: wxID_NO gives No for Yes/No but Ignore for
// Abort/Retry/Ignore. Cancel ids match no case inside the switch and fall through to the check
// below it, so Abort is reported as Cancel.
std::int32_t messageBoxResultOf(std::int32_t buttons, int answer) {
    switch (buttons) {
        case kMessageButtonsOkCancel:
            if (answer == wxID_OK) {
                return kMessageResultOk;
            }
            break;
        case kMessageButtonsYesNo:
        case kMessageButtonsYesNoCancel:
            if (answer == wxID_YES) {
                return kMessageResultYes;
            }
            if (answer == wxID_NO) {
                return kMessageResultNo;
            }
            break;
        case kMessageButtonsRetryCancel:
            if (answer == wxID_OK) {
                return kMessageResultRetry;
            }
            break;
        case kMessageButtonsAbortRetryIgnore:
            if (answer == wxID_YES) {
                return kMessageResultRetry;
            }
            if (answer == wxID_NO) {
                return kMessageResultIgnore;
            }
            break;
        default:
            // OK alone: closing the box any way is its only answer.
            return kMessageResultOk;
    }
    if (answer == wxID_CANCEL) {
        // Cancel, Abort, Escape, or the window closed.
        return kMessageResultCancel;
    }
    // Reached when the id belongs to no button of the set, as kNotShown does: OK/Cancel then gives
    // Cancel, while Yes/No gives OK, which is neither of its own answers.
    return hasCancelOrAbort(buttons) ? kMessageResultCancel : kMessageResultOk;
}

CMessageBox::CMessageBox(const String& title, const String& text, std::int32_t icon,
                         std::int32_t buttons)
    : m_text(text), m_title(title), m_icon(icon), m_buttons(buttons) {}

std::int32_t CMessageBox::show() {
    int answer = kNotShown;
    // wx allows dialogs on the main thread only, so the test comes before the dialog is
    // constructed; otherwise the answer stays kNotShown.
    if (wxTheApp != nullptr && wxIsMainThread()) {
        wxMessageDialog dialog(m_owner.nativeWindow(), toWxString(m_text), toWxString(m_title),
                               messageBoxStyleOf(m_icon, m_buttons));
        // Labels must be set before ShowModal. They change the text only: "Retry" still answers
        // wxID_OK here, and wxID_YES in the three-button set.
        if (m_buttons == kMessageButtonsRetryCancel) {
            dialog.SetOKCancelLabels(_("&Retry"), wxID_CANCEL);
        } else if (m_buttons == kMessageButtonsAbortRetryIgnore) {
            dialog.SetYesNoCancelLabels(_("&Retry"), _("&Ignore"), _("&Abort"));
        }
        answer = dialog.ShowModal();
    }
    m_result = messageBoxResultOf(m_buttons, answer);
    return m_result;
}

}  // namespace vanto::gui::win32
