/*
 * Keeps files in memory behind the stream factory interface, so code that opens streams by URI can
 * run without a disk. An in stream request looks its URI up in a map of blocks, an out stream
 * request puts a block there when one is needed, and the streams work on the block held in the
 * map. A test can therefore fill or inspect the map around the code it exercises. A scope object
 * adds the factory to the stream manager on construction and removes it on destruction.
 */
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

#include "vanto/core/IURI.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/core/Object.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamFactory.h"

namespace vanto::test {

// A stream factory for URIs of the scheme "memfile" whose files are memory blocks: in streams
// read an existing file, out streams create it anew or open it. It remembers the share and
// open modes of the last request. Other URIs and stream kinds it leaves to other factories.
class CMemoryFileFactory : public CObject, public IStreamFactory {
public:
    // The key is the whole URI text, scheme included, such as "memfile:a.txt", so two spellings of
    // one location are two files.
    std::map<std::string, P<IMemoryBlock>> files;
    // Stays -1 until the first request for a URI this factory handles. In and out stream requests
    // both overwrite it, even when an in stream request then finds no file.
    std::int32_t lastShareMode = -1;
    // Set by out stream requests only, so after an in stream request it still shows the mode of an
    // earlier out stream.
    std::int32_t lastOpenMode = -1;

    P<IInStream> tryCreateInStream(const IURI& uri, std::int32_t shareMode) override {
        if (!handles(uri)) {
            return nullptr;
        }
        lastShareMode = shareMode;
        const auto found = files.find(uri.toString().toStdString());
        if (found == files.end()) {
            return nullptr;
        }
        return newObject<CMemoryIOStream>(found->second);
    }
    P<IOutStream> tryCreateOutStream(const IURI& uri, std::int32_t shareMode, std::int32_t openMode,
                                     bool) override {
        // Foreign URIs leave before the modes are recorded, so unrelated requests in the same
        // process do not overwrite the values a test wants to check.
        if (!handles(uri)) {
            return nullptr;
        }
        lastShareMode = shareMode;
        lastOpenMode = openMode;
        // The reference names the slot in the map, so assigning to it below also stores the new
        // block there. A key seen for the first time gets an empty slot, which is then filled
        // whatever the open mode is.
        P<IMemoryBlock>& file = files[uri.toString().toStdString()];
        // With kCreateAnew an existing file gets a new block in place of its old one; with another
        // mode the old block and its bytes stay.
        if (!file || openMode == kCreateAnew) {
            file = newObject<CMemoryBlock>();
        }
        return newObject<CMemoryIOStream>(file);
    }

    P<IInStream> createInStream(const IURI&, std::int32_t) override { return never<IInStream>(); }
    P<IResetableInStream> tryCreateResetableInStream(const IURI&, std::int32_t) override {
        return nullptr;
    }
    P<IResetableInStream> createResetableInStream(const IURI&, std::int32_t) override {
        return never<IResetableInStream>();
    }
    P<ISeekableInStream> tryCreateSeekableInStream(const IURI&, std::int32_t) override {
        return nullptr;
    }
    P<ISeekableInStream> createSeekableInStream(const IURI&, std::int32_t) override {
        return never<ISeekableInStream>();
    }
    P<IOutStream> createOutStream(const IURI&, std::int32_t, std::int32_t, bool) override {
        return never<IOutStream>();
    }
    P<IResetableOutStream> tryCreateResetableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                       bool) override {
        return nullptr;
    }
    P<IResetableOutStream> createResetableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                    bool) override {
        return never<IResetableOutStream>();
    }
    P<ISeekableOutStream> tryCreateSeekableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                     bool) override {
        return nullptr;
    }
    P<ISeekableOutStream> createSeekableOutStream(const IURI&, std::int32_t, std::int32_t,
                                                  bool) override {
        return never<ISeekableOutStream>();
    }
    P<IIOStream> tryCreateIOStream(const IURI&, std::int32_t, std::int32_t, bool) override {
        return nullptr;
    }
    P<IIOStream> createIOStream(const IURI&, std::int32_t, std::int32_t, bool) override {
        return never<IIOStream>();
    }
    P<IResetableIOStream> tryCreateResetableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                     bool) override {
        return nullptr;
    }
    P<IResetableIOStream> createResetableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                  bool) override {
        return never<IResetableIOStream>();
    }
    P<ISeekableIOStream> tryCreateSeekableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                   bool) override {
        return nullptr;
    }
    P<ISeekableIOStream> createSeekableIOStream(const IURI&, std::int32_t, std::int32_t,
                                                bool) override {
        return never<ISeekableIOStream>();
    }

private:
    // A backward search from position 0 can match only at the start, so this is a prefix test:
    // "memfile:a" gives 0 and passes, "x-memfile:a" gives npos and fails.
    static bool handles(const IURI& uri) {
        return uri.toString().toStdString().rfind("memfile:", 0) == 0;
    }

    // The stream manager never calls the create operations of its factories.
    template <class T>
    static P<T> never() {
        throw std::logic_error("a create operation of a registered factory was called");
    }
};

// Registers a memory file factory in the process's stream manager for the life of the scope.
class CRegisteredMemoryFiles {
public:
    CRegisteredMemoryFiles() : factory(newObject<CMemoryFileFactory>()) {
        getStreamManager()->addStreamFactory(factory);
    }
    ~CRegisteredMemoryFiles() { getStreamManager()->removeStreamFactory(factory); }
    // A copy would remove the same factory a second time, and whichever object died first would
    // end the registration for the other.
    CRegisteredMemoryFiles(const CRegisteredMemoryFiles&) = delete;
    CRegisteredMemoryFiles& operator=(const CRegisteredMemoryFiles&) = delete;

    // Const, so that the destructor removes the same factory the constructor added.
    const P<CMemoryFileFactory> factory;
};

}  // namespace vanto::test
