/*
 * Implements the manager through which callers make strings and streams and reach shared services.
 * The Create calls hand their work to factory functions, while the working folder, the feedback
 * object with its parameters, the folder service and the drive-search flag are kept under one
 * lock. Getters give out a reference of the caller's own, and Shutdown drops the feedback and
 * folder service and bars new feedback objects and working folders. Sessions and the lookup of the
 * manager's message sink are here too.
 */
#include "vorx/ManagerImpl.h"

#include "vorx/Component.h"
#include "vorx/Objects.h"
#include "vorx/Populate.h"

namespace vorx {

// The objects made here arrive with a creation reference, which adopt takes over; the folder
// service belongs to the caller, so share adds one, and null is accepted.
CManager_Impl::CManager_Impl(IInterface* folderManager)
    : sink_(Ref<CMessageSink>::adopt(CMessageSink::create())),
      folderManager_(Ref<IInterface>::share(folderManager)),
      enumerators_(Ref<CFolderEnumeratorFactory>::adopt(new CFolderEnumeratorFactory)),
      plugins_(Ref<CPluginRegistry>::adopt(new CPluginRegistry)) {}

// The sink, the enumerator factory and the plugin registry are separate objects with counts of
// their own. Each is therefore counted up on itself, not on the manager, and asking it for another
// id does not lead back here.
bool CManager_Impl::QueryInterface(int32_t id, void** out) {
    if (id == kIdMessageSink) {
        IMessageSink* sink = messageSink();
        *out = sink;
        sink->AddRef();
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
    // Any negative id answers the manager itself; the base class would refuse it.
    if (id < 0) {
        *out = this;
        AddRef();
        return true;
    }
    return CThreadSafeInterface_Impl::QueryInterface(id, out);
}

IString* CManager_Impl::CreateStringA(const char* text, int32_t length) {
    return makeNarrowText(text, length);
}
IString* CManager_Impl::CreateString(const char16_t* text, int32_t length) {
    return makeWideText(text, length);
}
IString* CManager_Impl::CreateText(const char16_t* text, int32_t length) {
    return makeWideText(text, length);
}
IReadStream* CManager_Impl::CreatePartStream(IReadStream* stream, uint64_t offset,
                                             uint64_t length) {
    return makePartStream(stream, offset, length);
}
IReadStream* CManager_Impl::CreateMemoryStream(const void* buffer, uint64_t size, IMessageSink*) {
    return makeMemoryStream(buffer, size);
}
IReadStream* CManager_Impl::CreatePaddingStream(uint64_t size, IMessageSink*) {
    return makePaddingStream(size);
}
IReadStream* CManager_Impl::CreateBlockStreamReader(IBlockReadStream* blocks,
                                                    uint32_t blocksPerRead, IMessageSink*) {
    return makeBlockStreamReader(blocks, blocksPerRead);
}
IReadStream* CManager_Impl::CreateJoinedStream(IReadStream* const* streams, uint32_t count,
                                               IMessageSink*) {
    return makeJoinedStream(streams, count);
}
IReadStream* CManager_Impl::CreateBufferStream(void* block, uint64_t size,
                                               ReleaseBufferRoutine release) {
    return makeBufferStream(block, size, release);
}
IScratchBuffer* CManager_Impl::CreateScratchBuffer(uint32_t size) {
    return makeScratchBuffer(size);
}
IBufferedReader* IManager::CreateBufferedReader(IReadStream* stream) {
    return makeBufferedReader(stream);
}
IString* IManager::GetLocalPathText(IString*) {
    return nullptr;
}
IString* IManager::GetPathLocatorText(IString* path) {
    // The answer is the same text object with one more reference, or null for a null path.
    return Ref<IString>::share(path).detach();
}
IReadStream* CManager_Impl::CreateDeferredStream(MakeStreamCallback make,
                                                 ReleaseStreamCallback release, void* context,
                                                 uint64_t length) {
    return makeDeferredStream(make, release, context, length);
}
IReadStream* CManager_Impl::CreateGuardedStream(IReadStream* stream, IReadStream* standby,
                                                int32_t mode) {
    return makeGuardedStream(stream, standby, mode);
}

void CManager_Impl::SetExtendedDriveSearch(bool extended) {
    std::lock_guard guard(lock_);
    extendedDriveSearch_ = extended;
}
bool CManager_Impl::GetExtendedDriveSearch() {
    std::lock_guard guard(lock_);
    return extendedDriveSearch_;
}
void CManager_Impl::SetWorkingFolder(IString* folderUrl) {
    // Declared before the guard, so the previous folder swapped into it is released after the lock
    // is left. The release may run foreign code, which could otherwise call back and deadlock.
    Ref<IString> kept = Ref<IString>::share(folderUrl);
    std::lock_guard guard(lock_);
    // After Shutdown a folder can still be cleared but no longer set.
    if (!shutDown_ || !kept) {
        std::swap(workingFolder_, kept);
    }
}
IString* CManager_Impl::GetWorkingFolder() {
    std::lock_guard guard(lock_);
    // The copy adds its reference while the lock is held; without it, another thread could replace
    // and destroy the folder between reading the pointer and counting it.
    return Ref<IString>(workingFolder_).detach();
}
void CManager_Impl::SetFeedback(IInterface* feedback, const FeedbackParameters& parameters) {
    Ref<IInterface> kept = Ref<IInterface>::share(feedback);
    std::lock_guard guard(lock_);
    // A late feedback object is refused together with its parameters, so the stored pair stays as
    // it was; null still passes and clears the object.
    if (shutDown_ && kept) {
        return;
    }
    std::swap(feedback_, kept);
    feedbackParameters_ = parameters;
}
IInterface* CManager_Impl::GetFeedback(FeedbackParameters* parameters) {
    // Object and parameters are read under one lock, so they come from the same SetFeedback call
    // unless Shutdown has since removed the object.
    std::lock_guard guard(lock_);
    if (parameters) {
        *parameters = feedbackParameters_;
    }
    return Ref<IInterface>(feedback_).detach();
}
IInterface* CManager_Impl::GetFolderManager() {
    std::lock_guard guard(lock_);
    return Ref<IInterface>(folderManager_).detach();
}
void CManager_Impl::Shutdown() {
    // What the manager lets go of is released outside its lock: a feedback object or an
    // enumerator may call back into the manager from its destructor.
    Ref<IInterface> feedback;
    Ref<IInterface> folders;
    {
        std::lock_guard guard(lock_);
        // Set in the same locked step as the swaps, so no SetFeedback can slip in between and
        // leave an object behind.
        shutDown_ = true;
        std::swap(feedback, feedback_);
        std::swap(folders, folderManager_);
    }
    // Both are emptied but not dropped, so QueryInterface can go on handing them out without a
    // null check.
    enumerators_->Clear();
    plugins_->Clear();
}
IString* CManager_Impl::GetUrlText(IInterface* locator, int32_t length) {
    const auto source = query<IReadStreamLocator>(locator, kIdReadStreamLocator);
    if (!source) {
        return nullptr;
    }
    const Ref<IString> text = Ref<IString>::adopt(source->GetSourceText());
    if (!text) {
        return nullptr;
    }
    // A negative length asks for the whole text. With 12 units, -1 and 12 both return the existing
    // object, while 5 makes a new text from the first 5.
    if (length < 0 || length >= text->GetLength()) {
        return Ref<IString>(text).detach();
    }
    return makeWideText(text->GetWideText(), length);
}

bool CManager_Impl::IsShutDown() {
    std::lock_guard guard(lock_);
    return shutDown_;
}

namespace {

// Offers no id beyond the root one, and its count is not locked, so a session must stay with one
// thread at a time.
class CSession final : public CInterface_Impl<ISession, kIdInterface> {
public:
    CSession(IReadStream* stream, int64_t startSector, bool recorded)
        : stream_(Ref<IReadStream>::share(stream)),
          startSector_(startSector),
          recorded_(recorded) {}

    int64_t GetStartSector() override { return startSector_; }
    bool IsRecorded() override { return recorded_; }
    // The copy's added reference goes to the caller; the session keeps its own and holds the
    // stream for as long as it lives.
    IReadStream* GetReadStream() override { return Ref<IReadStream>(stream_).detach(); }

private:
    ~CSession() override = default;
    Ref<IReadStream> stream_;
    int64_t startSector_;
    bool recorded_;
};

}  // namespace

IManager* createManager(IInterface* folderManager) {
    return new CManager_Impl(folderManager);
}

Ref<CMessageSink> recordingSinkOf(IManager* manager) {
    const Ref<IMessageSink> sink = query<IMessageSink>(manager, kIdMessageSink);
    // The query's reference ends with this function, so share takes another for the result. A null
    // manager or a sink of another class gives an empty Ref, because dynamic_cast passes null
    // through and answers null on a mismatch.
    return Ref<CMessageSink>::share(dynamic_cast<CMessageSink*>(sink.get()));
}

ISession* createSession(IReadStream* stream, int64_t startSector, bool recorded) {
    // The session adds its own reference to the stream, so the caller still has to release the one
    // it holds.
    return new CSession(stream, startSector, recorded);
}

}  // namespace vorx
