#include "vorx/Component.h"
#include "vorx/Objects.h"

namespace vorx {
namespace {

// The manager is shared by the threads of a host, so its count is interlocked; everything it
// makes is a new object of its own.
class CManager final : public CThreadSafeInterface_Impl<IManager, kIdInterface> {
public:
    CManager() : sink_(Ref<CMessageSink>::adopt(CMessageSink::create())) {}

    bool QueryInterface(int32_t id, void** out) override {
        if (id == kIdMessageSink) {
            *out = static_cast<IMessageSink*>(sink_.get());
            sink_->AddRef();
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

private:
    ~CManager() override = default;
    Ref<CMessageSink> sink_;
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

IManager* createManager() {
    return new CManager;
}

Ref<CMessageSink> recordingSinkOf(IManager* manager) {
    const Ref<IMessageSink> sink = query<IMessageSink>(manager, kIdMessageSink);
    return Ref<CMessageSink>::share(dynamic_cast<CMessageSink*>(sink.get()));
}

ISession* createSession(IReadStream* stream, int64_t startSector, bool recorded) {
    return new CSession(stream, startSector, recorded);
}

}  // namespace vorx
