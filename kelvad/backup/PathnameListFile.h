#pragma once
// CPathnameListFile: the paths of a path-name list file, as the command line hands them over.
//
// The file is UTF-16 text, one path a line. A byte-order mark U+FEFF chooses the byte order
// (little- or big-endian) and is no part of the first path; a file without a mark is read as
// little-endian, and its first character is kept. Lines end with a line feed; each line is
// trimmed of white space at both ends (a carriage return included) and empty lines are
// dropped. An odd final byte is ignored.
//
// A plain value owned by its user; one thread at a time. Load raises nothing; GetAt raises
// vanto::CInvalidArgError for an index out of range.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CPathnameListFile {
public:
    CPathnameListFile() = default;
    virtual ~CPathnameListFile() = default;

    // Reads the file (a POSIX path) and appends its paths to those held. False when it cannot
    // be opened or not be read in full (nothing is appended then); true otherwise, also for an
    // empty file.
    bool Load(const std::u16string& path);
    // The same for the file's bytes.
    void LoadFromBytes(const std::uint8_t* data, std::size_t size);

    int GetCount() const { return static_cast<int>(m_paths.size()); }
    // A copy of the path at index (0 up to GetCount - 1).
    std::u16string GetAt(int index) const;

private:
    std::vector<std::u16string> m_paths;
};
