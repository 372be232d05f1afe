/*
 * Turns numbers, durations and string lists into wx strings and arrays, and texts back into
 * numbers. Decimal output goes through the C library, so its locale decides the separator and the
 * code puts a point in its place afterwards. Numbers read back go to the framework's parser, whose
 * failures become the caller's default.
 */
#include "wxutil/ValueFormatting.h"

#include <clocale>
#include <cstring>
#include <exception>

#include <wx/tokenzr.h>

#include "vanto/core/BoxedValues.h"
#include "wxutil/WxText.h"

namespace wxutil {

wxString formatInteger(int value) {
    return wxString::Format("%d", value);
}

wxString localeDecimalPoint() {
    const std::lconv* conventions = std::localeconv();
    if (conventions == nullptr || conventions->decimal_point == nullptr ||
        *conventions->decimal_point == '\0') {
        return ".";
    }
    return wxString(conventions->decimal_point);
}

wxString formatDecimalPoint(double value) {
    wxString text;
    try {
        text = wxString::Format("%f", value);
        // %f writes no thousands separators, so these replacements can touch only the decimal
        // separator; in a comma locale 1.5 comes out as "1,500000" and becomes "1.500000".
        text.Replace(localeDecimalPoint(), ".");
        text.Replace(",", ".");
    } catch (...) {
        text.clear();
    }
    return text;
}

double parseDouble(const wxString& text, double defaultValue) {
    if (text.empty()) {
        return defaultValue;
    }
    try {
        return vanto::CDouble::parse(fromWxString(text));
    } catch (...) {
        return defaultValue;
    }
}

wxString formatDuration(int seconds, bool withHours) {
    // With 3725 seconds, s is 5 and m is 62: withHours gives "01:02:05", without it the minutes
    // run on as "62:05".
    const int s = seconds % 60;
    const int m = (seconds - s) / 60;
    int minutes = 0;
    int hours = 0;
    if (m > 0) {
        minutes = withHours ? m % 60 : m;
        hours = withHours ? (m / 60) % 60 : 0;
    }
    wxString text = wxString::Format("%02d:%02d", minutes, s);
    if (hours > 0) {
        text = wxString::Format("%02d:", hours) + text;
    }
    return text;
}

wxString buildWildcardList(const wxArrayString& extensions) {
    wxString list;
    for (const wxString& extension : extensions) {
        if (!list.empty()) {
            list += ";";
        }
        list += "*" + extension;
    }
    return list;
}

void splitToArray(const wxString& text, wxArrayString& out, const wxString& delimiters) {
    out.clear();
    // In the tokenizer's default mode, blank-only delimiters skip empty tokens, while others such
    // as "," keep those between two delimiters.
    wxStringTokenizer tokens(text, delimiters);
    while (tokens.HasMoreTokens()) {
        out.push_back(tokens.GetNextToken());
    }
}

void multiStringToArray(const wchar_t* list, wxArrayString& out) {
    out.clear();
    if (list == nullptr) {
        return;
    }
    // Each step jumps over the entry and its terminator, so the loop stops at the empty string
    // that ends the list.
    for (const wchar_t* entry = list; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        out.push_back(wxString(entry));
    }
}

char* toUtf8Buffer(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    char* buffer = new char[utf8.length() + 1];
    std::memcpy(buffer, utf8.data(), utf8.length());
    buffer[utf8.length()] = '\0';
    return buffer;
}

wxWindow* findTopLevelParent(wxWindow* window) {
    while (window != nullptr && !window->IsTopLevel()) {
        window = window->GetParent();
    }
    return window;
}

}  // namespace wxutil
