#pragma once

#include <cstdint>

#include "vanto/core/IURI.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Log.h"
#include "vanto/data/Stream.h"

namespace vanto {

// A log that writes one UTF-8 line per record into a file, which it creates anew or appends to
// (others may read it meanwhile). A line is the format with "%TIMESTAMP%" (local hh:mm:ss),
// "%LOGLEVEL%",
// "%COMPONENT%" and "%LOG%" replaced in this order, followed by the system's line separator.
// Carriage returns, line feeds and backslashes of the component and the message are written
// as \r, \n and \\, so that every record stays one line.
class CTextFileLog : public CObject, public virtual ILog {
public:
    // Opens the file through the stream manager; its errors propagate.
    CTextFileLog(const IURI& uri, bool autoFlush);
    // With append set, an existing file keeps its lines and new ones follow them.
    CTextFileLog(const IURI& uri, bool autoFlush, bool append);
    ~CTextFileLog() override;

    CTextFileLog(const CTextFileLog&) = delete;
    CTextFileLog& operator=(const CTextFileLog&) = delete;

    // The format of every line; the component is ignored.
    void setFormat(const String& component, const String& format) override;
    void setLogLevel(std::int32_t level) override;
    std::int32_t getLogLevel() override;
    void log(std::int32_t level, const String& component, const String& message,
             std::int64_t time) override;

    static constexpr const char16_t* kDefaultFormat =
        u"%TIMESTAMP% [%LOGLEVEL%] %COMPONENT%: %LOG%";

private:
    P<IMutex> m_lock;
    P<IOutStream> m_out;
    P<IURI> m_uri;
    bool m_autoFlush;
    std::int32_t m_level = kLogInfo;
    String m_format;
};

// The name of a level in a log line: "DEBUG", "INFO", "WARNING", "ERROR", else "UNKNOWN".
String logLevelName(std::int32_t level);

// The text with every backslash doubled and every carriage return and line feed written as
// \r and \n.
String escapeLogText(const String& text);

}  // namespace vanto
