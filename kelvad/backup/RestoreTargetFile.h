#pragma once
// One file of a restore on its way to its target. The data goes into a new file of the
// target's folder that has no name yet (O_TMPFILE; where the file system has none, a hidden
// name beside the target, made exclusively and never through a link); only when the file is
// complete does it get its mode and times and take the target's place, by a link when nothing
// stood there and by a rename over what stood there, so a file or a link that stood there stays
// as it was until then and is replaced, never written through. Nothing is allocated on the disk
// ahead of the data, and a program that dies on the way leaves no file behind. A symbolic link
// is kept in memory and made under a temporary name when it is committed. Single-threaded;
// every failure is answered with its errno value.

#include <fcntl.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

class CRestoreTargetFile {
public:
    // The longest link target that is restored.
    static constexpr std::size_t kMaxLinkLength = 4096;

    CRestoreTargetFile() = default;
    // An open file that was not committed is removed.
    ~CRestoreTargetFile();
    CRestoreTargetFile(const CRestoreTargetFile&) = delete;
    CRestoreTargetFile& operator=(const CRestoreTargetFile&) = delete;
    CRestoreTargetFile(CRestoreTargetFile&& other) noexcept;
    CRestoreTargetFile& operator=(CRestoreTargetFile&& other) noexcept;

    // Begins the file for the target path (a link's target text when link is set), made with
    // the permission bits of mode; 0 or errno (EISDIR when a folder stands at the target).
    // folder, when given, is an open handle of the target's folder (the caller's, open until
    // the file is committed or discarded): the file is made there, whatever the path names by
    // then.
    int Open(const std::string& target, bool link, mode_t mode = 0600, int folder = -1);
    bool IsOpen() const { return m_open; }
    bool IsLink() const { return m_link; }
    const std::string& GetTarget() const { return m_target; }
    std::int64_t GetWritten() const { return m_written; }

    // Appends data; 0 or errno (a link longer than kMaxLinkLength: ENAMETOOLONG). A failed
    // write leaves the file as it was before it.
    int Write(const void* data, std::size_t length);

    // Gives the file its mode (not for a link) and times (last access, last write) and puts
    // it in the target's place; 0 or errno. A replaced file's successor reaches the disk
    // before the rename. After a failure the temporary file is kept for a retry or Discard.
    int Commit(mode_t mode, const timespec times[2]);

    // Removes the temporary file; the target is left as it was.
    void Discard();

private:
    int MakeTemporaryLink();
    // Links the unnamed file to the name (the target, or a temporary name kept for a rename).
    int NameUnnamedFile(const std::string& name);
    std::string TemporaryName() const;
    void Reset();

    std::string m_target;
    // The folder the names below are relative to (AT_FDCWD: none), the target's name there, and
    // what a temporary name begins with.
    int m_folder = AT_FDCWD;
    std::string m_name;
    std::string m_prefix;
    std::string m_temporary;
    std::string m_linkText;
    int m_handle = -1;
    bool m_open = false;
    bool m_link = false;
    // Something stood at the target when the file was begun.
    bool m_replacing = false;
    mode_t m_createdMode = 0;
    std::int64_t m_written = 0;
};
