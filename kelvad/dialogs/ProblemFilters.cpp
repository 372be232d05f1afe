/*
 * Looks for a known filter driver in the registry and warns the user about it. checkProblemFilters
 * obtains a count from countProblemFilters, stops if it is 0 or equals the silenced result in the
 * profile, and otherwise shows the dialog. Only a ticked OK writes the count back to the profile,
 * which is what keeps the next check quiet. Registry exceptions are caught on the way, so a failed
 * read does not reach the caller.
 */
#include "kelvad/dialogs/ProblemFilters.h"

#include <exception>

#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/dialogs/DontShowAgainDlg.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"

namespace {

constexpr char16_t kSection[] = u"Filter";
constexpr char16_t kSilencedResult[] = u"ExtendedFilters";
constexpr char16_t kShowAgain[] = u"ShowAgain";

// Folds only the letters A to Z; all other characters must match exactly.
bool equalsIgnoringCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i];
        char16_t y = b[i];
        if (x >= u'A' && x <= u'Z') {
            x = static_cast<char16_t>(x - u'A' + u'a');
        }
        if (y >= u'A' && y <= u'Z') {
            y = static_cast<char16_t>(y - u'A' + u'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// The value's data as text up to its first terminating zero: string kinds are UTF-16, any
// other kind is read as single-byte characters.
std::u16string dataText(const vanto::win32::RegistryValue& value) {
    constexpr std::uint32_t kRegMultiSz = 7;
    std::u16string text;
    const std::vector<std::uint8_t>& data = value.data;
    if (value.type == vanto::win32::kRegSz || value.type == vanto::win32::kRegExpandSz ||
        value.type == kRegMultiSz) {
        // Two bytes form one little-endian unit: 0x64 0x00 gives "d". The bound i + 1 < size drops
        // an odd last byte instead of reading past the data.
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
            const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
            if (unit == 0) {
                break;
            }
            text += unit;
        }
    } else {
        for (const std::uint8_t byte : data) {
            if (byte == 0) {
                break;
            }
            text += static_cast<char16_t>(byte);
        }
    }
    return text;
}

void addReportLog(const char16_t* text) {
    // Both the services and the report may be absent; the line is then dropped and the count is
    // unaffected.
    if (IAppServices* const app = getAppServices()) {
        if (CSessionReport* const report = app->GetSessionReport()) {
            report->AddLog(text);
        }
    }
}

}  // namespace

int countProblemFilters(vanto::win32::CRegistry& registry, vanto::win32::RegistryRoot root,
                        const std::u16string& subkey,
                        const std::optional<std::u16string>& valueName) {
    int count = 0;
    try {
        const vanto::win32::RegistryPath path = vanto::win32::splitRegistryPath(
            vanto::String(subkey.data(), static_cast<std::int32_t>(subkey.size())));
        if (!registry.keyExists(root, path)) {
            return 0;
        }
        for (const vanto::String& name : registry.valueNames(root, path)) {
            const std::u16string nameText = name.toStdU16String();
            // The name given only narrows the search. The test for "LowerFilters" below still
            // applies, so any other name yields 0.
            if (valueName && !equalsIgnoringCase(nameText, *valueName)) {
                continue;
            }
            std::optional<vanto::win32::RegistryValue> value;
            // The inner try keeps one unreadable value from ending the loop over the remaining
            // ones.
            try {
                value = registry.queryValue(root, path, name);
            } catch (const std::exception&) {
                continue;  // a value that cannot be read is skipped
            }
            if (value && equalsIgnoringCase(nameText, u"LowerFilters") &&
                equalsIgnoringCase(dataText(*value), u"dvd43llh")) {
                addReportLog(u"dvd43 detected.");
                ++count;
            }
        }
    } catch (const std::exception&) {
        // Matches counted before the failure are kept.
        return count;
    }
    return count;
}

int countProblemFilters(vanto::win32::RegistryRoot root, const std::u16string& subkey,
                        const std::optional<std::u16string>& valueName) {
    // Guards the fetching of the process-wide registry, which happens before the other overload's
    // own handling can take effect.
    try {
        return countProblemFilters(*vanto::globalObject<vanto::win32::CRegistry>(), root, subkey,
                                   valueName);
    } catch (const std::exception&) {
        return 0;
    }
}

std::u16string problemFilterNames(int result) {
    return (result & 1) != 0 ? u"DVD43" : u"";
}

std::u16string problemFiltersMessage(int result) {
    return dialogs::replaceAll(
        dialogs::localized(
            u"CProblemFiltersDlg.ProblematicFilters",
            u"One or more programs were detected on your computer which could cause problems "
            u"while burning.\nIf you have problems uninstall the following programs and try "
            u"again after a restart:\n\n %PROBLEMFILTERS% \n\nIf you still have problems please "
            u"send us a problem report."),
        u"%PROBLEMFILTERS%", problemFilterNames(result));
}

void checkProblemFilters(vanto::win32::CRegistry& registry) {
    const int found = countProblemFilters(registry, vanto::win32::RegistryRoot::kLocalMachine,
                                          kCdromClassKey, std::nullopt);
    // This early return also makes 0 usable as the profile's "nothing silenced" value: from here
    // on found is at least 1, so the default of 0 cannot equal it.
    if (found == 0) {
        return;
    }
    IAppServices* const app = getAppServices();
    // With 1 stored, a count of 1 stays quiet, while a count of 2 differs and brings the warning
    // up again.
    if (app != nullptr && found == app->GetProfileInt(kSection, kSilencedResult, 0)) {
        return;  // the user silenced the warning for this result
    }
    // Kind 0 is neither question nor information, so the dialog takes the warning icon.
    CDontShowAgainDlg dialog(nullptr, kSection, kShowAgain, problemFiltersMessage(found), 0);
    // Forced, so the dialog's own "ShowAgain" flag does not suppress it; the comparison above
    // alone decides. Without application services the warning still appears, but the result is not
    // stored.
    if (dialog.ShowIfNotSuppressed(true) && app != nullptr) {
        app->WriteProfileInt(kSection, kSilencedResult, found);
    }
}

void checkProblemFilters() {
    vanto::P<vanto::win32::CRegistry> registry;
    try {
        registry = vanto::globalObject<vanto::win32::CRegistry>();
    } catch (const std::exception&) {
        return;
    }
    // Having no registry object ends the check silently, just like an exception while fetching it.
    if (registry) {
        checkProblemFilters(*registry);
    }
}

void resetProblemFilterWarning() {
    if (IAppServices* const app = getAppServices()) {
        // No count that reaches the comparison in checkProblemFilters is 0, so this value silences
        // nothing.
        app->WriteProfileInt(kSection, kSilencedResult, 0);
    }
}
