#pragma once
// The root of the engine's listeners.

#include "vorx/Interface.h"

namespace vorx {

// The listener root that option, filter-provider and data-component listeners answer besides
// their own id.
inline constexpr int32_t kIdBaseListener = 54;

// Told when it is added to and removed from the object it listens to (interface id 54).
class IListener : public IInterface {
public:
    virtual void OnAttach(IInterface* subject) = 0;
    virtual void OnDetach(IInterface* subject) = 0;
};

}  // namespace vorx
