// The names the trees of a volume give its nodes, asked before the build: each directory's
// children named by the same rules as the build names them (the Joliet or ISO 9660 converter
// with the names it keeps claimed first, the UDF shortening of long names).

#include <functional>

#include "legacy/fs/ISODirectory.h"
#include "legacy/fs/ISONameConverters.h"
#include "legacy/fs/ISONode.h"
#include "legacy/fs/ISORecords.h"
#include "legacy/fs/ISOVolume.h"

namespace {

std::u16string textOf(vorx::IString* text) {
    if (!text || !text->GetWideText() || text->GetLength() <= 0) {
        return {};
    }
    return std::u16string(text->GetWideText(), static_cast<size_t>(text->GetLength()));
}

struct Child {
    vorx::Ref<CISONode> node;
    vorx::Ref<vorx::INode> view;
    vorx::Ref<vorx::IDirectory> directory;  // none for a file
    std::u16string name;
};

std::vector<Child> childrenOf(vorx::IDirectory* directory) {
    std::vector<Child> list;
    auto children = vorx::Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumAll));
    while (children && children->HasMore()) {
        auto view =
            vorx::Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(children->Next(vorx::kIdNode)));
        auto node = CISONode::queryObject<CISONode>(view.get(), kIdNodeObject);
        if (!node) {
            continue;
        }
        auto asDirectory = CISONode::queryObject<CISODirectory>(
            static_cast<vorx::IUDFNode*>(node.get()), kIdDirectoryObject);
        vorx::Ref<vorx::IDirectory> sub;
        if (asDirectory) {
            sub = vorx::Ref<vorx::IDirectory>::share(asDirectory->directoryView());
        }
        const auto text = vorx::Ref<vorx::IString>::adopt(node->GetName());
        list.push_back({node, view, sub, textOf(text.get())});
    }
    return list;
}

}  // namespace

std::vector<CISOVolume::SChangedName> CISOVolume::ChangedNames() {
    std::vector<SChangedName> changed;
    if (!root_) {
        return changed;
    }
    // The tree readers show beside UDF: Joliet where the volume has one.
    std::u16string treeName = u"Joliet";
    auto factory = vorx::Ref<vorx::INameConverterFactory>::adopt(JolietTreeFactory());
    if (!factory) {
        treeName = u"ISO 9660";
        factory = vorx::Ref<vorx::INameConverterFactory>::adopt(IsoTreeFactory());
    }
    std::function<void(vorx::IDirectory*, const std::u16string&)> walk =
        [&](vorx::IDirectory* directory, const std::u16string& prefix) {
            const std::vector<Child> children = childrenOf(directory);
            if (factory) {
                auto converter =
                    vorx::Ref<vorx::INameConverter>::adopt(factory->CreateNameConverter());
                auto* rule =
                    dynamic_cast<CISOFilesystem::CISOLevel1NameConverter*>(converter.get());
                if (rule) {
                    for (const Child& c : children) {
                        const auto name = vorx::Ref<vorx::IString>::adopt(c.node->GetName());
                        rule->ClaimUnchangedName(
                            fs::iso::NodeKey(c.view.get()), name.get(),
                            c.directory ? vorx::kNameDirectory : vorx::kNameFile);
                    }
                    for (const Child& c : children) {
                        const auto name = vorx::Ref<vorx::IString>::adopt(c.node->GetName());
                        const auto given =
                            vorx::Ref<vorx::IString>::adopt(rule->GetNameStringWithoutVersion(
                                fs::iso::NodeKey(c.view.get()), name.get(),
                                c.directory ? vorx::kNameDirectory : vorx::kNameFile));
                        std::u16string becomes = textOf(given.get());
                        // Readers drop one dot before a file's version: the name that ends in
                        // two dots shows as the one dot it was given for.
                        if (!c.directory && !becomes.empty() && becomes.back() == u'.') {
                            becomes.pop_back();
                        }
                        if (becomes != c.name) {
                            changed.push_back({prefix + c.name, treeName, becomes});
                        }
                    }
                }
            }
            if (hasUdf()) {
                std::vector<vorx::Ref<CISONode>> nodes;
                for (const Child& c : children) {
                    nodes.push_back(c.node);
                }
                const std::vector<std::u16string> names = UdfNamesOf(nodes);
                for (size_t i = 0; i < children.size(); ++i) {
                    if (names[i] != children[i].name) {
                        changed.push_back({prefix + children[i].name, u"UDF", names[i]});
                    }
                }
            }
            for (const Child& c : children) {
                if (c.directory) {
                    walk(c.directory.get(), prefix + c.name + u"/");
                }
            }
        };
    walk(root_.get(), u"");
    return changed;
}
