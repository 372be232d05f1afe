/*
 * Turns a rule list into one HTML string: backupRulesHtml walks the list by index and
 * ruleParagraph formats each rule, passing the library's texts through escaped. A null list counts
 * as zero rules and so gives the message for an empty one.
 */
#include "kelvad/backup/pages/BackupRulesHtml.h"

#include "kelvad/backup/BackupRules.h"
#include "kelvad/support/XmlPrint.h"

namespace {

// The text as character data of the document.
std::string escaped(const std::string& text) {
    std::string out;
    appendEscapedXml(text.c_str(), out);
    return out;
}

const char* flag(bool value) {
    return value ? "true" : "false";
}

std::string ruleParagraph(const bckprj::IIncExcListRule& rule) {
    const vanto::P<bckprj::IURI> base = rule.getBaseUri();
    // A rule without a base URI gets an empty text in its place.
    const std::string uri = escaped(base ? base->toString() : std::string());
    const std::string flags = std::string(" includerecursive=") + flag(rule.isIncludeRecursive()) +
                              " including=" + flag(rule.isIncluding()) + "<br />\n";
    std::string text = "<p><b>Rule:</b><br />\n";
    if (CBackupRules::IsSimpleRule(rule)) {
        text += uri + " " + flags;
    } else {
        text += "ID:" + escaped(rule.getId()) + "<br />\n" + uri + " " + flags;
        const vanto::P<bckprj::IFilesystemObjectFilter> filter = rule.getFilter();
        // The filter is tested in the loop condition, so a rule without one lists no patterns and
        // the count is not asked of a null pointer.
        for (std::int32_t index = 0; filter && index < filter->getPatternCount(); ++index) {
            text += "Patten:" + escaped(filter->getPatternExpression(index)) + "<br />\n";
        }
    }
    return text + "</p>";
}

}  // namespace

std::string backupRulesHtml(const bckprj::IIncExcListGenerator* list) {
    std::string html = "<html><head></head><body>";
    const std::int32_t count = list != nullptr ? list->getRuleCount() : 0;
    for (std::int32_t index = 0; index < count; ++index) {
        html += ruleParagraph(*list->getRule(index));
    }
    if (count == 0) {
        html += "No rules to display.";
    }
    return html + "</body></html>";
}
