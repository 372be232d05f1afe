#pragma once
// Drive identification: the model id (1-73, a drive class; 999 none of its own) of a drive
// from the vendor and product of its inquiry data, through a per-model override setting and
// the model table.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vanto::win32 {
class CRegistry;
}

constexpr int kNoDriveModel = 999;

// One row of the model table: matches when the pattern equals the beginning of the field
// (letters without regard to case; "*" and "?" are plain characters), or all of it for a whole
// row.
struct ModelRow {
    enum class Field { modelString, product, whole };
    const char* pattern;
    Field field;
    int id;
};
struct ModelKeyword {
    const char* keyword;
    int id;
};

const std::vector<ModelRow>& modelTable();
const std::vector<ModelKeyword>& modelKeywords();

// Inquiry bytes 8-31 without trailing blanks; the text is also terminated in place (after the
// last non-blank, or at byte 32). The inquiry area must hold at least 33 bytes.
std::string modelStringOf(uint8_t* inquiry);
// The longest matching row decides (a product row counts its length + 8, a whole row its
// length + 1); the default when none matches.
int lookUpModel(const std::string& modelString, int defaultId = kNoDriveModel);
// The id of the keyword (letters without regard to case), 999 for none.
int modelIdOfKeyword(const std::string& keyword);

// The value "Device" of the model's override key, none when the key or the value is missing.
using DeviceOverride = std::function<std::optional<std::string>(const std::string& model)>;
// HKEY_LOCAL_MACHINE\SOFTWARE\Quilmont\DRIVER1\<model string>, value "Device", in the
// program's settings registry (or the given one, which must outlive the function).
DeviceOverride registryDeviceOverride();
DeviceOverride registryDeviceOverride(vanto::win32::CRegistry& registry);
// Any string value of the model's key (valueName must be a literal: it is kept).
DeviceOverride registryDriverSetting(const char* valueName);
DeviceOverride registryDriverSetting(vanto::win32::CRegistry& registry, const char* valueName);
// $XDG_STATE_HOME/tarnwell, where "devicelist_cdr.txt" goes.
std::string deviceListFolder();

struct IdentifyOptions {
    // Write the model string and a line end to <deviceListFolder>/devicelist_cdr.txt,
    // replacing what it held (skipped when it cannot be written).
    bool writeDeviceList = false;
    std::string deviceListFolder;
    DeviceOverride override;
};

// The model id of the drive whose inquiry data is given: an override names a keyword (an
// unknown keyword gives 999, the table is not asked); without one, the model table.
int IdentifyModel(uint8_t* inquiry, const IdentifyOptions& options);
