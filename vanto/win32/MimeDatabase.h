#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vanto::win32 {

// The shared MIME database of the desktop (the "mime" folders of the XDG data folders, as the
// package shared-mime-info installs them): the types of file extensions from "globs2", their
// English descriptions from the type files, their icons from "icons" and "generic-icons", and
// their parents from "subclasses". Read once; never changes afterwards.
class CMimeDatabase {
public:
    // The database of the given "mime" folders, the most important first.
    explicit CMimeDatabase(std::vector<std::string> folders);

    // The database of $XDG_DATA_HOME/mime and the "mime" folder of every $XDG_DATA_DIRS.
    static const CMimeDatabase& shared();

    // The type of an extension with its dot, in lower case (".txt"); empty when unknown. Only
    // plain "*.ext" patterns count; the greatest weight wins, then the earlier folder.
    std::string typeOfExtension(const std::string& extension) const;
    // Every known extension with its dot, sorted.
    std::vector<std::string> getExtensions() const;
    // The English description of the type ("plain text document"); empty when none.
    std::string getComment(const std::string& type) const;
    // The icon-theme name of the type: its own icon, else the type with "/" turned into "-"
    // when hasIcon accepts that name, else its generic icon, else the media type's
    // "-x-generic" icon ("text-x-generic").
    std::string getIconName(const std::string& type, bool (*hasIcon)(const std::string&)) const;
    // Whether the type is the parent or derives from it, through any number of steps.
    bool isSubclassOf(const std::string& type, const std::string& parent) const;

private:
    struct Glob {
        std::int32_t weight = 0;
        std::int32_t folderRank = 0;
        std::string type;
    };

    void readFolder(const std::string& folder);

    std::vector<std::string> m_folders;
    // Grows with each folder read, the most important read last.
    std::int32_t m_folderRank = 0;
    std::map<std::string, Glob> m_extensions;
    std::map<std::string, std::string> m_icons;
    std::map<std::string, std::string> m_genericIcons;
    std::map<std::string, std::vector<std::string>> m_parents;
};

// The perceived types of files (as the shell groups them).
inline constexpr std::int32_t kPerceivedUnknown = 0;
inline constexpr std::int32_t kPerceivedText = 1;
inline constexpr std::int32_t kPerceivedImage = 2;
inline constexpr std::int32_t kPerceivedAudio = 3;
inline constexpr std::int32_t kPerceivedVideo = 4;
inline constexpr std::int32_t kPerceivedCompressed = 5;
inline constexpr std::int32_t kPerceivedSystem = 7;

// The perceived type of a MIME type: text for "text/..." and what derives from text/plain,
// image, audio and video by the media type, compressed for the archive and compression
// formats, system for programs, libraries and shortcuts; kPerceivedUnknown otherwise.
std::int32_t perceivedTypeOf(const CMimeDatabase& database, const std::string& type);

}  // namespace vanto::win32
