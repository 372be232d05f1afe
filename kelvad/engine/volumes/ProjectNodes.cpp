#include "kelvad/engine/volumes/ProjectNodes.h"

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "kelvad/engine/EngineString.h"
#include "kelvad/engine/volumes/EngineEntries.h"

using vorx::Ref;

namespace {

template <class T>
Ref<T> adoptAs(vorx::IInterface* object) {
    return Ref<T>::adopt(static_cast<T*>(object));
}

int32_t mappedKind(int32_t kind) {
    return kind == 0 || kind == 2 ? kind : 1;
}

// The source locator of a data node: its own when it offers one, else the manager's locator
// of its source text.
vorx::IReadStreamLocator* locatorOf(vorx::IDataNode* node) {
    if (!node) {
        return nullptr;
    }
    if (const auto own =
            vorx::query<vorx::IFilesystemObjectCreator>(node, vorx::kIdFilesystemObjectCreator)) {
        return own->CreateSourceLocator();
    }
    const auto manager = volumes::engineManager();
    const auto service = vorx::query<vorx::ILocatorService>(manager.get(), vorx::kIdLocatorService);
    const auto text = Ref<vorx::IString>::adopt(node->GetSourceText());
    return service && text ? service->CreateLocator(text.get(), nullptr, 1, 0, 0) : nullptr;
}

// Every child of a project directory is one of its wrappers.
vorx::IDataNode* detachChild(vorx::INode* child) {
    if (const auto dir = vorx::query<vorx::IDirectory>(child, vorx::kIdDirectory)) {
        return static_cast<CV2PDirectory*>(dir.get())->DetachDataNode();
    }
    if (const auto file = vorx::query<vorx::IFile>(child, vorx::kIdFile)) {
        return static_cast<CV2PFile*>(file.get())->DetachDataNode();
    }
    return nullptr;
}

}  // namespace

vorx::IString* nullSourceText() {
    static const Ref<vorx::IString> text = volumes::makeText("null:");
    return Ref<vorx::IString>(text).detach();
}

// ---- CV2PNode

template <class I>
CV2PNode<I>::CV2PNode(CV2PDirectory* parent, vorx::IDataNode* dataNode)
    : m_parent(parent), m_dataNode(Ref<vorx::IDataNode>::share(dataNode)) {}

template <class I>
CV2PNode<I>::~CV2PNode() = default;

template <class I>
int32_t CV2PNode<I>::Release() {
    if (--m_count > 0) {
        return m_count;
    }
    delete this;
    return 0;
}

template <class I>
bool CV2PNode<I>::QueryInterface(int32_t id, void** out) {
    *out = nullptr;
    switch (id) {
        case vorx::kIdInterface:
        case vorx::kIdNode:
            *out = asNode();
            break;
        case kOwnId:
            *out = static_cast<I*>(this);
            break;
        case vorx::kIdFilesystemObjectCreator:
            *out = static_cast<vorx::IFilesystemObjectCreator*>(this);
            break;
        case kIdP2VNode:
            *out = static_cast<IP2VNode*>(this);
            break;
        default:
            return false;
    }
    AddRef();
    return true;
}

template <class I>
vorx::IDirectory* CV2PNode<I>::GetParent() {
    if (!m_parent) {
        // A root is its own parent.
        void* self = nullptr;
        return QueryInterface(vorx::kIdDirectory, &self) ? static_cast<vorx::IDirectory*>(self)
                                                         : nullptr;
    }
    return Ref<vorx::IDirectory>::share(m_parent).detach();
}

template <class I>
vorx::IString* CV2PNode<I>::GetName() {
    if (!m_dataNode) {
        return nullptr;
    }
    if (m_parent) {
        if (vorx::IString* waiting = m_parent->waitingNameOf(asNode())) {
            return waiting;
        }
    }
    return m_dataNode->GetName();
}

template <class I>
uint64_t CV2PNode<I>::GetSize() {
    return m_dataNode ? m_dataNode->GetSize() : 0;
}

template <class I>
vorx::SNodeTime CV2PNode<I>::GetDate(int32_t kind) {
    return m_dataNode ? m_dataNode->GetTime(mappedKind(kind)) : vorx::SNodeTime{};
}

template <class I>
bool CV2PNode<I>::SetName(vorx::IString* name) {
    if (m_dataNode && m_dataNode->SetName(name) && m_parent) {
        m_parent->forgetWaiting(asNode());
    }
    return true;
}

template <class I>
bool CV2PNode<I>::SetDate(int32_t kind, int64_t zoneOffset, uint64_t utcTime) {
    if (kind < 0 || kind > 2) {
        return false;
    }
    if (m_dataNode) {
        m_dataNode->SetTime(kind, vorx::SNodeTime{zoneOffset, utcTime});
    }
    return true;
}

template <class I>
vorx::IReadStreamLocator* CV2PNode<I>::CreateSourceLocator() {
    return locatorOf(m_dataNode.get());
}

template <class I>
vorx::IDataNode* CV2PNode<I>::GetDataNode() {
    return Ref<vorx::IDataNode>(m_dataNode).detach();
}

template <class I>
vorx::IDataNode* CV2PNode<I>::DetachDataNode() {
    return m_dataNode.detach();
}

template class CV2PNode<vorx::IFile>;
template class CV2PNode<vorx::IDirectory>;

// ---- CV2PFile

CV2PFile::CV2PFile(CV2PDirectory* parent, vorx::IDataNode* dataNode)
    : CV2PNode<vorx::IFile>(parent, dataNode) {}

vorx::IReadStream* CV2PFile::GetSourceStream() {
    // A converting volume's creator (it also names the files) reads every file; any other
    // volume's files are read through the engine manager.
    const auto manager = volumes::engineManager();
    vorx::IReadStreamCreator* const own = m_parent ? m_parent->readStreamCreator() : nullptr;
    const auto creator =
        vorx::query<vorx::INameConverter>(own, vorx::kIdNameConverter)
            ? Ref<vorx::IReadStreamCreator>::share(own)
            : vorx::query<vorx::IReadStreamCreator>(manager.get(), vorx::kIdReadStreamCreator);
    if (!creator || !m_dataNode) {
        return nullptr;
    }
    const auto text = Ref<vorx::IString>::adopt(m_dataNode->GetSourceText());
    return creator->CreateReadStream(text.get(), 0);
}

bool CV2PFile::IsImported() {
    return static_cast<bool>(
        vorx::query<vorx::IInterface>(m_dataNode.get(), vorx::kIdSpecialSource));
}

// ---- CV2PDirectory

CV2PDirectory::CV2PDirectory(CV2PDirectory* parent, vorx::IDataNode* dataNode,
                             vorx::IReadStreamCreator* readStreamCreator, bool recursive)
    : CV2PNode<vorx::IDirectory>(parent, dataNode),
      m_dataDirectory(vorx::query<vorx::IDataDirectory>(dataNode, vorx::kIdDataDirectory)),
      m_readStreamCreator(Ref<vorx::IReadStreamCreator>::share(readStreamCreator)) {
    Ref<vorx::IString>::adopt(nullSourceText());
    if (!recursive) {
        return;
    }
    // Breadth first over the subtree: every directory gets its children's wrappers.
    std::deque<CV2PDirectory*> queue{this};
    while (!queue.empty()) {
        CV2PDirectory* current = queue.front();
        queue.pop_front();
        if (!current->m_dataDirectory) {
            continue;
        }
        const auto children = Ref<vorx::IEnum>::adopt(current->m_dataDirectory->EnumerateChildren(
            vorx::kEnumDataDirectories | vorx::kEnumDataFiles | vorx::kEnumDataImported));
        while (children && children->HasMore()) {
            const auto child = adoptAs<vorx::IDataNode>(children->Next(vorx::kIdDataNode));
            if (!child) {
                continue;
            }
            ++current->m_counts[2];
            const int32_t type = child->GetType();
            if (type == vorx::kDataDirectory) {
                auto* sub =
                    new CV2PDirectory(current, child.get(), m_readStreamCreator.get(), false);
                current->m_children.push_back(Ref<vorx::INode>::adopt(sub->asNode()));
                ++current->m_counts[1];
                queue.push_back(sub);
            } else if (type == vorx::kDataFile || type == vorx::kDataImportedFile) {
                if (current->m_counts[0] == 0) {
                    current->setSourceLocation(child.get());
                }
                auto* file = new CV2PFile(current, child.get());
                current->m_children.push_back(Ref<vorx::INode>::adopt(file->asNode()));
                ++current->m_counts[0];
            }
        }
    }
}

CV2PDirectory::~CV2PDirectory() {
    if (m_dataDirectory) {
        tearDown();
    }
}

void CV2PDirectory::tearDown() {
    for (auto& child : m_children) {
        Ref<vorx::IDataNode>::adopt(detachChild(child.get()));
    }
    m_children.clear();
    m_dataDirectory.reset();
}

vorx::IDataNode* CV2PDirectory::DetachDataNode() {
    tearDown();
    return CV2PNode<vorx::IDirectory>::DetachDataNode();
}

bool CV2PDirectory::QueryInterface(int32_t id, void** out) {
    if (id == vorx::kIdDirectory) {
        *out = static_cast<vorx::IDirectory*>(this);
        AddRef();
        return true;
    }
    // A directory is no source of data: it does not offer a source locator.
    if (id == vorx::kIdFilesystemObjectCreator) {
        *out = nullptr;
        return false;
    }
    return CV2PNode<vorx::IDirectory>::QueryInterface(id, out);
}

uint64_t CV2PDirectory::GetTotalSize() {
    uint64_t total = 0;
    for (const auto& child : m_children) {
        total += child->GetTotalSize();
    }
    return total;
}

vorx::IInterface* CV2PDirectory::queryChild(size_t index, int32_t id) const {
    void* out = nullptr;
    if (index < m_children.size() && m_children[index]->QueryInterface(id, &out)) {
        return static_cast<vorx::IInterface*>(out);
    }
    return nullptr;
}

vorx::IEnum* CV2PDirectory::Enumerate(int32_t kind) {
    switch (kind) {
        case vorx::kEnumDirectories:
            return new CV2PDirEnum<vorx::kIdDirectory, 1>(this, 0);
        case vorx::kEnumFiles:
            return new CV2PDirEnum<vorx::kIdFile, 0>(this, 0);
        case vorx::kEnumAll:
            return new CV2PDirEnum<vorx::kIdNode, 2>(this, 0);
        default:
            return nullptr;
    }
}

void CV2PDirectory::setSourceLocation(vorx::IDataNode* file) {
    const auto source = Ref<vorx::IString>::adopt(file->GetSourceText());
    const char16_t* wide = source ? source->GetWideText() : nullptr;
    if (!wide || !m_dataDirectory) {
        return;
    }
    const std::u16string_view text(wide);
    const size_t slash = text.find_last_of(u'/');
    const size_t length = slash == std::u16string_view::npos ? text.size() : slash + 1;
    const auto manager = volumes::engineManager();
    if (!manager) {
        return;
    }
    const auto folder =
        Ref<vorx::IString>::adopt(manager->CreateString(wide, static_cast<int32_t>(length)));
    m_dataDirectory->SetSourceLocation(folder.get(), 0);
}

vorx::IFile* CV2PDirectory::appendFile(vorx::IDataNode* dataNode, bool setsSourceLocation) {
    if (setsSourceLocation && m_counts[0] == 0) {
        setSourceLocation(dataNode);
    }
    auto* file = new CV2PFile(this, dataNode);
    m_children.push_back(Ref<vorx::INode>::adopt(file->asNode()));
    ++m_counts[0];
    ++m_counts[2];
    return Ref<vorx::IFile>::share(file).detach();
}

vorx::IString* CV2PDirectory::waitingNameOf(const vorx::INode* child) const {
    for (const SWaiting& waiting : m_waiting) {
        if (waiting.node == child) {
            return Ref<vorx::IString>(waiting.text).detach();
        }
    }
    return nullptr;
}

void CV2PDirectory::forgetWaiting(const vorx::INode* child) {
    std::erase_if(m_waiting, [child](const SWaiting& waiting) { return waiting.node == child; });
}

Ref<vorx::IString> CV2PDirectory::transientNameFor(vorx::IString* name) const {
    const char16_t* wide = name ? name->GetWideText() : nullptr;
    if (!wide || !*wide || !m_dataDirectory ||
        !Ref<vorx::IDataNode>::adopt(m_dataDirectory->FindChild(name))) {
        return {};
    }
    for (int number = 1;; ++number) {
        std::u16string transient = std::u16string(wide) + u"/";
        for (const char c : std::to_string(number)) {
            transient += static_cast<char16_t>(c);
        }
        auto text = Ref<vorx::IString>::adopt(
            new CString_Impl(transient.c_str(), static_cast<int32_t>(transient.size())));
        if (!Ref<vorx::IDataNode>::adopt(m_dataDirectory->FindChild(text.get()))) {
            return text;
        }
    }
}

void CV2PDirectory::waitUnder(vorx::IString* name) {
    const char16_t* wide = name ? name->GetWideText() : nullptr;
    m_waiting.push_back(SWaiting{m_children.back().get(), std::u16string(wide ? wide : u""),
                                 Ref<vorx::IString>::share(name)});
}

void CV2PDirectory::moveInWaiting(const std::u16string& name) {
    const auto found =
        std::find_if(m_waiting.begin(), m_waiting.end(),
                     [&name](const SWaiting& waiting) { return waiting.name == name; });
    if (found == m_waiting.end()) {
        return;
    }
    const auto p2v = vorx::query<IP2VNode>(const_cast<vorx::INode*>(found->node), kIdP2VNode);
    const auto data = p2v ? Ref<vorx::IDataNode>::adopt(p2v->GetDataNode()) : nullptr;
    if (data && data->SetName(found->text.get())) {
        m_waiting.erase(found);
    }
}

vorx::IFile* CV2PDirectory::AddCopy(vorx::INode* node) {
    if (!node || !m_dataDirectory) {
        return nullptr;
    }
    const auto creator =
        vorx::query<vorx::IFilesystemObjectCreator>(node, vorx::kIdFilesystemObjectCreator);
    const auto locator =
        creator ? Ref<vorx::IReadStreamLocator>::adopt(creator->CreateSourceLocator()) : nullptr;
    const auto source =
        locator ? Ref<vorx::IString>::adopt(locator->GetSourceText()) : Ref<vorx::IString>();
    if (!source) {
        return nullptr;
    }
    const auto name = Ref<vorx::IString>::adopt(node->GetName());
    const auto transient = transientNameFor(name.get());
    const auto added = Ref<vorx::IDataNode>::adopt(m_dataDirectory->AddFile(
        transient ? transient.get() : name.get(), name.get(), source.get(), node->GetSize()));
    if (!added) {
        return nullptr;
    }
    vorx::IFile* file = appendFile(added.get(), false);
    if (transient) {
        waitUnder(name.get());
    }
    return file;
}

vorx::IFile* CV2PDirectory::AddFile(vorx::IString* name, vorx::IReadStream* stream) {
    if (!stream || !m_dataDirectory) {
        return nullptr;
    }
    const auto locator = vorx::query<vorx::IReadStreamLocator>(stream, vorx::kIdReadStreamLocator);
    if (!locator) {
        // A stream that names no source: the project keeps the stream itself.
        const auto added =
            Ref<vorx::IDataNode>::adopt(m_dataDirectory->AddStreamFile(name, stream));
        return added ? appendFile(added.get(), false) : nullptr;
    }
    const auto source = Ref<vorx::IString>::adopt(locator->GetSourceText());
    Ref<vorx::IString> fileName = Ref<vorx::IString>::share(name);
    const auto converter =
        vorx::query<vorx::INameConverter>(m_readStreamCreator.get(), vorx::kIdNameConverter);
    if (converter) {
        if (auto converted =
                Ref<vorx::IString>::adopt(converter->GetNameString(nullptr, name, 0))) {
            fileName = std::move(converted);
        }
    }
    const uint64_t size = locator->GetSize(m_readStreamCreator.get());
    if (converter) {
        // A converting volume (its creator also names the files) reads the file through the
        // creator. What comes out changed (another name or size: a converted file) is kept as
        // the creator's stream, with the source and its name; what comes out as it is stays a
        // plain file of its source.
        const auto data =
            Ref<vorx::IReadStream>::adopt(m_readStreamCreator->CreateReadStream(source.get(), 0));
        if (!data) {
            return nullptr;
        }
        const char16_t* given = name ? name->GetWideText() : nullptr;
        const char16_t* shown = fileName->GetWideText();
        const bool renamed = !given || !shown || std::u16string_view(given) != shown;
        if (renamed || data->GetSize() != size) {
            const auto transient = transientNameFor(fileName.get());
            const auto added = Ref<vorx::IDataNode>::adopt(m_dataDirectory->AddConvertedFile(
                transient ? transient.get() : fileName.get(), name, source.get(), data.get()));
            if (!added) {
                return nullptr;
            }
            vorx::IFile* file = appendFile(added.get(), true);
            if (transient) {
                waitUnder(fileName.get());
            }
            return file;
        }
    }
    const auto transient = transientNameFor(fileName.get());
    const auto added = Ref<vorx::IDataNode>::adopt(m_dataDirectory->AddFile(
        transient ? transient.get() : fileName.get(), fileName.get(), source.get(), size));
    if (!added) {
        return nullptr;
    }
    vorx::IFile* file = appendFile(added.get(), true);
    if (transient) {
        waitUnder(fileName.get());
    }
    return file;
}

vorx::IDirectory* CV2PDirectory::AddDirectory(vorx::IString* name) {
    if (!m_dataDirectory) {
        return nullptr;
    }
    const auto source = Ref<vorx::IString>::adopt(nullSourceText());
    const auto transient = transientNameFor(name);
    const auto made = Ref<vorx::IDataDirectory>::adopt(
        m_dataDirectory->CreateDirectory(transient ? transient.get() : name, name, source.get()));
    if (!made) {
        return nullptr;
    }
    auto* dir = new CV2PDirectory(this, made.get(), m_readStreamCreator.get(), false);
    m_children.push_back(Ref<vorx::INode>::adopt(dir->asNode()));
    ++m_counts[1];
    ++m_counts[2];
    if (transient) {
        waitUnder(name);
    }
    return Ref<vorx::IDirectory>::share(dir).detach();
}

bool CV2PDirectory::Remove(vorx::INode* node) {
    if (!node) {
        return false;
    }
    for (auto it = m_children.begin(); it != m_children.end(); ++it) {
        if (it->get() != node) {
            continue;
        }
        const Ref<vorx::INode> child = std::move(*it);
        m_children.erase(it);
        const bool waited = Ref<vorx::IString>::adopt(waitingNameOf(child.get())) != nullptr;
        forgetWaiting(child.get());
        const auto p2v = vorx::query<IP2VNode>(child.get(), kIdP2VNode);
        const auto data = p2v ? Ref<vorx::IDataNode>::adopt(p2v->GetDataNode()) : nullptr;
        const bool folder = data && data->GetType() == vorx::kDataDirectory;
        const auto name = data ? Ref<vorx::IString>::adopt(data->GetName()) : nullptr;
        const char16_t* wide = name ? name->GetWideText() : nullptr;
        const std::u16string freed = wide ? wide : u"";
        --m_counts[folder ? 1 : 0];
        --m_counts[2];
        const auto detached = Ref<vorx::IDataNode>::adopt(detachChild(child.get()));
        if (m_dataDirectory && detached) {
            m_dataDirectory->RemoveChild(detached.get());
        }
        // An entry that waited for the name now free takes it.
        if (!waited) {
            moveInWaiting(freed);
        }
        return true;
    }
    return false;
}

// ---- CV2PDirEnum

template <int32_t Id, int32_t K>
CV2PDirEnum<Id, K>::CV2PDirEnum(CV2PDirectory* directory, size_t cursor)
    : m_directory(Ref<vorx::IDirectory>::share(directory)), m_owner(directory), m_cursor(cursor) {}

template <int32_t Id, int32_t K>
int32_t CV2PDirEnum<Id, K>::GetCount() {
    return m_owner->count(K);
}

template <int32_t Id, int32_t K>
bool CV2PDirEnum<Id, K>::HasMore() {
    while (m_cursor < m_owner->childCount()) {
        if (Ref<vorx::IInterface>::adopt(m_owner->queryChild(m_cursor, Id))) {
            return true;
        }
        ++m_cursor;
    }
    return false;
}

template <int32_t Id, int32_t K>
void CV2PDirEnum<Id, K>::Reset() {
    m_cursor = 0;
    HasMore();
}

template <int32_t Id, int32_t K>
vorx::IInterface* CV2PDirEnum<Id, K>::Next(int32_t id) {
    if (!HasMore()) {
        return nullptr;
    }
    vorx::IInterface* item = m_owner->queryChild(m_cursor, id);
    ++m_cursor;
    HasMore();
    return item;
}

template <int32_t Id, int32_t K>
vorx::IEnum* CV2PDirEnum<Id, K>::Clone() {
    return new CV2PDirEnum<Id, K>(m_owner, m_cursor);
}

template class CV2PDirEnum<vorx::kIdDirectory, 1>;
template class CV2PDirEnum<vorx::kIdFile, 0>;
template class CV2PDirEnum<vorx::kIdNode, 2>;
