#pragma once
// A file or folder of the compilation that a file system of the disc names otherwise.

#include <string>

namespace datadisc {

struct SChangedName {
    std::u16string path;   // its names in the compilation, "/" between them
    std::u16string tree;   // the file system ("ISO 9660", "Joliet", "UDF")
    std::u16string shown;  // the name that file system's readers show
    friend bool operator==(const SChangedName&, const SChangedName&) = default;
};

}  // namespace datadisc
