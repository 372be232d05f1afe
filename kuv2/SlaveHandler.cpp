/*
 * A handler creates two empty log files up front and starts the child lazily, on the first request
 * for the plug-in. createSlave opens the pipe and waits; during that wait the pipe server calls
 * back into pipeCreated, which launches the process, and the accepted connection then carries the
 * plug-in proxy. Failures flow through takeCrashReport, which turns the child's crash file into
 * log lines and error text. The destructor runs the sequence backwards: quit, drop proxy and
 * process, copy the log, delete the files.
 */
#include "kuv2/SlaveHandler.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "kuv2/BaseDirectories.h"
#include "kuv2/KUVError.h"
#include "kuv2/LogManager.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/Thread.h"
#include "vanto/data/ByteOrderMark.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/Log.h"
#include "vanto/data/TextFileReader.h"
#include "vanto/win32/Process.h"

namespace kuv2::common {

using vanto::newObject;
using vanto::P;
using vanto::String;

namespace {

// The source text of the lines that reach the framework's own log.
const char16_t* const kGlobalLogSource = u"kuv2_slv: ";

// Guards g_programPath. The wait time is a single atomic number and needs no lock.
std::mutex g_settingsMutex;
String g_programPath;
std::atomic<std::int32_t> g_connectWaitMs{SlaveSettings::kDefaultConnectWaitMs};

String text(const std::string& utf8) {
    return String::fromUTF8Bytes(utf8);
}

// Keeps the low 32 bits, so that a 64-bit address also fits the fixed width: 0x7f0012345678
// becomes "12345678", and 26 becomes "0000001a".
std::string hex8(std::uint64_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(value & 0xffffffffu));
    return digits;
}

// A missing context, a missing directories object or a null folder from it all lead to the
// system's temporary folder.
P<vanto::IURI> slaveFolder(const P<IKUVContext>& context) {
    if (context) {
        if (const P<IBaseDirectories> folders = context->getBaseDirectories()) {
            if (P<vanto::IURI> folder = folders->getTempFolder()) {
                return folder;
            }
        }
    }
    return vanto::getSystem()->getTempFolder();
}

String defaultProgramPath() {
    const P<vanto::IURI> program = vanto::getSystem()->getApplicationUri();
    const String folder = vanto::getSystem()->getLocalPath(*program->getFolderURI(), false);
    std::string path = folder.toStdString();
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return text(path + "kuv2_slave");
}

// The lines of a text file; the file must exist and not be empty. Framework errors pass.
std::vector<String> readLines(const vanto::IURI& file) {
    const auto reader = newObject<vanto::CTextFileReader>(file, vanto::kTextUTF8);
    std::vector<String> lines;
    while (reader->hasMoreLines()) {
        lines.push_back(reader->readLine());
    }
    return lines;
}

}  // namespace

// Unsigned subtraction keeps differences right across the wrap: from 0xfffffff0 to 0x00000010 are
// 32 ms.
std::uint32_t slaveTickCount() {
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
}

void SlaveSettings::setProgramPath(const String& path) {
    const std::lock_guard<std::mutex> lock(g_settingsMutex);
    g_programPath = path;
}

// The lock covers just the look at the stored path; the default is worked out after it has been
// released.
String SlaveSettings::getProgramPath() {
    {
        const std::lock_guard<std::mutex> lock(g_settingsMutex);
        if (!g_programPath.isEmpty()) {
            return g_programPath;
        }
    }
    return defaultProgramPath();
}

void SlaveSettings::setConnectWaitMs(std::int32_t milliseconds) {
    g_connectWaitMs = milliseconds;
}

std::int32_t SlaveSettings::getConnectWaitMs() {
    return g_connectWaitMs.load();
}

CSlaveHandler::CSlaveHandler(const P<IKUVContext>& context, const String& pluginName,
                             std::int32_t priority)
    : m_priority(priority), m_context(context), m_pluginName(pluginName) {
    const P<vanto::IURI> folder = slaveFolder(context);
    m_logFile =
        vanto::getSystem()->createUniqueFile(*folder, String(u"kuv2_slave_"), String(u"_log"));
    m_crashLogFile =
        vanto::getSystem()->createUniqueFile(*folder, String(u"kuv2_slave_"), String(u"_crashlog"));
}

CSlaveHandler::~CSlaveHandler() {
    // After terminateSlave the process is null, so no quit is sent to a child that was already
    // killed.
    if (m_pluginClient && m_process) {
        try {
            m_pluginClient->quit();
        } catch (...) {
            // A child that has gone cannot be asked; it is ended either way.
        }
    }
    m_pluginClient = nullptr;
    m_process = nullptr;
    try {
        copyLogFile();
        checkForSlaveError(false);
    } catch (...) {
        // Nothing of the log may keep the handler from going.
    }
    const P<vanto::IFileSystemManager>& files = vanto::getFileSystemManager();
    for (const P<vanto::IURI>& file : {m_logFile, m_crashLogFile}) {
        // One try per file, so that a failed deletion of the log does not leave the crash log
        // behind.
        try {
            if (file && files->fileExists(*file)) {
                files->deleteFile(*file, false);
            }
        } catch (const vanto::CException&) {
        }
    }
}

P<IKUVPlugin> CSlaveHandler::getPlugin() {
    if (!m_pluginClient) {
        createSlave();
    }
    return P<IKUVPlugin>(m_pluginClient.get());
}

void CSlaveHandler::createSlave() {
    std::random_device random;
    // The process, thread and handler parts keep concurrent handlers apart, and the random part
    // separates names when those values recur. Process id 4242 appears as "00001092".
    m_pipeName =
        text("kuv2_slave-" + hex8(static_cast<std::uint64_t>(vanto::getSystem()->getProcessId())) +
             "-" + hex8(vanto::getThreadManager()->getCurrentThreadId()) + "-" +
             hex8(reinterpret_cast<std::uintptr_t>(this)) + "-" + hex8(random()));
    m_pipeServer = newObject<vanto::win32::CPipeServer>(m_pipeName);
    const std::int32_t waitMs = SlaveSettings::getConnectWaitMs();
    // m_process is still null when this call begins and is set by pipeCreated during it. The
    // lambda therefore looks the process up each time it is asked, and answers -1 while there is
    // none.
    P<vanto::IPipeClient> connection = m_pipeServer->acceptClientWithin(this, waitMs, [this] {
        auto* process = dynamic_cast<vanto::win32::IWin32Process*>(m_process.get());
        return process ? process->getHandle() : -1;
    });
    if (!connection) {
        std::string why =
            "CKUVPluginBoxed::createSlave: Client connection disappeared after "
            "connecting.";
        if (m_process) {
            // Asked before terminate, because afterwards a child that ended by itself could not be
            // told from one that was ended here. The answer selects the message.
            const bool ended = m_process->hasExited();
            // A child that did not connect in time is ended here; the system layer reaps it.
            m_process->terminate(SlaveSettings::kDefaultConnectWaitMs);
            why = ended ? "CKUVPluginBoxed::createSlave: kuv2_slave ended before it connected"
                        : "CKUVPluginBoxed::createSlave: kuv2_slave did not connect within " +
                              std::to_string(waitMs) + " ms and was ended";
            why += " (exit status " + std::to_string(m_process->getExitCode()) + ").";
        }
        // Fetched after the child has been ended, so that whatever it wrote about its failure can
        // be joined to the message below the exit status.
        const String report = takeCrashReport();
        String message = text(why);
        if (!report.isNull() && !report.isEmpty()) {
            message = message + String(u"\n\n") + report;
        }
        throw CKUVError(message);
    }
    // Kept as a member because isSlaveAlive asks this connection, not the process, whether the
    // child is still there.
    m_connection = connection;
    P<vanto::IMemoryManager> memory = m_context ? m_context->getMemoryManager() : nullptr;
    m_pluginClient =
        newObject<CKUVPluginClient>(P<vanto::IInStream>(connection->getInStream()),
                                    P<vanto::IOutStream>(connection->getOutStream()), memory);
    if (m_process) {
        // The proxy is told which process should be at the other end, before its first remote call
        // below.
        m_pluginClient->setExpectedPeerProcess(m_process->getProcessId());
    }
    const P<ILogManager> log = m_context ? m_context->getLogManager() : nullptr;
    if (log) {
        const String childLog = m_pluginClient->getLog();
        if (!childLog.isNull() && !childLog.isEmpty()) {
            log->logXmlText(log->getLogLevel(), childLog);
        }
    }
}

// Builds one string with a space before each value, in the fixed order the child's command line
// has. Without a context, level and mask are 0 and both options are "0", so the number of
// arguments stays the same.
String CSlaveHandler::slaveArguments() const {
    const P<ILogManager> log = m_context ? m_context->getLogManager() : nullptr;
    const std::int32_t level = log ? log->getLogLevel() : 0;
    const std::int64_t mask = m_context ? m_context->getFeatureMask() : 0;
    const bool optionB = m_context && m_context->getOptionB();
    const bool optionC = m_context && m_context->getOptionC();
    std::string arguments = " " + std::to_string(vanto::getSystem()->getProcessId());
    arguments += " " + m_pipeName.toStdString();
    arguments += " " + m_pluginName.toStdString();
    arguments += " " + m_logFile->toASCIIString().toStdString();
    arguments += " " + m_crashLogFile->toASCIIString().toStdString();
    arguments += " " + std::to_string(level);
    arguments += " " + std::to_string(mask);
    arguments += optionB ? " 1" : " 0";
    arguments += optionC ? " 1" : " 0";
    return text(arguments);
}

// Runs inside acceptClientWithin, once the pipe exists; a child started earlier could find nothing
// to connect to. The child inherits the host's current folder as its working folder.
bool CSlaveHandler::pipeCreated() {
    const String program = SlaveSettings::getProgramPath();
    const P<vanto::IURI> current = vanto::getSystem()->getCurrentFolder();
    const String folder = vanto::getSystem()->getLocalPath(*current, false);
    m_process = newObject<vanto::win32::CProcess>(program, slaveArguments(), folder, m_priority);
    // The id exists only once the child has been started, so it is registered here, before control
    // returns to the accept call.
    m_pipeServer->setExpectedClientProcess(m_process->getProcessId());
    return true;
}

bool CSlaveHandler::isSlaveAlive() {
    return m_connection && m_connection->isConnected();
}

// Null means no report; the constructor creates the file empty, so size 0 counts as none. A file
// that cannot be examined or read is treated the same way, which keeps a framework error here from
// hiding the failure being handled.
String CSlaveHandler::takeCrashReport() {
    const P<vanto::IFileSystemManager>& files = vanto::getFileSystemManager();
    std::vector<String> lines;
    try {
        if (!m_crashLogFile || !files->fileExists(*m_crashLogFile) ||
            files->getFileSize(*m_crashLogFile) == 0) {
            return String(vanto::null);
        }
        lines = readLines(*m_crashLogFile);
    } catch (const vanto::CException&) {
        return String(vanto::null);
    }
    // The lines are already in memory, so the file goes before anything is logged. A report is
    // thus normally delivered once, and a later check finds none. If deletion fails, the report is
    // still passed on.
    try {
        files->deleteFile(*m_crashLogFile, false);
    } catch (const vanto::CException&) {
    }
    const P<ILogManager> log = m_context ? m_context->getLogManager() : nullptr;
    // A failing log must not cost the caller the report, so the error goes to the framework's log
    // and the text is still returned.
    try {
        for (const String& line : lines) {
            if (log) {
                log->log(kLogError, line);
            } else {
                vanto::getLogManager()->error(String(kGlobalLogSource), line);
            }
        }
    } catch (const vanto::CException& error) {
        vanto::getLogManager()->logException(String(kGlobalLogSource), error);
    }
    String report(u"");
    // The separator is put before every line but the first: "a", "b", "c" become "a\nb\nc" without
    // a trailing break.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        report = i == 0 ? lines[i] : report + String(u"\n") + lines[i];
    }
    return report;
}

// With throwOnError false the report has still been logged and its file removed by
// takeCrashReport; merely the raising is skipped.
void CSlaveHandler::checkForSlaveError(bool throwOnError) {
    const String report = takeCrashReport();
    if (report.isNull() || !throwOnError) {
        return;
    }
    throw CKUVError(String(u"CKUVPluginBoxed::checkForSlaveError: Error in kuv2_slave:\n\n") +
                    report);
}

void CSlaveHandler::raiseCallFailure(const vanto::CException& error) {
    // The process may end a moment after its pipe: a crash report is written before.
    constexpr std::int32_t kEndWaitMs = 2000;
    // Sampled once, before the wait, so that the later choice between the two errors rests on the
    // state right after the failed call.
    const bool gone = !isSlaveAlive();
    if (gone && m_process) {
        // Counts sleeps of 1 ms, not clock time: up to 2000 rounds, so at least about two seconds
        // for a child that does not end.
        for (std::int32_t waited = 0; !m_process->hasExited() && waited < kEndWaitMs; ++waited) {
            vanto::getThreadManager()->sleep(1);
        }
    }
    checkForSlaveError(true);
    if (!gone) {
        // Rethrows the exception now being handled with its original type, so this method may be
        // called only from within a catch block. The parameter serves for the message further
        // down.
        throw;
    }
    // -1 stands for an unknown status: there is no process object, or the child has still not
    // ended after the wait.
    const std::int32_t status = m_process && m_process->hasExited() ? m_process->getExitCode() : -1;
    throw CKUVError(text("CKUVPluginBoxed: kuv2_slave has gone (exit status " +
                         std::to_string(status) + "): ") +
                    error.getMessage());
}

void CSlaveHandler::terminateSlave() {
    if (m_process) {
        m_process->terminate(kTerminateWaitMs);
        m_process = nullptr;
    }
}

void CSlaveHandler::copyLogFile() {
    const P<vanto::IFileSystemManager>& files = vanto::getFileSystemManager();
    // An untouched log file has size 0 and is skipped, since readLines needs a file with content.
    if (!m_logFile || !files->fileExists(*m_logFile) || files->getFileSize(*m_logFile) == 0) {
        return;
    }
    const P<ILogManager> log = m_context ? m_context->getLogManager() : nullptr;
    // The child's ordinary lines enter the log at info level, while those of a crash report are
    // logged as errors.
    for (const String& line : readLines(*m_logFile)) {
        if (log) {
            log->log(kLogInfo, line);
        } else {
            vanto::getLogManager()->info(String(kGlobalLogSource), line);
        }
    }
}

}  // namespace kuv2::common
