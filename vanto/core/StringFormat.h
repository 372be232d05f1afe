#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "vanto/core/IString.h"
#include "vanto/core/Object.h"
#include "vanto/core/String.h"
#include "vanto/core/StringTypes.h"

namespace vanto {

// Builds a text from a printf-style format and arguments pushed one at a time, each with its
// own type. The literal text between fields is copied as the walk through the format reaches
// each field; every argument is checked against its field. Integers and texts are formatted
// here; floating-point numbers and plain characters go through the C library with a
// conversion text ("%" and flags) rebuilt from the field (length modifiers are accepted and
// dropped).
//
// A formatter is single-use: construct it with the format, push the arguments in order, take
// toString. Mismatches raise CInvalidArgError; a refused push leaves the formatter as it was.
// An invalid field raises CInvalidArgError from the walk (from the constructor or from the push
// before it), leaving the text up to that field in the result; such a formatter is not used
// further. A formatter belongs to one thread.
class CStringFormat : public CObject {
public:
    explicit CStringFormat(const String& format);
    ~CStringFormat() override;

    CStringFormat(const CStringFormat&) = delete;
    CStringFormat& operator=(const CStringFormat&) = delete;

    // An integer, read as signed or unsigned 64-bit by the flag. Also serves a width or
    // precision given as "*", and fills floating-point and character fields.
    void doInt(std::int64_t value, bool isSigned);
    void doDouble(double value);
    // A character code; codes above 127 are written as a one-character text.
    void doChar(std::uint32_t code);
    void doString(const String& text);
    void doString(const IString& text);

    // Moves to the next field, copying the literal text before it into the result. Called by
    // the constructor and after every value that filled a field.
    void goToNextFormatField();

    // The text built so far. Raises CInvalidObjectStateError while a field, or a width or
    // precision from an argument, still waits for its value; the formatter stays usable.
    String toString() const override;

private:
    enum FieldType : std::int32_t {
        kNone = 0,
        kInteger = 1,
        kFloat = 2,
        kCharacter = 3,
        kText = 4
    };

    void resetField();
    // Reads the field after a "%" at the position; raises for an invalid field.
    void parseField();
    // The conversion text "%" + flags completed with width, precision and the conversion.
    void completeSpecification(char conversion);
    // A buffer of at least the given number of characters; the old contents are not kept.
    void ensureBuffer(std::size_t characters);
    // Formats the value through the C library's wide formatting with the completed
    // conversion text into the buffer.
    template <class T>
    void formatWithCLibrary(T value);
    void appendBuffer();
    // The two "expected integer value" errors while a width or precision from an argument is
    // still pending, and the "argument does not match" error when the field is not of the type.
    void checkPush(FieldType type, const char* method) const;
    [[noreturn]] void throwArgError(const char* text, const char* method) const;

    String m_format;
    StringPosition m_position;
    String m_result;
    std::int32_t m_fieldType = kNone;
    char m_conversion = 0;
    bool m_widthFromArg = false;
    bool m_precisionFromArg = false;
    std::int32_t m_width = -1;
    std::int32_t m_precision = -1;
    bool m_zeroFlag = false;
    bool m_minusFlag = false;
    bool m_hashFlag = false;
    bool m_plusFlag = false;
    bool m_spaceFlag = false;
    std::array<wchar_t, 47> m_specification{};
    std::int32_t m_specificationLength = 1;
    std::unique_ptr<wchar_t[]> m_buffer;
    std::size_t m_bufferCapacity = 0;
};

}  // namespace vanto
