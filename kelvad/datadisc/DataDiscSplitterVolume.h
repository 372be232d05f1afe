#pragma once
// The splitter of an engine data project's volume: one walk of the volume's tree fills the
// capacity plan and the list of items (folders before their contents, in the engine's order);
// the queue then gives, part by part, the items that each disc's target volume gets, with the
// folders above them made there as needed. Without folder splitting the parts follow the walk
// (a folder stays together as far as it fits); with it the largest items go first and a part
// is topped up with whatever still fits.
//
// The part's disc-image creator tells how many bytes the target volume already takes. GUI
// thread; the host and the volumes outlive their use here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/datadisc/DataDiscSplitterBase.h"
#include "vorx/FileSystem.h"
#include "vorx/Project.h"

// Told after each item a part takes; may pump messages. Not reference-counted.
class IDataPartCopyListener {
public:
    virtual ~IDataPartCopyListener() = default;
    virtual void OnPartItemCopied(std::int32_t placedItems, std::int32_t totalItems) = 0;
};

class CDataDiscSplitterVolume : public CDataDiscSplitterBase {
public:
    // Where the folder-splitting mode is kept: the project type's section "DiscSpanning".
    static constexpr const char16_t* kSettingsSection = u"DiscSpanning";
    static constexpr const char16_t* kSortingModeKey = u"SortingMode";

    // One folder or file of the walk.
    struct SItem {
        vorx::Ref<vorx::IFile> file;
        vorx::Ref<vorx::IDirectory> folder;
        bool isFile = false;
        // Counted in the plan but not written: the file's data lies on an earlier session.
        bool skip = false;
        std::int64_t size = 0;
        std::int32_t index = 0;
        // Names of the folders above the item, nearest first, without the volume's root.
        std::vector<std::u16string> ancestors;
        std::u16string name;
    };

    explicit CDataDiscSplitterVolume(IDataDiscSplitterHost& host);
    ~CDataDiscSplitterVolume() override;

    // Drops the plan, the items, the queue and the held volume.
    void Reset() override;
    // Ignored when unchanged or once an item went into a part; otherwise stores the mode in
    // the project's settings and builds the queue anew.
    void SetFolderSplitting(bool on) override;
    bool GetFolderSplitting() const override { return m_splitFolders; }
    std::int32_t GetRemainingItemCount() const override {
        return static_cast<std::int32_t>(m_queue.size());
    }
    // With folder splitting: some queued item is smaller than capacity. Without it: the next
    // item (the end of the queue) is.
    bool HasItemSmallerThan(std::int64_t capacity) const override;
    // The folder-splitting mode from the project's settings.
    void LoadSettings() override;
    void BuildQueue() override;
    void BuildPlan() override;

    // Reads the settings, holds the volume (none: nothing) and analyses it.
    void SetSourceVolume(vorx::IVolume* volume);
    vorx::IVolume* GetSourceVolume() const { return m_sourceVolume.get(); }

    // Copies the next part of the queue into target and labels it "<name> (#n)". The part
    // takes queued items while partProject's estimate + the item + the safety margin stay
    // within capacity. False without target or part project, and false with an error in the
    // run report naming the item when the next item does not fit an empty part at all (no
    // empty part is made). A file the target refuses is left out, reported and listed in
    // GetMissingFiles; the part still counts.
    bool CopyDataPartToVolume(vorx::IVolume* target, vorx::IDiscImageCreator* partProject,
                              std::int64_t capacity, IDataPartCopyListener* listener = nullptr);

    const std::vector<std::unique_ptr<SItem>>& GetItems() const { return m_items; }
    // The queue, next item last.
    const std::vector<SItem*>& GetQueue() const { return m_queue; }

private:
    void Walk(vorx::IDirectory* folder, std::vector<std::u16string>& ancestors);
    bool CopyItem(const SItem& item, vorx::IVolume& target);

    bool m_splitFolders = false;
    std::vector<std::unique_ptr<SItem>> m_items;
    std::vector<SItem*> m_queue;
    vorx::Ref<vorx::IVolume> m_sourceVolume;
};
