#pragma once
// Projects of the component: what goes onto a disc before it is written. A project holds
// components by name ("Data", "ElTorito", "Audio", "DiscImage"), a finalize setting and policy,
// and builds disc images for a target (vorx/DiscImage.h, IDiscImageSource). A data project keeps
// a tree of data nodes whose file data are read only when the image is written; an audio
// project keeps tracks of sound streams; copy, image and dump projects take their sessions from
// a disc or an image file. Every object an operation hands out comes with one reference for the
// caller; objects passed in are borrowed.

#include <cstdint>
#include <vector>

#include "vorx/AudioTracks.h"
#include "vorx/DiscImage.h"
#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Listener.h"
#include "vorx/Streams.h"
#include "vorx/Text.h"

namespace vorx {

// Interface ids of projects and their parts. Ids from 20000 on are the suite's own.
inline constexpr int32_t kIdProject = 53;
inline constexpr int32_t kIdDataComponent = 59;
inline constexpr int32_t kIdDataNode = 60;
inline constexpr int32_t kIdDataDirectory = 61;
inline constexpr int32_t kIdSpecialSource = 63;
inline constexpr int32_t kIdDataComponentListener = 64;
inline constexpr int32_t kIdAudioComponent = 66;
inline constexpr int32_t kIdSourceDisc = 77;
inline constexpr int32_t kIdDiscImageCreator = 78;
inline constexpr int32_t kIdDataProject = 89;
// The image part of a disc-image project (the number the file-system enumerators use too, on
// other objects).
inline constexpr int32_t kIdDiscImageComponent = 111;
inline constexpr int32_t kIdDiscImageTarget = 170;
inline constexpr int32_t kIdElToritoComponent = 182;
inline constexpr int32_t kIdFinalizeSetting = 20320;
inline constexpr int32_t kIdFinalizePolicy = 20321;
inline constexpr int32_t kIdCopySource = 20322;
inline constexpr int32_t kIdMediumRequirements = 20323;
inline constexpr int32_t kIdTrackList = 20324;
inline constexpr int32_t kIdFilesystemCopy = 20325;
inline constexpr int32_t kIdMultisessionComponent = 20326;

// Kinds of projects (IProject::GetProjectKind).
enum ProjectKind : int32_t {
    kProjectData = 1,
    kProjectAudio = 2,
    kProjectCopy = 3,
    kProjectDiscImage = 4,
    kProjectDump = 5,
    // A video CD or super video CD of MPEG movies (component "SimpleVideo").
    kProjectSimpleVideo = 6,
};

// Kinds of data nodes (IDataNode::GetType).
enum DataNodeType : int32_t {
    kDataDirectory = 0,
    // A file whose data the image carries.
    kDataFile = 1,
    // A file of an earlier session of the disc: its data stay where they are.
    kDataImportedFile = 2,
};

// Flags of IDataDirectory::EnumerateChildren.
enum DataEnumFlag : int32_t {
    kEnumDataDirectories = 0x1,
    kEnumDataFiles = 0x2,
    kEnumDataImported = 0x4,
};

// Whether a project's disc is closed after writing, and whether the project decides that
// itself (interface id 20320).
class IFinalizeSetting : public IInterface {
public:
    // 1 finalize (no session may follow), 0 leave the disc open.
    virtual int32_t GetValue() = 0;
    virtual void SetValue(int32_t value) = 0;
    // True when the project always finalizes (an audio disc at once, a copy); the value is
    // then 1 whatever was set.
    virtual bool IsRequiredByProgram() = 0;
};

// The project's rule on finalizing (interface id 20321).
class IFinalizePolicy : public IInterface {
public:
    virtual bool IsFinalizeRequired() = 0;
};

// The engine project (interface id 53).
class IProject : public IInterface {
public:
    // The component of that name ("Data", "ElTorito", "Audio", "DiscImage") with a
    // reference; none when the project has no such component.
    virtual IInterface* GetComponent(const char* name) = 0;
    virtual IFinalizePolicy* GetFinalizePolicy() = 0;
    virtual IFinalizeSetting* GetFinalizeSetting() = 0;
    // One of ProjectKind.
    virtual int32_t GetProjectKind() = 0;
    // Named byte resources the program keeps with the project (the projects of its editor
    // modules); a data project keeps them in its project file. The resource of that name into
    // bytes; false when the project has none of that name (or keeps no resources).
    virtual bool GetResource(IString* name, std::vector<uint8_t>& bytes) {
        (void)name;
        (void)bytes;
        return false;
    }
    // Stores a copy of size bytes under the name, replacing one of the same name; reserved is
    // 0. False when the project keeps no resources or the name is empty.
    virtual bool SetResource(IString* name, const uint8_t* bytes, uint64_t size, int32_t reserved) {
        (void)name;
        (void)bytes;
        (void)size;
        (void)reserved;
        return false;
    }
};

class IDataDirectory;

// One entry of a data project's tree (interface id 60).
class IDataNode : public IInterface {
public:
    // One of DataNodeType.
    virtual int32_t GetType() = 0;
    // The directory that holds the node with a reference; none at the root or once removed.
    virtual IDataDirectory* GetParent() = 0;
    // The name on the disc and the name the node was given at first (its source's name).
    virtual IString* GetName() = 0;
    virtual IString* GetOriginalName() = 0;
    virtual bool SetName(IString* name) = 0;
    // A file's size in bytes; a directory's is the sum over its tree.
    virtual uint64_t GetSize() = 0;
    // Kinds are NodeDate (created, modified, accessed).
    virtual SNodeTime GetTime(int32_t kind) = 0;
    virtual bool SetTime(int32_t kind, const SNodeTime& time) = 0;
    // The locator text of the node's source ("file:///...", "null:" for a directory made
    // without one, "stream:" for a file over a host's stream).
    virtual IString* GetSourceText() = 0;
    // The file's data as a fresh stream; none for a directory or a source that cannot be
    // opened (the detail goes to the manager's message sink).
    virtual IReadStream* OpenReadStream() = 0;
};

// A directory of a data project's tree (interface id 61, beside 60).
class IDataDirectory : public IDataNode {
public:
    // The children of the kinds in flags (DataEnumFlag), each seen through interface 60, in
    // the order they were added.
    virtual IEnum* EnumerateChildren(int32_t flags) = 0;
    virtual int32_t GetChildCount() = 0;
    // The child of that name (compared exactly), none when there is none.
    virtual IDataNode* FindChild(IString* name) = 0;
    // A new sub-directory; source is its locator text (an IString) or none. None when the
    // name is empty or taken.
    virtual IDataDirectory* CreateDirectory(IString* name, IString* originalName,
                                            IInterface* source) = 0;
    // A new file whose data come from the locator sourceText and hold size bytes. None when
    // the name is empty or taken.
    virtual IDataNode* AddFile(IString* name, IString* originalName, IString* sourceText,
                               uint64_t size) = 0;
    // A new file over a host's stream (the project keeps a reference and rewinds it when the
    // image is written).
    virtual IDataNode* AddStreamFile(IString* name, IReadStream* stream) = 0;
    // A new file whose data a host's stream makes from the locator sourceText (a converted file:
    // the project keeps the stream, rewinds it when the image is written and takes its size,
    // and keeps the source and the source's name as AddFile does). None when the name is empty
    // or taken.
    virtual IDataNode* AddConvertedFile(IString* name, IString* originalName, IString* sourceText,
                                        IReadStream* stream) = 0;
    // Removes child and its subtree; false when it is not a child of this directory.
    virtual bool RemoveChild(IDataNode* child) = 0;
    // Where the directory's files come from (a folder locator); option is reserved (0).
    virtual bool SetSourceLocation(IString* text, int32_t option) = 0;
};

// Hears of the changes of a data component's tree (interface id 64). reserved arguments are 0.
class IDataComponentListener : public IListener {
public:
    // A node was added to a directory (also each node of an imported tree).
    virtual void OnNodeAdded(int32_t reserved, IDataNode* node) = 0;
    // Asked before a node is renamed or dated; false refuses the change.
    virtual bool CanChange(int32_t reserved, IDataNode* node) = 0;
    // A node was put into a directory by a move or a merge.
    virtual void OnNodeInserted(int32_t reserved, IDataNode* node) = 0;
    virtual void OnNodeChanged(int32_t reserved, IDataNode* node) = 0;
    // A node is about to leave its directory.
    virtual void OnNodeRemoved(int32_t reserved, int32_t reserved2, IDataNode* node) = 0;
};

// The data component of a data project (interface id 59): file systems, label and tree.
// File-system names: "ISO9660-Level 1", "ISO9660-Level 2", "Romeo", "Joliet", "UDF" (the
// revision the disc type suits), "UDF 1.02", "UDF 1.50", "UDF 2.00", "UDF 2.01", "UDF 2.50",
// "UDF 2.60", "DiscTypeAppropriate.Primary" and "DiscTypeAppropriate.Secondary" (the file
// systems the disc type suits: ISO 9660 and Joliet on a CD, with UDF 1.02 beside them on a
// DVD and UDF 2.50 on a Blu-ray; the secondary set drops UDF).
class IDataComponent : public IInterface {
public:
    virtual IDataDirectory* GetRootDirectory() = 0;
    // False for a name that is none of the above (compared without regard to case).
    virtual bool AddFileSystem(IString* name) = 0;
    virtual void ClearFilesystems() = 0;
    virtual int32_t GetFilesystemCount() = 0;
    virtual IString* GetFilesystem(int32_t index) = 0;
    virtual bool SetLabel(IString* label) = 0;
    virtual IString* GetLabel() = 0;
    // The component keeps a reference to the listener and calls its OnAttach at once.
    virtual bool AddListener(IDataComponentListener* listener) = 0;
    virtual bool RemoveListener(IDataComponentListener* listener) = 0;
};

// The multisession part of a data project (interface id 20326, its component "Multisession"):
// the multisession value the program gives the project, kept in the project file, and whether
// the project's tree continues a session imported from a disc.
class IMultisessionComponent : public IInterface {
public:
    // 0 for a new project.
    virtual void SetMultisessionValue(int32_t value) = 0;
    virtual int32_t GetMultisessionValue() = 0;
    // Marks the project as filled from a session of a disc (or takes the mark away); the mark
    // is kept in the project file.
    virtual void SetSessionImported(bool imported) = 0;
    // True when the project was marked so or its tree holds a file of an earlier session of a
    // disc (kDataImportedFile): the project is based on that disc and continues it.
    virtual bool HasImportedSession() = 0;
};

// The data project (interface id 89, beside 53 and the disc-image source).
class IDataProject : public IProject {
public:
    virtual IDataComponent* GetDataComponent() = 0;
    // The kind of data disc the program built the project for ("project.subtype.mp3"; empty
    // for a plain data disc); kept in the project file.
    virtual bool SetSubType(IString* name) = 0;
    virtual IString* GetSubType() = 0;
    // The node at address in the tree with a reference: the names of the directories from the
    // root down and the node's own, each after a "/" ("/" or an empty address is the root; a
    // trailing "/" is ignored; names are compared exactly). None when no node is there.
    virtual IDataNode* FindNode(IString* address) = 0;
};

// The El Torito boot entry of a data project (interface id 182).
class IElToritoComponent : public IInterface {
public:
    // The boot image's locator ("file:///..." or an absolute path); none takes it away.
    virtual bool SetBootImage(IString* locator) = 0;
    virtual IString* GetBootImage() = 0;
    // "bootimage.raw:PLATFORM;EMULATION;SECTORS;SEGMENT" with PLATFORM x86, ppc, mac or efi,
    // EMULATION noemulation, 120disk, 144disk, 288disk or harddisk, SECTORS the 512-byte
    // sectors loaded and SEGMENT the load segment (0: the default); none makes the project not
    // bootable. False for a text not of that form.
    virtual bool SetBootImageType(IString* type) = 0;
    virtual IString* GetBootImageType() = 0;
};

// The tracks of an audio project (interface id 66). A track's source is a stream of 16-bit
// 44.1 kHz stereo PCM (little-endian, 4 bytes a frame).
class IAudioComponent : public IInterface {
public:
    // Adds a track at the end with the pause before it in 1/75-second blocks (the first track
    // always gets at least 150); answers its index or -1.
    virtual int32_t AddTrack(IReadStream* source, int32_t pregapBlocks) = 0;
    virtual int32_t GetTrackCount() = 0;
    virtual IReadStream* GetTrackSource(int32_t index) = 0;
    virtual bool RemoveTrack(int32_t index) = 0;
    // 0 disc at once, 1 track at once.
    virtual void SetWriteMode(int32_t mode) = 0;
    virtual int32_t GetWriteMode() = 0;

    // A track of the audio file of url (a text or a locator) at position (-1 or the count
    // appends), one reference for the caller; none when the file holds no audio. Its sound is
    // decoded when the disc image is made, which refuses more than 99 tracks.
    virtual IAudioTrack* InsertTrack(int32_t position, IInterface* url) = 0;
    // The file track at index with a reference; none outside the range or for a track added
    // as a stream.
    virtual IAudioTrack* GetTrack(int32_t index) = 0;
    // The file tracks in order (interface 67).
    virtual IEnum* EnumTracks() = 0;
    // The track at from goes to index to (counted without it), with its pause and filters;
    // false outside the range.
    virtual bool MoveTrack(int32_t from, int32_t to) = 0;
};

// The source of a disc-image project: an image file or a stream of its blocks (interface id
// 111).
class IDiscImageComponent : public IInterface {
public:
    // An ISO image file (locator or path); false when it cannot be opened as one.
    virtual bool SetSourceFile(IString* locator) = 0;
    // A stream of 2048-byte blocks (the project keeps a reference).
    virtual bool SetSourceStream(IReadStream* stream) = 0;
    virtual IString* GetSourceText() = 0;
};

// What a project needs of the medium it is written to (interface id 20323).
class IMediumRequirements : public IInterface {
public:
    // Required content of the medium.
    enum Content : int32_t {
        kAnyMedium = 0,
        kEmptyMedium = 1,
        kNotEmptyMedium = 2,
        kEmptyOrRewritable = 3,
    };
    // Whether the project may go onto a medium of the type of that name (the engine's disc
    // type text), empty or not.
    virtual bool AcceptsDiscType(IString* typeName, bool empty) = 0;
    // Whether the medium must be the original the project was made from.
    virtual bool IsOriginalRequired() = 0;
    virtual int32_t GetRequiredContent() = 0;
};

// The disc a copy or dump project reads (interface id 77).
class ISourceDisc : public IInterface {
public:
    // Whether medium (a disc of a drive) can be the source.
    virtual bool CanUseMedium(IInterface* medium) = 0;
    virtual IMediumRequirements* GetRequirements() = 0;
    // The source medium once chosen, none before.
    virtual IInterface* GetSourceMedium() = 0;
    // Chooses medium (a disc of a drive) as the source; none forgets it. False, with the reason
    // posted, for a medium that cannot be the source.
    virtual bool SetSourceMedium(IInterface* medium) = 0;
};

// How a copy project's source must be written (interface id 20322).
class ICopySource : public IInterface {
public:
    // True when the source can only be written disc at once (audio tracks or several
    // sessions).
    virtual bool IsModeA() = 0;
    // 1 when the source's sectors are copied raw (2352 bytes), 0 by their user data.
    virtual int32_t GetModeB() = 0;
};

// The track kinds of one session of a disc image (interface id 20324), answered by the
// sessions of the component's disc images.
class ITrackList : public IInterface {
public:
    virtual int32_t GetTrackCount() = 0;
    // DiscTrackKind of the track at index, 0 outside the range.
    virtual int32_t GetTrackKind(int32_t index) = 0;
};

// A disc-image creator (interface id 78): sizes, target and medium checks of one project.
class IDiscImageCreator : public IInterface {
public:
    // Whether the creator can work on project.
    virtual bool IsCompatible(IInterface* project) = 0;
    // Binds the creator to project (none unbinds); false when not compatible.
    virtual bool SetProject(IInterface* project) = 0;
    virtual IInterface* GetProject() = 0;
    // Bytes the project's image is expected to take.
    virtual int64_t GetEstimatedSize() = 0;
    // The same in 2048-byte sectors (rounded up).
    virtual int64_t GetSizeSectors() = 0;
    // Bytes of user data in blocks of the project's kind (2048 data, 2352 audio).
    virtual int64_t ConvertBlocksToBytes(int64_t blocks) = 0;
    // Whether the medium (a disc seen through its info interface) suits the image: its type
    // and whether it is empty. Its room is the caller's comparison of GetSizeSectors with the
    // disc's capacity.
    virtual bool CanWriteOnto(IInterface* disc) = 0;
    virtual IMediumRequirements* GetRequirements() = 0;
    // The disc image for target (as IDiscImageSource::CreateDiscImage of the project).
    virtual ISessionedDiscImage* CreateDiscImage(const DiscImageTarget& target) = 0;
};

// The target side of a disc-image creator (interface id 170).
class IDiscImageTarget : public IInterface {
public:
    // Options of the image: A (on at first) keeps the files of the target's last session in
    // the new session's tree, B leaves the disc open for another session.
    virtual void SetImageFlagA(int32_t value) = 0;
    virtual void SetImageFlagB(int32_t value) = 0;
    // The medium the image is for (none: an image file); false when refused.
    virtual bool SetTarget(IInterface* medium) = 0;
    virtual IInterface* GetTarget() = 0;
    // Bytes the target leaves for the project; reserveFiles and reserveFolders are entries
    // still to come whose records are counted in.
    virtual int64_t GetFreeSpace(int32_t reserveFiles, int32_t reserveFolders) = 0;
};

// Copies a volume's tree into a data project (interface id 20325).
class IFilesystemCopy : public IInterface {
public:
    virtual bool SetTargetProject(IInterface* project) = 0;
    // A volume or directory (vorx/FileSystem.h) whose tree is copied.
    virtual bool SetSource(IInterface* source) = 0;
    // A message sink for the copy's progress and cancel checks (none: the manager's).
    virtual bool SetFeedback(IInterface* feedback) = 0;
    // flags: 0x1 do not descend, 0x2 copy file data by stream instead of as references.
    virtual bool Run(int32_t flags) = 0;
};

}  // namespace vorx
