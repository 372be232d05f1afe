#pragma once

#include <map>
#include <string>
#include <vector>

#include "vanto/core/Object.h"

namespace vanto {

// The built-in table of file extensions and MIME types. Extensions begin with "." and are in
// lower case; keys compare byte by byte. Every table object is built afresh from the list kept
// in the program.
class CMimeTypeTable : public CObject {
public:
    using TypeMap = std::map<std::string, std::vector<std::string>>;
    using ExtensionMap = std::map<std::string, std::string>;

    CMimeTypeTable();

    // The type of the extension (with its leading "."), whose letters A to Z are lowered
    // first; the empty text when the table has no such extension.
    std::string findByExtension(const std::string& extension) const;

    // Each type with its extensions in the order of the list.
    const TypeMap& getTypes() const { return m_byType; }
    // Each extension with its type; an extension listed twice keeps the later type.
    const ExtensionMap& getExtensions() const { return m_byExtension; }

    // A table shared by the whole process, built on first use and never changed.
    static const CMimeTypeTable& shared();

private:
    TypeMap m_byType;
    ExtensionMap m_byExtension;
};

}  // namespace vanto
