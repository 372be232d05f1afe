#pragma once
// The capacity plan of a compilation spread over several discs. For eight disc categories at
// once the splitter fills simulated discs with the compilation's items as they are seen (one
// walk), so that the disc kind and the number of discs can be proposed without a further pass;
// the subclasses keep the queue of items still to be written and copy one part per disc into
// the disc's target volume.
//
// The categories, by id: 0 CD, 1 DVD, 2 DVD double layer, 3 to 6 Blu-ray single, double,
// triple and quadruple layer, 7 HD DVD (never usable). Every disc of the plan keeps a reserve
// free; every folder costs a fixed size and every file a fixed size on top of its own.
//
// GUI thread. The host outlives the splitter.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/datadisc/DataDiscSplitterHost.h"
#include "vorx/FileSystem.h"

class CPleaseWait;

class CDataDiscSplitterBase {
public:
    // Sizes of the plan, in bytes.
    static constexpr std::int64_t kFolderCost = 9277;
    static constexpr std::int64_t kFileCost = 4710;
    static constexpr std::int64_t kDiscReserve = 1613824;
    // Kept free when a part is copied, beside what the part's image already holds.
    static constexpr std::int64_t kPartSafetyMargin = 20000;
    static constexpr std::int32_t kCategoryCount = 8;
    // Size hints of the Blu-ray layers (categories 3, 4 and 5).
    static constexpr std::int64_t kBlurayHint1 = 43008000000;
    static constexpr std::int64_t kBlurayHint2 = 86016000000;
    static constexpr std::int64_t kBlurayHint3 = 122880000000;
    // A category needing more discs than this is not proposed (ChooseCategory).
    static constexpr std::int32_t kMaxProposedDiscs = 5;
    // Families, as the writable-families flags of ChooseCategory number them (bit = 1 << f).
    static constexpr std::int32_t kFamilyCd = 0;
    static constexpr std::int32_t kFamilyDvd = 1;
    static constexpr std::int32_t kFamilyBluray = 2;
    static constexpr std::int32_t kFamilyHdDvd = 3;
    // DiscsNeeded without a category, with an item too large, with no usable disc type.
    static constexpr std::int32_t kNoCategory = -1;
    static constexpr std::int32_t kCategoryExhausted = -2;
    static constexpr std::int32_t kCategoryNotUsable = -3;

    // The simulated filling of one category.
    struct SCategory {
        // Some disc type of the category can be used.
        bool usable = false;
        // Some item is larger than a disc of the category can take.
        bool exhausted = false;
        std::int32_t id = 0;
        std::int32_t family = 0;
        // The largest capacity among the category's usable disc types.
        std::int64_t capacity = 0;
        // Bytes still free, one entry per simulated disc.
        std::vector<std::int64_t> freeSpace;
    };

    // Reads the capacities of the usable disc types (those the project's disc-type filter
    // accepts) from the host and plans one empty disc per usable category.
    explicit CDataDiscSplitterBase(IDataDiscSplitterHost& host);
    virtual ~CDataDiscSplitterBase();
    CDataDiscSplitterBase(const CDataDiscSplitterBase&) = delete;
    CDataDiscSplitterBase& operator=(const CDataDiscSplitterBase&) = delete;

    // Drops the plan, the items and the queue; every count back to 0.
    virtual void Reset();
    // Whether the queue is filled largest item first (folders may then spread over discs).
    virtual void SetFolderSplitting(bool on) = 0;
    virtual bool GetFolderSplitting() const = 0;
    virtual std::int32_t GetRemainingItemCount() const = 0;
    // Whether a queued item that the next part can take is smaller than capacity.
    virtual bool HasItemSmallerThan(std::int64_t capacity) const = 0;
    virtual void LoadSettings() = 0;
    virtual void BuildQueue() = 0;
    // Empties the plan (one empty disc per usable category); subclasses then walk their items.
    virtual void BuildPlan();
    // Makes the category usable with at least that capacity (the larger one is kept).
    virtual void SetCategoryCapacity(std::int32_t category, std::int64_t capacity);

    // Places an item of size into every usable, not exhausted category: first fit or next fit
    // (into the last disc only). An item exactly as large as a disc's free space opens a new
    // disc; an item larger than a disc's room marks the category exhausted.
    void AddItem(std::int64_t size, bool firstFit);
    // The disc group of the first usable, not exhausted category of a family in
    // writableFamilies (bit 1 << family) that needs at most kMaxProposedDiscs discs, or of
    // category 7 whatever its count; outCount is its disc count. -1 (outCount 0) when none.
    std::int32_t ChooseCategory(std::int32_t& outCount, std::uint32_t writableFamilies) const;
    // Disc group of a category (0 CD, 1 DVD, 3 DVD-DL, 4 to 7 Blu-ray, 8 HD DVD); -1 otherwise.
    static std::int32_t GroupOfCategory(std::int32_t category);
    // The category of an engine disc type; Blu-ray types (13 to 16) by the capacity.
    static std::int32_t CategoryOf(std::int32_t discType, std::int64_t capacity);
    // The number of discs the plan needs of the disc type's category, or kNoCategory,
    // kCategoryExhausted, kCategoryNotUsable.
    std::int32_t DiscsNeeded(std::int32_t discType, std::int64_t capacity) const;
    // BuildPlan and BuildQueue under the wait window (one is shown unless one is already up).
    void Analyze();

    // The child folder named exactly name, made when folder has none; none when the engine
    // refuses the new folder.
    static vorx::Ref<vorx::IDirectory> FindOrCreateFolder(vorx::IDirectory* folder,
                                                          const std::u16string& name);

    const SCategory& GetCategory(std::int32_t id) const { return m_categories.at(id); }
    std::int64_t GetMaxFileSize() const { return m_maxFileSize; }
    std::int64_t GetTotalSize() const { return m_totalSize; }
    std::int64_t GetPlacedSize() const { return m_placedSize; }
    std::int32_t GetPlacedItemCount() const { return m_placedItemCount; }
    std::int32_t GetFileCount() const { return m_fileCount; }
    std::int32_t GetPartCount() const { return m_partCount; }
    std::int32_t GetItemCount() const { return m_itemCount; }
    const std::u16string& GetName() const { return m_name; }
    std::int64_t GetReserve() const { return m_reserve; }
    // Bytes kept free on every disc on top of the reserve (a backup's status file).
    std::int64_t GetExtraReserve() const { return m_extraReserve; }

    // The files of the parts made so far that could not be added to their part (their
    // paths, in the order met); each is also in the run report.
    bool HasMissingFiles() const { return !m_missingFiles.empty(); }
    const std::vector<std::u16string>& GetMissingFiles() const { return m_missingFiles; }

    // The label of a part: the name followed by " (#n)".
    static std::u16string PartLabel(const std::u16string& name, std::int32_t part);

protected:
    IDataDiscSplitterHost& Host() const { return m_host; }
    // Sets the target volume's label for the next part (partCount + 1).
    void BeginPart(vorx::IVolume& target);
    void AddMissingFile(const std::u16string& path, const std::u16string& reportText);

    std::int64_t m_maxFileSize = 0;
    std::int64_t m_totalSize = 0;
    std::int64_t m_placedSize = 0;
    const std::int64_t m_folderCost = kFolderCost;
    const std::int64_t m_fileCost = kFileCost;
    const std::int64_t m_reserve = kDiscReserve;
    std::int64_t m_extraReserve = 0;
    std::int32_t m_placedItemCount = 0;
    std::int32_t m_fileCount = 0;
    std::int32_t m_partCount = 0;
    std::int32_t m_itemCount = 0;
    std::u16string m_name;
    std::array<SCategory, kCategoryCount> m_categories{};
    std::unique_ptr<CPleaseWait> m_waitDialog;
    std::vector<std::u16string> m_missingFiles;

private:
    void ReadCapacities();
    void EmptyPlan();

    IDataDiscSplitterHost& m_host;
};
