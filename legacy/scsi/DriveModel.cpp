/*
 * Turns the inquiry data of a drive into a model id. The vendor and product text is cut out first;
 * an override may then name a keyword that settles the id, and otherwise the rows of the model
 * table compete by score. The registry overrides are closures that query when called, not when
 * made, so a changed setting takes effect at the next identification.
 */
#include "legacy/scsi/DriveModel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/win32/Registry.h"
#include "vanto/win32/StandardFolders.h"

namespace {

bool startsWithIgnoringCase(const std::string& text, const char* pattern) {
    size_t i = 0;
    for (; pattern[i] != '\0'; ++i) {
        // The length test comes first, so a text shorter than the pattern fails without being read
        // past its end. The casts keep tolower defined for bytes above 7Fh.
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    std::tolower(static_cast<unsigned char>(pattern[i]))) {
            return false;
        }
    }
    return true;
}

bool equalsIgnoringCase(const std::string& text, const char* pattern) {
    return text.size() == std::char_traits<char>::length(pattern) &&
           startsWithIgnoringCase(text, pattern);
}

}  // namespace

std::string modelStringOf(uint8_t* inquiry) {
    size_t end = 32;
    // Stopping at 8 keeps a wholly blank field from running into the bytes before it; the text is
    // then empty. An 8-byte vendor and a 3-character product end at 8 + 11 = 19.
    while (end > 8 && inquiry[end - 1] == ' ') {
        --end;
    }
    inquiry[end] = 0;
    // Without a NUL, find gives npos, the largest size_t, so the min below keeps the full length.
    std::string model(reinterpret_cast<const char*>(inquiry + 8), end - 8);
    // A NUL inside the field ends the text, as it does for the drive layer's other readers.
    model.resize(std::min(model.size(), model.find('\0')));
    return model;
}

int lookUpModel(const std::string& modelString, int defaultId) {
    // The vendor fills the first 8 characters, blanks included, so the product starts at index 8.
    // A model string of 8 characters or fewer has an empty product.
    const std::string product = modelString.size() > 8 ? modelString.substr(8) : std::string();
    size_t best = 0;
    int id = defaultId;
    for (const ModelRow& row : modelTable()) {
        const size_t length = std::char_traits<char>::length(row.pattern);
        size_t score = 0;
        switch (row.field) {
            case ModelRow::Field::modelString:
                score = startsWithIgnoringCase(modelString, row.pattern) ? length : 0;
                break;
            case ModelRow::Field::product:
                // The added 8 stands for the vendor columns the pattern skips, which makes the
                // score comparable with that of a model string row: a 6-character product match
                // scores 14 and beats a 12-character model string match.
                score = startsWithIgnoringCase(product, row.pattern) ? length + 8 : 0;
                break;
            case ModelRow::Field::whole:
                // The extra 1 lets a whole row beat a model string row of the same length.
                score = equalsIgnoringCase(modelString, row.pattern) ? length + 1 : 0;
                break;
        }
        // Strictly greater, so the earlier row wins a tie, and a score of 0, meaning no match,
        // cannot replace the default.
        if (score > best) {
            best = score;
            id = row.id;
        }
    }
    return id;
}

int modelIdOfKeyword(const std::string& keyword) {
    for (const ModelKeyword& entry : modelKeywords()) {
        if (equalsIgnoringCase(keyword, entry.keyword)) {
            return entry.id;
        }
    }
    return kNoDriveModel;
}

DeviceOverride registryDeviceOverride() {
    return registryDriverSetting("Device");
}

DeviceOverride registryDeviceOverride(vanto::win32::CRegistry& registry) {
    return registryDriverSetting(registry, "Device");
}

DeviceOverride registryDriverSetting(const char* valueName) {
    return [valueName](const std::string& model) -> std::optional<std::string> {
        auto& registry = vanto::globalObject<vanto::win32::CRegistry>();
        // Without a global registry there is no override, and the model table decides.
        if (!registry) {
            return std::nullopt;
        }
        return registryDriverSetting(*registry, valueName)(model);
    };
}

DeviceOverride registryDriverSetting(vanto::win32::CRegistry& registry, const char* valueName) {
    return [&registry, valueName](const std::string& model) -> std::optional<std::string> {
        using namespace vanto::win32;
        const RegistryPath path{vanto::String("SOFTWARE"), vanto::String("Quilmont"),
                                vanto::String("DRIVER1"), vanto::String(model.c_str())};
        const auto value =
            registry.queryValue(RegistryRoot::kLocalMachine, path, vanto::String(valueName));
        // A value that is not a string counts as missing.
        if (!value || (value->type != kRegSz && value->type != kRegExpandSz)) {
            return std::nullopt;
        }
        // UTF-16LE up to its terminator, within the 128 bytes the value is read into.
        std::string text;
        // Two bytes make one unit, low byte first: 41h 00h gives 0041h, "A". The i + 1 test drops
        // an odd last byte, and the limit of 128 bytes allows 64 characters.
        for (size_t i = 0; i + 1 < value->data.size() && i < 128; i += 2) {
            const unsigned unit = value->data[i] | value->data[i + 1] << 8;
            if (unit == 0) {
                break;
            }
            // Units outside ASCII become "?", one for each half of a surrogate pair.
            text.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
        }
        return text;
    };
}

std::string deviceListFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // An unset, empty or relative XDG_STATE_HOME falls back to the home folder.
    const std::string base = state != nullptr && state[0] == '/'
                                 ? std::string(state)
                                 : vanto::win32::homeFolder() + "/.local/state";
    return base + "/tarnwell";
}

int IdentifyModel(uint8_t* inquiry, const IdentifyOptions& options) {
    const std::string model = modelStringOf(inquiry);
    if (options.writeDeviceList) {
        std::error_code error;
        // The error is dropped on purpose: if the folder is missing the stream does not open,
        // writing to it does nothing, and identification goes on.
        std::filesystem::create_directories(options.deviceListFolder, error);
        std::ofstream(options.deviceListFolder + "/devicelist_cdr.txt",
                      std::ios::binary | std::ios::trunc)
            << model << "\n";
    }
    if (options.override) {
        if (const auto keyword = options.override(model)) {
            return modelIdOfKeyword(*keyword);
        }
    }
    return lookUpModel(model, kNoDriveModel);
}
