#pragma once
// What the backup project page asks of the backup task's manager: the run state and the events
// that drive it, the rule list the check marks change, where the user's rules go in it, and the
// rules the exclusion dialog edits.

#include "bckprj/IncExcListGenerator.h"
#include "kelvad/backup/BackupManager.h"
#include "vanto/core/Ptr.h"

class CBackupRules;

// The page's view of the backup manager. The program's host passes every call on to the
// application's backup manager; tests give their own. GUI thread; what the manager raises
// passes to the caller.
class IBackupProjectHost {
public:
    virtual ~IBackupProjectHost() = default;

    // The manager's run state (BackupState) and its events (BackupEvent).
    virtual int GetState() = 0;
    virtual void HandleEvent(int event) = 0;
    // The backup project's rule list with a reference; none when the manager has none.
    virtual vanto::P<bckprj::IIncExcListGenerator> GetRuleList() = 0;
    // The index of the first built-in rule: the user's rules are inserted there.
    virtual int GetUserRuleInsertIndex() = 0;
    // The rules of that list that the exclusion rules dialog edits; none without a manager.
    virtual CBackupRules* GetRules() = 0;
};
