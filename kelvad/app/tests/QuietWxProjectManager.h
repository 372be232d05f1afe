#pragma once
// A module manager of a wx-hosted module for tests: no pages, nothing modified, everything
// allowed. Tests derive from it and replace what they look at.

#include "kelvad/app/ProjectManagers.h"

class CQuietWxProjectManager : public kelvat::IWxProjectManager {
public:
    void LoadProject(const STaskRequest&) override {}
    void CloseProject() override {}
    int GetPageCount() override { return 0; }
    IMainPage* GetPage(int) override { return nullptr; }
    int GetFirstPageIndex() override { return -1; }
    bool IsModified() override { return false; }
    void SetModified(bool, bool) override {}
};
