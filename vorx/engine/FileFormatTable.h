#pragma once
// File formats of a fixed table as the engine hands them out (IFileFormat, id 49): an
// identifier, a display name and the extensions with their dots, the first the default one.

#include <vector>

#include "vorx/Interface.h"

namespace vorx::engine {

struct FileFormatRow {
    const char* identifier;
    const char* name;
    std::vector<const char*> extensions;
};

// One format object per row, in the table's order, one reference for the caller. The rows must
// outlive the objects (tables are static).
IEnum* enumFileFormatRows(const std::vector<FileFormatRow>& rows);

}  // namespace vorx::engine
