#pragma once

#include "kelvad/startpage/StartMenuFolding.h"

class CMainMenus;
class IMenuDescriptor;

// Fills a task-menu descriptor through the main window's menu builders, step by step.
class CStartMenuFiller : public IStartMenuFiller {
public:
    CStartMenuFiller(IMenuDescriptor& menu, CMainMenus& builders);

    int GetItemCount() const override;
    void RemoveAllItems() override;
    void Add(const SStartMenuStep& step) override;

private:
    IMenuDescriptor& m_menu;
    CMainMenus& m_builders;
};
