#include <gtest/gtest.h>

#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "ToolSupport.h"
#include "helpers/TestPlugins.h"
#include "kuv2/AudioChunk.h"
#include "kuv2/BoxedPlugins.h"
#include "kuv2/Casts.h"
#include "kuv2/Context.h"
#include "kuv2/EncapsulatedFormat.h"
#include "kuv2/EncapsulatedSource.h"
#include "kuv2/KUVError.h"
#include "kuv2/LogManager.h"
#include "kuv2/Picture.h"
#include "kuv2/PluginHandler.h"
#include "kuv2/PluginLibraryTable.h"
#include "kuv2/SlaveHandler.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/data/Log.h"
#include "vanto/win32/PipeSocket.h"

// The boxed path with a real child: the test build of kuv2_slave serves the test plug-ins.
namespace kuv2::common {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using vanto::newObject;
using vanto::P;
using vanto::String;

P<vanto::IURI> fileUri(const std::string& path) {
    return vanto::getSystem()->getUriFromPath(String::fromUTF8Bytes(path));
}

SSourceParams cdAudio() {
    SSourceParams params;
    params.nSampleRate = 44100;
    params.nChannelCount = 2;
    params.nBytesPerSample = 2;
    params.nChannelConfiguration = -1;
    return params;
}

std::string bytesOf(const P<audio::IAudioChunk>& chunk) {
    return std::string(reinterpret_cast<const char*>(chunk->getData()),
                       static_cast<std::size_t>(chunk->getSize()));
}

std::string rgbOf(const P<IKUVPicture>& picture) {
    const P<vanto::IMemoryBlock> rgb =
        picture->getRGB(0, 0, picture->getWidth(), picture->getHeight());
    return std::string(reinterpret_cast<const char*>(rgb->getData()),
                       static_cast<std::size_t>(rgb->getSize()));
}

// Whether the process id still names a process (a zombie counts: it is not reaped yet).
bool processExists(pid_t pid) {
    return std::filesystem::exists("/proc/" + std::to_string(pid));
}

bool endsWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (processExists(pid) && Clock::now() < end) {
        std::this_thread::sleep_for(5ms);
    }
    return !processExists(pid);
}

class BoxedSlave : public ::testing::Test {
protected:
    void SetUp() override {
        testplugins::registerTestPlugins();
        SlaveSettings::setProgramPath(String::fromUTF8Bytes(TW_KUV2_TEST_SLAVE));
        SlaveSettings::setConnectWaitMs(SlaveSettings::kDefaultConnectWaitMs);
        context = audio::createAudioContext();
    }
    void TearDown() override {
        SlaveSettings::setConnectWaitMs(SlaveSettings::kDefaultConnectWaitMs);
    }

    P<CEncapsulatedSource> boxedSource(const char* name, std::int32_t types = 3,
                                       const char* plugin = "kuv2_test") {
        const SSourceParams params = cdAudio();
        return newObject<CEncapsulatedSource>(P<IKUVContext>(context.get()),
                                              String::fromUTF8Bytes(plugin),
                                              fileUri(folder.file(name)), types, &params);
    }
    P<ISource> inProcessSource(const char* name) {
        PluginCreateFunction create = nullptr;
        EXPECT_TRUE(findPluginLibrary(String(u"kuv2_test"), create));
        const P<IKUVPlugin> plugin = create(P<IKUVContext>(context.get()));
        const SSourceParams params = cdAudio();
        return plugin->tryCreateSource(fileUri(folder.file(name)), 3, false, &params);
    }

    testing::CTempFolder folder;
    P<audio::IKUVContextAudio> context;
};

// The same PCM and pictures come through the child as from the plug-in in this process, with
// and without prefetching.
TEST_F(BoxedSlave, ReadsTheSamePcmAndPicturesAsInProcess) {
    for (const bool prefetch : {false, true}) {
        SCOPED_TRACE(prefetch ? "prefetching" : "direct");
        context->setOptionB(prefetch);
        const P<ISource> local = inProcessSource("movie.tst");
        ASSERT_TRUE(local);
        local->open();
        const P<CEncapsulatedSource> boxed = boxedSource("movie.tst");
        EXPECT_FALSE(boxed->getSlaveHandler());  // nothing starts before open
        boxed->open();
        ASSERT_TRUE(boxed->isOpened());
        EXPECT_EQ(boxed->isPrefetching(), prefetch);
        EXPECT_DOUBLE_EQ(boxed->getDuration(), local->getDuration());

        auto* localAudio = castToAudioSource(local.get());
        std::string localPcm, boxedPcm;
        for (P<audio::IAudioChunk> chunk; (chunk = localAudio->getNextAudioChunk());) {
            localPcm += bytesOf(chunk);
        }
        std::int32_t chunks = 0;
        for (P<audio::IAudioChunk> chunk; (chunk = boxed->getNextAudioChunk()); ++chunks) {
            EXPECT_DOUBLE_EQ(chunk->getTime(), chunks * testplugins::kFramesPerChunk / 44100.0);
            boxedPcm += bytesOf(chunk);
        }
        EXPECT_EQ(chunks, testplugins::kChunkCount);
        EXPECT_EQ(boxedPcm.size(), localPcm.size());
        EXPECT_TRUE(boxedPcm == localPcm);

        auto* localVideo = castToVideoSource(local.get());
        for (std::int32_t i = 0; i < testplugins::kPictureCount; ++i) {
            const P<IKUVPicture> expected = localVideo->getNextPicture();
            const P<IKUVPicture> picture = boxed->getNextPicture();
            ASSERT_TRUE(picture);
            EXPECT_DOUBLE_EQ(picture->getTime(), expected->getTime());
            EXPECT_EQ(picture->getWidth(), testplugins::kPictureWidth);
            EXPECT_TRUE(rgbOf(picture) == rgbOf(expected));
        }
        // Past the end: no picture, and a peek gives the end of the stream, not a crash.
        EXPECT_FALSE(boxed->getNextPicture());
        EXPECT_DOUBLE_EQ(boxed->peekNextPictureTimestamp(),
                         prefetch ? boxed->getDuration()
                                  : testplugins::kPictureCount * testplugins::kPictureInterval);
        EXPECT_EQ(boxed->getWidth(), testplugins::kPictureWidth);

        const pid_t pid = boxed->getSlaveHandler()->getProcess()->getProcessId();
        boxed->close();
        EXPECT_FALSE(boxed->isPrefetching());
        EXPECT_FALSE(boxed->getSlaveHandler());
        EXPECT_TRUE(endsWithin(pid, 5s));
    }
}

// Answers before open come from the parameter block or are neutral; calls that need the remote
// source fail clearly; skipping empties the picture queue.
TEST_F(BoxedSlave, BeforeOpenAndAfterSkipping) {
    context->setOptionB(true);
    const P<CEncapsulatedSource> boxed = boxedSource("movie.tst");
    EXPECT_EQ(boxed->getSampleRate(), 44100);
    EXPECT_EQ(boxed->getChannelCount(), 2);
    EXPECT_EQ(boxed->getBufferStatus(), 100);
    EXPECT_TRUE(boxed->isEOF());
    EXPECT_FALSE(boxed->isOpened());
    EXPECT_DOUBLE_EQ(boxed->getDuration(), 0.0);
    EXPECT_FALSE(boxed->getNextPicture());
    EXPECT_EQ(boxed->getWidth(), 0);  // asked before open: cached as 0 for good
    try {
        boxed->skipToTime(1.0);
        ADD_FAILURE() << "skipped before open";
    } catch (const CKUVError& error) {
        EXPECT_NE(error.getMessage().toStdString().find("not open"), std::string::npos);
    }

    boxed->open();
    EXPECT_GT(boxed->getDuration(), 0.0);
    EXPECT_EQ(boxed->getWidth(), 0);
    EXPECT_EQ(boxed->getHeight(), testplugins::kPictureHeight);
    ASSERT_TRUE(boxed->getNextPicture());
    boxed->skipToTime(3 * testplugins::kPictureInterval);
    const P<IKUVPicture> picture = boxed->getNextPicture();
    ASSERT_TRUE(picture);
    EXPECT_DOUBLE_EQ(picture->getTime(), 3 * testplugins::kPictureInterval);
    boxed->close();

    // After close, open starts a new child.
    boxed->open();
    EXPECT_TRUE(boxed->isOpened());
    boxed->close();
}

TEST_F(BoxedSlave, ChildFailuresBecomeErrorsOfTheCaller) {
    // A file the plug-in does not take: no source in the child; the next open tries anew.
    const P<CEncapsulatedSource> wrongKind = boxedSource("movie.mp4");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            wrongKind->open();
            ADD_FAILURE() << "opened";
        } catch (const CKUVError& error) {
            EXPECT_NE(error.getMessage().toStdString().find("could not create source \""),
                      std::string::npos);
            EXPECT_NE(error.getMessage().toStdString().find("\" in slave"), std::string::npos);
        }
        EXPECT_FALSE(wrongKind->getSlaveHandler());
    }

    // An error of the child's source reaches the caller with its text.
    const P<CEncapsulatedSource> failing = boxedSource("fail-open.tst");
    try {
        failing->open();
        ADD_FAILURE() << "opened";
    } catch (const vanto::CException& error) {
        EXPECT_NE(error.getMessage().toStdString().find("test source cannot open"),
                  std::string::npos);
    }
    failing->close();
}

// A crashing plug-in: the report that the child writes from its signal handler reaches the
// caller of the next call, and the child is gone.
TEST_F(BoxedSlave, CrashReportOfTheChildReachesTheCaller) {
    const P<CEncapsulatedSource> boxed = boxedSource("crash-on-read.tst");
    boxed->open();
    const pid_t pid = boxed->getSlaveHandler()->getProcess()->getProcessId();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(boxed->getNextAudioChunk());
    }
    try {
        boxed->getNextAudioChunk();
        ADD_FAILURE() << "no error";
    } catch (const CKUVError& error) {
        const std::string message = error.getMessage().toStdString();
        EXPECT_NE(message.find("CKUVPluginBoxed::checkForSlaveError: Error in kuv2_slave:\n\n"),
                  std::string::npos)
            << message;
        EXPECT_NE(message.find("SIGSEGV"), std::string::npos) << message;
    }
    EXPECT_FALSE(boxed->isOpened());
    boxed->close();
    EXPECT_TRUE(endsWithin(pid, 5s));
}

// A child killed in the middle of a stream: the next call raises CKUVError naming its exit
// status, and the system layer reaps it (no zombie stays).
TEST_F(BoxedSlave, KilledChildGivesAnErrorAndLeavesNoZombie) {
    const P<CEncapsulatedSource> boxed = boxedSource("movie.tst");
    boxed->open();
    ASSERT_TRUE(boxed->getNextAudioChunk());
    const pid_t pid = boxed->getSlaveHandler()->getProcess()->getProcessId();
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    try {
        boxed->getNextAudioChunk();
        ADD_FAILURE() << "no error";
    } catch (const CKUVError& error) {
        EXPECT_NE(error.getMessage().toStdString().find("kuv2_slave has gone (exit status 137)"),
                  std::string::npos)
            << error.getMessage().toStdString();
    }
    EXPECT_TRUE(endsWithin(pid, 5s));
    boxed->close();
}

// close ends the prefetching and the child before it raises a report the child left.
TEST_F(BoxedSlave, CloseEndsEverythingBeforeItRaisesACrashReport) {
    context->setOptionB(true);
    const P<CEncapsulatedSource> boxed = boxedSource("movie.tst");
    boxed->open();
    ASSERT_TRUE(boxed->isPrefetching());
    const P<CSlaveHandler> handler = boxed->getSlaveHandler();
    const pid_t pid = handler->getProcess()->getProcessId();
    {
        std::ofstream report(
            vanto::getSystem()->getLocalPath(*handler->getCrashLogFile(), false).toStdString());
        report << "decoder state lost\n";
    }
    try {
        boxed->close();
        ADD_FAILURE() << "closed without the report";
    } catch (const CKUVError& error) {
        EXPECT_NE(error.getMessage().toStdString().find("decoder state lost"), std::string::npos);
    }
    EXPECT_FALSE(boxed->isPrefetching());
    EXPECT_FALSE(boxed->getSlaveHandler());
    EXPECT_TRUE(endsWithin(pid, 5s));
}

// The wait for the child's connection is bounded: a child that ends first, or never connects,
// ends it with CKUVError naming the exit status.
TEST_F(BoxedSlave, ChildThatDoesNotConnectFailsWithinTheBound) {
    struct Case {
        const char* plugin;
        std::int32_t waitMs;
        const char* message;
    } const cases[] = {
        {"kuv2_test_exit", 20000, "kuv2_slave ended before it connected (exit status 7)"},
        {"kuv2_test_hang", 400, "did not connect within 400 ms and was ended (exit status 137)"},
        // A plug-in the child does not have: it reports why before it ends.
        {"kuv2_missing", 20000,
         "kuv2_slave ended before it connected (exit status 3).\n\nkuv2_slave: the plug-in "
         "\"kuv2_missing\" is not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin);
        SlaveSettings::setConnectWaitMs(c.waitMs);
        const P<CEncapsulatedSource> boxed = boxedSource("movie.tst", 3, c.plugin);
        const auto start = Clock::now();
        try {
            boxed->open();
            ADD_FAILURE() << "opened";
        } catch (const CKUVError& error) {
            EXPECT_NE(error.getMessage().toStdString().find(c.message), std::string::npos)
                << error.getMessage().toStdString();
        }
        EXPECT_LT(Clock::now() - start, 5s);
    }
}

// Only the started child is accepted on the pipe: another process of ours and a process of
// another user (nobody) are turned away, so the wait ends without a connection.
TEST_F(BoxedSlave, ConnectionsFromOtherProcessesAreRefused) {
    const passwd* nobody = ::getpwnam("nobody");
    SlaveSettings::setConnectWaitMs(3000);
    const auto handler =
        newObject<CSlaveHandler>(P<IKUVContext>(context.get()), String(u"kuv2_test_hang"), -10);
    std::string failure;
    std::thread starter([&] {
        try {
            handler->createSlave();
            failure = "a connection was accepted";
        } catch (const CKUVError& error) {
            failure = error.getMessage().toStdString();
        }
    });
    // The socket of this handler's pipe appears in the pipe folder once the child is started.
    char ours[16];
    std::snprintf(ours, sizeof ours, "%08x", static_cast<unsigned>(::getpid()));
    std::string socketPath;
    for (int attempt = 0; attempt < 2000 && socketPath.empty(); ++attempt) {
        for (const auto& entry : std::filesystem::directory_iterator(vanto::win32::pipeFolder())) {
            const std::string name = entry.path().filename().string();
            if (name.find(std::string("kuv2_slave-") + ours) != std::string::npos) {
                socketPath = entry.path().string();
            }
        }
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(socketPath.empty());

    // Each intruder connects and reads: the server closes its connection (or the folder keeps
    // it out); exit 0 means refused.
    for (const bool asNobody : {false, true}) {
        if (asNobody && !nobody) {
            continue;
        }
        const pid_t intruder = ::fork();
        if (intruder == 0) {
            if (asNobody && (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0)) {
                ::_exit(3);
            }
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ::_exit(0);
            }
            timeval limit{5, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            char byte;
            ::_exit(::recv(fd, &byte, 1, 0) == 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(intruder, &status, 0), intruder);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (asNobody ? "nobody" : "another process") << " was not refused";
    }
    starter.join();
    EXPECT_NE(failure.find("did not connect within 3000 ms"), std::string::npos) << failure;
}

// A format in the child: made on its first use, fed through the pipe; calls that need it
// before it exists fail clearly.
TEST_F(BoxedSlave, FormatWritesThroughTheChild) {
    SFormatParams params;
    params.nSize = 64;
    params.nSampleRate = 44100;  // beyond the stated 64 bytes: not taken
    const std::string target = folder.file("out.raw");
    const auto format =
        newObject<CEncapsulatedFormat>(P<IKUVContext>(context.get()), String(u"kuv2_test"),
                                       fileUri(target), kTypeAudioFormat, &params);
    EXPECT_EQ(format->getVideoParameter()->nSize, 120);
    EXPECT_EQ(format->getSampleRate(), 0);
    EXPECT_FALSE(format->isOpened());
    EXPECT_THROW(format->getEstimatedSizeBytes(1.0), CKUVError);
    EXPECT_THROW(format->writeFrame(nullptr), CKUVError);

    format->setAudioQuality(0.5);  // starts the child and makes the remote format
    ASSERT_TRUE(format->getSlaveHandler());
    format->open();
    EXPECT_TRUE(format->isOpened());
    EXPECT_EQ(format->getEstimatedSizeBytes(2.0), 352800);
    std::string written;
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::vector<std::uint8_t> bytes = testplugins::chunkBytes(i);
        written.append(bytes.begin(), bytes.end());
        format->writeAudioChunk(audio::newAudioChunk(
            i * 0.01,
            newObject<vanto::CMemoryBlock>(static_cast<std::int32_t>(bytes.size()), bytes.data())));
    }
    format->close();
    std::ifstream in(target, std::ios::binary);
    const std::string onDisk(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(onDisk.size(), written.size());
    EXPECT_TRUE(onDisk == written);
}

// A boxed plug-in handler hands out sources that live in the child, and asks the child for a
// boxed plug-in's types and extensions.
TEST_F(BoxedSlave, BoxedHandlerOpensSourcesInTheChild) {
    installBoxedFactory();
    context->addPlugin(String(u"kuv2_test"));
    const P<IPluginHandler> handler = createPluginHandler(P<IKUVContext>(context.get()), true);
    ASSERT_TRUE(handler->isBoxed());
    ASSERT_EQ(handler->getPluginCount(), 1);
    const P<IKUVPlugin> boxedPlugin = handler->getPlugin(0);
    EXPECT_EQ(boxedPlugin->getValidTypes(), kTypeAudioSource | kTypeVideoSource | kTypeAudioFormat);
    const P<IPluginExtensions> extensions = boxedPlugin->getValidExtensions(kTypeAudioFormat);
    ASSERT_TRUE(extensions);
    ASSERT_EQ(extensions->getCount(), 1);
    EXPECT_EQ(extensions->getExtension(0), String(u"raw"));

    const P<IAudioSource> source =
        handler->openAudioSource(fileUri(folder.file("song.tst")), 44100, 2, 2, true);
    ASSERT_TRUE(source);
    auto* boxed = dynamic_cast<CEncapsulatedSource*>(source.get());
    ASSERT_NE(boxed, nullptr);
    if (!source->isOpened()) {
        source->open();
    }
    const P<audio::IAudioChunk> first = source->getNextAudioChunk();
    ASSERT_TRUE(first);
    const std::vector<std::uint8_t> expected = testplugins::chunkBytes(0);
    EXPECT_TRUE(bytesOf(first) == std::string(expected.begin(), expected.end()));
    source->close();
}

// The handler's own files and names, without a child or with one that never started.
TEST_F(BoxedSlave, HandlerFilesNamesAndArguments) {
    std::string logPath, crashPath;
    {
        const auto first =
            newObject<CSlaveHandler>(P<IKUVContext>(context.get()), String(u"kuv2_test"), -10);
        const auto second =
            newObject<CSlaveHandler>(P<IKUVContext>(context.get()), String(u"kuv2_test"), -10);
        EXPECT_NE(first->getLogFile()->toString(), second->getLogFile()->toString());
        EXPECT_NE(first->getCrashLogFile()->toString(), second->getCrashLogFile()->toString());
        logPath = vanto::getSystem()->getLocalPath(*first->getLogFile(), false).toStdString();
        crashPath =
            vanto::getSystem()->getLocalPath(*first->getCrashLogFile(), false).toStdString();
        EXPECT_TRUE(std::filesystem::exists(logPath));
        const std::string name = std::filesystem::path(crashPath).filename().string();
        EXPECT_EQ(name.rfind("kuv2_slave_", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 9), "_crashlog") << name;

        // An empty crash log raises nothing and stays; a report is raised once, then gone.
        EXPECT_NO_THROW(first->checkForSlaveError(true));
        EXPECT_TRUE(std::filesystem::exists(crashPath));
        std::ofstream(crashPath) << "line one\nline two\n";
        try {
            first->checkForSlaveError(true);
            ADD_FAILURE() << "no error";
        } catch (const CKUVError& error) {
            EXPECT_EQ(error.getMessage().toStdString(),
                      "CKUVPluginBoxed::checkForSlaveError: Error in kuv2_slave:\n\nline one\n"
                      "line two");
        }
        EXPECT_FALSE(std::filesystem::exists(crashPath));
        EXPECT_NO_THROW(first->checkForSlaveError(true));
        // The lines went to the context's log as errors.
        const String logged = context->getLogManager()->getLog();
        EXPECT_NE(logged.toStdString().find("line two"), std::string::npos);
        std::ofstream(crashPath) << "left over\n";
    }
    // A handler whose child never started deletes both files.
    EXPECT_FALSE(std::filesystem::exists(logPath));
    EXPECT_FALSE(std::filesystem::exists(crashPath));
}

// The child gets the context's settings on its command line: its first log says what it read,
// and that log reaches the host's log when the child has connected.
TEST_F(BoxedSlave, ChildReceivesTheContextsSettings) {
    context->setFeatureMask(-1);
    context->setOptionB(true);
    context->getLogManager()->setLogLevel(kLogDebug);
    const auto handler =
        newObject<CSlaveHandler>(P<IKUVContext>(context.get()), String(u"kuv2_test"), -10);
    handler->createSlave();
    EXPECT_TRUE(handler->isSlaveAlive());
    // Priority level -10 (below normal) is nice 5.
    errno = 0;
    EXPECT_EQ(::getpriority(PRIO_PROCESS, static_cast<id_t>(handler->getProcess()->getProcessId())),
              5);
    EXPECT_EQ(handler->getPlugin()->getPluginName(), String(u"kuv2_test"));
    const std::string log = context->getLogManager()->getLog().toStdString();
    EXPECT_NE(log.find("kuv2_slave for kuv2_test: host process " + std::to_string(::getpid()) +
                       ", log level 3, feature mask -1, option B 1, option C 0"),
              std::string::npos)
        << log;
}

// Without a context log manager the child's crash report goes to the framework's own log.
TEST_F(BoxedSlave, WithoutContextLogTheReportGoesToTheFrameworkLog) {
    class CRecordingLog : public vanto::CObject, public vanto::ILog {
    public:
        void setFormat(const String&, const String&) override {}
        void setLogLevel(std::int32_t) override {}
        std::int32_t getLogLevel() override { return vanto::kLogDebug; }
        void log(std::int32_t level, const String& component, const String& message,
                 std::int64_t) override {
            lines.push_back(std::to_string(level) + "|" + component.toStdString() + "|" +
                            message.toStdString());
        }
        std::vector<std::string> lines;
    };
    const auto recorder = newObject<CRecordingLog>();
    vanto::getLogManager()->addLog(String(u""), P<vanto::ILog>(recorder.get()));
    context->setLogManager(nullptr);
    {
        const auto handler =
            newObject<CSlaveHandler>(P<IKUVContext>(context.get()), String(u"kuv2_test"), -10);
        std::ofstream(
            vanto::getSystem()->getLocalPath(*handler->getCrashLogFile(), false).toStdString())
            << "no context log\n";
        EXPECT_THROW(handler->checkForSlaveError(true), CKUVError);
    }
    vanto::getLogManager()->removeLog(String(u""), P<vanto::ILog>(recorder.get()));
    const std::string expected = std::to_string(vanto::kLogError) + "|kuv2_slv: |no context log";
    EXPECT_NE(std::find(recorder->lines.begin(), recorder->lines.end(), expected),
              recorder->lines.end());
}

// A failure of the prefetch thread is raised by every later getNextPicture.
TEST_F(BoxedSlave, PrefetchFailureIsRaisedByEveryLaterPicture) {
    context->setOptionB(true);
    const P<CEncapsulatedSource> boxed = boxedSource("movie.tst");
    boxed->open();
    ASSERT_TRUE(boxed->getNextPicture());
    const pid_t pid = boxed->getSlaveHandler()->getProcess()->getProcessId();
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(endsWithin(pid, 5s));
    std::string firstMessage;
    for (int i = 0; i < 6 && firstMessage.empty(); ++i) {
        try {
            boxed->getNextPicture();  // queued pictures come first
        } catch (const vanto::CException& error) {
            firstMessage = error.getMessage().toStdString();
        }
    }
    EXPECT_NE(firstMessage.find("kuv2_slave has gone"), std::string::npos) << firstMessage;
    try {
        boxed->getNextPicture();
        ADD_FAILURE() << "no error";
    } catch (const vanto::CException& error) {
        EXPECT_EQ(error.getMessage().toStdString(), firstMessage);
    }
    boxed->close();
}

}  // namespace
}  // namespace kuv2::common
