#include "vorx/Component.h"
#include "vorx/Objects.h"

namespace vorx {
namespace {

// The manager is shared by the threads of a host, so its count is interlocked; everything it
// makes is a new object of its own.
class CManager final : public CThreadSafeInterface_Impl<IManager, kIdInterface> {
public:
    explicit CManager(IInterface* folderManager)
        : sink_(Ref<CMessageSink>::adopt(CMessageSink::create())),
          folderManager_(Ref<IInterface>::share(folderManager)),
          enumerators_(Ref<CFolderEnumeratorFactory>::adopt(new CFolderEnumeratorFactory)),
          plugins_(Ref<CPluginRegistry>::adopt(new CPluginRegistry)) {}

    bool QueryInterface(int32_t id, void** out) override {
        if (id == kIdMessageSink) {
            *out = static_cast<IMessageSink*>(sink_.get());
            sink_->AddRef();
            return true;
        }
        if (id == kIdFolderEnumeratorFactory) {
            *out = static_cast<IFolderEnumeratorFactory*>(enumerators_.get());
            enumerators_->AddRef();
            return true;
        }
        if (id == kIdPluginRegistry) {
            *out = static_cast<IPluginRegistry*>(plugins_.get());
            plugins_->AddRef();
            return true;
        }
        if (id < 0) {
            *out = this;
            AddRef();
            return true;
        }
        return CThreadSafeInterface_Impl::QueryInterface(id, out);
    }

    IString* CreateStringA(const char* text, int32_t length) override {
        return makeNarrowText(text, length);
    }
    IString* CreateString(const char16_t* text, int32_t length) override {
        return makeWideText(text, length);
    }
    IString* CreateText(const char16_t* text, int32_t length) override {
        return makeWideText(text, length);
    }
    IReadStream* CreatePartStream(IReadStream* stream, uint64_t offset, uint64_t length) override {
        return makePartStream(stream, offset, length);
    }
    IReadStream* CreateMemoryStream(const void* buffer, uint64_t size, IMessageSink*) override {
        return makeMemoryStream(buffer, size);
    }
    IReadStream* CreatePaddingStream(uint64_t size, IMessageSink*) override {
        return makePaddingStream(size);
    }
    IReadStream* CreateBlockStreamReader(IBlockReadStream* blocks, uint32_t blocksPerRead,
                                         IMessageSink*) override {
        return makeBlockStreamReader(blocks, blocksPerRead);
    }
    IReadStream* CreateJoinedStream(IReadStream* const* streams, uint32_t count,
                                    IMessageSink*) override {
        return makeJoinedStream(streams, count);
    }
    IReadStream* CreateBufferStream(void* block, uint64_t size,
                                    ReleaseBufferRoutine release) override {
        return makeBufferStream(block, size, release);
    }
    IScratchBuffer* CreateScratchBuffer(uint32_t size) override { return makeScratchBuffer(size); }
    IReadStream* CreateDeferredStream(MakeStreamCallback make, ReleaseStreamCallback release,
                                      void* context, uint64_t length) override {
        return makeDeferredStream(make, release, context, length);
    }
    IReadStream* CreateGuardedStream(IReadStream* stream, IReadStream* standby,
                                     int32_t mode) override {
        return makeGuardedStream(stream, standby, mode);
    }

    void SetExtendedDriveSearch(bool extended) override {
        std::lock_guard guard(lock_);
        extendedDriveSearch_ = extended;
    }
    bool GetExtendedDriveSearch() override {
        std::lock_guard guard(lock_);
        return extendedDriveSearch_;
    }
    void SetWorkingFolder(IString* folderUrl) override {
        Ref<IString> kept = Ref<IString>::share(folderUrl);
        std::lock_guard guard(lock_);
        if (!shutDown_ || !kept) {
            std::swap(workingFolder_, kept);
        }
    }
    IString* GetWorkingFolder() override {
        std::lock_guard guard(lock_);
        return Ref<IString>(workingFolder_).detach();
    }
    void SetFeedback(IInterface* feedback, const FeedbackParameters& parameters) override {
        Ref<IInterface> kept = Ref<IInterface>::share(feedback);
        std::lock_guard guard(lock_);
        if (shutDown_ && kept) {
            return;
        }
        std::swap(feedback_, kept);
        feedbackParameters_ = parameters;
    }
    IInterface* GetFeedback(FeedbackParameters* parameters) override {
        std::lock_guard guard(lock_);
        if (parameters) {
            *parameters = feedbackParameters_;
        }
        return Ref<IInterface>(feedback_).detach();
    }
    IInterface* GetFolderManager() override {
        std::lock_guard guard(lock_);
        return Ref<IInterface>(folderManager_).detach();
    }
    void Shutdown() override {
        // What the manager lets go of is released outside its lock: a feedback object or an
        // enumerator may call back into the manager from its destructor.
        Ref<IInterface> feedback;
        Ref<IInterface> folders;
        {
            std::lock_guard guard(lock_);
            shutDown_ = true;
            std::swap(feedback, feedback_);
            std::swap(folders, folderManager_);
        }
        enumerators_->Clear();
        plugins_->Clear();
    }
    bool IsShutDown() override {
        std::lock_guard guard(lock_);
        return shutDown_;
    }

private:
    ~CManager() override = default;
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

class CSession final : public CInterface_Impl<ISession, kIdInterface> {
public:
    CSession(IReadStream* stream, int64_t startSector, bool recorded)
        : stream_(Ref<IReadStream>::share(stream)),
          startSector_(startSector),
          recorded_(recorded) {}

    int64_t GetStartSector() override { return startSector_; }
    bool IsRecorded() override { return recorded_; }
    IReadStream* GetReadStream() override { return Ref<IReadStream>(stream_).detach(); }

private:
    ~CSession() override = default;
    Ref<IReadStream> stream_;
    int64_t startSector_;
    bool recorded_;
};

}  // namespace

IManager* createManager(IInterface* folderManager) {
    return new CManager(folderManager);
}

Ref<CMessageSink> recordingSinkOf(IManager* manager) {
    const Ref<IMessageSink> sink = query<IMessageSink>(manager, kIdMessageSink);
    return Ref<CMessageSink>::share(dynamic_cast<CMessageSink*>(sink.get()));
}

ISession* createSession(IReadStream* stream, int64_t startSector, bool recorded) {
    return new CSession(stream, startSector, recorded);
}

}  // namespace vorx
