#include "kuv2/SlaveProcess.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include "kuv2/Context.h"
#include "kuv2/LogManager.h"
#include "kuv2/PluginLibraryTable.h"
#include "kuv2/RemoteCallObjects.h"
#include "kuv2/SlaveCrashReport.h"
#include "kuv2/SlaveServers.h"
#include "vanto/core/Cast.h"
#include "vanto/core/DataStreams.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/remote/RemoteStreamClient.h"
#include "vanto/win32/PipeClient.h"

namespace kuv2::common {

using vanto::P;
using vanto::String;

namespace {

// How long the child tries to reach the host's pipe: the host creates it before it starts
// the child, so the first attempt normally succeeds.
constexpr int kConnectAttempts = 500;
constexpr auto kConnectRetryDelay = std::chrono::milliseconds(10);

struct SlaveArguments {
    std::int32_t hostPid = 0;
    std::string pipeName;
    std::string pluginName;
    std::string logFile;    // URI text
    std::string crashFile;  // URI text
    std::int32_t logLevel = 0;
    std::int64_t featureMask = 0;
    bool optionB = false;
    bool optionC = false;
};

bool parseInteger(const char* text, std::int64_t& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

bool parseArguments(int argc, char** argv, SlaveArguments& arguments) {
    if (argc != 10) {
        return false;
    }
    std::int64_t pid = 0, level = 0, optionB = 0, optionC = 0;
    if (!parseInteger(argv[1], pid) || !parseInteger(argv[6], level) ||
        !parseInteger(argv[7], arguments.featureMask) || !parseInteger(argv[8], optionB) ||
        !parseInteger(argv[9], optionC) || pid <= 0) {
        return false;
    }
    arguments.hostPid = static_cast<std::int32_t>(pid);
    arguments.pipeName = argv[2];
    arguments.pluginName = argv[3];
    arguments.logFile = argv[4];
    arguments.crashFile = argv[5];
    arguments.logLevel = static_cast<std::int32_t>(level);
    arguments.optionB = optionB != 0;
    arguments.optionC = optionC != 0;
    return true;
}

std::string localPathOf(const std::string& uriText) {
    const auto uri = vanto::newObject<vanto::CURI>(String::fromUTF8Bytes(uriText));
    return vanto::getSystem()->getLocalPath(*uri, false).toStdString();
}

// The endpoint's "Quit": ends the serving loop.
class CQuitFlag : public vanto::CObject, public vanto::IRemote {
public:
    bool processRequest() override { return false; }
    void quit() override { m_quit = true; }
    P<vanto::IInStream> getInStream() override { return nullptr; }
    P<vanto::IOutStream> getOutStream() override { return nullptr; }
    bool isQuit() const { return m_quit; }

private:
    bool m_quit = false;
};

// Answers a function whose operation failed with a status naming the failure; the host
// raises it as CRemoteException.
void sendErrorStatus(vanto::CRemoteStreamClient& endpoint, const std::string& message) {
    const P<vanto::IOutStream> out = endpoint.getOutStream();
    auto* data = vanto::interfaceCast<vanto::IDataOutStream>(out.get());
    if (data) {
        data->writeString(String::fromUTF8Bytes("Error: " + message));
    }
}

int serve(const SlaveArguments& arguments) {
    const P<audio::IKUVContextAudio> context = audio::createAudioContext();
    context->setOptionB(arguments.optionB);
    context->setOptionC(arguments.optionC);
    context->setFeatureMask(arguments.featureMask);
    if (const P<ILogManager> log = context->getLogManager()) {
        log->setLogLevel(arguments.logLevel);
    }

    if (const P<ILogManager> log = context->getLogManager()) {
        log->log(kLogInfo,
                 String::fromUTF8Bytes("kuv2_slave for " + arguments.pluginName +
                                       ": host process " + std::to_string(arguments.hostPid) +
                                       ", log level " + std::to_string(arguments.logLevel) +
                                       ", feature mask " + std::to_string(arguments.featureMask) +
                                       ", option B " + (arguments.optionB ? "1" : "0") +
                                       ", option C " + (arguments.optionC ? "1" : "0")));
    }
    const String pluginName = String::fromUTF8Bytes(arguments.pluginName);
    PluginCreateFunction create = nullptr;
    if (!findPluginLibrary(pluginName, create) || create == nullptr) {
        writeSlaveCrashReport("kuv2_slave: the plug-in \"" + arguments.pluginName +
                              "\" is not available");
        return 3;
    }
    const P<IKUVPlugin> plugin = create(P<IKUVContext>(context.get()));
    if (!plugin) {
        writeSlaveCrashReport("kuv2_slave: the plug-in \"" + arguments.pluginName +
                              "\" could not be created");
        return 3;
    }

    const auto pipe =
        vanto::newObject<vanto::win32::CPipeClient>(String::fromUTF8Bytes(arguments.pipeName));
    bool connected = false;
    for (int attempt = 0; attempt < kConnectAttempts && !connected; ++attempt) {
        connected = pipe->open();
        if (!connected) {
            std::this_thread::sleep_for(kConnectRetryDelay);
        }
    }
    // Only the host that started us may be at the other end.
    if (!connected || !pipe->isPeerAllowed(arguments.hostPid)) {
        writeSlaveCrashReport("kuv2_slave: the host's pipe \"" + arguments.pipeName +
                              "\" cannot be reached");
        return 4;
    }
    const auto endpoint = vanto::newObject<vanto::CRemoteStreamClient>(
        P<vanto::IInStream>(pipe->getInStream()), P<vanto::IOutStream>(pipe->getOutStream()));
    endpoint->setExpectedPeerProcess(arguments.hostPid);
    endpoint->setMemoryManager(context->getMemoryManager().get());

    const auto log =
        vanto::newObject<CSlaveLog>(P<IKUVContext>(context.get()), localPathOf(arguments.logFile));
    const auto server = vanto::newObject<CSlavePluginServer>(plugin, P<IKUVContext>(context.get()),
                                                             log, endpoint.get());
    server->registerCalls();
    const auto quitFlag = vanto::newObject<CQuitFlag>();
    const auto quitCall = vanto::newObject<vanto::CRemoteStreamClient::QuitProc>(quitFlag.get());
    endpoint->addProcedure(quitCall.get());

    while (!quitFlag->isQuit() && !endpoint->isBroken()) {
        resetServedCall();
        try {
            endpoint->processRequest();
        } catch (const vanto::CException& error) {
            if (endpoint->isBroken()) {
                break;
            }
            if (const P<ILogManager> contextLog = context->getLogManager()) {
                contextLog->logException(kLogError, error);
            }
            if (lastServedCallWasFunction()) {
                sendErrorStatus(*endpoint, error.getMessage().toStdString());
            } else {
                // A procedure has no reply: the host finds the failure in the report.
                writeSlaveCrashReport("kuv2_slave: " + error.getMessage().toStdString());
            }
        } catch (const std::exception& error) {
            // Not a failure the plug-in reported: the child's state is unknown, so it ends
            // and leaves a report.
            writeSlaveCrashReport(std::string("kuv2_slave: ") + error.what());
            if (lastServedCallWasFunction()) {
                sendErrorStatus(*endpoint, error.what());
            }
            log->flush();
            return 5;
        }
    }
    log->flush();
    return 0;
}

}  // namespace

int runSlaveProcess(int argc, char** argv) {
    SlaveArguments arguments;
    if (!parseArguments(argc, argv, arguments)) {
        std::fprintf(stderr,
                     "kuv2_slave is started by the suite: HOSTPID PIPE PLUGIN LOGURI CRASHURI "
                     "LEVEL FEATUREMASK OPTIONB OPTIONC\n");
        return 2;
    }
    installSlaveCrashReport(localPathOf(arguments.crashFile));
    try {
        return serve(arguments);
    } catch (const vanto::CException& error) {
        writeSlaveCrashReport("kuv2_slave: " + error.getMessage().toStdString());
    } catch (const std::exception& error) {
        writeSlaveCrashReport(std::string("kuv2_slave: ") + error.what());
    }
    return 5;
}

}  // namespace kuv2::common
