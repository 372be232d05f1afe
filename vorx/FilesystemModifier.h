#pragma once
// Files whose content a host produces while the engine builds a disc image. The host hands a
// disc-image creator (interface 173) a file-system modifier; when the creator's project builds
// its image, the modifier registers the host's one-shot streams with the project's stream
// registry and adds files that name them to the image's file system. A stream whose length is
// not known yet is read to its end into the working folder before its file is added, so the
// file goes into the image with its real length. Every object an operation hands out comes
// with one reference for the caller; objects passed in are borrowed.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Text.h"

namespace vorx {

inline constexpr int32_t kIdWeakReadStream = 161;
inline constexpr int32_t kIdDiscImageFilesystemModifier = 172;
inline constexpr int32_t kIdFilesystemModifierHost = 173;
inline constexpr int32_t kIdImageFilesystem = 20380;
inline constexpr int32_t kIdStreamRegistry = 20381;

// The reading side of a stream that may be read only once, front to back.
class IReadStreamBase : public IInterface {
public:
    // Up to size bytes; 0 at the end or after a failure.
    virtual uint32_t Read(void* buffer, uint32_t size) = 0;
    // The bytes at hand now, at most size; the same as Read where nothing is buffered.
    virtual uint32_t ReadSome(void* buffer, uint32_t size) = 0;
    // True once the stream has ended or failed.
    virtual bool IsEndOfStream() = 0;
    virtual bool HasError() = 0;
    // Bytes delivered so far.
    virtual uint64_t GetPosition() = 0;
    // Moves to position or skips count bytes; false where the stream cannot.
    virtual bool Seek(uint64_t position) = 0;
    virtual bool Skip(uint64_t count) = 0;
};

// A stream whose bytes are produced while it is read (interface id 161).
class IWeakReadStream : public IReadStreamBase {
public:
    // The whole length once known, -1 before.
    virtual int64_t GetLength() = 0;
    // Whether the stream can be read again from its start (flags reserved, 0), and does so.
    virtual bool CanRestart(int32_t flags) = 0;
    virtual bool Restart(uint64_t position, int32_t flags) = 0;
    // The share of the work behind the stream done so far, 0.0 to 1.0; -1.0 when unknown.
    virtual double GetProgress() = 0;
};

// The file system of a disc image while it is built (interface id 20380). Paths are absolute
// in the image ("/" the root, folders separated by "/").
class IImageFilesystem : public IInterface {
public:
    virtual bool Exists(IString* path) = 0;
    // Creates the folder and the folders above it that are missing; true when it exists then.
    virtual bool CreateFolder(IString* path) = 0;
    // A file name in folder whose content is the registered stream that reference names (the
    // text of a stream registry's entry). False for an unknown reference, a name that is taken
    // or a stream that failed.
    virtual bool AddFile(IString* folder, IString* name, IString* reference) = 0;
};

// The streams a project's image takes its added files from (interface id 20381).
class IStreamRegistry : public IInterface {
public:
    // Registers stream (kept with a reference) under its share of the work of building the
    // image; the answer is the entry's text, which names the stream in IImageFilesystem::AddFile.
    // None for no stream.
    virtual IString* RegisterStream(IWeakReadStream* stream, double weight) = 0;
};

// Puts a host's files into the file system of an image (interface id 172).
class IDiscImageFilesystemModifier : public IInterface {
public:
    // Called while the image is built, again after the streams registered by an earlier call
    // were read to their end, until a call registers nothing new. False stops the build.
    virtual bool ModifyFilesystem(IImageFilesystem* fileSystem, IStreamRegistry* registry) = 0;
};

// The side of a disc-image creator that takes a file-system modifier (interface id 173).
class IFilesystemModifierHost : public IInterface {
public:
    // The modifier of the images of the creator's project (none removes it); kept with a
    // reference.
    virtual bool SetFilesystemModifier(IDiscImageFilesystemModifier* modifier) = 0;
    virtual IDiscImageFilesystemModifier* GetFilesystemModifier() = 0;
};

}  // namespace vorx
