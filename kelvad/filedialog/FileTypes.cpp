/*
 * Translates between the "|" separated filter text and the lists behind it. The builders write a
 * text from engine formats or file types; filterEntries reads a text into entries and moves the
 * default extension's filter to the front, and addFilters feeds those entries to a dialog.
 * buildFormatFilter and findFormatIndex use up the format enumeration as they read it, so a second
 * call needs one that starts again at the first format.
 */
#include "kelvad/filedialog/FileTypes.h"

#include <string>

#include "common/dialog/wx/FileFilterTexts.h"
#include "kelvad/support/AppServices.h"
#include "vanto/core/StringLocalizer.h"

namespace kelvat {

using vanto::String;

String toText(const std::u16string& units) {
    return String(units.data(), static_cast<std::int32_t>(units.size()));
}

String localized(const char16_t* key, const char16_t* english) {
    String text;
    vanto::localizeString(text, String(key), String(english));
    return text;
}

namespace {

// "*" before each extension, joined by ";".
std::u16string patternList(const std::vector<String>& extensions) {
    // {".iso", ".img"} gives "*.iso;*.img", and no extensions give an empty text. The dot has to
    // come with the extension, as none is added here.
    std::u16string patterns;
    for (const String& extension : extensions) {
        if (!patterns.empty()) {
            patterns += u';';
        }
        patterns += u'*';
        patterns += extension.toStdU16String();
    }
    return patterns;
}

// The suite's own formats are described by texts of their own.
struct SOwnFormat {
    const char16_t* identifier;
    const char16_t* key;
    const char16_t* english;
};
constexpr SOwnFormat kOwnFormats[] = {
    {u"fileformat.project.vorx", u"Global.FileType.QuilmontProjectFiles",
     u"Quilmont Project Files"},
    {u"fileformat.discimage.vorx", u"Global.FileType.discimage.vorx", u"Quilmont Disc-Image Files"},
    {u"fileformat.discimage.cuebin", u"Global.FileType.discimage.cuebin", u"CUE/BIN Files"},
    {u"fileformat.discimage.iso", u"Global.FileType.discimage.iso", u"ISO Files"},
};

// A format whose identifier matches the table exactly takes its text from there; another one is
// named by its own name, a space and the localized "Files".
std::u16string describe(const SEngineFileFormat& format) {
    const std::u16string identifier = format.identifier.toStdU16String();
    for (const SOwnFormat& own : kOwnFormats) {
        if (identifier == own.identifier) {
            return expandString(localized(own.key, own.english).toStdU16String(), -1);
        }
    }
    return format.name.toStdU16String() + u" " +
           localized(u"CKelvadApp.Files", u"Files").toStdU16String();
}

}  // namespace

std::vector<SFilterEntry> filterEntries(const String& defaultExtension, const String& filterText) {
    std::vector<SFilterEntry> entries;
    std::optional<std::size_t> defaultEntry;
    // A null or empty default extension leaves the filters in the order of the text.
    const bool withDefault = !defaultExtension.isNull() && !defaultExtension.isEmpty();
    for (auto& filter : common::dialog::wx::parseFilterText(filterText)) {
        if (withDefault) {
            for (const String& extension : filter.extensions) {
                if (common::dialog::wx::sameExtension(extension, defaultExtension)) {
                    // The filter is not appended yet, so the current size is the index it is about
                    // to get. A later match overwrites an earlier one, which makes the last match
                    // win.
                    defaultEntry = entries.size();
                }
            }
        }
        entries.push_back({std::move(filter.description), std::move(filter.extensions)});
    }
    // At index 0 the filter is in front already. With ".iso" and "Text Files|*.txt|ISO
    // Files|*.iso" the index is 1, and the order becomes ISO Files, Text Files.
    if (defaultEntry && *defaultEntry > 0) {
        SFilterEntry first = std::move(entries[*defaultEntry]);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(*defaultEntry));
        entries.insert(entries.begin(), std::move(first));
    }
    return entries;
}

void addFilters(const String& defaultExtension, const String& filterText, IFileDialogEx& sink) {
    for (const SFilterEntry& entry : filterEntries(defaultExtension, filterText)) {
        sink.AddFilter(entry.extensions, entry.name);
    }
}

// In English, one format named "X" with ".x" and the label "All" gives "All|*.x|X Files|*.x|All
// Files|*.*||" when allFormatsFirst is set, and the same text without its first pair otherwise.
String buildFormatFilter(IEngineFileFormats& formats, bool allFormatsFirst,
                         const String& allFormatsLabel) {
    std::u16string result;
    std::u16string allPatterns;
    while (const std::optional<SEngineFileFormat> format = formats.Next()) {
        const std::u16string patterns = patternList(format->extensions);
        if (!patterns.empty()) {
            if (!allPatterns.empty()) {
                allPatterns += u';';
            }
            allPatterns += patterns;
        }
        result += describe(*format) + u"|" + patterns + u"|";
    }
    // Put in front after the loop, because the joined patterns are complete only then.
    if (allFormatsFirst) {
        result = allFormatsLabel.toStdU16String() + u"|" + allPatterns + u"|" + result;
    }
    result += localized(u"Global.Ext.AllFiles", u"All Files").toStdU16String();
    // The first closing bar ends the patterns, the second makes the empty field that ends the
    // text.
    result += u"|*.*||";
    return toText(result);
}

// One type "ISO Files" with ".iso" gives "ISO Files|*.iso||". No "All Files" pair is added here.
String buildFileTypeFilter(const std::vector<SFileType>& types) {
    std::u16string result;
    for (const SFileType& type : types) {
        result += type.description.toStdU16String() + u"|" + patternList(type.extensions) + u"|";
    }
    result += u"|";
    return toText(result);
}

// Counts formats without extensions too, so the index is a place in the enumeration. A match
// returns at once and leaves the later formats unread.
int findFormatIndex(IEngineFileFormats& formats, const String& extension) {
    int index = 0;
    while (const std::optional<SEngineFileFormat> format = formats.Next()) {
        for (const String& known : format->extensions) {
            if (common::dialog::wx::sameExtension(known, extension)) {
                return index;
            }
        }
        ++index;
    }
    return -1;
}

}  // namespace kelvat
