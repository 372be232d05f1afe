/*
 * Translates between folders of an engine project tree and their path texts, and reads names and
 * sources from its nodes. Paths are built by climbing from a folder to the root and resolved by
 * descending one name at a time through findChildFolder, both by recursion. Sources come from the
 * data node behind a project node, reached through the IP2VNode interface. No state is kept
 * between calls, and temporary references are held in Ref objects that release them on return.
 */
#include "kelvad/enginetexts/EngineNodes.h"

#include <algorithm>

#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/util/TextConversions.h"
#include "vorx/Interface.h"
#include "vorx/Project.h"

namespace {

using vorx::Ref;

constexpr char16_t kSeparator = u'\\';
// The location of entries that have no data source.
constexpr std::u16string_view kNoSource = u"null:";

// Leading separators always go, trailing ones only on request: "\a\b\" becomes "a\b\" or, with
// trailing set, "a\b". A text of separators alone becomes empty.
std::u16string trimSeparators(std::u16string text, bool trailing) {
    const auto first = text.find_first_not_of(kSeparator);
    if (first == std::u16string::npos) {
        return {};
    }
    text.erase(0, first);
    if (trailing) {
        // A character other than the separator is known to exist here, so the search cannot fail.
        text.erase(text.find_last_not_of(kSeparator) + 1);
    }
    return text;
}

bool equalNoCase(const std::u16string& a, const std::u16string& b) {
    return toLowerUnicode(a) == toLowerUnicode(b);
}

// Picks the INode base of the folder and adds no reference, so the result lives only as long as
// the caller's folder.
vorx::INode* nodeOf(vorx::IDirectory* folder) {
    return static_cast<vorx::INode*>(folder);
}

}  // namespace

vanto::String enginePathOfFolder(vorx::IDirectory* folder) {
    if (!folder) {
        return vanto::String();
    }
    const auto parent = Ref<vorx::IDirectory>::adopt(folder->GetParent());
    // A root may have no parent or name itself as its parent; without the second test the
    // recursion would not end there. The root's own name never enters the path: b in a gives "\",
    // then "\a\", then "\a\b\".
    if (!parent || parent.get() == folder) {
        return vanto::String(u"\\");
    }
    const std::u16string path = enginePathOfFolder(parent.get()).toStdU16String() +
                                engineNodeName(nodeOf(folder)).toStdU16String() + kSeparator;
    return vanto::String::copyOf(path.c_str());
}

vorx::IDirectory* resolveFolderPath(const vanto::String& path, vorx::IDirectory* start) {
    const std::u16string rest = trimSeparators(path.toStdU16String(), false);
    if (rest.empty()) {
        // The start folder gets an extra reference, so the caller releases the result in the same
        // way whether it is start or a folder found below.
        return start ? Ref<vorx::IDirectory>::share(start).detach() : nullptr;
    }
    const auto separator = rest.find(kSeparator);
    const std::u16string first =
        separator == std::u16string::npos ? u"" : rest.substr(0, separator);
    const auto child = Ref<vorx::IDirectory>::adopt(findChildFolder(start, first));
    if (!child) {
        return nullptr;
    }
    // What is left keeps its separator, and the next call trims it. For "\a\b\" the remainders are
    // "\b\" and then "\", which trims to nothing and answers the folder reached. That answer has
    // its own reference, so child may be released on return.
    const std::u16string below = rest.substr(separator);
    return resolveFolderPath(vanto::String::copyOf(below.c_str()), child.get());
}

vorx::IDirectory* findChildFolder(vorx::IDirectory* folder, const std::u16string& name) {
    const std::u16string wanted = trimSeparators(name, true);
    if (!folder) {
        return nullptr;
    }
    const auto entries = Ref<vorx::IEnum>::adopt(folder->Enumerate(vorx::kEnumAll));
    while (entries && entries->HasMore()) {
        const auto node = Ref<vorx::IInterface>::adopt(entries->Next(vorx::kIdNode));
        // Files are passed over because they do not answer the directory interface. Of several
        // folders whose names differ only in case, the first one enumerated wins.
        auto child = vorx::query<vorx::IDirectory>(node.get(), vorx::kIdDirectory);
        if (child && equalNoCase(engineNodeName(nodeOf(child.get())).toStdU16String(), wanted)) {
            return child.detach();
        }
    }
    return nullptr;
}

vanto::String engineNodeName(vorx::INode* node) {
    if (!node) {
        return vanto::String();
    }
    const auto name = Ref<vorx::IString>::adopt(node->GetName());
    return vanto::String::copyOf(engineTextOf(name.get()).c_str());
}

// A strict "less than", as std::sort requires: texts that differ only in case come before each
// other in neither direction. A null text counts as empty.
bool compareEngineTextsNoCase(vorx::IString* a, vorx::IString* b) {
    return toLowerUnicode(engineTextOf(a)) < toLowerUnicode(engineTextOf(b));
}

namespace {

// Empty when the node does not offer IP2VNode, which callers take as a node without source data.
vorx::Ref<vorx::IDataNode> dataNodeOf(vorx::INode* node) {
    const auto view = vorx::query<IP2VNode>(node, kIdP2VNode);
    return view ? Ref<vorx::IDataNode>::adopt(view->GetDataNode()) : Ref<vorx::IDataNode>();
}

// Without a location object source keeps its value, while the "null:" marker sets it to empty.
void sourceOf(vorx::IDataNode& descriptor, std::u16string& source) {
    if (const auto location = Ref<vorx::IString>::adopt(descriptor.GetSourceText())) {
        const std::u16string text = engineTextOf(location.get());
        source = text == kNoSource ? std::u16string() : text;
    }
}

}  // namespace

void nodeSourceAndName(vorx::INode* node, std::u16string& source, std::u16string& name) {
    const auto descriptor = dataNodeOf(node);
    if (!descriptor) {
        return;
    }
    sourceOf(*descriptor, source);
    if (const auto own = Ref<vorx::IString>::adopt(descriptor->GetName())) {
        name = engineTextOf(own.get());
    }
}

vorx::IString* nodeSourceText(vorx::INode* node) {
    const auto descriptor = dataNodeOf(node);
    auto location =
        descriptor ? Ref<vorx::IString>::adopt(descriptor->GetSourceText()) : Ref<vorx::IString>();
    const char16_t* const text = location ? location->GetWideText() : nullptr;
    // The comparison with kNoSource is by content, not by address. Null, empty and marker texts
    // all give null here, so a caller needs only one test.
    if (!text || *text == 0 || text == kNoSource) {
        return nullptr;
    }
    return location.detach();
}
