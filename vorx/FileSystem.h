#pragma once
// File systems as the disc-writing component sees them: a file system opens and makes volumes;
// a volume holds a tree of nodes (directories and files) and builds the image of a disc.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/NameConverter.h"
#include "vorx/Streams.h"
#include "vorx/Text.h"

namespace vorx {

// Interface ids of the CD-XA and UDF sides of volumes and nodes.
inline constexpr int32_t kIdUDFVolume = 35;
inline constexpr int32_t kIdXADirectory = 115;
inline constexpr int32_t kIdXAFile = 116;
inline constexpr int32_t kIdXAVolume = 117;

// A node's time: the offset of local time from UTC and the UTC time, both in nanoseconds, the
// time counted from 1601-01-01 00:00 UTC.
struct SNodeTime {
    int64_t zoneOffset = 0;
    uint64_t utcTime = 0;
    friend bool operator==(const SNodeTime&, const SNodeTime&) = default;
};

// The three dates of a node, by the index INode::GetDate and SetDate take: the last write
// (which the ISO 9660 records and the UDF modification time carry), the creation and the last
// access, the order in which a directory populator hands them over.
enum NodeDate : int32_t {
    kDateModified = 0,
    kDateCreated = 1,
    kDateAccessed = 2,
};

// Enumeration kinds of IDirectory::Enumerate.
enum EnumKind : int32_t {
    kEnumDirectories = 1,
    kEnumFiles = 2,
    kEnumAll = 3,
};

class IDirectory;

// One entry of a volume's tree (interface id 16).
class INode : public IInterface {
public:
    // The directory that holds the node, with a reference; a root answers itself.
    virtual IDirectory* GetParent() = 0;
    // True for a node read from a disc, which cannot be changed.
    virtual bool IsFromDisc() = 0;
    // The name with a reference.
    virtual IString* GetName() = 0;
    virtual uint64_t GetSize() = 0;
    virtual uint64_t GetTotalSize() = 0;
    virtual SNodeTime GetDate(int32_t index) = 0;
    // Reserved; answers 0.
    virtual int32_t QueryReserved() = 0;
    virtual bool SetName(IString* name) = 0;
    virtual bool SetDate(int32_t index, int64_t zoneOffset, uint64_t utcTime) = 0;
};

// A node with a value that the engine keeps for it (interface id 143).
class IUDFNode : public INode {
public:
    virtual int32_t GetNodeValue() = 0;
    virtual void SetNodeValue(int32_t value) = 0;
};

// A file of a tree (interface id 17).
class IFile : public INode {
public:
    // The file's own bytes, with a reference.
    virtual IReadStream* GetSourceStream() = 0;
    // True when the data lies on the disc of an earlier session.
    virtual bool IsImported() = 0;
};

// A file of a CD-XA tree (interface id 116).
class IXAFile : public IFile {
public:
    virtual int32_t GetXAAttributes() = 0;
    virtual int32_t GetFileNumber() = 0;
};

// A directory of a tree (interface id 15).
class IDirectory : public INode {
public:
    // Reads the children of a directory read from a disc: bit 0 of flags directories, bit 1
    // files. True when there is nothing to read.
    virtual bool Load(int32_t flags) = 0;
    virtual bool Unload() = 0;
    // An enumerator over the children of one EnumKind, or none.
    virtual IEnum* Enumerate(int32_t kind) = 0;
    // A new file sharing the data of a file of the tree, with a reference.
    virtual IFile* AddCopy(INode* file) = 0;
    virtual IFile* AddFile(IString* name, IReadStream* stream) = 0;
    virtual IDirectory* AddDirectory(IString* name) = 0;
    virtual bool Remove(INode* node) = 0;
};

// A directory of a CD-XA tree (interface id 115).
class IXADirectory : public IDirectory {
public:
    virtual IFile* AddXAFile(IString* name, IReadStream* stream, int32_t attributes,
                             int32_t fileNumber) = 0;
    virtual IFile* AddXAPlaceholderFile(IString* name, int64_t sector, uint64_t size,
                                        int32_t attributes, int32_t fileNumber) = 0;
};

// A volume: a tree of nodes and the image built from it (interface id 27).
class IVolume : public IInterface {
public:
    // Builds the image; bit 0 of options ignores the preset sectors of files.
    virtual bool Build(int32_t options) = 0;
    // The built image (or the medium of an opened volume), with a reference.
    virtual IReadStream* GetImageStream() = 0;
    virtual bool Reset() = 0;
    virtual bool IsBuilt() = 0;
    virtual IDirectory* GetRootDirectory() = 0;
    // Reserved; answers 0.
    virtual int32_t QueryReserved() = 0;
    virtual IString* GetLabel() = 0;
    virtual bool SetLabel(IString* label) = 0;
    // The expected image size in bytes with files and directories still to come.
    virtual uint64_t EstimateSize(int32_t files, int32_t directories) = 0;
    virtual bool SetStartFromSession(ISession* session) = 0;
    virtual bool StartsAtSession(ISession* session) = 0;
    virtual INameConverterFactory* GetNameConverterFactory() = 0;
};

// An ISO 9660 volume (interface id 34).
class IISOVolume : public IVolume {
public:
    virtual bool SetFlags(int32_t flags) = 0;
    virtual int32_t GetFlags() = 0;
    virtual bool HasJolietTree() = 0;
    // A file placed at a sector chosen by the caller, with a reference, or none.
    virtual IFile* AddFixedFile(IString* name, int64_t sector, IReadStream* stream) = 0;
    virtual IEnum* EnumFixedFiles() = 0;
    virtual bool RemoveFixedFile(IFile* file) = 0;
    // The El Torito boot entry description and boot image.
    virtual bool SetBootImageInformation(IInterface* information) = 0;
    virtual bool SetBootImageStream(IReadStream* stream) = 0;
    virtual IInterface* GetBootImageInformation() = 0;
    virtual IReadStream* GetBootImageStream() = 0;
    virtual bool IsBootable() = 0;
};

// A CD-XA volume (interface id 117).
class IXAVolume : public IISOVolume {
public:
    virtual IFile* AddXAFixedFile(IString* name, int64_t sector, IReadStream* stream,
                                  int32_t attributes, int32_t fileNumber) = 0;
};

// The UDF side of a volume (interface id 35).
class IUDFVolume : public IVolume {
public:
    virtual int32_t GetLabelCompressionId() = 0;
    virtual void SetLabelCompressionId(int32_t id) = 0;
};

// Opens the volumes on media and images and makes new ones (interface id 28). Every volume
// comes with one reference; none on failure.
class IFilesystem : public IInterface {
public:
    // The volume on a stream whose byte 0 is sector 0.
    virtual IVolume* OpenVolume(IReadStream* stream, IMessageSink* feedback) = 0;
    // The volume of a recorded session.
    virtual IVolume* OpenSessionVolume(ISession* session, IMessageSink* feedback) = 0;
    // A new empty volume that starts at the start of a session not recorded yet.
    virtual IVolume* CreateSessionVolume(ISession* session, IMessageSink* feedback) = 0;
    virtual IVolume* CreateVolume(IMessageSink* feedback) = 0;
};

}  // namespace vorx
