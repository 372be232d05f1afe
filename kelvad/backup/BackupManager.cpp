// The backup manager's project, options, rules and the callback it forwards to the status page.
#include "kelvad/backup/BackupManager.h"

#include <algorithm>

#include "bckprj/Paths.h"
#include "bckprj/TextConversions.h"
#include "kelvad/backup/BackupManagerHost.h"
#include "kelvad/backup/URIEnum2ArchiveItemCursor.h"
#include "vanto/core/Signal.h"
#include "zubarc/ArchivingStream.h"
#include "zubarc/Compressor.h"
#include "zubarc/Crypto.h"
#include "zubarc/EncryptingStream.h"

CBackupManager::CBackupManager(std::shared_ptr<IBackupManagerHost> host)
    : m_host(std::move(host)),
      m_abort(vanto::createSignal()),
      m_project(bckprj::makeObject<bckprj::CProject>()),
      m_ruleList(bckprj::makeObject<bckprj::CIncExcListGenerator>()),
      m_enumControl(bckprj::makeObject<CBackupURIEnumControl>()),
      m_estimationControl(bckprj::makeObject<CBackupURIEnumControl>()) {
    m_archiveAbort = vanto::createSignal();
    m_project->insertGenerator(*m_ruleList, -1);
    RebuildRulesObject();
}

CBackupManager::~CBackupManager() {
    StopSizeEstimation();
    DestroyArchiveStreams();
    WipePassword();
}

// ---- callback ----

bool CBackupManager::AcceptItem(const std::u16string& path) {
    // The backup's own part files and the engine's working files never go into the archive.
    // Names are compared as they are: on this system names that differ in case are different
    // files, and a user's file must not be left out for looking like a part file.
    for (const SExclusion& exclusion : m_exclusions) {
        if (MatchesExclusion(path, exclusion.folder, exclusion.prefix, exclusion.suffix)) {
            return false;
        }
    }
    IBackupCallback* const callback = m_callback.load();
    return callback ? callback->AcceptItem(path) : true;
}

bool CBackupManager::MatchesExclusion(std::u16string_view path, std::u16string_view folder,
                                      std::u16string_view prefix, std::u16string_view suffix) {
    if (!path.starts_with(folder)) {
        return false;
    }
    const std::u16string_view rest = path.substr(folder.size());
    return rest.starts_with(prefix) && rest.substr(prefix.size()).ends_with(suffix);
}

int CBackupManager::OnItemError(const std::u16string& text) {
    IBackupCallback* const callback = m_callback.load();
    const int answer = callback ? callback->OnItemError(text) : kItemAbort;
    if (answer == kItemSkip) {
        // The run ends "with errors" naming what was left out.
        const std::string item = bckprj::wideToUtf8(text);
        const std::lock_guard<std::mutex> lock(m_skipLock);
        if (std::find(m_itemSkips.begin(), m_itemSkips.end(), item) == m_itemSkips.end()) {
            m_itemSkips.push_back(item);
        }
    }
    return answer;
}

int CBackupManager::OnFatalError(const std::u16string& text) {
    IBackupCallback* const callback = m_callback.load();
    return callback ? callback->OnFatalError(text) : 0;
}

bool CBackupManager::IsAborted() {
    IBackupCallback* const callback = m_callback.load();
    return callback ? callback->IsAborted() : false;
}

void CBackupManager::OnProgress(int part, double item, double partFraction, double overall) {
    if (IBackupCallback* const callback = m_callback.load()) {
        callback->OnProgress(part, item, partFraction, overall);
    }
}

void CBackupManager::OnIdle() {
    if (IBackupCallback* const callback = m_callback.load()) {
        callback->OnIdle();
    }
}

void CBackupManager::SetCallback(IBackupCallback* callback) {
    m_callback.store(callback);
}

// ---- options ----

void CBackupManager::SetWriteToDisc(bool toDisc) {
    m_writeToDisc = toDisc;
    m_host->SetWritingToFolder(!toDisc);
}

void CBackupManager::SetPassword(const std::u16string& password) {
    WipePassword();
    m_password = password;
    m_encrypt = !password.empty();
}

void CBackupManager::WipePassword() {
    // Overwritten in place before the text lets its buffer go.
    std::fill(m_password.begin(), m_password.end(), u'\0');
    volatile char16_t* const data = m_password.data();
    for (std::size_t i = 0; i < m_password.size(); ++i) {
        data[i] = u'\0';
    }
    m_password.clear();
}

// ---- project ----

void CBackupManager::SetFileName(const std::u16string& path) {
    m_fileName = path;
}

std::u16string CBackupManager::GetFileName() const {
    return m_fileName;
}

std::vector<SBackupFileType> CBackupManager::GetFileTypes() const {
    return {{m_host->Localized(u"Global.FileType.QuilmontBackupProjectFiles",
                               u"Quilmont Backup Project Files"),
             {u".zbkprj"}}};
}

void CBackupManager::NewProject() {
    ResetProject();
    RebuildBuiltInExclusions();
    SetFileName({});
    SetState(kBackupNoRun);
}

void CBackupManager::ResetProject() {
    ResetRun();
    m_project = bckprj::makeObject<bckprj::CProject>();
    m_ruleList = bckprj::makeObject<bckprj::CIncExcListGenerator>();
    m_project->insertGenerator(*m_ruleList, -1);
    RebuildRulesObject();
    m_statusDevice = {};
    m_targetPath.clear();
    m_splitSize = -1;
    m_result.store(BackupResult::kNone);
    m_skippedAtEnd.clear();
    // A password belongs to one run's options; it never outlives the project.
    WipePassword();
    m_encrypt = false;
    SetState(kBackupNoRun);
}

void CBackupManager::RebuildRulesObject() {
    // The folder table is read now: the suite's temporary folder exists once the application
    // has started, and $TMPDIR and the root's folders are the ones of this run.
    const std::string suiteTemporary = bckprj::wideToUtf8(m_host->GetSuiteTemporaryFolder());
    m_rules = std::make_unique<CBackupRules>(
        m_ruleList, makeBuiltInFolders(currentBuiltInFolderFacts(suiteTemporary)));
}

void CBackupManager::RebuildBuiltInExclusions() {
    RebuildRulesObject();
    m_rules->RebuildBuiltInExclusions();
}

std::u16string CBackupManager::GetBackupName() const {
    const std::string name = m_project ? m_project->getName() : std::string();
    return name.empty() ? GetDefaultBackupName(m_backupTime) : bckprj::utf8ToWide(name);
}

std::vector<std::string> CBackupManager::GetSkippedItems() const {
    std::vector<std::string> items = m_skippedAtEnd;
    {
        const std::lock_guard<std::mutex> lock(m_skipLock);
        for (const std::string& item : m_itemSkips) {
            if (std::find(items.begin(), items.end(), item) == items.end()) {
                items.push_back(item);
            }
        }
    }
    // What the walk passed over (URI texts) joins as local paths, each once.
    for (const std::string& uri : m_enumControl->GetSkippedItems()) {
        std::string path = bckprj::pathFromUriText(uri);
        if (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        if (std::find(items.begin(), items.end(), path) == items.end()) {
            items.push_back(std::move(path));
        }
    }
    return items;
}
