/*
 * Turns a message id and its named values into a class and a finished text. messageText prefers a
 * text carried by the values for two ids and otherwise takes the driver table's text, which
 * formatMessageText scans for "%". At each one parsePlaceholder recognises the placeholder and
 * fillPlaceholder fetches and renders its value. Integer and string lookups share lookUp, which
 * settles the order of the two key spellings. No state is kept between calls.
 */
#include "vorx/engine/MessageCatalog.h"

#include <cstdio>
#include <string>

#include "legacy/writer/DriverMessages.h"

namespace vorx::engine {

namespace {

// The header states the id range as numbers of its own, so a change of the driver table's range
// stops the build here until the header follows.
static_assert(kFirstMessageId == kFirstDriverMessage && kLastMessageId == kLastDriverMessage);

// Width and precision of a placeholder's conversion are at most this many digits: a text from a
// language file cannot ask for a field of millions of characters.
constexpr size_t kMaxConversionDigits = 3;

// Gives each byte the code unit of the same value. The step through unsigned char prevents sign
// extension where char is signed: 0xE9 becomes U+00E9, not U+FFE9.
std::u16string widen(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    return out;
}

bool isNameChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// One placeholder found at a "%": the printf conversion (flags, width, precision and the
// conversion letter, without length modifiers), the value's name and where the placeholder
// ends.
struct Placeholder {
    std::string flagsWidthPrecision;
    char conversion = 0;
    std::string name;
    size_t end = 0;
};

// Reads forward from the "%" and writes *out only once the whole placeholder has matched, so a
// false return leaves it unchanged. "%02d_SESSION%" gives the flags "02", the conversion 'd', the
// name "SESSION" and an end just past the closing "%".
bool parsePlaceholder(std::u16string_view text, size_t percent, Placeholder* out) {
    size_t i = percent + 1;
    std::string flags;
    while (i < text.size() && std::u16string_view(u"-+ #0").find(text[i]) != std::u16string::npos) {
        flags += static_cast<char>(text[i++]);
    }
    const auto digits = [&] {
        size_t count = 0;
        while (i < text.size() && isDigit(text[i])) {
            if (++count > kMaxConversionDigits) {
                return false;
            }
            flags += static_cast<char>(text[i++]);
        }
        return true;
    };
    // No digits at all is accepted as an absent width; a fourth digit rejects the whole
    // placeholder. Leading zeros were already taken as flags and do not count.
    if (!digits()) {
        return false;
    }
    if (i < text.size() && text[i] == u'.') {
        flags += '.';
        ++i;
        if (!digits()) {
            return false;
        }
    }
    // Length modifiers are skipped and not kept: the argument's type is chosen in fillPlaceholder,
    // and a modifier taken from the text could make snprintf read an argument of another size.
    while (i < text.size() &&
           std::u16string_view(u"hlLqjzt").find(text[i]) != std::u16string::npos) {
        ++i;
    }
    char conversion = 0;
    if (i < text.size() &&
        std::u16string_view(u"diouxXcsfFeEgG").find(text[i]) != std::u16string::npos) {
        conversion = static_cast<char>(text[i++]);
    }
    // The conversion may be missing, so "%_DT%" gets here with conversion 0. The underscore is
    // mandatory, which keeps ordinary text such as "50% done" from matching even though " d" reads
    // as a flag and a conversion.
    if (i >= text.size() || text[i] != u'_') {
        return false;
    }
    ++i;
    const size_t nameStart = i;
    while (i < text.size() && isNameChar(text[i])) {
        ++i;
    }
    if (i == nameStart || i >= text.size() || text[i] != u'%') {
        return false;
    }
    out->flagsWidthPrecision = std::move(flags);
    out->conversion = conversion;
    out->name.clear();
    for (size_t k = nameStart; k < i; ++k) {
        out->name += static_cast<char>(text[k]);
    }
    out->end = i + 1;
    return true;
}

// The value's type must fit the conversion: int for "d", unsigned long long for the "ll" forms,
// double for the floating letters. snprintf cuts the result to the buffer, so a width of 600
// yields 511 characters. After an encoding error the buffer is not used.
std::string format(const std::string& flags, const char* conversion, auto value) {
    char buffer[512];
    const std::string pattern = "%" + flags + conversion;
    const int written = std::snprintf(buffer, sizeof buffer, pattern.c_str(), value);
    return written < 0 ? std::string() : std::string(buffer);
}

// The value of one placeholder, or nothing when the message has no value for it.
bool fillPlaceholder(const Placeholder& placeholder, IProperties* values, std::u16string* out) {
    const std::string& flags = placeholder.flagsWidthPrecision;
    const char conversion = placeholder.conversion;
    const std::string_view numeric = "diouxXc";
    const std::string_view floating = "fFeEgG";
    int64_t number = 0;
    std::u16string text;
    // The stored type decides the rendering, tried in the order integer, float, string; the
    // conversion only shapes the result. A later type is reached only when the earlier ones are
    // found under neither key.
    if (messageNumber(values, placeholder.name, &number)) {
        if (conversion != 0 && numeric.find(conversion) != std::string_view::npos) {
            const bool isSigned = conversion == 'd' || conversion == 'i';
            if (conversion == 'c') {
                *out = std::u16string(1, static_cast<char16_t>(number));
            } else if (isSigned) {
                *out = widen(format(flags, "d", static_cast<int32_t>(number)));
            } else {
                // The cast to 32 bits comes before the widening, so a stored -1 shows as ffffffff
                // under "x" and not as sixteen digits. The "ll" then matches the unsigned long
                // long that is passed.
                const std::string letter = std::string("ll") + conversion;
                *out =
                    widen(format(flags, letter.c_str(),
                                 static_cast<unsigned long long>(static_cast<uint32_t>(number))));
            }
        } else if (conversion != 0 && floating.find(conversion) != std::string_view::npos) {
            *out = widen(
                format(flags, std::string(1, conversion).c_str(), static_cast<double>(number)));
        } else {
            // The drive layer stores signed numbers in unsigned values.
            *out = widen(format(flags, "d", static_cast<int32_t>(number)));
        }
        return true;
    }
    float real = 0;
    if (values != nullptr && (values->GetFloat(("%_" + placeholder.name + "%").c_str(), &real) ||
                              values->GetFloat(placeholder.name.c_str(), &real))) {
        // Without a floating conversion the flags are dropped as well and "g" is used, so a stored
        // 1.5 under "%03d_SPEED%" shows as 1.5.
        const bool isFloating =
            conversion != 0 && floating.find(conversion) != std::string_view::npos;
        *out = widen(format(isFloating ? flags : std::string(),
                            isFloating ? std::string(1, conversion).c_str() : "g",
                            static_cast<double>(real)));
        return true;
    }
    if (messageString(values, placeholder.name, &text)) {
        *out = std::move(text);
        return true;
    }
    return false;
}

// Calls get with the drive layer's spelling first and with the plain name only if that fails, so
// "%_DT%" wins over "DT" when both are stored. The key pointers are valid only during the call.
template <class Getter>
bool lookUp(IProperties* values, std::string_view name, Getter get) {
    if (values == nullptr) {
        return false;
    }
    const std::string plain(name);
    const std::string drive = "%_" + plain + "%";
    return get(drive.c_str()) || get(plain.c_str());
}

}  // namespace

int messageLevel(int32_t id) {
    return driverMessageLevel(id);
}

// The level is tested before the sign, so a negative id without a level is none and not an error.
// For the remaining negative ids the sign alone decides.
MessageClass messageClass(int32_t id) {
    const int level = messageLevel(id);
    if (level < 0) {
        return MessageClass::none;
    }
    if (id < 0) {
        return MessageClass::error;
    }
    return level <= 2 && level >= 1 ? MessageClass::info : MessageClass::debug;
}

bool isErrorMessage(int32_t id) {
    return messageClass(id) == MessageClass::error;
}

bool isInfoMessage(int32_t id) {
    return messageClass(id) == MessageClass::info;
}

bool isDebugMessage(int32_t id) {
    return messageClass(id) == MessageClass::debug;
}

std::u16string messageText(int32_t id, IProperties* values) {
    // The text messages carry their text in "MESSAGE".
    std::u16string carried;
    // A carried text is returned as it is, with no placeholder filling, even when it is empty.
    // Without one, these ids fall through to the driver table like the others.
    if ((id == kPlainMessage || id == kHighFrequencyMessage) &&
        messageString(values, "MESSAGE", &carried)) {
        return carried;
    }
    const char* text = driverMessageText(id);
    if (text == nullptr) {
        return {};
    }
    const std::u16string raw = widen(text);
    return values == nullptr ? raw : formatMessageText(raw, values);
}

std::u16string formatMessageText(std::u16string_view text, IProperties* values) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const size_t percent = text.find(u'%', i);
        if (percent == std::u16string_view::npos) {
            break;
        }
        out.append(text.substr(i, percent - i));
        Placeholder placeholder;
        std::u16string value;
        if (values != nullptr && parsePlaceholder(text, percent, &placeholder) &&
            fillPlaceholder(placeholder, values, &value)) {
            // The value goes straight to the output and the scan resumes behind the placeholder,
            // so a "%" inside a value is never taken for another placeholder.
            out += value;
            i = placeholder.end;
        } else {
            // Only the "%" itself is consumed, so a placeholder starting right after it is still
            // found: in "5% %d_X%" the first "%" is copied and the second is parsed afresh.
            out += u'%';
            i = percent + 1;
        }
    }
    if (i < text.size()) {
        out.append(text.substr(i));
    }
    return out;
}

// Both integer types are tried under one key before lookUp moves to the other key. A value read as
// unsigned arrives here non-negative; fillPlaceholder narrows it to 32 bits to get the sign back.
bool messageNumber(IProperties* values, std::string_view name, int64_t* out) {
    return lookUp(values, name, [&](const char* key) {
        uint32_t unsignedValue = 0;
        int32_t signedValue = 0;
        if (values->GetUInt32(key, &unsignedValue)) {
            *out = unsignedValue;
            return true;
        }
        if (values->GetInt32(key, &signedValue)) {
            *out = signedValue;
            return true;
        }
        return false;
    });
}

bool messageString(IProperties* values, std::string_view name, std::u16string* out) {
    return lookUp(values, name, [&](const char* key) {
        IInterface* object = nullptr;
        if (!values->GetInterface(key, &object) || object == nullptr) {
            return false;
        }
        // held takes over the reference in object, so the returns below need no release. An object
        // that is not a string counts as not found, and lookUp goes on to the next key; a string
        // without wide text counts as found and empty.
        const Ref<IInterface> held = Ref<IInterface>::adopt(object);
        const Ref<IString> string = query<IString>(object, kIdString);
        if (!string) {
            return false;
        }
        const char16_t* wide = string->GetWideText();
        *out = wide != nullptr ? std::u16string(wide) : std::u16string();
        return true;
    });
}

}  // namespace vorx::engine
