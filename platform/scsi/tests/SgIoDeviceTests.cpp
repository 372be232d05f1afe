/*
 * Checks how the SG device turns refused opens, refused commands and sense data into error numbers
 * and texts, without real hardware. Most tests set fields of a scripted system, hand it to
 * CSgIoDevice and compare what the device reports. The script is read anew at each open and
 * command, so a test can change the outcome between two steps on the same device. The text builder
 * describeOsError is also called directly for the group names.
 */
#include <fcntl.h>
#include <scsi/sg.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/scsi/OsErrorText.h"
#include "platform/scsi/SgIoDevice.h"

namespace platform::scsi {
namespace {

// Stands in for the system: refuses open or the command with a chosen errno, or answers the
// command with a chosen status and sense.
class CScriptedSystem : public ISgIoSystem {
public:
    // Zero means success for all four error fields; any other value is the errno of the failing
    // call.
    int openError = 0;
    int readWriteOpenError = 0;
    int exclusiveOpenError = 0;
    int commandError = 0;
    unsigned char status = 0;
    std::string sense;
    int opens = 0;
    // Flags of the latest open, failed ones included; the lock test reads O_EXCL from them.
    int lastFlags = 0;

    int openDevice(const char*, int flags) override {
        ++opens;
        lastFlags = flags;
        // An exclusive open prefers its own error, and a read-write error overrides both. With
        // readWriteOpenError = EACCES and the rest 0, O_RDWR fails while O_RDONLY succeeds.
        int error =
            (flags & O_EXCL) != 0 && exclusiveOpenError != 0 ? exclusiveOpenError : openError;
        // The access mode is a field of the flags and O_RDONLY is 0, so it has to be masked and
        // compared, not tested as a single bit.
        if ((flags & O_ACCMODE) == O_RDWR && readWriteOpenError != 0) {
            error = readWriteOpenError;
        }
        if (error != 0) {
            errno = error;
            return -1;
        }
        // A real descriptor, so that closing it cannot hit an unrelated file of the test process.
        return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    // Follows the ioctl convention: -1 with errno when the system refuses the command, but 0 when
    // the drive itself reports an error, which then shows in the header alone.
    int sendCommand(int, sg_io_hdr& header) override {
        if (commandError != 0) {
            errno = commandError;
            return -1;
        }
        header.status = status;
        // The masked form is the status shifted right by one bit: 0x02 becomes 0x01.
        header.masked_status = status >> 1;
        // The scripted sense must fit the buffer behind sbp. Bytes past its end are left as the
        // device prepared them, which the last test relies on.
        if (!sense.empty()) {
            std::memcpy(header.sbp, sense.data(), sense.size());
            header.sb_len_wr = static_cast<unsigned char>(sense.size());
            header.driver_status = 0x08;
        }
        header.resid = 0;
        return 0;
    }
};

TEST(SgIoDevice, RefusalsOfTheSystemBecomeTheirTexts) {
    struct Case {
        int error;
        bool onCommand;
        const char* mustContain;
    };
    // EBUSY is listed twice because opening and sending a command are separate paths to a text.
    // The EIO row expects the error number itself in the text.
    const Case cases[] = {
        {EACCES, false, "log out and log in again"},
        {EBUSY, false, "Another program holds the drive /dev/sr7"},
        {ENOMEDIUM, false, "no disc in the drive /dev/sr7"},
        {ENOENT, false, "is not there"},
        {EPERM, true, "CAP_SYS_RAWIO"},
        {EBUSY, true, "Another program holds the drive"},
        {EIO, true, "(5)"},
    };
    for (const Case& c : cases) {
        CScriptedSystem system;
        CSgIoDevice device("/dev/sr7", system);
        std::string text;
        int error = 0;
        // The open must succeed before a command can be refused. Command errors are then read from
        // the result, open errors from the device.
        if (c.onCommand) {
            system.commandError = c.error;
            ASSERT_TRUE(device.open());
            ScsiResult result;
            EXPECT_FALSE(device.execute(ScsiRequest::make({0x00, 0, 0, 0, 0, 0}), result));
            text = result.errorText;
            error = result.osError;
        } else {
            system.openError = c.error;
            EXPECT_FALSE(device.open());
            text = device.lastErrorText();
            error = device.lastOsError();
        }
        EXPECT_EQ(error, c.error) << text;
        EXPECT_NE(text.find(c.mustContain), std::string::npos) << c.error << ": " << text;
    }
}

// Without write access the drive is opened read-only; a command the kernel then refuses names
// the group, not the capability.
TEST(SgIoDevice, ReadOnlyFallbackExplainsRefusedCommandsByTheGroup) {
    CScriptedSystem system;
    // Just the read-write open is refused, so open() can succeed only by a further attempt with
    // read-only access.
    system.readWriteOpenError = EACCES;
    CSgIoDevice device("/dev/sr3", system);
    ASSERT_TRUE(device.open());
    EXPECT_TRUE(device.isReadOnly());
    // The same EPERM on a drive opened read-write yields the CAP_SYS_RAWIO text in the table
    // above.
    system.commandError = EPERM;
    ScsiResult result;
    EXPECT_FALSE(device.execute(ScsiRequest::make({0x2A, 0, 0, 0, 0, 0, 0, 0, 0, 0}), result));
    EXPECT_EQ(result.osError, EPERM);
    EXPECT_NE(result.errorText.find("log out and log in again"), std::string::npos)
        << result.errorText;
}

TEST(SgIoDevice, PermissionTextNamesTheGroupOwningTheDevice) {
    // The last argument is the owning group; left out, the text falls back to "cdrom".
    EXPECT_NE(describeOsError(EACCES, "/dev/sr0", OsErrorContext::open, "optical")
                  .find("group \"optical\""),
              std::string::npos);
    EXPECT_NE(describeOsError(EACCES, "/dev/sr0", OsErrorContext::open).find("group \"cdrom\""),
              std::string::npos);
    // EPERM names the capability only where a command was refused.
    EXPECT_EQ(describeOsError(EPERM, "/dev/sr0", OsErrorContext::open).find("CAP_SYS_RAWIO"),
              std::string::npos);
}

TEST(SgIoDevice, LockReopensExclusivelyAndKeepsTheDriveWhenRefused) {
    CScriptedSystem system;
    CSgIoDevice device("/dev/sr0", system);
    ASSERT_TRUE(device.open());
    // The flags of the latest open trace the cycle: shared after open(), exclusive after lock(),
    // shared again after unlock(), so unlocking reopens the device too.
    EXPECT_EQ(system.lastFlags & O_EXCL, 0);
    EXPECT_TRUE(device.lock());
    EXPECT_NE(system.lastFlags & O_EXCL, 0);
    EXPECT_TRUE(device.isLocked());
    ASSERT_TRUE(device.unlock());
    EXPECT_EQ(system.lastFlags & O_EXCL, 0);

    system.exclusiveOpenError = EBUSY;
    EXPECT_FALSE(device.lock());
    EXPECT_EQ(device.lastOsError(), EBUSY);
    EXPECT_NE(device.lastErrorText().find("Another program"), std::string::npos);
    EXPECT_TRUE(device.isOpen()) << "a refused lock leaves the drive usable";

    // Through the transport interface the refusal's text is the reason.
    std::string problem;
    IScsiTransport& transport = device;
    EXPECT_FALSE(transport.lockExclusive(true, problem));
    EXPECT_NE(problem.find("Another program"), std::string::npos);
    system.exclusiveOpenError = 0;
    // The string still holds the previous refusal, so a successful call has to clear it.
    EXPECT_TRUE(transport.lockExclusive(true, problem));
    EXPECT_TRUE(problem.empty());
    EXPECT_TRUE(transport.lockExclusive(false, problem));
    EXPECT_FALSE(device.isLocked());
}

TEST(SgIoDevice, CheckConditionCarriesTheSenseAndBadRequestsNeverReachTheDrive) {
    CScriptedSystem system;
    CSgIoDevice device("/dev/sr0", system);
    ScsiResult result;
    EXPECT_FALSE(device.execute(ScsiRequest::make({0, 0, 0, 0, 0, 0}), result));
    EXPECT_EQ(result.errorText, "Not allocated");

    ASSERT_TRUE(device.open());
    system.status = kStatusCheckCondition;
    // The length is given because the data holds zero bytes; without it the string would end after
    // the first byte. The low half of byte 2 is the sense key (0x02), and byte 12 is the
    // additional code (0x3A).
    system.sense = std::string("\x70\x00\x02\x00\x00\x00\x00\x0a\x00\x00\x00\x00\x3a\x00", 14);
    EXPECT_FALSE(device.execute(ScsiRequest::make({0, 0, 0, 0, 0, 0}), result));
    EXPECT_EQ(result.senseKey(), 0x02);
    EXPECT_EQ(result.asc(), 0x3A);
    EXPECT_EQ(result.sense[20], 0) << "sense the kernel did not write stays zero";

    // Eight bytes is no accepted command length, unlike the 6 and 10 used elsewhere here. The
    // script still answers with a check condition, so the text proves that the request was stopped
    // earlier.
    EXPECT_FALSE(device.execute(ScsiRequest::make({0, 0, 0, 0, 0, 0, 0, 0}), result));
    EXPECT_EQ(result.errorText, "Wrong SCSI-Command");
    // One byte over the limit is the smallest transfer that must be refused.
    std::vector<std::uint8_t> huge(kMaxTransferLength + 1);
    EXPECT_FALSE(device.execute(
        ScsiRequest::make({0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0}, ScsiDirection::fromDevice, huge),
        result));
}

}  // namespace
}  // namespace platform::scsi
