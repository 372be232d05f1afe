#include "bckprj/IncExcListURIEnum.h"

#include "bckprj/FileStatus.h"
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
      m_evaluateAll(evaluateAll) {}

template <class Step>
bool CIncExcListURIEnum::attempt(Step&& step) {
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
            if (scope) {
                if (!scope->isWithin(*start)) {
                    continue;
                }
                start = scope;
            }
        }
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
    const FileIdentity identity = m_current->getFileIdentity();
    if (identity.isKnown() && !m_enteredFolders.emplace(identity.device, identity.inode).second) {
        return;
    }
    vanto::P<ICursor> sub;
    if (attempt([&] { sub = m_current->createSubCursor(); }) && sub) {
        m_pending.push_back(std::move(sub));
    }
}

bool CIncExcListURIEnum::evaluate(const IURI& uri) {
    if (m_listener) {
        m_listener->onBegin(uri);
    }
    bool decided = false;
    bool taken = false;
    vanto::P<IURI> final;
    for (std::size_t i = static_cast<std::size_t>(m_ruleIndex); i < m_rules.size(); ++i) {
        IIncExcListRule& rule = *m_rules[i];
        const vanto::P<IFilesystemObjectFilter> filter = rule.getFilter();
        bool skip = !m_evaluateAll && decided && filter->isIncluding() == taken;
        if (!filter->isIncluding()) {
            if (const vanto::P<IURI> base = filter->getBaseUri()) {
                const IURI* path = &uri;
                if (filter->getMatchFinalUris()) {
                    if (!final) {
                        final = finalUri(uri);
                    }
                    path = final.get();
                }
                if (!path->isWithin(*base)) {
                    skip = true;
                }
            }
        }
        if (skip) {
            if (m_listener) {
                m_listener->onRuleSkipped(rule);
            }
            continue;
        }
        decided = true;
        taken = filter->accepts(*m_current);
        if (m_listener) {
            m_listener->onRuleApplied(rule, taken ? 1 : 0);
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
        if (!attempt([&] { advanced = m_current->next(); }) || !advanced) {
            m_current = nullptr;
            continue;
        }
        if (m_abort && m_abort->isSet()) {
            return false;
        }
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
    m_pending.clear();
    m_enteredFolders.clear();
    m_ruleIndex = -1;
}

vanto::P<IURI> CIncExcListURIEnum::getCurrentUri() const {
    return m_current ? m_current->getUri() : nullptr;
}

vanto::P<IURIEnum> CIncExcListURIEnum::clone() const {
    return makeObject<CIncExcListURIEnum>(m_rules, m_control.get(), m_listener.get(), m_abort.get(),
                                          m_evaluateAll);
}

}  // namespace bckprj
