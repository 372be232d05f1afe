/*
 * Turns what a drive reports about its disc into the values each write option may take.
 * CreateFilter copies the drive reference, readWriterMediumFacts collects the capability record
 * and speeds, and writerRestrictions maps them to ranges and defaults, so a filter describes the
 * disc present when it was made. setDrive and detach exchange the drive under the same lock and
 * tell the listeners after releasing it.
 */
#include "vorx/engine/WriterOptionsFilter.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstring>

#include "vorx/DiscTypes.h"
#include "vorx/WriteSpeedDescriptor.h"
#include "vorx/engine/DiscWriteJob.h"
#include "vorx/engine/OptionsFilterRelay.h"

namespace vorx::engine {
namespace {

int32_t little32(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return static_cast<int32_t>(v);
}

// Media that a format prepares for writing.
bool isFormattable(int32_t discType) {
    return discType == 7 || isOverwrittenInPlace(discType);
}

}  // namespace

OptionRestrictions writerRestrictions(const WriterMediumFacts& facts) {
    OptionRestrictions r;
    // An option that is not available stays in the map but is pinned to 0, since its range shrinks
    // from 0..1 to 0..0.
    const auto flag = [&r](int32_t option, bool allowOne) {
        r[option].Allow(0, allowOne ? 1 : 0);
        r[option].SetDefault(0);
    };
    flag(kOptionSimulate, facts.simulates);
    flag(kOptionCacheFirst, true);
    flag(kOptionVerify, true);
    flag(kOptionNoUnderrunProtection, true);
    flag(kOptionAlwaysFormat, isFormattable(facts.discType));

    OptionRestriction& mode = r[kOptionWriteMode];
    const bool cd = discTypeCategory(facts.discType) == 0;
    const bool inPlace = isOverwrittenInPlace(facts.discType);
    // A CD that holds sessions takes further ones only track at once.
    const bool atOnce = facts.sessionAtOnce && !(cd && !facts.blank);
    // Media overwritten in place get track at once and the non-finalizing modes even when the
    // capability record reports neither.
    const bool trackAtOnce = facts.trackAtOnce || inPlace;
    const bool open = facts.multisession || inPlace;
    if (atOnce) {
        mode.Allow(kWriteDiscAtOnceFinalize, kWriteDiscAtOnceFinalize);
        if (open) {
            mode.Allow(kWriteDiscAtOnce, kWriteDiscAtOnce);
        }
    }
    if (trackAtOnce) {
        mode.Allow(kWriteTrackAtOnceFinalize, kWriteTrackAtOnceFinalize);
        if (open) {
            mode.Allow(kWriteTrackAtOnce, kWriteTrackAtOnce);
        }
    }
    // The list order is the preference. With both at-once kinds offered but no multisession,
    // kWriteTrackAtOnce is refused and kWriteTrackAtOnceFinalize becomes the default; with neither
    // kind, no default is set here.
    for (const int32_t preferred : {kWriteTrackAtOnce, kWriteTrackAtOnceFinalize, kWriteDiscAtOnce,
                                    kWriteDiscAtOnceFinalize}) {
        if (mode.Allows(preferred)) {
            mode.SetDefault(preferred);
            break;
        }
    }

    OptionRestriction& speed = r[kOptionWriteSpeed];
    if (facts.speedsKBs.empty()) {
        speed.Restrict(0, INT32_MAX);
    } else {
        // Only 0 and the listed speeds pass: with 1764 and 3528 listed, 2000 is refused.
        speed.Allow(0, 0);
        for (const int32_t kbs : facts.speedsKBs) {
            speed.Allow(kbs, kbs);
        }
    }
    speed.SetDefault(0);
    return r;
}

bool readWriterMediumFacts(IDrive* drive, WriterMediumFacts& facts) {
    // Fields are filled only after both the record and the disc were obtained, so a false answer
    // leaves the defaults.
    facts = WriterMediumFacts{};
    const auto device = query<IDriveDevice>(drive, kIdDriveDevice);
    std::array<uint8_t, writecaps::kSize> caps{};
    if (!device || !device->FillMediumRecord(1, caps.data(), writecaps::kSize)) {
        return false;
    }
    const auto disc = Ref<IDisc>::adopt(device->GetDisc());
    if (!disc) {
        return false;
    }
    facts.discType = little32(caps.data() + writecaps::kDiscType);
    facts.blank = caps[writecaps::kBlank] != 0;
    facts.appendable = caps[writecaps::kAppendable] != 0;
    facts.simulates = caps[writecaps::kSimulates] != 0;
    facts.trackAtOnce = caps[writecaps::kTrackAtOnce] != 0;
    facts.sessionAtOnce = caps[writecaps::kSessionAtOnce] != 0;
    facts.multisession = caps[writecaps::kMultisession] != 0;
    const auto info = query<IDiscInfo>(disc.get(), kIdDiscInfo);
    const auto speeds = Ref<IEnum>::adopt(info ? info->GetWriteSpeeds() : nullptr);
    // Without disc info or an enumeration the list stays empty, which writerRestrictions treats as
    // any speed from 0 up.
    while (speeds && speeds->HasMore()) {
        const auto speed = Ref<IWriteSpeedDescriptor>::adopt(
            static_cast<IWriteSpeedDescriptor*>(speeds->Next(kIdWriteSpeedDescriptor)));
        if (speed) {
            facts.speedsKBs.push_back(static_cast<int32_t>(std::trunc(speed->GetSpeedKBs())));
        }
    }
    return true;
}

CWriterFilterProvider::CWriterFilterProvider()
    : listeners_(Ref<IOptionsFilterRelay>::adopt(MakeOptionsFilterRelay())) {}

CWriterFilterProvider* CWriterFilterProvider::create() {
    return new CWriterFilterProvider;
}

IOptionsFilter* CWriterFilterProvider::CreateFilter() {
    Ref<IDrive> drive;
    {
        // Only the copy is made under the lock; the copied reference keeps the drive alive while
        // its disc is read, even if setDrive replaces it meanwhile.
        std::lock_guard guard(lock_);
        drive = drive_;
    }
    WriterMediumFacts facts;
    if (!drive || !readWriterMediumFacts(drive.get(), facts)) {
        return nullptr;
    }
    return MakeOptionsFilter(writerRestrictions(facts));
}

bool CWriterFilterProvider::AddListener(IOptionsFilterProviderListener* listener) {
    if (!listeners_->AddListener(listener)) {
        return false;
    }
    listener->OnAttach(this);
    return true;
}

void CWriterFilterProvider::NotifyListeners(IOptionsFilterProvider* source, int32_t event) {
    listeners_->NotifyListeners(source, event);
}

bool CWriterFilterProvider::RemoveListener(IOptionsFilterProviderListener* listener) {
    return listeners_->RemoveListener(listener);
}

void CWriterFilterProvider::setDrive(IDrive* drive) {
    {
        // Declared before the guard and so destroyed after it: the old drive, swapped in here, is
        // released with the lock already free.
        Ref<IDrive> kept = Ref<IDrive>::share(drive);
        std::lock_guard guard(lock_);
        std::swap(drive_, kept);
    }
    // Fired outside the locked block because a listener may respond by calling CreateFilter, which
    // takes the same non-recursive mutex.
    listeners_->FireFilterChanged(this);
}

void CWriterFilterProvider::detach() {
    // Holds the old drive until the listeners have been told, while CreateFilter already answers
    // null.
    Ref<IDrive> dropped;
    {
        std::lock_guard guard(lock_);
        std::swap(drive_, dropped);
    }
    listeners_->NotifyListeners(this, kProviderDetached);
}

}  // namespace vorx::engine
