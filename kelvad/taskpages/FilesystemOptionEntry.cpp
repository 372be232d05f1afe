/*
 * Builds the option lists of the file-system page from localised texts and keeps the selection
 * rules between three of them. Entries pair a translated title with a fixed value, so stored
 * values are matched by FindEntry whatever the language. CFilesystemChoices knows only counts and
 * indices: a caller sets the count, selects an index, then calls OnChanged and copies the
 * selections it reports back to its controls. The rules rest on positions: index 0 is the "No ..."
 * entry and index 1 the first real one.
 */
#include "kelvad/taskpages/FilesystemOptionEntry.h"

#include <algorithm>

#include "vanto/core/StringLocalizer.h"

namespace fsoptions {
namespace {

std::u16string text(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english)).toStdU16String();
}

std::u16string replaceAll(std::u16string in, const std::u16string& what,
                          const std::u16string& with) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, or the loop would find a
    // match at every step.
    for (std::size_t at = in.find(what); at != std::u16string::npos;
         at = in.find(what, at + with.size())) {
        in.replace(at, what.size(), with);
    }
    return in;
}

std::u16string decimal(int value, int width) {
    std::u16string digits;
    const bool negative = value < 0;
    // Negating as unsigned keeps the smallest int in range, where -value would overflow.
    unsigned magnitude =
        negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // The loop runs at least once, so 0 gives "0" and not an empty text.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    // The width counts digits only: 5 with width 2 gives "05", and -5 gives "-05".
    while (static_cast<int>(digits.size()) < width) {
        digits.insert(digits.begin(), u'0');
    }
    return negative ? u"-" + digits : digits;
}

// A floppy disk image of the size whole.hundredths MB and its engine value.
struct SFloppy {
    int whole;
    int hundredths;
    const char16_t* value;
};

}  // namespace

// The blanks are added here and not in the translations, so that callers can chain the parts with
// a plain +, as in MaxChars(32) + shortened.
SExplanations SExplanations::LookUp() {
    SExplanations parts;
    parts.shortened = text(u"CFilesystemOptionsPage.LongerFileNameShorted",
                           u"Longer filenames will be shortened.") +
                      u" ";
    parts.limit4GB = text(u"CFilesystemOptionsPage.4GBMaxFileSizeBurn",
                          u"The maximum allowed file size on disc is 4 GB.") +
                     u" ";
    parts.unlimited =
        text(u"CFilesystemOptionsPage.NoMaxFileSize", u"The maximum file size is not limited.");
    parts.unicode = text(u"CFilesystemOptionsPage.UnicodeCharacters",
                         u"Filenames can contain Unicode characters.") +
                    u" ";
    parts.maxChars = text(u"CFilesystemOptionsPage.MaxChars",
                          u"Filenames including extension can be up to %NUM% characters long.") +
                     u" ";
    return parts;
}

std::u16string SExplanations::MaxChars(int count) const {
    return replaceAll(maxChars, u"%NUM%", decimal(count, 0));
}

// The order matters to CFilesystemChoices: the entry with the empty value must stay at index 0,
// and Level 1 at index 1 is what the interlock falls back to when ISO 9660 has to be on.
FilesystemOptionList IsoVersions(const SExplanations& parts) {
    return {
        {text(u"CFilesystemOptionsPage.ISO9660.None", u"No ISO 9660"),
         {},
         text(u"CFilesystemOptionsPage.ISO9660.None.Desc",
              u"With ISO 9660 disabled, very old computers (based on DOS) will not be able to "
              u"read the contents of the disc")},
        {text(u"CFilesystemOptionsPage.ISO9660.Level1", u"ISO 9660 - Level 1"), u"ISO9660-Level 1",
         text(u"CFilesystemOptionsPage.ISO9660.Level1.Desc",
              u"Filenames can only be up to 8 characters long.The extension can be 3 "
              u"characters.") +
             parts.shortened},
        {text(u"CFilesystemOptionsPage.ISO9660.Level2", u"ISO 9660 - Level 2"), u"ISO9660-Level 2",
         parts.MaxChars(32) + parts.shortened},
        {text(u"CFilesystemOptionsPage.Romeo", u"ISO 9660 - Windows (Romeo)"), u"Romeo",
         text(u"CFilesystemOptionsPage.Romeo.Desc", u"Spaces are allowed in file names.") +
             parts.MaxChars(128)},
    };
}

FilesystemOptionList JolietOptions(const SExplanations& parts) {
    // The Joliet entry names 32 characters, as ISO 9660 level 2 does.
    return {
        {text(u"CFilesystemOptionsPage.Joliet.None", u"No Joliet"),
         {},
         text(u"CFilesystemOptionsPage.Joliet.None.Desc",
              u"Joliet is disabled. It can only be enabled if ISO 9660 is enabled.")},
        {text(u"CFilesystemOptionsPage.Joliet", u"Joliet"), u"Joliet",
         parts.MaxChars(32) + parts.shortened + parts.unicode},
    };
}

// The four revisions share one explanation. UDF 1.02 at index 1 is the revision the interlock
// selects when ISO 9660 is switched off while UDF is off too.
FilesystemOptionList UdfVersions(const SExplanations& parts) {
    const std::u16string named = parts.MaxChars(127) + parts.shortened + parts.unicode;
    return {
        {text(u"CFilesystemOptionsPage.UDF.None", u"No UDF"),
         {},
         text(u"CFilesystemOptionsPage.UDF.None.Desc", u"UDF is disabled.")},
        {text(u"CFilesystemOptionsPage.UDF.1.02", u"UDF 1.02"), u"UDF 1.02", named},
        {text(u"CFilesystemOptionsPage.UDF.1.50", u"UDF 1.50"), u"UDF 1.50", named},
        {text(u"CFilesystemOptionsPage.UDF.2.50", u"UDF 2.50"), u"UDF 2.50", named},
        {text(u"CFilesystemOptionsPage.UDF.2.60", u"UDF 2.60"), u"UDF 2.60", named},
    };
}

// This list has no "none" entry. Its first entry is the default type, which StoredSelection also
// gives for an unknown value.
FilesystemOptionList BootImageTypes() {
    FilesystemOptionList list;
    list.push_back(
        {text(u"CFilesystemOptionsPage.BootImageType.NoEmulation", u"No Emulation Boot-Image"),
         kDefaultBootImageType,
         text(u"CFilesystemOptionsPage.BootImageType.NoEmulation.Desc",
              u"Use this setting if the boot-image is from a bootable Windows "
              u"Installation CD/DVD.")});
    const std::u16string title = text(u"CFilesystemOptionsPage.BootImageType.X-SizeFloopyDisk",
                                      u"%d.%02dMB floppy disk Boot-Image");
    const std::u16string description =
        text(u"CFilesystemOptionsPage.BootImageType.X-SizeFloopyDisk.Desc",
             u"Use this setting if the boot-image is from a %d.%02dMB floppy disk.");
    // The size is held as two integers, so that {1, 44} prints as "1.44" without floating point or
    // a locale's decimal sign.
    static constexpr SFloppy kFloppies[] = {
        {2, 88, u"bootimage.raw:x86;288disk;1;0"},
        {1, 44, u"bootimage.raw:x86;144disk;1;0"},
        {1, 20, u"bootimage.raw:x86;120disk;1;0"},
    };
    for (const SFloppy& floppy : kFloppies) {
        list.push_back({FormatFloppyText(title, floppy.whole, floppy.hundredths), floppy.value,
                        FormatFloppyText(description, floppy.whole, floppy.hundredths)});
    }
    list.push_back({text(u"CFilesystemOptionsPage.BootImageType.HardDisk", u"Harddisk Boot-Image"),
                    u"bootimage.raw:x86;harddisk;1;0",
                    text(u"CFilesystemOptionsPage.BootImageType.HardDisk.Desc",
                         u"Use this setting if the boot-image is from a harddisk.")});
    return list;
}

int FindEntry(const FilesystemOptionList& list, const std::u16string& value) {
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&value](const auto& entry) { return entry.value == value; });
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// An empty stored value matches the "No ..." entry of a file-system list exactly; in the boot list
// it matches nothing and falls back to index 0.
int StoredSelection(const FilesystemOptionList& list, const std::u16string& value) {
    if (list.empty()) {
        return -1;
    }
    const int found = FindEntry(list, value);
    return found < 0 ? 0 : found;
}

std::u16string FormatFloppyText(const std::u16string& pattern, int whole, int hundredths) {
    const int numbers[] = {whole, hundredths};
    std::size_t used = 0;
    std::u16string out;
    // With 2 and 88, "%d.%02dMB" gives "2.88MB": "%d" at 0 becomes "2", the dot is copied, "%02d"
    // at 3 becomes "88", and copying resumes at 7.
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const std::u16string_view rest = std::u16string_view(pattern).substr(at);
        int width = -1;
        if (rest.starts_with(u"%d")) {
            width = 0;
        } else if (rest.starts_with(u"%02d")) {
            width = 2;
        }
        // Once both numbers are used, further placeholders are copied as plain text, so the array
        // is not read past its end.
        if (width < 0 || used == std::size(numbers)) {
            out += pattern[at];
            continue;
        }
        out += decimal(numbers[used++], width);
        // Skips the placeholder but for its last character, which the loop's own increment passes:
        // 1 of "%d", 3 of "%02d".
        at += width == 0 ? 1 : 3;
    }
    return out;
}

void CFilesystemChoices::SetCount(EFsList list, int count) {
    m_counts[at(list)] = std::max(count, 0);
    // An old index may not fit the new entries, so the caller has to select again after each
    // SetCount.
    m_selected[at(list)] = -1;
}

bool CFilesystemChoices::Select(EFsList list, int index) {
    // Selecting the current index again answers false; OnChanged relies on this to report real
    // changes only.
    if (index < 0 || index >= m_counts[at(list)] || m_selected[at(list)] == index) {
        return false;
    }
    m_selected[at(list)] = index;
    return true;
}

// Example: with ISO 9660 at 2, Joliet at 1 and UDF at 0, the user sets ISO 9660 to 0. Joliet goes
// to 0 and UDF to 1, and the answer is joliet, udf. The caller must have passed the new index to
// Select before.
std::vector<EFsList> CFilesystemChoices::OnChanged(EFsList list) {
    std::vector<EFsList> changed;
    const auto select = [&](EFsList other, int index) {
        if (Select(other, index)) {
            changed.push_back(other);
        }
    };
    // Only index 0 means switched off. A list that is not filled yet stands at -1 and sets off
    // none of the rules.
    const int iso = Selected(EFsList::iso);
    switch (list) {
        case EFsList::iso:
            if (iso == 0) {
                select(EFsList::joliet, 0);
                if (Selected(EFsList::udf) == 0) {
                    select(EFsList::udf, 1);
                }
            }
            break;
        case EFsList::joliet:
            if (Selected(EFsList::joliet) > 0 && iso == 0) {
                select(EFsList::iso, 1);
            }
            break;
        case EFsList::udf:
            // The last file system cannot be switched off: turning UDF off while ISO 9660 is off
            // brings ISO 9660 back at Level 1.
            if (Selected(EFsList::udf) == 0 && iso == 0) {
                select(EFsList::iso, 1);
            }
            break;
    }
    return changed;
}

bool CFilesystemChoices::IsFileSizeLimited() const {
    // Both tests use > 0, so "none selected" (-1) and "No ..." (0) count alike; UDF alone is not
    // limited.
    return Selected(EFsList::iso) > 0 || Selected(EFsList::joliet) > 0;
}

}  // namespace fsoptions
