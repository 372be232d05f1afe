/*
 * Reads names, children, lookups and source texts out of the engine's volume tree, and turns
 * chosen paths into texts for the populator. Nothing is kept between calls. References the engine
 * hands out are adopted into vorx::Ref and released on return, while texts are copied first. Child
 * lookups and name tests walk the list that childrenOf collects and compare through equalNoCase,
 * so path lookup and the uniqueness test agree on what counts as the same name. Source functions
 * build on each other: nodeSourceText fetches the locator text and nodeSourcePath rewrites it for
 * embedded sources.
 */
#include "kelvad/datadisc/DiscNodes.h"

#include <cwctype>

#include "kelvad/engine/volumes/ProjectNodes.h"
#include "vanto/core/String.h"
#include "vorx/Populate.h"
#include "vorx/Project.h"
#include "vorx/engine/LocatorText.h"

namespace datadisc {

namespace {

// Compared with the whole text, while the two below are tested as prefixes.
constexpr char16_t kNullSource[] = u"null:";
constexpr char16_t kEmbeddedPrefix[] = u"embobj:";
constexpr char16_t kFilePrefix[] = u"file:";

// A missing string object and a string object without text both give an empty result.
std::u16string textOf(vorx::IString* text) {
    return text && text->GetWideText() ? std::u16string(text->GetWideText()) : std::u16string();
}

// Takes over the caller's reference, so the argument must not be used afterwards. The characters
// are copied before held releases the object.
std::u16string adoptedText(vorx::IString* text) {
    const auto held = vorx::Ref<vorx::IString>::adopt(text);
    return textOf(held.get());
}

// A text shorter than the prefix is simply unequal: "fil" does not start with "file:".
bool startsWith(const std::u16string& text, const std::u16string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Works on one UTF-16 unit at a time, so the halves of a surrogate pair are folded separately.
// std::towlower follows the current C locale.
char16_t folded(char16_t c) {
    return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
}

std::string utf8(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str()).toStdString();
}

std::u16string utf16(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

// The name of the node's source (the name it was given at first), empty when it has none.
std::u16string sourceNameOf(vorx::INode* node) {
    // A node without this interface yields an empty name, which isNameUnique takes as having no
    // second name to test.
    const auto layered = vorx::query<IP2VNode>(node, kIdP2VNode);
    if (!layered) {
        return {};
    }
    const auto data = vorx::Ref<vorx::IDataNode>::adopt(layered->GetDataNode());
    return data ? adoptedText(data->GetOriginalName()) : std::u16string();
}

}  // namespace

std::u16string nodeName(vorx::INode* node) {
    return node ? adoptedText(node->GetName()) : std::u16string();
}

vorx::Ref<vorx::IDirectory> parentOf(vorx::INode* node) {
    return node ? vorx::Ref<vorx::IDirectory>::adopt(node->GetParent())
                : vorx::Ref<vorx::IDirectory>();
}

vorx::Ref<vorx::IDirectory> asDirectory(vorx::IInterface* node) {
    return vorx::query<vorx::IDirectory>(node, vorx::kIdDirectory);
}

bool isDirectory(vorx::IInterface* node) {
    return static_cast<bool>(asDirectory(node));
}

// Collects the children up front, so callers can loop or recurse without holding an enumerator
// open. A null folder or a missing enumerator gives an empty list.
std::vector<vorx::Ref<vorx::INode>> childrenOf(vorx::IDirectory* folder, std::int32_t kind) {
    std::vector<vorx::Ref<vorx::INode>> children;
    if (!folder) {
        return children;
    }
    const auto items = vorx::Ref<vorx::IEnum>::adopt(folder->Enumerate(kind));
    if (!items) {
        return children;
    }
    items->Reset();
    // A negative count would turn into a huge size_t in reserve, hence the lower bound of 0. The
    // count only sizes the buffer; HasMore ends the loop.
    children.reserve(static_cast<std::size_t>(std::max(items->GetCount(), 0)));
    while (items->HasMore()) {
        // The cast relies on kIdNode being the interface asked for; change both together.
        auto node =
            vorx::Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(items->Next(vorx::kIdNode)));
        if (node) {
            children.push_back(std::move(node));
        }
    }
    return children;
}

std::int32_t childCount(vorx::IDirectory* folder, std::int32_t kind) {
    const auto items =
        folder ? vorx::Ref<vorx::IEnum>::adopt(folder->Enumerate(kind)) : vorx::Ref<vorx::IEnum>();
    return items ? items->GetCount() : 0;
}

// Depth first, stopping at the first child that is not a directory. A folder with nothing but
// empty subfolders gives false, as does a null one.
bool containsFile(vorx::IDirectory* folder) {
    for (const auto& child : childrenOf(folder, vorx::kEnumAll)) {
        const auto sub = asDirectory(child.get());
        if (!sub || containsFile(sub.get())) {
            return true;
        }
    }
    return false;
}

// One object can show different pointers through different interfaces, so both sides are brought
// to INode before comparing. Two arguments without a node are not the same node.
bool sameNode(vorx::IInterface* a, vorx::IInterface* b) {
    const auto left = vorx::query<vorx::INode>(a, vorx::kIdNode);
    const auto right = vorx::query<vorx::INode>(b, vorx::kIdNode);
    return left && left == right;
}

// Lengths are compared first, so only foldings that keep the length can match: "README" equals
// "readme", but "ß" never equals "SS".
bool equalNoCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (folded(a[i]) != folded(b[i])) {
            return false;
        }
    }
    return true;
}

vorx::Ref<vorx::IDirectory> findChildDirectory(vorx::IDirectory* folder,
                                               const std::u16string& name) {
    // For "\Docs\" first is 1 and last is 4, so four characters from index 1 remain: "Docs". A
    // name of backslashes only becomes the empty text.
    const std::size_t first = name.find_first_not_of(u'\\');
    const std::size_t last = name.find_last_not_of(u'\\');
    const std::u16string wanted =
        first == std::u16string::npos ? std::u16string() : name.substr(first, last - first + 1);
    for (const auto& child : childrenOf(folder, vorx::kEnumDirectories)) {
        if (equalNoCase(nodeName(child.get()), wanted)) {
            return asDirectory(child.get());
        }
    }
    return {};
}

vorx::Ref<vorx::IDirectory> findDirectoryByPath(const std::u16string& path,
                                                vorx::IDirectory* start) {
    auto current = vorx::Ref<vorx::IDirectory>::share(start);
    // For "\a\b\" the loop takes "a" from index 1, then "b" from index 3, and stops with at equal
    // to the size, 5. A path of backslashes only never enters the loop and answers start.
    std::size_t at = path.find_first_not_of(u'\\');
    while (current && at != std::u16string::npos && at < path.size()) {
        const std::size_t end = path.find(u'\\', at);
        // The last component has no closing backslash, as in "\a\b", so the path names no folder.
        if (end == std::u16string::npos) {
            return {};
        }
        current = findChildDirectory(current.get(), path.substr(at, end - at));
        at = end + 1;
    }
    return current;
}

bool isNameUnique(vorx::IDirectory* folder, const std::u16string& name, vorx::INode* node,
                  bool convertingMode) {
    for (const auto& child : childrenOf(folder, vorx::kEnumAll)) {
        // Skipping the node itself lets a rename that changes only the case of its name pass.
        if (node && sameNode(child.get(), node)) {
            continue;
        }
        if (equalNoCase(nodeName(child.get()), name)) {
            return false;
        }
        // A child renamed from "a.txt" to "b.txt" blocks both names here.
        if (convertingMode) {
            const std::u16string source = sourceNameOf(child.get());
            if (!source.empty() && equalNoCase(source, name)) {
                return false;
            }
        }
    }
    return true;
}

std::u16string nodeSourceText(vorx::INode* node) {
    const auto creator =
        vorx::query<vorx::IFilesystemObjectCreator>(node, vorx::kIdFilesystemObjectCreator);
    if (!creator) {
        return {};
    }
    const auto locator = vorx::Ref<vorx::IReadStreamLocator>::adopt(creator->CreateSourceLocator());
    const std::u16string text = locator ? adoptedText(locator->GetSourceText()) : std::u16string();
    return text == kNullSource ? std::u16string() : text;
}

std::u16string nodeSourcePath(vorx::INode* node, const std::u16string& embedBase) {
    const std::u16string text = nodeSourceText(node);
    if (embedBase.empty() || !startsWith(text, kEmbeddedPrefix)) {
        return text;
    }
    // A text that has the prefix but cannot be parsed goes back unchanged.
    const auto embedded = vorx::engine::parseEmbeddedLocator(utf8(text));
    if (!embedded) {
        return text;
    }
    // The separator is added only when missing, so "E:" and "E:/" both give "E:/" before the
    // embedded path.
    std::string base = utf8(embedBase);
    if (!base.empty() && base.back() != '/') {
        base += '/';
    }
    return utf16(vorx::engine::fileLocatorOf(base + embedded->path));
}

bool isLocalFilePath(const std::u16string& text) {
    if (startsWith(text, kFilePrefix) || startsWith(text, u"/")) {
        return true;
    }
    const std::size_t colon = text.find(u':');
    if (colon == std::u16string::npos) {
        return true;
    }
    // A scheme is letters, digits, "+", "-" and "." before the colon; anything else before
    // it makes the text a plain name.
    for (std::size_t i = 0; i < colon; ++i) {
        const char16_t c = text[i];
        const bool schemeChar = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                                (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
        if (!schemeChar) {
            return true;
        }
    }
    return colon == 0;
}

std::u16string plainPath(const std::u16string& text) {
    if (!startsWith(text, kFilePrefix)) {
        return text;
    }
    const auto path = vorx::engine::localPathOf(utf8(text));
    // A locator that cannot be turned into a local path is returned as it came.
    return path ? utf16(*path) : text;
}

std::u16string fileExtension(const std::u16string& path) {
    const std::size_t slash = path.find_last_of(u"/\\");
    const std::size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of(u'.');
    // The dot must lie in the name part: in "a.b/c" the dot at 1 comes before the name start at 4,
    // so there is no extension. "x.tar.gz" gives ".gz", and ".profile" gives the whole name.
    if (dot == std::u16string::npos || dot < nameStart) {
        return {};
    }
    return path.substr(dot);
}

std::int32_t progressInterval(std::size_t count) {
    if (count > 500) {
        return 300;
    }
    if (count > 200) {
        return 200;
    }
    return count <= 100 ? 10 : 100;
}

SPopulateSource populateSourceOf(const std::u16string& path, bool folder) {
    SPopulateSource source;
    if (folder) {
        source.text = path;
        if (source.text.empty() || source.text.back() != u'/') {
            source.text += u'/';
        }
        source.text += u"*.*";
        source.flags = vorx::kPopulateFolderItself;
        return source;
    }
    // The file's name is the populator's mask: its wildcard characters must match only
    // themselves.
    const std::size_t slash = path.find_last_of(u'/');
    const std::size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
    source.text = path.substr(0, nameStart);
    // Only the name is escaped; the folder part was copied as it is. "/x/a[1]*.txt" becomes
    // "/x/a\[1]\*.txt". Since only "/" separates here, a backslash in the name is a plain
    // character and is escaped too.
    for (std::size_t i = nameStart; i < path.size(); ++i) {
        const char16_t c = path[i];
        if (c == u'*' || c == u'?' || c == u'[' || c == u'\\') {
            source.text += u'\\';
        }
        source.text += c;
    }
    source.flags = vorx::kPopulateNoRecursion;
    return source;
}

}  // namespace datadisc
