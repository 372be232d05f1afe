/*
 * Turns a click on a path into a rule of the host's list and answers state queries. Toggle reads
 * the item's present state, builds the rule that changes it, inserts that rule and prunes the
 * list. The state provider works on the list that SetRuleList last gave it, so a replaced host
 * list shows only after ShowHostRules or Toggle.
 */
#include "kelvad/backup/pages/BackupSelection.h"

#include <filesystem>
#include <system_error>

#include "bckprj/Paths.h"
#include "bckprj/TextConversions.h"
#include "kelvad/backup/BackupRules.h"

namespace fs = std::filesystem;

CBackupSelection::CBackupSelection(IBackupProjectHost& host)
    : m_host(host),
      m_states([](bckprj::IIncExcListRule& rule) { return CBackupRules::IsSimpleRule(rule); }) {}

void CBackupSelection::ShowHostRules() {
    m_states.SetRuleList(m_host.GetRuleList().get());
}

void CBackupSelection::ForgetRules() {
    m_states.SetRuleList(nullptr);
}

bool CBackupSelection::Toggle(const std::u16string& path) {
    std::string local = bckprj::wideToUtf8(path);
    std::error_code error;
    // This follows symbolic links, so a link to a folder gets a recursive folder rule.
    const fs::file_status status = fs::status(local, error);
    if (error || !fs::exists(status)) {
        return false;
    }
    const vanto::P<bckprj::IIncExcListGenerator> list = m_host.GetRuleList();
    if (!list) {
        return false;
    }
    // The states must speak of the list the rule goes into.
    m_states.SetRuleList(list.get());
    const bool including = m_states.GetItemState(path) != kItemStateSimpleIncluded;
    const bool folder = fs::is_directory(status);
    if (folder) {
        // A folder's path ends in exactly one slash: /home/a// becomes /home/a/, and the root / is
        // emptied and then restored.
        while (!local.empty() && local.back() == '/') {
            local.pop_back();
        }
        local += '/';
    }
    const vanto::P<bckprj::IIncExcListRule> rule = list->createRule();
    const vanto::P<bckprj::IFilesystemObjectFilter> filter = rule->getFilter();
    filter->setBaseUri(bckprj::uriFromPath(local).get());
    filter->setIncluding(including);
    rule->setIncludeRecursive(folder);
    const int index = list->insertRule(*rule, m_host.GetUserRuleInsertIndex());
    CBackupRules::RemoveRedundantRules(*list, index);
    return true;
}

bool CBackupSelection::HasSelection() {
    const vanto::P<bckprj::IIncExcListGenerator> list = m_host.GetRuleList();
    return list && list->hasIncludingRule();
}
