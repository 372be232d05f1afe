#pragma once
// The choices of the expert data disc's file-system page, without a window: the entries of its
// four lists (ISO 9660 level, Joliet, UDF revision, boot image type) with their localised
// titles and explanations, the selection a stored value gives, and the interlocks that keep
// ISO 9660 or UDF on and Joliet only beside ISO 9660. GUI thread (the texts are looked up in
// the user's language).

#include <array>
#include <string>
#include <vector>

// One choice of a list: the title shown, the value stored in the settings and handed to the
// engine (empty: none) and the explanation shown while the entry is selected.
struct CFilesystemOptionEntry {
    std::u16string title;
    std::u16string value;
    std::u16string description;

    bool operator==(const CFilesystemOptionEntry&) const = default;
};

using FilesystemOptionList = std::vector<CFilesystemOptionEntry>;

namespace fsoptions {

// The parts the explanations are joined from, each looked up once.
struct SExplanations {
    std::u16string shortened;  // a blank after it
    std::u16string limit4GB;   // a blank after it
    std::u16string unlimited;
    std::u16string unicode;   // a blank after it
    std::u16string maxChars;  // "%NUM%" still in it; a blank after it

    static SExplanations LookUp();
    // maxChars with every "%NUM%" replaced by the count.
    std::u16string MaxChars(int count) const;
};

// The lists of the page, in the order the user sees them.
FilesystemOptionList IsoVersions(const SExplanations& parts);
FilesystemOptionList JolietOptions(const SExplanations& parts);
FilesystemOptionList UdfVersions(const SExplanations& parts);
FilesystemOptionList BootImageTypes();

// The default boot image type ("No Emulation Boot-Image").
inline constexpr const char16_t* kDefaultBootImageType = u"bootimage.raw:x86;noemulation;4;0";

// The index of the entry whose value equals the text exactly (case counts), -1 when none does.
int FindEntry(const FilesystemOptionList& list, const std::u16string& value);
// The entry a stored value selects: the matching one, else the list's first (a value this
// program does not know); -1 only for an empty list.
int StoredSelection(const FilesystemOptionList& list, const std::u16string& value);

// The floppy template with its "%d" and "%02d" filled in order (the text of a language file is
// never read as a format of its own: any other "%" stays as it is).
std::u16string FormatFloppyText(const std::u16string& pattern, int whole, int hundredths);

// The three file-system lists.
enum class EFsList { iso = 0, joliet = 1, udf = 2 };

// The selections of the three file-system lists (-1: none) and how many entries each holds.
class CFilesystemChoices {
public:
    // The list was emptied and now holds count entries, none selected.
    void SetCount(EFsList list, int count);
    int GetCount(EFsList list) const { return m_counts[at(list)]; }
    // Selects the entry without an interlock; an index the list does not hold (also any on an
    // empty list) changes nothing. True when the selection changed.
    bool Select(EFsList list, int index);
    int Selected(EFsList list) const { return m_selected[at(list)]; }
    // The interlock after the list's selection changed (by the user or by the fill): answers
    // the other lists whose selection it changed, in the order it changed them.
    std::vector<EFsList> OnChanged(EFsList list);
    // True while an ISO 9660 or a Joliet tree is chosen: their files end at 4 GB.
    bool IsFileSizeLimited() const;

private:
    static std::size_t at(EFsList list) { return static_cast<std::size_t>(list); }

    std::array<int, 3> m_selected{-1, -1, -1};
    std::array<int, 3> m_counts{};
};

}  // namespace fsoptions
