/*
 * Routes log records and format settings to the registered logs. Registration edits either the
 * table of per-component lists or the single list for all components, while log and setFormat ask
 * logsFor for a merged snapshot and walk that. The level test in log comes before the lookup, so a
 * record below the manager's level costs no list copy.
 */
#include "vanto/data/LogManager.h"

#include <algorithm>

#include "vanto/core/ScopedLock.h"

namespace vanto {

void TGlobalObjectCreator<ILogManager>::create(P<ILogManager>& out) {
    out = newObject<CLogManager>();
}

P<ILogManager>& getLogManager() {
    return globalObject<ILogManager>();
}

CLogManager::CLogManager() : m_lock(createMutex()) {}

CLogManager::~CLogManager() = default;

void CLogManager::addLog(const String& component, const P<ILog>& log) {
    if (!log) {
        return;  // nothing that could take records
    }
    const CScopedLock lock(m_lock);
    if (component.isEmpty()) {
        m_allComponents.insert(m_allComponents.begin(), log);
        return;
    }
    if (LogList* list = m_components.get(component)) {
        // Inserting at begin() + 1 needs a list with at least one element. That holds because a
        // list enters the table with one log and removeLog drops the entry as soon as its list is
        // empty.
        list->insert(list->begin() + 1, log);
    } else {
        m_components.put(component, LogList{log});
    }
}

void CLogManager::removeLog(const String& component, const P<ILog>& log) {
    const CScopedLock lock(m_lock);
    LogList* list = component.isEmpty() ? &m_allComponents : m_components.get(component);
    if (list == nullptr) {
        return;
    }
    const auto found = std::find(list->begin(), list->end(), log);
    if (found == list->end()) {
        return;
    }
    // The reference is dropped after the list is consistent again.
    const P<ILog> removed = *found;
    list->erase(found);
    // The all-components list is a member and not a table entry, so it may stay empty. After the
    // remove call list points at an entry that is gone and must not be used.
    if (list->empty() && list != &m_allComponents) {
        m_components.remove(component);
    }
}

// Takes no lock itself; the callers hold m_lock. A log registered both for the component and for
// all components appears twice and gets the record twice.
CLogManager::LogList CLogManager::logsFor(const String& component) {
    LogList logs;
    if (!component.isEmpty()) {
        if (const LogList* list = m_components.get(component)) {
            logs = *list;
        }
    }
    logs.insert(logs.end(), m_allComponents.begin(), m_allComponents.end());
    return logs;
}

void CLogManager::setFormat(const String& component, const String& format) {
    const CScopedLock lock(m_lock);
    for (const P<ILog>& log : logsFor(component)) {
        log->setFormat(component, format);
    }
}

void CLogManager::setLogLevel(std::int32_t level) {
    const CScopedLock lock(m_lock);
    m_level = level;
}

std::int32_t CLogManager::getLogLevel() {
    const CScopedLock lock(m_lock);
    return m_level;
}

void CLogManager::log(std::int32_t level, const String& component, const String& message,
                      std::int64_t time) {
    const CScopedLock lock(m_lock);
    if (level < m_level) {
        return;
    }
    for (const P<ILog>& log : logsFor(component)) {
        log->log(level, component, message, time);
    }
}

}  // namespace vanto
