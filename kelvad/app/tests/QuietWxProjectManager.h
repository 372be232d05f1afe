#pragma once
// A module manager of a wx-hosted module for tests: no pages, nothing modified, everything
// allowed. Tests derive from it and replace what they look at.

#include <string>

#include "kelvad/app/ProjectManagers.h"

class CQuietWxProjectManager : public kelvat::IWxProjectManager {
public:
    void SetTaskRequest(const std::u16string&, std::int32_t) override {}
    int GetPageCount() override { return 0; }
    IMainPage* GetPage(int) override { return nullptr; }
    int GetFirstPageIndex() override { return -1; }
    int GetSameProjectPageIndex() override { return -1; }
    int GetResumePageIndex() override { return -1; }
    bool IsModified() override { return false; }
    void SetModified(bool) override {}
    void Reset() override {}
    bool IsSaveAllowed(int) override { return true; }
    bool CanWrite() override { return true; }
    bool CanFinish() override { return true; }
    std::string GetLocationText() override { return {}; }
};
