#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace MediaDetectionLib {

// What the media detector leaves out; any combination. The four drive kinds apply to local
// URIs only (no scheme, "file" or "shellid"); the two device kinds test the URI's scheme.
enum MediaDetectorOption : std::int32_t {
    ignoreCdDvdDrives = 0x01,
    ignoreNetworkDrives = 0x02,
    ignoreHardDiscDrives = 0x04,
    ignoreRemovableDrives = 0x08,
    ignoreWpdDevices = 0x10,
    ignoreWmdDevices = 0x20,
    // A medium without a serial number is not reported.
    requireSerialNumber = 0x80,
};

// Hears of media that the detector found and lost. The detector calls onMediaAdded,
// onMediaRemoved and onAlternativeMediaUriDetected without holding any of its locks, on one of
// its worker threads or (onAlternativeMediaUriDetected) on the thread that asked the AutoPlay
// question; isDeviceIgnored is called while the detector decides about a medium, with its
// decision lock held, and must not call back into the detector. Exceptions thrown by the
// listener are logged and dropped.
class IMediaDetectorVolumeListener : public virtual vanto::IBase {
public:
    // A medium passed every check and is now known. name: a text to show; serial: the
    // medium's serial text, possibly empty; newlyInserted: false for a medium that was
    // present when listening began.
    virtual void onMediaAdded(const vanto::IURI& uri, const vanto::String& name,
                              const vanto::String& serial, bool newlyInserted) = 0;
    // A known medium is gone.
    virtual void onMediaRemoved(const vanto::IURI& uri) = 0;
    // True when the medium with this serial is not wanted.
    virtual bool isDeviceIgnored(const vanto::String& serial) = 0;
    // A known medium turned up under another URI; knownUri is the one it is known by.
    virtual void onAlternativeMediaUriDetected(const vanto::IURI& knownUri, const vanto::IURI& uri,
                                               const vanto::String& serial) = 0;
};

// Watches for storage media and portable devices that come and go and reports them to one
// listener (see CMediaDetector). Every operation may be called from any thread.
class IMediaDetector : public virtual vanto::IBase {
public:
    virtual std::int32_t getOptions() = 0;
    // Media examined afterwards see the new options.
    virtual void setOptions(std::int32_t options) = 0;
    // Sets the listener and starts the detection, or (null) stops it and forgets every known
    // medium. Clearing waits for a listener call in progress on another thread to end; after
    // it returns the old listener is not called again.
    virtual void setVolumeListener(IMediaDetectorVolumeListener* listener, bool holdReference) = 0;
    virtual bool isAutoPlaySuppressed() = 0;
    virtual void setAutoPlaySuppressed(bool suppressed) = 0;
    // True while added media wait to be examined.
    virtual bool isDetectionPending() = 0;
};

// A new detector with no listener and the given options (MediaDetectorOption bits), over
// the process-wide file-system manager.
vanto::P<IMediaDetector> createMediaDetector(std::int32_t options);

}  // namespace MediaDetectionLib
