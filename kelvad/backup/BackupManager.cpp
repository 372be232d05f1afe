// The backup manager's project, options, rules and the callback it forwards to the status page.
#include "kelvad/backup/BackupManager.h"

#include <algorithm>
#include <cwctype>

#include "bckprj/TextConversions.h"
#include "kelvad/backup/BackupManagerHost.h"
#include "vanto/core/Signal.h"
#include "zubarc/ArchivingStream.h"
#include "zubarc/Compressor.h"
#include "zubarc/Crypto.h"
#include "zubarc/EncryptingStream.h"

namespace {

char16_t foldCase(char16_t c) {
    return static_cast<char16_t>(std::towlower(static_cast<wint_t>(c)));
}

bool startsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char16_t a, char16_t b) { return foldCase(a) == foldCase(b); });
}

bool endsWithIgnoringCase(std::u16string_view text, std::u16string_view suffix) {
    return text.size() >= suffix.size() &&
           startsWithIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace

CBackupManager::CBackupManager(std::shared_ptr<IBackupManagerHost> host)
    : m_host(std::move(host)),
      m_abort(vanto::createSignal()),
      m_project(bckprj::makeObject<bckprj::CProject>()),
      m_ruleList(bckprj::makeObject<bckprj::CIncExcListGenerator>()),
      m_enumControl(bckprj::makeObject<CBackupURIEnumControl>()),
      m_estimationControl(bckprj::makeObject<CBackupURIEnumControl>()) {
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
    if (startsWithIgnoringCase(path, m_excludeFolder)) {
        const std::u16string_view rest = std::u16string_view(path).substr(m_excludeFolder.size());
        if (startsWithIgnoringCase(rest, m_excludePrefix) &&
            endsWithIgnoringCase(rest, m_excludeSuffix)) {
            return false;
        }
    }
    IBackupCallback* const callback = m_callback.load();
    return callback ? callback->AcceptItem(path) : true;
}

int CBackupManager::OnItemError(const std::u16string& text) {
    IBackupCallback* const callback = m_callback.load();
    return callback ? callback->OnItemError(text) : kItemAbort;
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
    // A password belongs to one run's options; it never outlives the project.
    WipePassword();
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
    std::vector<std::string> items = m_enumControl->GetSkippedItems();
    if (m_cursorSkippedItems) {
        for (std::string& item : m_cursorSkippedItems()) {
            if (std::find(items.begin(), items.end(), item) == items.end()) {
                items.push_back(std::move(item));
            }
        }
    }
    return items;
}
