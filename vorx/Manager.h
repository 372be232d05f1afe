#pragma once
// The disc-writing component's manager, its message sink and its session objects.

#include <cstddef>
#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Properties.h"
#include "vorx/Streams.h"
#include "vorx/Text.h"

namespace vorx {

class IDrive;
class IRecorder;
class IReadStreamLocator;

// Where numbered engine messages, progress and the cancel state go (interface id 19).
class IMessageSink : public IInterface {
public:
    // True when the message is not to be reported.
    virtual bool IsFiltered(int32_t messageId) = 0;
    // Reports message id (ids of 0 and below are errors) with its named values or none.
    virtual void Report(int32_t kind, int32_t level, int32_t messageId, IProperties* values) = 0;
    virtual void Progress(int32_t kind, int32_t percent) = 0;
    // True when the user cancelled the work of this kind.
    virtual bool IsCancelled(int32_t kind) = 0;
    // A new, empty property bag.
    virtual IProperties* CreateProperties() = 0;
};

// Kinds of the engine's progress (IMessageSink::Progress); the host's feedback receives them
// unchanged. Bars of the whole operation: write, erase, close, format, verify, read; the
// phase bar: cache, set-up, image; a new step sets the bars back with kProgressReset.
enum ProgressKind : int32_t {
    kProgressWrite = 1,   // writing the data of a session, 0-100
    kProgressErase = 2,   // blanking a rewritable disc
    kProgressClose = 3,   // closing the session or finalizing the disc
    kProgressFormat = 5,  // formatting a medium
    kProgressReset = 7,   // a new step begins (percent: where the bars start, 0)
    kProgressVerify = 8,  // reading back and comparing what was written
    kProgressCache = 9,   // filling the cache before a write
    kProgressRead = 25,   // reading a disc (copy, image of a disc)
    kProgressSetup = 26,  // preparing the drive for the write (calibration, reservation)
    kProgressImage = 27,  // writing an image file
};

// What a message sink hears beside messages and progress while a disc is written: the drive
// buffer's level, measured speeds and the yes/no questions for the host. The manager's sink
// answers it (QueryInterface with kIdReportSink); a sink without a host ignores the reports and
// answers every question false.
inline constexpr int32_t kIdReportSink = 20317;
class IReportSink : public IInterface {
public:
    // Fill level in percent of a buffer (kind 0: the drive's write buffer).
    virtual void BufferLevel(int32_t kind, int32_t level) = 0;
    // A measured speed in KB/s: kind 1 read, 0 write.
    virtual void Speed(int32_t kind, double kbs) = 0;
    // The host's answer to a question (kind 0: is the running write to stop?).
    virtual bool AskDecision(int32_t kind) = 0;
};

// A scratch buffer of the manager, freed at its last release.
class IScratchBuffer : public IInterface {
public:
    virtual void* GetData() = 0;
    virtual uint32_t GetSize() = 0;
};

// A session of a disc: where it starts, whether it is recorded, and its data.
class ISession : public IInterface {
public:
    virtual int64_t GetStartSector() = 0;
    virtual bool IsRecorded() = 0;
    // A read stream over the session's data (byte 0 is the session's start sector), or none.
    virtual IReadStream* GetReadStream() = 0;
};

// Makes the stream of a deferred stream on its first read; releases what it made.
using MakeStreamCallback = IReadStream* (*)(void* context);
using ReleaseStreamCallback = void (*)(void* context);
// Frees the heap block of a buffer stream.
using ReleaseBufferRoutine = void (*)(void* block);

// What a host hands to the manager with its feedback object.
struct FeedbackParameters {
    int32_t mode = 0;
    // Leaves the messages of debug level 2 out of the feedback.
    bool filterDebugLevel2 = true;
};

// The manager of the disc-writing component. QueryInterface(19) gives its message sink, 94
// its folder-enumerator factory and 45 its plug-in registry (vorx/EngineDefaults.h).
// Every object an operation makes comes with one reference for the caller.
class IManager : public IInterface {
public:
    // Whether the drive search also looks at drives that do not announce themselves as
    // optical drives.
    virtual void SetExtendedDriveSearch(bool extended) = 0;
    virtual bool GetExtendedDriveSearch() = 0;
    // The folder (a URL text) where the manager keeps its working files; none forgets it.
    virtual void SetWorkingFolder(IString* folderUrl) = 0;
    // The working folder with a reference, none when unset.
    virtual IString* GetWorkingFolder() = 0;
    // The host object that hears the manager's messages, with its parameters; the manager
    // keeps a reference to it (none drops the one it had).
    virtual void SetFeedback(IInterface* feedback, const FeedbackParameters& parameters) = 0;
    // The feedback object with a reference (none when unset) and its parameters.
    virtual IInterface* GetFeedback(FeedbackParameters* parameters) = 0;
    // The host's folder service given at creation, with a reference; none when none was given.
    virtual IInterface* GetFolderManager() = 0;
    // Ends the manager's work: drops the feedback, the folder service and the registered
    // enumerators and plug-ins. The manager answers its queries afterwards but keeps nothing
    // new.
    virtual void Shutdown() = 0;
    virtual bool IsShutDown() = 0;

    // The drives the manager found (every optical drive), and among them those that write.
    // Indexes run from 0; a drive outside the range is none. The list is made on first use.
    virtual int32_t GetDriveCount() = 0;
    virtual IDrive* GetDrive(int32_t index) = 0;
    virtual int32_t GetRecorderCount() = 0;
    virtual IRecorder* GetRecorder(int32_t index) = 0;

    // Locators: "file://" texts of local files and folders and "embobj:" texts of files in a
    // file system embedded in a disc or image. The source node (a locator) of a text; none
    // when the manager cannot locate it.
    virtual IReadStreamLocator* CreateSourceNode(IString* url) = 0;
    // A read stream of the file url names (option 0, the reserved words 0); none when it
    // cannot be opened.
    virtual IReadStream* OpenReadStream(IString* url, int32_t option, int32_t reserved1,
                                        int32_t reserved2, int32_t reserved3,
                                        int32_t reserved4) = 0;
    // The text of a locator (its first length characters; -1 all), none for no locator.
    virtual IString* GetUrlText(IInterface* locator, int32_t length) = 0;
    // What a host hands to the directory populator with every call (a locator translator),
    // none when the manager has nothing to add.
    virtual IInterface* GetPopulateSettings() = 0;

    // The classes of the engine's numbered messages (ids of 0 and below are errors).
    virtual bool IsErrorMessage(int32_t messageId) = 0;
    virtual bool IsInfoMessage(int32_t messageId) = 0;
    virtual bool IsDebugMessage(int32_t messageId) = 0;
    // The message's text with its values filled in; none for an id the engine does not know.
    virtual IString* GetMessageText(int32_t messageId, IProperties* values) = 0;
    // text with its engine placeholders ("%" + printf conversion + "_" + NAME + "%") filled
    // from values; a placeholder without a value stays as it stands. None for no text.
    virtual IString* FormatMessageText(IString* text, IProperties* values) = 0;

    // Text objects from narrow (Windows-1252) or UTF-16 text; length -1 means up to the 0.
    virtual IString* CreateStringA(const char* text, int32_t length) = 0;
    virtual IString* CreateString(const char16_t* text, int32_t length) = 0;
    virtual IString* CreateText(const char16_t* text, int32_t length) = 0;

    // A read stream over length bytes of stream from byte offset on.
    virtual IReadStream* CreatePartStream(IReadStream* stream, uint64_t offset,
                                          uint64_t length) = 0;
    // A read stream over a caller's buffer, read when the stream is read and never freed by it.
    virtual IReadStream* CreateMemoryStream(const void* buffer, uint64_t size,
                                            IMessageSink* sink) = 0;
    // A stream of size zero bytes.
    virtual IReadStream* CreatePaddingStream(uint64_t size, IMessageSink* sink) = 0;
    // A byte stream over a block stream (blocksPerRead blocks are pulled at a time).
    virtual IReadStream* CreateBlockStreamReader(IBlockReadStream* blocks, uint32_t blocksPerRead,
                                                 IMessageSink* sink) = 0;
    // The streams one after the other; each part keeps a reference of its own.
    virtual IReadStream* CreateJoinedStream(IReadStream* const* streams, uint32_t count,
                                            IMessageSink* sink) = 0;
    // A stream over a heap block that frees it with release when the stream is destroyed.
    virtual IReadStream* CreateBufferStream(void* block, uint64_t size,
                                            ReleaseBufferRoutine release) = 0;
    // A zeroed scratch buffer of size bytes.
    virtual IScratchBuffer* CreateScratchBuffer(uint32_t size) = 0;
    // A stream of the given length whose source is made on first read by make and released
    // through release.
    virtual IReadStream* CreateDeferredStream(MakeStreamCallback make,
                                              ReleaseStreamCallback release, void* context,
                                              uint64_t length) = 0;
    // A stream that reads stream and falls back to standby (same size) where stream fails;
    // mode 2 or 3.
    virtual IReadStream* CreateGuardedStream(IReadStream* stream, IReadStream* standby,
                                             int32_t mode) = 0;

    // The engine's description of the media source url names (for an audio file its rate,
    // channels and playing time: interface kIdMediaSourceInfo); none when the engine does not
    // know the source.
    virtual IInterface* GetMediaSourceInfo(IString* url) = 0;
    // A reader of stream through a buffer of 4 MiB (keeps a reference to it); none without a
    // stream. Every manager has the same one.
    virtual IBufferedReader* CreateBufferedReader(IReadStream* stream);

    // The local path that the locator text url names, as a text with one reference; none
    // when it names no local file. A manager without the engine's locators answers none.
    virtual IString* GetLocalPathText(IString* url);
    // The engine's locator text of an absolute local path, with one reference; never none for
    // a text (a manager without the engine's locators answers the path itself).
    virtual IString* GetPathLocatorText(IString* path);
};

}  // namespace vorx
