/*
 * Implements the text handle as one counted pointer that is not null: a missing object is replaced
 * by a shared null text. Constructors and factories either take over the reference of a new object
 * or add one to a shared object, and the destructor drops it. Conversions, comparison, joining and
 * slicing are passed to the string object, and new texts come back in handles of their own. As
 * string objects are immutable, changing a handle means pointing it at another object.
 */
#include "vanto/core/String.h"

#include <ostream>

#include "vanto/core/CString.h"
#include "vanto/core/StringUnits.h"

namespace vanto {
namespace {

// The shared strings, cached for the handle's hot paths. Each cache holds its own reference,
// so the object stays valid after the registry was torn down.
template <P<IString>& (*Getter)()>
IString* shared() {
    // Each getter has its own static, filled on the first call. The pointer returned is borrowed,
    // so a caller that keeps it must add a reference.
    static const P<IString> cached = Getter();
    return cached.get();
}

// Adds the reference that a handle will own and later release. The object must not be null.
IString* retained(IString* object) {
    object->addRef();
    return object;
}

String handleOf(IString* object) {
    return String(object);
}

template <class C, class... Args>
String make(Args&&... args) {
    // The temporary pointer selects the moving constructor, which detaches the object's reference
    // instead of adding another.
    return String(P<IString>(newObject<C>(std::forward<Args>(args)...)));
}

// The to- and as-conversions: share when the string already has the encoding (and, for the
// to-forms, a terminator), give the encoding's null string for a null text, else convert.
template <class C, P<IString>& (*NullGetter)()>
String convert(IString* s, std::uint32_t tag, bool terminated) {
    // The encoding is tested first, so a null text that already has the wanted encoding is handled
    // here and does not reach the null test below.
    if (s->hasEncoding(tag)) {
        return (!terminated || s->isNullTerminated()) ? handleOf(s) : String(s->toNullTerminated());
    }
    // Handing out a null string keeps an absent text distinct from an empty one across the
    // conversion.
    if (s->isNull()) {
        return handleOf(shared<NullGetter>());
    }
    return make<C>(*s);
}

// The characters of a UTF-16 string copied up to its first zero unit.
String copyUpToZero(const String& utf16) {
    // The length -1 stops the copy at the terminator, so units a, b, 0, c give "ab". The text
    // passed in must therefore be terminated.
    return make<CWCharString>(static_cast<const char16_t*>(utf16->getData()), -1, -1,
                              StorageMode::copy);
}

}  // namespace

String::String() : m_string(retained(shared<&getEmptyString>())) {}
String::String(const Null&) : m_string(retained(shared<&getNullString>())) {}

// The object only refers to the characters, so they must stay in place and unchanged for as long
// as a handle shares it.
String::String(const char* codePageText)
    : m_string(codePageText
                   ? newObject<CCPString>(codePageText, -1, -1, StorageMode::reference).detach()
                   : retained(shared<&getNullString>())) {}

String::String(const char16_t* utf16Text)
    : m_string(utf16Text
                   ? newObject<CWCharString>(utf16Text, -1, -1, StorageMode::reference).detach()
                   : retained(shared<&getNullUTF16String>())) {}

// Delegating to the null constructor gives the handle a valid object first, because the
// assignments below release the one it holds.
String::String(const wchar_t* wideText) : String(null) {
    static_assert(sizeof(wchar_t) == 4, "wide text of the C library is UTF-32 here");
    if (!wideText) {
        *this = handleOf(shared<&getNullUTF16String>());
        return;
    }
    // A stack object that refers to the caller's text is enough, as the conversion below makes a
    // separate UTF-16 string from it.
    const CUTF32String wide(reinterpret_cast<const std::uint32_t*>(wideText), -1,
                            StorageMode::reference);
    *this = make<CWCharString>(static_cast<const IString&>(wide));
}

String::String(const char* codePageText, std::int32_t byteLength)
    : String(codePageText ? make<CCPString>(codePageText, byteLength, -1, StorageMode::copy)
                          : handleOf(shared<&getNullCPString>())) {}

// The string object counts bytes, so 3 units become 6, while a negative count stays -1 and means
// up to the terminator. The doubled value must fit 32 bits, which allows 1073741823 units at most.
String::String(const char16_t* utf16Text, std::int32_t unitCount)
    : String(utf16Text ? make<CWCharString>(utf16Text, unitCount < 0 ? -1 : 2 * unitCount, -1,
                                            StorageMode::copy)
                       : handleOf(shared<&getNullUTF16String>())) {}

String String::copyOf(const char* codePageText) {
    return String(codePageText, -1);
}
String String::copyOf(const char16_t* utf16Text) {
    return String(utf16Text, -1);
}

String String::copyOf(const std::uint32_t* utf32Text) {
    return fromUTF32(utf32Text, -1);
}

String String::fromLatin1(const char* text, std::int32_t byteLength) {
    return text ? make<CLatin1String>(text, byteLength, StorageMode::copy)
                : handleOf(shared<&getNullLatin1String>());
}

String String::fromUTF8Bytes(const char* text, std::int32_t byteLength) {
    return text ? make<CUTF8String>(text, byteLength, -1, StorageMode::copy)
                : handleOf(shared<&getNullString>());
}

// The length comes from the view, so no terminator is needed; it must fit a signed 32-bit number.
String String::fromUTF8Bytes(std::string_view text) {
    return make<CUTF8String>(text.data(), static_cast<std::int32_t>(text.size()), -1,
                             StorageMode::copy);
}

String String::fromUTF32(const std::uint32_t* text, std::int32_t unitCount) {
    return text ? make<CUTF32String>(text, unitCount, StorageMode::copy)
                : handleOf(shared<&getNullUTF32String>());
}

String String::fromUTF16Bytes(const void* bytes, std::int32_t byteLength) {
    return bytes ? make<CUTF16String>(bytes, byteLength, -1, StorageMode::copy)
                 : handleOf(shared<&getNullUTF16ByteString>());
}

String String::fromUTF16(const void* bytes, std::int32_t byteLength) {
    if (!bytes) {
        return make<CWCharString>(u"", -1, -1, StorageMode::copy);
    }
    // The to-form is needed here, not the as-form: the copy searches for a terminator, which only
    // the to-form guarantees.
    return copyUpToZero(fromUTF16Bytes(bytes, byteLength).toUTF16());
}

String String::fromUTF8(const char* text, std::int32_t byteLength) {
    if (!text) {
        return make<CWCharString>(u"", -1, -1, StorageMode::copy);
    }
    return copyUpToZero(fromUTF8Bytes(text, byteLength).toUTF16());
}

String String::adoptCodePage(char* text) {
    return make<CCPString>(text, -1, -1, StorageMode::adopt);
}

String String::adoptUTF16(char16_t* text) {
    return make<CWCharString>(text, -1, -1, StorageMode::adopt);
}

String String::adoptUTF8(char* text, std::int32_t byteLength) {
    return make<CUTF8String>(text, byteLength, -1, StorageMode::adopt);
}

// The count must not be negative: -1 would be doubled to -2 and no longer mean up to the
// terminator. The buffer must outlive the strings that share it.
String String::refUTF16(const char16_t* units, std::int32_t unitCount) {
    // The characters are counted, so a surrogate pair is one character.
    return make<CWCharString>(units, 2 * unitCount, -1, StorageMode::reference);
}

String::String(P<IString>&& object)
    : m_string(object ? object.detach() : retained(shared<&getNullString>())) {}
// Adds a reference and leaves the caller's own untouched. A new object, whose first reference
// needs an owner, belongs in the moving form above.
String::String(IString* object) : m_string(retained(object ? object : shared<&getNullString>())) {}
String::String(const P<IString>& object) : String(object.get()) {}
String::String(const String& other) : m_string(retained(other.m_string)) {}
// Moving shares the object instead of taking it, so the source keeps its text and its pointer
// never becomes null.
String::String(String&& other) noexcept : m_string(retained(other.m_string)) {}
String::~String() {
    m_string->release();
}

String& String::operator=(const String& other) {
    return assign(other.m_string);
}
String& String::operator=(String&& other) noexcept {
    return assign(other.m_string);
}

// Takes over the pointer's reference. The old object is released last, when the handle already
// refers to the new one.
String& String::operator=(P<IString>&& object) {
    IString* old = m_string;
    m_string = object ? object.detach() : retained(shared<&getNullString>());
    old->release();
    return *this;
}

// The new reference is taken before the old one is dropped. Assigning a handle its own object with
// count 1 goes to 2 and back to 1; the reverse order would reach 0 and destroy the object still in
// use.
String& String::assign(IString* object) {
    IString* old = m_string;
    m_string = retained(object ? object : shared<&getNullString>());
    old->release();
    return *this;
}

String String::toUTF16() const {
    return convert<CWCharString, &getNullUTF16String>(m_string, kTagUTF16, true);
}
String String::toUTF8() const {
    return convert<CUTF8String, &getNullString>(m_string, kTagUTF8, true);
}
String String::toCodePage() const {
    return convert<CCPString, &getNullCPString>(m_string, kTagCodePage, true);
}
String String::toLatin1() const {
    return convert<CLatin1String, &getNullLatin1String>(m_string, kTagLatin1, true);
}
// The tag is the same as for toUTF16, so a terminated string with that encoding is shared whatever
// its class; a CUTF16String is made only from other encodings.
String String::toUTF16Bytes() const {
    return convert<CUTF16String, &getNullUTF16ByteString>(m_string, kTagUTF16, true);
}
String String::asUTF16() const {
    return convert<CWCharString, &getNullUTF16String>(m_string, kTagUTF16, false);
}
String String::asUTF8() const {
    return convert<CUTF8String, &getNullString>(m_string, kTagUTF8, false);
}
String String::asCodePage() const {
    return convert<CCPString, &getNullCPString>(m_string, kTagCodePage, false);
}
String String::asLatin1() const {
    return convert<CLatin1String, &getNullLatin1String>(m_string, kTagLatin1, false);
}
String String::asUTF16Bytes() const {
    return convert<CUTF16String, &getNullUTF16ByteString>(m_string, kTagUTF16, false);
}
String String::asUTF32() const {
    return convert<CUTF32String, &getNullUTF32String>(m_string, kTagUTF32, false);
}
String String::toNullTerminated() const {
    return String(m_string->toNullTerminated());
}

std::string String::toStdString() const {
    // ASCII text held as UTF-16 is its own UTF-8, unit by unit; any other is converted.
    if (m_string->getEncodingTag() == kTagUTF16 && m_string->getByteLength() % 2 == 0) {
        const auto* units = static_cast<const unsigned char*>(m_string->getData());
        const std::size_t count = static_cast<std::size_t>(m_string->getByteLength()) / 2;
        std::string ascii(count, '\0');
        std::size_t i = 0;
        // Both bytes of a unit are tested, low byte first. The bytes 41 00 give "A", while E9 00
        // ends the loop because that character takes two bytes in UTF-8.
        for (; i < count && units[2 * i] < 0x80 && units[2 * i + 1] == 0; ++i) {
            ascii[i] = static_cast<char>(units[2 * i]);
        }
        // A single unit outside ASCII discards the partial copy and the whole text is converted
        // below. With a count of 0 this returns the empty string at once.
        if (i == count) {
            return ascii;
        }
    }
    // The local handle keeps the converted object alive during the copy. The length is passed
    // because the as-form does not guarantee a terminator.
    const String utf8 = asUTF8();
    return std::string(static_cast<const char*>(utf8->getData()),
                       static_cast<std::size_t>(utf8->getByteLength()));
}

std::u16string String::toStdU16String() const {
    // Declared outside the call so that it lives until the units have been copied into the result.
    String utf16;
    return std::u16string(utf16Units(*this, utf16));
}

String String::replaceAll(const String& pattern, const String& replacement) const {
    return String(m_string->replaceAll(*pattern, *replacement));
}

String String::replaceAll(const char* latin1Pattern, const char* latin1Replacement) const {
    return String(m_string->replaceAll(latin1Pattern, latin1Replacement));
}

String String::substring(std::int32_t begin, std::int32_t end) const {
    return String(m_string->slice(begin, end));
}

String String::toLowerCase() const {
    return String(m_string->toLowerCase());
}
String String::toUpperCase() const {
    return String(m_string->toUpperCase());
}

// The joined text is a separate value, and only this handle is pointed at it; other handles that
// share the old object keep their text.
String& String::operator+=(const String& other) {
    return *this = *this + other;
}
String& String::operator+=(const char16_t* utf16Text) {
    return *this = *this + utf16Text;
}
String& String::operator+=(const char* latin1Text) {
    return *this = *this + latin1Text;
}

bool String::operator==(const String& other) const {
    return m_string->equals(*other.m_string, 0, -1);
}

// A null pointer is compared as the empty text, so it also equals the null text.
bool String::operator==(const char* latin1Text) const {
    return m_string->equals(latin1Text ? latin1Text : "", 0, -1);
}

std::strong_ordering String::operator<=>(const String& other) const {
    // Only the sign of the result counts: -7 gives less, 0 equal and 7 greater.
    const std::int32_t order = m_string->compare(*other.m_string, 0, -1);
    return order < 0 ? std::strong_ordering::less
                     : (order > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

String operator+(const String& left, const String& right) {
    return String(left->append(*right));
}
String operator+(const String& left, const char16_t* utf16Text) {
    return String(left->append(utf16Text ? utf16Text : u""));
}
// The bytes are read as Latin-1, whereas wrapping them in a String first would read them as
// Windows-1252: 0x80 is a control character in the former and the euro sign in the latter. A null
// pointer adds nothing.
String operator+(const String& left, const char* latin1Text) {
    return String(left->append(latin1Text ? latin1Text : ""));
}
// Prepending to the right-hand text keeps the left one Latin-1, without first making a code-page
// string of it.
String operator+(const char* latin1Text, const String& right) {
    return String(right->prepend(latin1Text ? latin1Text : ""));
}

// The text goes out as UTF-8 through the standard string operator, so a field width set on the
// stream counts bytes, not characters.
std::ostream& operator<<(std::ostream& out, const String& text) {
    return out << text.toStdString();
}

}  // namespace vanto
