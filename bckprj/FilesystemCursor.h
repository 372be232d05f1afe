#pragma once

#include <string>
#include <vector>

#include "bckprj/FilesystemObject.h"
#include "vanto/win32/UniqueFd.h"

namespace bckprj {

// A file-system object that steps through the entries of a folder, or through one single
// object. While it stands on an entry, the IFilesystemObject operations describe that entry.
class ICursor : public virtual IFilesystemObject {
public:
    // Moves to the next entry; false when there is none (and stays false until reset).
    virtual bool next() = 0;
    // Closes the listing; the next next() starts again at the first entry.
    virtual void reset() = 0;
    // A new cursor of the same kind over the same URI, not yet started.
    virtual vanto::P<ICursor> clone() const = 0;
    // A new cursor over the current entry's URI (for a folder entry: its contents); null
    // before the first entry.
    virtual vanto::P<ICursor> createSubCursor() const = 0;
    // The URI the cursor was made for.
    virtual vanto::P<IURI> getFolderUri() const = 0;
    // While the cursor lists a folder: that folder's final URI (ending with "/"), below which
    // its entries that are no links lie at their names. Null for a single object and when it
    // cannot be told.
    virtual vanto::P<IURI> getFinalFolderUri() const = 0;
};

// The cursor over local files. A URI ending with "/" lists that folder: its entries in
// byte order of their names, "." and ".." left out. Any other URI finds that one object.
// Entries are read with statx relative to the open folder and never through a link: a link
// is reported as itself. A sub-cursor of a folder entry opens that folder without following a
// link and checks that it is still the folder (device and inode) that was listed; a folder
// that was replaced meanwhile is reported missing. The folder is read when the first next()
// comes; the cursor then holds one open descriptor until it ends or is reset.
// Errors raise CFilesystemObjectException for the cursor's URI, the reason from errno; a
// failed next() may be called again and repeats the failed step. One thread at a time.
// An entry's URI and final URI are made once while the cursor stands on it; the real path of
// the listed folder is resolved once for all its entries that are no links, and a sub-cursor
// of such an entry takes its final URI from there.
class CFilesystemCursorW final : public CBase, public ICursor, public CFactsObject {
public:
    // finalFolder: the folder's final URI when the caller knows it (a folder entry that is no
    // link below a folder whose final URI is known); it holds once the folder opened as the
    // expected one.
    explicit CFilesystemCursorW(vanto::P<IURI> uri, FileIdentity expected = {},
                                vanto::P<IURI> finalFolder = nullptr);

    vanto::P<IURI> getUri() const override;
    vanto::P<IURI> getFinalUri() const override;
    bool next() override;
    void reset() override;
    vanto::P<ICursor> clone() const override;
    vanto::P<ICursor> createSubCursor() const override;
    vanto::P<IURI> getFolderUri() const override { return m_uri; }
    vanto::P<IURI> getFinalFolderUri() const override;

protected:
    const FilesystemFacts& facts() const override { return m_facts; }

private:
    bool nextSingle();
    bool nextEntry();
    void openFolder();
    void forgetEntry();
    vanto::P<IURI> entryUri() const;

    const vanto::P<IURI> m_uri;
    const FileIdentity m_expected;
    const vanto::P<IURI> m_knownFinalFolder;
    const bool m_single;
    bool m_started = false;
    bool m_finished = false;
    bool m_onEntry = false;
    vanto::win32::CUniqueFd m_folder;
    std::vector<std::string> m_names;
    std::size_t m_nextName = 0;
    std::string m_name;
    FilesystemFacts m_facts;
    // Made on first use: the current entry's URI and final URI.
    mutable vanto::P<IURI> m_entryUri;
    mutable vanto::P<IURI> m_entryFinalUri;
    // The open folder's final URI ending with "/"; null when it could not be told, and the
    // entries are then resolved one by one.
    mutable vanto::P<IURI> m_folderFinalUri;
    mutable bool m_folderFinalResolved = false;
};

// A new cursor over the URI.
vanto::P<ICursor> createFilesystemCursor(const IURI& uri);

}  // namespace bckprj
