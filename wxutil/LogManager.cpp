/*
 * Ties a text file to the framework's log manager for the lifetime of one object. Messages are
 * converted from wx strings and handed to the manager rather than to the file log, so other logs
 * registered there can receive them too.
 */
#include "wxutil/LogManager.h"

#include <wx/ffile.h>

#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "wxutil/LogHeaders.h"
#include "wxutil/WxText.h"

namespace wxutil {

CLogManager::CLogManager(const wxString& logFile, const wxString& component)
    : m_logFile(logFile), m_component(component), m_logManager(vanto::getLogManager()) {
    const vanto::P<vanto::IURI> uri = vanto::uriOfNativePath(fromWxString(logFile));
    m_fileLog = vanto::newObject<vanto::CTextFileLog>(*uri, true, true);
    // Registration comes before the header blocks, which travel through the log manager and would
    // otherwise miss this file.
    m_logManager->addLog(vanto::String(vanto::null), m_fileLog);
    const vanto::String name = fromWxString(component);
    logExecutableInfo(name);
    logDisplayInfo(name);
    logSystemInfo(name);
    logProcessorInfo(name);
}

CLogManager::~CLogManager() {
    if (m_fileLog) {
        // Uses the same null component as addLog, so that the removal names the same registration.
        m_logManager->removeLog(vanto::String(vanto::null), m_fileLog);
    }
    m_fileLog = nullptr;
    m_logManager = nullptr;
}

void CLogManager::info(const wxString& component, const wxString& message) {
    m_logManager->info(fromWxString(component), fromWxString(message));
}

void CLogManager::exception(const wxString& component, const wxString& text) {
    m_logManager->logException(fromWxString(component), vanto::CError(fromWxString(text)));
}

void CLogManager::raw(const wxString& component, const wxString& message) {
    m_logManager->info(fromWxString(component), fromWxString(message));
}

void CLogManager::logFile(const wxString& component, const wxFileName& file) {
    wxString content;
    {
        // Binary mode leaves line ends as they are in the file. The inner scope closes it before
        // its content is logged.
        wxFFile in(file.GetFullPath(), "rb");
        if (in.IsOpened()) {
            in.ReadAll(&content);
        }
    }
    info(component + " file", file.GetFullName());
    info(component, content);
}

}  // namespace wxutil
