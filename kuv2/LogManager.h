#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "vanto/core/Exception.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

class TiXmlElement;
class TiXmlNode;

namespace kuv2::common {

// Log levels of the media framework.
enum ELogLevel : std::int32_t {
    kLogError = 0,
    kLogWarning = 1,
    kLogInfo = 2,
    kLogDebug = 3,
};

// The log of a media chain. A message of level L is recorded when L is at most the current
// level. Implementations may be called from several threads at once; no operation reports an
// error to the caller.
class ILogManager : public virtual vanto::IBase {
public:
    virtual void setLogLevel(std::int32_t level) = 0;
    virtual std::int32_t getLogLevel() = 0;
    // Logs a copy of an element (the caller keeps the node).
    virtual void logXml(std::int32_t level, const TiXmlNode* node) = 0;
    virtual void log(std::int32_t level, const vanto::String& text) = 0;
    // "Exception: Type='<title>' Message='<message>'" through log.
    virtual void logException(std::int32_t level, const vanto::CException& error) = 0;
    // A text holding XML is logged as its element; anything else as text.
    virtual void logXmlText(std::int32_t level, const vanto::String& text) = 0;
    // The printed document; the null text while the log holds no entry.
    virtual vanto::String getLog() = 0;
    virtual void clearLog() = 0;
};

// The framework's log manager: an XML document in memory. The root element (named at
// construction) holds "logentry" elements with the attributes "level" ("error", "warning",
// "info", "debug", else "unknown") and "time" (local date and time), each holding a copy of
// the logged element; a text message is a "textlog" element. Printed with tabs and "\n".
// The current level starts at info; it is read and set without the lock, which serialises
// adding, printing and clearing.
class CLogManager : public ILogManager, public vanto::CObject {
public:
    explicit CLogManager(const vanto::String& rootName);
    ~CLogManager() override;

    void setLogLevel(std::int32_t level) override { m_level = level; }
    std::int32_t getLogLevel() override { return m_level; }
    void logXml(std::int32_t level, const TiXmlNode* node) override;
    void log(std::int32_t level, const vanto::String& text) override;
    void logException(std::int32_t level, const vanto::CException& error) override;
    void logXmlText(std::int32_t level, const vanto::String& text) override;
    vanto::String getLog() override;
    void clearLog() override;

private:
    std::atomic<std::int32_t> m_level{kLogInfo};
    std::unique_ptr<TiXmlElement> m_root;
    vanto::P<vanto::IMutex> m_lock;
};

}  // namespace kuv2::common
