#pragma once
// The relay of filter-provider notices: the listener list a provider keeps, which also listens
// to another provider and passes its filter changes on.

#include "vorx/Writer.h"

namespace vorx::engine {

// A new relay (interface id 156; its listener face answers 155 and 54), one reference.
IOptionsFilterRelay* MakeOptionsFilterRelay();

}  // namespace vorx::engine
