#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/data/TemporaryFiles.h"

namespace vanto::testing_files {

// Temporary files that live in memory, and the stream factory that opens them: a file is a
// memory block under the text of its URI ("mem:/tmp/<n>"). Only resettable IO streams are
// made (memory streams over the file's block); every other kind is refused.
class CMemoryFiles : public CObject, public ITemporaryFiles, public IStreamFactory {
public:
    P<IURI> createTempFile(const String& prefix, const String& suffix) override;
    bool fileExists(const IURI& uri) override;
    bool deleteFile(const IURI& uri) override;

    P<IResetableIOStream> tryCreateResetableIOStream(const IURI& uri, std::int32_t shareMode,
                                                     std::int32_t openMode,
                                                     bool deleteOnClose) override;
    P<IResetableIOStream> createResetableIOStream(const IURI& uri, std::int32_t shareMode,
                                                  std::int32_t openMode,
                                                  bool deleteOnClose) override;

    P<IInStream> tryCreateInStream(const IURI&, std::int32_t) override { return nullptr; }
    P<IInStream> createInStream(const IURI&, std::int32_t) override;
    P<IResetableInStream> tryCreateResetableInStream(const IURI&, std::int32_t) override {
        return nullptr;
    }
    P<IResetableInStream> createResetableInStream(const IURI&, std::int32_t) override;
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI&, std::int32_t) override {
        return nullptr;
    }
    P<ISeekableInStream> createSeekableInStream(const IURI&, std::int32_t) override;
    P<IOutStream> tryCreateOutStream(const IURI&, std::int32_t, std::int32_t, bool) override {
        return nullptr;
    }
    P<IOutStream> createOutStream(const IURI&, std::int32_t, std::int32_t, bool) override;
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                       bool) override {
        return nullptr;
    }
    P<IResetableOutStream> createResetableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                    bool) override;
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                     bool) override {
        return nullptr;
    }
    P<ISeekableOutStream> createSeekableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                  bool) override;
    P<IIOStream> tryCreateIOStream(const IURI&, std::int32_t, std::int32_t, bool) override {
        return nullptr;
    }
    P<IIOStream> createIOStream(const IURI&, std::int32_t, std::int32_t, bool) override;
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                   bool) override {
        return nullptr;
    }
    P<ISeekableIOStream> createSeekableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                bool) override;

    // The bytes of a file; empty when there is none.
    std::string contents(const IURI& uri) const;

    // Set to make createResetableIOStream fail with CFileAccessDeniedError.
    bool failOpening = false;
    // Every file made, in order.
    std::vector<P<IURI>> created;
    // The streams opened, in order, and the arguments of each createResetableIOStream.
    std::vector<P<CMemoryIOStream>> opened;
    std::vector<std::vector<std::int32_t>> openArguments;  // share mode, open mode, delete flag

private:
    std::map<std::string, P<IMemoryBlock>> m_files;
};

// The process-wide temporary files of this test program: real files in a folder of their
// own under the system's temporary folder, which goes when the program ends.
class CDiskTempFiles : public CObject, public ITemporaryFiles {
public:
    CDiskTempFiles();
    ~CDiskTempFiles() override;

    P<IURI> createTempFile(const String& prefix, const String& suffix) override;
    bool fileExists(const IURI& uri) override;
    bool deleteFile(const IURI& uri) override;

    std::vector<P<IURI>> created;

private:
    std::filesystem::path m_folder;
    std::int32_t m_next = 0;
};

// The text of a URI.
std::string textOf(const IURI& uri);

}  // namespace vanto::testing_files
