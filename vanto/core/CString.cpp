/*
 * Builds string objects from bytes or from other strings and answers questions about their
 * storage. Construction takes one of two ways: initialise copies, adopts or references bytes that
 * are already in the target encoding, while the converting constructor re-encodes a source,
 * directly between UTF-8 and UTF-16 and by measuring and then encoding otherwise. After that the
 * fields stay fixed except the character count, which charLength fills in on demand and isEmpty
 * tries to do without. The shared empty and null strings come from a registry that is asked with
 * one key per string.
 */
#include "vanto/core/CString.h"

#include <algorithm>
#include <cstring>

#include "vanto/core/CharCursor.h"
#include "vanto/core/GlobalObjFactory.h"

namespace vanto {
namespace {

// The bytes that isEmpty decodes before it counts a whole text: more than any encoding takes
// for one character.
constexpr std::int32_t kEmptyTestBytes = 16;

P<ICharEncoding> encodingOfTag(std::uint32_t tag) {
    return P<ICharEncoding>(charEncodingOfTag(tag));
}

}  // namespace

CString::CString(const void* data, std::int32_t byteLength, std::int32_t charLength,
                 bool nullTerminated, const P<ICharEncoding>& encoding, StorageMode mode) {
    initialise(data, byteLength, charLength, nullTerminated, encoding, mode);
}

// The count is read as it stands, so one not yet known stays -1 and is not computed for the copy.
// The false flag has no effect, because copy mode adds a terminator and sets m_nullTerminated
// itself.
CString::CString(CopyOf, const CString& other) {
    initialise(other.m_data, other.m_byteLength, other.m_charLength.load(std::memory_order_relaxed),
               false, other.m_encoding, StorageMode::copy);
}

CString::CString(const IString& source, const P<ICharEncoding>& encoding) {
    // On success the fields are complete. A false result leaves them untouched; it also comes back
    // when source and target share one encoding, and that text is then re-encoded character by
    // character.
    if (convertBetweenUnicodeForms(source, encoding)) {
        return;
    }
    // Measure first, then allocate once and encode.
    std::int32_t total = 0;
    std::int32_t chars = 0;
    CharCursor measure = CharCursor::over(source);
    while (measure.read()) {
        const std::int32_t size =
            encoding->getEncodedSize(static_cast<std::int32_t>(measure.current()));
        // A character without an encoded size adds no bytes, so it is left out of the count too,
        // and m_charLength agrees with what is written.
        if (size > 0) {
            total += size;
            ++chars;
        }
    }
    // The terminator gets room beyond total and is not part of m_byteLength. For "aé" going from
    // UTF-32 to UTF-8 the sizes are 1 and 2: total is 3, chars is 2, and the buffer has 4 bytes
    // with the terminator at offset 3.
    const std::int32_t terminator = encoding->getEncodedSize(0);
    auto* buffer = new Byte[total + terminator];
    std::int32_t at = 0;
    CharCursor write = CharCursor::over(source);
    while (write.read()) {
        // The limit passed is total, not the full buffer size, so the terminator's room lies
        // outside it. at carries the write offset from one character to the next.
        at = encoding->encode(static_cast<std::int32_t>(write.current()), buffer, total, at);
    }
    encoding->encode(0, buffer, total + terminator, total);
    m_data = buffer;
    m_byteLength = total;
    m_nullTerminated = true;
    m_ownsData = true;
    m_encoding = encoding;
    m_charLength = chars;
}

bool CString::convertBetweenUnicodeForms(const IString& source, const P<ICharEncoding>& encoding) {
    // The most frequent conversions run through the converters on plain buffers, which decode
    // and encode inline; they drop what the target cannot hold, as the general path does.
    const std::uint32_t from = source.getEncodingTag();
    const std::uint32_t to = encoding->getTag();
    std::int32_t bytes = 0;
    if (from == kTagUTF8 && to == kTagUTF16) {
        const char16_t* units = convertUTF8ToUTF16(static_cast<const char*>(source.getData()),
                                                   source.getByteLength(), &bytes);
        m_data = reinterpret_cast<const Byte*>(units);
        // The converter reports bytes, not characters, so the count is left for charLength to make
        // when it is asked for.
        m_charLength = -1;
    } else if (from == kTagUTF16 && to == kTagUTF8) {
        const char* text = convertUTF16ToUTF8(static_cast<const char16_t*>(source.getData()),
                                              source.getByteLength(), &bytes);
        m_data = reinterpret_cast<const Byte*>(text);
        m_charLength = source.getLength();
    } else {
        return false;
    }
    m_byteLength = bytes;
    m_nullTerminated = true;
    m_ownsData = true;
    m_encoding = encoding;
    return true;
}

void CString::initialise(const void* data, std::int32_t byteLength, std::int32_t charLength,
                         bool nullTerminated, const P<ICharEncoding>& encoding, StorageMode mode) {
    const auto* bytes = static_cast<const Byte*>(data);
    if (byteLength < 0) {
        // Null data of unknown length counts as zero bytes instead of being measured; in copy mode
        // that gives an empty, terminated text.
        byteLength = bytes ? encoding->getTerminatedLength(bytes) : 0;
    }
    if (mode == StorageMode::adopt || mode == StorageMode::reference) {
        m_data = bytes;
        m_ownsData = mode == StorageMode::adopt;
        m_nullTerminated = nullTerminated;
    } else {
        const std::int32_t terminator = encoding->getEncodedSize(0);
        auto* buffer = new Byte[byteLength + terminator];
        // Also keeps a null pointer away from memcpy, which does not permit one even for zero
        // bytes.
        if (byteLength > 0) {
            std::memcpy(buffer, bytes, static_cast<std::size_t>(byteLength));
        }
        // Written at offset byteLength, right behind the text: 4 bytes of UTF-16 need a 6-byte
        // buffer with the terminator at offset 4.
        encoding->encode(0, buffer, byteLength + terminator, byteLength);
        m_data = buffer;
        m_ownsData = true;
        m_nullTerminated = true;
    }
    m_byteLength = byteLength;
    m_encoding = encoding;
    m_charLength = charLength >= 0 ? charLength : -1;
}

CString::~CString() {
    // Copied, converted and adopted buffers are owned. Referenced bytes, those of a slice among
    // them, are left to whoever holds them.
    if (m_ownsData) {
        delete[] m_data;
    }
}

bool CString::isNull() const {
    return false;
}
std::uint32_t CString::getEncodingTag() const {
    return m_encoding->getTag();
}
bool CString::hasEncoding(std::uint32_t tag) const {
    return m_encoding->getTag() == tag;
}
P<ICharEncoding> CString::getEncoding() const {
    return m_encoding;
}
std::int32_t CString::charLength() const {
    // Relaxed order is enough, because the count publishes no other data and the fields it is
    // computed from are fixed at construction.
    std::int32_t count = m_charLength.load(std::memory_order_relaxed);
    if (count < 0) {
        // Threads that ask together count alike; the text never changes.
        count = m_encoding->countChars(m_data, m_byteLength, 0);
        m_charLength.store(count, std::memory_order_relaxed);
    }
    return count;
}
std::int32_t CString::getLength() const {
    return charLength();
}
bool CString::isEmpty() const {
    if (m_byteLength == 0) {
        return true;
    }
    // Read directly, because charLength would count the whole text if the count were unknown. The
    // partial count below is not stored, as it covers at most 16 bytes.
    const std::int32_t count = m_charLength.load(std::memory_order_relaxed);
    if (count >= 0) {
        return count == 0;
    }
    // A character that decodes in the first bytes makes the text non-empty; only a text that
    // starts with bytes that do not decode is counted whole.
    return m_encoding->countChars(m_data, std::min(m_byteLength, kEmptyTestBytes), 0) == 0 &&
           charLength() == 0;
}
bool CString::isNullTerminated() const {
    return m_nullTerminated;
}
const void* CString::getData() const {
    return m_data;
}
std::int32_t CString::getByteLength() const {
    return m_byteLength;
}

P<IString> CString::toNullTerminated() const {
    if (m_nullTerminated) {
        return P<IString>(const_cast<CString*>(this));
    }
    return newObject<CString>(CopyOf{}, *this);
}

// Storage classes.

CUTF8String::CUTF8String(const char* data, std::int32_t byteLength, std::int32_t charLength,
                         StorageMode mode)
    : CString(data, byteLength, charLength, byteLength < 0, encodingOfTag(kTagUTF8), mode) {}
CUTF8String::CUTF8String(const IString& source) : CString(source, encodingOfTag(kTagUTF8)) {}

// As in the other storage classes, the terminator flag follows from the length: a negative one
// says that the data ends in a terminator. A given length makes no such claim, which matters only
// for adopted and referenced bytes.
CWCharString::CWCharString(const char16_t* data, std::int32_t byteLength, std::int32_t charLength,
                           StorageMode mode)
    : CString(data, byteLength, charLength, byteLength < 0, encodingOfTag(kTagUTF16), mode) {}
CWCharString::CWCharString(const IString& source) : CString(source, encodingOfTag(kTagUTF16)) {}

CUTF16String::CUTF16String(const void* data, std::int32_t byteLength, std::int32_t charLength,
                           StorageMode mode)
    : CString(data, byteLength, charLength, byteLength < 0, encodingOfTag(kTagUTF16), mode) {}
CUTF16String::CUTF16String(const IString& source) : CString(source, encodingOfTag(kTagUTF16)) {}

// Units become bytes here: 3 units give 12 bytes and 3 characters. A negative count is passed on
// as -1 and not multiplied. The product must fit 32 bits, so 536870911 units are the most.
CUTF32String::CUTF32String(const std::uint32_t* data, std::int32_t unitCount, StorageMode mode)
    : CString(data, unitCount < 0 ? -1 : 4 * unitCount, unitCount, unitCount < 0,
              encodingOfTag(kTagUTF32), mode) {}
CUTF32String::CUTF32String(const IString& source) : CString(source, encodingOfTag(kTagUTF32)) {}

CCPString::CCPString(const char* data, std::int32_t byteLength, std::int32_t charLength,
                     StorageMode mode)
    : CString(data, byteLength, charLength, byteLength < 0, encodingOfTag(kTagCodePage), mode) {}
CCPString::CCPString(const IString& source) : CString(source, encodingOfTag(kTagCodePage)) {}

CLatin1String::CLatin1String(const char* data, std::int32_t length, StorageMode mode)
    : CString(data, length, length, length < 0, encodingOfTag(kTagLatin1), mode) {}
CLatin1String::CLatin1String(const IString& source) : CString(source, encodingOfTag(kTagLatin1)) {}

// Slices.

CStringSlice::CStringSlice(const IString& source, StringPosition start, StringPosition end)
    : CString(static_cast<const Byte*>(source.getData()) + start.byteOffset,
              end.byteOffset - start.byteOffset, end.charIndex - start.charIndex, false,
              source.getEncoding(), StorageMode::reference),
      m_source(&source) {}

// m_source is released before ~CString runs. That destructor finds m_ownsData false and does not
// touch the viewed bytes.
CStringSlice::~CStringSlice() = default;

// The shared empty and null strings.

namespace {

template <class C>
void createNull(P<IString>& out) {
    out = newObject<C>();
}

void createEmpty(P<IString>& out) {
    // Static storage lets the string reference the array for the rest of the program instead of
    // copying it.
    static constexpr char kEmpty[1] = {};
    out = newObject<CUTF8String>(kEmpty, -1, 0, StorageMode::reference);
}

template <void (*Create)(P<IString>&)>
P<IString>& singleton() {
    // Each Create has its own instantiation and so its own key, whose address identifies the
    // object to the registry. Two getters with the same Create would share one string.
    static std::uint32_t key = 0;
    const P<CGlobalObjFactory> registry = CGlobalObjFactory::instance();
    return registry->get<IString>(&key, Create);
}

}  // namespace

P<IString>& getEmptyString() {
    return singleton<&createEmpty>();
}
P<IString>& getNullString() {
    return singleton<&createNull<TNullString<unsigned char, CUTF8String>>>();
}
P<IString>& getNullCPString() {
    return singleton<&createNull<TNullString<unsigned char, CCPString>>>();
}
P<IString>& getNullUTF16String() {
    return singleton<&createNull<TNullString<char16_t, CWCharString>>>();
}
// Has the same encoding tag as getNullUTF16String but is a separate object of class CUTF16String.
P<IString>& getNullUTF16ByteString() {
    return singleton<&createNull<TNullString<unsigned char, CUTF16String>>>();
}
P<IString>& getNullUTF32String() {
    return singleton<&createNull<TNullString<std::uint32_t, CUTF32String>>>();
}
P<IString>& getNullLatin1String() {
    return singleton<&createNull<TNullString<char, CLatin1String>>>();
}

}  // namespace vanto
