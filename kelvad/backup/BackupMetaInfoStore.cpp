/*
 * Keeps the list of finished backups in memory and mirrors it in one XML file. Reading builds a
 * fresh list and swaps it in only when the document parsed; saving writes the whole list over the
 * file and notes the stamp of the result. ReloadIfChanged compares that stamp with the file,
 * rereads a file changed elsewhere and moves a broken one aside. A caller that adds a record has
 * to call it first and save only when it returned true, or the save replaces records the list
 * never held.
 */
#include "kelvad/backup/BackupMetaInfoStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "bckprj/TextConversions.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileReplacement.h"
#include "vanto/win32/StandardFolders.h"

namespace {

constexpr char kFileName[] = "backupmetainfo.xml";
constexpr char kRootElement[] = "backupmetainfostore";
constexpr char kRecordElement[] = "backupmetainfo";
constexpr char kCommentElement[] = "comment";

std::string utf8(const std::u16string& text) {
    return bckprj::wideToUtf8(text);
}

std::u16string wide(const char* text) {
    return bckprj::utf8ToWide(text ? text : "");
}

// Whitespace of texts is kept while a document is parsed: comments keep their line breaks.
class CWhitespaceKept {
public:
    // The setting is global to TinyXML, so the earlier value is kept and put back for other users
    // of the parser. The object has to live across the Parse call.
    CWhitespaceKept() : m_condensed(TiXmlBase::IsWhiteSpaceCondensed()) {
        TiXmlBase::SetCondenseWhiteSpace(false);
    }
    ~CWhitespaceKept() { TiXmlBase::SetCondenseWhiteSpace(m_condensed); }
    CWhitespaceKept(const CWhitespaceKept&) = delete;
    CWhitespaceKept& operator=(const CWhitespaceKept&) = delete;

private:
    const bool m_condensed;
};

// The record of one element; false when a required attribute is missing or the time is
// invalid.
bool readRecord(const TiXmlElement& element, CBackupMetaInfo& record) {
    const char* const name = element.Attribute("name");
    const char* const backupPath = element.Attribute("backuppath");
    const char* const projectPath = element.Attribute("projectpath");
    const char* const medium = element.Attribute("backupmedium");
    const char* const time = element.Attribute("backuptime");
    // An empty attribute counts as present; the relative path and the comment may be missing. The
    // record is not touched before all checks have passed.
    if (!name || !backupPath || !projectPath || !medium || !time) {
        return false;
    }
    BackupFileTime backupTime = 0;
    if (!CBackupMetaInfo::ParseBackupTime(wide(time), backupTime)) {
        return false;
    }
    record.SetName(wide(name));
    record.SetBackupPath(engineUrlText(wide(backupPath)));
    if (const char* const relative = element.Attribute("backuprelpath")) {
        record.SetRelativePath(wide(relative));
    } else {
        // Worked out from the backup path, which therefore has to be set before.
        record.UpdateRelativePath();
    }
    const std::u16string project = wide(projectPath);
    record.SetProjectPath(project.empty() ? project : engineUrlText(project));
    record.SetMedium(wide(medium));
    record.SetBackupTime(backupTime);
    std::u16string comment;
    if (const TiXmlElement* const commentElement = element.FirstChildElement(kCommentElement)) {
        const TiXmlNode* const first = commentElement->FirstChild();
        if (first && first->ToText()) {
            comment = wide(first->Value());
        }
    }
    record.SetComment(comment);
    return true;
}

// LinkEndChild hands each new node to its parent, so the document frees the whole tree when it
// goes out of scope.
std::string storeText(const std::vector<CBackupMetaInfo>& records) {
    TiXmlDocument document;
    auto* const root = new TiXmlElement(kRootElement);
    document.LinkEndChild(root);
    for (const CBackupMetaInfo& record : records) {
        auto* const element = new TiXmlElement(kRecordElement);
        element->SetAttribute("name", utf8(record.GetName()));
        element->SetAttribute("backuppath", utf8(engineUrlDisplayText(record.GetBackupPath())));
        element->SetAttribute("projectpath",
                              record.GetProjectPath().empty()
                                  ? std::string()
                                  : utf8(engineUrlDisplayText(record.GetProjectPath())));
        element->SetAttribute("backupmedium", utf8(record.GetMedium()));
        element->SetAttribute("backuptime",
                              utf8(CBackupMetaInfo::FormatBackupTime(record.GetBackupTime())));
        auto* const comment = new TiXmlElement(kCommentElement);
        comment->LinkEndChild(new TiXmlText(utf8(record.GetComment())));
        element->LinkEndChild(comment);
        root->LinkEndChild(element);
    }
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

}  // namespace

CBackupMetaInfoStore::CBackupMetaInfoStore(std::u16string folder) : m_folder(std::move(folder)) {}

std::u16string CBackupMetaInfoStore::DefaultFolder() {
    return bckprj::utf8ToWide(vanto::win32::dataHome() + "/tarnwell/");
}

// The folder may come with or without its closing slash; an empty one gives the bare file name.
std::u16string CBackupMetaInfoStore::GetFilePath() const {
    std::u16string path = m_folder;
    if (!path.empty() && path.back() != u'/') {
        path += u'/';
    }
    return path + bckprj::utf8ToWide(kFileName);
}

void CBackupMetaInfoStore::Remove(int index) {
    if (index < 0 || index >= GetCount()) {
        throw std::out_of_range("CBackupMetaInfoStore::Remove: no record at that index");
    }
    m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(index));
}

// Device and inode are part of the stamp because a file renamed into place can have the same size
// as the old one. The time becomes a single count of nanoseconds: 5 s and 7 ns give 5000000007.
CBackupMetaInfoStore::FileStamp CBackupMetaInfoStore::StampOf(const struct stat& status) {
    return FileStamp{
        true, status.st_dev, status.st_ino,
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
        status.st_size};
}

// Tells a file that cannot be read from one whose content is no usable XML document, since
// ReloadIfChanged moves only the latter aside. Unless the result is kLoaded, m_records stays as it
// was.
CBackupMetaInfoStore::ReadResult CBackupMetaInfoStore::Read() {
    const std::string path = utf8(GetFilePath());
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return ReadResult::kUnreadable;
    }
    std::string buffer;
    char chunk[65536];
    bool failed = false;
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        buffer.append(chunk, got);
        if (got < sizeof chunk) {
            failed = std::ferror(file) != 0;
            break;
        }
    }
    std::fclose(file);
    if (failed) {
        return ReadResult::kUnreadable;
    }
    TiXmlDocument document;
    {
        const CWhitespaceKept whitespace;
        document.Parse(buffer.c_str(), nullptr, TIXML_ENCODING_UTF8);
    }
    const TiXmlElement* const root = document.RootElement();
    // Parse takes a C string and stops at the first zero byte, so a file with one could look
    // complete although more follows. An empty file has no root and counts as broken too.
    if (document.Error() || !root || buffer.find('\0') != std::string::npos) {
        return ReadResult::kBroken;
    }
    std::vector<CBackupMetaInfo> records;
    for (const TiXmlElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        CBackupMetaInfo record;
        if (element->ValueStr() == kRecordElement && readRecord(*element, record)) {
            records.push_back(std::move(record));
        }
    }
    m_records = std::move(records);
    return ReadResult::kLoaded;
}

bool CBackupMetaInfoStore::Load() {
    return Read() == ReadResult::kLoaded;
}

bool CBackupMetaInfoStore::Save() {
    const std::string folder = utf8(m_folder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = utf8(GetFilePath());
    // A sibling synced and renamed over the store: the file holds either the old or the new
    // records, also when the process dies while it writes.
    try {
        const std::string text = storeText(m_records);
        vanto::replaceFileContent(*vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path)),
                                  [&text](vanto::IOutStream& out) {
                                      out.write(text.data(),
                                                static_cast<std::int32_t>(text.size()));
                                  });
    } catch (const vanto::CException&) {
        return false;
    }
    struct stat status {};
    // Taken after the replacement, because the new file has its own inode and time.
    // ReloadIfChanged then recognises this store's own save and does not read it back.
    if (::stat(path.c_str(), &status) == 0) {
        m_lastSaved = StampOf(status);
    }
    return true;
}

bool CBackupMetaInfoStore::MoveAside(std::u16string& movedTo) const {
    const std::string path = utf8(GetFilePath());
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The first try has no number, later ones end in -1 to -99. RENAME_NOREPLACE makes a taken
    // name fail with EEXIST, which leads to the next number; another error gives up at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string aside = path + ".broken-" + stamp;
        if (attempt > 0) {
            aside += "-" + std::to_string(attempt);
        }
        // Never over an earlier file put aside.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            movedTo = bckprj::utf8ToWide(aside);
            return true;
        }
        if (errno != EEXIST) {
            return false;
        }
    }
    return false;
}

bool CBackupMetaInfoStore::ReloadIfChanged() {
    const std::string path = utf8(GetFilePath());
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // A file that does not exist is no failure: the list in memory stays and may be saved. On
        // another error Load tries the file itself.
        return errno == ENOENT ? true : Load();
    }
    if (m_lastSaved.valid && StampOf(status) == m_lastSaved) {
        return true;
    }
    // Read does not set m_lastSaved, so a file changed elsewhere is read again on each call until
    // the next successful Save.
    const ReadResult result = Read();
    if (result != ReadResult::kBroken) {
        return result == ReadResult::kLoaded;
    }
    std::u16string movedTo;
    if (!MoveAside(movedTo)) {
        // The host is told once, with an empty second path; the false result, which keeps
        // RecordBackup from saving over the file, comes each time.
        if (!m_toldUnmovable && m_host) {
            m_host->OnBrokenMetaInfoFile(GetFilePath(), {});
        }
        m_toldUnmovable = true;
        return false;
    }
    // The file this stamp described has left its path. The true result below lets the caller save:
    // the list in memory is unchanged and goes into a new file.
    m_lastSaved = {};
    if (m_host) {
        m_host->OnBrokenMetaInfoFile(GetFilePath(), movedTo);
    }
    return true;
}
