/*
 * Keeps an ordered list of rules and puts it to use in two ways. createUriEnum hands copies of the
 * rules to an enumeration that finds the taken objects itself, while applyRules decides about one
 * given object by running through the live list. Order is part of the meaning, since a later rule
 * can overturn what an earlier one decided.
 */
#include "bckprj/IncExcListGenerator.h"

#include <algorithm>
#include <cassert>

#include "bckprj/IncExcListURIEnum.h"
#include "bckprj/Paths.h"

namespace bckprj {

vanto::P<IURIEnum> CIncExcListGenerator::createUriEnum(IURIEnumControl* control,
                                                       vanto::ISignal* abort) const {
    std::vector<vanto::P<IIncExcListRule>> rules;
    rules.reserve(m_rules.size());
    for (const vanto::P<IIncExcListRule>& rule : m_rules) {
        rules.push_back(rule->clone());
    }
    // The enumeration's flag asks for evaluation of all rules, the reverse of directional, hence
    // the negation. The listener is fixed here too: a later setListener does not reach an existing
    // enumeration.
    return makeObject<CIncExcListURIEnum>(std::move(rules), control, m_listener.get(), abort,
                                          !m_directional);
}

vanto::P<IGenerator> CIncExcListGenerator::clone() const {
    auto copy = makeObject<CIncExcListGenerator>();
    copy->m_id = m_id;
    copy->m_rules = m_rules;
    copy->m_listener = m_listener;
    copy->m_directional = m_directional;
    return copy;
}

vanto::P<IIncExcListRule> CIncExcListGenerator::createRule() const {
    return makeObject<CIncExcListRule>();
}

vanto::P<IIncExcListRule> CIncExcListGenerator::getRule(std::int32_t index) const {
    return m_rules.at(static_cast<std::size_t>(index));
}

std::int32_t CIncExcListGenerator::getRuleCount() const {
    return static_cast<std::int32_t>(m_rules.size());
}

std::int32_t CIncExcListGenerator::insertRule(IIncExcListRule& rule, std::int32_t index) {
    const auto count = static_cast<std::int32_t>(m_rules.size());
    assert(index >= -1 && index <= count);
    // With three rules, -1 and 3 both give position 3, the end, while 1 moves the old rules 1 and
    // 2 back by one.
    const std::int32_t position = index < 0 || index > count ? count : index;
    m_rules.insert(m_rules.begin() + position, vanto::P<IIncExcListRule>(&rule));
    return position;
}

void CIncExcListGenerator::removeRule(std::int32_t index) {
    // The index must lie between 0 and getRuleCount() - 1; erase does not check it.
    m_rules.erase(m_rules.begin() + index);
}

bool CIncExcListGenerator::hasIncludingRule() const {
    return std::any_of(m_rules.begin(), m_rules.end(),
                       [](const auto& rule) { return rule->isIncluding(); });
}

int CIncExcListGenerator::applyRules(const IFilesystemObject& object,
                                     IIncExcListRuleApplicationListener* listener) const {
    const vanto::P<IIncExcListRuleApplicationListener> observer =
        listener ? vanto::P<IIncExcListRuleApplicationListener>(listener) : m_listener;
    const vanto::P<IURI> uri = object.getUri();
    if (observer) {
        observer->onBegin(*uri);
    }
    bool decided = false;
    bool taken = false;
    bool containsIncluded = false;
    bool containsExcluded = false;
    vanto::P<IURI> final;
    // The chosen sources (bases of including rules) the object lies in.
    std::vector<vanto::P<IURI>> sources;
    // Collected before the main loop because an exclusion may have to yield to the source of a
    // rule that stands after it.
    for (const vanto::P<IIncExcListRule>& rule : m_rules) {
        const vanto::P<IURI> base = rule->isIncluding() ? rule->getBaseUri() : nullptr;
        if (base && uri->isWithin(*base)) {
            sources.push_back(base);
        }
    }
    const auto yieldsToSource = [&](const IIncExcListRule& rule) {
        return isBuiltInExclusion(rule) &&
               std::any_of(sources.begin(), sources.end(), [&](const vanto::P<IURI>& source) {
                   return excludesWhereSourceLies(rule, *source);
               });
    };
    for (const vanto::P<IIncExcListRule>& rule : m_rules) {
        const vanto::P<IFilesystemObjectFilter> filter = rule->getFilter();
        const bool including = filter->isIncluding();
        // An including rule cannot change an object already taken, nor an excluding one an object
        // already refused. The rule still passes through the base checks below, so that a base
        // lying inside the object is recorded.
        bool skip = decided && including == taken;
        if (!skip && !including && yieldsToSource(*rule)) {
            if (observer) {
                observer->onRuleSkipped(*rule);
            }
            // Leaving before the base checks keeps a yielding exclusion from counting towards
            // kTakenWithExclusions.
            continue;
        }
        vanto::P<IURI> path = uri;
        if (filter->getMatchFinalUris() && object.isReparsePoint()) {
            if (!final) {
                final = finalUri(*uri);
            }
            path = final;
        }
        bool baseInside = false;
        if (const vanto::P<IURI> base = filter->getBaseUri()) {
            if (base->isWithin(*path)) {
                baseInside = true;
                (including ? containsIncluded : containsExcluded) = true;
            }
            if (!path->isWithin(*base)) {
                skip = true;
            }
        }
        if (!decided && !including) {
            skip = true;
        }
        if (!skip) {
            decided = true;
            // An excluding filter answers false for what it excludes, so the answer can be stored
            // unchanged for both kinds of rule.
            taken = filter->accepts(object);
        }
        if (observer) {
            const int state = taken ? (!including && baseInside ? kTakenWithExclusions : kTaken)
                                    : (including && baseInside ? kOnTheWayToTaken : kNotTaken);
            // A skipped rule is still reported as applied when its base lies inside the object and
            // matters: for /data, already taken, an exclusion based at /data/tmp is skipped but
            // reported with kTakenWithExclusions.
            if (skip && (state == kNotTaken || state == kTaken)) {
                observer->onRuleSkipped(*rule);
            } else {
                observer->onRuleApplied(*rule, state);
            }
        }
    }
    int state = kNotTaken;
    if (decided) {
        state = taken ? (containsExcluded ? kTakenWithExclusions : kTaken) : kNotTaken;
    } else if (containsIncluded) {
        state = kOnTheWayToTaken;
    }
    if (observer) {
        observer->onEnd(state);
    }
    return state;
}

}  // namespace bckprj
