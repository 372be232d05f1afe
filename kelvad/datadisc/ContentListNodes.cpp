/*
 * Finds out where a project node came from and how long it plays. The original name and the
 * playing time go through the data node that dataNodeOf reaches by way of IP2VNode, while the
 * source path comes from nodeSourceAndName. Playing times are looked up in the node-state manager
 * first and handed back to it once a reader has found them.
 */
#include "kelvad/datadisc/ContentListNodes.h"

#include <algorithm>

#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/enginetexts/EngineNodes.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/taskpages/NodeStateManager.h"

namespace {

constexpr std::u16string_view kEmbeddedPrefix = u"embobj:";
// Where an embedded object's path inside its file system begins: "embobj:" + locator +
// "#fs@" + offset + ":/" + path.
constexpr std::u16string_view kFileSystemMark = u"#fs@";

// The data node under a project node, with a reference; none for other nodes.
vorx::Ref<vorx::IDataNode> dataNodeOf(vorx::INode* node) {
    const auto view = vorx::query<IP2VNode>(node, kIdP2VNode);
    return view ? vorx::Ref<vorx::IDataNode>::adopt(view->GetDataNode())
                : vorx::Ref<vorx::IDataNode>();
}

// The path inside the embedded file system of an "embobj:" text; empty when it has none.
std::u16string embeddedPath(const std::u16string& source) {
    const std::size_t mark = source.find(kFileSystemMark);
    if (mark == std::u16string::npos) {
        return {};
    }
    // Searching from the mark onwards skips any ":/" inside the locator. From
    // "embobj:x#fs@12:/a/b.mp3" this leaves "a/b.mp3", without a leading slash.
    const std::size_t path = source.find(u":/", mark);
    return path == std::u16string::npos ? std::u16string() : source.substr(path + 2);
}

}  // namespace

std::u16string getNodeSourcePath(vorx::INode* node, const std::u16string& embedBase) {
    std::u16string source;
    std::u16string name;
    nodeSourceAndName(node, source, name);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (source.rfind(kEmbeddedPrefix, 0) != 0 || embedBase.empty()) {
        return source;
    }
    std::u16string path = u"file:///" + embedBase + embeddedPath(source);
    std::replace(path.begin(), path.end(), u'\\', u'/');
    return path;
}

std::u16string getNodeSourceName(vorx::INode* node) {
    const auto dataNode = dataNodeOf(node);
    const auto name = dataNode ? vorx::Ref<vorx::IString>::adopt(dataNode->GetOriginalName())
                               : vorx::Ref<vorx::IString>();
    return engineTextOf(name.get());
}

double getNodePlayingTime(vorx::INode* node, CNodeStateManager* states,
                          const SourceDurationReader& durationOf) {
    const auto dataNode = dataNodeOf(node);
    if (!dataNode || !states || vorx::query<vorx::IDirectory>(node, vorx::kIdDirectory)) {
        return -1.0;
    }
    double seconds = states->GetNodeValue(dataNode.get());
    // Exactly -1.0 stands for no known value; anything else is returned without asking the reader.
    if (seconds != -1.0 || !durationOf) {
        return seconds;
    }
    const std::u16string source = getNodeSourcePath(node, {});
    if (source.empty()) {
        return -1.0;
    }
    seconds = durationOf(source);
    // A result of -1 is handed over too, and the test above treats that value as unknown.
    states->SetNodeValue(dataNode.get(), seconds);
    return seconds;
}
