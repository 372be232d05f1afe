/*
 * Loads MIME data from a list of folders into lookup tables and answers questions about types from
 * them: the type of an extension, the icon name, the parent types and a coarse perceived kind. The
 * constructor fills the tables, and the const queries then only read them. Comments are the
 * exception: getComment opens the type's XML file in the folders at each call. Folders are listed
 * with the most important first but read in reverse, so later reads can override earlier ones.
 */
#include "vanto/win32/MimeDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vanto::win32 {
namespace {

// An unset variable and an empty one both give an empty string, so callers need one test for the
// two.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// Keeps empty parts, so field positions stay fixed: "a::b" gives "a", "" and "b", and an empty
// text gives one empty part.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(
            text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) {
            return parts;
        }
        begin = end + 1;
    }
}

// Changes only A to Z, whatever the locale; bytes of multibyte characters pass through unchanged.
std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

// Reads "key:value" or "key value" lines, skipping comments.
template <class Handle>
void readPairs(const std::string& file, char separator, Handle handle) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // Splits at the first separator only, so the value keeps later ones; a line without a
        // separator is skipped.
        const auto at = line.find(separator);
        if (at != std::string::npos) {
            handle(line.substr(0, at), line.substr(at + 1));
        }
    }
}

std::string decodeXmlText(const std::string& text) {
    // The ampersand entity comes last so that nothing is decoded twice: "&amp;lt;" becomes "&lt;"
    // and not "<".
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    std::string result = text;
    for (const auto& [entity, character] : kEntities) {
        std::size_t at = 0;
        while ((at = result.find(entity, at)) != std::string::npos) {
            result.replace(at, std::char_traits<char>::length(entity), character);
            // Steps past the character just inserted, so the search does not look at it again.
            at += 1;
        }
    }
    return result;
}

// Matched by exact name in perceivedTypeOf; a subclass of a listed type does not count.
const char* const kCompressedTypes[] = {
    "application/zip",
    "application/gzip",
    "application/x-tar",
    "application/x-compressed-tar",
    "application/x-bzip",
    "application/x-bzip2",
    "application/x-bzip-compressed-tar",
    "application/x-xz",
    "application/x-xz-compressed-tar",
    "application/x-7z-compressed",
    "application/x-rar",
    "application/vnd.rar",
    "application/x-rar-compressed",
    "application/zstd",
    "application/x-zstd-compressed-tar",
    "application/x-lzma",
    "application/x-lzip",
    "application/x-archive",
    "application/x-cpio",
    "application/x-compress",
    "application/x-arj",
    "application/x-lha",
    "application/x-lzh-compressed",
    "application/x-ace",
    "application/x-cd-image",
};

const char* const kSystemTypes[] = {
    "application/x-executable", "application/x-sharedlib",
    "application/x-object",     "application/x-ms-dos-executable",
    "application/x-msdownload", "application/vnd.microsoft.portable-executable",
    "application/x-msi",        "application/x-ms-shortcut",
    "application/x-desktop",    "application/x-shellscript",
    "application/x-sharedlib",  "application/x-core",
};

}  // namespace

CMimeDatabase::CMimeDatabase(std::vector<std::string> folders) : m_folders(std::move(folders)) {
    // The less important folders first, so that the more important ones win ties.
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) {
        readFolder(*it);
        // The rank grows with importance: for a user folder listed before a system folder, the
        // system folder is read first and gets the lower rank.
        ++m_folderRank;
    }
}

const CMimeDatabase& CMimeDatabase::shared() {
    // Built once, on the first call, and shared from then on; later changes to the environment
    // have no effect. The user's data folder goes in front of the system ones, which makes it the
    // most important.
    static const CMimeDatabase database([] {
        std::vector<std::string> folders;
        std::string dataHome = environment("XDG_DATA_HOME");
        if (dataHome.empty() && !environment("HOME").empty()) {
            dataHome = environment("HOME") + "/.local/share";
        }
        if (!dataHome.empty()) {
            folders.push_back(dataHome + "/mime");
        }
        std::string dataDirs = environment("XDG_DATA_DIRS");
        if (dataDirs.empty()) {
            dataDirs = "/usr/local/share:/usr/share";
        }
        for (const std::string& folder : splitAt(dataDirs, ':')) {
            // An empty part, as in "/a::/b", would otherwise add the folder "/mime".
            if (!folder.empty()) {
                folders.push_back(folder + "/mime");
            }
        }
        return folders;
    }());
    return database;
}

void CMimeDatabase::readFolder(const std::string& folder) {
    std::ifstream globs(folder + "/globs2");
    std::string line;
    while (std::getline(globs, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // weight:type:pattern[:flags[:...]]
        const std::vector<std::string> fields = splitAt(line, ':');
        if (fields.size() < 3) {
            continue;
        }
        const std::string& pattern = fields[2];
        // Takes plain suffix patterns only: "*.tar.gz" passes, while "*.", "makefile" and "*.[ch]"
        // are skipped, since the table is looked up by exact extension.
        if (pattern.size() < 3 || pattern.compare(0, 2, "*.") != 0 ||
            pattern.find_first_of("*?[", 2) != std::string::npos) {
            continue;
        }
        const bool caseSensitive = fields.size() > 3 && fields[3].find("cs") != std::string::npos;
        // The key keeps its dot, so "*.TXT" is stored as ".txt". A pattern with the "cs" flag
        // keeps its case and is found only by that exact spelling.
        const std::string extension =
            caseSensitive ? pattern.substr(1) : lowerAscii(pattern.substr(1));
        const std::int32_t weight = std::atoi(fields[0].c_str());
        auto found = m_extensions.find(extension);
        // Within one folder the first pattern of a weight wins; a more important folder wins
        // a tie with a less important one.
        if (found == m_extensions.end() || weight > found->second.weight ||
            (weight == found->second.weight && m_folderRank > found->second.folderRank)) {
            // Weight decides before rank: weight 80 from a system folder stays against weight 50
            // from the user's folder, but at 50 against 50 the user's entry replaces it.
            m_extensions[extension] = Glob{weight, m_folderRank, fields[1]};
        }
    }
    // A later assignment replaces an earlier one, so the icon from the more important folder, read
    // last, stays.
    readPairs(folder + "/icons", ':',
              [this](const std::string& type, const std::string& icon) { m_icons[type] = icon; });
    readPairs(
        folder + "/generic-icons", ':',
        [this](const std::string& type, const std::string& icon) { m_genericIcons[type] = icon; });
    // Parents add up over all folders instead of being replaced, and a repeated pair is stored
    // once.
    readPairs(folder + "/subclasses", ' ',
              [this](const std::string& type, const std::string& parent) {
                  auto& parents = m_parents[type];
                  if (std::find(parents.begin(), parents.end(), parent) == parents.end()) {
                      parents.push_back(parent);
                  }
              });
}

// Expects the key as stored, with the leading dot and in lower case unless the pattern was
// case-sensitive. An unknown extension gives an empty string.
std::string CMimeDatabase::typeOfExtension(const std::string& extension) const {
    const auto found = m_extensions.find(extension);
    return found == m_extensions.end() ? std::string() : found->second.type;
}

std::vector<std::string> CMimeDatabase::getExtensions() const {
    std::vector<std::string> extensions;
    extensions.reserve(m_extensions.size());
    for (const auto& entry : m_extensions) {
        extensions.push_back(entry.first);
    }
    return extensions;
}

std::string CMimeDatabase::getComment(const std::string& type) const {
    // The type becomes part of a file path, so a type holding ".." is turned away before any file
    // is opened.
    if (type.empty() || type.find("..") != std::string::npos) {
        return {};
    }
    // Goes from the most important folder down; a missing file or one without a complete comment
    // element passes the question on to the next folder.
    for (const std::string& folder : m_folders) {
        std::ifstream in(folder + "/" + type + ".xml");
        if (!in) {
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        const std::string xml = text.str();
        // The first comment without a language attribute is the English one.
        const std::string open = "<comment>";
        const auto begin = xml.find(open);
        if (begin == std::string::npos) {
            continue;
        }
        const auto end = xml.find("</comment>", begin);
        if (end == std::string::npos) {
            continue;
        }
        return decodeXmlText(xml.substr(begin + open.size(), end - begin - open.size()));
    }
    return {};
}

// Tries the type's own icon entry, then the dashed type name if hasIcon accepts it, then the
// generic entry, and last a name made from the media part. For "text/x-foo" these end with
// "text-x-foo" and "text-x-generic". A null hasIcon skips the second step.
std::string CMimeDatabase::getIconName(const std::string& type,
                                       bool (*hasIcon)(const std::string&)) const {
    if (const auto own = m_icons.find(type); own != m_icons.end()) {
        return own->second;
    }
    std::string name = type;
    std::replace(name.begin(), name.end(), '/', '-');
    if (hasIcon && hasIcon(name)) {
        return name;
    }
    if (const auto generic = m_genericIcons.find(type); generic != m_genericIcons.end()) {
        return generic->second;
    }
    return type.substr(0, type.find('/')) + "-x-generic";
}

// Walks up the parent table with a stack, through any number of levels. A type counts as a
// subclass of itself, even when the tables do not know it.
bool CMimeDatabase::isSubclassOf(const std::string& type, const std::string& parent) const {
    std::vector<std::string> pending{type};
    std::set<std::string> seen;
    while (!pending.empty()) {
        const std::string current = pending.back();
        pending.pop_back();
        if (current == parent) {
            return true;
        }
        // A type may be reached by several paths, or form a loop in the data; expanding it once
        // keeps the walk finite.
        if (!seen.insert(current).second) {
            continue;
        }
        if (const auto found = m_parents.find(current); found != m_parents.end()) {
            pending.insert(pending.end(), found->second.begin(), found->second.end());
        }
    }
    return false;
}

// The order of tests decides. The media part comes first, so "image/svg+xml" is an image whatever
// its parents are. The two lists come before the text test, so "application/x-shellscript" counts
// as system even if the database derives it from "text/plain".
std::int32_t perceivedTypeOf(const CMimeDatabase& database, const std::string& type) {
    const std::string media = type.substr(0, type.find('/'));
    if (media == "image") {
        return kPerceivedImage;
    }
    if (media == "audio") {
        return kPerceivedAudio;
    }
    if (media == "video") {
        return kPerceivedVideo;
    }
    for (const char* compressed : kCompressedTypes) {
        if (type == compressed) {
            return kPerceivedCompressed;
        }
    }
    for (const char* system : kSystemTypes) {
        if (type == system) {
            return kPerceivedSystem;
        }
    }
    if (media == "text" || database.isSubclassOf(type, "text/plain")) {
        return kPerceivedText;
    }
    return kPerceivedUnknown;
}

}  // namespace vanto::win32
