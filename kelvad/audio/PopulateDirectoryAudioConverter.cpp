/*
 * Adds files to project directories through converting streams and recognises them again by the
 * name of their source. MapChildren builds the index for a directory and MergeNode places a node
 * under the same kind of key, both through sourceNameOf, so the two must keep agreeing on how a
 * key is made.
 */
#include "kelvad/audio/PopulateDirectoryAudioConverter.h"

#include "kelvad/engine/volumes/ProjectNodes.h"
#include "kelvad/engine/volumes/StringToInterfaceMap.h"
#include "vorx/Project.h"

using vorx::Ref;

// The base class is initialised first, so it reads the manager from services before the pointer is
// moved into m_services. services must not be null.
CPopulateDirectoryAudioConverter::CPopulateDirectoryAudioConverter(
    std::shared_ptr<const SAudioConversionServices> services, vorx::IMultiFormatSettings& settings)
    : CPopulateDirectory_Impl(services->manager.get()),
      m_services(std::move(services)),
      m_settings(settings) {}

vorx::IFile* CPopulateDirectoryAudioConverter::CreateFileNode(
    vorx::IReadStreamLocator* locator, vorx::IDirectory* directory,
    vorx::IPopulateDirectoryFeedback* feedback, vorx::IString* name) {
    if (!locator || !directory) {
        return nullptr;
    }
    // The local reference to the stream ends with this method; the directory gets a plain pointer.
    const auto stream = createConvertingStream(*m_services, &m_settings, locator, feedback, 0);
    return stream ? directory->AddFile(name, stream.get()) : nullptr;
}

// Goes from the node to its data node and on to the original name. An empty name counts as none,
// so that callers fall back to another key.
Ref<vorx::IString> sourceNameOf(vorx::INode* node) {
    const auto own = vorx::query<IP2VNode>(node, kIdP2VNode);
    const auto data = own ? Ref<vorx::IDataNode>::adopt(own->GetDataNode()) : nullptr;
    auto name = data ? Ref<vorx::IString>::adopt(data->GetOriginalName()) : nullptr;
    return name && name->GetLength() > 0 ? name : nullptr;
}

vorx::IStringToInterfaceMap* CPopulateDirectoryAudioConverter::MapChildren(
    vorx::IDirectory* directory) {
    auto index = Ref<CStringToInterfaceMap_Impl>::adopt(new CStringToInterfaceMap_Impl);
    const auto all = directory ? Ref<vorx::IEnum>::adopt(directory->Enumerate(vorx::kEnumAll))
                               : Ref<vorx::IEnum>();
    // A null from Next skips that entry without ending the enumeration.
    while (all && all->HasMore()) {
        const auto node =
            Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(all->Next(vorx::kIdNode)));
        if (!node) {
            continue;
        }
        auto key = sourceNameOf(node.get());
        if (!key) {
            key = Ref<vorx::IString>::adopt(node->GetName());
        }
        index->Set(key.get(), node.get());
    }
    // The caller receives the reference to the index and has to release it.
    return index.detach();
}

bool CPopulateDirectoryAudioConverter::MergeNode(vorx::IDirectory* directory, vorx::INode** node,
                                                 vorx::IStringToInterfaceMap* index,
                                                 vorx::IPopulateDirectoryFeedback* feedback) {
    // A node shown as "song.wav" whose source was "song.mp3" is looked up as "song.mp3". Without a
    // source name the base class decides.
    const auto key = node && *node ? sourceNameOf(*node) : nullptr;
    if (!key) {
        return CPopulateDirectory_Impl::MergeNode(directory, node, index, feedback);
    }
    return placeNode(directory, node, key.get(), index, feedback);
}
