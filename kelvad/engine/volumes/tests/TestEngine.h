/*
 * Wraps a real engine manager so that a test can add or replace interfaces by id, and supplies
 * ready objects to put there. A test builds a TestManager, passes objects to offer, and then hands
 * the manager to the code it exercises, which finds them through QueryInterface. TestLocators
 * turns URL texts into TestLocator objects and those into TestFileSource streams over local files,
 * while TestStreamCreator opens such texts directly. The offers must be made before the code asks
 * for the ids. Public counters and lists record the calls, for the test to read afterwards.
 */
#pragma once
// An engine manager for the volume tests: the component's own manager for texts and streams,
// with extra interfaces a test hands it (locators, stream creators, embedded file systems).

#include <map>
#include <set>
#include <string>

#include "kelvad/engine/volumes/tests/FakeTree.h"
#include "vorx/Component.h"
#include "vorx/Manager.h"
#include "vorx/Populate.h"

namespace voltest {

class TestManager final : public vorx::CInterface_Impl<vorx::IManager, 1000> {
public:
    // The reference that createManager returns is taken over as it is, so it is given back once,
    // when inner_ goes.
    TestManager() : inner_(Ref<vorx::IManager>::adopt(vorx::createManager())) {}

    // The manager answers id with object from now on (a reference kept).
    void offer(int32_t id, vorx::IInterface* object) {
        // A second offer for the same id replaces the first and drops its reference. The object
        // must not be null, because QueryInterface calls through the stored reference without a
        // check.
        extra_[id] = Ref<vorx::IInterface>::share(object);
    }

    // The order of the three steps decides who answers: offered objects first, then this object
    // for its own two ids, then the inner manager. An offered id therefore hides the inner
    // manager's interface of the same id.
    bool QueryInterface(int32_t id, void** out) override {
        const auto it = extra_.find(id);
        if (it != extra_.end()) {
            // The offered object is asked for the id itself, so it has to know that id. If it
            // answers false, the caller gets false, and the inner manager is not tried.
            return it->second->QueryInterface(id, out);
        }
        // 1000 is the id given to the base template for IManager. These two ids must stay with
        // this object: passed on to inner_, they would hand the caller the inner manager, whose
        // QueryInterface knows nothing of extra_.
        if (id == vorx::kIdInterface || id == 1000) {
            return vorx::CInterface_Impl<vorx::IManager, 1000>::QueryInterface(id, out);
        }
        return inner_->QueryInterface(id, out);
    }

    // The forwarders from here down pass arguments and results through unchanged. References move
    // directly between the caller and the inner manager, and this class neither adds nor releases
    // one on the way.
    void SetExtendedDriveSearch(bool e) override { inner_->SetExtendedDriveSearch(e); }
    bool GetExtendedDriveSearch() override { return inner_->GetExtendedDriveSearch(); }
    void SetWorkingFolder(vorx::IString* f) override { inner_->SetWorkingFolder(f); }
    vorx::IString* GetWorkingFolder() override { return inner_->GetWorkingFolder(); }
    void SetFeedback(vorx::IInterface* f, const vorx::FeedbackParameters& p) override {
        inner_->SetFeedback(f, p);
    }
    vorx::IInterface* GetFeedback(vorx::FeedbackParameters* p) override {
        return inner_->GetFeedback(p);
    }
    vorx::IInterface* GetFolderManager() override { return inner_->GetFolderManager(); }
    // Only the inner manager is shut down. The offered objects stay referenced in extra_ until
    // this object is destroyed or the id is offered again.
    void Shutdown() override { inner_->Shutdown(); }
    bool IsShutDown() override { return inner_->IsShutDown(); }
    int32_t GetDriveCount() override { return inner_->GetDriveCount(); }
    vorx::IDrive* GetDrive(int32_t i) override { return inner_->GetDrive(i); }
    int32_t GetRecorderCount() override { return inner_->GetRecorderCount(); }
    vorx::IRecorder* GetRecorder(int32_t i) override { return inner_->GetRecorder(i); }
    vorx::IReadStreamLocator* CreateSourceNode(vorx::IString* url) override {
        return inner_->CreateSourceNode(url);
    }
    vorx::IReadStream* OpenReadStream(vorx::IString* url, int32_t option, int32_t r1, int32_t r2,
                                      int32_t r3, int32_t r4) override {
        return inner_->OpenReadStream(url, option, r1, r2, r3, r4);
    }
    vorx::IString* GetUrlText(vorx::IInterface* locator, int32_t length) override {
        return inner_->GetUrlText(locator, length);
    }
    vorx::IInterface* GetPopulateSettings() override { return inner_->GetPopulateSettings(); }
    bool IsErrorMessage(int32_t id) override { return inner_->IsErrorMessage(id); }
    bool IsInfoMessage(int32_t id) override { return inner_->IsInfoMessage(id); }
    bool IsDebugMessage(int32_t id) override { return inner_->IsDebugMessage(id); }
    vorx::IString* GetMessageText(int32_t id, vorx::IProperties* values) override {
        return inner_->GetMessageText(id, values);
    }
    vorx::IString* FormatMessageText(vorx::IString* text, vorx::IProperties* values) override {
        return inner_->FormatMessageText(text, values);
    }
    vorx::IString* CreateStringA(const char* t, int32_t l) override {
        return inner_->CreateStringA(t, l);
    }
    vorx::IString* CreateString(const char16_t* t, int32_t l) override {
        return inner_->CreateString(t, l);
    }
    vorx::IString* CreateText(const char16_t* t, int32_t l) override {
        return inner_->CreateText(t, l);
    }
    vorx::IReadStream* CreatePartStream(vorx::IReadStream* s, uint64_t o, uint64_t l) override {
        return inner_->CreatePartStream(s, o, l);
    }
    vorx::IReadStream* CreateMemoryStream(const void* b, uint64_t s,
                                          vorx::IMessageSink* k) override {
        return inner_->CreateMemoryStream(b, s, k);
    }
    vorx::IReadStream* CreatePaddingStream(uint64_t s, vorx::IMessageSink* k) override {
        return inner_->CreatePaddingStream(s, k);
    }
    vorx::IReadStream* CreateBlockStreamReader(vorx::IBlockReadStream* b, uint32_t n,
                                               vorx::IMessageSink* k) override {
        return inner_->CreateBlockStreamReader(b, n, k);
    }
    vorx::IReadStream* CreateJoinedStream(vorx::IReadStream* const* s, uint32_t c,
                                          vorx::IMessageSink* k) override {
        return inner_->CreateJoinedStream(s, c, k);
    }
    vorx::IReadStream* CreateBufferStream(void* b, uint64_t s,
                                          vorx::ReleaseBufferRoutine r) override {
        return inner_->CreateBufferStream(b, s, r);
    }
    vorx::IScratchBuffer* CreateScratchBuffer(uint32_t s) override {
        return inner_->CreateScratchBuffer(s);
    }
    vorx::IReadStream* CreateDeferredStream(vorx::MakeStreamCallback m,
                                            vorx::ReleaseStreamCallback r, void* c,
                                            uint64_t l) override {
        return inner_->CreateDeferredStream(m, r, c, l);
    }
    vorx::IReadStream* CreateGuardedStream(vorx::IReadStream* s, vorx::IReadStream* b,
                                           int32_t m) override {
        return inner_->CreateGuardedStream(s, b, m);
    }
    vorx::IInterface* GetMediaSourceInfo(vorx::IString* url) override {
        return inner_->GetMediaSourceInfo(url);
    }

private:
    // Being private, it keeps the manager off the stack: create it with new and let the reference
    // count end it.
    ~TestManager() override = default;
    // Members go in reverse order of declaration, so the offered objects in extra_ are released
    // while the inner manager is still held.
    Ref<vorx::IManager> inner_;
    std::map<int32_t, Ref<vorx::IInterface>> extra_;
};

// A locator of a local path: "file://" and the path as it is (the tests' names need no
// escapes to be told apart).
class TestLocator final
    : public vorx::CInterface_Impl<vorx::IReadStreamLocator, vorx::kIdReadStreamLocator> {
public:
    // Inside the parentheses path means the parameter, outside them the member, so the text is
    // moved from the argument into the const member.
    explicit TestLocator(std::string path) : path(std::move(path)) {}
    vorx::IString* GetSourceText() override { return text("file://" + path).detach(); }
    // Zero whatever the file holds, and the file is not opened. The real size comes from the
    // TestFileSource made for the same path.
    uint64_t GetSize(vorx::IReadStreamCreator*) override { return 0; }
    // Public because TestLocators reads it, both to build the paths of children and to open the
    // file.
    const std::string path;
};

// A local file opened as a file source: its bytes, and its locator.
class TestFileSource final : public vorx::IReadStream, public vorx::IReadStreamLocator {
public:
    TestFileSource(Ref<vorx::IReadStream> inner, std::string path)
        : inner_(std::move(inner)), path_(std::move(path)) {}
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override {
        if (--count_ > 0) {
            return count_;
        }
        // Nothing of the object may be touched after this, which is why the zero is returned as a
        // constant and not read from count_.
        delete this;
        return 0;
    }
    bool QueryInterface(int32_t id, void** out) override {
        // The two bases lie at different addresses, so each id needs the cast to its own base. The
        // plain interface id is always answered with the stream base, which gives callers one
        // stable pointer for the object's identity.
        if (id == vorx::kIdInterface || id == vorx::kIdReadStream) {
            *out = static_cast<vorx::IReadStream*>(this);
        } else if (id == vorx::kIdReadStreamLocator) {
            *out = static_cast<vorx::IReadStreamLocator*>(this);
        } else {
            *out = nullptr;
            return false;
        }
        // The pointer handed out counts as a new reference, which the caller must release. On the
        // failing branch no reference is added and the output is null.
        AddRef();
        return true;
    }
    uint32_t Read(void* b, uint32_t l) override { return inner_->Read(b, l); }
    bool IsEnd() override { return inner_->IsEnd(); }
    bool HasFailed() override { return inner_->HasFailed(); }
    uint64_t GetPosition() override { return inner_->GetPosition(); }
    bool ReadExact(void* b, uint32_t l) override { return inner_->ReadExact(b, l); }
    bool Skip(uint32_t l) override { return inner_->Skip(l); }
    uint64_t GetSize() override { return inner_->GetSize(); }
    bool Rewind() override { return inner_->Rewind(); }
    vorx::IString* GetSourceText() override { return text("file://" + path_).detach(); }
    // The locator's size, an overload beside the stream's GetSize(). Both ask the inner stream, so
    // they agree, and the creator passed in is not used.
    uint64_t GetSize(vorx::IReadStreamCreator*) override { return inner_->GetSize(); }

private:
    ~TestFileSource() override = default;
    // Starts at one for whoever creates the object, so the first owner takes it without calling
    // AddRef.
    int32_t count_ = 1;
    Ref<vorx::IReadStream> inner_;
    std::string path_;
};

// Locates local files for the populator; refuses the names it is told to refuse.
class TestLocators final
    : public vorx::CInterface_Impl<vorx::ILocatorService, vorx::kIdLocatorService> {
public:
    vorx::IReadStreamLocator* CreateLocator(vorx::IString* t, vorx::IReadStreamLocator* parent,
                                            int32_t rooted, int32_t, int32_t) override {
        const std::string s = utf8(t);
        // Counted before any check, so calls that end in null are included. In the same way
        // rootTexts also records rooted texts that are turned down.
        ++made;
        if (rooted) {
            rootTexts.push_back(s);
            return s.rfind("file://", 0) == 0 ? new TestLocator(unescape(s.substr(7))) : nullptr;
        }
        // The cast is unchecked: a parent has to be a TestLocator, as this method makes them. A
        // TestFileSource is a locator too but must not be passed here.
        auto* p = static_cast<TestLocator*>(parent);
        return p ? new TestLocator(p->path + s) : nullptr;
    }
    vorx::IReadStream* CreateFileSource(vorx::IReadStreamLocator* locator, int32_t) override {
        const std::string& path = static_cast<TestLocator*>(locator)->path;
        // The part after the last slash, "b.txt" for "/a/b.txt". Without a slash, npos + 1 wraps
        // to 0 and the whole path is the name.
        const std::string name = path.substr(path.find_last_of('/') + 1);
        // Refusal goes by the last name alone, in whatever folder it lies, and comes before the
        // file is opened. The caller sees the same null as for a file that cannot be opened.
        if (refused.count(name)) {
            return nullptr;
        }
        auto stream = Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream(path));
        return stream ? static_cast<vorx::IReadStream*>(new TestFileSource(stream, path)) : nullptr;
    }
    // Each "%" with two characters after it becomes one byte, so "a%20b" gives "a b". A "%" too
    // near the end, as in "a%2", is copied as it stands. The two characters must be hex digits,
    // since std::stoi throws when it finds none.
    static std::string unescape(const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                // Together with the loop's own step this passes all three characters of the
                // escape.
                i += 2;
            } else {
                out += s[i];
            }
        }
        return out;
    }

    // Bare file names, compared exactly and with case, in their unescaped form.
    std::set<std::string> refused;
    std::vector<std::string> rootTexts;
    int made = 0;
};

// Opens "file://" texts of local files (no escapes) as read streams.
class TestStreamCreator final
    : public vorx::CInterface_Impl<vorx::IReadStreamCreator, vorx::kIdReadStreamCreator> {
public:
    vorx::IReadStream* CreateReadStream(vorx::IString* t, int32_t) override {
        const std::string s = utf8(t);
        ++opened;
        // The rest after the 7 characters is used as the path unchanged. That fits the texts
        // TestLocator and TestFileSource give, which are written without escapes as well.
        return s.rfind("file://", 0) == 0 ? vorx::createFileReadStream(s.substr(7)) : nullptr;
    }
    int opened = 0;
};

}  // namespace voltest
