#pragma once
// The directory populator: fills a directory of a volume from a local folder or from a
// directory of another volume.

#include <cstdint>
#include <string>

#include "vorx/FileSystem.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/Populate.h"

struct SFolderItem;

// Fills project directories: from local folders (breadth first, every folder entered once
// even when links lead to it again), or from the directories of any volume. New nodes get the
// three dates of their source; name clashes go to the feedback's ConfirmReplace; the
// feedback's filter and cancel are honoured. The populator holds its engine manager (a
// reference) and no state between walks: walks on different threads do not meet as long as
// their directories differ. Files are located through the manager's locator service
// (vorx::ILocatorService); without it no file node can be made. Raises nothing.
class CPopulateDirectory_Impl
    : public vorx::CInterface_Impl<vorx::IPopulateDirectory, vorx::kIdPopulateDirectory,
                                   vorx::IInterface> {
public:
    explicit CPopulateDirectory_Impl(vorx::IManager* manager);

    vorx::IFile* CreateFileNode(vorx::IReadStreamLocator* locator, vorx::IDirectory* directory,
                                vorx::IPopulateDirectoryFeedback* feedback,
                                vorx::IString* name) override;
    bool Populate(vorx::IString* sourcePath, vorx::IDirectory* directory, int32_t flags,
                  vorx::IPopulateDirectoryFeedback* feedback, vorx::ILocatorTranslator* translator,
                  bool reportProgress) override;
    bool CopyDirectory(vorx::IDirectory* source, vorx::IDirectory* destination, int32_t flags,
                       vorx::IPopulateDirectoryFeedback* feedback) override;
    vorx::IStringToInterfaceMap* MapChildren(vorx::IDirectory* directory) override;
    bool MergeNode(vorx::IDirectory* directory, vorx::INode** node,
                   vorx::IStringToInterfaceMap* index,
                   vorx::IPopulateDirectoryFeedback* feedback) override;
    vorx::IInterface* GetManager() override;

protected:
    ~CPopulateDirectory_Impl() override = default;

    vorx::IManager* manager() const { return m_manager.get(); }
    // The placement step of MergeNode with the key name in place of the node's own name.
    bool placeNode(vorx::IDirectory* directory, vorx::INode** node, vorx::IString* name,
                   vorx::IStringToInterfaceMap* index, vorx::IPopulateDirectoryFeedback* feedback);

private:
    struct SWalk;
    struct SEntry;
    // Adds the items of one folder of a walk; false when the walk is to stop.
    bool fillFolder(SWalk& walk, SEntry& entry);
    void addFolder(SWalk& walk, SEntry& entry, const SFolderItem& item,
                   vorx::IStringToInterfaceMap* index);
    void addFile(SWalk& walk, SEntry& entry, const SFolderItem& item,
                 vorx::IStringToInterfaceMap* index);
    // The locator of name (a folder's name ends in '/') under parent, mapped by the walk's
    // translator when it has one.
    vorx::Ref<vorx::IReadStreamLocator> locateChild(SWalk& walk, const std::string& name,
                                                    vorx::IReadStreamLocator* parent);
    vorx::Ref<vorx::ILocatorService> locators() const;

    vorx::Ref<vorx::IManager> m_manager;
};

// The directory populator of a manager with one reference; none for no manager. The engine
// hands it out as its own populator.
vorx::IPopulateDirectory* createDirectoryPopulator(vorx::IManager* manager);
