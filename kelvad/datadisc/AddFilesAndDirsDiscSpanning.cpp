// The disc-spanning page: which disc families the recorders offer, the split
// planned again after each change of the content, the "Data fit on:" lines with
// the number of discs per family stacked in their group, and the rule for Next.
#include <algorithm>

#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/AddFilesAndDirsDiscSpanningDlg.h"
#include "kelvad/datadisc/AddFilesAndDirsTexts.h"
#include "kelvad/datadisc/DataDiscSplitterAppHost.h"
#include "kelvad/datadisc/DataDiscSplitterVolume.h"
#include "kelvad/datadisc/FitsOnDisc.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "vanto/core/SystemInformation.h"

using datadisc::localized;

namespace spanningrows {

namespace {

// The rows in the order of the page's nine labels (1402, 1403, 1405, 1404,
// 1406, 1407, 1411, 1412, 1408); -1 for the labels that never show.
constexpr std::array<std::int32_t, 9> kLabelRows = {0, -1, 2, 3, 4, 5, 7, 8, -1};
// After the CD line and the DVD double-layer line a small gap closes the
// family.
constexpr std::array<bool, 9> kGapAfter = {true,  false, false, true, false,
                                           false, false, false, false};

// The rows from here to kBlurayRowLast share category 2 and disc type 14 in kFamilies and differ
// in their capacity hint and in whether they are counted.
constexpr std::size_t kBlurayRowFirst = 4;
constexpr std::size_t kBlurayRowLast = 8;

// Converts 96 dpi pixels to the given dpi. The integer division drops the fraction: 14 pixels at
// 120 dpi are 1680 / 96 = 17.
std::int32_t scaled(std::int32_t dpi, std::int32_t pixels) {
    return pixels * dpi / 96;
}

}  // namespace

// Walks the labels from top to bottom and moves the offset on just for lines that show, which is
// what closes the holes. At 96 dpi with CD, DVD and DVD double layer shown, the lines lie at 14,
// 31 and 45, and the first Blu-ray line follows at 62.
std::array<SLinePlace, 9> placeLines(const Rows& rows, std::int32_t dpi) {
    const std::int32_t indent = scaled(dpi, 8);
    const std::int32_t step = scaled(dpi, 14);
    const std::int32_t gap = scaled(dpi, 3);
    std::array<SLinePlace, 9> places{};
    std::int32_t offset = step;
    for (std::size_t label = 0; label < places.size(); ++label) {
        SLinePlace& place = places[label];
        place.row = kLabelRows[label];
        place.x = indent;
        place.y = offset;
        // The sign is tested before the cast, since -1 as an unsigned index would lie far outside
        // the rows.
        place.shown = place.row >= 0 && isShown(rows[static_cast<std::size_t>(place.row)]);
        if (place.shown) {
            // The gap belongs to the line that closes a family, so it vanishes with that line:
            // with CD and DVD shown but no DVD double layer, Blu-ray starts at 45, directly below
            // the DVD line at 31.
            offset += step + (kGapAfter[label] ? gap : 0);
        }
    }
    return places;
}

Rows availableRows(const std::vector<std::int32_t>& recorderTypes,
                   const std::function<std::int32_t(std::int32_t)>& categoryOf) {
    // Category numbers are compared with the categories of the written disc types, never
    // taken for disc types themselves.
    const auto writesCategory = [&](std::int32_t category) {
        return std::any_of(recorderTypes.begin(), recorderTypes.end(),
                           [&](std::int32_t type) { return categoryOf(type) == category; });
    };
    const auto writesType = [&](std::int32_t type) {
        return std::find(recorderTypes.begin(), recorderTypes.end(), type) != recorderTypes.end();
    };
    const auto available = [&](const SRowFamily& family) {
        // The test for a negative category keeps row 9 out even if categoryOf() answers -1 for
        // some recorder type, which would otherwise equal the row's own -1.
        return family.category >= 0 && writesCategory(family.category) &&
               writesType(family.discType);
    };
    Rows rows{};
    // Row 4 answers for the whole Blu-ray block, and the loop copies the result to rows 4 to 8.
    const bool bluray = available(kFamilies[kBlurayRowFirst]);
    for (std::size_t row = 0; row < kRowCount; ++row) {
        const bool isBluray = row >= kBlurayRowFirst && row <= kBlurayRowLast;
        rows[row].available = isBluray ? bluray : available(kFamilies[row]);
    }
    return rows;
}

}  // namespace spanningrows

// The splitter is built on the host object, so m_splitterHost has to stay declared before
// m_splitter in the class. The same order makes the splitter go first on destruction, while its
// host still exists.
CAddFilesAndDirsDiscSpanningDlg::CAddFilesAndDirsDiscSpanningDlg(
    CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator, SAddFilesPageArgs args,
    SAddFilesVariant variant)
    : CAddFilesAndDirsDlg(app, std::move(populator), std::move(args), variant),
      m_splitterHost(std::make_unique<CDataDiscSplitterAppHost>(app)),
      m_splitter(std::make_unique<CDataDiscSplitterVolume>(*m_splitterHost)) {}

// Defined here and not in the header, because the unique_ptr members need the complete host and
// splitter types to delete them and the header just declares those names.
CAddFilesAndDirsDiscSpanningDlg::~CAddFilesAndDirsDiscSpanningDlg() = default;

CAddFilesAndDirsDiscSpanningDlgEx::CAddFilesAndDirsDiscSpanningDlgEx(
    CKelvadApp& app, vorx::Ref<vorx::IPopulateDirectory> populator, SAddFilesPageArgs args)
    : CAddFilesAndDirsDiscSpanningDlg(app, std::move(populator), std::move(args),
                                      SAddFilesVariant{.iconButtons = true, .fitsOnLineStep = 14}) {
}

void CAddFilesAndDirsDiscSpanningDlg::OnInitDialog() {
    CAddFilesAndDirsDlg::OnInitDialog();
    // Has the application list the drives when it has not yet: the recorders'
    // disc types below come from that list.
    std::vector<std::int32_t> types;
    GetDiscCapacities(types, false);
    std::vector<std::int32_t> recorderTypes;
    App().GetWritableDiscTypes(recorderTypes);
    // Assigns the whole array, so each count goes back to -1 and no line shows until
    // UpdateSizeDisplay() has planned a split.
    m_fitsOnRows = spanningrows::availableRows(
        recorderTypes, [this](std::int32_t type) { return App().GetDiscTypeCategory(type); });
}

bool CAddFilesAndDirsDiscSpanningDlg::OnActivatePage(bool forward) {
    // With no recorder the base activation is left out, so the page takes no volume and plans
    // nothing. The result is still true; the way back goes through the message that
    // GoBackWithoutRecorder() posts.
    if (GoBackWithoutRecorder()) {
        return true;
    }
    // Must come before the base activation, which replaces the volume and then calls
    // UpdateControls(true); that call reaches UpdateSizeDisplay() and plans the split for the new
    // volume.
    m_splitter->Reset();
    return CAddFilesAndDirsDlg::OnActivatePage(forward);
}

bool CAddFilesAndDirsDiscSpanningDlg::OnLeavePage(bool forward) {
    // The splitter lets go of the volume before the page does.
    m_splitter->Reset();
    return CAddFilesAndDirsDlg::OnLeavePage(forward);
}

// Replaces the base answer instead of extending it: the single-disc size questions, the image
// offer and the changed-names question are not asked here. The checks that can show a message stop
// at the first one that fails.
bool CAddFilesAndDirsDiscSpanningDlg::CanGoNext() {
    if (!CheckCompilationNotEmpty() || !CheckFileAccessRights()) {
        return false;
    }
    // One available family with a count above 0 is enough. The counts come from the last plan and
    // are not computed again here.
    if (std::any_of(m_fitsOnRows.begin(), m_fitsOnRows.end(), spanningrows::isShown)) {
        return true;
    }
    const wxString text = GetVariant().iconButtons
                              ? localized(u"CAddFilesAndDirsDlgEx.TooLarge",
                                          u"The files and folders take too much space to fit on "
                                          u"any supported "
                                          u"disc types.\nPlease remove some files or folders.")
                              : localized(u"CAddFilesAndDirsDlg.TooLarge",
                                          u"The files and folders take too much space to fit on "
                                          u"any supported "
                                          u"disc types.\nPlease remove some files or folders.");
    App().ShowMessageNoCaption(text, 0);
    return false;
}

std::int64_t CAddFilesAndDirsDiscSpanningDlg::EstimateSizeOnDisc(std::int64_t bytes) {
    return bytes;
}

void CAddFilesAndDirsDiscSpanningDlg::UpdateCapacityBar() {
    if (GetVolume()) {
        CAddFilesAndDirsDlg::UpdateCapacityBar();
    }
}

// On a plain refresh the counts of the last plan stay valid and are kept. The new counts are
// stored before the base class runs, so lines laid out from then on read the new plan.
void CAddFilesAndDirsDiscSpanningDlg::UpdateSizeDisplay(bool contentChanged) {
    if (contentChanged && GetVolume()) {
        m_splitter->Reset();
        m_splitter->SetSourceVolume(GetVolume().get());
        ++m_planCount;
        for (std::size_t row = 0; row < spanningrows::kRowCount; ++row) {
            const spanningrows::SRowFamily& family = spanningrows::kFamilies[row];
            // Rows that are not counted keep the -1 they start with, and isShown() therefore hides
            // them even when a recorder makes them available.
            if (family.counted) {
                m_fitsOnRows[row].discCount =
                    m_splitter->DiscsNeeded(family.discType, family.capacityHint);
            }
        }
    }
    CAddFilesAndDirsDlg::UpdateSizeDisplay(contentChanged);
}

void CAddFilesAndDirsDiscSpanningDlg::LayoutFitsOnLabels() {
    LayoutTreeAndList();
    wxStaticBox* const group = GetFitsOnGroup();
    if (!group) {
        return;
    }
    std::int32_t dpi = 96;
    if (const vanto::P<vanto::ISystemInformation>& system = vanto::getSystemInformation()) {
        const std::int32_t monitorDpi = system->getMonitorDpi(0);
        // Without system information, or with an answer of 0 or less, the 96 dpi set above stays
        // in force.
        dpi = monitorDpi > 0 ? monitorDpi : dpi;
    }
    // Screen coordinates, because ShowFitsOnRow() expects its target there and converts it for the
    // label itself.
    const wxPoint corner = group->GetScreenPosition();
    const auto places = spanningrows::placeLines(m_fitsOnRows, dpi);
    const std::vector<wxStaticText*>& labels = GetFitsOnLabels();
    // Bounded by both lists, so a page with fewer labels than places is laid out as far as its
    // labels go.
    for (std::size_t i = 0; i < labels.size() && i < places.size(); ++i) {
        if (places[i].row < 0) {
            labels[i]->Hide();
            continue;
        }
        ShowFitsOnRow(places[i].row, labels[i], corner.x + places[i].x, corner.y + places[i].y);
    }
}

bool CAddFilesAndDirsDiscSpanningDlg::ShowFitsOnRow(int row, wxWindow* label, int x, int y) {
    if (!label) {
        return false;
    }
    // The range is tested first, so that the row is a valid index by the time m_fitsOnRows is
    // read.
    if (row < 0 || row >= static_cast<int>(spanningrows::kRowCount) ||
        !spanningrows::isShown(m_fitsOnRows[static_cast<std::size_t>(row)])) {
        label->Hide();
        return false;
    }
    datadisc::setLabelIfChanged(*label, LineText(row));
    label->Show();
    const wxPoint screen = label->GetScreenPosition();
    const wxPoint inPage = label->GetPosition();
    // Moving a window takes a position inside its parent, so the label's present position is
    // shifted by the distance still missing on the screen. A label at 20 in the page and 120 on
    // the screen, wanted at 110 on the screen, goes to 20 + 110 - 120 = 10.
    datadisc::moveIfMoved(*label, inPage.x + x - screen.x, inPage.y + y - screen.y);
    return true;
}

// The row must be a valid index; ShowFitsOnRow() has checked it before calling. Both placeholders
// are replaced by name, so a translated mask may put them in another order. With a count of 3 and
// the name "CD-R/RW" the built-in mask gives "3x CD-R/RW".
wxString CAddFilesAndDirsDiscSpanningDlg::LineText(int row) const {
    wxString text =
        GetVariant().iconButtons
            ? localized(u"CAddFilesAndDirsDiscSpanningDlgEx.FitsOnDiscMask", u"%COUNT%x %DISCTYPE%")
            : localized(u"CAddFilesAndDirsDiscSpanningDlg.FitsOnDiscMask", u"%COUNT%x %DISCTYPE%");
    text.Replace(
        wxS("%COUNT%"),
        wxString::Format(wxS("%d"), m_fitsOnRows[static_cast<std::size_t>(row)].discCount));
    text.Replace(wxS("%DISCTYPE%"), datadisc::toWx(FitsOnDisc().GetCategoryName(row)));
    return text;
}
