#include "legacy/fs/udf/Exceptions.h"

namespace fs {

// Out of line so that each class has one home for its type information.
CException::~CException() = default;
CFilesystemCorrupt::~CFilesystemCorrupt() = default;
CUnsupported::~CUnsupported() = default;
CNotEnoughSpace::~CNotEnoughSpace() = default;

}  // namespace fs
