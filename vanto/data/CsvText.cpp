#include "vanto/data/CsvText.h"

namespace vanto {

std::u16string csvField(const std::u16string& field) {
    if (field.find_first_of(u",\"\r\n") == std::u16string::npos) {
        return field;
    }
    std::u16string quoted = u"\"";
    for (const char16_t c : field) {
        quoted += c;
        if (c == u'"') {
            quoted += u'"';
        }
    }
    return quoted + u"\"";
}

std::u16string csvLine(const std::vector<std::u16string>& fields) {
    std::u16string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += u',';
        }
        line += csvField(fields[i]);
    }
    return line;
}

}  // namespace vanto
