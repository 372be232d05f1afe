/*
 * Implements the small shared objects a host wires together at start: registries that hold
 * references in order of registration, factories that build objects by id or key, and the
 * file-format list. The registries and the disc-image creator factory each guard their list with
 * their own lock, while the named makers live in one process-wide map behind another. Getters copy
 * a Ref under the lock and detach the copy, so the caller owns one reference and the list keeps
 * its own. Foreign code such as a creator factory or a maker is called only after the lock is
 * released. The three global objects are built on first use and held by a static Ref.
 */
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "vorx/EntryPoints.h"
#include "vorx/LastError.h"
#include "vorx/Objects.h"

namespace vorx {
namespace {

// Lower-case ASCII of a narrow name, for names that compare without regard to case.
std::string folded(const char* text) {
    // A null text folds like an empty one. Only A to Z change, so the result does not depend on
    // the locale and bytes outside ASCII still have to match exactly.
    std::string s = text ? text : "";
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return s;
}

// The private destructor, here and in the classes below, stops outside code from deleting an
// object directly or placing it on the stack; its lifetime is ruled by its references.
class CIsoFilesystemEnumerator final
    : public CSharedObject_Impl<IFilesystemEnumerator, kIdFilesystemEnumerator> {
public:
    explicit CIsoFilesystemEnumerator(int32_t kinds) : kinds_(kinds) {}
    IString* GetName() override { return makeNarrowText("filesystem.iso9660", -1); }
    int32_t GetSourceKinds() override { return kinds_; }

private:
    ~CIsoFilesystemEnumerator() override = default;
    int32_t kinds_;
};

// Has a name and a list of other factories, but makes no creator itself: creation is passed on to
// the registered factories. The name is copied, so the caller's text need not outlive the
// constructor.
class CDiscImageCreatorFactory final
    : public CSharedObject_Impl<IDiscImageCreatorFactory, kIdDiscImageCreatorFactory> {
public:
    explicit CDiscImageCreatorFactory(const char* name) : name_(name) {}
    IString* GetName() override { return makeNarrowText(name_.c_str(), -1); }
    bool RegisterFactory(IDiscImageCreatorFactory* factory) override {
        // A factory registered in itself would call itself without end in CreateDiscImageCreator,
        // and its own reference would keep it alive.
        if (!factory || factory == this) {
            return false;
        }
        // The name is asked for before the lock is taken, so the other factory's code never runs
        // under it. GetName hands over a reference, which adopt takes without adding another.
        const Ref<IString> name = Ref<IString>::adopt(factory->GetName());
        const std::string key = folded(name ? name->GetText() : "");
        std::lock_guard guard(lock_);
        // Names are compared folded, so "discimage.ISO" is refused once "discimage.iso" is
        // registered. The check and the insertion share one lock, so two threads cannot both add
        // the same name.
        for (const auto& known : factories_) {
            if (known.first == key) {
                return false;
            }
        }
        factories_.emplace_back(key, Ref<IDiscImageCreatorFactory>::share(factory));
        return true;
    }
    int32_t GetFactoryCount() override {
        std::lock_guard guard(lock_);
        return static_cast<int32_t>(factories_.size());
    }
    IDiscImageCreatorFactory* GetFactory(int32_t index) override {
        std::lock_guard guard(lock_);
        if (index < 0 || index >= static_cast<int32_t>(factories_.size())) {
            return nullptr;
        }
        return Ref<IDiscImageCreatorFactory>(factories_[static_cast<size_t>(index)].second)
            .detach();
    }
    IInterface* CreateDiscImageCreator(IInterface* project, int32_t argument) override {
        // Works on a copy of the list, so a factory may call back into this object without
        // deadlocking on the lock, which is not recursive. The copied references keep the
        // factories alive during the calls; one registered meanwhile is not asked until the next
        // call.
        std::vector<Ref<IDiscImageCreatorFactory>> factories;
        {
            std::lock_guard guard(lock_);
            for (const auto& known : factories_) {
                factories.push_back(known.second);
            }
        }
        // The first factory to answer wins, so registration order decides when several accept the
        // same project.
        for (const auto& factory : factories) {
            if (IInterface* creator = factory->CreateDiscImageCreator(project, argument)) {
                return creator;
            }
        }
        return nullptr;
    }

private:
    ~CDiscImageCreatorFactory() override = default;
    std::string name_;
    std::mutex lock_;
    std::vector<std::pair<std::string, Ref<IDiscImageCreatorFactory>>> factories_;
};

// Keeps the three pointers without copying the texts, so they must outlive the object. The string
// literals of kFileFormats do.
class CFileFormat final : public CSharedObject_Impl<IFileFormat, kIdFileFormat> {
public:
    CFileFormat(const char* identifier, const char* name, const char* extension)
        : identifier_(identifier), name_(name), extension_(extension) {}
    IString* GetName() override { return makeNarrowText(name_, -1); }
    IString* GetExtension() override { return makeNarrowText(extension_, -1); }
    IString* GetIdentifier() override { return makeNarrowText(identifier_, -1); }
    IEnum* EnumExtensions() override {
        // The table holds the extension without its dot; "cue" becomes ".cue" here.
        const std::string dotted = std::string(".") + extension_;
        return makeInterfaceEnum({Ref<IInterface>::adopt(makeNarrowText(dotted.c_str(), -1))});
    }

private:
    ~CFileFormat() override = default;
    const char* identifier_;
    const char* name_;
    const char* extension_;
};

struct FormatEntry {
    const char* identifier;
    const char* name;
    const char* extension;
};
// The lookup, the count and the list all read this table, so a new row appears in all three. The
// order here is the order GetFileFormats lists.
constexpr FormatEntry kFileFormats[] = {
    {"fileformat.discimage.iso", "ISO", "iso"},
    {"fileformat.discimage.cuebin", "CUE/BIN", "cue"},
};

// The serializer of a build without the engine: it names its formats but reads and writes
// nothing (the calling thread's last error says so).
class CMultiUrlSerializer final
    : public CSharedObject_Impl<IMultiUrlSerializer, kIdMultiUrlSerializer> {
public:
    IFileFormat* FindFileFormat(IString* name) override {
        if (!name) {
            return nullptr;
        }
        const std::string key = folded(name->GetText());
        // Matches the identifier or the name, not the extension: "Cue/Bin" finds the second row,
        // while "cue" finds nothing. Each hit is a new object, so two lookups of one format give
        // different pointers.
        for (const FormatEntry& f : kFileFormats) {
            if (folded(f.identifier) == key || folded(f.name) == key) {
                return new CFileFormat(f.identifier, f.name, f.extension);
            }
        }
        return nullptr;
    }
    int32_t GetFileFormatCount() override {
        return static_cast<int32_t>(sizeof kFileFormats / sizeof kFileFormats[0]);
    }
    IEnum* GetFileFormats() override {
        std::vector<Ref<IInterface>> formats;
        for (const FormatEntry& f : kFileFormats) {
            formats.push_back(
                Ref<IInterface>::adopt(new CFileFormat(f.identifier, f.name, f.extension)));
        }
        return makeInterfaceEnum(std::move(formats));
    }
    // The answer is an empty enumeration rather than null, whatever the object.
    IEnum* GetFileFormatsFor(IInterface*) override { return makeInterfaceEnum({}); }
    IInterface* Load(IString*, int32_t, IFileFormat*, int32_t) override {
        setThreadLastError(kErrorNotAvailable, nullptr);
        return nullptr;
    }
    bool Save(IInterface*, IString*, IFileFormat*, int32_t) override {
        setThreadLastError(kErrorNotAvailable, nullptr);
        return false;
    }

private:
    ~CMultiUrlSerializer() override = default;
};

class CSessionedDiscImageWriter final
    : public CSharedObject_Impl<ISessionedDiscImageWriter, kIdSessionedDiscImageWriter> {
private:
    ~CSessionedDiscImageWriter() override = default;
};

// The makers of the named object kinds, shared by every multi-factory of the process.
struct SNamedMakers {
    std::mutex lock;
    // The transparent std::less<> lets find take a string_view without building a std::string.
    // Keys compare exactly, case included, unlike the folded names above.
    std::map<std::string, NamedObjectMaker, std::less<>> makers;
};

SNamedMakers& namedMakers() {
    // Built on first use, so a registration made while other static objects are still being
    // constructed finds the map ready.
    static SNamedMakers makers;
    return makers;
}

class CMultiFactory final : public CSharedObject_Impl<IMultiFactory, kIdMultiFactory> {
public:
    IInterface* CreateNamed(IString* key) override {
        if (!key || !key->GetText()) {
            return nullptr;
        }
        // The maker is copied out under the lock and run after it is released, so it may itself
        // register or create named objects.
        NamedObjectMaker maker = nullptr;
        {
            std::lock_guard guard(namedMakers().lock);
            const auto found = namedMakers().makers.find(std::string_view(key->GetText()));
            if (found != namedMakers().makers.end()) {
                maker = found->second;
            }
        }
        return maker ? maker() : nullptr;
    }
    // Must list the same ids as Create. Kinds registered by key are not counted here.
    bool CanCreate(int32_t id) override {
        return id == kIdOptions || id == kIdSessionedDiscImageWriter;
    }
    bool Create(int32_t id, void** out) override {
        *out = nullptr;
        // Holds the creation reference and drops it on return; what the caller keeps is the
        // pointer QueryInterface stores in out. If that query fails, the new object is released
        // here.
        Ref<IInterface> made;
        if (id == kIdOptions) {
            made = Ref<IInterface>::adopt(makeOptions());
        } else if (id == kIdSessionedDiscImageWriter) {
            made = Ref<IInterface>::adopt(makeSessionedDiscImageWriter());
        } else {
            return false;
        }
        return made->QueryInterface(id, out);
    }

private:
    ~CMultiFactory() override = default;
};

// Holds the manager it works for.
template <class I, int32_t N>
class CManagerBound final : public CSharedObject_Impl<I, N> {
public:
    // Shares the manager, so it stays alive at least as long as this object. A manager that also
    // held a reference to this object would form a cycle.
    explicit CManagerBound(IManager* manager) : manager_(Ref<IManager>::share(manager)) {}
    IInterface* GetManager() override { return Ref<IManager>(manager_).detach(); }

private:
    ~CManagerBound() override = default;
    Ref<IManager> manager_;
};

}  // namespace

bool CFolderEnumeratorFactory::RegisterFilesystemEnumerator(IInterface* enumerator) {
    if (!enumerator) {
        return false;
    }
    std::lock_guard guard(lock_);
    // Takes its own reference and leaves the caller's alone. Duplicates are not filtered: an
    // enumerator registered twice is counted and listed twice.
    enumerators_.push_back(Ref<IInterface>::share(enumerator));
    return true;
}

int32_t CFolderEnumeratorFactory::GetFilesystemEnumeratorCount() {
    std::lock_guard guard(lock_);
    return static_cast<int32_t>(enumerators_.size());
}

// The count and this call lock separately, so a Clear in between can make an index that was just
// valid answer null; callers that loop should expect that.
IInterface* CFolderEnumeratorFactory::GetFilesystemEnumerator(int32_t index) {
    std::lock_guard guard(lock_);
    if (index < 0 || index >= static_cast<int32_t>(enumerators_.size())) {
        return nullptr;
    }
    // The copy takes its reference before the lock is released, so a Clear right afterwards cannot
    // destroy the object the caller receives.
    return Ref<IInterface>(enumerators_[static_cast<size_t>(index)]).detach();
}

void CFolderEnumeratorFactory::Clear() {
    // Declared before the guard so that it is destroyed after it: the references are released once
    // the lock is free, and a destructor that calls back into this factory does not deadlock.
    std::vector<Ref<IInterface>> dropped;
    std::lock_guard guard(lock_);
    dropped.swap(enumerators_);
}

IString* CPluginRegistry::GetPluginFolder() {
    std::lock_guard guard(lock_);
    return Ref<IString>(folder_).detach();
}

int32_t CPluginRegistry::GetFilterPluginCount() {
    std::lock_guard guard(lock_);
    return static_cast<int32_t>(filters_.size());
}

IInterface* CPluginRegistry::GetFilterPlugin(int32_t index) {
    std::lock_guard guard(lock_);
    if (index < 0 || index >= static_cast<int32_t>(filters_.size())) {
        return nullptr;
    }
    return Ref<IInterface>(filters_[static_cast<size_t>(index)]).detach();
}

void CPluginRegistry::SetPluginFolder(IString* folder) {
    Ref<IString> kept = Ref<IString>::share(folder);
    std::lock_guard guard(lock_);
    // After the swap, kept holds the previous folder, which is released only after the guard,
    // declared later, has unlocked.
    std::swap(folder_, kept);
}

void CPluginRegistry::AddFilterPlugin(IInterface* filter) {
    // Adopts the caller's reference instead of adding one, unlike RegisterFilesystemEnumerator:
    // the caller must not release the filter afterwards.
    Ref<IInterface> kept = Ref<IInterface>::adopt(filter);
    std::lock_guard guard(lock_);
    filters_.push_back(std::move(kept));
}

void CPluginRegistry::Clear() {
    // Both locals come before the guard for the same reason as in CFolderEnumeratorFactory::Clear.
    // Folder and filters are emptied under one lock, so no other thread sees one without the
    // other.
    Ref<IString> folder;
    std::vector<Ref<IInterface>> filters;
    std::lock_guard guard(lock_);
    std::swap(folder, folder_);
    filters.swap(filters_);
}

IFilesystemEnumerator* makeIsoFilesystemEnumerator(int32_t sourceKinds) {
    return new CIsoFilesystemEnumerator(sourceKinds);
}

IDiscImageCreatorFactory* makeDiscImageCreatorFactory(const char* name) {
    return new CDiscImageCreatorFactory(name);
}

IDiscImageCreatorFactory* globalDiscImageCreatorFactory() {
    // The static Ref keeps one reference for the process, so callers releasing theirs do not
    // destroy the object. C++ runs this initialization once even when threads race for the first
    // call.
    static const Ref<IDiscImageCreatorFactory> global =
        Ref<IDiscImageCreatorFactory>::adopt(makeDiscImageCreatorFactory("discimage.global"));
    return Ref<IDiscImageCreatorFactory>(global).detach();
}

void registerNamedObject(std::string_view key, NamedObjectMaker maker) {
    std::lock_guard guard(namedMakers().lock);
    // A maker replaces the one already under its key; a null maker removes the key, and does
    // nothing if the key is unknown.
    if (maker) {
        namedMakers().makers.insert_or_assign(std::string(key), maker);
    } else if (const auto found = namedMakers().makers.find(key);
               found != namedMakers().makers.end()) {
        namedMakers().makers.erase(found);
    }
}

IMultiFactory* globalMultiFactory() {
    static const Ref<IMultiFactory> global = Ref<IMultiFactory>::adopt(new CMultiFactory);
    return Ref<IMultiFactory>(global).detach();
}

IMultiUrlSerializer* globalMultiUrlSerializer() {
    static const Ref<IMultiUrlSerializer> global =
        Ref<IMultiUrlSerializer>::adopt(new CMultiUrlSerializer);
    return Ref<IMultiUrlSerializer>(global).detach();
}

ISessionedDiscImageWriter* makeSessionedDiscImageWriter() {
    return new CSessionedDiscImageWriter;
}

ISearchDirectory* makeSearchDirectory(IManager* manager) {
    // Without a manager no object is made, so a search directory has a manager to answer from
    // GetManager.
    return manager ? new CManagerBound<ISearchDirectory, kIdSearchDirectory>(manager) : nullptr;
}

}  // namespace vorx
