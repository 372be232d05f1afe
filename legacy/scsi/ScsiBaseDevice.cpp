/*
 * Opens a drive over a transport handle, identifies its model and runs its SCSI commands. Open
 * creates the handle, then Inquiry fills the data that IdentifyModel reads. ExecCommand hands over
 * to ExecCommandAt, which checks the command, runs it on the transfer buffer and turns a failure
 * into sense bytes and a text. SetNoWait diverts the next command to ExecCommandNoWait, which only
 * starts it; PollCommand then fetches the outcome. Buffers, status and error text are shared by
 * the commands, so results must be read before the next one is sent.
 */
#include "legacy/scsi/ScsiBaseDevice.h"

#include <cstdio>
#include <cstring>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/ProfileFile.h"
#include "legacy/scsi/ScsiManager.h"
#include "legacy/writer/DriverTrace.h"

namespace {

// Indexed by the low four bits of a sense byte, so it needs all sixteen entries.
constexpr const char* kSenseKeyTexts[16] = {
    "No Sense",       "Recovered Error", "Not Ready",      "Medium Error",
    "Hardware Error", "Illegal Request", "Unit Attention", "Data Protect",
    "Blank Check",    "Device Busy",     "Copy Aborted",   "Aborted Command",
    "Equal",          "Volume Overflow", "Miscompare",     "Unknown Error"};

// Additional sense codes after which a command is worth sending again.
bool isPassingCondition(uint8_t asc, uint8_t ascq) {
    switch (asc) {
        case 0x04:
            // 04h is "not ready"; only the qualifiers for a drive becoming ready or busy with an
            // operation pass. 04/02, for example, is not repeated.
            return ascq == 0x01 || (ascq >= 0x04 && ascq <= 0x09);
        case 0x21:
            return ascq == 0x00 || ascq == 0x02;
        case 0x24:
        case 0x28:
            return ascq == 0x00;
        default:
            return false;
    }
}

}  // namespace

ScsiBaseDevice::ScsiBaseDevice(ScsiManager& manager)
    : deviceList_(manager.isDriveLogging()),
      ownSense_(new uint8_t[kSenseSize]()),
      manager_(manager),
      ownTransfer_(new uint8_t[kTransferBufferSize]()) {
    // The rest of the class works through these two plain pointers, so that a borrowed buffer can
    // take the place of an owned one.
    sense_ = ownSense_.get();
    transfer_ = ownTransfer_.get();
    timeouts_.fill(kDefaultTimeout);
}

ScsiBaseDevice::~ScsiBaseDevice() {
    open_ = false;
    // The channel waits for a command still running, which may write into the transfer
    // buffer: it goes before the buffers.
    handle_.reset();
}

bool ScsiBaseDevice::Open(int16_t adapterIndex, int16_t target) {
    handle_ = std::make_unique<AspiCmd>(adapterIndex, target);
    const int type = handle_->getDeviceType();
    // This case leaves the error text empty, whereas -1 passes on the transport's own reason.
    if (type == -2) {
        errorText_.clear();
        return false;
    }
    if (type == -1) {
        char text[kMaxErrorText + 1];
        std::snprintf(text, sizeof text, "DeviceType failed:%s",
                      handle_->getLastErrorText().c_str());
        errorText_ = text;
        return false;
    }
    adapterIndex_ = adapterIndex;
    target_ = target;
    // Sets the device type in the low five bits and keeps the upper three. A successful Inquiry
    // below replaces the whole byte with the drive's answer.
    inquiry_[0] = static_cast<uint8_t>((inquiry_[0] & 0xE0) | (type & 0x1F));
    open_ = true;
    if (!Inquiry()) {
        return false;
    }
    // Must come after Inquiry, because the model is looked up from the inquiry bytes.
    modelId_ = IdentifyModel();
    return true;
}

int ScsiBaseDevice::IdentifyModel() {
    IdentifyOptions options;
    options.writeDeviceList = deviceList_;
    options.deviceListFolder = deviceListFolder();
    // An override set through setModelOverride goes before the one from the registry.
    options.override = override_ ? override_ : registryDeviceOverride();
    // The leading colons reach the free function; without them the name would mean this method.
    return ::IdentifyModel(inquiry_.data(), options);
}

std::string ScsiBaseDevice::getLastErrorText() {
    return errorText_;
}

const std::string& ScsiBaseDevice::fileName() const {
    return name_;
}

void ScsiBaseDevice::setErrorText(const std::string& text) {
    errorText_ = text.substr(0, kMaxErrorText);
}

void ScsiBaseDevice::SetNoWait() {
    // Holds for one command: ExecCommandNoWait clears it again.
    noWait_ = true;
}

bool ScsiBaseDevice::checkCommand(int cdbLength, int& group) {
    if (!handle_) {
        errorText_ = "Not allocated";
        status_ = -1;
        return false;
    }
    // Cleared so that a failure which brings no sense data does not show the bytes of an earlier
    // command.
    std::memset(sense_, 0, kSenseSize);
    switch (cdbLength) {
        case 6:
            group = 0;
            return true;
        case 10:
            group = 1;
            return true;
        case 12:
            group = 2;
            return true;
        default:
            errorText_ = "Wrong SCSI-Command";
            status_ = -1;
            return false;
    }
}

uint8_t ScsiBaseDevice::flagsOf(int direction) const {
    // Any other direction value counts as a command without data.
    return direction == scsiDataIn ? kAspiDataIn : direction == scsiDataOut ? kAspiDataOut : 0;
}

void ScsiBaseDevice::setFailureText() {
    status_ = -1;
    // The sense bytes must be fetched before the text is built from them: byte 2 holds the sense
    // key, bytes 12 and 13 the additional code and qualifier. A WRITE(10) refused with 5/21/02 and
    // no OS error reads "Illegal Request! (OSERR:0) (support info: 2a, 21, 02 )".
    handle_->getSense(sense_);
    handle_->getOsError(&osError_);
    char text[kMaxErrorText + 1];
    std::snprintf(text, sizeof text, "%s! (OSERR:%x) (support info: %02x, %02x, %02x )",
                  senseKeyText(sense_[2]), static_cast<unsigned>(osError_), lastOpcode_, sense_[12],
                  sense_[13]);
    errorText_ = text;
}

int ScsiBaseDevice::ExecCommand(int cdbLength, const uint8_t* cdb, uint32_t dataLength,
                                int direction) {
    return ExecCommandAt(0, cdbLength, cdb, dataLength, direction);
}

int ScsiBaseDevice::ExecCommandAt(uint32_t offset, int cdbLength, const uint8_t* cdb,
                                  uint32_t dataLength, int direction) {
    // Recorded first, because setFailureText names this opcode.
    lastOpcode_ = cdb[0];
    if (noWait_) {
        return ExecCommandNoWait(cdbLength, cdb, dataLength, direction);
    }
    int group = 0;
    if (!checkCommand(cdbLength, group)) {
        return -1;
    }
    // Written as a subtraction because offset + dataLength could wrap around in 32 bits; the first
    // test keeps the difference from going below zero. At offset 300000, up to 10000 bytes pass.
    if (offset > kTransferBufferSize || dataLength > kTransferBufferSize - offset) {
        errorText_ = "Transfer larger than the transfer buffer";
        status_ = -1;
        return -1;
    }
    transferLength_ = dataLength;
    status_ = 0;
    osError_ = 0;
    if (handle_->execute(group, flagsOf(direction), dataLength, transfer_ + offset, cdb,
                         timeouts_[cdb[0]])) {
        return 0;
    }
    setFailureText();
    traceMessage("%s", errorText_.c_str());
    return -1;
}

int ScsiBaseDevice::ExecCommandNoWait(int cdbLength, const uint8_t* cdb, uint32_t dataLength,
                                      int direction) {
    // Cleared before the checks, so a command that is refused uses up the request as well.
    noWait_ = false;
    lastOpcode_ = cdb[0];
    lastCdb_.fill(0);
    // Kept for PollCommand, which may report the failure long after the caller's bytes are gone.
    // The length is held between 0 and 12.
    std::memcpy(lastCdb_.data(), cdb, std::min<size_t>(std::max(cdbLength, 0), lastCdb_.size()));
    int group = 0;
    if (!checkCommand(cdbLength, group)) {
        return -1;
    }
    transferLength_ = dataLength;
    status_ = 0;
    osError_ = 0;
    if (handle_->executeNoWait(group, flagsOf(direction), dataLength, transfer_, cdb,
                               timeouts_[cdb[0]])) {
        // 0 means only that the command was started; its data is not ready until PollCommand
        // returns 0.
        return 0;
    }
    setFailureText();
    return -1;
}

bool ScsiBaseDevice::lockExclusive(bool lock) {
    if (!handle_) {
        errorText_ = "Not allocated";
        return false;
    }
    // The reason goes into a local string, so a successful lock leaves the former error text
    // alone.
    std::string problem;
    if (handle_->lockDrive(lock, problem)) {
        return true;
    }
    errorText_ = problem;
    return false;
}

int ScsiBaseDevice::PollCommand() {
    if (!handle_) {
        errorText_ = "Not allocated";
        status_ = -1;
        return -1;
    }
    switch (handle_->pollCommand()) {
        case 0:
            status_ = 0;
            return 0;
        case 1:
            status_ = 0;
            return 1;
        case -1: {
            status_ = -1;
            handle_->getSense(sense_);
            handle_->getOsError(&osError_);
            char section[3];
            // The sense key as two hex digits names the section of the message file: key 5 looks
            // up "DEFAULT" in section "05". A missing entry leaves an empty line in the text.
            std::snprintf(section, sizeof section, "%02x", sense_[2] & 0x0F);
            const std::string looked = driveMessage(section, "DEFAULT");
            char text[kMaxErrorText + 1];
            // Takes the opcode from the saved command, since lastOpcode_ changes with each command
            // tried later.
            std::snprintf(text, sizeof text, "%s\n%s!\n%s\n(Support Info: %02x, %02x, %02x )",
                          handle_->getLastErrorText().c_str(), senseKeyText(sense_[2]),
                          looked.c_str(), lastCdb_[0], sense_[12], sense_[13]);
            errorText_ = text;
            return -1;
        }
        default:
            status_ = -1;
            errorText_ = "Unknown error";
            return -1;
    }
}

int ScsiBaseDevice::ExecCommandRetry(int cdbLength, const uint8_t* cdb, uint32_t dataLength,
                                     int direction) {
    platform::scsi::IClock& clock = AspiManager::instance().clock();
    const auto start = clock.now();
    // The opcode's time-out, in seconds, limits a single try and also the whole series. It is
    // checked after a try, so a last slow try can run past it.
    const auto limit = std::chrono::seconds(timeouts_[cdb[0]]);
    for (;;) {
        const int result = ExecCommand(cdbLength, cdb, dataLength, direction);
        // A failure without sense data has code 00/00 and is returned at once.
        if (result == 0 || !isPassingCondition(sense_[12], sense_[13]) ||
            clock.now() - start >= limit) {
            return result;
        }
        clock.sleepFor(std::chrono::milliseconds(kRetryPauseMs));
    }
}

bool ScsiBaseDevice::RezeroUnit() {
    const uint8_t cdb[6] = {0x01};
    return ExecCommand(6, cdb, 0, scsiNoData) == 0;
}

bool ScsiBaseDevice::Inquiry() {
    const uint8_t cdb[6] = {0x12, 0, 0, 0, kInquirySize, 0};
    if (ExecCommand(6, cdb, kInquirySize, scsiDataIn) != 0) {
        return false;
    }
    std::memcpy(inquiry_.data(), transfer_, kInquirySize);
    // Vendor and product fill bytes 8-31, so this zero ends the name after at most 24 characters.
    inquiry_[32] = 0;
    inquiry_[36] = 0;
    name_.assign(reinterpret_cast<const char*>(inquiry_.data() + 8));
    return true;
}

int ScsiBaseDevice::TestUnitReady() {
    const uint8_t cdb[6] = {0x00};
    return ExecCommand(6, cdb, 0, scsiNoData);
}

uint32_t ScsiBaseDevice::setTimeout(uint8_t opcode, uint32_t seconds) {
    // Returned so that a caller can put the former value back after one long command.
    const uint32_t former = timeouts_[opcode];
    timeouts_[opcode] = seconds;
    return former;
}

void ScsiBaseDevice::setAllTimeouts(uint32_t seconds) {
    timeouts_.fill(seconds);
}

void ScsiBaseDevice::setTransferBuffer(uint8_t* buffer) {
    // Frees the own buffer without copying its contents, so pointers taken from transferBuffer()
    // before are no longer valid. A command started without waiting must have finished, as it may
    // still write there.
    ownTransfer_.reset();
    transfer_ = buffer;
}

void ScsiBaseDevice::setSenseBuffer(uint8_t* buffer) {
    ownSense_.reset();
    sense_ = buffer;
}

void ScsiBaseDevice::setErrorTextFromFile(const char* key) {
    setErrorText(driveMessage("ERROR", key));
}

void ScsiBaseDevice::lbaToMsf(int32_t lba, uint8_t& m, uint8_t& s, uint8_t& f) {
    // Needs an address of -150 or more. Block 10000 is frame 10150, or 02:15:25, and msfToLba
    // turns that back into 10000.
    const int32_t frames = lba + 150;
    m = static_cast<uint8_t>(frames / 4500);
    s = static_cast<uint8_t>(frames % 4500 / 75);
    f = static_cast<uint8_t>(frames % 4500 % 75);
}

int32_t ScsiBaseDevice::msfToLba(uint8_t m, uint8_t s, uint8_t f) {
    return m * 4500 + s * 75 + f - 150;
}

int32_t ScsiBaseDevice::bcdMsfToLba(uint8_t m, uint8_t s, uint8_t f) {
    return bcdToInt(m) * 4500 + bcdToInt(s) * 75 + bcdToInt(f) - 150;
}

int ScsiBaseDevice::bcdToInt(uint8_t value) {
    // The digits are not checked: 0x74 gives 74, but 0xAA, the lead-out's track number, gives 110.
    return (value >> 4) * 10 + (value & 0x0F);
}

uint8_t ScsiBaseDevice::intToBcd(int value) {
    // Correct for 0 to 99: 74 becomes 7 * 16 + 4 = 0x74.
    return static_cast<uint8_t>(value / 10 * 16 + value % 10);
}

void ScsiBaseDevice::sleepSeconds(int seconds) {
    AspiManager::instance().clock().sleepFor(std::chrono::seconds(seconds));
}

std::string ScsiBaseDevice::driveMessage(const char* section, const char* key) {
    ProfileFile profile;
    profile.buildPath("MSG\\SCSI.MSG");
    return profile.readString(section, key);
}

const char* ScsiBaseDevice::senseKeyText(uint8_t senseKey) {
    return kSenseKeyTexts[senseKey & 0x0F];
}
