#pragma once
// The component's writer and its write options: the listeners of an options object, the
// filters that tell which value an option may take and which it takes by default, the chains
// and rule builders that combine filters, the providers that hand filters out and the relay
// that carries their change notices, and the writer that writes a disc image to a drive.

#include <cstdint>

#include "vorx/DiscImage.h"
#include "vorx/EngineDefaults.h"
#include "vorx/Interface.h"
#include "vorx/Listener.h"
#include "vorx/Project.h"

namespace vorx {

inline constexpr int32_t kIdOptionsFilterChain = 101;
inline constexpr int32_t kIdBuildOptionsFilter = 147;
inline constexpr int32_t kIdOptionsListener = 153;
inline constexpr int32_t kIdOptionsFilterProvider = 154;
inline constexpr int32_t kIdOptionsFilterProviderListener = 155;
inline constexpr int32_t kIdOptionsFilterRelay = 156;
// The suite's own ids.
inline constexpr int32_t kIdOptionsFilter = 20340;
inline constexpr int32_t kIdWriter = 20341;
inline constexpr int32_t kIdDiscWriter = 20342;

// Write options by id.
enum WriteOption : int32_t {
    kOptionSimulate = 1,              // 1: the write is simulated (laser off)
    kOptionCacheFirst = 2,            // 1: the contents are cached on the hard disk first
    kOptionVerify = 4,                // 1: the written disc is read back and compared
    kOptionWriteMode = 5,             // WriteMode below
    kOptionNoUnderrunProtection = 9,  // 1: buffer-underrun protection switched off
    kOptionWriteSpeed = 14,           // KB/s, 0 for the highest the medium takes
    kOptionAlwaysFormat = 17          // 1: a formattable medium is formatted before it is written
};

// How IWriter::Erase empties a disc (the drive's blanking types).
enum EraseMode : int32_t {
    kEraseFull = 0,   // the whole disc is overwritten
    kEraseQuick = 1,  // only what makes the disc look blank
};

// Values of option 5. The finalizing modes close the disc: no session may follow.
enum WriteMode : int32_t {
    kWriteDiscAtOnce = 0,
    kWriteTrackAtOnce = 1,
    kWriteDiscAtOnceFinalize = 2,
    kWriteTrackAtOnceFinalize = 3,
};

// Told of the changes of an options object (interface id 153; also answers 54). The options
// call it on the thread that made the change, outside their lock: OnAttach and OnDetach (with
// the options) when it is added and removed, OnOptionChanged for each change.
class IOptionsListener : public IListener {
public:
    // Option now holds value.
    virtual void OnOptionChanged(IOptions* options, int32_t option, int64_t value) = 0;
};

// Which values the options may take (interface id 20340). An option the filter does not
// restrict allows every value and has no default.
class IOptionsFilter : public IInterface {
public:
    virtual bool IsValueAllowed(int32_t option, int32_t value) = 0;
    // The option's default into *value; false when the filter gives none.
    virtual bool GetDefaultValue(int32_t option, int32_t* value) = 0;
    // A value the filter allows in place of value into *corrected; false when value is allowed
    // as it is (or the filter knows no replacement).
    virtual bool CorrectValue(int32_t option, int32_t value, int32_t* corrected) = 0;

    bool IsAllowed(int32_t option, int32_t value) { return IsValueAllowed(option, value); }
    // The default, 0 when the filter gives none.
    int32_t GetDefault(int32_t option) {
        int32_t value = 0;
        return GetDefaultValue(option, &value) ? value : 0;
    }
};

// Filters asked in their order (interface id 101): a value is allowed when every filter allows
// it; the default is the first filter's default that every filter allows; a correction goes
// through the filters from the last to the first, so that the first has the last word.
class IOptionsFilterChain : public IOptionsFilter {
public:
    // Keeps a reference; false for none.
    virtual bool AppendFilter(IOptionsFilter* filter) = 0;
    virtual int32_t GetFilterCount() = 0;
};

// Builds a filter from rules (interface id 147). A rule (option, lowest, highest, default)
// allows option the values lowest..highest and gives it the default; several rules of one
// option allow what all of them allow, the first default counts.
class IBuildOptionsFilter : public IInterface {
public:
    // Starts a new filter, forgetting the rules of an earlier one.
    virtual void BeginBuild() = 0;
    // False (nothing added) outside a build or when lowest > highest or the default lies
    // outside lowest..highest.
    virtual bool AddRule(int32_t option, int32_t lowest, int32_t highest, int32_t defaultValue) = 0;
    // Ends the build; the filter is then ready.
    virtual bool EndBuild() = 0;
    // The filter of the last ended build with a reference; none before.
    virtual IOptionsFilter* GetFilter() = 0;
};

class IOptionsFilterProvider;

// Events of a filter provider's listeners.
enum OptionsFilterEvent : int32_t {
    kProviderAttached = 0,
    kProviderDetached = 1,
    kFilterChanged = 2,
};

// Told by a filter provider (interface id 155; also answers 54): OnAttach (with the provider)
// when it is added; OnDetach when the provider goes away or will give no more filters (a
// listener drops its reference then).
class IOptionsFilterProviderListener : public IListener {
public:
    // The provider's filter changed: a listener asks for a new one with CreateFilter.
    virtual void OnFilterChanged(IOptionsFilterProvider* provider) = 0;
};

// Hands out the filter of the current state of its owner (interface id 154).
class IOptionsFilterProvider : public IInterface {
public:
    // A new filter, one reference for the caller; none when the owner has no state to filter.
    virtual IOptionsFilter* CreateFilter() = 0;
    // Keeps a reference and tells it OnAttach; false for none or a listener known.
    virtual bool AddListener(IOptionsFilterProviderListener* listener) = 0;
    // Tells every listener of event (OptionsFilterEvent) with source as the provider.
    virtual void NotifyListeners(IOptionsFilterProvider* source, int32_t event) = 0;
    // Drops the listener's reference; false when not registered. The listener is not told.
    virtual bool RemoveListener(IOptionsFilterProviderListener* listener) = 0;
};

// The listeners of a provider and the relay of another provider's notices (interface id 156;
// its listener face answers 155 and 54): a provider keeps its listeners here, and registered
// with another provider the relay passes that provider's filter changes on to them. Listeners
// are called outside the relay's lock, on the thread that notified.
class IOptionsFilterRelay : public IInterface {
public:
    virtual bool AddListener(IOptionsFilterProviderListener* listener) = 0;
    virtual void NotifyListeners(IOptionsFilterProvider* source, int32_t event) = 0;
    virtual bool RemoveListener(IOptionsFilterProviderListener* listener) = 0;
    // Tells every listener OnFilterChanged with source (may be none).
    virtual void FireFilterChanged(IOptionsFilterProvider* source) = 0;
    virtual int32_t GetListenerCount() = 0;
};

class IDrive;
class IDisc;
class IMedium;

// Writes a disc image to the disc in a drive (interface id 20341). Every operation blocks the
// calling thread, which also receives the feedback of the manager the writer was made with
// (progress, buffer level, messages); between two block runs the feedback is asked whether to
// stop (AskDecision kind 1), and a yes stops the write within one run with error -56. A false
// or empty result is a failure whose detail went to the manager's message sink. One operation
// at a time; the setters may be called from any thread between operations.
class IWriter : public IInterface {
public:
    // The drive to write to (a reference is kept); none forgets it.
    virtual bool SetDrive(IDrive* drive) = 0;
    // Takes over the values of options (copied; later changes need another call).
    virtual bool SetOptions(IOptions* options) = 0;
    // The disc image to write (a reference is kept); its last session is written.
    virtual bool SetDiscImage(ISessionedDiscImage* image) = 0;
    // Builds the disc image of source for the disc in the drive (its type, next writable
    // block, room and last session; closed when the write mode finalizes) and keeps it.
    virtual bool CreateDiscImage(IDiscImageSource* source) = 0;
    // The disc image that will be (or was) written, with a reference; none before.
    virtual ISessionedDiscImage* GetDiscImage() = 0;
    // True when the disc in the drive must be erased before the image can be written: a
    // rewritable disc holding data that the image does not continue.
    virtual bool NeedsErase() = 0;
    // Erases the rewritable disc the way mode (EraseMode) says; a medium the drive cannot
    // blank is formatted instead. Progress goes to the feedback. *discChanged is set when the disc
    // was changed (erased, even partly).
    virtual bool Erase(int32_t mode, bool* discChanged) = 0;
    // Writes the image with the laser off; the disc stays as it was.
    virtual bool Simulate() = 0;
    // Writes the last session of the image to the disc and closes it (finalizing the disc
    // when the write mode says so).
    virtual bool Write() = 0;
    // Ends a write that verification follows: true when the drive of the disc (none: the
    // writer's drive) holds the written disc, which then stays in the drive for the
    // verification. Nothing is read back here.
    virtual bool FinishDisc(IDisc* disc) = 0;
    // The writer's filter provider: the options the drive and the disc in it allow.
    virtual IOptionsFilterProvider* GetOptionsFilterProvider() = 0;
    // Reads the session written last back from the disc (none: the writer's drive) and
    // compares it with the image; progress and the stop questions go through the feedback.
    virtual bool Verify(IDisc* disc) = 0;
};

// The medium a writer waits for (interface id 20342, the same object as its IWriter).
class IDiscWriter : public IInterface {
public:
    // The copy source of the image being written (the image's own ICopySource view), none
    // for an image that is not a copy.
    virtual IInterface* GetCopySource() = 0;
    // The medium the writer expects, one reference; none when it has no image yet.
    virtual IMedium* GetExpectedMedium() = 0;
    // True when medium can take the image: a writable type of the image's kind with room for
    // the session.
    virtual bool IsExpectedMedium(IMedium* medium) = 0;
    // True when the tracks of project must be cached on the hard disk before they are
    // written: the project copies a disc that lies in the drive this writer writes to.
    virtual bool NeedsTrackCaching(IInterface* project) = 0;
};

}  // namespace vorx
