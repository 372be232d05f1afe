/*
 * Judges a pair of password entries and turns a refusal into localized text, so the dialog holds
 * neither the rule nor its wording.
 */
#include "kelvad/backup/dialogs/PasswordRules.h"

#include "vanto/core/StringLocalizer.h"

namespace backupdialogs {

namespace {

std::u16string localized(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

}  // namespace

// Length is tested first and on the first entry alone: "abcd" against "abcx" gives kTooShort, not
// kDifferent. An accepted pair needs no length test of the second entry, as the two are equal.
PasswordCheck checkNewPassword(const std::u16string& password, const std::u16string& confirmation) {
    if (password.size() < static_cast<std::size_t>(kMinimumPasswordLength)) {
        return PasswordCheck::kTooShort;
    }
    return password == confirmation ? PasswordCheck::kAccepted : PasswordCheck::kDifferent;
}

std::u16string passwordRefusalText(PasswordCheck check) {
    switch (check) {
        case PasswordCheck::kTooShort: {
            std::u16string text = localized(u"CPasswordDlg.TooShort",
                                            u"The password that you entered is too short.\nThe "
                                            u"minimal number of characters is: %NUM%.");
            const std::u16string placeholder = u"%NUM%";
            const std::string number = std::to_string(kMinimumPasswordLength);
            // Decimal digits are ASCII, so widening each char gives the correct UTF-16 unit.
            const std::u16string value(number.begin(), number.end());
            // Replaces every occurrence, since a translation may repeat the placeholder or omit
            // it. The search resumes after the inserted value, one unit further for "5", so
            // inserted text is not scanned again.
            for (std::size_t at = text.find(placeholder); at != std::u16string::npos;
                 at = text.find(placeholder, at + value.size())) {
                text.replace(at, placeholder.size(), value);
            }
            return text;
        }
        case PasswordCheck::kDifferent:
            return localized(
                u"CPasswordDlg.DoesntMatch",
                u"The two entered passwords do not match.\nPlease enter the passwords again.");
        case PasswordCheck::kAccepted:
            break;
    }
    return {};
}

}  // namespace backupdialogs
