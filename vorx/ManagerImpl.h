#pragma once
// The component's manager as a class the engine builds on: the text, stream, feedback and
// folder services every manager offers. A manager of this class alone has no drive layer: it
// lists no drives. The engine's manager derives from it and adds its drives and its own
// message sink.

#include <cstdint>
#include <mutex>

#include "vorx/Component.h"
#include "vorx/Manager.h"
#include "vorx/Objects.h"

namespace vorx {

// Shared by the threads of a host, so its count is interlocked; everything it makes is a new
// object of its own. QueryInterface(19) answers messageSink(), 94 the folder-enumerator
// factory, 45 the plug-in registry and negative ids the object itself.
class CManager_Impl : public CThreadSafeInterface_Impl<IManager, kIdInterface> {
public:
    explicit CManager_Impl(IInterface* folderManager);

    bool QueryInterface(int32_t id, void** out) override;

    void SetExtendedDriveSearch(bool extended) override;
    bool GetExtendedDriveSearch() override;
    void SetWorkingFolder(IString* folderUrl) override;
    IString* GetWorkingFolder() override;
    void SetFeedback(IInterface* feedback, const FeedbackParameters& parameters) override;
    IInterface* GetFeedback(FeedbackParameters* parameters) override;
    IInterface* GetFolderManager() override;
    void Shutdown() override;
    bool IsShutDown() override;

    int32_t GetDriveCount() override { return 0; }
    IDrive* GetDrive(int32_t) override { return nullptr; }
    int32_t GetRecorderCount() override { return 0; }
    IRecorder* GetRecorder(int32_t) override { return nullptr; }
    // Without the engine's locators: nothing is located or opened; GetUrlText answers the
    // text of any locator.
    IReadStreamLocator* CreateSourceNode(IString*) override { return nullptr; }
    IReadStream* OpenReadStream(IString*, int32_t, int32_t, int32_t, int32_t, int32_t) override {
        return nullptr;
    }
    IString* GetUrlText(IInterface* locator, int32_t length) override;
    IInterface* GetPopulateSettings() override { return nullptr; }
    // Without the engine's message catalogue no message has a class or a text; a text to
    // format comes back as it stands.
    bool IsErrorMessage(int32_t) override { return false; }
    bool IsInfoMessage(int32_t) override { return false; }
    bool IsDebugMessage(int32_t) override { return false; }
    IString* GetMessageText(int32_t, IProperties*) override { return nullptr; }
    IString* FormatMessageText(IString* text, IProperties*) override {
        return Ref<IString>::share(text).detach();
    }

    IString* CreateStringA(const char* text, int32_t length) override;
    IString* CreateString(const char16_t* text, int32_t length) override;
    IString* CreateText(const char16_t* text, int32_t length) override;
    IReadStream* CreatePartStream(IReadStream* stream, uint64_t offset, uint64_t length) override;
    IReadStream* CreateMemoryStream(const void* buffer, uint64_t size, IMessageSink*) override;
    IReadStream* CreatePaddingStream(uint64_t size, IMessageSink*) override;
    IReadStream* CreateBlockStreamReader(IBlockReadStream* blocks, uint32_t blocksPerRead,
                                         IMessageSink*) override;
    IReadStream* CreateJoinedStream(IReadStream* const* streams, uint32_t count,
                                    IMessageSink*) override;
    IReadStream* CreateBufferStream(void* block, uint64_t size,
                                    ReleaseBufferRoutine release) override;
    IScratchBuffer* CreateScratchBuffer(uint32_t size) override;
    IReadStream* CreateDeferredStream(MakeStreamCallback make, ReleaseStreamCallback release,
                                      void* context, uint64_t length) override;
    IReadStream* CreateGuardedStream(IReadStream* stream, IReadStream* standby,
                                     int32_t mode) override;
    // Without the engine's decoders no media source is known.
    IInterface* GetMediaSourceInfo(IString*) override { return nullptr; }

protected:
    ~CManager_Impl() override = default;
    // The sink QueryInterface(19) answers: the recording sink unless a derived manager has
    // its own.
    virtual IMessageSink* messageSink() { return sink_.get(); }

private:
    Ref<CMessageSink> sink_;
    std::mutex lock_;
    bool extendedDriveSearch_ = false;
    bool shutDown_ = false;
    Ref<IString> workingFolder_;
    Ref<IInterface> feedback_;
    FeedbackParameters feedbackParameters_;
    Ref<IInterface> folderManager_;
    const Ref<CFolderEnumeratorFactory> enumerators_;
    const Ref<CPluginRegistry> plugins_;
};

}  // namespace vorx
