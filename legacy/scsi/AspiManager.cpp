#include "legacy/scsi/AspiManager.h"

#include <algorithm>
#include <cctype>

#include "legacy/scsi/AspiChannel.h"
#include "legacy/scsi/DriveHelpers.h"

namespace {

// Every adapter is trusted with this much per command at least.
constexpr uint32_t kMinTransfer = 32000;

}  // namespace

AspiManager& AspiManager::instance() {
    static AspiManager manager;
    return manager;
}

bool AspiManager::loadLibrary() {
    if (bus_ == nullptr) {
        bus_ = chosenBus_ != nullptr ? chosenBus_ : &platform::scsi::CScsiBus::system();
    }
    return bus_ != nullptr;
}

void AspiManager::unloadLibrary() {
    bus_ = nullptr;
}

void AspiManager::useBus(platform::scsi::CScsiBus* bus) {
    chosenBus_ = bus;
    bus_ = nullptr;
}

bool AspiManager::initialise(bool extendedSearch) {
    support_ = 0;
    adapters_.clear();
    if (!loadLibrary()) {
        errorText_ = "WNASPI32.DLL not found";
        support_ = kNoManager;
        return false;
    }
    if (extendedSearch) {
        bus_->rescan();
    }
    const int count = std::min(bus_->adapterCount(), 255);
    support_ = 0x0100u | static_cast<uint32_t>(count);
    for (int i = 0; i < count; ++i) {
        adapters_.push_back(
            std::make_unique<CAspiHostAdapter>(static_cast<int16_t>(i), static_cast<int16_t>(i)));
    }
    return true;
}

bool AspiManager::getAdapterInfo(int16_t index, uint32_t* targetCount, uint32_t* maxTransfer,
                                 std::string* identifier) const {
    const IHostAdapter* host = adapter(index);
    if (host == nullptr || host->isInvalid()) {
        return false;
    }
    if (targetCount != nullptr) {
        *targetCount = host->getTargetCount();
    }
    if (maxTransfer != nullptr) {
        *maxTransfer = host->getMaxTransfer();
    }
    if (identifier != nullptr) {
        *identifier = host->getName().substr(0, 16);
    }
    return true;
}

IHostAdapter* AspiManager::adapter(int16_t index) const {
    if (index < 0 || index >= getAdapterCount()) {
        return nullptr;
    }
    return adapters_[static_cast<size_t>(index)].get();
}

CAspiHostAdapter::CAspiHostAdapter(int16_t index, int16_t number) : index_(index), number_(number) {
    platform::scsi::CScsiBus* bus = AspiManager::instance().bus();
    platform::scsi::HostAdapterFacts facts;
    if (bus == nullptr || !bus->adapterFacts(number, facts)) {
        return;
    }
    invalid_ = false;
    identifier_ = facts.identifier.substr(0, 16);
    maxTransfer_ = std::max(static_cast<uint32_t>(facts.maxTransfer), kMinTransfer);
    targetCount_ = static_cast<uint32_t>(facts.targetCount);
    std::string lower = identifier_;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.rfind("epst", 0) == 0) {
        setSmallTransferAdapter(1);
    }
}

std::unique_ptr<ISCSIDeviceChannel> CAspiHostAdapter::createChannel(int16_t target) {
    return std::make_unique<CAspiChannel>(number_, index_, target, 0);
}
