#pragma once

#include "vanto/core/Ptr.h"
#include "vanto/data/Archive.h"
#include "vanto/data/StreamFactoryBase.h"

namespace vanto::archive::zip {

// Opens the entries of zip archives named by "zipfile" URIs: the fragment is the archive's
// URI, the path the entry's. The factory keeps one loaded reader: requests for entries of the
// same archive reuse it, a request for another archive loads that one in its place. Only
// plain input streams are made; the flags are not looked at.
class CZipStreamFactory : public CStreamFactoryBase {
public:
    explicit CZipStreamFactory(const P<IArchiveReader>& reader) : m_reader(reader) {}

    // Null for another scheme, an archive that cannot be read, a folder or a missing entry.
    P<IInStream> tryCreateInStream(const IURI& uri, std::int32_t shareMode) override;
    // CException "Uri not supported: %s" for another scheme, "Could not create zip reader for
    // Uri: %s" when the archive cannot be read, "Zip InStream could not be created for
    // folders."; CFileNotFoundError when the archive has no such entry.
    P<IInStream> createInStream(const IURI& uri, std::int32_t shareMode) override;

    // Every other kind is refused: the try forms give null, the create forms raise CError.
    P<IResetableInStream> tryCreateResetableInStream(const IURI&, std::int32_t) override {
        return nullptr;
    }
    P<IResetableInStream> createResetableInStream(const IURI& uri, std::int32_t shareMode) override;
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI&, std::int32_t) override {
        return nullptr;
    }
    P<ISeekableInStream> createSeekableInStream(const IURI& uri, std::int32_t shareMode) override;
    P<IOutStream> tryCreateOutStream(const IURI&, std::int32_t, std::int32_t, bool) override {
        return nullptr;
    }
    P<IOutStream> createOutStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                                  bool deleteOnClose) override;
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                       bool) override {
        return nullptr;
    }
    P<IResetableOutStream> createResetableOutStream(const IURI& uri, std::int32_t shareMode,
                                                    std::int32_t openMode,
                                                    bool deleteOnClose) override;
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                     bool) override {
        return nullptr;
    }
    P<ISeekableOutStream> createSeekableOutStream(const IURI& uri, std::int32_t shareMode,
                                                  std::int32_t openMode,
                                                  bool deleteOnClose) override;
    P<IIOStream> tryCreateIOStream(const IURI&, std::int32_t, std::int32_t, bool) override {
        return nullptr;
    }
    P<IIOStream> createIOStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                                bool deleteOnClose) override;
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                     bool) override {
        return nullptr;
    }
    P<IResetableIOStream> createResetableIOStream(const IURI& uri, std::int32_t shareMode,
                                                  std::int32_t openMode,
                                                  bool deleteOnClose) override;
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                   bool) override {
        return nullptr;
    }
    P<ISeekableIOStream> createSeekableIOStream(const IURI& uri, std::int32_t shareMode,
                                                std::int32_t openMode, bool deleteOnClose) override;

    // The reader in use; null after an archive could not be read.
    P<IArchiveReader> getReader() const { return m_reader; }

private:
    // Makes the held reader the one of the URI's archive; raises for a URI that is no entry
    // URI and passes loading errors on.
    void openArchive(const IURI& uri);
    // openArchive with every error dropped along with the reader; false when none is held.
    bool tryOpenArchive(const IURI& uri);

    P<IArchiveReader> m_reader;
};

}  // namespace vanto::archive::zip
