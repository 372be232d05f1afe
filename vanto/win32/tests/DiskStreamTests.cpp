#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/win32/DiskStream.h"
#include "vanto/win32/DiskStreamFactory.h"
#include "vanto/win32/FileTimes.h"

namespace vanto::win32 {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::int32_t kReadWrite = CDiskIOStream::kAccessRead | CDiskIOStream::kAccessWrite;

Bytes sequence(int count, int first = 0) {
    Bytes bytes;
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(first + i));
    }
    return bytes;
}

// Runs the check in a child process and answers whether it returned true there; with
// unprivileged set the child first gives up the superuser's rights.
bool inChildProcess(const std::function<bool()>& check, bool unprivileged = false) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(2);
        }
        bool passed = false;
        try {
            passed = check();
        } catch (...) {
        }
        ::_exit(passed ? 0 : 1);
    }
    int status = -1;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A fresh folder under /tmp for each test, removed afterwards.
class DiskFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/tw_disk_XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        m_folder = folder;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(m_folder, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string pathOf(const std::string& name) const { return m_folder + "/" + name; }
    P<IURI> uriOf(const std::string& name) const {
        return uriOfNativePath(String::fromUTF8Bytes(pathOf(name)));
    }
    void writeFile(const std::string& name, const Bytes& bytes) const {
        std::ofstream(pathOf(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    Bytes readFile(const std::string& name) const {
        std::ifstream in(pathOf(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(pathOf(name)); }

    P<CDiskIOStream> open(const std::string& name, std::int32_t share = 2,
                          std::int32_t creation = 3, std::int32_t access = kReadWrite,
                          bool deleteOnClose = false) const {
        return newObject<CDiskIOStream>(*uriOf(name), share, creation, access, deleteOnClose);
    }

    std::string m_folder;
};

Bytes readBytes(IInStream& stream, std::int32_t count) {
    Bytes bytes(static_cast<std::size_t>(count));
    bytes.resize(static_cast<std::size_t>(stream.read(bytes.data(), count)));
    return bytes;
}

TEST_F(DiskFiles, OpensFileURIsAndURIsWithoutAScheme) {
    writeFile("a b.bin", sequence(5));
    const P<IURI> withScheme = uriOf("a b.bin");
    const P<IURI> withoutScheme =
        newObject<CURI>(String(null), String::fromUTF8Bytes(pathOf("a b.bin")), String(null),
                        String(null), String(null), String(null), String(null));
    ASSERT_FALSE(withoutScheme->hasScheme());
    for (const P<IURI>& uri : {withScheme, withoutScheme}) {
        SCOPED_TRACE(uri->toString().toStdString());
        auto stream = newObject<CDiskIOStream>(*uri, 2, 1, kReadWrite, false);
        EXPECT_EQ(readBytes(*stream, 10), sequence(5));
        EXPECT_EQ(stream->getURI()->toString().toStdString(), uri->toString().toStdString());
        EXPECT_NE(stream->getURI().get(), uri.get());  // a clone
    }
}

TEST_F(DiskFiles, OtherSchemesAndMissingPathsAreNotFound) {
    const std::string http = "http://host" + pathOf("x");
    const struct {
        const char* name;
        P<IURI> uri;
    } cases[] = {
        {"other scheme", newObject<CURI>(String::fromUTF8Bytes(http))},
        {"file URI without a path", newObject<CURI>(String("file:"))},
        {"missing file", uriOf("missing.bin")},
        {"missing folder", uriOf("no/such/file.bin")},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        try {
            newObject<CDiskIOStream>(*test.uri, 2, 1, kReadWrite, false);
            FAIL() << "no error";
        } catch (const CFileNotFoundError& error) {
            ASSERT_TRUE(error.getURI());
            EXPECT_EQ(error.getURI()->toString().toStdString(), test.uri->toString().toStdString());
        }
    }
}

TEST_F(DiskFiles, CreationModes) {
    const struct {
        const char* name;
        bool existing;
        std::int32_t creation;
        bool opens;
        Bytes content;  // afterwards
    } cases[] = {
        {"1 on a missing file", false, 1, false, {}},
        {"1 on an existing file", true, 1, true, sequence(4)},
        {"2 on an existing file", true, 2, true, {}},
        {"2 on a missing file", false, 2, true, {}},
        {"3 on a missing file", false, 3, true, {}},
        {"3 on an existing file", true, 3, true, sequence(4)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        std::filesystem::remove(pathOf("f.bin"));
        if (test.existing) {
            writeFile("f.bin", sequence(4));
        }
        if (test.opens) {
            auto stream = open("f.bin", 0, test.creation);
            EXPECT_EQ(stream->getSize(), static_cast<std::int64_t>(test.content.size()));
            stream->close();
            EXPECT_EQ(readFile("f.bin"), test.content);
        } else {
            EXPECT_THROW(open("f.bin", 0, test.creation), CFileNotFoundError);
            EXPECT_FALSE(exists("f.bin"));
        }
    }
}

TEST_F(DiskFiles, ModesOutsideTheTablesAreInvalidArguments) {
    const struct {
        std::int32_t share;
        std::int32_t creation;
    } cases[] = {{5, 3}, {-1, 3}, {3, 3}, {2, 0}, {2, 4}, {5, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.share << " " << test.creation);
        EXPECT_THROW(open("new.bin", test.share, test.creation), CInvalidArgError);
        EXPECT_FALSE(exists("new.bin"));
    }
    // Checked before the file is looked for.
    EXPECT_THROW(open("missing.bin", 2, 0), CInvalidArgError);
}

TEST_F(DiskFiles, FoldersAndRefusedFilesAreAccessDenied) {
    std::filesystem::create_directory(pathOf("folder"));
    EXPECT_THROW(open("folder", 2, 1, CDiskIOStream::kAccessRead), CFileAccessDeniedError);
    EXPECT_THROW(open("folder", 2, 3, kReadWrite), CFileAccessDeniedError);

    writeFile("secret.bin", sequence(3));
    ::chmod(m_folder.c_str(), 0755);
    ::chmod(pathOf("secret.bin").c_str(), 0);
    // Permission bits do not bind the superuser: the check runs without its rights.
    EXPECT_TRUE(inChildProcess(
        [&] {
            try {
                open("secret.bin", 2, 1, CDiskIOStream::kAccessRead);
            } catch (const CFileAccessDeniedError& error) {
                return error.getMessage().toStdString() ==
                       "The access of the file '" + pathOf("secret.bin") + "' was denied.";
            }
            return false;
        },
        true));
}

TEST_F(DiskFiles, ReadsAtTheEndAndShortFullReads) {
    writeFile("f.bin", sequence(14));
    auto stream = open("f.bin", 2, 1, CDiskIOStream::kAccessRead);
    stream->seek(10);
    Bytes buffer(10);
    try {
        stream->readFully(buffer.data(), 10);
        FAIL() << "no error";
    } catch (const CEndOfStreamError& error) {
        EXPECT_FALSE(error.getURI());
    }
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 4), sequence(4, 10));  // consumed
    EXPECT_EQ(stream->getPosition(), 14);
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_EQ(stream->read(buffer.data(), 10), 0);
}

TEST_F(DiskFiles, SkipsStopAtTheEndButFullSkipsAndSeeksMayPassIt) {
    writeFile("f.bin", sequence(50));
    auto stream = open("f.bin");
    stream->seek(20);
    EXPECT_EQ(stream->skip(100), 30);
    EXPECT_EQ(stream->getPosition(), 50);
    stream->seek(20);
    stream->skipFully(100);
    EXPECT_EQ(stream->getPosition(), 120);
    EXPECT_TRUE(stream->isEndOfStream());
    // Beyond the end a skip passes nothing; it never steps back.
    EXPECT_EQ(stream->skipImmediate(10), 0);
    EXPECT_EQ(stream->getPosition(), 120);
    EXPECT_THROW(stream->skip(-1), CInvalidArgError);

    // A write there extends the file; the gap reads as zeros.
    stream->seekFromEnd(2);
    const Bytes two = {0xAA, 0xBB};
    stream->write(two.data(), 2);
    EXPECT_EQ(stream->getSize(), 54);
    stream->seekRelative(-5);
    EXPECT_EQ(readBytes(*stream, 5), (Bytes{49, 0, 0, 0xAA, 0xBB}));
    EXPECT_THROW(stream->seek(-1), CError);
    EXPECT_EQ(stream->getPosition(), 54);
}

TEST_F(DiskFiles, SizeWithTheLowWordAllSet) {
    writeFile("big.bin", {});
    ASSERT_EQ(::truncate(pathOf("big.bin").c_str(), 4294967295LL), 0);  // sparse
    auto stream = open("big.bin", 2, 1, CDiskIOStream::kAccessRead);
    EXPECT_EQ(stream->getSize(), 4294967295LL);
    stream->seekFromEnd(-1);
    EXPECT_EQ(stream->getPosition(), 4294967294LL);
    EXPECT_FALSE(stream->isEndOfStream());
    EXPECT_EQ(readBytes(*stream, 4), Bytes{0});
}

TEST_F(DiskFiles, WritesReadBackAndFlush) {
    auto stream = open("f.bin", 0, 2);
    const Bytes bytes = sequence(100);
    stream->write(bytes.data(), 60);
    EXPECT_EQ(stream->writeCounted(bytes.data() + 60, 40), 40);
    stream->flush();
    EXPECT_EQ(readFile("f.bin"), bytes);
    stream->seek(10);
    EXPECT_EQ(readBytes(*stream, 5), sequence(5, 10));
    EXPECT_THROW(stream->write(bytes.data(), -1), CInvalidArgError);
}

TEST_F(DiskFiles, ReadAndWriteNeedTheirAccess) {
    writeFile("f.bin", sequence(4));
    auto reader = open("f.bin", 2, 1, CDiskIOStream::kAccessRead);
    EXPECT_THROW(reader->write("x", 1), CError);
    auto queries = open("f.bin", 2, 1, 0);
    std::uint8_t byte = 0;
    EXPECT_THROW(queries->read(&byte, 1), CError);
    EXPECT_EQ(queries->getSize(), 4);
    EXPECT_EQ(readFile("f.bin"), sequence(4));
}

struct ClosedCase {
    const char* name;
    std::function<void(CDiskIOStream&)> call;
};

const ClosedCase kRefusedWhenClosed[] = {
    {"getPosition", [](CDiskIOStream& s) { s.getPosition(); }},
    {"getSize", [](CDiskIOStream& s) { s.getSize(); }},
    {"read",
     [](CDiskIOStream& s) {
         std::uint8_t b;
         s.read(&b, 1);
     }},
    {"readFully",
     [](CDiskIOStream& s) {
         std::uint8_t b;
         s.readFully(&b, 1);
     }},
    {"skip", [](CDiskIOStream& s) { s.skip(1); }},
    {"skipFully", [](CDiskIOStream& s) { s.skipFully(1); }},
    {"isEndOfStream", [](CDiskIOStream& s) { s.isEndOfStream(); }},
    {"write", [](CDiskIOStream& s) { s.write("x", 1); }},
    {"flush", [](CDiskIOStream& s) { s.flush(); }},
    {"seek", [](CDiskIOStream& s) { s.seek(0); }},
    {"createMarker", [](CDiskIOStream& s) { s.createMarker(); }},
    {"resetToMarker",
     [](CDiskIOStream& s) {
         auto marker = newObject<CDiskIOStream::CMarker>(0);
         s.resetToMarker(marker.get());
     }},
};

TEST_F(DiskFiles, ClosingIsFinalAndCanBeRepeated) {
    writeFile("f.bin", sequence(4));
    auto stream = open("f.bin");
    EXPECT_FALSE(stream->isClosed());
    stream->close();
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    for (const ClosedCase& test : kRefusedWhenClosed) {
        SCOPED_TRACE(test.name);
        EXPECT_THROW(test.call(*stream), CStreamClosedError);
    }
    EXPECT_TRUE(stream->getURI());
    EXPECT_EQ(readFile("f.bin"), sequence(4));
}

TEST_F(DiskFiles, MarkersGoBackToTheirPosition) {
    writeFile("f.bin", sequence(40));
    auto stream = open("f.bin");
    stream->seek(7);
    const P<IStreamMarker> marker = stream->createMarker();
    const Bytes first = readBytes(*stream, 10);
    stream->resetToMarker(marker.get());
    EXPECT_EQ(readBytes(*stream, 10), first);

    auto other = open("f.bin");
    other->resetToMarker(marker.get());  // a marker of another disk stream is accepted
    EXPECT_EQ(other->getPosition(), 7);

    auto memory = newObject<CMemoryIOStream>();
    const P<IStreamMarker> foreign = memory->createMarker();
    EXPECT_THROW(stream->resetToMarker(foreign.get()), CCastError);
    EXPECT_THROW(stream->resetToMarker(nullptr), CCastError);
    EXPECT_EQ(stream->getPosition(), 17);
}

struct ShareCase {
    const char* name;
    std::int32_t firstShare;
    std::int32_t firstAccess;
    std::int32_t secondShare;
    std::int32_t secondAccess;
    bool secondOpens;
};

constexpr std::int32_t R = CDiskIOStream::kAccessRead;
constexpr std::int32_t W = CDiskIOStream::kAccessWrite;

const ShareCase kShareCases[] = {
    {"exclusive reader, then a sharing reader", 0, R, 2, R, false},
    {"exclusive writer, then a reader", 0, W, 1, R, false},
    {"sharing reader, then an exclusive writer", 2, R, 0, W, false},
    {"sharing reader, then an exclusive reader", 1, R, 0, R, false},
    {"two readers letting others read", 1, R, 1, R, true},
    {"writer letting others read, then a reader", 1, W, 2, R, true},
    {"two read-write streams sharing everything", 2, R | W, 2, R | W, true},
};

TEST_F(DiskFiles, ShareModesAreAdvisoryLocks) {
    writeFile("f.bin", sequence(8));
    for (const ShareCase& test : kShareCases) {
        SCOPED_TRACE(test.name);
        auto first = open("f.bin", test.firstShare, 1, test.firstAccess);
        if (test.secondOpens) {
            EXPECT_NO_THROW(open("f.bin", test.secondShare, 1, test.secondAccess));
        } else {
            try {
                open("f.bin", test.secondShare, 1, test.secondAccess);
                FAIL() << "opened";
            } catch (const CError& error) {
                EXPECT_EQ(error.getMessage().toStdString(),
                          "The file is being used by another process.");
            }
        }
        first->close();
        EXPECT_NO_THROW(open("f.bin", 0, 1, test.secondAccess));  // free again once closed
    }
}

TEST_F(DiskFiles, RefusedReplacementLeavesTheFileAsItWas) {
    writeFile("f.bin", sequence(8));
    auto reader = open("f.bin", 1, 1, R);
    EXPECT_THROW(open("f.bin", 0, 2, W), CError);
    EXPECT_EQ(readFile("f.bin"), sequence(8));
    EXPECT_EQ(readBytes(*reader, 8), sequence(8));
}

TEST_F(DiskFiles, ShareModesHoldAcrossProcesses) {
    writeFile("f.bin", sequence(8));
    auto exclusive = open("f.bin", 0, 1, R);
    EXPECT_TRUE(inChildProcess([&] {
        try {
            open("f.bin", 2, 1, R);
        } catch (const CError& error) {
            return true;
        }
        return false;  // opened although another process shares nothing
    }));
    exclusive->close();
    EXPECT_TRUE(inChildProcess([&] { return open("f.bin", 0, 1, R) != nullptr; }));
}

TEST_F(DiskFiles, WriteThatTheSystemTakesOnlyInPartIsAnError) {
    // With a file-size limit of 10 bytes the system takes 10 of 16 bytes, then refuses.
    EXPECT_TRUE(inChildProcess([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto stream = open("f.bin", 0, 2);
        const Bytes bytes = sequence(16);
        try {
            stream->write(bytes.data(), 16);
        } catch (const CError&) {
            return readFile("f.bin") == sequence(10);
        }
        return false;  // reported as written
    }));
}

TEST_F(DiskFiles, DeleteOnClose) {
    writeFile("kept.bin", sequence(3));
    {
        auto out = newObject<CDiskOutStream>(*uriOf("temp.bin"), 0, 2, true);
        out->write("abc", 3);
        EXPECT_TRUE(exists("temp.bin"));
    }  // released
    EXPECT_FALSE(exists("temp.bin"));

    auto io = open("io.bin", 0, 3, kReadWrite, true);
    io->write("abc", 3);
    io->close();
    EXPECT_FALSE(exists("io.bin"));

    auto plain = open("kept.bin", 0, 3, kReadWrite, false);
    plain->close();
    EXPECT_TRUE(exists("kept.bin"));

    // The name now means another file: that file stays.
    auto replaced = open("moved.bin", 2, 3, kReadWrite, true);
    std::filesystem::rename(pathOf("kept.bin"), pathOf("moved.bin"));
    replaced->close();
    EXPECT_EQ(readFile("moved.bin"), sequence(3));
}

TEST_F(DiskFiles, InAndOutStreamsOfferOnlyTheirSide) {
    writeFile("f.bin", sequence(6));
    auto in = newObject<CDiskInStream>(*uriOf("f.bin"), 1);
    EXPECT_EQ(interfaceCast<IOutStream>(in), nullptr);
    EXPECT_EQ(interfaceCast<IIOStream>(in), nullptr);
    ASSERT_NE(interfaceCast<ISeekableInStream>(in), nullptr);
    in->seekFromEnd(-2);
    EXPECT_EQ(readBytes(*in, 5), sequence(2, 4));
    in->close();

    auto out = newObject<CDiskOutStream>(*uriOf("f.bin"), 0, 3, false);
    EXPECT_EQ(interfaceCast<IInStream>(out), nullptr);
    out->seekFromEnd(0);
    out->write("\x06", 1);
    EXPECT_EQ(out->getSize(), 7);
    out->close();
    EXPECT_EQ(readFile("f.bin"), sequence(7));

    EXPECT_THROW(newObject<CDiskInStream>(*uriOf("none.bin"), 1), CFileNotFoundError);
}

TEST_F(DiskFiles, CopiesBetweenDiskStreams) {
    const Bytes bytes = sequence(250);
    writeFile("source.bin", bytes);
    auto source = newObject<CDiskInStream>(*uriOf("source.bin"), 1);
    auto target = newObject<CDiskOutStream>(*uriOf("target.bin"), 0, 2, false);
    target->writeFrom(*source, nullptr, 64, nullptr);
    target->close();
    EXPECT_EQ(readFile("target.bin"), bytes);
}

struct FactoryKind {
    const char* name;
    std::function<P<IBase>(IStreamFactory&, const IURI&)> tryCreate;
    std::function<P<IBase>(IStreamFactory&, const IURI&)> create;
    const std::type_info& streamClass;
};

const FactoryKind kFactoryKinds[] = {
    {"in", [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.tryCreateInStream(u, 2)); },
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.createInStream(u, 2)); },
     typeid(CDiskInStream)},
    {"resetable in",
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.tryCreateResetableInStream(u, 2)); },
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.createResetableInStream(u, 2)); },
     typeid(CDiskInStream)},
    {"seekable in",
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.tryCreateSeekableInStream(u, 2)); },
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.createSeekableInStream(u, 2)); },
     typeid(CDiskInStream)},
    {"out",
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.tryCreateOutStream(u, 2, 3, false));
     },
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.createOutStream(u, 2, 3, false)); },
     typeid(CDiskOutStream)},
    {"resetable out",
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.tryCreateResetableOutStream(u, 2, 3, false));
     },
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.createResetableOutStream(u, 2, 3, false));
     },
     typeid(CDiskOutStream)},
    {"seekable out",
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.tryCreateSeekableOutStream(u, 2, 3, false));
     },
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.createSeekableOutStream(u, 2, 3, false));
     },
     typeid(CDiskOutStream)},
    {"IO",
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.tryCreateIOStream(u, 2, 3, false)); },
     [](IStreamFactory& f, const IURI& u) { return P<IBase>(f.createIOStream(u, 2, 3, false)); },
     typeid(CDiskIOStream)},
    {"resetable IO",
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.tryCreateResetableIOStream(u, 2, 3, false));
     },
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.createResetableIOStream(u, 2, 3, false));
     },
     typeid(CDiskIOStream)},
    {"seekable IO",
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.tryCreateSeekableIOStream(u, 2, 3, false));
     },
     [](IStreamFactory& f, const IURI& u) {
         return P<IBase>(f.createSeekableIOStream(u, 2, 3, false));
     },
     typeid(CDiskIOStream)},
};

TEST_F(DiskFiles, FactoryOpensEveryKindForLocalURIsOnly) {
    writeFile("f.bin", sequence(4));
    auto factory = newObject<CDiskStreamFactory>();
    const P<IURI> local = uriOf("f.bin");
    const P<IURI> web = newObject<CURI>(String("http://example.org/f.bin"));
    for (const FactoryKind& kind : kFactoryKinds) {
        SCOPED_TRACE(kind.name);
        const P<IBase> tried = kind.tryCreate(*factory, *local);
        ASSERT_TRUE(tried);
        EXPECT_EQ(typeid(*tried.get()), kind.streamClass);
        EXPECT_TRUE(kind.create(*factory, *local));
        EXPECT_FALSE(kind.tryCreate(*factory, *web));
        try {
            kind.create(*factory, *web);
            FAIL() << "no error";
        } catch (const CFileNotFoundError& error) {
            EXPECT_EQ(error.getMessage().toStdString(),
                      "The file 'http://example.org/f.bin' was not found.");
        }
    }
    // The errors of opening pass through the try operations.
    EXPECT_THROW(factory->tryCreateInStream(*uriOf("none.bin"), 2), CFileNotFoundError);
    EXPECT_THROW(factory->tryCreateOutStream(*local, 2, 7, false), CInvalidArgError);

    const P<ISeekableIOStream> io = factory->tryCreateSeekableIOStream(*local, 2, 1, false);
    io->seekFromEnd(0);
    io->write("\x04", 1);
    io->seek(0);
    EXPECT_EQ(readBytes(*io, 10), sequence(5));
}

TEST_F(DiskFiles, ProcessWideStreamManagerAsksTheDiskFactory) {
    writeFile("f.bin", sequence(3));
    const P<IStreamManager>& manager = getStreamManager();
    ASSERT_TRUE(manager);
    const P<IInStream> in = manager->createInStream(*uriOf("f.bin"), 1);
    EXPECT_EQ(readBytes(*in, 5), sequence(3));
    const P<IURI> web = newObject<CURI>(String("ftp://example.org/f.bin"));
    EXPECT_FALSE(manager->tryCreateInStream(*web, 1));
    EXPECT_THROW(manager->createInStream(*web, 1), CFileNotFoundError);
}

TEST_F(DiskFiles, FileTimesInMillisecondsSince1900) {
    writeFile("f.bin", sequence(3));
    const timespec times[2] = {{1000, 250000000}, {2000, 999999999}};  // access, write
    ASSERT_EQ(::utimensat(AT_FDCWD, pathOf("f.bin").c_str(), times, 0), 0);
    const P<CFileTimes> fileTimes = newObject<CFileTimes>(*uriOf("f.bin"));
    EXPECT_EQ(fileTimes->getLastAccessTime(), 2208988800000 + 1000250);
    EXPECT_EQ(fileTimes->getLastWriteTime(), 2208988800000 + 2000999);
    // Creation (or the last status change) is now, give or take the clock's granularity.
    const std::int64_t now =
        2208988800000 + std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    EXPECT_LE(fileTimes->getCreationTime(), now + 1000);
    EXPECT_GE(fileTimes->getCreationTime(), now - 60000);

    const P<CFileTimes> missing = newObject<CFileTimes>(*uriOf("none.bin"));
    EXPECT_EQ(missing->getCreationTime(), 0);
    EXPECT_EQ(missing->getLastAccessTime(), 0);
    EXPECT_EQ(missing->getLastWriteTime(), 0);
    EXPECT_EQ(CFileTimes::fromUnixTime(-1, 500000000), 2208988800000 - 500);
}

}  // namespace
}  // namespace vanto::win32
