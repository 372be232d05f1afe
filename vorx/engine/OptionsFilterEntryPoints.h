#pragma once
// The entry points that make option filters, chains, rule builders and relays. Each makes the
// object and answers it seen through id into *out (one reference); false with *out empty for
// an id the object does not answer.

#include <cstdint>

#include "vorx/Interface.h"

namespace vorx::engine {

bool CreateBuildOptionsFilter(int32_t id, IInterface** out);
bool CreateOptionsFilterChain(int32_t id, IInterface** out);
bool CreateOptionsFilterProviderAndListener(int32_t id, IInterface** out);

}  // namespace vorx::engine
