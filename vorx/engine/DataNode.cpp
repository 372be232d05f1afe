/*
 * Holds a data project's tree as reference-counted nodes of one class, whose type tells
 * directories from files. A directory owns its children by reference, while each child points back
 * with a plain pointer that must be cleared when the link ends. All nodes of a tree share one
 * context with the listeners, the root and a revision counter that rises with each notification,
 * so that results worked out from an older state can be recognised. Adding a node runs the same
 * way throughout: make it, insert it, tell the listeners, hand one reference to the caller. File
 * data are opened on demand, from a held stream if there is one and from the source text
 * otherwise.
 */
#include "vorx/engine/DataNode.h"

#include <algorithm>

#include "legacy/fs/ISODate.h"
#include "vorx/Objects.h"
#include "vorx/engine/ProjectSource.h"

namespace vorx::engine {
namespace {

// The source text of a node without data: a directory made without a source, or a file kept
// with no data.
constexpr char16_t kNoSourceText[] = u"null:";

// Enumerates a snapshot of a directory's children of the kinds asked for.
class CDataNodeEnum final : public CInterface_Impl<IEnum, kIdEnum> {
public:
    // A cursor other than 0 is passed by Clone, so that the copy goes on from the same place.
    explicit CDataNodeEnum(std::vector<Ref<CDataNode>> items, size_t cursor = 0)
        : items_(std::move(items)), cursor_(cursor) {}

    int32_t GetCount() override { return static_cast<int32_t>(items_.size()); }
    bool HasMore() override { return cursor_ < items_.size(); }
    void Reset() override { cursor_ = 0; }
    IInterface* Next(int32_t id) override {
        if (cursor_ >= items_.size()) {
            return nullptr;
        }
        void* out = nullptr;
        // The reference taken by QueryInterface passes to the caller. The cursor moves on even
        // when the item lacks the interface asked for, so null may come before the end; HasMore
        // tells the two apart.
        items_[cursor_++]->QueryInterface(id, &out);
        return static_cast<IInterface*>(out);
    }
    IEnum* Clone() override { return new CDataNodeEnum(items_, cursor_); }

private:
    // References rather than plain pointers, so that a node removed from its directory during the
    // enumeration stays valid here.
    std::vector<Ref<CDataNode>> items_;
    size_t cursor_;
};

SNodeTime nowTime() {
    const SZonedTime now = CurrentZonedTime();
    // A time without a zone is stored with offset 0, so the marker value does not get into the
    // nodes.
    return {now.zoneOffset == SZonedTime::kNoZone ? 0 : now.zoneOffset, now.utcTime};
}

// The source of a node before it is given one, shared by all of them.
const std::shared_ptr<const std::u16string>& noSourceYet() {
    // New nodes point at this one empty string, which lets source_ be read without a null check
    // and spares an allocation for each node.
    static const auto none = std::make_shared<const std::u16string>();
    return none;
}

}  // namespace

// Null, or an object without wide text, becomes an empty string, which the callers treat as not
// given. The copy ends at the first zero character.
std::u16string wideOf(IString* text) {
    const char16_t* wide = text ? text->GetWideText() : nullptr;
    return wide ? std::u16string(wide) : std::u16string();
}

void DataTreeContext::nodeAdded(IDataNode* node) const {
    // Raised before the listeners are called, so one that works something out during the call does
    // so under the new number.
    ++revision;
    for (const auto& l : listeners) {
        l->OnNodeAdded(0, node);
    }
}

void DataTreeContext::nodeRemoved(IDataNode* node) const {
    ++revision;
    for (const auto& l : listeners) {
        l->OnNodeRemoved(0, 0, node);
    }
}

void DataTreeContext::nodeChanged(IDataNode* node) const {
    ++revision;
    for (const auto& l : listeners) {
        l->OnNodeChanged(0, node);
    }
}

bool DataTreeContext::canChange(IDataNode* node) const {
    // The first refusal decides and later listeners are not asked. With no listeners every change
    // is allowed.
    return std::all_of(listeners.begin(), listeners.end(),
                       [&](const auto& l) { return l->CanChange(0, node); });
}

CDataNode::CDataNode(std::shared_ptr<DataTreeContext> context, int32_t type)
    : context_(std::move(context)), type_(type), source_(noSourceYet()) {
    // Read once, so that all the times of a new node are equal.
    const SNodeTime now = nowTime();
    std::fill(std::begin(times_), std::end(times_), now);
}

CDataNode::~CDataNode() {
    // Children can outlive their directory when someone else holds a reference, so their plain
    // parent pointer must not be left pointing here.
    for (const auto& c : children_) {
        c->parent_ = nullptr;
    }
}

Ref<CDataNode> CDataNode::makeDirectory(std::shared_ptr<DataTreeContext> context,
                                        std::u16string name, std::u16string originalName,
                                        std::u16string source) {
    auto node = Ref<CDataNode>::adopt(new CDataNode(std::move(context), kDataDirectory));
    node->setNames(std::move(name), std::move(originalName));
    // An empty source becomes "null:", so a directory made here has a source text that is not
    // empty.
    node->setSource(source.empty() ? kNoSourceText : std::move(source));
    return node;
}

// Takes its arguments without checking them. The adding methods refuse an empty source text where
// it matters, and insert refuses a bad name, before the node joins the tree.
Ref<CDataNode> CDataNode::makeFile(std::shared_ptr<DataTreeContext> context, int32_t type,
                                   std::u16string name, std::u16string originalName,
                                   std::u16string source, uint64_t size, Ref<IReadStream> stream) {
    auto node = Ref<CDataNode>::adopt(new CDataNode(std::move(context), type));
    node->setNames(std::move(name), std::move(originalName));
    node->setSource(std::move(source));
    node->size_ = size;
    node->stream_ = std::move(stream);
    return node;
}

// A negative id gives the CDataNode itself, for code of the engine that needs the class and not an
// interface. The directory interface is granted only to directories, although the class implements
// it for files too. A successful query adds a reference that the caller must release.
bool CDataNode::QueryInterface(int32_t id, void** out) {
    if (id < 0 || id == kIdInterface || id == kIdDataNode ||
        (id == kIdDataDirectory && isDirectory())) {
        *out = id < 0 ? static_cast<void*>(this) : static_cast<IDataDirectory*>(this);
        AddRef();
        return true;
    }
    *out = nullptr;
    return false;
}

IString* CDataNode::text(const std::u16string& value) const {
    return makeWideText(value.c_str(), static_cast<int32_t>(value.size()));
}

IDataDirectory* CDataNode::GetParent() {
    // Null for the root and for a node that has been removed. Otherwise the caller gets a
    // reference of its own.
    if (!parent_) {
        return nullptr;
    }
    parent_->AddRef();
    return parent_;
}

IString* CDataNode::GetName() {
    return text(name_);
}

IString* CDataNode::GetOriginalName() {
    static const std::u16string none;
    // Three cases: the original equals the present name, it was stored because it differs, or
    // there is none and the text is empty.
    return text(originalIsName_ ? name_ : originalName_ ? *originalName_ : none);
}

void CDataNode::setSource(std::u16string source) {
    // The old string is replaced and not edited, so whoever still shares it, such as a stream
    // opened from it, keeps the text it was given.
    source_ = std::make_shared<const std::u16string>(std::move(source));
}

void CDataNode::setNames(std::u16string name, std::u16string originalName) {
    // Compared before name is moved from. An original equal to the name is kept as a flag only,
    // which saves a second string for each node that was never renamed.
    originalIsName_ = originalName == name;
    originalName_.reset();
    if (!originalIsName_ && !originalName.empty()) {
        originalName_ = std::make_unique<const std::u16string>(std::move(originalName));
    }
    name_ = std::move(name);
}

bool CDataNode::SetName(IString* name) {
    std::u16string wide = wideOf(name);
    if (wide.empty()) {
        return false;
    }
    if (parent_) {
        // Siblings must have different names. Setting the name the node already has finds the node
        // itself and is let through.
        const CDataNode* other = parent_->child(wide);
        if (other && other != this) {
            return false;
        }
    }
    if (!context_->canChange(this)) {
        return false;
    }
    // Until now name_ served as the original too, so it must be saved before it is overwritten.
    // Renaming "a.txt" to "b.txt" stores "a.txt"; a further rename to "c.txt" leaves that original
    // alone.
    if (originalIsName_) {
        originalName_ = name_.empty() ? nullptr : std::make_unique<const std::u16string>(name_);
        originalIsName_ = false;
    }
    name_ = std::move(wide);
    context_->nodeChanged(this);
    return true;
}

uint64_t CDataNode::GetSize() {
    if (!isDirectory()) {
        return size_;
    }
    // Nothing is cached: each call adds up the whole subtree.
    uint64_t total = 0;
    for (const auto& c : children_) {
        total += c->GetSize();
    }
    return total;
}

SNodeTime CDataNode::GetTime(int32_t kind) {
    // An unknown kind falls back to the modification time here, while SetTime refuses it.
    return (kind >= 0 && kind < 3) ? times_[kind] : times_[kDateModified];
}

bool CDataNode::SetTime(int32_t kind, const SNodeTime& time) {
    if (kind < 0 || kind > 2 || !context_->canChange(this)) {
        return false;
    }
    times_[kind] = time;
    return true;
}

IString* CDataNode::GetSourceText() {
    return text(*source_);
}

// A held stream comes before the source text. The caller gets one reference, or null for a
// directory or when the data cannot be opened.
IReadStream* CDataNode::OpenReadStream() {
    if (isDirectory()) {
        return nullptr;
    }
    if (*source_ == kNoSourceText && !stream_) {
        // A file kept without data.
        return makeMemoryStream(nullptr, 0);
    }
    if (stream_) {
        // Every open hands out this same object from its start, so opening it again moves the
        // position of an earlier reader.
        if (!stream_->Rewind()) {
            return nullptr;
        }
        return Ref<IReadStream>(stream_).detach();
    }
    return openSourceStream(context_->manager.get(), source_, size_);
}

bool CDataNode::isInTree() const {
    const CDataNode* top = this;
    while (top->parent_) {
        top = top->parent_;
    }
    // A removed node has no parent, so the climb ends at the node itself or at the top of its
    // cut-off branch, which is not the root.
    return top == context_->root;
}

bool CDataNode::keepWithoutData() {
    if (isDirectory()) {
        return false;
    }
    setSource(kNoSourceText);
    size_ = 0;
    // The stream has to go as well, because OpenReadStream would prefer it to the new source text.
    // Listeners are told of the change but not asked for leave.
    stream_.reset();
    context_->nodeChanged(this);
    return true;
}

IEnum* CDataNode::EnumerateChildren(int32_t flags) {
    if (!isDirectory()) {
        return nullptr;
    }
    std::vector<Ref<CDataNode>> items;
    for (const auto& c : children_) {
        // An imported file answers to both bits, so it is found when either files or imported
        // files are asked for.
        const int32_t bit = c->isDirectory()                ? kEnumDataDirectories
                            : c->type_ == kDataImportedFile ? kEnumDataImported | kEnumDataFiles
                                                            : kEnumDataFiles;
        if (flags & bit) {
            items.push_back(c);
        }
    }
    return new CDataNodeEnum(std::move(items));
}

// An exact comparison, case included, over the direct children. The pointer carries no reference;
// FindChild adds one for its caller.
CDataNode* CDataNode::child(const std::u16string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
    }
    return nullptr;
}

IDataNode* CDataNode::FindChild(IString* name) {
    CDataNode* found = child(wideOf(name));
    if (!found) {
        return nullptr;
    }
    found->AddRef();
    return found;
}

// The one place where a node joins a directory, and so where names are kept non-empty and unique
// among siblings. It tells no one: the caller notifies afterwards, when the node already has its
// parent and its path can be read.
bool CDataNode::insert(const Ref<CDataNode>& node) {
    if (!isDirectory() || node->name_.empty() || child(node->name_)) {
        return false;
    }
    node->parent_ = this;
    children_.push_back(node);
    return true;
}

IDataDirectory* CDataNode::CreateDirectory(IString* name, IString* originalName,
                                           IInterface* source) {
    auto sourceText = query<IString>(source, kIdString);
    std::u16string original = wideOf(originalName);
    std::u16string own = wideOf(name);
    // A missing original name is taken to be the name itself, as in the other methods that accept
    // one.
    auto node =
        makeDirectory(context_, own, original.empty() ? own : original, wideOf(sourceText.get()));
    if (!insert(node)) {
        return nullptr;
    }
    context_->nodeAdded(node.get());
    return node.detach();
}

IDataNode* CDataNode::AddFile(IString* name, IString* originalName, IString* sourceText,
                              uint64_t size) {
    std::u16string own = wideOf(name);
    std::u16string original = wideOf(originalName);
    auto node = makeFile(context_, kDataFile, own, original.empty() ? own : original,
                         wideOf(sourceText), size, {});
    // The size is stored as the caller gave it, without a look at the source. A file needs a
    // source text, and the test comes before insert so that a refused node never enters the tree.
    if (node->source_->empty() || !insert(node)) {
        return nullptr;
    }
    context_->nodeAdded(node.get());
    return node.detach();
}

IDataNode* CDataNode::AddStreamFile(IString* name, IReadStream* stream) {
    if (!stream) {
        return nullptr;
    }
    std::u16string own = wideOf(name);
    // "stream:" marks a node whose data exist only as this object; the image build skips its
    // source check for such nodes. The size is read once, here.
    auto node = makeFile(context_, kDataFile, own, own, u"stream:", stream->GetSize(),
                         Ref<IReadStream>::share(stream));
    if (!insert(node)) {
        return nullptr;
    }
    context_->nodeAdded(node.get());
    return node.detach();
}

IDataNode* CDataNode::AddConvertedFile(IString* name, IString* originalName, IString* sourceText,
                                       IReadStream* stream) {
    if (!stream) {
        return nullptr;
    }
    std::u16string own = wideOf(name);
    std::u16string original = wideOf(originalName);
    // The source text still names where the file came from, while the size and the data are those
    // of the converted stream.
    auto node = makeFile(context_, kDataFile, own, original.empty() ? own : original,
                         wideOf(sourceText), stream->GetSize(), Ref<IReadStream>::share(stream));
    if (node->source_->empty() || !insert(node)) {
        return nullptr;
    }
    context_->nodeAdded(node.get());
    return node.detach();
}

bool CDataNode::RemoveChild(IDataNode* node) {
    const auto found = std::find_if(children_.begin(), children_.end(), [&](const auto& c) {
        // Both sides are compared as IDataNode pointers, so they refer to the same base of the
        // object. Only direct children are found.
        return static_cast<IDataNode*>(c.get()) == node;
    });
    if (found == children_.end()) {
        return false;
    }
    // The directory may hold the last reference, so this one keeps the node alive past the erase.
    // The listeners are called while the node is still in place and can ask for its parent and
    // path.
    Ref<CDataNode> removed = *found;
    context_->nodeRemoved(removed.get());
    children_.erase(found);
    removed->parent_ = nullptr;
    // The listeners heard of the removal before it: what they worked out meanwhile is stale.
    ++context_->revision;
    return true;
}

bool CDataNode::SetSourceLocation(IString* text, int32_t) {
    // Only directories can be given another source this way. A null text is refused, whereas an
    // empty one is stored as it is.
    if (!isDirectory() || !text) {
        return false;
    }
    setSource(wideOf(text));
    return true;
}

std::u16string CDataNode::path() const {
    std::u16string result = name_;
    // Stops below the root, whose name is left out: "b.txt" in "a" in "docs" under the root gives
    // "docs/a/b.txt". The root itself, having no parent, gives its own name.
    for (const CDataNode* p = parent_; p && p->parent_; p = p->parent_) {
        result = p->name_ + u"/" + result;
    }
    return result;
}

}  // namespace vorx::engine
