/*
 * Turns log calls from two interfaces into named entries of the session report. Both sinks build
 * one text, "origin: message", and pass it with a level name to addNamedLog, which looks up the
 * application on each call. The sinks can therefore exist before an application is registered;
 * entries written until then are dropped.
 */
#include "kelvad/support/LogSinks.h"

#include <string>

#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"

namespace {

void addNamedLog(const std::u16string& level, const std::u16string& message) {
    if (IAppServices* app = getAppServices()) {
        app->GetSessionReport()->AddNamedLog(level, message);
    }
}

std::u16string wide(const wxString& text) {
    // The buffer is a named local because the string_view below points into it.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return vanto::String::fromUTF8Bytes(std::string_view(utf8.data(), utf8.length()))
        .toStdU16String();
}

}  // namespace

CVantoLog::CVantoLog() : m_mutex(vanto::createMutex()) {}

void CVantoLog::setFormat(const vanto::String&, const vanto::String&) {}

void CVantoLog::setLogLevel(std::int32_t level) {
    m_mutex->lock();
    m_level = level;
    m_mutex->unlock();
}

std::int32_t CVantoLog::getLogLevel() {
    m_mutex->lock();
    // Copied under the lock, so the value returned after unlocking cannot change.
    const std::int32_t level = m_level;
    m_mutex->unlock();
    return level;
}

const char16_t* CVantoLog::levelName(std::int32_t level) {
    switch (level) {
        case vanto::kLogDebug:
            return u"debug";
        case vanto::kLogInfo:
            return u"info";
        case vanto::kLogWarning:
            return u"warning";
        case vanto::kLogError:
            return u"error";
        default:
            return u"unknown";
    }
}

void CVantoLog::log(std::int32_t level, const vanto::String& origin, const vanto::String& message,
                    std::int64_t) {
    // Level 2 with origin "Net" and message "slow" becomes a "warning" entry "Net: slow". m_level
    // is not consulted.
    addNamedLog(levelName(level), origin.toStdU16String() + u": " + message.toStdU16String());
}

void CVantoLog::logException(const vanto::String& origin, const vanto::CException& exception) {
    addNamedLog(levelName(vanto::kLogError),
                origin.toStdU16String() + u": Type: " + exception.getTitle().toStdU16String() +
                    u"\nText: " + exception.getMessage().toStdU16String());
}

// The three calls below all go through this virtual method, so an override changes them together.
// The level text becomes the entry name unchanged, hence "Info" here but "info" from CVantoLog.
void CLogManagerExtLib::Write(const wxString& name, const wxString& text, const wxString& level) {
    addNamedLog(wide(level), wide(name) + u": " + wide(text));
}

void CLogManagerExtLib::info(const wxString& component, const wxString& message) {
    Write(component, message, "Info");
}

void CLogManagerExtLib::exception(const wxString& component, const wxString& text) {
    Write(component, text, "Exception");
}

void CLogManagerExtLib::raw(const wxString& component, const wxString& message) {
    Write(component, message, "Raw");
}

void CLogManagerExtLib::logFile(const wxString&, const wxFileName&) {}

wxString CLogManagerExtLib::getLogFile() {
    return {};
}

vanto::P<vanto::ILog> createVantoLog() {
    return vanto::newObject<CVantoLog>();
}

vanto::P<wxutil::ILogManager> createCLogManagerExtLib() {
    return vanto::newObject<CLogManagerExtLib>();
}
