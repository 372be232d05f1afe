/*
 * Maps a set prefix and a zero-based part index to file names, and makes finished temporary files
 * the current set through a journal. A reader finds the naming first, then counts the parts with
 * it and gives both to the part source. A writer completes any pending set before it opens
 * temporary files, and publishes only after the last one is closed.
 */
#include "PartFiles.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>

namespace zubarc::harness {

std::string partFileName(const std::string& prefix, int part, PartNaming naming) {
    if (naming.first < 0) {
        return prefix + ".zubbak";
    }
    // Three digits are a minimum: with first 1, part 0 gives ".001" and part 999 gives ".1000".
    char number[16];
    std::snprintf(number, sizeof number, ".%03d", part + naming.first);
    return prefix + number + ".zubbak";
}

PartNaming findPartNaming(const std::string& prefix) {
    // Zero comes before one because a set numbered from 000 normally has a 001 file too; tried the
    // other way round, its first part would be skipped.
    for (const PartNaming naming : {PartNaming{0}, PartNaming{1}, PartNaming{-1}}) {
        if (access(partFileName(prefix, 0, naming).c_str(), R_OK) == 0) {
            return naming;
        }
    }
    return {};
}

int countPartFiles(const std::string& prefix, PartNaming naming) {
    int count = 0;
    // Counting stops at the first gap: 000, 001 and 003 count as 2.
    while (access(partFileName(prefix, count, naming).c_str(), R_OK) == 0) {
        ++count;
        // This naming ignores the part index, so without the break the same file would be found
        // forever.
        if (naming.first < 0) {
            break;
        }
    }
    return count;
}

std::string setFolder(const std::string& prefix) {
    const std::size_t slash = prefix.rfind('/');
    return slash == std::string::npos ? std::string() : prefix.substr(0, slash + 1);
}

namespace {

std::string setName(const std::string& prefix) {
    return prefix.substr(setFolder(prefix).size());
}

CPartSetJournal journalOf(const std::string& prefix) {
    return CPartSetJournal(setFolder(prefix), partSetJournalName(setName(prefix) + ".zubbak"));
}

[[noreturn]] void failed(const std::string& what, const CPartSetJournal& journal, int error) {
    throw std::runtime_error(what + journal.failedName() + ": " + std::strerror(error));
}

}  // namespace

// Returns a bare name, to which the caller adds setFolder(prefix). The leading dot and the ending
// keep countPartFiles from taking a half-written file for a part.
std::string temporaryPartFileName(const std::string& prefix, int part) {
    return "." + partFileName(setName(prefix), part) + ".partial";
}

void finishPendingSet(const std::string& prefix) {
    CPartSetJournal journal = journalOf(prefix);
    if (const int error = journal.finish(); error != 0) {
        failed("cannot complete the part set at ", journal, error);
    }
}

void publishSet(const std::string& prefix, const std::vector<PartRename>& renames) {
    std::set<std::string> finals;
    for (const PartRename& rename : renames) {
        finals.insert(rename.final);
    }
    std::vector<std::string> removals;
    // Old files are looked for under each naming, since a leftover could otherwise win in
    // findPartNaming. With 000 to 002 on disk and a new set of 000 and 001, 002 is removed.
    for (const PartNaming naming : {PartNaming{0}, PartNaming{1}, PartNaming{-1}}) {
        const int count = countPartFiles(prefix, naming);
        for (int part = 0; part < count; ++part) {
            const std::string name = partFileName(setName(prefix), part, naming);
            if (finals.count(name) == 0) {
                removals.push_back(name);
            }
        }
    }
    CPartSetJournal journal = journalOf(prefix);
    if (const int error = journal.publish(renames, removals); error != 0) {
        failed("cannot make the part set current at ", journal, error);
    }
}

void PartFileSource::beginPart(std::int64_t maxPartLength) {
    // Each part is its own file; a fresh stream keeps the part numbers of the file layer
    // independent of the order in which parts are opened.
    m_file = std::make_unique<CWin32MultiPartFileStream>();
    m_file->setPart(partFileName(m_prefix, m_next, m_naming), true, kMagicLength, -1);
    m_file->beginPart(maxPartLength);
    // The position moves only once the part has opened, so after an exception m_next still names
    // the same part.
    m_current = m_next;
    ++m_next;
}

}  // namespace zubarc::harness
