#pragma once
// The rows of the exclusion rules dialog over the backup's rule list: one row per rule of the
// system's own kinds (built-in exclusions and extension lists), in list order, with the
// rule's description. New, Edit, Remove and Default Rules change the rule list at once; there
// is no undo. Display-free; the thread of the rule list (the GUI thread).

#include <string>
#include <vector>

#include "bckprj/IncExcListRule.h"
#include "vanto/core/Ptr.h"

class CBackupRules;

class CExclusionRuleRows {
public:
    // The rules must outlive the rows.
    explicit CExclusionRuleRows(CBackupRules& rules);

    // The rows afresh from the rule list.
    void Fill();

    int GetCount() const { return static_cast<int>(m_rows.size()); }
    // Rows must be below GetCount.
    const vanto::P<bckprj::IIncExcListRule>& GetRule(int row) const;
    std::u16string GetText(int row) const;
    // The rule's first pattern taken as a file name, for its icon; empty without patterns.
    std::u16string GetIconFileName(int row) const;
    // Only extension lists are edited; any listed rule can be removed. False for no row (-1).
    bool CanEdit(int row) const;
    bool CanRemove(int row) const;
    // The extensions of an extension list, each with its dot (the patterns without "*").
    std::vector<std::u16string> GetExtensions(int row) const;

    // A new extension-list rule at the end of the list and a row for it; its row, or -1 when
    // no extension is usable, and then no rule is added (it would exclude every file).
    int AddExtensionList(const std::vector<std::u16string>& extensions);
    // The extension list's patterns replaced; false, the rule unchanged, when no extension is
    // usable or the row is no extension list.
    bool SetExtensions(int row, const std::vector<std::u16string>& extensions);
    // Every entry of the list that is the row's rule goes, and the row; the row to select
    // afterwards (the one now at that index), -1 when none is left behind it.
    int Remove(int row);
    // The built-in exclusions put back and the extension lists dropped; the user's own rules
    // (kind 0) stay.
    void RestoreDefaults();

private:
    CBackupRules& m_rules;
    std::vector<vanto::P<bckprj::IIncExcListRule>> m_rows;
};
