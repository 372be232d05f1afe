/*
 * Lists the plain files of a folder in a fixed order and decides which names belong to a
 * DVD-Video. The check and the disc use two separate rules, parseDvdFileName and
 * isDvdVideoDiscName, which accept different names; both read their numbers with scanNumber, but
 * only the first checks a range. Case is folded for ASCII letters alone, in sorting as in
 * comparing, so the order does not depend on the locale. The functions share no state.
 */
#include "kelvad/taskpages/VideoTSFolderFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "vanto/core/String.h"

namespace {

char16_t upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The sizes are compared first because std::equal reads as many characters of b as a has.
bool equalsIgnoringCase(const std::u16string& a, const std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return upper(x) == upper(y); });
}

// The kind of an extension compared without case: 0 IFO, 1 VOB, 2 BUP, -1 none.
int kindOf(const std::u16string& extension) {
    if (equalsIgnoringCase(extension, u"IFO")) {
        return 0;
    }
    if (equalsIgnoringCase(extension, u"VOB")) {
        return 1;
    }
    if (equalsIgnoringCase(extension, u"BUP")) {
        return 2;
    }
    return -1;
}

// A decimal number of at most width digits at position (leading blanks skipped, as a
// formatted scan does); the position moves past it. False without a digit.
bool scanNumber(const std::u16string& text, std::size_t& position, std::size_t width, int& value) {
    // Blanks do not count towards the width, so "VTS_ 1_0.IFO" also reads as title set 1.
    while (position < text.size() && (text[position] == u' ' || text[position] == u'\t')) {
        ++position;
    }
    std::size_t digits = 0;
    value = 0;
    // Stops at the width and leaves further digits to the caller: in "VTS_123_1.VOB" the title set
    // reads 12, the caller then meets "3" where it needs "_" and rejects the name.
    while (position < text.size() && digits < width && isDigit(text[position])) {
        value = value * 10 + (text[position] - u'0');
        ++position;
        ++digits;
    }
    return digits > 0;
}

}  // namespace

bool lessIgnoringCase(const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return upper(x) < upper(y); });
}

std::u16string upperCaseName(const std::u16string& name) {
    std::u16string result = name;
    std::transform(result.begin(), result.end(), result.begin(), upper);
    return result;
}

std::vector<SFolderFile> listFolderFiles(const std::u16string& folder) {
    std::vector<SFolderFile> files;
    if (folder.empty()) {
        return files;
    }
    const std::filesystem::path path(vanto::String::copyOf(folder.c_str()).toUTF8().toStdString());
    std::error_code error;
    // With the error code a folder that cannot be opened gives an empty list here instead of an
    // exception.
    std::filesystem::directory_iterator entries(path, error);
    if (error) {
        return files;
    }
    for (const std::filesystem::directory_entry& entry : entries) {
        std::error_code kindError;
        // The test follows links, so a link to a folder is skipped as well. If it fails, it yields
        // false and the entry stays in the list.
        if (entry.is_directory(kindError)) {
            continue;
        }
        SFolderFile file;
        file.name =
            vanto::String::fromUTF8(entry.path().filename().string().c_str()).toStdU16String();
        std::error_code sizeError;
        const std::uintmax_t size = entry.file_size(sizeError);
        // A file without a readable size is still listed, so the check can meet it and report that
        // it cannot be opened.
        file.size = sizeError ? -1 : static_cast<std::int64_t>(size);
        files.push_back(std::move(file));
    }
    std::stable_sort(files.begin(), files.end(), [](const SFolderFile& a, const SFolderFile& b) {
        return lessIgnoringCase(a.name, b.name);
    });
    return files;
}

bool parseDvdFileName(const std::u16string& name, int* kind, int* titleSet, int* part) {
    constexpr std::u16string_view kVideoTs = u"VIDEO_TS.";
    int k = -1;
    int set = 0;
    int p = 0;
    if (name.size() >= kVideoTs.size() &&
        equalsIgnoringCase(name.substr(0, kVideoTs.size()), kVideoTs)) {
        // The whole rest is the extension.
        k = kindOf(name.substr(kVideoTs.size()));
    } else {
        // This prefix is compared with case, unlike "VIDEO_TS." above. A name shorter than four
        // characters just compares unequal.
        if (name.compare(0, 4, u"VTS_") != 0) {
            return false;
        }
        std::size_t position = 4;
        if (!scanNumber(name, position, 2, set) || position >= name.size() ||
            name[position] != u'_') {
            return false;
        }
        ++position;
        if (!scanNumber(name, position, 1, p) || position >= name.size() ||
            name[position] != u'.') {
            return false;
        }
        ++position;
        // Only the first three characters of the extension are read.
        std::size_t end = position;
        // For "VTS_01_1.VOBX" position is 9 and end stops at 12, so "VOB" is compared and the name
        // counts as a VOB. A blank ends the extension early.
        while (end < name.size() && end - position < 3 && name[end] != u' ' && name[end] != u'\t') {
            ++end;
        }
        // Title set 0 is refused here because it stands for the VIDEO_TS files: "VTS_00_0.IFO" is
        // no match.
        if (end == position || set < 1 || set > 99 || p < 0 || p > 9) {
            return false;
        }
        k = kindOf(name.substr(position, end - position));
    }
    // The outputs are written only after this test, so a rejected name leaves the caller's
    // variables as they were.
    if (k < 0) {
        return false;
    }
    if (kind != nullptr) {
        *kind = k;
    }
    if (titleSet != nullptr) {
        *titleSet = set;
    }
    if (part != nullptr) {
        *part = p;
    }
    return true;
}

// Compares with upper-case texts only, so the caller has to pass the name through upperCaseName
// first.
bool isDvdVideoDiscName(const std::u16string& upperName) {
    const std::size_t dot = upperName.rfind(u'.');
    if (dot == std::u16string::npos) {
        return false;
    }
    // The split is at the last dot and the end of the base is not checked, so "VTS_01_12.VOB" and
    // "VTS_01_1.OLD.VOB" match here while parseDvdFileName rejects both.
    const std::u16string base = upperName.substr(0, dot);
    const std::u16string extension = upperName.substr(dot + 1);
    if (extension != u"IFO" && extension != u"VOB" && extension != u"BUP") {
        return false;
    }
    if (base == u"VIDEO_TS") {
        return true;
    }
    if (base.compare(0, 4, u"VTS_") != 0) {
        return false;
    }
    std::size_t position = 4;
    int value = 0;
    // The length is tested before the character is read, and the increment in the same expression
    // puts position on the part's digit for the second scan.
    return scanNumber(base, position, 2, value) && position < base.size() &&
           base[position++] == u'_' && scanNumber(base, position, 1, value);
}
