#pragma once
// What the about box asks of the application: its folders, whether the build is a release,
// today's date, the skinning of its controls and the desktop's opener of links. The
// application implements it; tests give their own.

#include <string>

class wxWindow;

class IAboutBoxHost {
public:
    virtual ~IAboutBoxHost() = default;

    // The current skin's images folder (ending with "/").
    virtual std::u16string GetSkinsFolder() = 0;
    virtual bool IsReleaseVersion() = 0;
    // Today in local time: month 1-12, day 1-31.
    virtual void GetToday(int& month, int& day) = 0;
    virtual void SkinControls(wxWindow& window) = 0;
    // The program that opens addresses and files for the desktop ("xdg-open").
    virtual std::string GetDesktopOpener() = 0;
};
