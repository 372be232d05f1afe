#pragma once
// The splitter of a mobile device's backup: its items come from the backup's file list, the
// discs are always filled first fit (largest file first), each file is copied to a temporary
// file before the disc engine gets it, and every disc gets the backup's status file in its
// root. The room of that status file (twice its measured size) is kept free on every disc of
// the plan.
//
// Temporary copies of a part are deleted when the next part is made, on
// ReleasePartCopies (call it once the part's disc is written), on Reset and at the end.
// GUI thread; the host and the status provider outlive their use here.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kelvad/datadisc/DataDiscSplitterBase.h"
#include "kelvad/datadisc/MobileBackupSources.h"
#include "vorx/FileSystem.h"
#include "vorx/Project.h"

class CDataDiscSplitterMobileBackup : public CDataDiscSplitterBase {
public:
    // The status-file room before it is measured.
    static constexpr std::int64_t kDefaultStatusReserve = 5000;
    // The part number the status file is measured with.
    static constexpr std::int32_t kMeasuredPart = 20;
    // A file of the device's sync tool that no disc of a backup keeps in its root.
    static constexpr const char16_t* kSyncConfigName = u"zubsync.cfg";

    struct SItem {
        // The folders of the item's path, farthest first.
        std::vector<std::u16string> folderNames;
        vanto::P<vanto::IFileObject> file;
        // A file: its name; a folder: its path so far.
        std::u16string name;
        // The file's whole path as the list gives it (for the report).
        std::u16string path;
        std::int64_t size = 0;
        std::int32_t index = 0;
        bool isFolder = false;
    };

    explicit CDataDiscSplitterMobileBackup(IDataDiscSplitterHost& host);
    ~CDataDiscSplitterMobileBackup() override;

    void Reset() override;
    // Always folder splitting.
    void SetFolderSplitting(bool) override {}
    bool GetFolderSplitting() const override { return true; }
    std::int32_t GetRemainingItemCount() const override {
        return static_cast<std::int32_t>(m_queue.size());
    }
    bool HasItemSmallerThan(std::int64_t capacity) const override;
    void LoadSettings() override {}
    void BuildQueue() override;
    void BuildPlan() override;

    // Takes the file list, measures the status file (the provider's status of a late last
    // part) so that its room is kept free on every disc, then analyses the list.
    void SetSources(const std::vector<SMobileBackupSource>& entries, const std::u16string& name,
                    IMobileBackupStatusProvider* statusProvider);

    // Copies the next part into target, labelled "<name> (#n)", with the part's status file
    // in its root; removes "zubsync.cfg" from the root first. False without target or part
    // project, and for an empty part (nothing queued fits; reported). A file that cannot be
    // copied is left out, reported and listed in GetMissingFiles; the part is still written.
    // The last part (nothing left queued) answers false when any file of the run is missing,
    // after it is written: the run does not end as a success.
    bool CopyDataPartToVolume(vorx::IVolume* target, vorx::IDiscImageCreator* partProject,
                              std::int64_t capacity, IMobileBackupStatusProvider* statusProvider);
    // Deletes the temporary copies of the parts made so far.
    void ReleasePartCopies();

    std::int64_t GetStatusReserve() const { return m_statusReserve; }
    const std::vector<std::unique_ptr<SItem>>& GetFolderItems() const { return m_folderItems; }
    // The queue, next item last.
    const std::vector<SItem*>& GetQueue() const { return m_queue; }
    // Keys of the temporary copies not yet deleted.
    const std::vector<std::u16string>& GetTemporaryCopies() const { return m_copies; }

private:
    void AddFile(const SMobileBackupSource& source);
    // The path of a temporary file holding content, or empty.
    std::u16string WriteTemporaryFile(const std::string& content);
    // The path of a temporary copy of the source, or empty.
    std::u16string CopyToTemporaryFile(const SItem& item);
    bool AddStatusFile(vorx::IDirectory& root, const SMobileBackupStatus& status);

    std::vector<SMobileBackupSource> m_sources;
    std::vector<std::unique_ptr<SItem>> m_folderItems;
    std::vector<SItem*> m_queue;
    std::set<std::u16string> m_knownFolders;
    std::int64_t m_statusReserve = kDefaultStatusReserve;
    std::vector<std::u16string> m_copies;
    std::int32_t m_nextCopy = 0;
};
