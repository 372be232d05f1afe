#pragma once

#include <set>
#include <utility>
#include <vector>

#include "bckprj/FilesystemCursor.h"
#include "bckprj/FilesystemObjectFilter.h"
#include "bckprj/Generator.h"
#include "bckprj/IncExcListRule.h"

namespace bckprj {

// The walk of a rule list: for each including rule in turn, the tree below its base URI
// (confined to the control's scope), delivering the entries that the rules from that rule on
// take. A folder's entries come before anything below it; its sub-folders are walked
// last-found first. Links are delivered as entries but never entered, and each folder
// (device and inode) is entered at most once per rule, so link loops and folders mounted
// inside themselves end. Works on its own clones of the rules. One thread at a time; the
// abort signal may be set from any thread. next() raises CFilesystemObjectException as the
// control decides, and what the filters raise.
class CIncExcListURIEnum final : public CBase, public IURIEnum {
public:
    CIncExcListURIEnum(std::vector<vanto::P<IIncExcListRule>> rules, IURIEnumControl* control,
                       IIncExcListRuleApplicationListener* listener, vanto::ISignal* abort,
                       bool evaluateAll);

    bool next() override;
    void reset() override;
    vanto::P<IURI> getCurrentUri() const override;
    vanto::P<IURIEnum> clone() const override;

private:
    using Identity = std::pair<std::uint64_t, std::uint64_t>;

    // What evaluate reads of a rule, taken once: the rules are the walk's own clones.
    struct SRuleView {
        IIncExcListRule* rule = nullptr;
        IFilesystemObjectFilter* filter = nullptr;
        // The library's own filter, which shares the entry's texts with the others.
        CFilesystemObjectFilter* ownFilter = nullptr;
        IURI* base = nullptr;
        bool including = false;
        bool matchFinal = false;
        bool baseIsFolder = false;  // the base's text ends with "/"
    };
    // Where the entries of the current folder that are no links lie for an exclude rule's base.
    enum class EScope : std::uint8_t { kAsk, kInside, kOutside };

    bool startNextRule();
    void descend();
    bool evaluate(const IURI& uri);
    void findScopes();
    // Runs a step; on a file-system error the control decides: true when the step was done,
    // false when it is to be skipped.
    template <class Step>
    bool attempt(Step&& step);

    const std::vector<vanto::P<IIncExcListRule>> m_rules;
    const vanto::P<IURIEnumControl> m_control;
    const vanto::P<IIncExcListRuleApplicationListener> m_listener;
    const vanto::P<vanto::ISignal> m_abort;
    const bool m_evaluateAll;
    std::int32_t m_ruleIndex = -1;
    vanto::P<ICursor> m_current;
    std::vector<vanto::P<ICursor>> m_pending;
    std::set<Identity> m_enteredFolders;
    std::vector<SRuleView> m_views;
    // The scopes of each rule for the folder m_scopeCursor lists.
    vanto::P<ICursor> m_scopeCursor;
    std::vector<EScope> m_scopes;
    // Per rule: a built-in exclusion that excludes the base of the including rule walked now.
    std::vector<bool> m_yieldsToSource;
};

}  // namespace bckprj
