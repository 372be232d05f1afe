#include "vanto/data/TextFileReader.h"

#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamFactory.h"

namespace vanto {

CTextFileReader::CTextFileReader(const IURI& uri, std::int32_t defaultEncoding)
    : m_source(getStreamManager()->createInStream(uri, kShareReadWrite)) {
    load(defaultEncoding);
}

CTextFileReader::CTextFileReader(const P<IInStream>& source, std::int32_t defaultEncoding)
    : m_source(source) {
    load(defaultEncoding);
}

CTextFileReader::~CTextFileReader() = default;

void CTextFileReader::load(std::int32_t defaultEncoding) {
    const P<IMemoryBlock> content = newObject<CMemoryBlock>();
    const P<CMemoryIOStream> memory = newObject<CMemoryIOStream>(content);
    memory->writeFrom(*m_source, nullptr, 1024, nullptr);

    std::uint8_t* bytes = content->getData();
    const auto count = static_cast<std::size_t>(content->getSize());
    m_mark = bytes != nullptr ? detectByteOrderMark(bytes, count) : kBomNone;
    m_text = m_mark != kBomNone ? decodeMarkedText(m_mark, bytes, count)
                                : decodeUnmarkedText(defaultEncoding, bytes, count);
    m_lines = newObject<CStringLineTokenizerEnum>(m_text);
}

bool CTextFileReader::hasMoreLines() {
    return m_lines->hasMoreTokens();
}

void CTextFileReader::rewind() {
    m_lines = newObject<CStringLineTokenizerEnum>(m_text);
}

String CTextFileReader::readLine() {
    if (!m_lines->hasMoreTokens()) {
        throw CException(String(u"Error readline. No more lines to read"), String(null));
    }
    return m_lines->nextToken();
}

String CTextFileReader::readRemaining() {
    String result(u"");
    while (m_lines->hasMoreTokens()) {
        const String line = m_lines->nextToken();
        if (!result.isEmpty()) {
            result += u"\n";
        }
        result += line;
    }
    return result;
}

std::int32_t CTextFileReader::countLines() {
    CStringLineTokenizerEnum lines(m_text);
    std::int32_t count = 0;
    while (lines.hasMoreTokens()) {
        lines.nextToken();
        ++count;
    }
    return count;
}

String CTextFileReader::getText() {
    return m_text;
}

}  // namespace vanto
