#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/gui/Image.h"

// Roles of the files of a user skin template.
inline constexpr int kUserSkinFileCopy = 0;
inline constexpr int kUserSkinFileRecolour = 1;
inline constexpr int kUserSkinFileDescription = 2;
inline constexpr int kUserSkinFileBackgroundA = 3;
inline constexpr int kUserSkinFileBackgroundB = 4;
inline constexpr int kUserSkinFileUserImage = 5;

// One file of a user skin template.
struct SUserSkinFile {
    // File name without extension.
    vanto::String name;
    // Folder relative to the skins folder, with folder placeholders ("%DEFAULT%").
    vanto::String location;
    // Role; -1 when not given or not a number.
    int usage = -1;
};

// The list of files a new user skin consists of ("userskin.info" in the default skin's
// "userskintemplate/" folder: any root element > "userskin" > "filelist" > "file" elements with
// "name", "location" and "usage"), and the colour palette of user skins: 36 hues 10 degrees
// apart. Load problems go to the run report and leave the list empty.
class CUserSkinTemplate : public vanto::CObject {
public:
    CUserSkinTemplate() = default;
    // folder ends with "/".
    CUserSkinTemplate(const vanto::String& folder, const vanto::String& fileName);

    void Load();
    void AddFile(const vanto::String& name, const vanto::String& location, int usage);
    int GetFileCount() const { return static_cast<int>(m_files.size()); }
    bool HasFiles() const { return !m_files.empty(); }
    // A copy of the entry; an index outside the list gives the first entry.
    SUserSkinFile GetFile(int index) const;
    int GetColorCount() const { return 36; }
    int GetHue(int index) const { return index * 10; }
    const vanto::String& GetFolder() const { return m_folder; }
    const vanto::String& GetFileName() const { return m_fileName; }

private:
    std::vector<SUserSkinFile> m_files;
    vanto::String m_folder;
    vanto::String m_fileName;
};

// What the user chose in an own-skin editor, with the template the skin is made from.
class CUserSkinInfo : public vanto::CObject {
public:
    CUserSkinInfo(vanto::P<CUserSkinTemplate> skinTemplate, const vanto::String& name,
                  const vanto::String& imagePath, int colorIndex,
                  vanto::P<vanto::gui::IImage> backgroundImage, int backgroundPosition,
                  bool backgroundChoice, bool showLogo);

    const vanto::String& GetName() const { return m_name; }
    const vanto::String& GetImagePath() const { return m_imagePath; }
    // 1-36 select the hue (index - 1) × 10 degrees; 0 or less: no colour.
    int GetColorIndex() const { return m_colorIndex; }
    int GetBackgroundPosition() const { return m_backgroundPosition; }
    bool GetBackgroundChoice() const { return m_backgroundChoice; }
    bool GetShowLogo() const { return m_showLogo; }
    const vanto::P<vanto::gui::IImage>& GetBackgroundImage() const { return m_backgroundImage; }
    const vanto::P<CUserSkinTemplate>& GetTemplate() const { return m_skinTemplate; }
    // The background image; the info holds it no longer.
    vanto::P<vanto::gui::IImage> TakeBackgroundImage();
    // A template with files, and an image loaded when an image path is given.
    bool IsValid() const;

private:
    vanto::String m_name;
    vanto::String m_imagePath;
    int m_colorIndex;
    int m_backgroundPosition;
    bool m_backgroundChoice;
    bool m_showLogo;
    vanto::P<vanto::gui::IImage> m_backgroundImage;
    vanto::P<CUserSkinTemplate> m_skinTemplate;
};

// The colour index of a stored "usercolor" value: -1 and 0 stay, others are divided by 10.
int colorValueToIndex(int value);
