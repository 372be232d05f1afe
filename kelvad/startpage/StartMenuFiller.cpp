/*
 * Turns the steps of a start menu pass into calls on the menu builders, which write straight into
 * one descriptor. The folding loop clears that descriptor, sends its steps here one by one and
 * then reads the entry count back.
 */
#include "kelvad/startpage/StartMenuFiller.h"

#include "kelvad/taskmenu/MainMenus.h"

// Only references are kept, so the descriptor and the builders must both outlive the filler.
CStartMenuFiller::CStartMenuFiller(IMenuDescriptor& menu, CMainMenus& builders)
    : m_menu(menu), m_builders(builders) {}

// A step may add no entry or several, so the count comes from the descriptor and not from the
// number of steps.
int CStartMenuFiller::GetItemCount() const {
    return m_menu.GetItemCount();
}

void CStartMenuFiller::RemoveAllItems() {
    m_menu.RemoveAllItems();
}

void CStartMenuFiller::Add(const SStartMenuStep& step) {
    using B = EStartMenuBuilder;
    CMainMenus& b = m_builders;
    // The flag reaches the groups only; for items and the category line it is dropped. There is no
    // default case, so a new enumerator without a case here would add nothing.
    switch (step.builder) {
        case B::DataDiscGroup:
            b.AddDataDiscGroup(m_menu, step.asSubmenu);
            break;
        case B::MusicGroup:
            b.AddMusicGroup(m_menu, step.asSubmenu);
            break;
        case B::MovieGroup:
            b.AddMovieGroup(m_menu, step.asSubmenu);
            break;
        case B::CoverEditorItem:
            b.AddCoverEditorItem(m_menu);
            break;
        case B::CopyDiscItem:
            b.AddCopyDiscItem(m_menu);
            break;
        case B::DiscImageGroup:
            b.AddDiscImageGroup(m_menu, step.asSubmenu);
            break;
        case B::BackupGroup:
            b.AddBackupGroup(m_menu, step.asSubmenu);
            break;
        case B::CategoryLine:
            b.AddCategoryLine(m_menu);
            break;
        case B::ExpertGroup:
            b.AddExpertGroup(m_menu, step.asSubmenu);
            break;
        case B::OpenProjectItem:
            b.AddOpenProjectItem(m_menu);
            break;
        case B::ServiceGroup:
            b.AddServiceGroup(m_menu, step.asSubmenu);
            break;
        case B::DebugReportItem:
            b.AddDebugReportItem(m_menu);
            break;
    }
}
