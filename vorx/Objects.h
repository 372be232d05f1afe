#pragma once
// The component's own objects behind its manager: texts, property bags and read streams.
// The manager hands these out; they are declared here so that the library's parts can share
// them.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "vorx/EngineDefaults.h"
#include "vorx/Manager.h"

namespace vorx {

// A text object from narrow (Windows-1252) or UTF-16 text; length -1 means up to the 0, a
// null text is an empty one.
IString* makeNarrowText(const char* text, int32_t length);
IString* makeWideText(const char16_t* text, int32_t length);

// An enumeration over items (each kept with a reference); Next(id) answers the current item
// seen through id.
IEnum* makeInterfaceEnum(std::vector<Ref<IInterface>> items);

// An empty property bag of the component.
IProperties* makePropertyBag();

// The streams of the manager (see IManager for what each does). Each answers none when its
// arguments cannot make a stream.
IReadStream* makePartStream(IReadStream* stream, uint64_t offset, uint64_t length);
IReadStream* makeMemoryStream(const void* buffer, uint64_t size);
IReadStream* makePaddingStream(uint64_t size);
IReadStream* makeBlockStreamReader(IBlockReadStream* blocks, uint32_t blocksPerRead);
IReadStream* makeJoinedStream(IReadStream* const* streams, uint32_t count);
IReadStream* makeBufferStream(void* block, uint64_t size, ReleaseBufferRoutine release);
IReadStream* makeDeferredStream(MakeStreamCallback make, ReleaseStreamCallback release,
                                void* context, uint64_t length);
IReadStream* makeGuardedStream(IReadStream* stream, IReadStream* standby, int32_t mode);
IScratchBuffer* makeScratchBuffer(uint32_t size);
// A reader of stream through a buffer of 4 MiB, one reference; none without a stream.
IBufferedReader* makeBufferedReader(IReadStream* stream);

// Base of the component's shared objects: an interlocked count, interface N, and negative ids
// answered with the object itself.
template <class I, int32_t N>
class CSharedObject_Impl : public CThreadSafeInterface_Impl<I, N> {
public:
    bool QueryInterface(int32_t id, void** out) override {
        if (id < 0) {
            *out = this;
            this->AddRef();
            return true;
        }
        return CThreadSafeInterface_Impl<I, N>::QueryInterface(id, out);
    }
};

// The manager's folder-enumerator factory (its interface 94).
class CFolderEnumeratorFactory final
    : public CSharedObject_Impl<IFolderEnumeratorFactory, kIdFolderEnumeratorFactory> {
public:
    bool RegisterFilesystemEnumerator(IInterface* enumerator) override;
    int32_t GetFilesystemEnumeratorCount() override;
    IInterface* GetFilesystemEnumerator(int32_t index) override;
    // Lets go of every enumerator.
    void Clear();

private:
    ~CFolderEnumeratorFactory() override = default;
    std::mutex lock_;
    std::vector<Ref<IInterface>> enumerators_;
};

// The manager's plug-in registry (its interface 45).
class CPluginRegistry final : public CSharedObject_Impl<IPluginRegistry, kIdPluginRegistry> {
public:
    IString* GetPluginFolder() override;
    int32_t GetFilterPluginCount() override;
    IInterface* GetFilterPlugin(int32_t index) override;
    // Keeps a reference to the folder.
    void SetPluginFolder(IString* folder);
    // Takes over the caller's reference.
    void AddFilterPlugin(IInterface* filter);
    // Lets go of the folder and every filter.
    void Clear();

private:
    ~CPluginRegistry() override = default;
    std::mutex lock_;
    Ref<IString> folder_;
    std::vector<Ref<IInterface>> filters_;
};

// The engine objects of a host's start (see vorx/EngineDefaults.h); one reference each.
IFilesystemEnumerator* makeIsoFilesystemEnumerator(int32_t sourceKinds);
IDiscImageCreatorFactory* makeDiscImageCreatorFactory(const char* name);
// The process-wide global creator factory, multi-factory and multi-URL serializer.
IDiscImageCreatorFactory* globalDiscImageCreatorFactory();
IMultiFactory* globalMultiFactory();
// Registers how the global multi-factory makes objects of the kind key (the maker answers one
// reference, or none); a later registration under the same key replaces it, none removes it.
// Any thread.
using NamedObjectMaker = IInterface* (*)();
void registerNamedObject(std::string_view key, NamedObjectMaker maker);
IMultiUrlSerializer* globalMultiUrlSerializer();
ISessionedDiscImageWriter* makeSessionedDiscImageWriter();
IOptions* makeOptions();
ISearchDirectory* makeSearchDirectory(IManager* manager);

}  // namespace vorx
