#pragma once

#include <wx/filename.h>
#include <wx/string.h>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Log.h"
#include "vanto/data/TextFileLog.h"

namespace wxutil {

// The log through which the wx modules write; the main program has its own implementation.
class ILogManager : public virtual vanto::IBase {
public:
    virtual void info(const wxString& component, const wxString& message) = 0;
    // An error entry carrying the text as an error's message.
    virtual void exception(const wxString& component, const wxString& text) = 0;
    virtual void raw(const wxString& component, const wxString& message) = 0;
    // An entry "<component> file" with the file's name, then one with its whole content.
    virtual void logFile(const wxString& component, const wxFileName& file) = 0;
    virtual wxString getLogFile() = 0;
};

// A wx module's log: a text-file log appended to the file at the path and registered with the
// framework's log manager for all components, started with the diagnostic header blocks
// (program, displays, system, processor). Entries go through the framework's log manager,
// which serialises them; no lock of its own. The constructor raises the framework's stream
// errors when the file cannot be opened. Destroying it unregisters the file log.
class CLogManager : public vanto::CObject, public ILogManager {
public:
    CLogManager(const wxString& logFile, const wxString& component);
    ~CLogManager() override;

    void info(const wxString& component, const wxString& message) override;
    void exception(const wxString& component, const wxString& text) override;
    void raw(const wxString& component, const wxString& message) override;
    // An unreadable file gives an empty content entry.
    void logFile(const wxString& component, const wxFileName& file) override;
    wxString getLogFile() override { return m_logFile; }

private:
    wxString m_logFile;
    wxString m_component;
    vanto::P<vanto::ILogManager> m_logManager;
    vanto::P<vanto::CTextFileLog> m_fileLog;
};

}  // namespace wxutil
