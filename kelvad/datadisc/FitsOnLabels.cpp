// Which of the nine "fits on" labels of the compilation page show and where they stand in
// their group: the CD and DVD rows each, then one or two Blu-ray rows by the size, then HD DVD.
#include "kelvad/datadisc/CapacityDisplay.h"

namespace {

// Label indexes in m_fitsOnLabels order (1402, 1403, 1405, 1404, 1406, 1407, 1411, 1412, 1408).
constexpr std::size_t kLabelBluRayFirst = 6;
constexpr std::size_t kLabelBluRaySecond = 7;
constexpr std::size_t kLabelHdDvd = 8;

// Rows of the fits-on gauge the labels name.
constexpr std::int32_t kRowCD = 0;
constexpr std::int32_t kRowBluRayXL = 6;
constexpr std::int32_t kRowBluRayXLTL = 7;
constexpr std::int32_t kRowBluRayXLQL = 8;
constexpr std::int32_t kRowHdDvd = 10;

std::int32_t scaled(std::int32_t dpi, std::int32_t pixels) {
    return static_cast<std::int32_t>(static_cast<double>(dpi) * pixels / 96.0);
}

}  // namespace

std::array<SFitsOnLabelPlace, kFitsOnLabelCount> CCapacityDisplay::LayoutFitsOnLabels(
    std::int32_t dpi, bool secondVariant) const {
    std::array<SFitsOnLabelPlace, kFitsOnLabelCount> places{};
    if (m_host.HasCurrentDrive()) {
        return places;
    }
    const CFitsOnDisc& fits = m_fitsOnDisc;
    for (std::size_t label = 0; label < 6; ++label) {
        places[label].shown = fits.Fits(static_cast<std::int32_t>(label));
    }
    const bool cdFits = fits.Fits(kRowCD);
    if (cdFits) {
        places[kLabelBluRayFirst].shown = fits.Fits(kRowBluRayXL);
    } else {
        places[kLabelBluRayFirst].shown = fits.Fits(kRowBluRayXLTL);
        places[kLabelBluRaySecond].shown = fits.Fits(kRowBluRayXLQL);
    }
    places[kLabelHdDvd].shown = fits.Fits(kRowHdDvd);

    const std::int32_t indent = scaled(dpi, 8);
    const std::int32_t line = scaled(dpi, secondVariant ? 14 : 16);
    const std::int32_t gap = scaled(dpi, 3);
    std::int32_t y = line;
    const auto place = [&](std::size_t label) {
        places[label].x = indent;
        places[label].y = y;
    };
    // The CD row and the DVD-DL row close a family: a small gap follows them.
    constexpr std::int32_t kGapAfter[6] = {1, 0, 0, 1, 0, 0};
    for (std::size_t label = 0; label < 6; ++label) {
        if (places[label].shown) {
            place(label);
            y += line + (kGapAfter[label] != 0 ? gap : 0);
        }
    }
    if (fits.Fits(kRowBluRayXL)) {
        if (cdFits) {
            places[kLabelBluRayFirst].text = fits.GetCategoryName(kRowBluRayXL);
            place(kLabelBluRayFirst);
        } else {
            if (fits.Fits(kRowBluRayXLTL)) {
                places[kLabelBluRayFirst].text = fits.GetCategoryName(kRowBluRayXLTL);
                place(kLabelBluRayFirst);
                y += line;
            }
            places[kLabelBluRaySecond].text = fits.GetCategoryName(kRowBluRayXLQL);
            place(kLabelBluRaySecond);
        }
        y += line + gap;
    }
    if (places[kLabelHdDvd].shown) {
        place(kLabelHdDvd);
    }
    return places;
}
