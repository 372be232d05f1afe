#pragma once

#include <cstdint>

#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// Levels of log records. A record is written only when its level is at least the log's level.
enum LogLevel : std::int32_t {
    kLogDebug = 0,
    kLogInfo = 1,
    kLogWarning = 2,
    kLogError = 3,
};

// The time argument of ILog::log that stands for the current time.
inline constexpr std::int64_t kLogTimeNow = -1;

// A sink of diagnostic records. Every log starts with level kLogInfo. debug, info, warning,
// error and logException log with the current time at their level.
class ILog : public virtual IBase {
public:
    virtual void setFormat(const String& component, const String& format) = 0;
    virtual void setLogLevel(std::int32_t level) = 0;
    virtual std::int32_t getLogLevel() = 0;
    // time: milliseconds since 1900-01-01 00:00 UTC, or kLogTimeNow.
    virtual void log(std::int32_t level, const String& component, const String& message,
                     std::int64_t time) = 0;

    virtual void debug(const String& component, const String& message) {
        log(kLogDebug, component, message, kLogTimeNow);
    }
    virtual void info(const String& component, const String& message) {
        log(kLogInfo, component, message, kLogTimeNow);
    }
    virtual void warning(const String& component, const String& message) {
        log(kLogWarning, component, message, kLogTimeNow);
    }
    virtual void error(const String& component, const String& message) {
        log(kLogError, component, message, kLogTimeNow);
    }
    // The error's message at level kLogError.
    virtual void logException(const String& component, const CException& exception) {
        log(kLogError, component, exception.getMessage(), kLogTimeNow);
    }
};

// A log that hands each record to the logs registered for the record's component and then to
// those registered for all components (an empty or null component name).
class ILogManager : public virtual ILog {
public:
    virtual void addLog(const String& component, const P<ILog>& log) = 0;
    virtual void removeLog(const String& component, const P<ILog>& log) = 0;
};

// The process-wide log manager: a new CLogManager, made on first use.
template <>
struct TGlobalObjectCreator<ILogManager> {
    static void create(P<ILogManager>& out);
};

P<ILogManager>& getLogManager();

}  // namespace vanto
