#pragma once
// Filling volumes: locators of source files, the streams made from them, the name index of a
// directory, the directory populator with the feedback it asks, and the entries of a file
// system embedded in a disc, track or image file.
//
// A file source is a read stream that also answers IReadStreamLocator (id 31): a directory
// that adds a file keeps the source's locator text, not its bytes.

#include <cstdint>

#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Streams.h"
#include "vorx/Text.h"

namespace vorx {

inline constexpr int32_t kIdPopulateDirectoryFeedback = 37;
inline constexpr int32_t kIdStringToInterfaceMap = 41;
inline constexpr int32_t kIdReadStreamCreator = 47;
inline constexpr int32_t kIdEmbeddedObjectResolver = 91;
inline constexpr int32_t kIdFilesystemObjectCreator = 103;
// The suite's own ids of this area.
inline constexpr int32_t kIdLocatorService = 20340;
inline constexpr int32_t kIdEmbeddedEntry = 20341;
inline constexpr int32_t kIdEmbeddedEntryEnum = 20342;
inline constexpr int32_t kIdLocatorTranslator = 20343;

// The date kinds a populator hands to INode::SetDate: the last write (which the ISO records
// carry), the creation and the last access.
enum SourceDate : int32_t {
    kSourceDateWritten = 0,
    kSourceDateCreated = 1,
    kSourceDateAccessed = 2,
};

// Flags of IPopulateDirectory::Populate.
enum PopulateFlags : int32_t {
    kPopulateNoRecursion = 0x1,
    kPopulateFolderItself = 0x4,
};

// Flags of IPopulateDirectory::CopyDirectory.
enum CopyFlags : int32_t {
    kCopyNoRecursion = 0x1,
    kCopyFileData = 0x2,
};

class IReadStreamCreator;

// Where the bytes of a file come from (interface id 31): a locator text such as
// "file:///home/a/b.txt" or "embobj:file:///x.iso#fs@0:/joliet/DIR/A.TXT".
class IReadStreamLocator : public IInterface {
public:
    // The locator text with a reference.
    virtual IString* GetSourceText() = 0;
    // The size in bytes of what the locator names; creator, when given, opens what a plain
    // look at the source cannot size. 0 when it cannot be sized.
    virtual uint64_t GetSize(IReadStreamCreator* creator) = 0;
};

// Makes read streams from locator texts (interface id 47). The engine manager answers it, and
// so may a converter that hands out converted streams.
class IReadStreamCreator : public IInterface {
public:
    // A stream of the source that text names (a file source, see above), with a reference;
    // none when it cannot be opened. option 0 is the plain source.
    virtual IReadStream* CreateReadStream(IString* text, int32_t option) = 0;
};

// A node that tells where its bytes come from (interface id 103).
class IFilesystemObjectCreator : public IInterface {
public:
    // The node's source locator with a reference, none when it has none.
    virtual IReadStreamLocator* CreateSourceLocator() = 0;
};

// The engine manager's side that makes locators and file sources (interface id 20340).
class ILocatorService : public IInterface {
public:
    // The locator for text: with rooted 1 text is a whole locator text; with 0 it is a name
    // relative to parent (a folder's name ends in "/"). reserved1 and reserved2 are 0. None
    // when the text names nothing the service can locate.
    virtual IReadStreamLocator* CreateLocator(IString* text, IReadStreamLocator* parent,
                                              int32_t rooted, int32_t reserved1,
                                              int32_t reserved2) = 0;
    // The file source of a locator (option 0), with a reference; none when it cannot be read.
    virtual IReadStream* CreateFileSource(IReadStreamLocator* locator, int32_t option) = 0;
};

// Maps the locator text of a populated item to another locator (interface id 20343).
class ILocatorTranslator : public IInterface {
public:
    // The locator to use for text with a reference; none keeps the item out.
    virtual IReadStreamLocator* Translate(IString* text) = 0;
};

// An ordered index from texts to engine objects (interface id 41). Keys compare by their
// UTF-16 code units (case-sensitive).
class IStringToInterfaceMap : public IInterface {
public:
    // Stores value (a reference kept; none allowed) under key, replacing the value of a key
    // already there and keeping that key.
    virtual bool Set(IString* key, IInterface* value) = 0;
    // The value under key seen through interface id, with a reference; none when the key is
    // absent, its value empty or the value does not answer id.
    virtual IInterface* Get(IString* key, int32_t id) = 0;
};

// What a directory populator asks its caller while it walks (interface id 37).
class IPopulateDirectoryFeedback : public IInterface {
public:
    virtual void OnPopulateStart() = 0;
    virtual void OnPopulateEnd() = 0;
    // The walk enters directory; the answer is not used.
    virtual bool OnFolder(IDirectory* directory) = 0;
    // True to replace existing by candidate after a name clash.
    virtual bool ConfirmReplace(INode* existing, INode* candidate) = 0;
    virtual bool IsCancelled() = 0;
    // True to leave the file of that name out.
    virtual bool IsFilteredOut(IString* name) = 0;
};

// Fills directories of a volume from folders on disk or from directories of another volume
// (interface id 36). Every object an operation hands out comes with one reference.
class IPopulateDirectory : public IInterface {
public:
    // The file node for locator in directory under name; none when no source can be made.
    virtual IFile* CreateFileNode(IReadStreamLocator* locator, IDirectory* directory,
                                  IPopulateDirectoryFeedback* feedback, IString* name) = 0;
    // Fills directory from the folder and name mask of sourcePath (a folder path ending in
    // "/" and a mask such as "*" or "*.wav"); flags are PopulateFlags. feedback and translator
    // may be none; reportProgress reports every folder and checks for a cancel while walking.
    // True when the walk was not cancelled and every file node could be made.
    virtual bool Populate(IString* sourcePath, IDirectory* directory, int32_t flags,
                          IPopulateDirectoryFeedback* feedback, ILocatorTranslator* translator,
                          bool reportProgress) = 0;
    // Copies the children of source into destination; flags are CopyFlags.
    virtual bool CopyDirectory(IDirectory* source, IDirectory* destination, int32_t flags,
                               IPopulateDirectoryFeedback* feedback) = 0;
    // Every child of directory under its name (an empty index for none).
    virtual IStringToInterfaceMap* MapChildren(IDirectory* directory) = 0;
    // Settles a clash of *node, just added to directory, with the node of the same name in
    // index; *node becomes the node that stays. False when the feedback refused the new one.
    virtual bool MergeNode(IDirectory* directory, INode** node, IStringToInterfaceMap* index,
                           IPopulateDirectoryFeedback* feedback) = 0;
    // The engine manager the populator works for.
    virtual IInterface* GetManager() = 0;
};

// One file or directory of a file system embedded in a disc, track or image (interface id
// 20341).
class IEmbeddedEntry : public IInterface {
public:
    virtual IString* GetName() = 0;
    virtual SNodeTime GetDate(int32_t kind) = 0;
    // The entry's locator text ("embobj:...:/joliet/DIR/NAME").
    virtual IString* GetSourceText() = 0;
    virtual uint64_t GetSize() = 0;
    virtual IReadStreamLocator* CreateSourceLocator() = 0;
};

// Walks the entries of one directory of an embedded file system (interface id 20342).
class IEmbeddedEntryEnum : public IInterface {
public:
    // Starts at the first entry; false when the directory cannot be read.
    virtual bool Open() = 0;
    // Moves to the next entry; false after the last.
    virtual bool MoveNext() = 0;
    virtual bool IsDirectory() = 0;
    // The current entry with a reference.
    virtual IEmbeddedEntry* GetEntry() = 0;
    // A new enumerator over the contents of the current entry (a directory), none otherwise.
    virtual IEmbeddedEntryEnum* GetContents() = 0;
    virtual void Close() = 0;
};

// Reads file systems embedded in discs, tracks and image files by "embobj:" locator texts
// (interface id 91; the engine manager answers it).
class IEmbeddedObjectResolver : public IInterface {
public:
    // An enumerator over the entries that a pattern text ("...:/joliet/*.*") matches.
    virtual IEmbeddedEntryEnum* GetEntryEnum(IString* pattern) = 0;
    // The entry of a directory text ("...:/joliet/"), none when there is no such tree.
    virtual IEmbeddedEntry* GetEntry(IString* directory) = 0;
};

}  // namespace vorx
