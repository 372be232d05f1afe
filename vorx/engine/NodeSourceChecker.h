#pragma once
// The engine's check of a data project's sources before it is written: every file whose data
// the image carries is looked at where its source says, and a file whose source is gone or
// cannot be opened goes to the caller's callback, which removes it or keeps it without data.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/SourceCheck.h"

namespace vorx::engine {

// A checker for one caller at a time (interface id 20327). Local sources are looked at on the
// file system (a missing file, or one the process may not read); the files inside discs and
// images ("embobj:") are opened through the project's manager. Files over a host's stream and
// files already kept without data are not checked. Raises nothing.
class CNodeSourceChecker_Impl final
    : public CInterface_Impl<INodeSourceChecker, kIdNodeSourceChecker> {
public:
    static Ref<CNodeSourceChecker_Impl> create();

    bool Check(IInterface* project, INodeSourceCheckerCallback* callback, int32_t flags) override;
    int32_t GetFailedCount() override { return failed_; }
    int32_t GetRemovedCount() override { return removed_; }

    // What is wrong with a file node's source: 0 nothing, else kSourceMissing or
    // kSourceUnreadable.
    static int32_t SourceFailure(IDataNode* node);

private:
    CNodeSourceChecker_Impl() = default;
    ~CNodeSourceChecker_Impl() override = default;

    int32_t failed_ = 0;
    int32_t removed_ = 0;
};

// VORX_Project_CreateNodeSourceChecker: a new checker seen as interface id into *out; false
// (last error set) for an id it does not answer.
bool createNodeSourceCheckerEntry(int32_t id, IInterface** out);

}  // namespace vorx::engine
