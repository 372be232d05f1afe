#pragma once
// What a module manager hears from its module through the host adapters.

namespace kelvat {

// The module manager's side of a hosted module: every manager implements it as its second
// base; the module's host adapter calls it. GUI thread only.
class IWxProjectListener {
public:
    virtual ~IWxProjectListener() = default;
    // The module asks the main window to go back / to go on (managers decide whether they do).
    virtual void RequestBack() = 0;
    virtual void RequestNext() = 0;
    // Remembers the state and enables or disables the main window's Next (Back) button while
    // one of the manager's pages is current.
    virtual void EnableNext(bool enable) = 0;
    virtual void EnableBack(bool enable) = 0;
    // The module's project changed: the manager's SetModified with the same arguments.
    virtual void OnModuleModified(bool modified, bool fromModule) = 0;
};

}  // namespace kelvat
