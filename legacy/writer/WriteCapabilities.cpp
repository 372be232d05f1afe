/*
 * Works out what can be written on one medium and records it in a DriveWriteCaps. getWriteCaps
 * clears the record, picks a family function by the address of the driver's table and builds the
 * speed lists from the speeds that function leaves. Inside a family function, defaults and the
 * drive's feature, profile or page data come first, and the configured settings are laid over
 * them. Order therefore decides the result: a later setting wins, and a field derived from another
 * must follow that one's setting.
 */
#include "legacy/writer/WriteCapabilities.h"

#include "kelvad/engine/EngineServices.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/MmcCapabilities.h"
#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/MmcSpeeds.h"

namespace {

// The settings of one medium driver.
class Settings {
public:
    explicit Settings(vorx::IProperties* store) : m_store(store) {}
    bool number(const char* name, double& value) const {
        return configNumber(m_store, name, value);
    }
    // Tells a setting of 0 from an absent one, which the value alone would not show.
    bool has(const char* name) const {
        double ignored = 0;
        return number(name, ignored);
    }
    // Sets every field when the setting is there.
    template <class... Fields>
    void apply(const char* name, Fields&... fields) const {
        // Any nonzero number counts as on, so 2 or -1 stores 1. Without the setting the fields are
        // left alone, which lets a probed value stand.
        double value = 0;
        if (number(name, value)) {
            ((fields = value != 0 ? 1 : 0), ...);
        }
    }

private:
    vorx::IProperties* m_store;
};

// Gives 1 when at least one bit of mask is set in byte 12, so 0x38 means any of three bits. An
// empty or short vector gives 0.
uint8_t bit(const std::vector<uint8_t>& feature, int mask) {
    return feature.size() > 12 && (feature[12] & mask) != 0 ? 1 : 0;
}

// The speed setting into maxWriteSpeed and maxWriteSpeedReal; whether it was there.
bool speedSetting(const Settings& settings, const char* name, DriveWriteCaps& caps) {
    double value = 0;
    if (!settings.number(name, value)) {
        return false;
    }
    // The integer field drops the fraction: a setting of 7.5 gives maxWriteSpeed 7 and
    // maxWriteSpeedReal 7.5.
    caps.maxWriteSpeed = static_cast<int32_t>(value);
    caps.maxWriteSpeedReal = value;
    return true;
}

// The speed to use, else (when the caller asks) the medium's own fastest.
void speedValue(DeviceContext& ctx, DriveWriteCaps& caps, double value, int index) {
    // 0 stands for no speed given, so a setting of 0 also falls through to the medium's fastest.
    // If the caller did not ask for that, maxWriteSpeedValue keeps the 0 from the reset in
    // getWriteCaps.
    if (value != 0) {
        caps.maxWriteSpeedValue = value;
    } else if ((caps.callerFlags[0] & 0x01) != 0) {
        caps.maxWriteSpeedValue = maximumSpeedOfMedium(ctx, index);
    }
}

void cdCaps(MediumDriver& medium, const Settings& s, DriveWriteCaps& c) {
    DeviceContext& ctx = *medium.context;
    c.canWrite = c.tao = c.taoMultiSession = c.simulate = c.simulateDao = c.quickErase = 1;
    s.apply("Caps_Write", c.canWrite);
    const bool speedSet = speedSetting(s, "Caps_WriteMaxSpeed", c);
    if (!speedSet) {
        c.maxWriteSpeed = SpeedCodeToFactor(ctx.device->GetMaxSpeed());
        c.maxWriteSpeedReal = c.maxWriteSpeed;
    }
    // Only a configured speed is passed on. The drive's own maximum stays out, or it would
    // override the caller's request for the medium's fastest.
    speedValue(ctx, c, speedSet ? c.maxWriteSpeedReal : 0, 1);
    std::vector<uint8_t> page;
    c.burnProof =
        getCachedCapabilitiesPage(ctx, page) && page.size() > 4 && (page[4] & 0x80) != 0 ? 1 : 0;
    s.apply("Caps_WriteBurnProof", c.burnProof);
    s.apply("Caps_Simulate", c.simulate);
    // Without the CD Mastering feature the raw and sub-channel fields stay 0 unless a setting
    // below raises them.
    const auto mastering = getFeature(ctx, 0x002E, 12);
    if (!mastering.empty()) {
        c.daoRaw = bit(mastering, 0x08);
        c.daoSubChannel = bit(mastering, 0x01);
        c.sao = c.dao = bit(mastering, 0x20);
        c.daoRawMultiSession =
            bit(mastering, 0x10) | ((supportedWriteTypes(ctx) & kWriteTypeRawSubcode) != 0);
        c.realSao = c.daoRawMultiSession;
    }
    // Absence has its own meaning here: WriteCapabilityB then decides both dao and sao and
    // replaces the feature's bit 0x20. With the setting there, only dao changes, and sao keeps the
    // feature's answer until Caps_WriteSAO.
    if (s.has("Caps_WriteDAO")) {
        s.apply("Caps_WriteDAO", c.dao);
    } else {
        c.dao = c.sao = ctx.device->WriteCapabilityB() ? 1 : 0;
    }
    // The broad setting goes before the narrow one: Caps_WriteTAO 0 with Caps_WriteTAOMS 1 ends as
    // tao 0 and taoMultiSession 1. Swapped, the broad one would wipe out the narrow one.
    s.apply("Caps_WriteTAO", c.tao, c.taoMultiSession);
    s.apply("Caps_WriteTAOMS", c.taoMultiSession);
    s.apply("Caps_WriteDAOSubChannel", c.daoSubChannel);
    s.apply("Caps_WriteSAO", c.sao);
    s.apply("Caps_WriteREALSAO", c.realSao);
    s.apply("Caps_WriteDAORAW", c.daoRaw);
    s.apply("Caps_WriteDAORAWMS", c.daoRawMultiSession);
    // Derived after the realSao setting, so a configured 0 there also keeps its simulation off,
    // and before Caps_SimulateREALSAO, which has the last word.
    if (c.realSao != 0) {
        c.simulateRealSao = 1;
    }
    s.apply("Caps_SimulateREALSAO", c.simulateRealSao);
    if (c.sao != 0) {
        c.daoMultiSession = 1;
    }
    s.apply("Caps_WriteDAOMS", c.daoMultiSession);
    s.apply("Caps_SimulateDAO", c.simulateDao);
}

void dvdMinusCaps(MediumDriver& medium, const Settings& s, DriveWriteCaps& c, bool dualLayer) {
    DeviceContext& ctx = *medium.context;
    c.dao = 1;
    if (!dualLayer) {
        c.tao = c.taoMultiSession = 1;
    }
    const auto write = getFeature(ctx, 0x002F, 16);
    if (!write.empty()) {
        c.canWrite = dualLayer ? bit(write, 0x38) : 1;
        c.burnProof = bit(write, 0x40);
        c.simulate = bit(write, 0x04);
    }
    // When the drive returns no write feature, the dual-layer medium is judged by profile 0x0016
    // instead. A single-layer one keeps canWrite 0 unless Caps_Write raises it.
    if (dualLayer && write.empty()) {
        c.canWrite = hasProfile(ctx, 0x0016) ? 1 : 0;
    }
    speedSetting(s, "Caps_WriteMaxSpeed", c);
    speedValue(ctx, c, c.maxWriteSpeed, 5);
    s.apply("Caps_Write", c.canWrite);
    s.apply("Caps_WriteBurnProof", c.burnProof);
    s.apply("Caps_WriteTAO", c.tao, c.taoMultiSession);
    s.apply("Caps_WriteTAOMS", c.taoMultiSession);
    s.apply("Caps_WriteDAO", c.dao, c.daoMultiSession);
    s.apply("Caps_WriteSAO", c.sao);
    s.apply("Caps_WriteREALSAO", c.realSao);
    s.apply("Caps_Simulate", c.simulate);
    // Copied only now so that Caps_Simulate carries over to simulateDao; Caps_SimulateDAO can
    // still part the two afterwards.
    c.simulateDao = c.simulate;
    s.apply("Caps_WriteDAOMS", c.daoMultiSession);
    s.apply("Caps_SimulateDAO", c.simulateDao);
}

void dvdPlusRCaps(MediumDriver& medium, const Settings& s, DriveWriteCaps& c, bool dualLayer) {
    DeviceContext& ctx = *medium.context;
    c.canWrite = bit(getFeature(ctx, dualLayer ? 0x003B : 0x002B, 12), 0x01);
    c.dao = c.sao = c.realSao = c.daoMultiSession = c.tao = c.taoMultiSession = 1;
    c.mediumMarker = 1;
    c.burnProof = 1;
    const bool speedSet = speedSetting(s, "Caps_WriteMaxSpeed", c);
    speedValue(ctx, c, speedSet ? c.maxWriteSpeed : 0, 6);
    s.apply("Caps_Write", c.canWrite);
    s.apply("Caps_WriteBurnProof", c.burnProof);
    s.apply("Caps_WriteTAO", c.tao, c.taoMultiSession);
    s.apply("Caps_WriteTAOMS", c.taoMultiSession);
    s.apply("Caps_WriteDAO", c.dao, c.daoMultiSession);
    s.apply("Caps_WriteDAOMS", c.daoMultiSession);
    // simulateDao is still 0 from the reset, so only this setting can turn it on.
    s.apply("Caps_SimulateDAO", c.simulateDao);
    s.apply("Caps_ReadCompatibilityLayer0Size", c.readCompatibilityLayer0Size);
}

// DVD+RW, DVD-RW in restricted overwrite and DVD-RAM: random access, written in one go.
void overwriteCaps(MediumDriver& medium, const Settings& s, DriveWriteCaps& c) {
    DeviceContext& ctx = *medium.context;
    const MediumTable* table = medium.table;
    c.dao = c.quickErase = c.mediumMarker = 1;
    const char* speedKey = "Caps_WriteMaxSpeed";
    int index = 8;
    double value = 0;
    if (table == &kDvdPlusRwTable) {
        c.canWrite = bit(getFeature(ctx, 0x002A, 16), 0x01);
    } else if (table == &kDvdMinusRwRoTable) {
        const auto write = getFeature(ctx, 0x002F, 16);
        if (!write.empty()) {
            c.canWrite = bit(write, 0x02);
            c.burnProof = bit(write, 0x40);
            c.simulate = bit(write, 0x04);
        }
        speedKey = "Caps_WriteMaxSpeedKBS";
        index = 7;
    } else {
        c.canWrite = hasProfile(ctx, 0x0012) ? 1 : 0;
        index = 4;
    }
    speedSetting(s, speedKey, c);
    // For DVD-RAM value stays 0: a configured speed still reaches maxWriteSpeed, but
    // maxWriteSpeedValue comes only from the medium, and only when the caller asks.
    if (table != &kDvdRamTable) {
        value = c.maxWriteSpeed;
    }
    speedValue(ctx, c, value, index);
    s.apply("Caps_Write", c.canWrite);
    s.apply("Caps_WriteBurnProof", c.burnProof);
    s.apply("Caps_QuickErase", c.quickErase);
    if (table == &kDvdRamTable) {
        s.apply("Caps_WriteTAO", c.tao);
    } else {
        s.apply("Caps_WriteTAO", c.tao, c.taoMultiSession);
        s.apply("Caps_WriteTAOMS", c.taoMultiSession);
    }
    s.apply("Caps_WriteDAO", c.dao);
    s.apply("Caps_WriteSAO", c.sao);
    s.apply("Caps_WriteREALSAO", c.realSao);
    s.apply("Caps_Simulate", c.simulate);
}

void bdCaps(MediumDriver& medium, const Settings& s, DriveWriteCaps& c, uint16_t profile) {
    DeviceContext& ctx = *medium.context;
    const int index = mediumIndexOf(medium);
    c.canWrite = hasProfile(ctx, profile) ? 1 : 0;
    c.dao = c.mediumMarker = c.burnProof = 1;
    if (!IsDiscTypeRewriteable(index)) {
        c.realSao = c.sao = c.daoMultiSession = c.tao = c.taoMultiSession = 1;
    }
    const bool speedSet = speedSetting(s, "Caps_WriteMaxSpeed", c);
    speedValue(ctx, c, speedSet ? c.maxWriteSpeed : 0, index);
    s.apply("Caps_Write", c.canWrite);
    s.apply("Caps_WriteBurnProof", c.burnProof);
    s.apply("Caps_WriteTAO", c.tao, c.taoMultiSession);
    s.apply("Caps_WriteTAOMS", c.taoMultiSession);
    s.apply("Caps_WriteDAO", c.dao, c.daoMultiSession);
    s.apply("Caps_WriteDAOMS", c.daoMultiSession);
    s.apply("Caps_SimulateDAO", c.simulateDao);
    s.apply("Caps_ReadCompatibilityLayer0Size", c.readCompatibilityLayer0Size);
    // Placed after the settings, so no configuration number turns quick erase off for BD-RE.
    if (profile == 0x0043) {
        c.quickErase = 1;
    }
}

}  // namespace

bool getWriteCaps(MediumDriver& medium, DriveWriteCaps& caps) {
    const MediumTable* t = medium.table;
    // Saved because the reset clears them too. They are put back before a family function runs, as
    // speedValue reads bit 0; for a table not known below they stay cleared with the rest.
    const auto callerFlags = caps.callerFlags;
    caps = {};
    const bool cd = t == &kMmcCdWriteTable || t == &kCwCdWriteTable || t == &kDvdDriveCdWriteTable;
    const bool known = cd || t == &kDvdMinusRTable || t == &kDvdMinusRwTable ||
                       t == &kDvdMinusRDlTable || t == &kDvdPlusRTable || t == &kDvdPlusRDlTable ||
                       t == &kDvdPlusRwTable || t == &kDvdMinusRwRoTable || t == &kDvdRamTable ||
                       t == &kBdRTable || t == &kBdReTable;
    if (!known) {
        return true;
    }
    caps.callerFlags = callerFlags;
    const Settings settings(medium.properties);
    if (cd) {
        cdCaps(medium, settings, caps);
    } else if (t == &kDvdMinusRTable || t == &kDvdMinusRwTable) {
        dvdMinusCaps(medium, settings, caps, false);
    } else if (t == &kDvdMinusRDlTable) {
        dvdMinusCaps(medium, settings, caps, true);
    } else if (t == &kDvdPlusRTable || t == &kDvdPlusRDlTable) {
        dvdPlusRCaps(medium, settings, caps, t == &kDvdPlusRDlTable);
    } else if (t == &kBdRTable || t == &kBdReTable) {
        bdCaps(medium, settings, caps, t == &kBdRTable ? 0x0041 : 0x0043);
    } else {
        overwriteCaps(medium, settings, caps);
    }
    // The lists must wait for the settings, which can still change the speeds. For DVD-RAM
    // valueSpeedList stays empty from the reset.
    caps.writeSpeedList = speedListFor(caps.maxWriteSpeed);
    caps.settingSpeedList = speedListForDouble(caps.maxWriteSpeedReal);
    if (t != &kDvdRamTable) {
        caps.valueSpeedList = speedListForDouble(caps.maxWriteSpeedValue);
    }
    caps.maxTransferLength = static_cast<int32_t>(getMaxTransferLength(medium));
    return true;
}
