#pragma once
// What the capacity display of the data-disc compilation page asks of the application: the
// disc types and their capacities, the recorders, the chosen drive and its medium, the
// sessions already on a multisession disc, the compilation's estimated size, names of disc
// groups, categories and types, number formatting, the program's placeholders, feature bits
// and the skin's bar pictures. CKelvadCapacityHost answers from the application object; tests
// give their own. GUI thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/datadisc/FitsOnDisc.h"

class wxBitmap;

class ICapacityHost : public IFitsOnDiscHost {
public:
    // Bit n of the build's feature set.
    virtual bool IsFeatureEnabled(std::uint32_t feature) const = 0;
    virtual bool CanRecordersWriteDiscType(std::int32_t discType) const = 0;
    // Bytes already on the disc whose content the project continues; 0 for a new project.
    virtual std::int64_t GetPreviousSessionsSize() const = 0;
    // A drive is chosen for the project.
    virtual bool HasCurrentDrive() const = 0;
    // Bytes the medium in the current drive can take (0 without a drive or medium) and its
    // disc type (-1 without).
    virtual std::int64_t GetMediumCapacity() const = 0;
    virtual std::int32_t GetCurrentMediumType() const = 0;
    // The estimated size of the current project's image in bytes.
    virtual std::int64_t GetCompilationSize() const = 0;
    // The disc group (0-8) of a compilation of that size on the disc type; -1 outside CD,
    // DVD and Blu-ray.
    virtual std::int32_t GetDiscGroupForSize(std::int32_t discType,
                                             std::int64_t sizeBytes) const = 0;
    virtual std::u16string GetDiscGroupShortName(std::int32_t group, bool plural) = 0;
    // The name of a medium category (0 CD, 1 DVD, 2 Blu-ray Disc).
    virtual std::u16string GetCategoryName(std::int32_t category, bool plural) = 0;
    // The long name of a disc type.
    virtual std::u16string GetDiscTypeName(std::int32_t discType) = 0;
    // Numbers as the user's locale writes them.
    virtual std::u16string FormatNumber(std::int64_t value) = 0;
    virtual std::u16string FormatDecimal(double value, std::int32_t decimals) = 0;
    // The text with the program's placeholders (%CONTENTTYPE% and the others) filled in.
    virtual std::u16string ExpandString(const std::u16string& text) = 0;
    // A skin picture by name composited over the button-face colour; null when the skin
    // lacks it.
    virtual std::unique_ptr<wxBitmap> LoadSkinBitmap(const std::u16string& name) = 0;
};
