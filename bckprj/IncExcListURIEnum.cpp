/*
 * Walks the filesystem for one including rule after another and stops at each entry the rules
 * take. next() drives it: it steps the current cursor, queues sub-folders through descend() and
 * lets evaluate() decide; when no cursor is left, startNextRule() supplies a new start.
 * m_ruleIndex ties these together, as it names the walked rule and the place where evaluation
 * begins. m_views, m_scopes and m_yieldsToSource share their index with m_rules.
 */
#include "bckprj/IncExcListURIEnum.h"

#include "bckprj/FileStatus.h"
#include "bckprj/FilesystemObjectFilter.h"
#include "bckprj/Paths.h"

namespace bckprj {

CIncExcListURIEnum::CIncExcListURIEnum(std::vector<vanto::P<IIncExcListRule>> rules,
                                       IURIEnumControl* control,
                                       IIncExcListRuleApplicationListener* listener,
                                       vanto::ISignal* abort, bool evaluateAll)
    : m_rules(std::move(rules)),
      m_control(control),
      m_listener(listener),
      m_abort(abort),
      m_evaluateAll(evaluateAll) {
    // The views hold plain pointers. m_rules keeps the rules alive and each rule its filter, so a
    // rule's filter must not be replaced while the enumeration exists.
    m_views.reserve(m_rules.size());
    for (const vanto::P<IIncExcListRule>& rule : m_rules) {
        SRuleView view;
        view.rule = rule.get();
        view.filter = rule->getFilter().get();
        view.ownFilter = dynamic_cast<CFilesystemObjectFilter*>(view.filter);
        view.base = view.filter->getBaseUri().get();
        view.including = view.filter->isIncluding();
        view.matchFinal = view.filter->getMatchFinalUris();
        view.baseIsFolder = view.base && view.base->toString().ends_with('/');
        m_views.push_back(view);
    }
    m_yieldsToSource.assign(m_views.size(), false);
}

template <class Step>
bool CIncExcListURIEnum::attempt(Step&& step) {
    // After answer 0 the step runs again from its beginning, so it must bear repetition; a
    // repeated evaluation calls the listener's onBegin again. Exceptions of other types pass
    // straight through.
    for (;;) {
        try {
            step();
            return true;
        } catch (const CFilesystemObjectException& error) {
            if (!m_control) {
                throw;
            }
            const int answer = m_control->onError(error);
            if (answer == 1) {
                return false;
            }
            if (answer != 0) {
                throw;
            }
        }
    }
}

bool CIncExcListURIEnum::startNextRule() {
    const auto count = static_cast<std::int32_t>(m_rules.size());
    while (m_ruleIndex < count) {
        // The index moves before it is used, so each call goes on behind the rule walked last.
        // Once it equals count, further calls answer false until reset().
        ++m_ruleIndex;
        while (m_ruleIndex < count && !m_rules[m_ruleIndex]->isIncluding()) {
            ++m_ruleIndex;
        }
        if (m_ruleIndex >= count) {
            m_ruleIndex = count;
            return false;
        }
        const IIncExcListRule& rule = *m_rules[m_ruleIndex];
        vanto::P<IURI> start = rule.getBaseUri();
        if (!start) {
            continue;
        }
        if (m_control) {
            vanto::P<IURI> scope = m_control->getScopeUri();
            if (scope && rule.getMatchFinalUris()) {
                scope = finalUri(*scope);
            }
            // With base /data/ and scope /data/docs/ the walk starts at /data/docs/; a scope of
            // /tmp/ makes this rule contribute nothing.
            if (scope) {
                if (!scope->isWithin(*start)) {
                    continue;
                }
                start = scope;
            }
        }
        // Built-in exclusions that exclude the chosen source itself yield to it.
        const vanto::P<IURI> source = rule.getBaseUri();
        // Worked out once per started rule, since the test reads the filesystem. It uses the
        // rule's base, not the narrowed start, so a scope does not change which exclusions yield.
        m_yieldsToSource.assign(m_views.size(), false);
        for (std::size_t i = 0; i < m_views.size(); ++i) {
            m_yieldsToSource[i] = isBuiltInExclusion(*m_views[i].rule) &&
                                  excludesWhereSourceLies(*m_views[i].rule, *source);
        }
        // Entered folders are remembered for one rule's walk only, so a later rule can enter them
        // again. The start folder is recorded first, as it never passes through descend().
        m_enteredFolders.clear();
        const FileIdentity startFolder = folderIdentityOf(pathFromUri(*start));
        if (startFolder.isKnown()) {
            m_enteredFolders.emplace(startFolder.device, startFolder.inode);
        }
        m_pending.push_back(createFilesystemCursor(*start));
        return true;
    }
    return false;
}

void CIncExcListURIEnum::descend() {
    const vanto::P<IURI> folder = m_current->getUri();
    if (m_control && !m_control->shouldDescend(*folder)) {
        return;
    }
    // Device and inode identify a folder whatever path led to it, which stops a walk that would
    // come back to a folder it has entered. Without a known identity this check is left out.
    const FileIdentity identity = m_current->getFileIdentity();
    if (identity.isKnown() && !m_enteredFolders.emplace(identity.device, identity.inode).second) {
        return;
    }
    vanto::P<ICursor> sub;
    if (attempt([&] { sub = m_current->createSubCursor(); }) && sub) {
        m_pending.push_back(std::move(sub));
    }
}

void CIncExcListURIEnum::findScopes() {
    m_scopeCursor = m_current;
    m_scopes.assign(m_views.size(), EScope::kAsk);
    // The entries of a listed folder lie below its URI, those that are no links also below
    // its final URI. An entry lies within a base when the base holds the folder, and can only
    // when the base lies below the folder.
    const vanto::P<IURI> folder = m_current->getFolderUri();
    if (!folder || !folder->toString().ends_with('/')) {
        return;
    }
    vanto::P<IURI> finalFolder;
    bool finalAsked = false;
    for (std::size_t i = 0; i < m_views.size(); ++i) {
        const SRuleView& view = m_views[i];
        if (view.including || !view.base) {
            continue;
        }
        const IURI* listed = folder.get();
        if (view.matchFinal) {
            if (!finalAsked) {
                finalFolder = m_current->getFinalFolderUri();
                finalAsked = true;
            }
            listed = finalFolder.get();
            if (!listed) {
                continue;
            }
        }
        // For the listing of /data/docs/, an exclusion based at /data/ is kInside and one at /tmp/
        // is kOutside, which spares a path test per entry. One at /data/docs/old/ holds some
        // entries and not others, so it stays kAsk.
        if (view.baseIsFolder && listed->isWithin(*view.base)) {
            m_scopes[i] = EScope::kInside;
        } else if (!view.base->isWithin(*listed)) {
            m_scopes[i] = EScope::kOutside;
        }
    }
}

bool CIncExcListURIEnum::evaluate(const IURI& uri) {
    if (m_listener) {
        m_listener->onBegin(uri);
    }
    if (m_scopeCursor.get() != m_current.get()) {
        findScopes();
    }
    const bool link = m_current->isSymlink() || m_current->isReparsePoint();
    bool decided = false;
    bool taken = false;
    CObjectTexts texts(*m_current);
    // Rules before the walked one take no part. The walked rule is an including one and is
    // evaluated first, so an exclusion meets an entry that already has a decision.
    for (std::size_t i = static_cast<std::size_t>(m_ruleIndex); i < m_views.size(); ++i) {
        const SRuleView& view = m_views[i];
        bool skip = (!m_evaluateAll && decided && view.including == taken) || m_yieldsToSource[i];
        if (!skip && !view.including && view.base) {
            // A link's final URI may lie far from the folder that lists it, so the folder's scope
            // cannot answer for it.
            const EScope scope = link ? EScope::kAsk : m_scopes[i];
            if (scope == EScope::kOutside) {
                skip = true;
            } else if (scope == EScope::kAsk) {
                const IURI& path = view.matchFinal ? *texts.uri(true) : uri;
                if (!path.isWithin(*view.base)) {
                    skip = true;
                }
            }
        }
        if (skip) {
            if (m_listener) {
                m_listener->onRuleSkipped(*view.rule);
            }
            continue;
        }
        decided = true;
        taken = view.ownFilter ? view.ownFilter->accepts(texts) : view.filter->accepts(*m_current);
        if (m_listener) {
            m_listener->onRuleApplied(*view.rule, taken ? 1 : 0);
        }
    }
    if (m_listener) {
        m_listener->onEnd(taken ? 1 : 0);
    }
    return taken;
}

bool CIncExcListURIEnum::next() {
    for (;;) {
        if (!m_current && !m_pending.empty()) {
            // Taken from the back: a folder listing sub-folders a and then b gives all its own
            // entries first, then what b holds, then what a holds.
            m_current = std::move(m_pending.back());
            m_pending.pop_back();
        }
        if (!m_current) {
            if (!startNextRule()) {
                return false;
            }
            continue;
        }
        bool advanced = false;
        // If the control skips a failed step, the rest of this listing is given up, but
        // sub-folders already queued are still walked.
        if (!attempt([&] { advanced = m_current->next(); }) || !advanced) {
            m_current = nullptr;
            continue;
        }
        // An abort answers false just as the end does, and the entry just reached is not
        // delivered.
        if (m_abort && m_abort->isSet()) {
            return false;
        }
        // Descent comes before the evaluation and does not depend on it, so taken entries are
        // found even inside a folder that is itself not taken.
        if (m_current->isFolder() && !m_current->isSymlink() &&
            m_rules[m_ruleIndex]->isIncludeRecursive()) {
            descend();
        }
        const vanto::P<IURI> uri = m_current->getUri();
        bool taken = false;
        if (attempt([&] { taken = evaluate(*uri); }) && taken) {
            return true;
        }
    }
}

void CIncExcListURIEnum::reset() {
    m_current = nullptr;
    m_scopeCursor = nullptr;
    m_pending.clear();
    m_enteredFolders.clear();
    // startNextRule() increments first, so -1 makes the new walk begin with rule 0.
    m_ruleIndex = -1;
}

vanto::P<IURI> CIncExcListURIEnum::getCurrentUri() const {
    return m_current ? m_current->getUri() : nullptr;
}

vanto::P<IURIEnum> CIncExcListURIEnum::clone() const {
    // The rule objects are shared with the new enumeration; the position in the walk is not
    // carried over.
    return makeObject<CIncExcListURIEnum>(m_rules, m_control.get(), m_listener.get(), m_abort.get(),
                                          m_evaluateAll);
}

}  // namespace bckprj
