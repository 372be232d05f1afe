/*
 * Fills delimited names in user texts with values asked from an IPlaceholderValues. One pass
 * serves one delimiter and replaces row after row of a fixed table; expandAllPlaceholders chains
 * three passes, each working on the result of the one before. Values are not kept between passes,
 * so a later pass asks again.
 */
#include "kelvad/app/Placeholders.h"

#include <vector>

#include "kelvad/app/DiscNames.h"

namespace {

bool contains(const vanto::String& text, const vanto::String& part) {
    return text.toStdU16String().find(part.toStdU16String()) != std::u16string::npos;
}

// The closing delimiter keeps names with a common start apart: "%APP%" is not found in
// "%APPNAME%".
vanto::String delimited(const vanto::String& delimiter, const char* name) {
    vanto::String out = delimiter;
    out += name;
    out += delimiter;
    return out;
}

}  // namespace

vanto::String imageTypeList() {
    return joinWithAnd({vanto::String("ISO"), vanto::String("CUE/BIN"), vanto::String("ZUBDISC")});
}

vanto::String expandPlaceholders(const vanto::String& text, const vanto::String& delimiter,
                                 std::int32_t hint, IPlaceholderValues& values) {
    // Only the character is looked for, not a known name: "100%" has all table values computed and
    // still comes out unchanged.
    if (!contains(text, delimiter)) {
        return text;
    }
    const vanto::String product = values.ProductName();
    const vanto::String images = imageTypeList();
    // In table order; each value is computed once, also when its placeholder is absent.
    const std::vector<std::pair<const char*, vanto::String>> table = {
        {"PROJECTTYPE", values.ProjectTypeText(hint)},
        {"MEDIUMTYPE", values.MediumTypeText(hint)},
        {"SOURCE_MEDIUMTYPE", values.SourceMediumTypeText(hint)},
        {"CONTENTTYPE", values.ContentTypeText(hint)},
        {"DRIVE", values.DriveText()},
        {"SOURCE_DRIVE", values.SourceDriveText()},
        {"APP", product},
        {"APPNAME", product},
        {"APP_NAME", product},
        {"LONGAPPNAME", product},
        {"APPVER", values.VersionText()},
        {"COMPANY", values.CompanyName()},
        {"DTCLIST", values.DiscKindOrList()},
        {"DTCANDLIST", values.DiscKindAndList()},
        {"IMPORTANTDTCS", values.ImportantDiscKinds()},
        {"IMPORTANTDTCS_PLURAL", values.ImportantDiscKindsPlural()},
        {"DUMPIMAGETYPELIST", images},
        {"BURNIMAGETYPELIST", images},
    };
    vanto::String out = text;
    for (const auto& [name, value] : table) {
        // Works on the text as replaced so far: a value that holds the placeholder of a later row
        // is expanded in the same pass, one of an earlier row is not.
        out = out.replaceAll(delimited(delimiter, name), value);
    }
    const vanto::String displayVersion = delimited(delimiter, "APPDISPLAYVER");
    // Tests the replaced text, so a name brought in by a table value counts too.
    if (contains(out, displayVersion)) {
        out = out.replaceAll(displayVersion, values.DisplayVersion(values.VersionText()));
        out = out.replaceAll(delimited(delimiter, "APPVERSIONLONG"), values.LongVersionText());
    }
    return out;
}

vanto::String expandAllPlaceholders(const vanto::String& text, std::int32_t hint,
                                    IPlaceholderValues& values) {
    const vanto::String percent("%");
    const vanto::String dollar("$");
    return expandPlaceholders(
        expandPlaceholders(expandPlaceholders(text, percent, hint, values), dollar, hint, values),
        percent, hint, values);
}
