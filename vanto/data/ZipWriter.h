#pragma once

#include <utility>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Archive.h"

namespace vanto::archive::zip {

// Writes zip archives: every entry deflated at level 9 under the path of its URI without the
// leading "/", stamped with the local time of the write, marked as made on Unix with the
// permission bits rw-r--r-- (files) or rwxr-xr-x (folders). Names that are not plain ASCII are
// stored as UTF-8 and marked so; entries whose size is not known or may reach 4 GiB get zip64
// records, and the archive gets zip64 end records when its entry count (65,535 or more), its
// directory's size or its directory's place does not fit the classic end record.
//
// The archive streams into the target as it is made: a seekable target receives it
// directly; any other target receives each entry once it is complete (that entry's
// compressed bytes wait in memory meanwhile).
class CZipWriter : public CObject, public IArchiveWriter {
public:
    CZipWriter() = default;
    CZipWriter(const CZipWriter&) = delete;
    CZipWriter& operator=(const CZipWriter&) = delete;

    // Entries go in the order they were first added. Raises CArchiveException "Error writing
    // zip archive" when the archive library fails (the target may then hold part of an
    // archive); errors of the content streams and the target pass through.
    void writeTo(IOutStream& out) override;
    void writeTo(const IURI& target) override;
    CMimeType getMimeType() override;
    void addEntry(const P<IArchiveFileObject>& entry, const P<IInStream>& content) override;
    void addEntry(const P<IArchiveFileObject>& entry, const IURI& source) override;
    void addEntry(const P<IArchiveFileObject>& entry) override;

private:
    std::vector<std::pair<P<IArchiveFileObject>, P<IInStream>>> m_entries;
};

}  // namespace vanto::archive::zip
