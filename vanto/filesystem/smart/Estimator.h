#pragma once

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"

namespace vanto::filesystem::smart {

// Hears every file and folder an estimation looks at, and may stop it.
class IEstimationProcessListener : public virtual IBase {
public:
    // False aborts the whole estimation.
    virtual bool onProcessItem(const IURI& item) = 0;
};

// Judges how strongly a file or a folder belongs to one media kind: a file gives 1 or 0, a
// folder a value from 0 to 1. Any negative value means the listener aborted.
class IEstimator : public virtual IBase {
public:
    virtual double estimate(const IURI& uri, IEstimationProcessListener* listener) = 0;
};

}  // namespace vanto::filesystem::smart
