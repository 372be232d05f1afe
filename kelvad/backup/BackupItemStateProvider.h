#pragma once
// The state icon of each path that the backup project page shows: whether the backup's rules
// take the item itself or only something inside it, and whether the deciding rule is a plain
// check mark of the user (simple) or a rule of its own (complex). Window-free: the views map
// the state numbers onto the icons named here.

#include <array>
#include <functional>
#include <string>

#include "bckprj/Generator.h"
#include "bckprj/IncExcListGenerator.h"

// State numbers; a state's number is its icon's position in the views' image list.
enum BackupItemState : int {
    kItemStateNoRules = 0,
    kItemStateUnused = 1,
    kItemStateExcluded = 2,
    kItemStateSimpleIncluded = 3,
    kItemStateContainsSimpleIncluded = 4,
    kItemStateContainsSimpleExcluded = 5,
    kItemStateComplexIncluded = 6,
    kItemStateComplexExcluded = 7,
    kItemStateContainsComplexIncluded = 8,
    kItemStateContainsComplexExcluded = 9,
};
inline constexpr int kItemStateCount = 10;

// The skin image of each state, in state order.
inline constexpr std::array<const char*, kItemStateCount> kItemStateIcons = {
    "backup_notavail.png",           "backup_notavail.png",
    "backup_simpleexc.png",          "backup_simpleinc.png",
    "backup_containssimpleinc.png",  "backup_containssimpleexc.png",
    "backup_complexinc.png",         "backup_complexexc.png",
    "backup_containscomplexinc.png", "backup_containscomplexexc.png",
};

// The state a rule stands for: kind is the library's rule state of the object (RuleState).
int candidateItemState(int kind, bool simpleRule);
// The state after a further rule: earlier states that say more about the item are kept.
int nextItemState(int current, int candidate);

// Folds the rules the library reports for one object into one state.
class CBackupItemRuleListener final : public bckprj::CBase,
                                      public bckprj::IIncExcListRuleApplicationListener {
public:
    using SimpleRulePredicate = std::function<bool(bckprj::IIncExcListRule&)>;

    explicit CBackupItemRuleListener(SimpleRulePredicate isSimple);

    int GetState() const { return m_state; }
    // The state becomes "excluded".
    void Reset() { m_state = kItemStateExcluded; }

    void onBegin(const bckprj::IURI&) override { Reset(); }
    void onRuleSkipped(bckprj::IIncExcListRule&) override {}
    void onRuleApplied(bckprj::IIncExcListRule& rule, int kind) override;
    void onEnd(int) override {}

private:
    const SimpleRulePredicate m_isSimple;
    int m_state = kItemStateExcluded;
};

// Called on the GUI thread by the tree and list views.
class CBackupItemStateProvider {
public:
    // isSimple tells the user's plain check marks from other rules (the backup manager's test).
    explicit CBackupItemStateProvider(CBackupItemRuleListener::SimpleRulePredicate isSimple);
    virtual ~CBackupItemStateProvider() = default;
    CBackupItemStateProvider(const CBackupItemStateProvider&) = delete;
    CBackupItemStateProvider& operator=(const CBackupItemStateProvider&) = delete;

    // The state of a local path: 0 without a rule list; 2 for a path that does not exist or
    // cannot be evaluated; else the folded state of the rules that concern it.
    int GetItemState(const std::u16string& path);
    // The list whose rules are shown (a reference is kept), or none.
    void SetRuleList(bckprj::IIncExcListGenerator* rules);

private:
    vanto::P<bckprj::IIncExcListGenerator> m_rules;
    const vanto::P<CBackupItemRuleListener> m_listener;
};
