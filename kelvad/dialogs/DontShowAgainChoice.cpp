#include "kelvad/dialogs/DontShowAgainChoice.h"

#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/support/AppServices.h"

namespace {

int readChoice(const std::u16string& section, const std::u16string& entry, int defaultValue) {
    IAppServices* const app = getAppServices();
    return app != nullptr ? app->GetProfileInt(section, entry, defaultValue) : defaultValue;
}

// A failed write is ignored: the question comes again next time.
void writeChoice(const std::u16string& section, const std::u16string& entry, int value) {
    if (IAppServices* const app = getAppServices()) {
        app->WriteProfileInt(section, entry, value);
    }
}

}  // namespace

std::u16string dontShowAgainIconName(int kind) {
    switch (kind) {
        case 1:
            return kDialogIconQuestion;
        case 2:
            return kDialogIconInformation;
        default:
            return kDialogIconWarning;
    }
}

SSmallDialogTexts smallDialogTexts(int kind, const std::u16string& title,
                                   const std::u16string& text) {
    using dialogs::localized;
    SSmallDialogTexts texts;
    texts.firstButton = localized(u"Global.OkButton", u"&OK");
    texts.secondButton = localized(u"Global.NoButton", u"&No");
    texts.icon = kDialogIconInformation;
    texts.message = text;
    texts.caption = title;
    texts.checkBox =
        localized(u"CConfirmDeleteDlg.DontShowAgain", u"Do not show this dialog again");
    switch (kind) {
        case 1:
            texts.icon = kDialogIconQuestion;
            break;
        case 2:
            texts.icon = kDialogIconWarning;
            break;
        case 3:
            break;
        case 4:
            texts.firstButton = localized(u"Global.YesButton", u"&Yes");
            texts.secondShown = true;
            texts.icon = kDialogIconQuestion;
            texts.message = dialogs::replaceAll(
                localized(u"CConfirmDeleteDlg.Question",
                          u"Are you sure that you want to delete the selected %ITEMS%?"),
                u"%ITEMS%", text);
            texts.caption = localized(u"CConfirmDeleteDlg.Title", u"Confirm Item Delete");
            break;
        case 5:
            texts.firstButton = localized(u"Global.YesButton", u"&Yes");
            texts.secondShown = true;
            texts.icon = kDialogIconQuestion;
            break;
        default:
            break;
    }
    return texts;
}

bool CDontShowAgainFlag::ShouldShow(bool force) const {
    return force || readChoice(m_section, m_entry, 1) != 0;
}

bool CDontShowAgainFlag::Finish(bool endedWithOk, bool ticked) const {
    if (!endedWithOk || !ticked) {
        return false;
    }
    writeChoice(m_section, m_entry, 0);
    return true;
}

std::optional<bool> CRememberedAnswer::Remembered(bool force) const {
    if (force) {
        return std::nullopt;
    }
    switch (readChoice(m_section, m_entry, 0)) {
        case 1:
            return true;
        case 2:
            return false;
        default:
            return std::nullopt;
    }
}

void CRememberedAnswer::Store(bool endedWithOk, bool ticked) const {
    writeChoice(m_section, m_entry, ticked ? (endedWithOk ? 1 : 2) : 0);
}

void CRememberedAnswer::Forget() const {
    writeChoice(m_section, m_entry, 0);
}

bool resetRememberedChoice(const std::u16string& section, const std::u16string& entry) {
    if (readChoice(section, entry, 0) == 0) {
        return false;
    }
    writeChoice(section, entry, 0);
    return true;
}
