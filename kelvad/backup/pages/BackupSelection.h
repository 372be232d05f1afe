#pragma once
// The check marks of the backup project page: each click on an item's state icon becomes an
// include or exclude rule of the backup's rule list. Display-free; the tree and the list only
// show the states and pass the clicked paths on.

#include <string>

#include "kelvad/backup/BackupItemStateProvider.h"
#include "kelvad/backup/pages/BackupProjectHost.h"

// Owns the state provider that both views ask and works on the host's rule list, which it
// reads again on every toggle (the manager replaces the list with a new project). The host is
// not owned and outlives the selection. GUI thread; Toggle passes on what the rule library
// raises.
class CBackupSelection {
public:
    explicit CBackupSelection(IBackupProjectHost& host);
    CBackupSelection(const CBackupSelection&) = delete;
    CBackupSelection& operator=(const CBackupSelection&) = delete;

    // The states show the host's current rule list (a new or loaded project) / no list (the
    // page was reset: every item shows no state).
    void ShowHostRules();
    void ForgetRules();

    // The state of a local path (no trailing separator) as the views show it.
    int GetItemState(const std::u16string& path) { return m_states.GetItemState(path); }
    CBackupItemStateProvider& GetStates() { return m_states; }

    // Marks or unmarks the item at the local path: an item that a simple rule includes gets an
    // excluding rule, every other item an including one; a folder's rule takes its contents
    // (recursive), a file's only the file. The rule goes in at the host's user-rule index and
    // earlier rules it makes redundant are removed. False, changing nothing, when the path does
    // not exist or the host has no rule list.
    bool Toggle(const std::u16string& path);

    // The host's rule list holds an including rule.
    bool HasSelection();

private:
    IBackupProjectHost& m_host;
    CBackupItemStateProvider m_states;
};
