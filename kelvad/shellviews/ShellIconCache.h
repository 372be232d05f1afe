#pragma once
// The process's small icons of shell items for the shell views.

#include <map>
#include <memory>
#include <string>

class wxImageList;

// One image list of small icons (16 x 16 scaled to the screen) shared by every shell view of
// the process: each icon-theme name is loaded once, through the system image list and the
// process's icon factory, and keeps its index for the life of the process. A name that cannot
// be loaded gives the default folder or file icon. GUI thread.
class CShellIconCache {
public:
    static CShellIconCache& Get();

    // Not owned by the caller: views set it without taking it over.
    wxImageList* GetImageList() const { return m_images.get(); }
    // The index of the icon; -1 when neither it nor the default icon can be loaded.
    int IndexOf(const std::string& iconName, bool folder);

private:
    CShellIconCache();
    int Load(const std::string& iconName);

    std::unique_ptr<wxImageList> m_images;
    std::map<std::string, int> m_indexes;
};
