#pragma once
// What pages and dialogs that wait for a medium hear of the main window: volumes and media
// arriving and going. The root is a mount point ending in "/", or the device node of a medium
// that is not mounted.

#include <string>

class IDriveEventListener {
public:
    virtual ~IDriveEventListener() = default;
    virtual void OnMediaArrived(const std::u16string& root) = 0;
    virtual void OnMediaRemoved(const std::u16string& root) = 0;
    virtual void OnDeviceArrived(const std::u16string& root) = 0;
    virtual void OnDeviceRemoved(const std::u16string& root) = 0;
};
