#pragma once
// A source of (source, target) pairs of files: where to read a file and what it is called
// inside a disc. The encrypted disc's archive item cursor walks one.

#include "vanto/core/IBase.h"
#include "vanto/core/String.h"

class IUriItemsEnumerator : public virtual vanto::IBase {
public:
    // The next file; false when there are no more.
    virtual bool moveNext() = 0;
    // Starts the walk again from the beginning.
    virtual void reset() = 0;
    // The local path of the current file's data; empty without a current file or source.
    virtual vanto::String getSourcePath() const = 0;
    // The current file's path inside the disc ("/Docs/report.txt"); empty without one.
    virtual vanto::String getTargetPath() const = 0;
};
