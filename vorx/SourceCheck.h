#pragma once
// Checking the sources of a data project before it is written: the engine's node source
// checker walks the project's tree, looks at every file's source and asks its caller's
// callback what happens to a file whose source is missing or cannot be read. Every object an
// operation hands out comes with one reference for the caller; objects passed in are borrowed.

#include <cstdint>

#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Project.h"
#include "vorx/Text.h"

namespace vorx {

inline constexpr int32_t kIdNodeSourceCheckerCallback = 119;
// The suite's own id of the checker.
inline constexpr int32_t kIdNodeSourceChecker = 20327;

// Bits of the flags that INodeSourceCheckerCallback::OnNodeState passes.
enum NodeSourceFlags : int32_t {
    // The file's source is gone.
    kSourceMissing = 0x01,
    // The source is there but cannot be opened.
    kSourceUnreadable = 0x02,
    // The file stays in the project with no data (length 0).
    kSourceKeptEmpty = 0x10,
};

// What the checker tells of a file whose source failed: the node's name, its modification
// time, the size the project recorded and the source's locator text. The texts are borrowed
// for the call.
struct SNodeSourceInfo {
    IString* name = nullptr;
    SNodeTime modified;
    uint64_t size = 0;
    IString* sourceText = nullptr;
};

// The caller's side of a check (interface id 119). The checker calls it on the thread that
// runs the check.
class INodeSourceCheckerCallback : public IInterface {
public:
    virtual void OnStart() = 0;
    // The walk enters folder.
    virtual void OnFolder(IDataDirectory* folder) = 0;
    // The file node is in the state flags (NodeSourceFlags) after the check.
    virtual void OnNodeState(IDataNode* node, int32_t flags) = 0;
    // True to remove the file node whose source failed from the project; false keeps it with
    // no data.
    virtual bool AskRemove(IDataNode* node, const SNodeSourceInfo& info) = 0;
    // Polled between files; true ends the check.
    virtual bool IsCancelled() = 0;
    // Reserved: told when the walk is done.
    virtual void OnFinish() = 0;
};

// Checks the sources of a data project (interface id 20327; VORX_Project_CreateNodeSourceChecker
// makes it).
class INodeSourceChecker : public IInterface {
public:
    // Walks the tree of project (a data project or its data component) depth first and checks
    // every file whose data the image carries (files of earlier sessions are not checked).
    // A failed file goes to the callback's AskRemove: yes removes it, no keeps it with no data,
    // after which OnNodeState tells its state. flags are reserved (0). False when the check
    // was cancelled or project has no data tree; true otherwise.
    virtual bool Check(IInterface* project, INodeSourceCheckerCallback* callback,
                       int32_t flags) = 0;
    // The files of the last check whose sources failed, and those of them removed.
    virtual int32_t GetFailedCount() = 0;
    virtual int32_t GetRemovedCount() = 0;
};

}  // namespace vorx
