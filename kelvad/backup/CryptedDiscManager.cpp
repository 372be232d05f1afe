// The encrypted disc manager's project, names, sizes, the callback it forwards and the file
// list of the disc being prepared.
#include "kelvad/backup/CryptedDiscManager.h"

#include <algorithm>
#include <ctime>

#include "bckprj/TextConversions.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/CryptedDiscManagerHost.h"
#include "kelvad/backup/CryptedDiscViewerUriEnum.h"
#include "kelvad/backup/UriEnum2ArchiveItemCursor.h"
#include "kelvad/enginetexts/EngineTexts.h"
#include "kelvad/util/TextConversions.h"
#include "vorx/Objects.h"
#include "zubarc/ArchivingStream.h"
#include "zubarc/Compressor.h"
#include "zubarc/Crypto.h"
#include "zubarc/EncryptingStream.h"
#include "zubarc/ReadAheadStream.h"

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kEpochDifference = 11644473600;

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not replaced again. The pattern must not be empty: an empty one is found at every position
// and the loop would not end.
std::u16string replaceAll(std::u16string text, std::u16string_view from, std::u16string_view to) {
    for (std::size_t at = text.find(from); at != std::u16string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Whole seconds turned into 100-ns ticks since 1601, so the last seven digits are zero; Unix time
// 0 gives 116444736000000000.
std::uint64_t fileTimeNow() {
    return static_cast<std::uint64_t>(std::time(nullptr) + kEpochDifference) * 10000000;
}

}  // namespace

CCryptedDiscManager::CCryptedDiscManager(std::shared_ptr<ICryptedDiscManagerHost> host)
    : m_host(std::move(host)) {}

CCryptedDiscManager::~CCryptedDiscManager() {
    // Ends the streams and the writer chain while the members they use still exist. ResetRun
    // leaves the password alone, so that is wiped separately.
    ResetRun();
    WipePassword();
}

std::vector<SCryptedDiscFileType> CCryptedDiscManager::GetFileTypes() const {
    return {{m_host->Localized(u"Global.FileType.QuilmontProjectFiles", u"Quilmont Project Files"),
             u".zubsec"}};
}

bool CCryptedDiscManager::IsDiscSpanningDocument(vorx::IInterface* document) {
    // A document without the data project interface, or one without a subtype, counts as not
    // disc-spanning.
    const auto data = vorx::query<vorx::IDataProject>(document, vorx::kIdDataProject);
    const auto subType =
        data ? vorx::Ref<vorx::IString>::adopt(data->GetSubType()) : vorx::Ref<vorx::IString>();
    return subType &&
           toLowerUnicode(engineTextOf(subType.get())) == u"project.subtype.pp.discspanning.data";
}

void CCryptedDiscManager::SetPassword(const std::u16string& password) {
    WipePassword();
    m_password = password;
}

void CCryptedDiscManager::WipePassword() {
    // The text's bytes are overwritten before the memory goes.
    std::fill(m_password.begin(), m_password.end(), u'\0');
    m_password.clear();
}

void CCryptedDiscManager::SetSizeSource(vorx::Ref<vorx::IInterface> creator) {
    m_sizeSource = std::move(creator);
}

// ---- sizes and names ----

std::int64_t CCryptedDiscManager::GetDataSize(bool withReserve) const {
    // A source set by SetSizeSource wins over the application's current creator. With no creator,
    // or with a negative estimate, the size counts as 0, so the call with reserve then gives
    // 20,000,000.
    vorx::Ref<vorx::IInterface> source = m_sizeSource;
    if (!source) {
        source = m_host->GetCurrentDiscImageCreator();
    }
    const auto creator =
        vorx::query<vorx::IDiscImageCreator>(source.get(), vorx::kIdDiscImageCreator);
    const std::int64_t size = creator ? std::max<std::int64_t>(0, creator->GetEstimatedSize()) : 0;
    return withReserve ? size + kSizeReserve : size;
}

bool CCryptedDiscManager::DiscTypeHasRoom(std::int32_t discType, std::int64_t capacity) const {
    const std::int64_t need = GetDataSize(true);
    // The caller's capacity counts only when it is known and the type is neither rewriteable nor
    // type 2; otherwise the type's maximum replaces it. A compilation of 680,000,000 bytes needs
    // 700,000,000 with the reserve, so a capacity of 690,000,000 is refused.
    if (capacity < 0 || m_host->IsDiscTypeRewriteable(discType) || discType == 2) {
        capacity = m_host->GetMaximumDiscCapacity(discType);
    }
    return capacity >= need;
}

std::uint64_t CCryptedDiscManager::CreationTimeOrNow() const {
    // While no creation time is set, each call reads the clock, so two names asked for a minute
    // apart can differ. Once CreateArchiveStreams has set it, the volume name and the archive's
    // file name carry the same time.
    return m_creationTime != 0 ? m_creationTime : fileTimeNow();
}

std::u16string CCryptedDiscManager::GetDefaultName() const {
    const std::u16string pattern =
        m_host->Localized(u"CCryptedDiscManager.DefaultName", u"Image %DATE%");
    const std::uint64_t time = CreationTimeOrNow();
    // Ticks become seconds since 1601, then Unix time: 116444736010000000 gives 11644473601 and
    // then 1. The cast to a signed type comes before the subtraction so that a time before 1970
    // turns negative instead of wrapping.
    const auto seconds =
        static_cast<std::time_t>(static_cast<std::int64_t>(time / 10000000) - kEpochDifference);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The locale's short date, a blank and the time without seconds.
    char text[64] = {};
    std::strftime(text, sizeof text, "%x %H:%M", &local);
    return replaceAll(pattern, u"%DATE%", bckprj::utf8ToWide(text));
}

std::u16string CCryptedDiscManager::SanitizeFileName(const std::u16string& name) {
    return CBackupManager::SanitizeFileName(name);
}

std::u16string CCryptedDiscManager::GetImageFileName(bool fullPath) const {
    // The short date and the time can contain slashes and a colon, so the name is sanitized before
    // it becomes a file name; the extension is added afterwards.
    const std::u16string file = SanitizeFileName(GetDefaultName()) + u".zubsec";
    if (!fullPath) {
        return file;
    }
    // The full form is joined with a backslash, as in .data\name.zubsec. The disc's file list does
    // not use it: AddImageStream takes the bare file name and the folder separately.
    std::u16string folder(kDataFolder);
    if (!folder.empty() && folder.back() != u'\\') {
        folder += u'\\';
    }
    return folder + file;
}

std::vector<std::u16string> CCryptedDiscManager::GetReservedRootNames() const {
    // The root names need the program folder only: the viewer's skin folder need not exist.
    const CCryptedDiscViewerUriEnum viewer({m_host->GetAppFolder(), {}, {}, {}, {}});
    std::vector<std::u16string> names = viewer.rootNames();
    names.emplace_back(kDataFolder);
    return names;
}

bool CCryptedDiscManager::IsReservedRootName(const std::u16string& name) const {
    // Separators are stripped at both ends only, so "/.DATA/" becomes ".data" and matches, while a
    // separator inside the name stays and takes part in the comparison.
    std::u16string wanted = name;
    while (!wanted.empty() && (wanted.front() == u'/' || wanted.front() == u'\\')) {
        wanted.erase(0, 1);
    }
    while (!wanted.empty() && (wanted.back() == u'/' || wanted.back() == u'\\')) {
        wanted.pop_back();
    }
    wanted = toLowerUnicode(wanted);
    const std::vector<std::u16string> names = GetReservedRootNames();
    return std::ranges::any_of(
        names, [&](const std::u16string& reserved) { return toLowerUnicode(reserved) == wanted; });
}

// ---- the callback ----

bool CCryptedDiscManager::AcceptItem(const std::u16string& path) {
    // The pointer is loaded once, so a page that clears it between the test and the call cannot
    // turn the call into one on null. Without a page the item is accepted.
    ICryptedDiscCallback* const callback = m_callback.load();
    return callback == nullptr || callback->AcceptItem(path);
}

int CCryptedDiscManager::OnItemError(const std::u16string& text) {
    // Without a page nobody can be asked: the archive is not finished without the item.
    ICryptedDiscCallback* const callback = m_callback.load();
    return callback != nullptr ? callback->OnItemError(text) : kItemAbort;
}

// ---- the file list ----

void CCryptedDiscManager::ClearStreams() {
    std::vector<SStream> streams;
    {
        const std::lock_guard<std::mutex> lock(m_streamLock);
        // After the swap GetPartCount gives 0 and the getters give their empty values, even while
        // the old streams are still being released.
        streams.swap(m_streams);
    }
    // The streams go outside the lock: a stream may call back into the manager as it ends.
    streams.clear();
}

// Parts are numbered in the order UpdateParts collected them: the viewer's files first, the
// archive file last. Like the other getters it returns its own value under the lock, and an index
// out of range gives an empty one.
std::u16string CCryptedDiscManager::GetPartFolder(int part) {
    const std::lock_guard<std::mutex> lock(m_streamLock);
    return part >= 0 && part < static_cast<int>(m_streams.size())
               ? m_streams[static_cast<std::size_t>(part)].folder
               : std::u16string();
}

std::u16string CCryptedDiscManager::GetPartName(int part) {
    const std::lock_guard<std::mutex> lock(m_streamLock);
    return part >= 0 && part < static_cast<int>(m_streams.size())
               ? m_streams[static_cast<std::size_t>(part)].name
               : std::u16string();
}

vorx::Ref<vorx::IWeakReadStream> CCryptedDiscManager::GetPartStream(int part) {
    const std::lock_guard<std::mutex> lock(m_streamLock);
    return part >= 0 && part < static_cast<int>(m_streams.size())
               ? m_streams[static_cast<std::size_t>(part)].stream
               : vorx::Ref<vorx::IWeakReadStream>();
}

double CCryptedDiscManager::GetPartWeight(int part) {
    // Group 0 is the viewer's files, group 1 the archive. A viewer file of 5 MB in a group of 20
    // MB weighs 0.25 * 0.2 = 0.05; the archive, alone in its group, weighs 0.8. An empty group
    // gives 0 instead of a division by zero.
    static constexpr double kGroupWeights[2] = {0.2, 0.8};
    const std::lock_guard<std::mutex> lock(m_streamLock);
    if (part < 0 || part >= static_cast<int>(m_streams.size())) {
        return 0.0;
    }
    const SStream& entry = m_streams[static_cast<std::size_t>(part)];
    const std::int64_t total = m_groupTotals[entry.group];
    return total > 0 ? static_cast<double>(entry.size) / static_cast<double>(total) *
                           kGroupWeights[entry.group]
                     : 0.0;
}

std::u16string CCryptedDiscManager::GetPartReference(int part) {
    const std::lock_guard<std::mutex> lock(m_streamLock);
    return part >= 0 && part < static_cast<int>(m_streams.size())
               ? m_streams[static_cast<std::size_t>(part)].reference
               : std::u16string();
}

void CCryptedDiscManager::SetPartReference(int part, const std::u16string& reference) {
    const std::lock_guard<std::mutex> lock(m_streamLock);
    if (part >= 0 && part < static_cast<int>(m_streams.size())) {
        m_streams[static_cast<std::size_t>(part)].reference = reference;
    }
}

bool CCryptedDiscManager::IsPartComplete(int part) {
    // GetPartStream has released m_streamLock when it returns, so the stream is questioned without
    // the lock and may call back into the manager, as the archive's stream does to begin its part.
    const vorx::Ref<vorx::IWeakReadStream> stream = GetPartStream(part);
    if (!stream) {
        return false;
    }
    // A file of known length that reads again from its start is complete from the outset (the
    // archive file's part begins when its length is asked); a stream read once when it has
    // been read to its end, or has failed, which the image then refuses.
    const bool restartable = stream->GetLength() >= 0 && stream->CanRestart(0);
    return restartable || stream->IsEndOfStream();
}

int CCryptedDiscManager::GetPartCount() {
    const std::lock_guard<std::mutex> lock(m_streamLock);
    return static_cast<int>(m_streams.size());
}

// ---- the archive file's parts ----

bool CCryptedDiscManager::BeginNextPart(zubarc::CArchivingStream*& archiving,
                                        zubarc::IMultiPartStream*& top) {
    if (!m_top) {
        return false;
    }
    // -1 means no limit, for the file size as for the disc's capacity; the smaller known value
    // wins.
    std::int64_t largest = m_host->GetMaximumFileSize();
    if ((largest == -1 || largest > m_discCapacity) && m_discCapacity >= 0) {
        largest = m_discCapacity;
    }
    const std::int64_t smallest =
        std::max<std::int64_t>(m_top->getMinPartLength(), CBackupManager::kMiB);
    // Counted even when no part can begin. A value other than -1 stops UpdateParts from collecting
    // streams again until PrepareDiscImageProject sets it back for the next disc.
    ++m_partsRequested;
    if (largest == -1) {
        if (m_top->isEndOfStream()) {
            m_allWritten = true;
            return false;
        }
    } else if (largest < smallest) {
        // Too little room for a part. If the archive is not finished either, m_chainReady stays
        // false from AddImageStream, and OnWriteEnded then ends the run as failed.
        if (m_top->isEndOfStream()) {
            m_allWritten = true;
        }
        return false;
    }
    // Starts at -1, so the first part has index 0. HandleEvent compares it with
    // m_partsBegunAtStreams to learn whether the archive file was begun at all.
    ++m_partsBegun;
    // The marker shares the file with the part, so its 9 bytes come off the limit: 700,000,000
    // leaves 699,999,991. An unlimited -1 must stay as it is.
    if (largest > 0) {
        largest -= static_cast<std::int64_t>(kArchiveMagic.size());
    }
    m_top->beginPart(largest);
    // RestartPart replays these values, so they must be exactly the ones given to beginPart, in
    // the same order.
    m_partLimits.push_back(largest);
    archiving = m_archiving.get();
    top = m_top;
    return true;
}

bool CCryptedDiscManager::RestartPart() {
    if (!m_top || !m_archiving || m_partLimits.empty()) {
        return false;
    }
    // The part's end tells again whether the archive is complete.
    m_allWritten = false;
    m_chainReady = false;
    // From the top down: a stream's reading ahead stops before the stream it reads starts again.
    if (m_encryptedAhead) {
        m_encryptedAhead->restart();
    }
    m_encryption.Restart();
    m_archiveAhead->restart();
    m_archiving->restart();
    constexpr std::int32_t kSkipStep = 1 << 20;
    // The earlier parts are begun with their recorded limits and read to their ends, which makes
    // the archive divide at the same places as before. With three recorded limits, parts 0 and 1
    // are skipped and part 2 is begun again.
    for (std::size_t part = 0; part + 1 < m_partLimits.size(); ++part) {
        m_top->beginPart(m_partLimits[part]);
        // Skips in steps of 1,048,576 bytes. A result of 0 or less also ends the loop, so a stream
        // that stops delivering cannot hold it forever.
        while (!m_top->isAtEnd() && m_top->skip(kSkipStep) > 0) {
        }
    }
    // Begun but not read: the caller reads it from its first byte. Neither m_partsBegun nor
    // m_partLimits grows here, so a further restart replays the same parts.
    m_top->beginPart(m_partLimits.back());
    return true;
}

void CCryptedDiscManager::AddBytesWritten(std::uint64_t count) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_bytesWritten += count;
}

std::uint64_t CCryptedDiscManager::GetBytesWritten() {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_bytesWritten;
}

void CCryptedDiscManager::OnPartEnded() {
    // This choice steers OnWriteEnded: a finished archive leads to success, while m_chainReady
    // keeps the run open and lets UpdateParts collect streams for the next disc.
    if (m_top && m_top->isEndOfStream()) {
        m_allWritten = true;
    } else {
        m_chainReady = true;
    }
}
