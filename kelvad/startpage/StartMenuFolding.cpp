/*
 * Shortens the start menu by rebuilding it from scratch with a growing pass number until it is
 * short enough or its length stays the same.
 */
#include "kelvad/startpage/StartMenuFolding.h"

std::vector<SStartMenuStep> StartMenuSteps(int pass) {
    using B = EStartMenuBuilder;
    return {
        {B::DataDiscGroup, pass > 0}, {B::MusicGroup, true},    {B::MovieGroup, pass > 3},
        {B::CoverEditorItem, false},  {B::CopyDiscItem, false}, {B::DiscImageGroup, pass > 2},
        {B::BackupGroup, pass > 1},   {B::CategoryLine, false}, {B::ExpertGroup, true},
        {B::OpenProjectItem, false},  {B::ServiceGroup, true},  {B::DebugReportItem, false},
    };
}

int FoldStartMenu(IStartMenuFiller& menu) {
    for (int pass = 0;; ++pass) {
        const int before = menu.GetItemCount();
        menu.RemoveAllItems();
        for (const SStartMenuStep& step : StartMenuSteps(pass)) {
            menu.Add(step);
        }
        const int after = menu.GetItemCount();
        // Counts of 12, 10 and 9 end at pass 2 and return 3. From pass 4 on the steps no longer
        // change, so builders that add the same entries again give an equal count, which ends the
        // loop.
        if (after <= kStartMenuMaxEntries || after == before) {
            return pass + 1;
        }
    }
}
