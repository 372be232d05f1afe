/*
 * Keeps a tree of directories and files in memory behind the vorx node interfaces, so that a test
 * can let the populator fill it and then inspect the result. A directory owns its children through
 * counted references, while each child points back to its parent without one. Interface calls that
 * return a node, name or enumerator hand the caller a reference to adopt; the lookups by name
 * return borrowed pointers instead. Enumeration picks children by the interface id they answer,
 * and the listing helper recurses through it to give lines a test can compare. Adding does not
 * check for an existing name, so an unresolved clash shows up as two children.
 */
#pragma once
// A small in-memory tree of volume nodes for the populator's tests: directories and files
// with names, dates and sources, and the calls made on them.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/engine/EngineString.h"
#include "vorx/FileSystem.h"
#include "vorx/Populate.h"

namespace voltest {

using vorx::Ref;

// Borrows the pointer and releases nothing, so a caller that owns the string must adopt it first.
// Null reads as an empty string.
inline std::string utf8(vorx::IString* text) {
    return text ? std::string(text->GetText()) : std::string();
}

// The returned Ref owns the string. In a call such as text("a").get() the pointer is good until
// the end of the full expression, which covers the call it is passed to.
inline Ref<vorx::IString> text(const std::string& s) {
    return Ref<vorx::IString>::adopt(
        new CString_Impl(s.c_str(), kCodePageUtf8, static_cast<int32_t>(s.size())));
}

template <class Base, int32_t Id>
class FakeNode : public vorx::CInterface_Impl<Base, Id, vorx::IInterface> {
public:
    bool QueryInterface(int32_t id, void** out) override {
        // The base class is given only Id and IInterface to answer, so the node id is handled
        // here. Without this branch, enumerating all children would find none, since FakeEnum asks
        // each child for kIdNode.
        if (id == vorx::kIdNode) {
            *out = static_cast<vorx::INode*>(this);
            this->AddRef();
            return true;
        }
        return vorx::CInterface_Impl<Base, Id, vorx::IInterface>::QueryInterface(id, out);
    }
    vorx::IDirectory* GetParent() override {
        // share() takes a new reference and detach() leaves it to the caller, so the plain member
        // stays uncounted.
        return parent ? Ref<vorx::IDirectory>::share(parent).detach() : nullptr;
    }
    bool IsFromDisc() override { return false; }
    vorx::IString* GetName() override { return text(name).detach(); }
    uint64_t GetSize() override { return size; }
    uint64_t GetTotalSize() override { return size; }
    vorx::SNodeTime GetDate(int32_t index) override {
        // An index outside 0 to 2 reads as a zeroed date, whereas SetDate answers false for it and
        // changes nothing.
        return index >= 0 && index < 3 ? dates[index] : vorx::SNodeTime{};
    }
    int32_t QueryReserved() override { return 0; }
    bool SetName(vorx::IString* n) override {
        name = utf8(n);
        return true;
    }
    bool SetDate(int32_t index, int64_t zoneOffset, uint64_t utcTime) override {
        if (index < 0 || index > 2) {
            return false;
        }
        dates[index] = vorx::SNodeTime{zoneOffset, utcTime};
        return true;
    }

    std::string name;
    uint64_t size = 0;
    std::array<vorx::SNodeTime, 3> dates{};
    // Not counted: the parent's children list already holds a reference to this node, and a
    // counted one here would make a cycle that never frees either.
    vorx::IDirectory* parent = nullptr;
};

class FakeFile final : public FakeNode<vorx::IFile, vorx::kIdFile> {
public:
    vorx::IReadStream* GetSourceStream() override {
        return Ref<vorx::IReadStream>(source).detach();
    }
    bool IsImported() override { return false; }
    Ref<vorx::IReadStream> source;
    // The node a copy was made from.
    vorx::INode* copiedFrom = nullptr;
};

// Enumerates a snapshot of children that answer Id.
class FakeEnum final : public vorx::CInterface_Impl<vorx::IEnum, vorx::kIdEnum> {
public:
    // Takes the list by value with a reference on each item, so adding or removing children during
    // an enumeration neither disturbs it nor frees a node it has still to return.
    FakeEnum(std::vector<Ref<vorx::INode>> items, int32_t id) : items_(std::move(items)), id_(id) {}
    int32_t GetCount() override {
        int32_t n = 0;
        for (const auto& item : items_) {
            n += answers(item.get()) ? 1 : 0;
        }
        return n;
    }
    // Moves at_ forward past children of the wrong kind and stops on a match. Asking again without
    // calling Next therefore stays on the same item.
    bool HasMore() override {
        while (at_ < items_.size() && !answers(items_[at_].get())) {
            ++at_;
        }
        return at_ < items_.size();
    }
    void Reset() override {
        at_ = 0;
        HasMore();
    }
    vorx::IInterface* Next(int32_t id) override {
        if (!HasMore()) {
            return nullptr;
        }
        void* out = nullptr;
        // Steps past the item whatever the query answers. The reference taken by QueryInterface
        // passes to the caller, who must adopt it.
        items_[at_++]->QueryInterface(id, &out);
        HasMore();
        return static_cast<vorx::IInterface*>(out);
    }
    vorx::IEnum* Clone() override { return new FakeEnum(items_, id_); }

private:
    bool answers(vorx::INode* node) const {
        return static_cast<bool>(vorx::query<vorx::IInterface>(node, id_));
    }
    std::vector<Ref<vorx::INode>> items_;
    int32_t id_;
    size_t at_ = 0;
};

class FakeDirectory final : public FakeNode<vorx::IDirectory, vorx::kIdDirectory> {
public:
    bool Load(int32_t) override {
        ++loads;
        return true;
    }
    bool Unload() override {
        ++unloads;
        return true;
    }
    vorx::IEnum* Enumerate(int32_t kind) override {
        // Turns the requested kind into the interface id a child must answer. An unknown kind
        // becomes -1 and yields no enumerator, which listing treats as an empty directory.
        const int32_t id = kind == vorx::kEnumDirectories ? vorx::kIdDirectory
                           : kind == vorx::kEnumFiles     ? vorx::kIdFile
                           : kind == vorx::kEnumAll       ? vorx::kIdNode
                                                          : -1;
        return id < 0 ? nullptr : new FakeEnum(children, id);
    }
    // Copies just the name and size, not the dates or the source. The origin is remembered by
    // address so a test can tell this route from AddFile.
    vorx::IFile* AddCopy(vorx::INode* node) override {
        auto file = addFile(utf8(Ref<vorx::IString>::adopt(node->GetName()).get()));
        file->size = node->GetSize();
        file->copiedFrom = node;
        return Ref<vorx::IFile>(file).detach();
    }
    vorx::IFile* AddFile(vorx::IString* name, vorx::IReadStream* stream) override {
        // Refused before anything is added, so a missing stream leaves the tree unchanged.
        if (!stream) {
            return nullptr;
        }
        auto file = addFile(utf8(name));
        file->source = Ref<vorx::IReadStream>::share(stream);
        file->size = stream->GetSize();
        return Ref<vorx::IFile>(file).detach();
    }
    vorx::IDirectory* AddDirectory(vorx::IString* name) override {
        auto dir = Ref<FakeDirectory>::adopt(new FakeDirectory);
        dir->name = utf8(name);
        dir->parent = this;
        children.push_back(Ref<vorx::INode>::share(static_cast<vorx::IDirectory*>(dir.get())));
        return Ref<vorx::IDirectory>(dir).detach();
    }
    bool Remove(vorx::INode* node) override {
        // Matches by address, not by name, so a second child of the same name is left alone.
        // Erasing drops the tree's reference, which frees the node unless someone else holds one.
        const auto it = std::find_if(children.begin(), children.end(),
                                     [node](const Ref<vorx::INode>& c) { return c.get() == node; });
        if (it == children.end()) {
            return false;
        }
        children.erase(it);
        return true;
    }

    // The child of that name, none when absent.
    vorx::INode* child(const std::string& childName) const {
        for (const auto& c : children) {
            if (utf8(Ref<vorx::IString>::adopt(c->GetName()).get()) == childName) {
                return c.get();
            }
        }
        return nullptr;
    }
    FakeDirectory* folder(const std::string& childName) const {
        auto* node = child(childName);
        // The query's own reference ends with this function; the pointer returned stays valid
        // because the children list still holds the node. A child of that name that is a file
        // gives null. The downcast relies on directories here being made by AddDirectory.
        auto dir = vorx::query<vorx::IDirectory>(node, vorx::kIdDirectory);
        return static_cast<FakeDirectory*>(dir.get());
    }
    FakeFile* file(const std::string& childName) const {
        auto f = vorx::query<vorx::IFile>(child(childName), vorx::kIdFile);
        return static_cast<FakeFile*>(f.get());
    }

    std::vector<Ref<vorx::INode>> children;
    int loads = 0;
    int unloads = 0;

private:
    Ref<FakeFile> addFile(const std::string& fileName) {
        auto file = Ref<FakeFile>::adopt(new FakeFile);
        file->name = fileName;
        file->parent = this;
        // Two references exist from here on: the tree's, and the one returned to the caller.
        children.push_back(Ref<vorx::INode>::share(static_cast<vorx::IFile*>(file.get())));
        return file;
    }
};

// A sorted listing of a tree: "dir/", "dir/file" lines.
inline std::vector<std::string> listing(vorx::IDirectory* dir, const std::string& prefix = "") {
    std::vector<std::string> lines;
    // Raises the directory's loads count, so a test that checks the count has to do so before it
    // calls listing.
    dir->Load(vorx::kEnumAll);
    auto all = Ref<vorx::IEnum>::adopt(dir->Enumerate(vorx::kEnumAll));
    while (all && all->HasMore()) {
        auto node = Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(all->Next(vorx::kIdNode)));
        const std::string name = prefix + utf8(Ref<vorx::IString>::adopt(node->GetName()).get());
        if (auto sub = vorx::query<vorx::IDirectory>(node.get(), vorx::kIdDirectory)) {
            lines.push_back(name + "/");
            for (auto& line : listing(sub.get(), name + "/")) {
                lines.push_back(line);
            }
        } else {
            lines.push_back(name);
        }
    }
    // Sorts whole lines by byte value, which makes the result independent of insertion order.
    // Capitals come first: "A.TXT" precedes "a.txt".
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace voltest
