/*
 * Keeps a log as an XML tree in memory and prints it on request. Text, exceptions and XML strings
 * all go through logXml, which wraps a copy of the element in an entry with level and time and
 * appends it to the root. Parsing and building work on objects local to the call, so the mutex is
 * held only while the shared root is changed or printed.
 */
#include "kuv2/LogManager.h"

#include <tinyxml.h>

#include <string>

#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringFormat.h"
#include "vanto/core/TimeManager.h"

namespace kuv2::common {

namespace {

const char* levelName(std::int32_t level) {
    switch (level) {
        case kLogError:
            return "error";
        case kLogWarning:
            return "warning";
        case kLogInfo:
            return "info";
        case kLogDebug:
            return "debug";
        default:
            return "unknown";
    }
}

std::string printed(const TiXmlNode& node) {
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    node.Accept(&printer);
    return printer.Str();
}

std::string localTimeText() {
    vanto::ITimeManager& times = *vanto::getTimeManager();
    return times.formatDateTime(times.utcToLocalUs(times.getCurrentTimeUs()))
        .toUTF8()
        .toStdString();
}

}  // namespace

CLogManager::CLogManager(const vanto::String& rootName)
    : m_root(std::make_unique<TiXmlElement>(rootName.toUTF8().toStdString())),
      m_lock(vanto::createMutex()) {}

CLogManager::~CLogManager() = default;

void CLogManager::logXml(std::int32_t level, const TiXmlNode* node) {
    // At level 2 a debug message (3) stops here. ToElement is null for text, comments and whole
    // documents, so those leave no entry.
    if (level > m_level || !node || !node->ToElement()) {
        return;
    }
    // The copy goes through its printed form, so whatever the caller's document holds, the log
    // keeps an element of its own.
    TiXmlDocument copy;
    copy.Parse(printed(*node).c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* element = copy.RootElement();
    if (copy.Error() || !element) {
        return;
    }
    TiXmlElement entry("logentry");
    entry.SetAttribute("level", levelName(level));
    entry.SetAttribute("time", localTimeText());
    entry.InsertEndChild(*element);
    // The entry is complete before the lock is taken; InsertEndChild stores a clone, so the local
    // may go out of scope afterwards.
    const vanto::CScopedLock guard(m_lock);
    m_root->InsertEndChild(entry);
}

void CLogManager::log(std::int32_t level, const vanto::String& text) {
    if (level > m_level) {
        return;
    }
    TiXmlElement element("textlog");
    TiXmlText content(text.toUTF8().toStdString());
    element.InsertEndChild(content);
    logXml(level, &element);
}

void CLogManager::logException(std::int32_t level, const vanto::CException& error) {
    vanto::CStringFormat format(u"Exception: Type='%s' Message='%s'");
    format.doString(error.getTitle());
    format.doString(error.getMessage());
    log(level, format.toString());
}

void CLogManager::logXmlText(std::int32_t level, const vanto::String& text) {
    if (level > m_level) {
        return;
    }
    try {
        TiXmlDocument document;
        document.Parse(text.toUTF8().toStdString().c_str(), nullptr, TIXML_ENCODING_UTF8);
        // Text such as "disk full" fails this test and falls through to the plain log below;
        // markup that parses is logged once, as its element.
        if (!document.Error() && document.RootElement()) {
            logXml(level, document.RootElement());
            return;
        }
    } catch (...) {
        // Whatever went wrong, the text itself is kept.
    }
    log(level, text);
}

vanto::String CLogManager::getLog() {
    const vanto::CScopedLock guard(m_lock);
    if (m_root->NoChildren()) {
        return vanto::null;
    }
    return vanto::String::fromUTF8Bytes(printed(*m_root));
}

void CLogManager::clearLog() {
    const vanto::CScopedLock guard(m_lock);
    // Clear deletes the children but keeps the root's name, so logging can go on with the same
    // element.
    m_root->Clear();
}

}  // namespace kuv2::common
