#pragma once
// The files an encrypted data disc carries at its root beside the archive: "config.xml", which
// names the archive file and the language for the viewer, and, when the viewer program is
// installed in the program's folder, the viewer itself with its library, icon, autostart file
// "autorun.inf", skin files ("/skins/default/") and language files ("/lang/"). The two text
// files are written as new files of the given temporary folder when the list is built; every
// other file is read from where it is installed.
//
// moveNext hands the files out in the reverse order of adding: language files, skin files,
// "autorun.inf", "config.xml", "autorun.ico", "zubsecexplorer.exe", "wxmsw28u_vc_zub.dll" (as
// far as they are listed). One thread at a time.

#include <string>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

class CCryptedDiscViewerUriEnum final : public vanto::CObject {
public:
    struct SSettings {
        // The program's folder, ending with "/" or "\".
        std::u16string appFolder;
        // The viewer's skin folder.
        std::u16string skinFolder;
        // The user-interface language, "en-US".
        std::u16string language;
        // Where the two text files are made.
        std::u16string temporaryFolder;
        // The archive file's name with its extension, without a folder.
        std::u16string archiveFileName;
    };

    // One file to put on the disc.
    class filecopyObject final : public vanto::CObject {
    public:
        filecopyObject(vanto::String sourcePath, vanto::String targetFolder,
                       vanto::String targetName)
            : m_sourcePath(std::move(sourcePath)),
              m_targetFolder(std::move(targetFolder)),
              m_targetName(std::move(targetName)) {}
        const vanto::String& getSourcePath() const { return m_sourcePath; }
        const vanto::String& getTargetFolder() const { return m_targetFolder; }
        const vanto::String& getTargetName() const { return m_targetName; }

    private:
        const vanto::String m_sourcePath;
        const vanto::String m_targetFolder;
        const vanto::String m_targetName;
    };

    static constexpr const char16_t* kViewerProgram = u"zubsecexplorer.exe";
    static constexpr const char16_t* kViewerLibrary = u"wxmsw28u_vc_zub.dll";
    static constexpr const char16_t* kConfigName = u"config.xml";
    static constexpr const char16_t* kAutorunName = u"autorun.inf";

    explicit CCryptedDiscViewerUriEnum(SSettings settings) : m_settings(std::move(settings)) {}

    // True when a further file became the current one; builds the list first when needed.
    bool moveNext();
    // Builds the list anew, writing the two text files again. Throws vanto::CException when a
    // text file cannot be made.
    void reset();
    // The current file's local path, folder on the disc ("/", "/skins/default/") and name.
    vanto::String getSourcePath() const;
    vanto::String getTargetFolder() const;
    vanto::String getTargetName() const;

    // Whether the viewer program is installed in the program's folder.
    bool isViewerInstalled() const;
    // The names the disc's root receives from this list (files and first folders).
    std::vector<std::u16string> rootNames() const;

    // The folder rule: "\" become "/", a "/" appended when missing ("" gives "/").
    static std::u16string normalizeFolder(const std::u16string& folder);
    // The lines of the two text files (without line ends); texts are XML-escaped.
    static std::vector<std::string> configLines(const std::u16string& language,
                                                const std::u16string& archiveFileName);
    static std::vector<std::string> autorunLines();

private:
    void add(const std::u16string& source, const std::u16string& folder,
             const std::u16string& name);
    // A new file of the temporary folder with the lines, CR LF ended; its path.
    std::u16string writeTextFile(const std::vector<std::string>& lines) const;

    const SSettings m_settings;
    vanto::P<filecopyObject> m_current;
    std::vector<vanto::P<filecopyObject>> m_files;
    bool m_built = false;
};
