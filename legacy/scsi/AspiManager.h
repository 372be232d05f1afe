#pragma once
// The drive layer's host adapter list and its "manager library": in place of an ASPI manager
// the drives come from the SCSI bus of platform/scsi (SG_IO on /dev/srN, and drives attached
// by tests), with adapter numbers = SCSI host numbers and targets = SCSI target numbers.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scsi/Clock.h"
#include "platform/scsi/ScsiBus.h"

class ISCSIDeviceChannel;

// One host adapter. Owned by the manager's list; channels made from it belong to the caller.
class IHostAdapter {
public:
    virtual ~IHostAdapter() = default;
    virtual bool isInvalid() const = 0;
    virtual const std::string& getName() const = 0;
    virtual uint32_t getMaxTransfer() const = 0;
    virtual uint32_t getTargetCount() const = 0;
    // A channel to the target, LUN 0.
    virtual std::unique_ptr<ISCSIDeviceChannel> createChannel(int16_t target) = 0;
};

// The process-wide host adapter list (created on first use). Initialised from one thread
// before drives are used; no lock of its own.
class AspiManager {
public:
    // Support word of a manager that cannot be bound.
    static constexpr uint32_t kNoManager = 227;

    static AspiManager& instance();

    // Binds the bus (the system's, unless useBus chose another); true when one is bound.
    bool loadLibrary();
    // Forgets the bus; safe when none is bound.
    void unloadLibrary();
    // Tests and the fake drives: the bus to bind instead of the system's (borrowed).
    void useBus(platform::scsi::CScsiBus* bus);
    platform::scsi::CScsiBus* bus() const { return bus_; }

    // Rebuilds the adapter list: the extended search lists the drives again. False with the
    // reason in the error text when no bus can be bound.
    bool initialise(bool extendedSearch);
    int16_t getAdapterCount() const { return static_cast<int16_t>(adapters_.size()); }
    uint32_t getSupportWord() const { return support_; }
    const std::string& getErrorText() const { return errorText_; }
    void setErrorText(std::string text) { errorText_ = std::move(text); }
    // False for an index outside the list or an invalid adapter; the identifier gets at most 16
    // characters.
    bool getAdapterInfo(int16_t index, uint32_t* targetCount, uint32_t* maxTransfer,
                        std::string* identifier) const;
    IHostAdapter* adapter(int16_t index) const;
    void clearAdapters() { adapters_.clear(); }

    // The clock of the layer's pauses (the busy repetition); tests give a virtual one.
    platform::scsi::IClock& clock() const { return *clock_; }
    void setClock(platform::scsi::IClock& clock) { clock_ = &clock; }

private:
    AspiManager() = default;

    platform::scsi::CScsiBus* chosenBus_ = nullptr;
    platform::scsi::CScsiBus* bus_ = nullptr;
    platform::scsi::IClock* clock_ = &platform::scsi::systemClock();
    uint32_t support_ = 0;
    std::string errorText_;
    std::vector<std::unique_ptr<IHostAdapter>> adapters_;
};

// A host adapter of the bus.
class CAspiHostAdapter : public IHostAdapter {
public:
    CAspiHostAdapter(int16_t index, int16_t number);
    bool isInvalid() const override { return invalid_; }
    const std::string& getName() const override { return identifier_; }
    uint32_t getMaxTransfer() const override { return maxTransfer_; }
    uint32_t getTargetCount() const override { return targetCount_; }
    std::unique_ptr<ISCSIDeviceChannel> createChannel(int16_t target) override;

private:
    int16_t index_;
    int16_t number_;
    bool invalid_ = true;
    std::string identifier_;
    uint32_t maxTransfer_ = 0;
    uint32_t targetCount_ = 0;
};
