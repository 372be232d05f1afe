#include "legacy/scsi/AspiChannel.h"

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "legacy/scsi/AspiManager.h"
#include "platform/scsi/CommandTimeouts.h"

using platform::scsi::ScsiDirection;
using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;

namespace {

constexpr uint32_t kReturnDone = 1;
constexpr uint32_t kReturnError = 4;
constexpr uint32_t kReturnBusy = 229;

std::string format(const char* pattern, long value) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

CAspiChannel::CAspiChannel(int16_t adapter, int16_t index, int16_t target, int16_t lun)
    : adapter_(adapter), index_(index), target_(target), lun_(lun) {}

CAspiChannel::~CAspiChannel() = default;

bool CAspiChannel::open() {
    if (transport_) {
        return true;
    }
    platform::scsi::CScsiBus* bus = AspiManager::instance().bus();
    if (bus == nullptr || lun_ != 0) {
        return false;
    }
    transport_ = bus->open(adapter_, target_, openProblem_);
    return transport_ != nullptr;
}

bool CAspiChannel::lockDrive(bool lock, std::string& problem) {
    if (!open()) {
        problem = openProblem_;
        return false;
    }
    return transport_->lockExclusive(lock, problem);
}

int CAspiChannel::getDeviceType() {
    platform::scsi::CScsiBus* bus = AspiManager::instance().bus();
    if (bus == nullptr || lun_ != 0 || bus->driveAt(adapter_, target_) == nullptr) {
        errorText_ = format("No Device at %i", target_);
        return -2;
    }
    if (!open()) {
        errorText_ = openProblem_;
        return -1;
    }
    errorText_.clear();
    return 5;  // every drive of the bus is a CD/DVD device
}

void CAspiChannel::getSense(uint8_t* sense32) const {
    std::copy(sense_.begin(), sense_.end(), sense32);
}

bool CAspiChannel::makeRequest(int group, uint8_t flags, uint32_t dataLength, uint8_t* buffer,
                               const uint8_t* cdb, uint32_t timeoutSeconds, ScsiRequest& request) {
    static constexpr uint8_t kLengths[] = {6, 10, 12};
    if (group < 0 || group > 2) {
        errorText_ = format("SCSI I/O: Wrong GroupCode (%d)\n", group);
        lastReturn_ = kReturnError;
        return false;
    }
    if (dataLength > platform::scsi::kMaxTransferLength || (dataLength > 0 && buffer == nullptr)) {
        errorText_ = format("SCSI I/O: Buffer to big (%li)\n", static_cast<long>(dataLength));
        lastReturn_ = 230;
        return false;
    }
    if (!open()) {
        errorText_ = openProblem_.empty() ? format("No Device at %i", target_) : openProblem_;
        lastReturn_ = kReturnError;
        return false;
    }
    request = ScsiRequest{};
    request.cdbLength = kLengths[group];
    std::copy(cdb, cdb + request.cdbLength, request.cdb.begin());
    request.direction = (flags & kAspiDataIn) != 0    ? ScsiDirection::fromDevice
                        : (flags & kAspiDataOut) != 0 ? ScsiDirection::toDevice
                                                      : ScsiDirection::none;
    if (request.direction != ScsiDirection::none) {
        request.data = std::span<uint8_t>(buffer, dataLength);
    }
    request.timeout = timeoutSeconds > 0 ? std::chrono::seconds(timeoutSeconds)
                                         : platform::scsi::defaultCommandTimeout(request.opcode());
    return true;
}

bool CAspiChannel::finish(const ScsiResult& result, bool ok) {
    sense_ = result.sense;
    osError_ = result.osError;
    if (ok) {
        errorText_.clear();
        lastReturn_ = kReturnDone;
        return true;
    }
    lastReturn_ = kReturnError;
    if (result.status == platform::scsi::kStatusBusy) {
        errorText_ = "SCSI I/O: Aspi is busy\n";
        lastReturn_ = kReturnBusy;
    } else if (result.osError == ETIMEDOUT) {
        errorText_ = "SCSI I/O: Timeout\n";
    } else if (result.osError != 0) {
        errorText_ = format("OS Error:(%d) ", result.osError) + result.errorText + "\n";
    } else {
        errorText_ = "SCSI I/O: Error\n";
    }
    return false;
}

bool CAspiChannel::execute(int group, uint8_t flags, uint32_t dataLength, uint8_t* buffer,
                           const uint8_t* cdb, uint32_t timeoutSeconds) {
    ScsiRequest request;
    if (!makeRequest(group, flags, dataLength, buffer, cdb, timeoutSeconds, request)) {
        return false;
    }
    ScsiResult result;
    bool ok = transport_->execute(request, result);
    // A busy drive is asked again after a pause, but not for ever.
    for (int retry = 0; !ok && result.status == platform::scsi::kStatusBusy &&
                        result.osError == 0 && retry < kBusyRetries;
         ++retry) {
        AspiManager::instance().clock().sleepFor(std::chrono::milliseconds(kBusyPauseMs));
        ok = transport_->execute(request, result);
    }
    return finish(result, ok);
}

bool CAspiChannel::executeNoWait(int group, uint8_t flags, uint32_t dataLength, uint8_t* buffer,
                                 const uint8_t* cdb, uint32_t timeoutSeconds) {
    ScsiRequest request;
    if (!makeRequest(group, flags, dataLength, buffer, cdb, timeoutSeconds, request)) {
        return false;
    }
    if (hasPosted_ && posted_->poll() == platform::scsi::CPostedCommand::pending) {
        // The earlier command ends before this one starts (post waits for it).
        errorText_ = "Command pending...";
    }
    if (!posted_) {
        posted_ = std::make_unique<platform::scsi::CPostedCommand>(*transport_);
    }
    posted_->post(request);
    hasPosted_ = true;
    return true;
}

int CAspiChannel::pollCommand() {
    if (!hasPosted_) {
        return 0;
    }
    const auto state = posted_->poll();
    if (state == platform::scsi::CPostedCommand::pending) {
        return 1;
    }
    hasPosted_ = false;
    return finish(posted_->result(), state == platform::scsi::CPostedCommand::done) ? 0 : -1;
}

int CAspiChannel::abort() {
    if (hasPosted_) {
        posted_->wait();
    }
    return 1;
}

int CAspiChannel::reset() {
    return abort();
}

std::unique_ptr<ISCSIDeviceChannel> CAspiChannel::clone() const {
    return std::make_unique<CAspiChannel>(adapter_, index_, target_, lun_);
}
