// The managed insert-and-options pages: the module manager is told which page is current and
// chooses the default next and previous pages; the disc-spanning variant reads its free
// space, data size, spanning verdict and folder-splitting choice from the manager's provider.
#include "kelvad/taskpages/ManagedInsertAndOptionsPages.h"

#include <array>
#include <set>

#include <wx/stattext.h>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ProjectState.h"
#include "kelvad/app/WriteStatusInfoProvider.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/InsertDiscHost.h"
#include "kelvad/taskpages/MediumAlternatives.h"
#include "kelvad/taskpages/SpanningInsertTexts.h"
#include "vorx/Drive.h"
#include "vorx/DriveRecords.h"
#include "vorx/Manager.h"
#include "vorx/Project.h"
#include "wxutil/WxText.h"

namespace {

// Engine disc types are numbered 0 to 19, and this is the bound of the loops over them in
// BuildInsertText.
constexpr std::int32_t kDiscTypeCount = 20;
// Must stay equal to the length of m_categoryFlags, which is indexed by category. The list of four
// true values that starts the completeness check in BuildInsertText also depends on it: a fifth
// category would begin as false there.
constexpr std::int32_t kCategoryCount = 4;
// Categories whose types go into the writable set: CD, DVD and Blu-ray.
constexpr std::int32_t kLastWritableCategory = 2;

// The application's current module manager; none without one.
kelvat::IWxProjectManager* pageSteps(const CKelvadApp& app) {
    // Asked again on every call and not kept by the pages, so a change of manager takes effect
    // with the next page event.
    return app.GetWxProjectManager().get();
}

// The manager's answer unless it is -1 (or there is no manager): then the page's own.
int managedNextPage(const CKelvadApp& app, bool peek, int ownDefault) {
    kelvat::IWxProjectManager* const manager = pageSteps(app);
    const int index = manager != nullptr ? manager->GetNextPageIndex(peek) : -1;
    // Only -1 falls back. An index of 0 from the manager is a real page and is used.
    return index != -1 ? index : ownDefault;
}

// Same rule as managedNextPage, without a peek flag: -1 or no manager gives ownDefault.
int managedPreviousPage(const CKelvadApp& app, int ownDefault) {
    kelvat::IWxProjectManager* const manager = pageSteps(app);
    const int index = manager != nullptr ? manager->GetPreviousPageIndex() : -1;
    return index != -1 ? index : ownDefault;
}

// A null page means that no page is current any more; both OnLeavePage methods pass it. Without a
// manager the call does nothing.
void tellCurrentPage(const CKelvadApp& app, IMainPage* page, bool forward) {
    if (kelvat::IWxProjectManager* const manager = pageSteps(app)) {
        manager->SetCurrentPage(page, forward);
    }
}

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

// Returns a filled copy and leaves the pattern as it was. The pattern has to be localized before
// it comes here, since the placeholder stands inside the translated sentence.
vanto::String fill(const vanto::String& pattern, const char* placeholder,
                   const vanto::String& value) {
    return pattern.replaceAll(vanto::String(placeholder), value);
}

}  // namespace

// -- CManagedInsertAndOptionsPage --

CManagedInsertAndOptionsPage::CManagedInsertAndOptionsPage(CKelvadApp& app, std::int32_t mode,
                                                           std::int32_t mediaInfoFlags,
                                                           bool imageOffered)
    : CInsertAndOptionsPage(app, mode, mediaInfoFlags, imageOffered) {}

// The base activates first and the manager hears of the page afterwards. The base's result is
// returned unchanged, so the manager has no say in whether activation succeeds.
bool CManagedInsertAndOptionsPage::OnActivatePage(bool forward) {
    const bool result = CInsertAndOptionsPage::OnActivatePage(forward);
    tellCurrentPage(App(), this, forward);
    if (CMainDlg* const host = GetHost()) {
        host->SetHelpTopic("#120301");
    }
    return result;
}

// Mirrors OnActivatePage: the base leaves first, then the manager's current page is cleared,
// whatever result the base gave.
bool CManagedInsertAndOptionsPage::OnLeavePage(bool forward) {
    const bool result = CInsertAndOptionsPage::OnLeavePage(forward);
    tellCurrentPage(App(), nullptr, forward);
    return result;
}

// The base default is an argument, so it is worked out on every call, even when the manager's
// answer replaces it. Both get the same peek value.
int CManagedInsertAndOptionsPage::GetDefaultNextPage(bool peek) {
    return managedNextPage(App(), peek, CInsertAndOptionsPage::GetDefaultNextPage(peek));
}

int CManagedInsertAndOptionsPage::GetDefaultPreviousPage() {
    return managedPreviousPage(App(), CInsertAndOptionsPage::GetDefaultPreviousPage());
}

// -- CManagedInsertAndOptionsForDiscSpanning --

CManagedInsertAndOptionsForDiscSpanning::CManagedInsertAndOptionsForDiscSpanning(
    CKelvadApp& app, std::int32_t mode, std::int32_t mediaInfoFlags,
    kelvat::IWriteStatusInfoProvider& provider)
    : CInsertAndOptionsPage(app, mode, mediaInfoFlags, false), m_provider(provider) {
    {
        // The evaluation fields this class uses (medium, drive, disc type, warning kind, required
        // size and content, category flags) are read and written under m_lock. The inner block
        // gives the lock back before the timer is bound.
        const std::lock_guard lock(m_lock);
        m_instructionText = vanto::String(u"");
    }
    // Bound once for the life of the page; activating and leaving only start and stop the timer.
    // The handler captures this, so it must not run after the page is gone.
    m_refreshTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RefreshSpanningTitle(); });
}

// Covers a page destroyed while it is still current, when OnLeavePage has not stopped the timer.
CManagedInsertAndOptionsForDiscSpanning::~CManagedInsertAndOptionsForDiscSpanning() {
    m_refreshTimer.Stop();
}

// Here the manager learns of the page before the base activates it, the reverse of
// CManagedInsertAndOptionsPage.
bool CManagedInsertAndOptionsForDiscSpanning::OnActivatePage(bool forward) {
    tellCurrentPage(App(), this, forward);
    const bool result = CInsertAndOptionsPage::OnActivatePage(forward);
    // Done after the base activation, so the label ends up hidden whatever the base did with it.
    if (wxStaticText* const discNumber = GetDiscNumberLabel()) {
        discNumber->Hide();
    }
    // Read from the provider on each activation, because the space needed may differ from one
    // visit to the next.
    SetRequiredSize(m_provider.GetRequiredFreeSpace(), m_provider.GetFreeSpaceArgument1(),
                    m_provider.GetFreeSpaceArgument2());
    // A missing title source and a source that returns an empty title are treated alike: the title
    // is left as it is and only the subtitle is set. A title from the source clears the subtitle
    // instead.
    const wxString title = m_titleSource ? m_titleSource() : wxString();
    if (!title.empty()) {
        SetPageTitle(title);
        SetPageSubtitle(wxString());
    } else {
        SetPageSubtitle(localized(u"CInsertAndOptionsPage.SubTitle",
                                  u"You can also adjust the write options here."));
    }
    m_refreshTimer.Start(kRefreshIntervalMs);
    // The counter is never reset, so an id is not reused: the first activation gives 1, leaving
    // sets 0, the next activation gives 2.
    m_refreshTimerId = ++m_timerStarts;
    return result;
}

// The timer stops first, so no tick can refresh the title while the page is being left.
bool CManagedInsertAndOptionsForDiscSpanning::OnLeavePage(bool forward) {
    m_refreshTimer.Stop();
    m_refreshTimerId = 0;
    tellCurrentPage(App(), nullptr, forward);
    return CInsertAndOptionsPage::OnLeavePage(forward);
}

int CManagedInsertAndOptionsForDiscSpanning::GetDefaultNextPage(bool peek) {
    return managedNextPage(App(), peek, CInsertAndOptionsPage::GetDefaultNextPage(peek));
}

int CManagedInsertAndOptionsForDiscSpanning::GetDefaultPreviousPage() {
    return managedPreviousPage(App(), CInsertAndOptionsPage::GetDefaultPreviousPage());
}

// Compares the folder-splitting state before and after the base's dialog to find out whether the
// prepared data still fits the user's choice.
void CManagedInsertAndOptionsForDiscSpanning::OnAdvancedOptions() {
    using Provider = kelvat::IWriteStatusInfoProvider;
    const std::uint32_t before = m_provider.GetFolderSplittingState();
    CInsertAndOptionsPage::OnAdvancedOptions();
    const std::uint32_t after = m_provider.GetFolderSplittingState();
    // Taken from the state before the dialog: if the choice was already locked then, nothing is
    // prepared again, whatever the dialog did.
    const bool locked = (before & Provider::kFolderSplittingLocked) != 0;
    // The exclusive or keeps the bits that differ, and the mask narrows them to the on/off choice.
    // On before and off after gives true; a change in the locked bit alone gives false.
    const bool changed = ((before ^ after) & Provider::kFolderSplittingOn) != 0;
    if (locked || !changed) {
        return;
    }
    // The result is read back on the next line, so the provider is expected to have finished
    // preparing when this call returns.
    m_provider.SetPreparationState(Provider::kStatePrepareAgain);
    if (m_provider.GetPreparationState() != Provider::kStatePrepared) {
        m_host->ShowMessageNoCaption(
            m_host->Localize("CPrepareDiscSpanningProjectCallback.NextBurnProjectFailed",
                             "An error occurred while preparing data."),
            0);
    }
    // Runs after a failed preparation too. It reads the provider's data size again for the Blu-ray
    // entry and ends by showing the spanning verdict anew.
    BuildInsertText();
}

vanto::String CManagedInsertAndOptionsForDiscSpanning::GetSpanningText() {
    // Starting values for the verdict's details, which the provider can overwrite; they go on to
    // SpanningVerdictText together with the verdict.
    std::int32_t group = -1;
    std::int32_t count = 0;
    kelvat::IWriteStatusInfoProvider::CategoryFlags flags{};
    {
        // The flags are copied so that the provider is called with the lock released.
        const std::lock_guard lock(m_lock);
        flags = m_categoryFlags;
    }
    const std::int32_t verdict = m_provider.GetSpanningProposal(group, count, flags);
    return SpanningVerdictText(*m_host, verdict, group, count);
}

// The :: is needed because this member hides the free function of the same name. The same holds
// for RefreshSpanningTitle.
void CManagedInsertAndOptionsForDiscSpanning::ShowInsertText() {
    ::ShowInsertText(*this, GetSpanningText());
}

// Runs on each timer tick and asks the title source again, so a changed title shows after about a
// second.
void CManagedInsertAndOptionsForDiscSpanning::RefreshSpanningTitle() {
    ::RefreshSpanningTitle(*this, m_titleSource ? m_titleSource() : wxString());
}

void CManagedInsertAndOptionsForDiscSpanning::OnStateChanged(bool full) {
    CInsertAndOptionsPage::OnStateChanged(full);
    // The warning is looked at again only on a full change; other changes just redraw the texts
    // below.
    if (full) {
        const std::lock_guard lock(m_lock);
        const std::int32_t state = GetState();
        if (state == kStateAccepted || state == kStateAcceptedOtherType) {
            const auto info = vorx::query<vorx::IDiscInfo>(m_medium.get(), vorx::kIdDiscInfo);
            // A disc without a stored backup id keeps the warning kind it already had.
            if (const std::optional<vanto::String> stored =
                    m_provider.ReadDiscBackupId(info.get())) {
                // A backup that may be continued is warned only for a disc of the same backup.
                if (!m_provider.CanContinueBackup() || *stored == m_provider.GetBackupId()) {
                    // When the backup cannot be continued, any stored id leads here. When it can,
                    // a disc with id A is marked for backup A but not for backup B. GetOkText
                    // later reads this value to leave out the overwrite warning.
                    m_warningKind = kWarningBackupData;
                }
            }
        }
    }
    // Stays outside the locked block, because ShowInsertText takes m_lock again through
    // GetSpanningText.
    UpdateMediumText();
    ShowInsertText();
}

// Replaces whatever the caller had in text; without a medium the result is empty. The %MEDIUMTYPE%
// placeholders are not filled in here.
void CManagedInsertAndOptionsForDiscSpanning::GetOkText(vanto::String& text) {
    const std::lock_guard lock(m_lock);
    text = vanto::String(u"");
    if (!m_medium) {
        return;
    }
    text = m_host->Localize("CInsertPage.MediumText.InsertedDiscOk",
                            "The inserted %MEDIUMTYPE% is OK.");
    const auto info = vorx::query<vorx::IDiscInfo>(m_medium.get(), vorx::kIdDiscInfo);
    // Without disc information the disc counts as not empty, so the overwrite warning is given
    // rather than left out.
    const bool empty = info && info->IsEmpty();
    const std::int32_t warning = m_warningKind;
    // Every rewritable type is warned before its data is overwritten, CD-RW as well.
    const bool rewritable = m_host->IsDiscTypeRewriteable(m_discType);
    // The data is taken to survive when a rewritable disc is only updated, or when the disc was
    // marked in OnStateChanged as holding backup data.
    const bool kept = (rewritable && m_provider.IsUpdateMode()) || warning == kWarningBackupData;
    if (rewritable && !kept) {
        // A rewritable disc with files, in a write job that is not a continued one, gets both
        // sentences on separate lines. If the same disc is empty, only the OK sentence remains.
        if (m_host->GetStartMode() != kStartModeContinue && GetBaseMode() == kInsertWriteProject &&
            !empty) {
            text += "\n";
            text += m_host->Localize("CInsertPage.MediumText.InsertedDiscErased",
                                     "All files and folders on the %MEDIUMTYPE% will be "
                                     "overwritten!");
        }
        return;
    }
    if (GetBaseMode() == kInsertErase && empty) {
        text = m_host->Localize("CInsertDisc.MediumText.AlreadyEmpty",
                                "The %MEDIUMTYPE% is already empty, but it is still OK.");
    }
}

// Collects what the recorder writes, then what the project accepts, intersects the two and words
// the request from the result. It also refreshes m_categoryFlags, which GetSpanningText passes to
// the provider.
void CManagedInsertAndOptionsForDiscSpanning::BuildInsertText() {
    IInsertDiscHost& host = *m_host;
    using DiscTypeSet = std::set<std::int32_t>;
    const vanto::String emptyTemplate = host.Localize("CInsertAndOptionsForDiscSpanning.EmptyDisc",
                                                      "an empty or rewritable %MEDIUMTYPE%");

    // What the project may be written on: the creator's medium requirements (none: any type).
    const vorx::Ref<vorx::IDiscImageCreator> creator = host.GetDiscImageCreator();
    vorx::Ref<vorx::IMediumRequirements> requirements;
    if (creator) {
        requirements = vorx::Ref<vorx::IMediumRequirements>::adopt(creator->GetRequirements());
    }
    const IDiscTypeFilter* const filter = host.GetProjectDiscTypeFilter();

    // What the watched recorder writes, and its families.
    DiscTypeSet writable;
    std::int64_t requiredSize = -1;
    std::int32_t requiredContent = kContentAny;
    {
        // The drive and the requirements are read under the lock; the size and content are copied
        // so that the later loops run without it.
        const std::lock_guard lock(m_lock);
        m_categoryFlags.fill(0);
        requiredSize = m_requiredSize;
        requiredContent = m_requiredContent;
        const auto recorder = vorx::query<vorx::IRecorder>(m_drive.get(), vorx::kIdRecorder);
        // Without a recorder the loop ends at once. Then writable stays empty, both sets below are
        // emptied, and the text comes from the last branch.
        for (std::int32_t type = 0; recorder && type < kDiscTypeCount; ++type) {
            if (!vorx::readWriteCapability(recorder.get(), type).writes) {
                continue;
            }
            const std::int32_t category = host.GetDiscTypeCategory(type);
            if (category >= 0 && category <= kLastWritableCategory) {
                writable.insert(type);
            }
            // Wider than the test above: category 3 sets its flag for the provider, but its types
            // never enter writable.
            if (category >= 0 && category < kCategoryCount) {
                m_categoryFlags[static_cast<std::size_t>(category)] = 1;
            }
        }
    }

    // The types the project accepts, empty and with data.
    const auto accepts = [&requirements](vorx::IString* name, bool empty) {
        // Without requirements every type is accepted, both empty and with data.
        return !requirements || requirements->AcceptsDiscType(name, empty);
    };
    DiscTypeSet emptySet;
    DiscTypeSet nonEmptySet;
    for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
        const std::int32_t primary = host.GetPrimaryDiscType(type);
        // A required size of 0 or -1 sets no limit. A disc whose capacity equals the required size
        // still passes, as only smaller ones are skipped.
        if (requiredSize > 0 && host.GetMaximumDiscCapacity(primary, -1) < requiredSize) {
            continue;
        }
        // The filter is asked about the type itself, while the capacity check above and the sets
        // below use its primary type.
        if (filter != nullptr && !(filter->IsDiscTypeAccepted(type) &&
                                   filter->IsDiscAccepted(type, IDiscTypeFilter::kUnknownCapacity,
                                                          IDiscTypeFilter::kMediumNamed))) {
            continue;
        }
        const vorx::Ref<vorx::IString> name = host.GetStringFromDiscType(type);
        if (accepts(name.get(), true) &&
            (requiredContent == kContentAny || requiredContent == kContentEmpty ||
             requiredContent == kContentEmptyOrRewritable)) {
            emptySet.insert(primary);
        }
        // With kContentEmptyOrRewritable a write-once type enters only emptySet, while a
        // rewritable one can enter both. That is one way the two sets come to differ.
        if (accepts(name.get(), false) &&
            (requiredContent == kContentAny || requiredContent == kContentNotEmpty ||
             (requiredContent == kContentEmptyOrRewritable && IsRewritableType(primary)))) {
            nonEmptySet.insert(primary);
        }
    }
    // The sets hold primary types, so an entry stays only if the recorder writes that primary type
    // itself.
    std::erase_if(emptySet, [&writable](std::int32_t type) { return !writable.contains(type); });
    std::erase_if(nonEmptySet, [&writable](std::int32_t type) { return !writable.contains(type); });

    const vanto::String alternatives =
        JoinMediumAlternatives(host, emptySet, m_provider.GetDataSize());
    // An empty list must give an empty part, not a template with a gap, because the choice of
    // sentence below tests for emptiness.
    const vanto::String part1 = alternatives.isEmpty()
                                    ? vanto::String(u"")
                                    : fill(emptyTemplate, "%MEDIUMTYPE%", alternatives);

    // The sentence on media with data: only where the two sets differ.
    vanto::String part2;
    if (nonEmptySet != emptySet) {
        // Sorts the accepted types with data by category; a category stops being complete as soon
        // as one of its primary types is missing from nonEmptySet.
        std::array<DiscTypeSet, kCategoryCount> perCategory;
        std::array<bool, kCategoryCount> complete{true, true, true, true};
        for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
            const std::int32_t primary = host.GetPrimaryDiscType(type);
            const std::int32_t category = host.GetDiscTypeCategory(type);
            if (category < 0 || category >= kCategoryCount) {
                continue;
            }
            if (nonEmptySet.contains(primary)) {
                perCategory[static_cast<std::size_t>(category)].insert(primary);
            } else {
                complete[static_cast<std::size_t>(category)] = false;
            }
        }
        for (std::size_t category = 0; category < kCategoryCount; ++category) {
            CDiscTypeNameMap names;
            CollectTypeNames(perCategory[category], names, -1);
            if (complete[category] || !names.empty()) {
                part2 = host.Localize("CInsertPage.NonemptyRewritableDiscErased",
                                      "Non-empty rewritable Medias will be erased automatically");
                // The sentence names no category, so the first match settles it.
                break;
            }
        }
    }

    vanto::String text;
    if (!part1.isEmpty() && !part2.isEmpty()) {
        text = fill(host.Localize("CInsertPage.PleaseInsertAlso.Part1",
                                  "Please insert %DESCRIPTION1%."),
                    "%DESCRIPTION1%", part1) +
               "\r\n" +
               fill(host.Localize("CInsertPage.PleaseInsertAlso.Part3", "%DESCRIPTION3%."),
                    "%DESCRIPTION3%", part2);
    } else if (!part1.isEmpty() || !part2.isEmpty()) {
        // With alternatives of "CD" and no second part, the English text becomes "Please insert an
        // empty or rewritable CD." If only part2 is set, its wording is not used: it merely
        // selects the sentence on rewritable media.
        const vanto::String description =
            !part1.isEmpty()
                ? part1
                : host.Localize("CInsertPage.InsertRewritableDisc",
                                "any rewritable Media which will be erased automatically");
        text = fill(
            host.Localize("CInsertPage.PleaseInsert.Description", "Please insert %DESCRIPTION%."),
            "%DESCRIPTION%", description);
    } else {
        // Nothing is left to ask for: either there is no engine or recorder at all, or no type
        // passed both the project's checks and the recorder's.
        const vorx::Ref<vorx::IManager> manager = host.GetEngineManager();
        text = !manager || manager->GetRecorderCount() <= 0
                   ? host.Localize("CInsertPage.NoDrives", "No compatible drives were found.")
                   : host.Localize("CInsertPage.TooLarge.Warning",
                                   "Your project exceeds the maximum capacity of all disc types "
                                   "supported by your selected recorder.");
    }
    SetInstructionText(host.ExpandString(text, -1));
    // Comes last, so the verdict is fetched with the category flags stored above.
    ShowInsertText();
}
