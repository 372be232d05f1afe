/*
 * Changes a set of files through a written plan that can be replayed. publish encodes the plan to
 * disk and finish decodes one found there, and both end in carryOut, which accepts steps that were
 * already done. The order of the syncs carries the design: the plan is durable before the first
 * part is renamed, and the renames and removals are durable before the plan is deleted. The folder
 * is opened once per call and every name is resolved against that descriptor.
 */
#include "zubarc/PartSetJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <string_view>

namespace zubarc {

namespace {

// decode wants both the magic at the front and the end mark at the back, so a text that lost its
// tail is rejected instead of being carried out in part.
constexpr std::string_view kMagic = "ZUBPUBLISH 1\n";
constexpr std::string_view kEnd = "END\n";
constexpr std::string_view kPartial = ".partial";

std::mutex& observerLock() {
    static std::mutex lock;
    return lock;
}

std::function<void()>& observer() {
    static std::function<void()> function;
    return function;
}

// The observer is copied under the lock and called outside it, so an observer that calls
// setStepObserver does not block on the mutex this thread would still hold.
void step() {
    std::function<void()> copy;
    {
        const std::lock_guard<std::mutex> lock(observerLock());
        copy = observer();
    }
    if (copy) {
        copy();
    }
}

// A name of a file in the journal's own folder.
bool plainName(std::string_view name) {
    // A slash would let a name lead out of the folder. A NUL ends a name in the journal and would
    // also cut it short at c_str().
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

struct Plan {
    std::vector<PartRename> renames;
    std::vector<std::string> removals;
};

// A rename of "a.tmp" to "a" and a removal of "b" become the magic, then "Ra.tmp", NUL, "a", NUL,
// "Db", NUL, then the end mark. Names must hold no NUL, which publish checks first.
std::string encode(const Plan& plan) {
    std::string text(kMagic);
    for (const PartRename& rename : plan.renames) {
        text += 'R';
        text += rename.temporary;
        text += '\0';
        text += rename.final;
        text += '\0';
    }
    for (const std::string& removal : plan.removals) {
        text += 'D';
        text += removal;
        text += '\0';
    }
    text += kEnd;
    return text;
}

std::optional<Plan> decode(std::string_view text) {
    if (!text.starts_with(kMagic) || !text.ends_with(kEnd)) {
        return std::nullopt;
    }
    // No tail of the magic is a beginning of the end mark, so the two cannot overlap and the
    // length cannot drop below zero.
    text = text.substr(kMagic.size(), text.size() - kMagic.size() - kEnd.size());
    // Takes one NUL-terminated name off the front of text. A missing terminator or a name that is
    // not plain makes the whole decode fail, so no partial plan gets out.
    const auto name = [&text]() -> std::optional<std::string> {
        const std::size_t end = text.find('\0');
        if (end == std::string_view::npos || !plainName(text.substr(0, end))) {
            return std::nullopt;
        }
        std::string found(text.substr(0, end));
        text.remove_prefix(end + 1);
        return found;
    };
    Plan plan;
    while (!text.empty()) {
        const char kind = text.front();
        text.remove_prefix(1);
        if (kind == 'R') {
            auto temporary = name();
            // Both calls consume text, so the temporary name must be read before the final one.
            auto final = temporary ? name() : std::nullopt;
            if (!final) {
                return std::nullopt;
            }
            plan.renames.push_back({std::move(*temporary), std::move(*final)});
        } else if (kind == 'D') {
            auto removal = name();
            if (!removal) {
                return std::nullopt;
            }
            plan.removals.push_back(std::move(*removal));
        } else {
            return std::nullopt;
        }
    }
    return plan;
}

class CFolder {
public:
    // A failed open leaves errno for the caller to read once fd() is negative. O_DIRECTORY turns a
    // plain file at this path into ENOTDIR, which finish treats like a missing folder.
    explicit CFolder(const std::string& path)
        : m_fd(::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~CFolder() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    CFolder(const CFolder&) = delete;
    CFolder& operator=(const CFolder&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

// write may accept fewer bytes than offered, so the rest is offered again. On false, errno tells
// why.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t wrote = ::write(fd, data.data(), data.size());
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            if (wrote == 0) {
                // A write of zero bytes sets no errno, and the caller would otherwise report a
                // stale one.
                errno = ENOSPC;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return true;
}

// The whole file, or nothing with errno set.
std::optional<std::string> readAll(int folder, const std::string& name) {
    // With O_NOFOLLOW a symbolic link under the journal's name is an error and is not followed.
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            // close may overwrite errno, which the caller needs to tell a missing journal from a
            // failed read.
            const int error = errno;
            ::close(fd);
            errno = error;
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

}  // namespace

std::string partSetJournalName(const std::string& setName) {
    return "." + setName + ".publish";
}

CPartSetJournal::CPartSetJournal(std::string folder, std::string journalName)
    : m_folder(std::move(folder)), m_journal(std::move(journalName)) {}

void CPartSetJournal::setStepObserver(std::function<void()> function) {
    const std::lock_guard<std::mutex> lock(observerLock());
    observer() = std::move(function);
}

int CPartSetJournal::fail(int error, const std::string& name) {
    m_failed = m_folder + name;
    return error;
}

int CPartSetJournal::publish(const std::vector<PartRename>& renames,
                             const std::vector<std::string>& removals) {
    m_failed.clear();
    const CFolder folder(m_folder);
    if (folder.fd() < 0) {
        return fail(errno, {});
    }
    // Names are checked before the folder is touched. A name that decode rejects must not reach
    // the disk, since finish would then refuse the journal with EBADMSG.
    for (const PartRename& rename : renames) {
        if (!plainName(rename.temporary) || !plainName(rename.final)) {
            return fail(EINVAL, rename.final);
        }
    }
    for (const std::string& removal : removals) {
        if (!plainName(removal)) {
            return fail(EINVAL, removal);
        }
    }
    // The journal is whole under its name or not there at all.
    const std::string partial = m_journal + std::string(kPartial);
    ::unlinkat(folder.fd(), partial.c_str(), 0);
    const int fd = ::openat(folder.fd(), partial.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return fail(errno, partial);
    }
    // The content is synced before the rename below; otherwise a crash could leave the final name
    // on a file whose bytes never reached the disk.
    const bool written = writeAll(fd, encode({renames, removals})) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        // When the write and sync went well the failure is close's own, otherwise the errno saved
        // before close counts.
        const int error = written ? errno : writeError;
        ::unlinkat(folder.fd(), partial.c_str(), 0);
        return fail(error, partial);
    }
    step();
    if (::renameat(folder.fd(), partial.c_str(), folder.fd(), m_journal.c_str()) != 0) {
        const int error = errno;
        ::unlinkat(folder.fd(), partial.c_str(), 0);
        return fail(error, m_journal);
    }
    // Makes the journal's name durable before any part is renamed. On failure the journal stays,
    // so finish can still complete the set.
    if (::fsync(folder.fd()) != 0) {
        return fail(errno, m_journal);
    }
    return carryOut(folder.fd(), renames, removals);
}

int CPartSetJournal::finish() {
    m_failed.clear();
    const CFolder folder(m_folder);
    if (folder.fd() < 0) {
        // No folder, no set to finish.
        return errno == ENOENT || errno == ENOTDIR ? 0 : fail(errno, {});
    }
    // A journal that never took its name goes; where there is none nothing is written (the
    // folder may be read-only).
    const std::string partial = m_journal + std::string(kPartial);
    struct stat info {};
    if (::fstatat(folder.fd(), partial.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        ::unlinkat(folder.fd(), partial.c_str(), 0) != 0) {
        return fail(errno, partial);
    }
    const std::optional<std::string> text = readAll(folder.fd(), m_journal);
    if (!text) {
        return errno == ENOENT ? 0 : fail(errno, m_journal);
    }
    const std::optional<Plan> plan = decode(*text);
    if (!plan) {
        return fail(EBADMSG, m_journal);
    }
    return carryOut(folder.fd(), plan->renames, plan->removals);
}

int CPartSetJournal::carryOut(int folder, const std::vector<PartRename>& renames,
                              const std::vector<std::string>& removals) {
    // If a run was killed after the first of three renames, the replay gets ENOENT for the first,
    // finds its final name present, and goes on with the other two. ENOENT without the final file
    // is a real failure.
    for (const PartRename& rename : renames) {
        step();
        if (::renameat(folder, rename.temporary.c_str(), folder, rename.final.c_str()) == 0) {
            continue;
        }
        const int error = errno;
        // Renamed before: the temporary is gone and the part stands under its name.
        struct stat info {};
        if (error != ENOENT ||
            ::fstatat(folder, rename.final.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return fail(error, rename.final);
        }
    }
    // Removals follow all the renames, so a name listed both as a final name and as a removal ends
    // up deleted. ENOENT means an earlier run got this far.
    for (const std::string& removal : removals) {
        step();
        if (::unlinkat(folder, removal.c_str(), 0) != 0 && errno != ENOENT) {
            return fail(errno, removal);
        }
    }
    // Without this sync a crash could keep the journal's deletion but lose a rename, with no list
    // left to replay.
    if (::fsync(folder) != 0) {
        return fail(errno, m_journal);
    }
    step();
    if (::unlinkat(folder, m_journal.c_str(), 0) != 0 && errno != ENOENT) {
        return fail(errno, m_journal);
    }
    // Until this sync a crash may bring the journal back, and finish then goes through the list
    // again.
    if (::fsync(folder) != 0) {
        return fail(errno, m_journal);
    }
    return 0;
}

}  // namespace zubarc
