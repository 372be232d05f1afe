#pragma once

#include "vanto/core/IBase.h"

namespace vanto {

// Data offered in several formats, as a drag carries it. Its formats and readers come with
// the drag-and-drop data objects; the window layer only passes it on.
class IMultiFormatData : public virtual IBase {};

}  // namespace vanto
