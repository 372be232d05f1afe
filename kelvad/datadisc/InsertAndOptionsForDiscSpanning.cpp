/*
 * Composes the request for the next disc of a spanned data project and keeps the spanning
 * manager's verdict current beneath it. BuildInsertText reads what the drive writes, picks the
 * disc types that suit the plan, and stores the request in m_spanningText and the writable
 * families in m_categoryFlags. The timer and state changes then recompute only the verdict from
 * those stored values, so they show nothing until a request has been built. Option changes pass
 * through ApplySplittingChange, which compares manager flags before and after and rebuilds the
 * request after a re-plan.
 */
#include "kelvad/datadisc/InsertAndOptionsForDiscSpanning.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <set>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/datadisc/SpanningInsertTexts.h"
#include "kelvad/taskpages/InsertDiscWindow.h"
#include "kelvad/taskpages/MediumAlternatives.h"
#include "kelvad/taskpages/SpanningInsertTexts.h"
#include "vorx/Drive.h"
#include "vorx/DriveRecords.h"
#include "vorx/Manager.h"
#include "wxutil/WxText.h"

#include <wx/choice.h>
#include <wx/stattext.h>

namespace {

constexpr std::int32_t kDiscTypeCount = 20;
constexpr std::size_t kFamilyCount = 4;

}  // namespace

CInsertAndOptionsForDiscSpanning::CInsertAndOptionsForDiscSpanning(CKelvadApp& app,
                                                                   std::int32_t mode,
                                                                   std::int32_t mediaInfoFlags,
                                                                   bool imageOffered)
    : CInsertAndOptionsPage(app, mode, mediaInfoFlags, imageOffered) {
    m_refresh.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Refresh(); });
}

CInsertAndOptionsForDiscSpanning::~CInsertAndOptionsForDiscSpanning() {
    // The bound handler captures this, so no tick may arrive once destruction has begun.
    m_refresh.Stop();
}

IDiscSpanningManager* CInsertAndOptionsForDiscSpanning::Manager() const {
    // The result is null both without a manager and with one of another type, so each caller tests
    // it.
    return dynamic_cast<IDiscSpanningManager*>(App().GetDiscSpanningManager().get());
}

bool CInsertAndOptionsForDiscSpanning::OnActivatePage(bool forward) {
    if (!CInsertAndOptionsPage::OnActivatePage(forward)) {
        return false;
    }
    if (IDiscSpanningManager* const manager = Manager()) {
        const IDiscSpanningManager::SInsertRequirement need = manager->GetInsertRequirement();
        SetRequiredSize(need.requiredSize, need.valueA, need.valueB);
        // This is the baseline for the first OnOptionChanged, which compares the manager's flags
        // with it.
        m_flagsSeen = manager->GetSpanningFlags();
        SetRecheck(true);
    }
    // The timer runs without a manager too, because Refresh also renews the disc count line.
    m_refresh.Start(kRefreshMs);
    return true;
}

bool CInsertAndOptionsForDiscSpanning::OnLeavePage(bool forward) {
    m_refresh.Stop();
    return CInsertAndOptionsPage::OnLeavePage(forward);
}

void CInsertAndOptionsForDiscSpanning::Refresh() {
    UpdateDiscCountInfo();
    UpdateSpanningText();
}

void CInsertAndOptionsForDiscSpanning::OnStateChanged(bool full) {
    CInsertAndOptionsPage::OnStateChanged(full);
    UpdateSpanningText();
}

void CInsertAndOptionsForDiscSpanning::PlaceInstructionAndPanel() {
    CInsertAndOptionsPage::PlaceInstructionAndPanel();
    wxStaticText* const instruction = GetInstructionLabel();
    wxChoice* const list = GetDriveList();
    if (instruction == nullptr || list == nullptr) {
        return;
    }
    // The base positions are saved once, while m_instructionTop is still -1. Later shifts start
    // from these saved tops, so repeated calls, one per timer tick, do not push the rows further
    // down each time.
    if (m_instructionTop < 0) {
        m_instructionTop = instruction->GetPosition().y;
        m_instructionHeight = instruction->GetSize().y;
        for (const int id :
             {insertids::kDriveList, insertids::kTrayButton, optionsids::kSpeedList,
              optionsids::kSpeedLabel, optionsids::kCopies, optionsids::kCopiesLabel}) {
            if (const wxWindow* const row = FindWindow(id)) {
                m_rowTops.emplace_back(id, row->GetPosition().y);
            }
        }
    }
    const wxString label = instruction->GetLabel();
    const int lines = 1 + static_cast<int>(label.Freq('\n'));
    const int needed = lines * instruction->GetCharHeight();
    // With 16-pixel characters, a saved height of 32 and three line breaks, needed is 64 and the
    // rows move down by 32. A text that fits gives 0, which puts the rows back on their saved
    // tops.
    const int shift = std::max(0, needed - m_instructionHeight);
    for (const auto& [id, top] : m_rowTops) {
        if (wxWindow* const row = FindWindow(id)) {
            row->Move(row->GetPosition().x, top + shift);
        }
    }
    instruction->SetSize(instruction->GetPosition().x, m_instructionTop, instruction->GetSize().x,
                         m_instructionHeight + shift);
}

// -- Options --

void CInsertAndOptionsForDiscSpanning::OnOptionChanged(std::int32_t option) {
    CInsertAndOptionsPage::OnOptionChanged(option);
    ApplySplittingChange(m_flagsSeen);
}

void CInsertAndOptionsForDiscSpanning::OnAdvancedOptions() {
    IDiscSpanningManager* const manager = Manager();
    // The flags are read before the dialog opens, since afterwards the old state is gone. The 0
    // used without a manager has no effect, as ApplySplittingChange then returns at once.
    const std::uint32_t before = manager ? manager->GetSpanningFlags() : 0;
    CInsertAndOptionsPage::OnAdvancedOptions();
    ApplySplittingChange(before);
}

bool CInsertAndOptionsForDiscSpanning::ApplySplittingChange(std::uint32_t flagsBefore) {
    IDiscSpanningManager* const manager = Manager();
    if (manager == nullptr) {
        return false;
    }
    const std::uint32_t after = manager->GetSpanningFlags();
    // Stored before the early return, so that the next comparison starts from the current flags
    // even when nothing is re-planned.
    m_flagsSeen = after;
    const bool splitting = (after & IDiscSpanningManager::kFlagFolderSplitting) != 0;
    // The exclusive or keeps only bits that differ, so a change of other flags does not re-plan.
    // Once a part has been made the plan stays as it is, whatever the splitting flag does.
    if ((flagsBefore & IDiscSpanningManager::kFlagPartMade) != 0 ||
        ((flagsBefore ^ after) & IDiscSpanningManager::kFlagFolderSplitting) == 0) {
        return splitting;
    }
    manager->OnEvent(IDiscSpanningManager::kEventReplan);
    // Any state other than preparing after the event counts as failure. The user is told, and the
    // request is still rebuilt below.
    if (manager->GetState() != IDiscSpanningManager::kPreparing) {
        wxString text;
        wxutil::lookupWxText(text, u"CPrepareDiscSpanningProjectCallback.NextBurnProjectFailed",
                             u"An error occurred while preparing data.");
        App().ShowMessageNoCaption(text, CKelvadApp::kMbOk);
    }
    // Read again because the re-plan may itself have changed the flags.
    m_flagsSeen = manager->GetSpanningFlags();
    BuildInsertText();
    return splitting;
}

// -- Texts --

IDiscSpanningManager::WritableFamilies CInsertAndOptionsForDiscSpanning::WritableFamilies() {
    IDiscSpanningManager::WritableFamilies families{};
    // The lock covers just this copy and is released before the manager evaluates it.
    const std::lock_guard lock(m_lock);
    for (std::size_t family = 0; family < kFamilyCount; ++family) {
        families[family] = m_categoryFlags[family] != 0;
    }
    return families;
}

vanto::String CInsertAndOptionsForDiscSpanning::GetSpanningText() {
    IDiscSpanningManager* const manager = Manager();
    if (manager == nullptr) {
        return vanto::String(u"");
    }
    std::int32_t group = -1;
    std::int32_t count = 0;
    const std::int32_t verdict = manager->Evaluate(group, count, WritableFamilies());
    return spanningVerdictText(CInsertDisc::GetHost(), verdict, group, count);
}

void CInsertAndOptionsForDiscSpanning::UpdateSpanningText() {
    // An empty description means the base page wrote the text, which the timer must not overwrite.
    if (m_spanningText.isEmpty()) {
        return;
    }
    // The verdict can change the number of lines, so the layout has to follow the new text.
    ShowInsertText(*this, GetSpanningText());
    PlaceInstructionAndPanel();
}

void CInsertAndOptionsForDiscSpanning::BuildInsertText() {
    IDiscSpanningManager* const manager = Manager();
    // Disc archive files need no disc: as on the base page, nothing is asked to be inserted.
    if (manager == nullptr || IsWritingToImage()) {
        // Emptying the description keeps UpdateSpanningText from replacing the text the base
        // composes next.
        m_spanningText = vanto::String(u"");
        CInsertAndOptionsPage::BuildInsertText();
        return;
    }
    IInsertDiscHost& host = CInsertDisc::GetHost();
    // 1. What the drive writes, per disc type and per family.
    std::array<bool, kDiscTypeCount> writes{};
    std::array<bool, kDiscTypeCount> writesErased{};
    std::int64_t requiredSize = -1;
    std::int32_t content = kContentAny;
    {
        // Drive, size, content and family flags are handled under one lock, and the rest works on
        // local copies. The block must end before UpdateSpanningText, because WritableFamilies
        // takes the same lock again.
        const std::lock_guard lock(m_lock);
        // Cleared first so that families of a previous drive do not linger; without a recorder all
        // stay 0.
        m_categoryFlags.fill(0);
        requiredSize = m_requiredSize;
        content = m_requiredContent;
        const auto recorder = vorx::query<vorx::IRecorder>(m_drive.get(), vorx::kIdRecorder);
        for (std::int32_t type = 0; recorder && type < kDiscTypeCount; ++type) {
            const vorx::WriteCapabilityRecord caps =
                vorx::readWriteCapability(recorder.get(), type);
            const auto index = static_cast<std::size_t>(type);
            writes[index] = caps.writes;
            writesErased[index] = caps.writes && host.IsDiscTypeEraseable(type);
            // Categories outside 0 to 3 belong to none of the four families and set no flag.
            const std::int32_t category = host.GetDiscTypeCategory(type);
            if (caps.writes && category >= 0 &&
                category < static_cast<std::int32_t>(kFamilyCount)) {
                m_categoryFlags[static_cast<std::size_t>(category)] = 1;
            }
        }
    }
    // 2. The types that hold the plan and that the project accepts; when none holds all of
    // it, the types that hold its parts (each file fits one), on which it is spanned.
    const IDiscTypeFilter* const filter = host.GetProjectDiscTypeFilter();
    std::set<std::int32_t> emptyTypes;
    bool erases = false;
    const auto collect = [&](std::int32_t purpose) {
        for (std::int32_t type = 0; type < kDiscTypeCount; ++type) {
            const auto index = static_cast<std::size_t>(type);
            // The hint -1 asks for the type's default capacity. If 5,000,000,000 bytes are
            // required, a type holding 4,700,000,000 is passed over and one holding 8,500,000,000
            // goes on to the filter.
            if (host.GetMaximumDiscCapacity(type, -1) < requiredSize) {
                continue;
            }
            // Without a project filter, size, drive and content alone decide. The capacity is
            // given as unknown because a type is being judged here, not a particular disc.
            if (filter != nullptr &&
                !(filter->IsDiscTypeAccepted(type) &&
                  filter->IsDiscAccepted(type, IDiscTypeFilter::kUnknownCapacity, purpose))) {
                continue;
            }
            // With content "any", one type can pass both this test and the next, so the request
            // may name blank media and offer erasing too. The set merges types that share a
            // primary type, so each is named once.
            if (writes[index] && (content == kContentAny || content == kContentEmpty ||
                                  content == kContentEmptyOrRewritable)) {
                emptyTypes.insert(host.GetPrimaryDiscType(type));
            }
            // For "empty or rewritable", an erasable type counts only if it is also a rewritable
            // one; for "any" and "not empty", being erasable is enough.
            if (writesErased[index] &&
                (content == kContentAny || content == kContentNotEmpty ||
                 (content == kContentEmptyOrRewritable && IsRewritableType(type)))) {
                const std::int32_t category = host.GetDiscTypeCategory(type);
                erases =
                    erases || (category >= 0 && category < static_cast<std::int32_t>(kFamilyCount));
            }
        }
    };
    collect(IDiscTypeFilter::kMediumNamed);
    // The second pass changes only the purpose given to the filter; size, drive and content tests
    // stay the same. Without a filter it therefore finds nothing new, and the request goes out
    // with no media names.
    if (emptyTypes.empty() && !erases) {
        collect(IDiscTypeFilter::kMediumInDrive);
    }
    // 3. to 5. The request.
    SSpanningRequest request;
    request.emptyMediaNames = JoinMediumAlternatives(host, emptyTypes, manager->GetTotalSize());
    request.erasesRewritable = erases;
    const vorx::Ref<vorx::IManager> engine = host.GetEngineManager();
    // A missing engine counts as having no recorders.
    request.hasRecorders = engine && engine->GetRecorderCount() > 0;
    // 6. The request, and the verdict under it.
    m_spanningText = host.ExpandString(spanningRequestText(request), -1);
    SetInstructionText(m_spanningText);
    // Must come after m_spanningText is set, since an empty description makes this call do
    // nothing.
    UpdateSpanningText();
}
