#include "legacy/writer/MmcCapabilities.h"

#include <algorithm>
#include <cmath>

#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/writer/BusConfiguration.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/MmcFeatures.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/win32/Registry.h"

namespace {

constexpr int32_t kTypeInteger = 1;

enum Cap : size_t { capRead, capWrite, capVerify, capWriteAndVerify, capFlush };

}  // namespace

bool configNumber(vorx::IProperties* store, const char* name, double& out) {
    if (store == nullptr) {
        return false;
    }
    int32_t signedValue = 0;
    uint32_t unsignedValue = 0;
    float real = 0;
    if (store->GetInt32(name, &signedValue)) {
        out = signedValue;
    } else if (store->GetUInt32(name, &unsignedValue)) {
        out = unsignedValue;
    } else if (store->GetFloat(name, &real) && std::isfinite(real)) {
        out = real;
    } else {
        return false;
    }
    return true;
}

namespace {

bool number(vorx::IProperties* store, const char* name, double& out) {
    return configNumber(store, name, out);
}

void override(vorx::IProperties* store, const char* name, uint8_t& cap) {
    double value = 0;
    if (number(store, name, value)) {
        cap = value != 0 ? 1 : 0;
    }
}

uint8_t bit(const std::vector<uint8_t>& feature, size_t byte, uint8_t mask) {
    return feature.size() > 8 + byte && (feature[8 + byte] & mask) != 0 ? 1 : 0;
}

}  // namespace

bool getAccessCaps(MediumDriver& medium, AccessCaps& caps) {
    caps.fill(0);
    DriverContext& ctx = *medium.context;
    const MediumTable* table = medium.table;
    if (table == &kDefaultMediumTable) {
        return true;
    }
    if (table == &kDvdPlusRwTable) {
        const auto feature = getFeature(ctx, 0x002A, 16);
        if (!feature.empty()) {
            caps[capRead] = 1;
            caps[capWrite] = caps[capVerify] = caps[capWriteAndVerify] = bit(feature, 4, 0x01);
        }
    } else if (table == &kDvdMinusRwTable || table == &kDvdMinusRwRoTable) {
        const auto feature = getFeature(ctx, 0x002F, 16);
        if (!feature.empty()) {
            caps[capRead] = 1;
            caps[capWrite] = caps[capVerify] = bit(feature, 4, 0x02);
        }
    } else if (table == &kDvdRamTable) {
        if (!getFeature(ctx, 0x0020, 24).empty()) {
            caps[capRead] = caps[capWrite] = caps[capVerify] = caps[capWriteAndVerify] = 1;
        }
    } else if (table == &kBdReTable) {
        if (hasProfile(ctx, 0x0043)) {
            caps[capRead] = caps[capWrite] = caps[capVerify] = caps[capWriteAndVerify] = 1;
        }
    } else {
        caps[capRead] = 1;
        return true;
    }
    override(medium.properties, "Caps_Write", caps[capWrite]);
    override(medium.properties, "Caps_Read", caps[capRead]);
    override(medium.properties, "Caps_WriteAndVerify", caps[capWriteAndVerify]);
    override(medium.properties, "Caps_Verify", caps[capVerify]);
    caps[capFlush] = 0;
    override(medium.properties, "Caps_FlushAfterWriteBeforeRead", caps[capFlush]);
    return true;
}

uint32_t getMaxTransferLength(MediumDriver& medium) {
    // No command moves more than the drive object's buffer holds, whatever is configured.
    constexpr uint32_t kBuffer = ScsiBaseDevice::kTransferBufferSize;
    double stored = 0;
    if (number(medium.properties, "MaxTransferLength", stored)) {
        return static_cast<uint32_t>(std::clamp(stored, 0.0, static_cast<double>(kBuffer)));
    }
    auto& registry = vanto::globalObject<vanto::win32::CRegistry>();
    uint32_t result = getBusBufferSize(medium.context->writer->adapterIndex(),
                                       mediumIndexOf(medium), registry ? registry.get() : nullptr);
    double cap = 0;
    if (number(medium.properties, "Caps_MaxTransferLength", cap) && cap >= 0) {
        result = static_cast<uint32_t>(std::min(std::trunc(cap), static_cast<double>(result)));
    }
    result = std::min(result, kBuffer);
    if (medium.properties != nullptr) {
        medium.properties->Set("MaxTransferLength", result, kTypeInteger);
    }
    return result;
}

bool lockDrive(DriverContext& ctx, bool lock) {
    if (ctx.writer->lockExclusive(lock)) {
        return true;
    }
    reportDriverText(ctx.sink, ctx.writer->errorText() + "\n");
    return false;
}
