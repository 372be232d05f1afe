// The spanning write page of the mobile-device backup: its data source is the manager's
// write-status info provider, which the manager clears before it goes away.
#include "kelvad/app/WriteStatusInfoProvider.h"
#include "kelvad/status/ManagedPageSteps.h"
#include "kelvad/status/WriteStatusForDiscSpanning.h"

// Feeds a disc-spanning write page from a write-status provider held as a plain pointer. On each
// page change the project's page steps are told first, then the base class does its own work and
// gives the answer. The default page indices go the other way: the base works out its index and
// the page steps receive it. The methods that ask the provider test it for null first and have a
// fixed answer for that case.
CManagedWriteStatusForDiscSpanning::CManagedWriteStatusForDiscSpanning(
    CKelvadApp& app, kelvat::IWriteStatusInfoProvider* provider, status::TickClock clock)
    : CWriteStatusForDiscSpanning(app, std::move(clock)), m_provider(provider) {}

bool CManagedWriteStatusForDiscSpanning::OnActivatePage(bool forward) {
    managedpages::tellCurrentPage(App(), this, forward);
    return CWriteStatusForDiscSpanning::OnActivatePage(forward);
}

bool CManagedWriteStatusForDiscSpanning::OnLeavePage(bool forward) {
    managedpages::tellCurrentPage(App(), nullptr, forward);
    return CWriteStatusForDiscSpanning::OnLeavePage(forward);
}

int CManagedWriteStatusForDiscSpanning::GetDefaultNextPage(bool peek) {
    // The base's index is an argument, so the base method runs first in each case, with the same
    // peek flag.
    return managedpages::nextPage(App(), peek,
                                  CWriteStatusForDiscSpanning::GetDefaultNextPage(peek));
}

int CManagedWriteStatusForDiscSpanning::GetDefaultPreviousPage() {
    return managedpages::previousPage(App(), CWriteStatusForDiscSpanning::GetDefaultPreviousPage());
}

bool CManagedWriteStatusForDiscSpanning::ReachDiscReadyState() {
    using Provider = kelvat::IWriteStatusInfoProvider;
    if (m_provider == nullptr) {
        return false;
    }
    m_provider->SetPreparationState(Provider::kStateDiscReady);
    // The state is read back after it is set, so a provider that stays in another state makes the
    // answer false.
    return m_provider->GetPreparationState() == Provider::kStateDiscReady;
}

bool CManagedWriteStatusForDiscSpanning::HasCollectingFailed() {
    // Without a provider collecting counts as failed; the null test comes first and keeps the
    // second half from using the pointer.
    return m_provider == nullptr ||
           m_provider->GetPreparationState() == kelvat::IWriteStatusInfoProvider::kStateFailed;
}

std::optional<std::pair<std::int64_t, std::int64_t>>
CManagedWriteStatusForDiscSpanning::GetSizes() {
    if (m_provider == nullptr) {
        return std::nullopt;
    }
    const kelvat::IWriteStatusInfoProvider::SSizeInfo sizes =
        m_provider->GetSizeInfo(App().GetCurrentProjectType());
    // The total comes first, the done part second: 700 bytes in all with 200 done gives {700,
    // 200}.
    return std::pair{sizes.totalBytes, sizes.doneBytes};
}

std::optional<IDiscSpanningManager::SInsertRequirement>
CManagedWriteStatusForDiscSpanning::GetRequirement() {
    if (m_provider == nullptr) {
        return std::nullopt;
    }
    return IDiscSpanningManager::SInsertRequirement{m_provider->GetRequiredFreeSpace(),
                                                    m_provider->GetFreeSpaceArgument1(),
                                                    m_provider->GetFreeSpaceArgument2()};
}
