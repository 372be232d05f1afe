#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/HashTable.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Log.h"

namespace vanto {

// Hands each record that reaches its own level to the logs of the record's component, in
// list order, and then to the logs registered for all components, newest first. Within a
// component the first log registered stays first and each later one is placed right after
// it (registered A, B, C: reached A, C, B). Every operation holds the manager's re-entrant
// lock, also while the logs are called, so each log gets the records one at a time.
class CLogManager : public CObject, public virtual ILogManager {
public:
    CLogManager();
    ~CLogManager() override;

    CLogManager(const CLogManager&) = delete;
    CLogManager& operator=(const CLogManager&) = delete;

    // An empty or null component registers the log for all components; a null log is ignored.
    void addLog(const String& component, const P<ILog>& log) override;
    // Removes the first registration of that log object for the component; nothing happens
    // when there is none.
    void removeLog(const String& component, const P<ILog>& log) override;

    // Sets the format on the component's logs and on the logs of all components.
    void setFormat(const String& component, const String& format) override;
    // The manager's own level; the registered logs keep theirs.
    void setLogLevel(std::int32_t level) override;
    std::int32_t getLogLevel() override;
    void log(std::int32_t level, const String& component, const String& message,
             std::int64_t time) override;

private:
    using LogList = std::vector<P<ILog>>;

    // The logs to call for the component: its own list, then the all-components list. A copy,
    // so that a log may register or remove logs while it is called.
    LogList logsFor(const String& component);

    P<IMutex> m_lock;
    TSimpleHashTable<String, LogList> m_components;
    LogList m_allComponents;
    std::int32_t m_level = kLogInfo;
};

}  // namespace vanto
