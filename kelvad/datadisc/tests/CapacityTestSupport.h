/*
 * Stands in for the two interfaces around the capacity display. The host answers from public
 * fields that a test may change at any time, and computes only where the display needs a
 * consistent answer, as with capacities and disc groups. The gauge draws nothing and stores each
 * scale with its bands and ticks in call order. Pictures go from the host to the display as owned
 * objects and on to the gauge as bare pointers, and the host counts how many have been destroyed.
 */
#pragma once
// The application and the gauge as the capacity display's tests see them: a host with the
// engine's disc capacities, recorders, a drive and a medium set per test, and a gauge that
// records what it is given.

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "kelvad/controls/TimeOnCDCtrl.h"
#include "kelvad/datadisc/CapacityHost.h"
#include "kelvad/dialogs/DialogTexts.h"

namespace capacitytest {

// Sector counts of the formats of each engine disc type, smallest first (74 and 80 minute
// CDs, single- and double-layer DVDs, one to four Blu-ray layers, HD DVD).
inline const std::map<std::int32_t, std::vector<std::int64_t>>& sectorsByType() {
    // Rows must stay in ascending order: the capacity lookup takes the last entry as the largest
    // and the first as its fallback. Byte sizes are these counts x 2,048.
    static const std::map<std::int32_t, std::vector<std::int64_t>> table = {
        {1, {333000, 360000}},
        {2, {333000, 360000}},
        {4, {2236704}},
        {5, {2298496}},
        {6, {2295104}},
        {7, {2298496}},
        {8, {2295104}},
        {9, {4173824}},
        {10, {2298496}},
        {11, {4171712}},
        {14, {12219392, 24438784, 48878592, 62500864}},
        {16, {12219392, 24438784, 48878592}},
        {18, {7324218, 14648437}},
        {19, {7324218}},
    };
    return table;
}

// These repeat table rows in bytes, for example 360,000 x 2,048 = 737,280,000, and must be changed
// together with them.
inline constexpr std::int64_t kCD80Bytes = 737'280'000;
inline constexpr std::int64_t kDVDRBytes = 4'707'319'808;
inline constexpr std::int64_t kDVDPlusRBytes = 4'700'372'992;
inline constexpr std::int64_t kBD1Bytes = 25'025'314'816;

// A picture that counts its destruction.
class CountedBitmap : public wxBitmap {
public:
    // The counter is held by reference and has to outlive the picture. In the host it is a plain
    // field, so the host must be destroyed after whatever owns the pictures.
    CountedBitmap(int& destroyed) : wxBitmap(wxImage(8, 20)), m_destroyed(destroyed) {}
    ~CountedBitmap() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

class FakeCapacityHost : public ICapacityHost {
public:
    bool IsWritingToImage() const override { return writingToImage; }
    std::vector<std::int32_t> GetWriteableDiscTypes() const override { return writeableTypes; }
    std::vector<std::int32_t> GetRecorderDiscTypes() override { return recorderTypes; }
    std::int64_t GetMaximumDiscCapacity(std::int32_t discType,
                                        std::int64_t hintBytes) const override {
        // A type without a row has capacity 0 rather than being an error.
        const auto found = sectors.find(discType);
        if (found == sectors.end()) {
            return 0;
        }
        const std::vector<std::int64_t>& sizes = found->second;
        // No hint, given as 0 or a negative number, asks for the largest format.
        if (hintBytes <= 0) {
            return sizes.back() * 2048;
        }
        // Otherwise the largest format not above the hint wins, and the smallest one if even that
        // is too large. For type 14 a hint of 86,016,000,000 bytes is 42,000,000 sectors, which
        // selects 24,438,784 sectors or 50,050,629,632 bytes.
        std::int64_t fitting = sizes.front();
        for (const std::int64_t size : sizes) {
            if (size <= hintBytes / 2048) {
                fitting = size;
            }
        }
        return fitting * 2048;
    }
    bool IsFeatureEnabled(std::uint32_t feature) const override {
        return features.count(feature) != 0;
    }
    bool CanRecordersWriteDiscType(std::int32_t discType) const override {
        return std::find(recorderTypes.begin(), recorderTypes.end(), discType) !=
               recorderTypes.end();
    }
    std::int64_t GetPreviousSessionsSize() const override { return previousSessions; }
    bool HasCurrentDrive() const override { return hasDrive; }
    // Without a drive the medium fields are ignored, so a test has to set hasDrive as well for
    // them to count.
    std::int64_t GetMediumCapacity() const override { return hasDrive ? mediumCapacity : 0; }
    std::int32_t GetCurrentMediumType() const override { return hasDrive ? mediumType : -1; }
    std::int64_t GetCompilationSize() const override { return compilationSize; }
    // The limits come from the sector table, so a test that changes the table moves them too.
    // Types 4 to 12 change from group 1 to 3 above 4,707,319,808 bytes, types 13 to 16 from 4 to 6
    // above 50,050,629,632; a size equal to the limit stays in the lower group. Other types, such
    // as 18, give -1.
    std::int32_t GetDiscGroupForSize(std::int32_t discType, std::int64_t size) const override {
        if (discType == 1 || discType == 2) {
            return 0;
        }
        if (discType >= 4 && discType <= 12) {
            return size > GetMaximumDiscCapacity(5, -1) ? 3 : 1;
        }
        if (discType >= 13 && discType <= 16) {
            return size > GetMaximumDiscCapacity(14, 86'016'000'000) ? 6 : 4;
        }
        return -1;
    }
    std::u16string GetDiscGroupShortName(std::int32_t group, bool) override {
        static const std::map<std::int32_t, std::u16string> names = {{0, u"CD"},
                                                                     {1, u"DVD"},
                                                                     {3, u"DVD-DL"},
                                                                     {4, u"Blu-ray Disc"},
                                                                     {5, u"Blu-ray DL Disc"},
                                                                     {6, u"Blu-ray XL TL Disc"},
                                                                     {7, u"Blu-ray XL QL Disc"}};
        const auto found = names.find(group);
        return found != names.end() ? found->second : u"unknown";
    }
    std::u16string GetCategoryName(std::int32_t category, bool) override {
        static const std::u16string names[] = {u"CD", u"DVD", u"Blu-ray Disc"};
        return category >= 0 && category < 3 ? names[category] : u"";
    }
    std::u16string GetDiscTypeName(std::int32_t discType) override {
        return discType == 6 ? u"DVD+R" : u"disc " + dialogs::fromWx(wxString() << discType);
    }
    // Plain digits with "," between thousands; decimals with a point.
    std::u16string FormatNumber(std::int64_t value) override {
        std::string digits = std::to_string(value < 0 ? -value : value);
        // Works from the right so that the positions still to come are not shifted: 1234567
        // becomes 1234,567 and then 1,234,567. The sign is added afterwards, otherwise -123 would
        // be grouped as four characters.
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
            digits.insert(static_cast<std::size_t>(at), ",");
        }
        return dialogs::fromWx(wxString::FromUTF8((value < 0 ? "-" : "") + digits));
    }
    std::u16string FormatDecimal(double value, std::int32_t decimals) override {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
        return dialogs::fromWx(wxString::FromUTF8(text));
    }
    std::u16string ExpandString(const std::u16string& text) override {
        return dialogs::replaceAll(text, u"%CONTENTTYPE%", u"data disc");
    }
    std::unique_ptr<wxBitmap> LoadSkinBitmap(const std::u16string& name) override {
        // The name is recorded before the check for missing pictures, so failed requests are
        // counted as well.
        loadedImages.push_back(name);
        if (missingImages.count(name) != 0) {
            return nullptr;
        }
        return std::make_unique<CountedBitmap>(destroyedImages);
    }

    // A copy of the shared table for each host, so a test can cut a type down to one size without
    // affecting others.
    std::map<std::int32_t, std::vector<std::int64_t>> sectors = sectorsByType();
    // Every writeable type of the engine in the categories CD, DVD and Blu-ray.
    std::vector<std::int32_t> writeableTypes = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 14, 16};
    // Kept different from the engine's list above on purpose of comparison: a test can see from
    // the result which of the two was used.
    std::vector<std::int32_t> recorderTypes = {1, 2, 5, 6, 7, 8, 9, 11};
    bool writingToImage = false;
    std::set<std::uint32_t> features;
    std::int64_t previousSessions = 0;
    bool hasDrive = false;
    std::int64_t mediumCapacity = 0;
    std::int32_t mediumType = -1;
    std::int64_t compilationSize = 0;
    std::vector<std::u16string> loadedImages;
    std::set<std::u16string> missingImages;
    int destroyedImages = 0;
};

// One tick as the display passes it: both looks.
struct SRecordedTick {
    double value = 0.0;
    double lengthFraction = 0.0;
    std::uint32_t emptyColour = 0;
    std::uint32_t filledColour = 0;
    // Not owned. The pointers are compared by address and may dangle once the display drops a
    // picture, so they must not be followed after that.
    const wxBitmap* emptyPicture = nullptr;
    const wxBitmap* filledPicture = nullptr;
    std::u16string caption;
};

struct SRecordedScale {
    // The height and colour start at -1, a value the tests do not expect, so a scale that was
    // never given them is noticed; black text is 0.
    double maximum = 0.0;
    std::int32_t labelHeight = -1;
    std::int32_t textColour = -1;
    std::vector<STimeOnCDField> fields;
    std::vector<SRecordedTick> ticks;
};

class RecordingBar : public ITimeOnCDBar {
public:
    void ClearScales() override {
        // Drops the ticks together with their picture pointers, after which the display may delete
        // replaced pictures. Range, outline and value stay as they were.
        scales.clear();
        ++clears;
    }
    void AddScale(double maximum) override {
        // A scale is known by its position in call order. The other calls use at(), so naming a
        // scale before it was added throws instead of writing out of bounds.
        scales.push_back({});
        scales.back().maximum = maximum;
    }
    void SetScaleLabelHeight(std::size_t scale, std::int32_t pixels) override {
        scales.at(scale).labelHeight = pixels;
    }
    void SetScaleTextColor(std::size_t scale, std::uint32_t colour) override {
        scales.at(scale).textColour = static_cast<std::int32_t>(colour);
    }
    void SetRange(double minimum, double maximum) override {
        rangeMinimum = minimum;
        rangeMaximum = maximum;
    }
    void SetOutline(std::uint32_t backgroundColour, std::uint32_t lineColour) override {
        background = backgroundColour;
        line = lineColour;
    }
    void AddMarker(std::size_t scale, double endValue, const wxString& caption,
                   std::uint32_t colour) override {
        scales.at(scale).fields.push_back({endValue, dialogs::fromWx(caption), colour});
    }
    void AddTick(std::size_t scale, double value, double lengthFraction, std::uint32_t emptyColour,
                 std::uint32_t filledColour, const wxBitmap* emptyPicture,
                 const wxBitmap* filledPicture, const wxString& caption, std::uint32_t) override {
        // The last colour argument is not recorded, so tests cannot check it.
        scales.at(scale).ticks.push_back({value, lengthFraction, emptyColour, filledColour,
                                          emptyPicture, filledPicture, dialogs::fromWx(caption)});
    }
    void SetValue(double newValue) override { value = newValue; }

    // The tick at the value on the scale; null when there is none.
    const SRecordedTick* tickAt(std::size_t scale, double at) const {
        for (const SRecordedTick& tick : scales.at(scale).ticks) {
            // An exact comparison of doubles works here because the values looked up are whole
            // numbers. The pointer is valid only until the next tick is added to that scale or the
            // scales are cleared.
            if (tick.value == at) {
                return &tick;
            }
        }
        return nullptr;
    }

    std::vector<SRecordedScale> scales;
    double rangeMinimum = -1.0;
    double rangeMaximum = -1.0;
    // Starts at 1, which is neither the white nor the black the tests expect, so a missing outline
    // call shows.
    std::uint32_t background = 1;
    std::uint32_t line = 1;
    double value = -1.0;
    int clears = 0;
};

}  // namespace capacitytest
