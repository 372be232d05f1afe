#pragma once
// What a module manager hears from its module through the host adapters.

namespace kelvat {

// The module manager's side of a hosted module. GUI thread only.
class IWxProjectListener {
public:
    virtual ~IWxProjectListener() = default;
    // Refreshes the main window's buttons while one of the manager's pages is current.
    virtual void updateButtons() = 0;
    // Remembers the flag and enables or disables the main window's Next (Back) button.
    virtual void enableNext(bool enable) = 0;
    virtual void enableBack(bool enable) = 0;
    // Tells the module; with both flags set the application's project becomes modified.
    virtual void projectChanged(bool changed, bool markModified) = 0;
};

}  // namespace kelvat
