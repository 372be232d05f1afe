#pragma once
// The component's objects that a host sets up once at start: the manager's folder-enumerator
// factory and plug-in registry, the global disc-image creator factory with the creator
// factories registered in it, the multi-factory, the sessioned disc-image writer, the global
// multi-URL serializer with its file formats, the write options, and the directory populator
// and search directory of a manager. Every object an operation hands out comes with one
// reference for the caller.

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Populate.h"
#include "vorx/Text.h"

namespace vorx {

inline constexpr int32_t kIdSearchDirectory = 38;
inline constexpr int32_t kIdPluginRegistry = 45;
inline constexpr int32_t kIdFileFormat = 49;
inline constexpr int32_t kIdOptions = 86;
inline constexpr int32_t kIdOptionsEntry = 129;
inline constexpr int32_t kIdSessionedDiscImageWriter = 88;
inline constexpr int32_t kIdFolderEnumeratorFactory = 94;
inline constexpr int32_t kIdDiscImageCreatorFactory = 100;
inline constexpr int32_t kIdMultiUrlSerializer = 110;
inline constexpr int32_t kIdFilesystemEnumerator = 111;
inline constexpr int32_t kIdMultiFactory = 112;

// The manager's interface 94: the enumerators that list folders inside sources (a disc image
// file seen as a folder), in the order of their registration.
class IFolderEnumeratorFactory : public IInterface {
public:
    // Keeps a reference to the enumerator; false for none.
    virtual bool RegisterFilesystemEnumerator(IInterface* enumerator) = 0;
    virtual int32_t GetFilesystemEnumeratorCount() = 0;
    // The enumerator at index with a reference, none outside the range.
    virtual IInterface* GetFilesystemEnumerator(int32_t index) = 0;
};

// An enumerator of the folders of one kind of file system (interface id 111).
class IFilesystemEnumerator : public IInterface {
public:
    // The file system's name ("filesystem.iso9660").
    virtual IString* GetName() = 0;
    // The kinds of sources it lists, as given at its creation.
    virtual int32_t GetSourceKinds() = 0;
};

// A file format of the component (interface id 49).
class IFileFormat : public IInterface {
public:
    // The format's name as users read it ("CUE/BIN").
    virtual IString* GetName() = 0;
    // The first file-name extension without the dot ("cue").
    virtual IString* GetExtension() = 0;
    // The format's identifier ("fileformat.discimage.cuebin").
    virtual IString* GetIdentifier() = 0;
    // The file-name extensions as engine strings with their dot (".cue"), the one new files
    // get first.
    virtual IEnum* EnumExtensions() = 0;
};

// Reads and writes files of several formats (interface id 110). Addresses are engine URLs
// ("file://" and an absolute path whose "%", "?", "#" and "\" are escaped) or absolute paths.
// Failures answer false or none; their detail goes to the manager's message sink.
class IMultiUrlSerializer : public IInterface {
public:
    // The format whose identifier or name is name (without regard to case), with a
    // reference; none when the serializer has no such format.
    virtual IFileFormat* FindFileFormat(IString* name) = 0;
    virtual int32_t GetFileFormatCount() = 0;
    // All formats (an enumeration of IFileFormat), one reference for the caller.
    virtual IEnum* GetFileFormats() = 0;
    // The formats that can hold object (a disc image, a source of disc images or a project),
    // in the order the serializer prefers them.
    virtual IEnum* GetFileFormatsFor(IInterface* object) = 0;
    // Reads the file at url and answers it seen through interface id (85: a disc image, 53:
    // a project) with one reference; format none picks the format by the file's extension.
    virtual IInterface* Load(IString* url, int32_t id, IFileFormat* format, int32_t flags) = 0;
    // Writes object (a disc image, a source of disc images or a project) to url in format.
    // The file appears under its name only when it is complete: a stop or a failure leaves
    // an older file of that name as it was.
    virtual bool Save(IInterface* object, IString* url, IFileFormat* format, int32_t flags) = 0;
};

// A factory of disc-image creators of one kind (interface id 100).
class IDiscImageCreatorFactory : public IInterface {
public:
    // The kind's name ("discimage.iso", "discimage.audiocd", "discimage.videocd", or
    // "discimage.global" for the global factory).
    virtual IString* GetName() = 0;
    // Adds a factory whose creators this one offers too; keeps a reference. False for none
    // or for a factory of a name already registered.
    virtual bool RegisterFactory(IDiscImageCreatorFactory* factory) = 0;
    virtual int32_t GetFactoryCount() = 0;
    // The registered factory at index with a reference, none outside the range.
    virtual IDiscImageCreatorFactory* GetFactory(int32_t index) = 0;
    // A disc-image creator bound to project (argument reserved, 0), one reference for the
    // caller; none when this factory does not work on such a project. A factory asks the
    // factories registered with it in their order.
    virtual IInterface* CreateDiscImageCreator(IInterface* project, int32_t argument) = 0;
};

// The factory of the component's object kinds by interface id (interface id 112).
class IMultiFactory : public IInterface {
public:
    // True when Create would make an object of the id.
    virtual bool CanCreate(int32_t id) = 0;
    // A new object seen through id into *out; false with *out empty for an id it cannot make.
    virtual bool Create(int32_t id, void** out) = 0;
    // A new object of the kind registered under key (the engine's name of an object kind,
    // such as "audio.filter.normalize"), one reference for the caller; none for a key that
    // nothing was registered under.
    virtual IInterface* CreateNamed(IString* key) = 0;
};

// Writes the sessions of a disc into an image file (interface id 88). Its operations come
// with the image writing of the projects.
class ISessionedDiscImageWriter : public IInterface {};

// The manager's interface 45: the audio plug-ins it decodes with and the audio filter plug-ins
// the sound streams go through.
class IPluginRegistry : public IInterface {
public:
    // The folder the default plug-ins were loaded from (a reference), none before.
    virtual IString* GetPluginFolder() = 0;
    virtual int32_t GetFilterPluginCount() = 0;
    // The filter plug-in at index with a reference, none outside the range.
    virtual IInterface* GetFilterPlugin(int32_t index) = 0;
};

class IOptionsListener;

// One option of an options object as its entries list it (interface id 129).
class IOptionsEntry : public IInterface {
public:
    virtual int32_t GetId() = 0;
    virtual int64_t GetValue() = 0;
};

// Numbered options with 64-bit values (interface id 86); an option never set reads as its
// default, 0. Write options are read and written as 32-bit integers by id (1 simulate, 2 cache
// first, 4 verify, 5 write mode, 14 write speed in KB/s, 17 always format). Any thread may call
// any operation. A change of a value tells every listener synchronously, on the thread that
// made it and outside the object's lock (so a listener may read and write the options); setting
// the value an option already holds tells nobody.
class IOptions : public IInterface {
public:
    virtual void SetOption(int32_t option, int64_t value) = 0;
    virtual int64_t GetOption(int32_t option) = 0;
    virtual bool HasOption(int32_t option) = 0;

    // The value as a 32-bit integer (the low 32 bits), 0 when the option has none.
    virtual int32_t GetInt(int32_t option) = 0;
    virtual void SetInt(int32_t option, int32_t value) = 0;
    // True when the option holds a value of its own.
    virtual bool HasValue(int32_t option) = 0;
    // The option's value into *value; false (and *value 0) when it has none.
    virtual bool GetValue(int32_t option, int64_t* value) = 0;
    virtual void SetValue(int32_t option, int64_t value) = 0;
    // A new options object holding the same values and no listeners, one reference.
    virtual IOptions* Clone() = 0;
    // The options that hold a value as IOptionsEntry (129), in ascending id order; a snapshot
    // taken at the call.
    virtual IEnum* GetEntries() = 0;
    // Keeps a reference to the listener and tells it OnAttach; false for none or one
    // already registered.
    virtual bool AddListener(IOptionsListener* listener) = 0;
    // Tells the listener OnDetach and drops its reference; false when not registered.
    virtual bool RemoveListener(IOptionsListener* listener) = 0;
};

// Searches engine folders (interface id 38) for the manager it was made with, which GetManager
// answers with a reference. The directory populator (id 36) is in vorx/Populate.h.
class ISearchDirectory : public IInterface {
public:
    virtual IInterface* GetManager() = 0;
};

}  // namespace vorx
