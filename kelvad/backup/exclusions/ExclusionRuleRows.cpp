/*
 * Presents the backup's exclusion rules as numbered rows, leaving out those of the user kind, and
 * carries additions, edits and removals through to the rule list in m_rules. The rows point to the
 * rules themselves, so texts and extensions are read from the live rule on each call. Because of
 * the skipped rules, a row number is not an index into the rule list, and Remove finds its rule by
 * address. Fill has to run before existing rules appear, and again when the list is rebuilt.
 */
#include "kelvad/backup/exclusions/ExclusionRuleRows.h"

#include "kelvad/backup/BackupRules.h"
#include "kelvad/backup/RuleKinds.h"
#include "vanto/core/String.h"

namespace {

std::u16string fromUtf8(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

std::string toUtf8(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size())).toStdString();
}

std::vector<std::string> utf8Extensions(const std::vector<std::u16string>& extensions) {
    std::vector<std::string> out;
    out.reserve(extensions.size());
    for (const std::u16string& extension : extensions) {
        out.push_back(toUtf8(extension));
    }
    return out;
}

}  // namespace

CExclusionRuleRows::CExclusionRuleRows(CBackupRules& rules) : m_rules(rules) {}

// Keeps the list's order. If the second of three rules is a user rule, rows 0 and 1 stand for the
// rules at 0 and 2.
void CExclusionRuleRows::Fill() {
    m_rows.clear();
    const vanto::P<bckprj::IIncExcListGenerator> list = m_rules.GetRuleList();
    for (std::int32_t index = 0; index < list->getRuleCount(); ++index) {
        vanto::P<bckprj::IIncExcListRule> rule = list->getRule(index);
        if (CBackupRules::GetRuleKind(*rule) != kUserRuleKind) {
            m_rows.push_back(std::move(rule));
        }
    }
}

// A row out of range, negative ones included, makes at() throw std::out_of_range.
const vanto::P<bckprj::IIncExcListRule>& CExclusionRuleRows::GetRule(int row) const {
    return m_rows.at(static_cast<std::size_t>(row));
}

std::u16string CExclusionRuleRows::GetText(int row) const {
    return fromUtf8(m_rules.DescribeRule(*GetRule(row)));
}

std::u16string CExclusionRuleRows::GetIconFileName(int row) const {
    const vanto::P<bckprj::IFilesystemObjectFilter> filter = GetRule(row)->getFilter();
    return filter->getPatternCount() > 0 ? fromUtf8(filter->getPatternExpression(0))
                                         : std::u16string();
}

bool CExclusionRuleRows::CanEdit(int row) const {
    // CanRemove checks the range first, so GetRule is not reached with a bad row.
    return CanRemove(row) && CBackupRules::GetRuleKind(*GetRule(row)) == kExtensionListRuleKind;
}

bool CExclusionRuleRows::CanRemove(int row) const {
    return row >= 0 && row < GetCount();
}

std::vector<std::u16string> CExclusionRuleRows::GetExtensions(int row) const {
    std::vector<std::u16string> extensions;
    const vanto::P<bckprj::IFilesystemObjectFilter> filter = GetRule(row)->getFilter();
    for (std::int32_t i = 0; i < filter->getPatternCount(); ++i) {
        const std::string pattern = filter->getPatternExpression(i);
        // Drops the pattern's first character, turning *.tmp into .tmp. An empty pattern is passed
        // as it is, because substr(1) would throw on it.
        extensions.push_back(fromUtf8(pattern.empty() ? pattern : pattern.substr(1)));
    }
    return extensions;
}

// Returns the new last row, or -1 with nothing changed when no rule could be made.
int CExclusionRuleRows::AddExtensionList(const std::vector<std::u16string>& extensions) {
    vanto::P<bckprj::IIncExcListRule> rule =
        m_rules.MakeExtensionListRule(utf8Extensions(extensions));
    if (!rule) {
        return -1;
    }
    m_rules.GetRuleList()->insertRule(*rule, -1);
    m_rows.push_back(std::move(rule));
    return GetCount() - 1;
}

bool CExclusionRuleRows::SetExtensions(int row, const std::vector<std::u16string>& extensions) {
    return CanEdit(row) &&
           CBackupRules::SetExtensionListPatterns(*GetRule(row), utf8Extensions(extensions));
}

int CExclusionRuleRows::Remove(int row) {
    if (!CanRemove(row)) {
        return -1;
    }
    const vanto::P<bckprj::IIncExcListGenerator> list = m_rules.GetRuleList();
    const bckprj::IIncExcListRule* const rule = GetRule(row).get();
    // Runs backwards so that a removal does not shift the indices still to be visited. The row
    // keeps its reference until after the loop, so the compared address stays valid.
    for (std::int32_t index = list->getRuleCount() - 1; index >= 0; --index) {
        if (list->getRule(index).get() == rule) {
            list->removeRule(index);
        }
    }
    m_rows.erase(m_rows.begin() + row);
    // Gives the row that moved into the gap: of three rows, removing 1 returns 1, while removing 2
    // returns -1.
    return row < GetCount() ? row : -1;
}

void CExclusionRuleRows::RestoreDefaults() {
    // The rows would still point to the rules from before the rebuild, so they are read anew
    // afterwards.
    m_rules.RebuildBuiltInExclusions();
    Fill();
}
