#pragma once
// The names that the file systems of a project's image give otherwise than the project calls
// its files and folders (interface id 20327, answered by a data project), asked before a write so
// that the user can rename them or choose a file system that keeps them.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Text.h"

namespace vorx {

inline constexpr int32_t kIdNameChanges = 20327;

class INameChanges : public IInterface {
public:
    // Works the names out as the image for a disc of the type (-1: an image file, whose trees
    // are the ones named) names them; answers how many names change.
    virtual int32_t FindNameChanges(int32_t discType) = 0;
    // The index'th change found last: the node's names from below the root ("/" between them),
    // the tree that changes it ("ISO 9660", "Joliet" or "UDF") and the name readers of that
    // tree show; each with a reference for the caller. False outside the list.
    virtual bool GetNameChange(int32_t index, IString** path, IString** tree, IString** shown) = 0;
};

}  // namespace vorx
