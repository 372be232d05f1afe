#include "vanto/data/TextFileWriter.h"

#include "vanto/core/Exception.h"
#include "vanto/core/StringFormat.h"
#include "vanto/core/Tokenizer.h"
#include "vanto/data/LineSeparator.h"
#include "vanto/data/StreamFactory.h"

namespace vanto {
namespace {

[[noreturn]] void raiseNotSupported(const char16_t* format, std::int32_t value) {
    CStringFormat message{String(format)};
    message.doInt(value, true);
    throw CException(message.toString(), String(null));
}

bool isWritableMark(std::int32_t mark) {
    return mark == kBomNone || mark == kBomUTF8 || mark == kBomUTF16LE;
}

}  // namespace

CTextFileWriter::CTextFileWriter(const IURI& uri, bool flushAfterWrite)
    : m_flushAfterWrite(flushAfterWrite),
      m_mark(kBomUTF8),
      m_target(getStreamManager()->createOutStream(uri, kShareNone, kCreateAnew, false)) {}

CTextFileWriter::CTextFileWriter(const P<IOutStream>& target, bool flushAfterWrite)
    : m_flushAfterWrite(flushAfterWrite), m_mark(kBomNone), m_target(target) {}

CTextFileWriter::~CTextFileWriter() {
    try {
        m_target->flush();
    } catch (const std::exception&) {
        // A destructor cannot report it; the bytes written before stay written.
    }
}

void CTextFileWriter::setEncoding(std::int32_t mark) {
    // Refused here rather than at the first write, so that a writer never half-applies a
    // mark it cannot write.
    if (!isWritableMark(mark)) {
        raiseNotSupported(u"CTextFileWriter::write: BOM Type not supported (%d)", mark);
    }
    m_mark = mark;
    m_encoding = mark == kBomNone ? kTextCodePage : mark == kBomUTF16LE ? kTextUTF16LE : kTextUTF8;
}

void CTextFileWriter::write(const String& text) {
    if (!m_markWritten && m_mark != kBomNone) {
        m_markWritten = true;
        static const std::uint8_t kUTF8Mark[] = {0xEF, 0xBB, 0xBF};
        static const std::uint8_t kUTF16LEMark[] = {0xFF, 0xFE};
        if (m_mark == kBomUTF8) {
            m_target->write(kUTF8Mark, sizeof kUTF8Mark);
        } else {
            m_target->write(kUTF16LEMark, sizeof kUTF16LEMark);
        }
    }
    String encoded;
    switch (m_encoding) {
        case kTextCodePage:
            encoded = text.toCodePage();
            break;
        case kTextLatin1:
            encoded = text.toLatin1();
            break;
        case kTextUTF8:
            encoded = text.toUTF8();
            break;
        case kTextUTF16LE:
            encoded = text.toUTF16Bytes();
            break;
        case kTextUTF32LE:
            encoded = text.asUTF32();
            break;
        default:
            raiseNotSupported(u"CTextFileWriter::write: String encoding not supported (%d)",
                              m_encoding);
    }
    if (encoded->getByteLength() > 0) {
        m_target->write(encoded->getData(), encoded->getByteLength());
    }
    if (m_flushAfterWrite) {
        m_target->flush();
    }
}

void CTextFileWriter::writeLines(const String& text) {
    const String separator = systemLineSeparator();
    String lines(u"");
    CStringLineTokenizerEnum cursor(text);
    while (cursor.hasMoreTokens()) {
        lines += cursor.nextToken();
        lines += separator;
    }
    write(lines);
}

void CTextFileWriter::flush() {
    m_target->flush();
}

}  // namespace vanto
