#pragma once
// The insert-and-options page of a data project written over several discs: the page on which
// the disc for the next part is inserted and the write options are chosen. Beside the base
// page it asks for the blank or rewritable media that hold the plan, adds under that request
// the verdict of the spanning manager on the inserted disc ("Disc-spanning: You will need 3
// CDs for the current project."), refreshes both every second while it is shown and re-plans
// the compilation once when folder splitting is switched before the first part is made. The
// manager is the application's disc-spanning manager; without one the page asks as the base
// page does and shows no verdict. GUI thread.

#include <cstdint>
#include <utility>
#include <vector>

#include <wx/timer.h>

#include "kelvad/app/DiscSpanning.h"
#include "kelvad/taskpages/InsertAndOptionsPage.h"
#include "vanto/core/String.h"

class CInsertAndOptionsForDiscSpanning : public CInsertAndOptionsPage {
public:
    // The refresh timer's id and period.
    static constexpr int kRefreshTimerId = 1;
    static constexpr int kRefreshMs = 1000;

    // imageOffered: the page offers saving the parts as disc archive files instead.
    CInsertAndOptionsForDiscSpanning(CKelvadApp& app, std::int32_t mode,
                                     std::int32_t mediaInfoFlags, bool imageOffered);
    ~CInsertAndOptionsForDiscSpanning() override;

    // -- Page operations --
    // The base activation; then the manager's free-space requirement goes to the evaluation
    // and the refresh timer starts.
    bool OnActivatePage(bool forward) override;
    // Stops the refresh timer, then the base.
    bool OnLeavePage(bool forward) override;

    // -- Evaluation operations --
    // The request for the plan's media (the description) followed by the verdict text.
    void BuildInsertText() override;
    // The base, then the verdict under the description.
    void OnStateChanged(bool full) override;

    // -- Options --
    // A toggle of the strip: the base, then the folder-splitting check.
    void OnOptionChanged(std::int32_t option) override;
    // The options dialog: the base, then the folder-splitting check.
    void OnAdvancedOptions() override;
    // After the option controls were applied, with the manager's spanning flags from before:
    // when folder splitting changed before the first part the manager re-plans ("An error
    // occurred while preparing data." when that fails) and the request is composed again.
    // Answers whether folder splitting is on.
    bool ApplySplittingChange(std::uint32_t flagsBefore);

    // The verdict text of the inserted disc, with two line breaks in front; empty when the
    // verdict says nothing (or there is no manager).
    vanto::String GetSpanningText();
    // The description and, after it, the verdict shown in the instruction field (nothing while
    // no description was composed).
    void UpdateSpanningText();
    // The description of the last request composed.
    const vanto::String& GetSpanningDescription() const { return m_spanningText; }
    bool IsRefreshRunning() const { return m_refresh.IsRunning(); }
    // What the timer does each second: the disc line and the verdict anew.
    void Refresh();

protected:
    // The base layout; then the writer rows move down as far as the request and the verdict
    // need more lines than the base leaves them above the drive row.
    void PlaceInstructionAndPanel() override;

private:
    // The application's spanning manager, none without one.
    IDiscSpanningManager* Manager() const;
    // The recorder's writable medium families (CD, DVD, Blu-ray, HD DVD) as the evaluation
    // found them.
    IDiscSpanningManager::WritableFamilies WritableFamilies();

    vanto::String m_spanningText;
    wxTimer m_refresh;
    // The flags the page saw last (the strip's toggle applies before the page hears of it).
    std::uint32_t m_flagsSeen = 0;
    // Where the base layout put the instruction (its top and height) and the rows below it
    // (their tops, by control id); empty until the first layout.
    int m_instructionTop = -1;
    int m_instructionHeight = 0;
    std::vector<std::pair<int, int>> m_rowTops;
};
