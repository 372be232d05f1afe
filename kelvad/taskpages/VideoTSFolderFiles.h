#pragma once
// The plain files of a folder, as the VIDEO_TS check and the VIDEO_TS disc read it: names and
// sizes of the entries that are not folders, sorted by name without regard to case (names that
// compare equal keep the order of the listing), and the two name rules of DVD-Video files.

#include <cstdint>
#include <string>
#include <vector>

struct SFolderFile {
    std::u16string name;
    // -1 when the size could not be read (a dangling link, a file removed meanwhile).
    std::int64_t size = -1;
};

// The folder's files in case-insensitive name order; empty when the folder cannot be listed
// (or is not a folder). Sub-folders (also linked ones) are left out.
std::vector<SFolderFile> listFolderFiles(const std::u16string& folder);
// The case-insensitive order of two names (ASCII letters folded to upper case).
bool lessIgnoringCase(const std::u16string& a, const std::u16string& b);

// The folder check's rule: "VIDEO_TS." (any case) followed by the extension, title set 0 and
// part 0; otherwise "VTS_" exactly, a title set of one or two digits (1-99), "_", a part of one
// digit (0-9), "." and an extension of which only the first three characters are read. The
// extension, compared without case, decides the kind: "IFO" 0, "VOB" 1, "BUP" 2; any other
// name is no DVD-Video file. Outputs may be null.
bool parseDvdFileName(const std::u16string& name, int* kind, int* titleSet, int* part);

// The disc's rule, on the upper-cased name: split at the last "." (a name without one has an
// empty base and never matches), base "VIDEO_TS" or a base that begins with "VTS_", two digits
// at most, "_" and one digit (what follows is not read, no range is checked), extension "IFO",
// "VOB" or "BUP".
bool isDvdVideoDiscName(const std::u16string& upperName);
// The name in upper case (ASCII letters only; other characters stay).
std::u16string upperCaseName(const std::u16string& name);
