#pragma once
// Log sinks that route the log output of framework components and wx module libraries into
// the run report: one "log" entry per call whose one attribute is named by the level and holds
// the origin, ": " and the text.

#include <cstdint>

#include <wx/filename.h>
#include <wx/string.h>

#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Log.h"
#include "wxutil/LogManager.h"

// A framework log writing into the registered application's run report (nothing without
// one). Level names: 0 "debug", 1 "info", 2 "warning", 3 "error", others "unknown". It does not
// filter by its level: every call writes. Any thread; the level is kept under a mutex, entries
// rely on the report's own lock. Starts at level 1 (info).
class CVantoLog : public vanto::CObject, public vanto::ILog {
public:
    CVantoLog();

    // Formats are not used: does nothing.
    void setFormat(const vanto::String& component, const vanto::String& format) override;
    void setLogLevel(std::int32_t level) override;
    std::int32_t getLogLevel() override;
    // The time is not used.
    void log(std::int32_t level, const vanto::String& origin, const vanto::String& message,
             std::int64_t time) override;
    // level 3 with "Type: " + title + "\nText: " + message.
    void logException(const vanto::String& origin, const vanto::CException& exception) override;

    static const char16_t* levelName(std::int32_t level);

private:
    vanto::P<vanto::IMutex> m_mutex;
    std::int32_t m_level = vanto::kLogInfo;
};

// The log manager handed to wx modules: info, exception and raw write entries named "Info",
// "Exception" and "Raw" into the registered application's run report; logFile writes nothing
// and there is no log file. No state, any thread.
class CLogManagerExtLib : public vanto::CObject, public wxutil::ILogManager {
public:
    virtual void Write(const wxString& name, const wxString& text, const wxString& level);

    void info(const wxString& component, const wxString& message) override;
    void exception(const wxString& component, const wxString& text) override;
    void raw(const wxString& component, const wxString& message) override;
    void logFile(const wxString& component, const wxFileName& file) override;
    wxString getLogFile() override;
};

vanto::P<vanto::ILog> createVantoLog();
vanto::P<wxutil::ILogManager> createCLogManagerExtLib();
