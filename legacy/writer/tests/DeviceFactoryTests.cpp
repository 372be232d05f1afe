/*
 * Checks which device class createDevice picks for a model number, when it refuses, and what the
 * context it returns holds. The fixture attaches a fake writer; the model number then travels as a
 * float property in a bag that createDevice gets together with a driver descriptor, a host, a
 * target and the manager. Later checks send commands through the finished context and compare the
 * drive's answers and the messages in the manager's recording sink. The legacy drive layer is
 * reset before and after each test, so what one test leaves there does not reach the next.
 */
#include <typeindex>

#include <gtest/gtest.h>

#include "kelvad/engine/PropertyBag.h"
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
#include "legacy/scsi/tests/DriveFixture.h"
#include "legacy/writer/BusConfiguration.h"
#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/MmcCommand.h"
#include "vorx/Component.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

// Keeps what a createDevice call needs beside the property bag: the manager, whose sink records
// messages, and the host number of the attached drive.
class DeviceFactoryTest : public DriveFixture {
protected:
    // The base set-up comes first because attach and settle work on the drive it prepares. The
    // layer is reset last, once the drive is attached and settled, so a test begins with fresh
    // layer state and the drive already present.
    void SetUp() override {
        DriveFixture::SetUp();
        m_engine = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
        m_sink = vorx::recordingSinkOf(m_engine.get());
        m_host = attach("TARNWELL", "FAKE WRITER", FakeDisc::blank(Profile::cdR));
        settle();
        resetLegacyDriveLayer();
    }
    // Undoes the set-up in reverse: the legacy layer is reset while the base fixture's fake drive
    // still exists.
    void TearDown() override {
        resetLegacyDriveLayer();
        DriveFixture::TearDown();
    }
    // The number is stored as a float because model numbers may carry a fraction, as 21.7 does in
    // the table below.
    vorx::Ref<vorx::IProperties> configuration(float device) {
        auto bag = vorx::Ref<vorx::IProperties>::adopt(CreatePropertyBag());
        bag->SetFloat("Device", device);
        return bag;
    }
    std::unique_ptr<DeviceContext> create(float device,
                                          const DriverDescriptor& driver = kMmcWriterDriver) {
        // The temporary bag is released when this statement ends, so it covers the call but not
        // the life of the returned context. The target is fixed at 0; tests that need another
        // target or a bag of their own call createDevice directly.
        return createDevice(driver, m_host, 0, m_engine.get(), configuration(device).get());
    }

    vorx::Ref<vorx::IManager> m_engine;
    // Belongs to the same manager that is passed to createDevice, which is how messages reported
    // through a context can be read back here.
    vorx::Ref<vorx::CMessageSink> m_sink;
    int16_t m_host = 0;
};

TEST_F(DeviceFactoryTest, ModelNumbersSelectTheirClasses) {
    // std::type_index wraps the result of typeid so that it can be kept by value in a pair and
    // compared.
    const std::pair<float, std::type_index> cases[] = {
        {1, typeid(Dev_Yamaha100)},
        {13, typeid(Dev_Panasonic)},
        {20, typeid(Dev_ATAPIReader)},
        {21.7f, typeid(Dev_ATAPIRecorder)},
        {31, typeid(Dev_Sony928)},
        {33, typeid(Dev_Panasonic7502)},
        {36, typeid(Dev_HP8100)},
        {38, typeid(Dev_Plextor412)},
        {42, typeid(Dev_SonyCRX100)},
        {46, typeid(Dev_MP7040A)},
        {47, typeid(Dev_Phi_Pca460)},
        {49, typeid(Dev_SonyCRX140E)},
        {50, typeid(Dev_Plextor8220)},
        {52, typeid(Dev_LG8042B)},
        {2, typeid(Dev_IMS521)},
        {4, typeid(Dev_IMS521)},
        {9, typeid(Dev_HP4020)},
        {11, typeid(Dev_JVC2010)},
        {12, typeid(Dev_TEAC)},
        {14, typeid(Dev_HP6020)},
        {16, typeid(Dev_Yamaha400)},
        {17, typeid(Dev_JVC2020)},
        {18, typeid(Dev_MP6200S)},
        {19, typeid(Dev_Yamaha200)},
        {22, typeid(Dev_IMS522)},
        {23, typeid(Dev_Delta)},
        {24, typeid(Dev_RO1420)},
        {25, typeid(Dev_HP3100)},
        {26, typeid(Dev_Yamaha401)},
        {27, typeid(Dev_Yamaha4001)},
        {28, typeid(Dev_MP6200A)},
        {29, typeid(Dev_Yamaha4260)},
        {30, typeid(Dev_TEAC55S)},
        {34, typeid(Dev_JVC2042)},
        {39, typeid(Dev_TEAC56S)},
        {40, typeid(Dev_Yamaha4416)},
        {57, typeid(Dev_Plextor_PX_W1210S)},
        {59, typeid(Dev_Panasonic7585)},
        {60, typeid(Dev_Toshiba_SDR1002)},
        {71, typeid(Dev_Generic_CRD_BP4)},
        {3, typeid(Dev_Plasmon)},
        {5, typeid(Dev_Sony924)},
        {15, typeid(Dev_Sony926)},
        {32, typeid(Dev_Sony948S)},
        {43, typeid(Dev_SanyoR800)},
        {44, typeid(Dev_JVC2082)},
        {45, typeid(Dev_Panasonic7582)},
        {48, typeid(Dev_HP9200)},
        {35, typeid(Dev_HP3200)},
        {37, typeid(Dev_Philips3600)},
        {41, typeid(Dev_Mitsumi4801)},
        {51, typeid(Dev_Mitsumi4804USB)},
        {53, typeid(Dev_Phi_PRW404)},
        {54, typeid(Dev_IDE_4x4x32)},
        {55, typeid(Dev_Mitsumi4802)},
        {62, typeid(Dev_Waitec_Shuttle)},
        {67, typeid(Dev_Cyber_CW018)},
        {73, typeid(Dev_Phi_PRW1208)},
        {56, typeid(Dev_Teac_CD_512EB)},
        {58, typeid(Dev_YAMAHA_CRW2100E)},
        {61, typeid(Dev_Waitec_WT3284)},
        {63, typeid(Dev_SonyCRX160E)},
        {64, typeid(Dev_Generic_CRD_BP1400P)},
        {65, typeid(Dev_LiteOn_Ltr_12101B)},
        {66, typeid(Dev_Samsung_SW408B)},
        {68, typeid(Dev_TDK_CDRW161040X)},
        {69, typeid(Dev_SonyCRX145E)},
        {70, typeid(Dev_LG8120B)},
        {72, typeid(Dev_NEC_NR7500A)},
        // Numbers without a class of their own: the ATAPI recorder on a two-target channel.
        {0, typeid(Dev_ATAPIRecorder)},
        {6, typeid(Dev_ATAPIRecorder)},
        {7, typeid(Dev_ATAPIRecorder)},
        {8, typeid(Dev_ATAPIRecorder)},
        {10, typeid(Dev_ATAPIRecorder)},
        {74, typeid(Dev_ATAPIRecorder)},
        {250, typeid(Dev_ATAPIRecorder)},
    };
    for (const auto& [device, type] : cases) {
        const auto ctx = create(device);
        // Stops at the first number without a context, since the next lines dereference it.
        ASSERT_TRUE(ctx) << device;
        // typeid on the dereferenced pointer gives the class of the object itself, so a class
        // derived from the expected one fails too.
        EXPECT_EQ(std::type_index(typeid(*ctx->device)), type) << device;
        // The context keeps the number without its fraction: 21.7 becomes 21. A number that falls
        // back to the ATAPI recorder still keeps its own value, so 250 stays 250.
        EXPECT_EQ(ctx->modelNumber, static_cast<int32_t>(device));
    }
    // The driver can outweigh the model number: 21 gives Dev_ATAPIRecorder under the MMC writer
    // driver but a bare ScsiDevice under the plain one.
    const auto plain = create(21, kPlainDriver);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::type_index(typeid(*plain->device)), std::type_index(typeid(ScsiDevice)));
}

TEST_F(DeviceFactoryTest, NothingWithoutADeviceNumberOrADrive) {
    EXPECT_FALSE(create(-1));
    // Conversion to an integer cuts towards zero, so -1.5 becomes -1, the value for no device;
    // rounding down would give -2.
    EXPECT_FALSE(create(-1.5f)) << "truncated to -1";
    // A bag without the Device property and no bag at all are both refused, in the same way as -1.
    auto empty = vorx::Ref<vorx::IProperties>::adopt(CreatePropertyBag());
    EXPECT_FALSE(createDevice(kMmcWriterDriver, m_host, 0, m_engine.get(), empty.get()));
    EXPECT_FALSE(createDevice(kMmcWriterDriver, m_host, 0, m_engine.get(), nullptr));
    // The number 21 is valid here, so the refusal comes from the target alone.
    EXPECT_FALSE(createDevice(kMmcWriterDriver, m_host, 1, m_engine.get(), configuration(21).get()))
        << "no drive at target 1";
}

TEST_F(DeviceFactoryTest, ContextSharesBuffersTakesTimeoutsAndReportsToTheManagersSink) {
    auto bag = configuration(21);
    // Zero in an integer property turns the flag off, as the check on exactReadBufferSize shows.
    bag->Set("ExactReadBufferSize", 0, vorx::kPropertyInt32);
    // The prefix is in lower case and names DVD+R, yet the value is looked for in store 9, which
    // takes it over from DVD+R; the name kept there is ".Speed", with its dot.
    bag->Set("dvd+r.Speed", 4, vorx::kPropertyUInt32);
    const auto ctx = createDevice(kMmcWriterDriver, m_host, 0, m_engine.get(), bag.get());
    ASSERT_TRUE(ctx);
    EXPECT_FALSE(ctx->exactReadBufferSize);
    uint32_t speed = 0;
    EXPECT_TRUE(ctx->mediumStores[9]->GetUInt32(".Speed", &speed)) << "inherited from DVD+R";
    // The device and its read view must hand out the same transfer and sense buffers, or data and
    // sense fetched through one would be missed by code that looks at the other.
    EXPECT_EQ(ctx->readView->transferBuffer(), ctx->device->transferBuffer());
    EXPECT_EQ(ctx->readView->senseBuffer(), ctx->device->senseBuffer());
    EXPECT_EQ(getTransferBuffer(*ctx), ctx->device->transferBuffer());
    // Timeouts go by opcode and must agree between both views: 0x46 gets 5, while the write
    // command 0x2A gets 240.
    EXPECT_EQ(ctx->device->getTimeout(0x46), 5u);
    EXPECT_EQ(ctx->readView->getTimeout(0x46), 5u);
    EXPECT_EQ(ctx->device->getTimeout(0x2A), 240u);
    EXPECT_EQ(ctx->descriptor, &kMmcWriterDriver);
    // A medium points back to its context and to the property store of its own disc type, so both
    // have to stay in place while the medium is in use.
    for (int type = 0; type < kDiscTypeCount; ++type) {
        EXPECT_EQ(ctx->media[type].table, kMmcWriterDriver.mediumTables[type]);
        EXPECT_EQ(ctx->media[type].context, ctx.get());
        EXPECT_EQ(ctx->media[type].properties, ctx->mediumStores[type].get());
    }

    // Drops what creating the context may have reported, so that the first message below comes
    // from the failing command.
    m_sink->clear();
    // Has the drive answer opcode 0x1B with sense 5/24/00, an illegal request for an invalid field
    // in the command block.
    m_fake.addFault({0x1B, 1, 1, FakeFault::sense, 0x05, 0x24, 0x00});
    const uint8_t cdb[6] = {0x1B};
    EXPECT_FALSE(executeCommand(*ctx, 6, cdb, 0, mmcNoData));
    ASSERT_FALSE(m_sink->messages().empty());
    // Id 59 is the entry whose table text is "plainmessage".
    EXPECT_EQ(m_sink->messages()[0].id, 59);
}

TEST_F(DeviceFactoryTest, DeviceInformationOfTheFakeDrive) {
    const auto ctx = create(21, kMmcDvdDriver);
    ASSERT_TRUE(ctx);
    DeviceInformation info;
    ASSERT_TRUE(getDeviceInfo(*ctx, info));
    EXPECT_EQ(info.peripheralType, 5);
    EXPECT_EQ(info.vendor, "TARNWELL");
    // The product keeps its padding: 11 characters and 5 blanks fill the 16-byte INQUIRY field.
    // The joined form below is therefore 8 + 16 = 24 characters long.
    EXPECT_EQ(info.product, "FAKE WRITER     ");
    EXPECT_EQ(info.revision, "1.00");
    EXPECT_EQ(info.vendorProduct, "TARNWELLFAKE WRITER     ");
    EXPECT_EQ(info.adapter, m_host);
    EXPECT_EQ(info.target, 0);
    // Driver name, then the name of model 21, then blanks up to 31 characters: 11 + 13 + 7.
    EXPECT_EQ(info.displayName, "MMC-DVD-+RWATAPIRECORDER       ");
    // rfind with start position 0 can match only at the beginning, so this is a starts-with test.
    EXPECT_EQ(info.driveLetter.rfind("attached", 0), 0u) << info.driveLetter;
    EXPECT_EQ(info.adapterName, "tarnwell");
    EXPECT_EQ(info.maxTransfer, 310000u);

    // Opcode 0x12 is INQUIRY. The call succeeded just before, so its failure now shows that the
    // drive is asked again each time and no earlier answer is used.
    m_fake.addFault({0x12, 1, 1, FakeFault::sense, 0x04, 0x44, 0x00});
    EXPECT_FALSE(getDeviceInfo(*ctx, info));
}

}  // namespace
