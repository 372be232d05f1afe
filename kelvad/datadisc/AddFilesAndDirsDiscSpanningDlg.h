#pragma once
// The compilation page of a data project spread over several discs: the plain data-disc page
// (tree, list, adding, editing, size texts), whose single-disc capacity checks give way to one
// question: on how many discs of each disc family does the compilation fit? The page owns a
// volume splitter, has it plan the whole volume again after every change of the content (never
// on a plain refresh), and shows in the "Data fit on:" group one line per family that can hold
// the compilation ("3x CD-R/RW", "1x BD-R/RE DL"), stacked without holes. Next needs a
// compilation that is not empty, whose files can be read, and that fits on some family.
// Without a recorder, and unless an image file is written, the page is not shown: the main
// window goes back. GUI thread; the plan runs on it behind the splitter's wait window.
//
// CAddFilesAndDirsDiscSpanningDlgEx is the same page in the second look of the compilation
// page (icon buttons) with its own text keys.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kelvad/datadisc/AddFilesAndDirsDlg.h"

class CDataDiscSplitterVolume;
class IDataDiscSplitterHost;

// The families the page counts discs for, by the fits-on rows (0-10) that name them.
namespace spanningrows {
inline constexpr std::size_t kRowCount = 11;
// A row's disc family: the medium category whose recorders make it available, the disc type
// it is asked with and the capacity hint of its disc class (-1 none). Rows that are never
// counted have counted false; row 9 has no family.
struct SRowFamily {
    std::int32_t category = -1;
    std::int32_t discType = -1;
    std::int64_t capacityHint = -1;
    bool counted = false;
};
inline constexpr std::array<SRowFamily, kRowCount> kFamilies = {{
    {0, 1, -1, true},                // CD
    {1, 4, -1, false},               // DVD-RAM
    {1, 5, -1, true},                // DVD
    {1, 11, -1, true},               // DVD double layer
    {2, 14, 43'008'000'000, true},   // BD
    {2, 14, 86'016'000'000, true},   // BD double layer
    {2, 14, -1, false},              // BD XL
    {2, 14, 122'880'000'000, true},  // BD XL triple layer
    {2, 14, 122'880'000'100, true},  // BD XL quadruple layer
    {-1, -1, -1, false},             // none
    {3, 18, -1, false},              // HD DVD
}};

// What decides one row's line.
struct SFitsOnRow {
    bool available = false;
    // Discs of the family the compilation needs; 0 or less: no line (-1 not asked or the disc
    // type unknown, -2 it does not fit on discs of the family, -3 the family is not planned).
    std::int32_t discCount = -1;
    bool operator==(const SFitsOnRow&) const = default;
};
using Rows = std::array<SFitsOnRow, kRowCount>;

// Whether the row shows a line.
inline bool isShown(const SFitsOnRow& row) {
    return row.available && row.discCount > 0;
}

// The rows' availability for recorders that write the disc types: a row is available when a
// recorder writes some disc type of the row's medium category (categoryOf gives a disc type's
// category) and the row's own disc type; the Blu-ray rows 4-8 share one answer; row 9 never is.
// The counts stay -1.
Rows availableRows(const std::vector<std::int32_t>& recorderTypes,
                   const std::function<std::int32_t(std::int32_t)>& categoryOf);

// Where the lines go in their group at the dpi, in the order of the page's nine labels
// (1402, 1403, 1405, 1404, 1406, 1407, 1411, 1412, 1408): shown, and the offset of the
// label's top-left corner from the group's. Labels 1403 and 1408 never show.
struct SLinePlace {
    std::int32_t row = -1;
    bool shown = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const SLinePlace&) const = default;
};
std::array<SLinePlace, 9> placeLines(const Rows& rows, std::int32_t dpi);
}  // namespace spanningrows

class CAddFilesAndDirsDiscSpanningDlg : public CAddFilesAndDirsDlg {
public:
    CAddFilesAndDirsDiscSpanningDlg(CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator,
                                    SAddFilesPageArgs args, SAddFilesVariant variant = {});
    ~CAddFilesAndDirsDiscSpanningDlg() override;

    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    bool CanGoNext() override;
    // The bytes unchanged: the size bar ends at the largest disc's capacity.
    std::int64_t EstimateSizeOnDisc(std::int64_t bytes) override;
    // Only while the page holds a volume.
    void UpdateCapacityBar() override;
    // Plans the split again when the content changed, then shows the sizes.
    void UpdateSizeDisplay(bool contentChanged) override;

    // Shows the row's line in the label with the label's top-left corner at (x, y) of the
    // screen, or hides the label; whether it is shown.
    bool ShowFitsOnRow(int row, wxWindow* label, int x, int y);

    const spanningrows::Rows& GetFitsOnRows() const { return m_fitsOnRows; }
    // How often the split was planned since the page was made.
    int GetPlanCount() const { return m_planCount; }
    CDataDiscSplitterVolume& GetSplitter() { return *m_splitter; }

protected:
    void OnInitDialog() override;
    void LayoutFitsOnLabels() override;

private:
    // The line's text: the mask with the count and the family's name.
    wxString LineText(int row) const;

    std::unique_ptr<IDataDiscSplitterHost> m_splitterHost;
    std::unique_ptr<CDataDiscSplitterVolume> m_splitter;
    spanningrows::Rows m_fitsOnRows{};
    int m_planCount = 0;
};

class CAddFilesAndDirsDiscSpanningDlgEx : public CAddFilesAndDirsDiscSpanningDlg {
public:
    CAddFilesAndDirsDiscSpanningDlgEx(CKelvadApp& app,
                                      vorx::Ref<vorx::IPopulateDirectory> populator,
                                      SAddFilesPageArgs args);
};
