/*
 * Opens a drive and gathers in one DeviceContext what later commands work with. createDevice picks
 * the drive class, either the plain one or the one for the configured model number with a
 * bus-dependent fallback, then opens the drive and a second read view on the same address. It
 * makes both share one set of buffers and ties each disc type to its medium table and
 * configuration. A failed step answers null, and the half-built context is destroyed with all it
 * owns. getDeviceInfo and getTransferBuffer expect a context that createDevice has completed.
 */
#include "legacy/writer/DeviceFactory.h"

#include <cmath>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/Dev_ATAPI.h"
#include "legacy/scsi/Dev_AtapiCueSheetRecorders.h"
#include "legacy/scsi/Dev_AtapiWriteParameters.h"
#include "legacy/scsi/Dev_CueSheetRecorders.h"
#include "legacy/scsi/Dev_HP4020.h"
#include "legacy/scsi/Dev_IMS521.h"
#include "legacy/scsi/Dev_JvcTeac.h"
#include "legacy/scsi/Dev_MP6200.h"
#include "legacy/scsi/Dev_Panasonic7502.h"
#include "legacy/scsi/Dev_Plasmon.h"
#include "legacy/scsi/Dev_Plextor.h"
#include "legacy/scsi/Dev_RO1420.h"
#include "legacy/scsi/Dev_RawDaoRecorders.h"
#include "legacy/scsi/Dev_ScsiCueSheetRecorders.h"
#include "legacy/scsi/Dev_SessionAtOnce.h"
#include "legacy/scsi/Dev_Sony924.h"
#include "legacy/scsi/Dev_Sony948S.h"
#include "legacy/scsi/Dev_TEAC56S.h"
#include "legacy/scsi/Dev_VendorRecorders.h"
#include "legacy/scsi/Dev_Yamaha400.h"
#include "legacy/scsi/ScsiCDRom.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/scsi/ScsiManager.h"
#include "legacy/writer/BusConfiguration.h"
#include "legacy/writer/DriveModelNames.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/MmcFeatures.h"

// Constructor and destructor are defined here, not in the header, because the unique_ptr members
// need the complete ScsiDevice and ScsiCDRom to delete them, and the header only forward-declares
// both.
DeviceContext::DeviceContext() = default;
DeviceContext::~DeviceContext() = default;

namespace {

// The configured model number that stands for no drive; createDevice gives up on it before
// choosing a class.
constexpr int32_t kNoDrive = -1;
// More targets than an ATAPI channel has: a SCSI bus.
constexpr uint32_t kAtapiTargets = 4;

// The drive class of a model number; null for the numbers without a class of their own.
std::unique_ptr<ScsiDevice> classForModel(int32_t model, ScsiManager& manager) {
    // The numbers come from the engine's configuration, so they are a contract with it:
    // renumbering a case would give existing configurations another drive class. Numbers 2 and 4
    // share one class, and numbers such as 0, 6 or 10 have none.
    switch (model) {
        case 1:
            return std::make_unique<Dev_Yamaha100>(manager);
        case 2:
        case 4:
            return std::make_unique<Dev_IMS521>(manager);
        case 3:
            return std::make_unique<Dev_Plasmon>(manager);
        case 5:
            return std::make_unique<Dev_Sony924>(manager);
        case 9:
            return std::make_unique<Dev_HP4020>(manager);
        case 11:
            return std::make_unique<Dev_JVC2010>(manager);
        case 12:
            return std::make_unique<Dev_TEAC>(manager);
        case 13:
            return std::make_unique<Dev_Panasonic>(manager);
        case 14:
            return std::make_unique<Dev_HP6020>(manager);
        case 15:
            return std::make_unique<Dev_Sony926>(manager);
        case 16:
            return std::make_unique<Dev_Yamaha400>(manager);
        case 17:
            return std::make_unique<Dev_JVC2020>(manager);
        case 18:
            return std::make_unique<Dev_MP6200S>(manager);
        case 19:
            return std::make_unique<Dev_Yamaha200>(manager);
        case 20:
            return std::make_unique<Dev_ATAPIReader>(manager);
        case 21:
            return std::make_unique<Dev_ATAPIRecorder>(manager);
        case 22:
            return std::make_unique<Dev_IMS522>(manager);
        case 23:
            return std::make_unique<Dev_Delta>(manager);
        case 24:
            return std::make_unique<Dev_RO1420>(manager);
        case 25:
            return std::make_unique<Dev_HP3100>(manager);
        case 26:
            return std::make_unique<Dev_Yamaha401>(manager);
        case 27:
            return std::make_unique<Dev_Yamaha4001>(manager);
        case 28:
            return std::make_unique<Dev_MP6200A>(manager);
        case 29:
            return std::make_unique<Dev_Yamaha4260>(manager);
        case 30:
            return std::make_unique<Dev_TEAC55S>(manager);
        case 31:
            return std::make_unique<Dev_Sony928>(manager);
        case 32:
            return std::make_unique<Dev_Sony948S>(manager);
        case 33:
            return std::make_unique<Dev_Panasonic7502>(manager);
        case 34:
            return std::make_unique<Dev_JVC2042>(manager);
        case 35:
            return std::make_unique<Dev_HP3200>(manager);
        case 36:
            return std::make_unique<Dev_HP8100>(manager);
        case 37:
            return std::make_unique<Dev_Philips3600>(manager);
        case 38:
            return std::make_unique<Dev_Plextor412>(manager);
        case 39:
            return std::make_unique<Dev_TEAC56S>(manager);
        case 40:
            return std::make_unique<Dev_Yamaha4416>(manager);
        case 41:
            return std::make_unique<Dev_Mitsumi4801>(manager);
        case 42:
            return std::make_unique<Dev_SonyCRX100>(manager);
        case 43:
            return std::make_unique<Dev_SanyoR800>(manager);
        case 44:
            return std::make_unique<Dev_JVC2082>(manager);
        case 45:
            return std::make_unique<Dev_Panasonic7582>(manager);
        case 46:
            return std::make_unique<Dev_MP7040A>(manager);
        case 47:
            return std::make_unique<Dev_Phi_Pca460>(manager);
        case 48:
            return std::make_unique<Dev_HP9200>(manager);
        case 49:
            return std::make_unique<Dev_SonyCRX140E>(manager);
        case 50:
            return std::make_unique<Dev_Plextor8220>(manager);
        case 51:
            return std::make_unique<Dev_Mitsumi4804USB>(manager);
        case 52:
            return std::make_unique<Dev_LG8042B>(manager);
        case 53:
            return std::make_unique<Dev_Phi_PRW404>(manager);
        case 54:
            return std::make_unique<Dev_IDE_4x4x32>(manager);
        case 55:
            return std::make_unique<Dev_Mitsumi4802>(manager);
        case 56:
            return std::make_unique<Dev_Teac_CD_512EB>(manager);
        case 57:
            return std::make_unique<Dev_Plextor_PX_W1210S>(manager);
        case 58:
            return std::make_unique<Dev_YAMAHA_CRW2100E>(manager);
        case 59:
            return std::make_unique<Dev_Panasonic7585>(manager);
        case 60:
            return std::make_unique<Dev_Toshiba_SDR1002>(manager);
        case 61:
            return std::make_unique<Dev_Waitec_WT3284>(manager);
        case 62:
            return std::make_unique<Dev_Waitec_Shuttle>(manager);
        case 63:
            return std::make_unique<Dev_SonyCRX160E>(manager);
        case 64:
            return std::make_unique<Dev_Generic_CRD_BP1400P>(manager);
        case 65:
            return std::make_unique<Dev_LiteOn_Ltr_12101B>(manager);
        case 66:
            return std::make_unique<Dev_Samsung_SW408B>(manager);
        case 67:
            return std::make_unique<Dev_Cyber_CW018>(manager);
        case 68:
            return std::make_unique<Dev_TDK_CDRW161040X>(manager);
        case 69:
            return std::make_unique<Dev_SonyCRX145E>(manager);
        case 70:
            return std::make_unique<Dev_LG8120B>(manager);
        case 71:
            return std::make_unique<Dev_Generic_CRD_BP4>(manager);
        case 72:
            return std::make_unique<Dev_NEC_NR7500A>(manager);
        case 73:
            return std::make_unique<Dev_Phi_PRW1208>(manager);
        default:
            // Null is not a failure here; createDevice goes on to genericClass.
            return nullptr;
    }
}

// The generic choice: a plain drive object on a SCSI bus, the ATAPI recorder on a channel.
std::unique_ptr<ScsiDevice> genericClass(int16_t adapter, ScsiManager& manager) {
    // Only the target count decides. An adapter with 8 targets gives the plain ScsiDevice, one
    // with 2 the ATAPI recorder. If the query leaves the count untouched, the 0 set here also
    // leads to the ATAPI recorder.
    uint32_t targets = 0;
    uint32_t transfer = 0;
    std::string name;
    AspiManager::instance().getAdapterInfo(adapter, &targets, &transfer, &name);
    if (targets > kAtapiTargets) {
        return std::make_unique<ScsiDevice>(manager);
    }
    return std::make_unique<Dev_ATAPIRecorder>(manager);
}

bool integerProperty(vorx::IProperties* store, const char* name, int64_t& out) {
    // Tries the signed reading first, then the unsigned one. The 64-bit result holds both ranges,
    // so an unsigned 4294967295 stays positive instead of turning into -1. When neither reading
    // works, out keeps its old value.
    int32_t signedValue = 0;
    uint32_t unsignedValue = 0;
    if (store->GetInt32(name, &signedValue)) {
        out = signedValue;
        return true;
    }
    if (store->GetUInt32(name, &unsignedValue)) {
        out = unsignedValue;
        return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<DeviceContext> createDevice(const DriverDescriptor& descriptor, int16_t adapter,
                                            int16_t target, vorx::IManager* manager,
                                            vorx::IProperties* configuration) {
    auto ctx = std::make_unique<DeviceContext>();
    // Only the address is kept, so the descriptor must outlive the context.
    ctx->descriptor = &descriptor;
    if (descriptor.plainDrive()) {
        // A plain drive ignores the configuration, which may then be null: its stores are split
        // from nothing and modelNumber stays 0.
        ctx->mediumStores = splitConfiguration(nullptr);
        ctx->device = std::make_unique<ScsiDevice>(theScsiManager);
    } else {
        if (configuration == nullptr) {
            return nullptr;
        }
        int64_t exact = 0;
        // A missing property leaves the default of true; a present one counts as true for any
        // value but 0.
        if (integerProperty(configuration, "ExactReadBufferSize", exact)) {
            ctx->exactReadBufferSize = exact != 0;
        }
        // The context holds its own reference, so the configuration stays alive after the caller
        // lets go of it.
        ctx->configuration = vorx::Ref<vorx::IProperties>::share(configuration);
        ctx->mediumStores = splitConfiguration(configuration);
        float model = 0;
        // The model number is read as a float. NaN and infinity must be refused before the cast
        // below, since converting them to an integer is undefined behaviour.
        if (!configuration->GetFloat("Device", &model) || !std::isfinite(model)) {
            return nullptr;
        }
        // The cast drops the fraction: 38.9 selects model 38, and -1.5 becomes -1, which means no
        // drive.
        ctx->modelNumber = static_cast<int32_t>(model);
        if (ctx->modelNumber == kNoDrive) {
            return nullptr;
        }
        ctx->device = classForModel(ctx->modelNumber, theScsiManager);
        if (!ctx->device) {
            ctx->device = genericClass(adapter, theScsiManager);
        }
    }
    // Without a manager the context still works but receives no message sink. With one,
    // messageSink holds the reference and sink is a bare pointer into it, valid only as long as
    // messageSink is kept.
    if (manager != nullptr) {
        ctx->manager = vorx::Ref<vorx::IManager>::share(manager);
        ctx->messageSink = vorx::query<vorx::IMessageSink>(manager, vorx::kIdMessageSink);
        ctx->sink = ctx->messageSink.get();
    }
    if (!ctx->device->Open(adapter, target)) {
        return nullptr;
    }
    // A second object for the same address, opened only after the main one has succeeded. Both
    // must open, or no context is returned.
    ctx->readView = std::make_unique<ScsiCDRom>(theScsiManager);
    if (!ctx->readView->Open(adapter, target)) {
        return nullptr;
    }
    // From here on data and sense bytes arrive in the same memory whichever object runs a command.
    // The view only borrows these buffers: readView is declared after device in the context and so
    // is destroyed before it.
    ctx->readView->setTransferBuffer(ctx->device->transferBuffer());
    ctx->readView->setSenseBuffer(ctx->device->senseBuffer());
    // Bare pointers for the command layer; device and readView keep the ownership.
    ctx->writer = ctx->device.get();
    ctx->reader = ctx->readView.get();
    // The array position is the disc type, and mediumIndexOf computes the type back from it, so
    // entries must not be reordered or copied elsewhere. The stored context pointer stays valid
    // after the return, because moving the unique_ptr does not move the object it points to.
    for (int type = 0; type < kDiscTypeCount; ++type) {
        ctx->media[type] =
            MediumDriver{descriptor.mediumTables[type], ctx.get(), ctx->mediumStores[type].get()};
    }
    initCommandTimeouts(*ctx);
    return ctx;
}

// Fills info from one INQUIRY answer and from what the context and the adapter know. When INQUIRY
// fails, info is left untouched.
bool getDeviceInfo(DeviceContext& ctx, DeviceInformation& info) {
    std::vector<uint8_t> id;
    if (!inquiry(ctx, id)) {
        return false;
    }
    // Copies a fixed-width field as it stands, so padding blanks stay in the strings: an
    // 8-character vendor field is always 8 characters long.
    const auto text = [&id](size_t from, size_t length) {
        return std::string(reinterpret_cast<const char*>(id.data() + from), length);
    };
    // The low five bits hold the device type; the upper three are the peripheral qualifier and are
    // masked off.
    info.peripheralType = id[0] & 0x1F;
    info.vendor = text(8, 8);
    info.product = text(16, 16);
    info.revision = text(32, 4);
    // Vendor and product lie side by side in the answer, so 24 characters from byte 8 take in
    // both.
    info.vendorProduct = text(8, 24);
    info.adapter = static_cast<uint8_t>(ctx.device->adapterIndex());
    info.target = static_cast<uint8_t>(ctx.device->target());
    info.lun = 0;
    info.displayName = driveDisplayName(ctx.descriptor->name, ctx.modelNumber);
    info.version = id[2];
    // The whole byte is kept. INQUIRY has its removable flag in bit 7, so a removable drive shows
    // as 0x80 or more, not as 1.
    info.removable = id[1];
    char path[260] = {};
    // The size passed is one less than the array, which keeps the last byte zero. A negative
    // length is raised to 0 below and gives an empty path.
    const int length =
        getDriveLetter(ctx.device->adapterIndex(), ctx.device->target(), path, sizeof path - 1);
    info.driveLetter.assign(path, static_cast<size_t>(std::max(length, 0)));
    // Cleared first, so a reused info cannot keep the name of another adapter when the lookup
    // supplies none.
    info.adapterName.clear();
    getHostAdapterName(ctx.device->adapterIndex(), info.adapterName);
    info.maxTransfer = getAdapterMaxTransferLength(ctx.device->adapterIndex());
    return true;
}

// The read view works in this same buffer, so its contents last only until the next command that
// transfers data.
uint8_t* getTransferBuffer(DeviceContext& ctx) {
    return ctx.device->transferBuffer();
}
