#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/Tokenizer.h"
#include "vanto/data/ByteOrderMark.h"
#include "vanto/data/Stream.h"

namespace vanto {

// A whole text read at once and handed out line by line or whole.
class ITextFileReader : public virtual IBase {
public:
    virtual bool hasMoreLines() = 0;
    // Back to the first line.
    virtual void rewind() = 0;
    // The next line without its line end; an empty line is the null text. Raises CException
    // "Error readline. No more lines to read" when no line is left.
    virtual String readLine() = 0;
    // The remaining lines joined with line feeds; empty lines before the first non-empty one
    // leave no trace.
    virtual String readRemaining() = 0;
    // The lines of the whole text, whatever has been read; a final line feed adds none.
    virtual std::int32_t countLines() = 0;
    // The whole decoded text, line ends as they were.
    virtual String getText() = 0;
};

// Reads a file or stream completely when it is made and decodes it: a byte-order mark at the
// start selects the encoding it announces (every mark of ByteOrderMark is decoded, the mark
// itself is dropped); bytes without a mark are decoded in the default encoding (a TextEncoding
// value).
class CTextFileReader : public CObject, public ITextFileReader {
public:
    // Opens the URI through the stream manager, letting others read and write the file; errors
    // of opening and reading pass through (CFileNotFoundError for a missing file).
    CTextFileReader(const IURI& uri, std::int32_t defaultEncoding);
    CTextFileReader(const P<IInStream>& source, std::int32_t defaultEncoding);
    ~CTextFileReader() override;

    CTextFileReader(const CTextFileReader&) = delete;
    CTextFileReader& operator=(const CTextFileReader&) = delete;

    bool hasMoreLines() override;
    void rewind() override;
    String readLine() override;
    String readRemaining() override;
    std::int32_t countLines() override;
    String getText() override;

    // The mark the content began with.
    ByteOrderMark getByteOrderMark() const { return m_mark; }

private:
    void load(std::int32_t defaultEncoding);

    String m_text;
    P<IInStream> m_source;
    P<CStringLineTokenizerEnum> m_lines;
    ByteOrderMark m_mark = kBomNone;
};

}  // namespace vanto
