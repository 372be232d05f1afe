#pragma once
// The writer's own filter provider: which write options the drive given to the writer and the
// disc in it allow, and which values they take by default.

#include <cstdint>
#include <mutex>

#include "vorx/Drive.h"
#include "vorx/Writer.h"
#include "vorx/engine/OptionsFilter.h"

namespace vorx::engine {

// The facts of a drive and its disc that decide the filter.
struct WriterMediumFacts {
    int32_t discType = -1;
    bool blank = false;
    bool appendable = false;
    bool simulates = false;
    bool trackAtOnce = false;
    bool sessionAtOnce = false;
    bool multisession = false;
    // Write speeds of the disc in KB/s (whole numbers), slowest first; empty when the drive
    // names none.
    std::vector<int32_t> speedsKBs;
};

// The restrictions of the facts: simulation only where the drive simulates on the disc, write
// modes the drive offers for it (on a CD that holds sessions only track at once; without
// multisession only the finalizing modes), the disc's speeds or 0 for the highest,
// formatting only on formattable media. Defaults: no simulation, no verification, track at
// once where offered (finalizing without multisession), the highest speed.
OptionRestrictions writerRestrictions(const WriterMediumFacts& facts);

// Reads the facts of the drive's disc; false without a drive device or a disc.
bool readWriterMediumFacts(IDrive* drive, WriterMediumFacts& facts);

// The provider (interface id 154). Any thread; listeners are told outside the lock.
class CWriterFilterProvider final
    : public CThreadSafeInterface_Impl<IOptionsFilterProvider, kIdOptionsFilterProvider> {
public:
    // One reference for the caller.
    static CWriterFilterProvider* create();

    // A filter for the disc now in the drive; none without a drive or a disc.
    IOptionsFilter* CreateFilter() override;
    bool AddListener(IOptionsFilterProviderListener* listener) override;
    void NotifyListeners(IOptionsFilterProvider* source, int32_t event) override;
    bool RemoveListener(IOptionsFilterProviderListener* listener) override;

    // The drive whose disc decides (a reference is kept); listeners hear that the filter
    // changed.
    void setDrive(IDrive* drive);
    // The writer goes: listeners hear that the provider is detached, the drive is dropped.
    void detach();

private:
    CWriterFilterProvider();
    ~CWriterFilterProvider() override = default;

    std::mutex lock_;
    Ref<IDrive> drive_;
    const Ref<IOptionsFilterRelay> listeners_;
};

}  // namespace vorx::engine
