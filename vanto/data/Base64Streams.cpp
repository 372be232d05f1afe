/*
 * Converts between bytes and Base64 text on the way to or from another stream. The output stream
 * collects bytes in memory and encodes them only on flush, close or destruction, ending each text
 * with a NUL. The input stream takes text from its source when its decoded bytes run out, decodes
 * it into a memory buffer and serves reads and skips from there. Both get their buffers from the
 * given memory manager or from one of their own.
 */
#include "vanto/data/Base64Streams.h"

#include <algorithm>
#include <array>
#include <string>

#include "vanto/core/Exception.h"
#include "vanto/core/IURI.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The size of the buffers the streams start with.
constexpr std::int32_t kBufferSize = 1024 * 1024;
// The chunks in which the source's text is taken.
constexpr std::int32_t kSourceChunk = 1024;
// The most bytes encoded into one write of the target: a multiple of 3, so that the pieces of
// a long text join into one text.
constexpr std::int64_t kEncodePiece = 3 * 4 * 1024 * 1024;

// Cannot be mistaken for a decoded value, as those end at 63.
constexpr std::uint8_t kNotInAlphabet = 0xFF;

constexpr std::array<std::uint8_t, 256> makeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kNotInAlphabet);
    // Stops at 64, so the NUL that ends the alphabet's literal gets no value.
    for (std::uint8_t i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = i;
    }
    return table;
}
constexpr std::array<std::uint8_t, 256> kDecodeTable = makeDecodeTable();

// Appends the characters of count bytes.
void encode(const std::uint8_t* bytes, std::int64_t count, std::string& text) {
    std::int64_t i = 0;
    for (; i + 3 <= count; i += 3) {
        const std::uint8_t b0 = bytes[i], b1 = bytes[i + 1], b2 = bytes[i + 2];
        text += kAlphabet[b0 >> 2];
        text += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += kAlphabet[((b1 & 15) << 2) | (b2 >> 6)];
        text += kAlphabet[b2 & 63];
    }
    // A remainder is written without "=" filling. The byte 0x4D gives 19 and 16, "TQ"; the bytes
    // 0x4D 0x61 give 19, 22 and 4, "TWE".
    if (count - i == 1) {
        const std::uint8_t b0 = bytes[i];
        text += kAlphabet[b0 >> 2];
        text += kAlphabet[(b0 & 3) << 4];
    } else if (count - i == 2) {
        const std::uint8_t b0 = bytes[i], b1 = bytes[i + 1];
        text += kAlphabet[b0 >> 2];
        text += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        text += kAlphabet[(b1 & 15) << 2];
    }
}

// Decodes the texts of length characters into out, which has room for 3 bytes per 4
// characters; the number of bytes written. Each NUL closes a text, and so does a "=" of a
// text that was filled in the usual way: a final group of 2 or 3 characters gives 1 or 2
// bytes, a single character none. Other characters outside the alphabet are passed over.
std::int32_t decode(const std::uint8_t* text, std::int32_t length, std::uint8_t* out) {
    std::uint8_t* const begin = out;
    std::uint32_t group = 0;
    std::int32_t inGroup = 0;
    // Writes the whole bytes of an unfinished group and drops the spare low bits. For "TQ" the
    // group is 19 * 64 + 16 = 1232, and shifting by 6 * 2 - 8 = 4 gives 77, which is 0x4D. With
    // three characters the first shift is 10 and the second byte comes from a shift of 2.
    auto closeText = [&] {
        if (inGroup >= 2) {
            *out++ = static_cast<std::uint8_t>(group >> (6 * inGroup - 8));
        }
        if (inGroup == 3) {
            *out++ = static_cast<std::uint8_t>(group >> 2);
        }
        group = 0;
        inGroup = 0;
    };
    for (std::int32_t i = 0; i < length; ++i) {
        // The second "=" of a "==" finds an empty group and writes nothing.
        if (text[i] == 0 || text[i] == '=') {
            closeText();
            continue;
        }
        const std::uint8_t value = kDecodeTable[text[i]];
        if (value == kNotInAlphabet) {
            continue;
        }
        group = (group << 6) | value;
        // Four characters of 6 bits fill 24 bits, which are exactly three bytes.
        if (++inGroup == 4) {
            *out++ = static_cast<std::uint8_t>(group >> 16);
            *out++ = static_cast<std::uint8_t>(group >> 8);
            *out++ = static_cast<std::uint8_t>(group);
            group = 0;
            inGroup = 0;
        }
    }
    // The last text may end without a NUL or "=". After either of them this call writes nothing.
    closeText();
    return static_cast<std::int32_t>(out - begin);
}

P<IMemoryManager> managerOrOwn(const P<IMemoryManager>& given) {
    if (given) {
        return given;
    }
    // Uses the creator directly and not the global accessor, so the new manager belongs to this
    // stream alone.
    P<IMemoryManager> own;
    TGlobalObjectCreator<IMemoryManager>::create(own);
    return own;
}

// A memory stream over an empty block of the manager with room for capacity bytes.
P<CMemoryIOStream> bufferOf(IMemoryManager& manager, std::int32_t capacity) {
    const P<IMemoryBlock> block = manager.getMemoryBlock(capacity);
    // The block is wanted for its room only; the size of 0 keeps that room from counting as
    // content.
    block->setSize(0);
    return newObject<CMemoryIOStream>(block);
}

void checkCount(std::int32_t count, const char* method) {
    if (count < 0) {
        throw CInvalidArgError(String("count"), String(method));
    }
}

}  // namespace

// The buffer is made from m_memoryManager, so that member has to be declared before m_buffer. If
// the check below throws, the destructor does not run and so never meets the null target.
CBase64OutStream::CBase64OutStream(const P<IOutStream>& target,
                                   const P<IMemoryManager>& memoryManager)
    : m_target(target),
      m_memoryManager(managerOrOwn(memoryManager)),
      m_buffer(bufferOf(*m_memoryManager, kBufferSize)) {
    if (!m_target) {
        throw CInvalidArgError(String("target"), String("CBase64OutStream::CBase64OutStream"));
    }
}

CBase64OutStream::~CBase64OutStream() {
    try {
        // A stream that was never written to also counts as pending, so destroying it still sends
        // the NUL of an empty text. With a closed target the pending bytes are dropped.
        if (hasPending() && !m_target->isClosed()) {
            flush();
        }
    } catch (...) {
        // A destructor cannot report; whoever needs to know flushes or closes first.
    }
}

void CBase64OutStream::write(const void* buffer, std::int32_t count) {
    writeCounted(buffer, count);
}

std::int32_t CBase64OutStream::writeCounted(const void* buffer, std::int32_t count) {
    if (m_target->isClosed()) {
        throw CStreamClosedError();
    }
    // Only collects. The target sees nothing until a flush, a close or the destructor, and an
    // error of the target shows up there and not here.
    m_buffer->write(buffer, count);
    return count;
}

void CBase64OutStream::flush() {
    // Each flush with new bytes ends a text, even in the middle of a group of three, so flushing
    // between writes changes the characters produced. A flush without new bytes only flushes the
    // target.
    if (hasPending()) {
        writePendingText();
    }
    m_target->flush();
}

std::int64_t CBase64OutStream::getPosition() {
    // Counts what the target has received, so it is in characters of text and leaves out the bytes
    // still waiting.
    return m_target->getPosition();
}
std::int64_t CBase64OutStream::getSize() {
    return m_target->getSize();
}
bool CBase64OutStream::isClosed() {
    return m_target->isClosed();
}
void CBase64OutStream::close() {
    if (hasPending() && !m_target->isClosed()) {
        writePendingText();
    }
    m_target->close();
}
P<IURI> CBase64OutStream::getURI() {
    return m_target->getURI();
}

bool CBase64OutStream::hasPending() {
    // The first part makes an empty stream pending until its one NUL is written. The buffer keeps
    // bytes that were already encoded, so m_written marks where the new ones begin.
    return !m_wroteText || m_written < m_buffer->getSize();
}

void CBase64OutStream::writePendingText() {
    const P<IMemoryBlock> block = m_buffer->getMemoryBlock();
    const std::int64_t end = block->getSize();
    std::int64_t from = m_written;
    std::string text;
    // The body runs at least once, so that zero bytes still produce the closing NUL.
    do {
        const std::int64_t count = std::min(kEncodePiece, end - from);
        text.clear();
        // Room for the characters, rounded up, and the NUL: 1 byte gives 13 / 6 + 1 = 3, and 3
        // bytes give 29 / 6 + 1 = 5.
        text.reserve(static_cast<std::size_t>((8 * count + 5) / 6 + 1));
        encode(block->getData() + from, count, text);
        // Only the last piece ends the text; a NUL between pieces would split it.
        if (from + count == end) {
            text += '\0';
        }
        m_target->write(text.data(), static_cast<std::int32_t>(text.size()));
        from += count;
        // Moved on after each write that succeeded, so a flush after an error goes on with the
        // piece that failed and does not repeat earlier ones.
        m_written = from;
    } while (from < end);
    m_wroteText = true;
}

CBase64InStream::CBase64InStream(const P<IInStream>& source, const P<IMemoryManager>& memoryManager)
    : m_source(source),
      m_memoryManager(managerOrOwn(memoryManager)),
      m_buffer(bufferOf(*m_memoryManager, kBufferSize)) {
    if (!m_source) {
        throw CInvalidArgError(String("source"), String("CBase64InStream::CBase64InStream"));
    }
}

void CBase64InStream::readFully(void* buffer, std::int32_t count) {
    // The bytes that were there have been delivered and counted by the time this raises.
    if (take(buffer, count, "CBase64InStream::readFully") < count) {
        throw CEndOfStreamError(getURI().get());
    }
}
std::int32_t CBase64InStream::read(void* buffer, std::int32_t count) {
    return take(buffer, count, "CBase64InStream::read");
}
std::int32_t CBase64InStream::readImmediate(void* buffer, std::int32_t count) {
    return take(buffer, count, "CBase64InStream::readImmediate");
}
void CBase64InStream::skipFully(std::int32_t count) {
    if (take(nullptr, count, "CBase64InStream::skipFully") < count) {
        throw CEndOfStreamError(getURI().get());
    }
}
std::int32_t CBase64InStream::skip(std::int32_t count) {
    return take(nullptr, count, "CBase64InStream::skip");
}
std::int32_t CBase64InStream::skipImmediate(std::int32_t count) {
    return take(nullptr, count, "CBase64InStream::skipImmediate");
}

bool CBase64InStream::isEndOfStream() {
    // Can be false although no bytes follow, for example when the source holds just a NUL. A read
    // then returns 0.
    return m_source->isEndOfStream() && m_buffer->isEndOfStream();
}

std::int64_t CBase64InStream::getPosition() {
    // Counts decoded bytes, the skipped ones included, and not characters of the source.
    return m_delivered;
}
std::int64_t CBase64InStream::getSize() {
    // The decoded size is not known before the text has been read.
    return -1;
}
bool CBase64InStream::isClosed() {
    return m_source->isClosed();
}
void CBase64InStream::close() {
    m_source->close();
}
P<IURI> CBase64InStream::getURI() {
    return m_source->getURI();
}

// Shared by the reads and the skips; a null buffer means skip. Skipped bytes are decoded as well,
// because their number cannot be told from the text's length. Returns less than count only at the
// end of the stream.
std::int32_t CBase64InStream::take(void* buffer, std::int32_t count, const char* method) {
    checkCount(count, method);
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int32_t total = 0;
    while (total < count && !isEndOfStream()) {
        // A refill may bring no bytes, so the loop checks for the end again before it reads.
        if (m_buffer->isEndOfStream()) {
            refill(count - total);
            continue;
        }
        const std::int32_t n =
            out ? m_buffer->read(out + total, count - total) : m_buffer->skip(count - total);
        total += n;
    }
    m_delivered += total;
    return total;
}

void CBase64InStream::refill(std::int32_t wanted) {
    m_buffer->clear();
    // The wanted count only sets the room the text buffer starts with; it does not limit how much
    // text is taken.
    const P<CMemoryIOStream> text = bufferOf(*m_memoryManager, std::max(kBufferSize, wanted));
    m_source->copyTo(*text, nullptr, kSourceChunk, nullptr);
    const P<IMemoryBlock> textBlock = text->getMemoryBlock();
    const std::int32_t length = textBlock->getSize();
    const P<IMemoryBlock> bytes = m_buffer->getMemoryBlock();
    // Room for the largest result: 7 characters get 7 / 4 * 3 + 3 = 6 bytes and need at most 5.
    // Dividing first keeps the product from overflowing for long texts.
    bytes->setSize(length / 4 * 3 + 3);
    // The decoder writes straight into the buffer's block, which is then cut to the bytes really
    // written.
    bytes->setSize(decode(textBlock->getData(), length, bytes->getData()));
    // Reading has to start at the first decoded byte.
    m_buffer->seek(0);
}

}  // namespace vanto
