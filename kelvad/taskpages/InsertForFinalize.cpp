/*
 * Prepares the application's write options for finalizing as soon as a medium is accepted.
 * OnActivatePage demands a disc with content, OnStateChanged waits for the accepted state and
 * obtains a filter from the source given to the constructor, and ApplyFinalizeOptions sets the
 * fixed options and picks a write speed from those the disc reports and the filter allows.
 */
#include "kelvad/taskpages/InsertForFinalize.h"

#include <cmath>
#include <mutex>
#include <vector>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/taskpages/InsertPageRules.h"
#include "vorx/WriteSpeedDescriptor.h"

namespace {

// Write options by id, and the interface id of a write-speed descriptor.
constexpr std::int32_t kOptSimulate = 1;
constexpr std::int32_t kOptCacheFirst = 2;
constexpr std::int32_t kOptVerify = 4;
constexpr std::int32_t kOptWriteMode = 5;
constexpr std::int32_t kOptWriteSpeed = 14;
constexpr std::int32_t kOptAlwaysFormat = 17;
// Track at once (bit 0) with finalizing (bit 1).
constexpr std::int32_t kTrackAtOnceFinalized = 3;
constexpr std::int32_t kIdWriteSpeedDescriptor = 146;

}  // namespace

// The returned function asks the provider anew at each call and yields null without one. It
// captures the application by reference, so the application must outlive it.
CInsertForFinalize::FilterSource applicationFinalizeFilter(CKelvadApp& app) {
    return [&app]() -> vorx::Ref<vorx::IOptionsFilter> {
        const vorx::Ref<vorx::IOptionsFilterProvider> provider = app.GetOptionsFilterProvider();
        return provider ? vorx::Ref<vorx::IOptionsFilter>::adopt(provider->CreateFilter())
                        : vorx::Ref<vorx::IOptionsFilter>();
    };
}

CInsertForFinalize::CInsertForFinalize(CKelvadApp& app, FilterSource filter)
    : CInsertPage(app, kInsertFinalize, true), m_filter(std::move(filter)) {}

bool CInsertForFinalize::OnActivatePage(bool forward) {
    // Set before the base activation, so the requirement is already in place when that runs.
    SetRequiredContent(kContentNotEmpty);
    return CInsertPage::OnActivatePage(forward);
}

void CInsertForFinalize::OnStateChanged(bool full) {
    std::lock_guard guard(m_lock);
    CInsertPage::OnStateChanged(full);
    if (!m_medium || GetState() != kStateAccepted) {
        return;
    }
    const vorx::Ref<vorx::IOptionsFilter> filter = m_filter ? m_filter() : nullptr;
    const vorx::Ref<vorx::IOptions>& options = App().GetWriteOptions();
    // Without a filter or options the write options stay exactly as they were.
    if (filter && options) {
        // The temporary reference lives until the call returns, which keeps the raw disc pointer
        // valid inside it.
        ApplyFinalizeOptions(*filter, *options,
                             vorx::query<vorx::IDiscInfo>(m_medium.get(), vorx::kIdDiscInfo).get());
    }
}

void ApplyFinalizeOptions(vorx::IOptionsFilter& filter, vorx::IOptions& options,
                          vorx::IDiscInfo* disc) {
    options.SetValue(kOptSimulate, 0);
    options.SetValue(kOptVerify, 0);
    options.SetValue(kOptCacheFirst, 0);
    options.SetValue(kOptWriteMode, kTrackAtOnceFinalized);
    options.SetValue(kOptAlwaysFormat, filter.GetDefault(kOptAlwaysFormat));
    std::vector<std::int32_t> allowed;
    const auto speeds =
        disc ? vorx::Ref<vorx::IEnum>::adopt(disc->GetWriteSpeeds()) : vorx::Ref<vorx::IEnum>();
    if (speeds) {
        speeds->Reset();
        while (speeds->HasMore()) {
            // The id passed to Next has to match the type in the cast; change both together.
            const auto descriptor = vorx::Ref<vorx::IWriteSpeedDescriptor>::adopt(
                static_cast<vorx::IWriteSpeedDescriptor*>(speeds->Next(kIdWriteSpeedDescriptor)));
            if (!descriptor) {
                continue;
            }
            // The fraction is cut off before the filter is asked, so 5540.8 is tested and kept as
            // 5540.
            const auto speed = static_cast<std::int32_t>(std::trunc(descriptor->GetSpeedKBs()));
            if (filter.IsAllowed(kOptWriteSpeed, speed)) {
                allowed.push_back(speed);
            }
        }
    }
    // Starts at 0, so a defined value is passed on even if GetValue writes nothing.
    std::int64_t current = 0;
    options.GetValue(kOptWriteSpeed, &current);
    // The list may be empty, without disc information or when the filter allows none of the
    // speeds, and ChooseFinalizeSpeed has to cope with that.
    options.SetValue(kOptWriteSpeed,
                     insertpages::ChooseFinalizeSpeed(static_cast<std::int32_t>(current), allowed));
}
