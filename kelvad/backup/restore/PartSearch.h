#pragma once
// The window-free half of the "Next File" prompt: where the wanted file is looked for, the
// look itself, and what it found. CFileSearch looks for one file (a folder and a name that may
// hold "*" and "?"), CPartSearch for the part of a backup that the restore asks for, which the
// restore's part source confirms.
//
// Names are compared without regard to case, as discs and removable media often hold them in
// capitals ("HOME.002.ZUBBAK" is found for "Home.002.zubbak"). A part wanted on a medium is
// also looked for at every mount point that comes while the prompt waits, at the same place
// below it as below the medium it was expected on (another disc of a set mounts under its own
// label). Folders end in "/". GUI thread; no lock.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Results of a look (CheckFile) and the reason a file was refused.
namespace partsearch {
inline constexpr std::int32_t kFound = 0;
inline constexpr std::int32_t kNotFound = -31999;
inline constexpr std::int32_t kNotBackup = -31998;
inline constexpr std::int32_t kWrongPart = -31997;
inline constexpr std::int32_t kOtherArchive = -31996;
inline constexpr std::int32_t kUnreadable = -31995;
// The medium in the drive is blank (the insert-disc evaluation's own reason).
inline constexpr std::int32_t kBlankMedium = -80;

// The refusal reasons of the restore's part check.
inline constexpr std::int32_t kReasonNoBackup = 0;
inline constexpr std::int32_t kReasonUnreadable = 4;
inline constexpr std::int32_t kReasonWrongPart = 5;
inline constexpr std::int32_t kReasonOtherArchive = 6;

// The look's result of a refusal reason of the part check.
std::int32_t codeOfRefusal(std::int32_t reason);
}  // namespace partsearch

// What kind of place a folder lies on, for the prompt's texts.
enum class PartDriveKind { kRemovable, kDisc, kOther };

// What the part prompt asks of the restore: the part it needs and where, and the check of a
// file that turned up. The restore manager's adapter implements it.
class IRestorePartSource {
public:
    virtual ~IRestorePartSource() = default;
    // -1 the last part, 0 the first, n > 0 the part numbered n + 1.
    virtual std::int32_t GetRequiredPart() = 0;
    // The part's path; a pattern with "*" while its number is unknown.
    virtual std::u16string GetPartPath() = 0;
    // The least number of parts the backup has as far as the restore knows.
    virtual std::int32_t GetKnownPartCount() = 0;
    // The 0-based index that a part file's name carries; -1 for a name without a number.
    virtual std::int32_t PartIndexOfName(const std::u16string& name) = 0;
    // Whether the file is the wanted part of the backup being restored; reason is the
    // refusal's (partsearch::kReason*) when it is not.
    virtual bool IsWantedPart(const std::u16string& path, std::int32_t& reason) = 0;
};

// Whether name matches pattern ("*" any run, "?" one character), without regard to case.
bool matchesNamePattern(std::u16string_view pattern, std::u16string_view name);
// The names of the files (not folders; links followed) in folder that match the pattern, in
// the order of their names without case; none when the folder cannot be read.
std::vector<std::u16string> findMatchingFiles(const std::u16string& folder,
                                              const std::u16string& pattern);

// A path split at its last "/": the folder with that "/" (empty without one) and the name.
struct SSplitPath {
    std::u16string folder;
    std::u16string name;
};
SSplitPath splitAtLastSlash(const std::u16string& path);

// Where a folder lies: the mount point of its volume (ending in "/") and the folder below it
// (ending in "/", empty for the volume's root), with the kind of its medium. Read from the
// system's mount table.
struct SFolderPlace {
    std::u16string mountPoint;
    std::u16string below;
    PartDriveKind kind = PartDriveKind::kOther;
    // The device node of an optical drive, else the mount point: how the texts name the drive.
    std::u16string driveName;
};
SFolderPlace placeOfFolder(const std::u16string& folder);

class CFileSearch {
public:
    CFileSearch() = default;
    virtual ~CFileSearch() = default;
    CFileSearch(const CFileSearch&) = delete;
    CFileSearch& operator=(const CFileSearch&) = delete;

    // The folder and name to look for; the place of the folder is read again.
    void SetFolder(const std::u16string& folder);
    void SetFileName(const std::u16string& name) { m_fileName = name; }
    // The folder and name of a path.
    void SetPath(const std::u16string& path);
    // The place of the folder as the caller knows it (tests), instead of the mount table's.
    void SetPlace(const SFolderPlace& place) { m_place = place; }

    const std::u16string& GetFolder() const { return m_folder; }
    const std::u16string& GetFileName() const { return m_fileName; }
    const SFolderPlace& GetPlace() const { return m_place; }
    // The path looked at last: the name the failure texts show.
    const std::u16string& GetSearchedPath() const { return m_searchedPath; }
    // Set only when a file was found and accepted.
    const std::u16string& GetFoundPath() const { return m_foundPath; }
    const std::u16string& GetFoundName() const { return m_foundName; }

    // One look in the folder: kFound (and the found path set) or a refusal code.
    virtual std::int32_t CheckFile();

    // A volume came at root (a mount point ending in "/"): when the folder's place below a
    // mount point holds a file that the look does not call missing, the folder moves there.
    // Returns whether it moved.
    bool OnVolumeArrived(const std::u16string& root);

protected:
    void SetSearchedPath(const std::u16string& path) { m_searchedPath = path; }
    void SetFound(const std::u16string& name);

private:
    std::u16string m_folder;
    std::u16string m_fileName;
    SFolderPlace m_place;
    std::u16string m_searchedPath;
    std::u16string m_foundPath;
    std::u16string m_foundName;
};

class CPartSearch : public CFileSearch {
public:
    // Takes the wanted part and its path from the source, which outlives the search.
    explicit CPartSearch(IRestorePartSource& source);

    // Reads the wanted part and its path from the source again.
    void Reset();
    std::int32_t GetRequiredPart() const { return m_requiredPart; }

    // The part check: exactly one candidate in the folder, confirmed by the source.
    std::int32_t CheckFile() override;

private:
    IRestorePartSource& m_source;
    std::int32_t m_requiredPart = 0;
};
