#pragma once
// INI-style profile files: the drive layer's message file "MSG\SCSI.MSG", its drive settings
// "MSG\CDROM.MSG" and per-drive settings.

#include <cstdint>
#include <string>
#include <vector>

// Where profile files are looked for: the program's folder (for names without a folder), the
// shipped resources and the user's own folder. A relative name such as "MSG\SCSI.MSG" is read
// first from the user's copy ($XDG_CONFIG_HOME/tarnwell/msg/SCSI.MSG), then from the shipped
// one (resources/msg/SCSI.MSG, installed as share/tarnwell/msg/SCSI.MSG); writes always go
// to the user's copy.
struct ProfileFolders {
    std::string program;    // folder of the executable
    std::string resources;  // shipped resources
    std::string user;       // $XDG_CONFIG_HOME/tarnwell
    // The folders of this process.
    static ProfileFolders current();
};

// One INI file (with a read-only fallback beside it). Sections and keys compare without regard
// to case, as the system's profile functions do; values lose surrounding blanks and one pair
// of quotes. Every write rewrites the user's file through a temporary file, so a crash leaves
// the old or the new file. Not thread-safe.
class ProfileFile {
public:
    explicit ProfileFile(ProfileFolders folders = ProfileFolders::current());

    // Fills the paths from the name ("\" and "/" both separate folders): a name with a drive
    // ("C:...") or an absolute path stands as it is; a relative name lies under the user's and
    // the resources' folders, its folders in lower case; an empty name gives the program's own
    // name in the program folder. A missing extension becomes the default extension, or ".INI"
    // without one. Returns the profile file.
    ProfileFile& buildPath(const char* name, const char* defaultExtension = nullptr);

    // The file writes go to (the user's copy for relative names).
    const std::string& path() const { return path_; }
    // Where values are read from, in order.
    const std::vector<std::string>& readPaths() const { return readPaths_; }

    // The value (at most 511 characters) or the empty text when file, section or key is missing
    // or a name is null.
    const std::string& readString(const char* section, const char* key);
    // Writes the value with every line break replaced by "#"; nothing with a null argument.
    // False when the file cannot be written.
    bool writeString(const char* section, const char* key, const char* value);

private:
    ProfileFolders folders_;
    std::string path_;
    std::vector<std::string> readPaths_;
    std::string value_;
};

// One value of a profile file: section and key of at most 49 characters (null gives empty).
class ProfileEntry {
public:
    ProfileEntry(ProfileFile& profile, const char* section, const char* key);
    std::string read();
    bool writeString(const char* text);
    bool writeLong(long value);

private:
    ProfileFile& profile_;
    std::string section_, key_;
};

// Facts of a file or folder from its directory entry.
struct FileInfo {
    bool isDirectory = false;
    uint32_t size = 0;  // low 32 bits
    bool hidden = false;
    bool archive = false;
    int64_t lastWriteTime = 0;  // seconds since 1970, UTC

    // False for a null or empty path and one that does not exist. A bare drive ("C:", "C:\")
    // and "/" count as a folder of size 0.
    bool query(const char* path);
};

// Free bytes of the file system of the current folder, at most 0xFFFFFFFF; 0 when it cannot be
// told. Drive numbers (1 A: to 26 Z:) have no meaning here: every number asks for the current
// folder.
uint32_t freeDiskSpace(int drive);
