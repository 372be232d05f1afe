// The part files of a backup: their names, the part asked for, and the check of a file
// offered for it.
#include <algorithm>
#include <cstdio>

#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/support/TextHelpers.h"
#include "zubarc/ArchiveReader.h"
#include "zubarc/FileStreams.h"
#include "zubarc/PartSetJournal.h"

namespace {

// The magic the file begins with when it is a backup file (a backup part or an encrypted
// disc's archive) followed by an archive or encryption chunk; empty when it is none.
std::string backupMagicOf(const std::u16string& path) {
    const std::string local = wstringToUtf8(path);
    for (const char* magic :
         {CRestoreBackupManager::kBackupMagic, CRestoreBackupManager::kSecureMagic}) {
        bool encrypted = false;
        if (zubarc::probeArchiveFile(local, magic, encrypted)) {
            return magic;
        }
    }
    return {};
}

// Part numbers beyond this are no part numbers (a name that merely ends in digits).
constexpr int kMaxPartNumber = 99999;

}  // namespace

void CRestoreBackupManager::SplitPartPath(const std::u16string& path, std::u16string& folder,
                                          std::u16string& baseName, std::u16string& extension,
                                          int& partIndex) {
    partIndex = -1;
    const std::size_t slash = path.rfind(u'/');
    const std::size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind(u'.');
    if (dot != std::u16string::npos && dot >= nameStart) {
        extension = path.substr(dot);
        baseName = path.substr(0, dot);
    } else {
        extension.clear();
        baseName = path;
    }
    // A part number: "." and decimal digits at the end of the base name's last component.
    const std::size_t numberDot = baseName.rfind(u'.');
    if (numberDot != std::u16string::npos && numberDot >= nameStart &&
        numberDot + 1 < baseName.size()) {
        const std::u16string digits = baseName.substr(numberDot + 1);
        const bool allDigits = std::all_of(digits.begin(), digits.end(),
                                           [](char16_t c) { return c >= u'0' && c <= u'9'; });
        if (allDigits) {
            // Leading zeros aside, more than five digits is no part number.
            const std::size_t first = std::min(digits.find_first_not_of(u'0'), digits.size());
            if (digits.size() - first <= 5) {
                int number = 0;
                for (const char16_t c : digits.substr(first)) {
                    number = number * 10 + (c - u'0');
                }
                if (number <= kMaxPartNumber) {
                    partIndex = number > 0 ? number - 1 : 0;
                    baseName.erase(numberDot);
                }
            }
        }
    }
    while (!baseName.empty() && baseName.back() == u'*') {
        baseName.pop_back();
    }
    const std::size_t folderEnd = baseName.rfind(u'/');
    if (folderEnd == std::u16string::npos) {
        folder.clear();
    } else {
        folder = baseName.substr(0, folderEnd + 1);
        baseName.erase(0, folderEnd + 1);
    }
}

std::u16string CRestoreBackupManager::PartPathFor(const std::u16string& partPath, int requiredPart,
                                                  int partCount) {
    std::u16string folder;
    std::u16string baseName;
    std::u16string extension;
    int index = -1;
    SplitPartPath(partPath, folder, baseName, extension, index);
    if (requiredPart < 0 || (requiredPart == 0 && partCount == -1)) {
        // The part's number is not known: a pattern that matches every part of the set.
        baseName += u'*';
    } else if (partCount != 1) {
        char number[16];
        std::snprintf(number, sizeof number, ".%03d", requiredPart + 1);
        baseName += utf8ToWstring(number);
    }
    return folder + baseName + extension;
}

void CRestoreBackupManager::RequirePart(int part) {
    m_requiredPart = part;
    m_partPath = PartPathFor(m_partPath, m_requiredPart, m_partCount);
}

bool CRestoreBackupManager::IsWantedPart(const std::u16string& path, int& reason) {
    const std::string magic = backupMagicOf(path);
    if (magic.empty()) {
        reason = invalid_file_id;
        return false;
    }
    if (m_requiredPart == kNoPart) {
        if (!m_partStream) {
            // The backup's first file: its magic is the one of every part.
            m_magic = magic;
        }
        return true;
    }
    if (!ProbeArchive(path)) {
        reason = invalid_file;
        return false;
    }
    if (m_header.getArchiveId() != m_archiveId) {
        reason = other_archive;
        return false;
    }
    if (m_header.getPartNumber() == m_requiredPart ||
        (m_requiredPart == kLastPart && m_header.getPartCount() == m_header.getPartNumber() + 1)) {
        return true;
    }
    reason = wrong_part;
    return false;
}

void CRestoreBackupManager::FinishPublication(const std::u16string& path) {
    std::u16string folder;
    std::u16string baseName;
    std::u16string extension;
    int index = -1;
    SplitPartPath(path, folder, baseName, extension, index);
    zubarc::CPartSetJournal journal(
        wstringToUtf8(folder), zubarc::partSetJournalName(wstringToUtf8(baseName + extension)));
    if (const int error = journal.finish(); error != 0) {
        // The parts' own checks find a set that is still mixed.
        ReportFileError(error, utf8ToWstring(journal.failedName()));
    }
}

bool CRestoreBackupManager::OpenPart(const std::u16string& path) {
    // A backup that a killed run was making current is completed before its parts are read.
    FinishPublication(path);
    int reason = internal_error;
    if (!IsWantedPart(path, reason)) {
        ReportError(reason);
        return false;
    }
    m_partPath = path;
    if (m_requiredPart != kNoPart) {
        TakePartCounts();
        m_openPartNumber = m_header.getPartNumber();
    }
    if (m_partStream) {
        m_partStream->setPart(wstringToUtf8(path), false, kMagicLength, -1);
    }
    return true;
}

void CRestoreBackupManager::TakePartCounts() {
    if (m_header.getPartCount() > 0) {
        m_knownPartCount = m_header.getPartCount();
        m_partCount = m_header.getPartCount();
    } else {
        m_knownPartCount = std::max(m_knownPartCount, m_header.getPartNumber() + 2);
    }
}
