#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/ByteOrderMark.h"
#include "vanto/data/Stream.h"

namespace vanto {

// Writes texts in a chosen encoding, with a byte-order mark before the first text.
class ITextFileWriter : public virtual IBase {
public:
    // Writes every line of the text followed by the system's line separator.
    virtual void writeLines(const String& text) = 0;
    virtual void write(const String& text) = 0;
    virtual void flush() = 0;
    // Chooses the mark (a ByteOrderMark value) and with it the encoding.
    virtual void setEncoding(std::int32_t mark) = 0;
};

// The writer of text files. The marks it writes are none, UTF-8 and UTF-16 little-endian; the
// mark goes before the first text written and never again.
class CTextFileWriter : public CObject, public ITextFileWriter {
public:
    // Creates the file anew through the stream manager (nobody else may open it meanwhile);
    // writes UTF-8 with its mark.
    CTextFileWriter(const IURI& uri, bool flushAfterWrite);
    // Writes UTF-8 without a mark into the given stream.
    CTextFileWriter(const P<IOutStream>& target, bool flushAfterWrite);
    // Flushes the target and releases it without closing it.
    ~CTextFileWriter() override;

    CTextFileWriter(const CTextFileWriter&) = delete;
    CTextFileWriter& operator=(const CTextFileWriter&) = delete;

    // The lines of the text (split at line feeds, carriage returns dropped), each followed by
    // the system's line separator, as one write.
    void writeLines(const String& text) override;
    // The text converted to the encoding, after the mark when that is still to be written.
    void write(const String& text) override;
    void flush() override;
    // kBomNone writes code-page text, kBomUTF8 UTF-8 and kBomUTF16LE UTF-16 little-endian.
    // Any other mark raises CException "CTextFileWriter::write: BOM Type not supported (%d)"
    // and leaves the writer as it was.
    void setEncoding(std::int32_t mark) override;

private:
    bool m_flushAfterWrite;
    bool m_markWritten = false;
    std::int32_t m_mark;
    std::int32_t m_encoding = kTextUTF8;
    P<IOutStream> m_target;
};

}  // namespace vanto
