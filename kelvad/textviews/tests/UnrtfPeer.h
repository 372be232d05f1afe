#pragma once
// unrtf as the peer of our RTF reader: the text it gives for an RTF document, and the two
// things it is known to do otherwise than RTF says, so that a test can still compare:
// - it ignores \uc and drops the word that follows a \u escape, so every escape is handed to
//   it as "{\uc1\uN?}" (the same character in RTF's terms), and raw bytes above 0x7F, which it
//   drops, as \'hh;
// - it writes a tab as blanks to the next multiple of 8 on the line, then a line break.
// Its text output knows no characters outside ASCII; a configuration of our own gives each
// character of the expected text as UTF-8.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "kelvad/support/TextHelpers.h"

namespace textviewstest {

inline std::string utf8Of(const std::u16string& text) {
    return wstringToUtf8(text);
}

// The RTF in the form unrtf reads as RTF means it: \u escapes (with their delimiter and, after
// \uc1, their "?" skip character) in a group of their own, raw high bytes as \'hh.
inline std::string unrtfReadableRtf(const std::string& rtf, bool skipCharacters) {
    const std::regex escape(skipCharacters ? R"(\\u(-?[0-9]+) ?\?)" : R"(\\u(-?[0-9]+) ?)");
    std::string grouped = std::regex_replace(rtf, escape, "{\\uc1\\u$1?}");
    std::string out;
    static const char* const hex = "0123456789abcdef";
    for (const char c : grouped) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            out += "\\'";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// What unrtf writes for a text with tabs.
inline std::u16string unrtfTabs(const std::u16string& text) {
    std::u16string out;
    std::size_t column = 0;
    for (const char16_t c : text) {
        if (c == u'\t') {
            const std::size_t need = 8 - column % 8;
            out.append(need, u' ');
            column += need;
            out += u'\n';
        } else if (c == u'\n') {
            out += c;
            column = 0;
        } else {
            out += c;
            ++column;
        }
    }
    return out;
}

inline std::string trimEnd(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// The body of unrtf's text output for the RTF (its header lines cut off), with the characters
// of expectedText known to it; empty with a note in "error" when it cannot run.
inline std::string unrtfText(const std::string& rtf, const std::u16string& expectedText,
                             std::string& error) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tw-unrtf-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "no temporary folder";
        return {};
    }
    const std::filesystem::path folder(pattern);
    {
        std::ifstream system(TW_UNRTF_TEXT_CONF);
        std::ofstream conf(folder / "text.conf");
        conf << system.rdbuf();
        std::set<char32_t> seen;
        for (const char16_t c : expectedText) {
            if (c >= 0x80 && seen.insert(c).second) {
                conf << static_cast<unsigned>(c) << "\n\t" << utf8Of(std::u16string(1, c)) << "\n";
            }
        }
        std::ofstream(folder / "in.rtf", std::ios::binary) << rtf;
    }
    const std::string command =
        "unrtf -P " + folder.string() + " --text " + (folder / "in.rtf").string() + " 2>&1";
    std::string output;
    if (const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
        pipe) {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0) {
            output.append(buffer, count);
        }
    }
    std::filesystem::remove_all(folder);
    const std::string ruler = "-----------------\n";
    const std::size_t body = output.find(ruler);
    if (body == std::string::npos) {
        error = "unrtf gave no text: " + output;
        return {};
    }
    return output.substr(body + ruler.size());
}

}  // namespace textviewstest
