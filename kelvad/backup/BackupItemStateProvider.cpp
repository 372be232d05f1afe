/*
 * Reduces the backup rules that concern one path to a single display state. GetItemState opens a
 * cursor on the path's object and has the rule list report to the listener, which turns each
 * applied rule into a candidate state and lets nextItemState decide whether it replaces the one
 * held. The result therefore depends on the order in which rules are reported. One listener serves
 * every query of a provider, so its state must be read before the next query starts.
 */
#include "kelvad/backup/BackupItemStateProvider.h"

#include "bckprj/FilesystemCursor.h"
#include "bckprj/Paths.h"
#include "bckprj/TextConversions.h"

int candidateItemState(int kind, bool simpleRule) {
    switch (kind) {
        case bckprj::kTaken:
            return simpleRule ? kItemStateSimpleIncluded : kItemStateComplexIncluded;
        case bckprj::kOnTheWayToTaken:
            return simpleRule ? kItemStateContainsSimpleIncluded
                              : kItemStateContainsComplexIncluded;
        case bckprj::kTakenWithExclusions:
            return simpleRule ? kItemStateContainsSimpleExcluded
                              : kItemStateContainsComplexExcluded;
        // Any kind not listed above counts as an exclusion.
        default:
            return simpleRule ? kItemStateExcluded : kItemStateComplexExcluded;
    }
}

int nextItemState(int current, int candidate) {
    const auto isOneOf = [candidate](std::initializer_list<int> states) {
        for (const int state : states) {
            if (candidate == state) {
                return true;
            }
        }
        return false;
    };
    bool change = false;
    switch (current) {
        // These states yield to any candidate. The fold starts at excluded, so the first applied
        // rule always sets the state.
        case kItemStateExcluded:
        case kItemStateContainsSimpleIncluded:
        case kItemStateComplexExcluded:
            change = true;
            break;
        // Only exclusions displace a simple inclusion: 3 then 6 stays 3, while 3 then 5 becomes 5.
        case kItemStateSimpleIncluded:
            change = isOneOf({kItemStateExcluded, kItemStateContainsSimpleExcluded,
                              kItemStateComplexExcluded, kItemStateContainsComplexExcluded});
            break;
        case kItemStateContainsSimpleExcluded:
            change = !isOneOf({kItemStateSimpleIncluded, kItemStateContainsSimpleIncluded,
                               kItemStateComplexIncluded, kItemStateContainsComplexIncluded});
            break;
        // A simple inclusion does replace a complex one, so 3 and 6 give 3 in either order.
        case kItemStateComplexIncluded:
            change =
                !isOneOf({kItemStateContainsSimpleIncluded, kItemStateContainsComplexIncluded});
            break;
        case kItemStateContainsComplexIncluded:
            change = candidate != kItemStateContainsSimpleIncluded;
            break;
        // Of the other candidates only the full exclusions, 2 and 7, get through: 5 then 9 becomes
        // 9, but 9 then 5 stays 9.
        case kItemStateContainsComplexExcluded:
            change = !isOneOf({kItemStateSimpleIncluded, kItemStateContainsSimpleIncluded,
                               kItemStateContainsSimpleExcluded, kItemStateComplexIncluded,
                               kItemStateContainsComplexIncluded});
            break;
        default:
            change = false;
            break;
    }
    return change ? candidate : current;
}

CBackupItemRuleListener::CBackupItemRuleListener(SimpleRulePredicate isSimple)
    : m_isSimple(std::move(isSimple)) {}

void CBackupItemRuleListener::onRuleApplied(bckprj::IIncExcListRule& rule, int kind) {
    // With an empty predicate every rule counts as complex; calling it would throw.
    m_state = nextItemState(m_state, candidateItemState(kind, m_isSimple && m_isSimple(rule)));
}

CBackupItemStateProvider::CBackupItemStateProvider(
    CBackupItemRuleListener::SimpleRulePredicate isSimple)
    : m_listener(bckprj::makeObject<CBackupItemRuleListener>(std::move(isSimple))) {}

void CBackupItemStateProvider::SetRuleList(bckprj::IIncExcListGenerator* rules) {
    m_rules = vanto::P<bckprj::IIncExcListGenerator>(rules);
}

int CBackupItemStateProvider::GetItemState(const std::u16string& path) {
    if (!m_rules) {
        return kItemStateNoRules;
    }
    try {
        // The object itself, not the listing of a folder.
        std::string local = bckprj::wideToUtf8(path);
        // "/home/a//" becomes "/home/a"; the length test keeps the root "/" intact.
        while (local.size() > 1 && local.back() == '/') {
            local.pop_back();
        }
        const vanto::P<bckprj::IURI> uri = bckprj::uriFromPath(local);
        const vanto::P<bckprj::ICursor> cursor = bckprj::createFilesystemCursor(*uri);
        if (!cursor->next()) {
            return kItemStateExcluded;
        }
        // Without applied rules the state stays excluded instead of repeating the previous path's
        // result.
        m_listener->Reset();
        m_rules->applyRules(*cursor, m_listener.get());
        return m_listener->GetState();
    } catch (...) {
        // Errors of the evaluation show the item as not included.
        return kItemStateExcluded;
    }
}
