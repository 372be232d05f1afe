#include "vanto/data/TextFileLog.h"

#include <string>

#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringFormat.h"
#include "vanto/core/TimeManager.h"
#include "vanto/data/LineSeparator.h"
#include "vanto/data/StreamFactory.h"

namespace vanto {
namespace {

String timeText(std::int64_t time) {
    const P<ITimeManager>& timeManager = getTimeManager();
    if (time == kLogTimeNow) {
        time = timeManager->getCurrentTimeMs();
    }
    TimeFields fields;
    timeManager->msToLocalFields(fields, time);
    CStringFormat format(String(u"%02d:%02d:%02d"));
    format.doInt(fields.hour, true);
    format.doInt(fields.minute, true);
    format.doInt(fields.second, true);
    return format.toString();
}

}  // namespace

String logLevelName(std::int32_t level) {
    switch (level) {
        case kLogDebug:
            return String(u"DEBUG");
        case kLogInfo:
            return String(u"INFO");
        case kLogWarning:
            return String(u"WARNING");
        case kLogError:
            return String(u"ERROR");
        default:
            return String(u"UNKNOWN");
    }
}

String escapeLogText(const String& text) {
    const std::u16string units = text.toStdU16String();
    if (units.find_first_of(u"\\\r\n") == std::u16string::npos) {
        return text;
    }
    std::u16string escaped;
    escaped.reserve(units.size() + 8);
    for (const char16_t unit : units) {
        switch (unit) {
            case u'\\':
                escaped += u"\\\\";
                break;
            case u'\r':
                escaped += u"\\r";
                break;
            case u'\n':
                escaped += u"\\n";
                break;
            default:
                escaped += unit;
        }
    }
    return String(escaped.c_str(), static_cast<std::int32_t>(escaped.size()));
}

CTextFileLog::CTextFileLog(const IURI& uri, bool autoFlush) : CTextFileLog(uri, autoFlush, false) {}

CTextFileLog::CTextFileLog(const IURI& uri, bool autoFlush, bool append)
    : m_lock(createMutex()), m_uri(uri.clone()), m_autoFlush(autoFlush), m_format(kDefaultFormat) {
    if (!append) {
        m_out = getStreamManager()->createOutStream(uri, kShareRead, kCreateAnew, false);
        return;
    }
    const P<ISeekableOutStream> out =
        getStreamManager()->createSeekableOutStream(uri, kShareRead, kOpenOrCreate, false);
    out->seekFromEnd(0);
    m_out = out;
}

CTextFileLog::~CTextFileLog() {
    try {
        m_out->flush();
    } catch (const std::exception&) {
        // A destructor cannot report it; what was written before stays written.
    }
}

void CTextFileLog::setFormat(const String& /*component*/, const String& format) {
    // Under the lock: a line being built on another thread reads the format.
    const CScopedLock lock(m_lock);
    m_format = format;
}

void CTextFileLog::setLogLevel(std::int32_t level) {
    const CScopedLock lock(m_lock);
    m_level = level;
}

std::int32_t CTextFileLog::getLogLevel() {
    const CScopedLock lock(m_lock);
    return m_level;
}

void CTextFileLog::log(std::int32_t level, const String& component, const String& message,
                       std::int64_t time) {
    const CScopedLock lock(m_lock);
    if (level < m_level) {
        return;
    }
    String line = m_format.replaceAll(String(u"%TIMESTAMP%"), timeText(time));
    line = line.replaceAll(String(u"%LOGLEVEL%"), logLevelName(level));
    line = line.replaceAll(String(u"%COMPONENT%"),
                           component.isNull() ? String(u"") : escapeLogText(component));
    line = line.replaceAll(String(u"%LOG%"), escapeLogText(message));
    line += systemLineSeparator();
    const String utf8 = line.toUTF8();
    m_out->write(utf8->getData(), utf8->getByteLength());
    if (m_autoFlush) {
        m_out->flush();
    }
}

}  // namespace vanto
