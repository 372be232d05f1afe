#pragma once
// The local CD-database server of the lookup tests (cddb_test_server.py under the system's
// Python, on 127.0.0.1 at a port it picks) with its scenario and request log in a fresh
// folder. The server runs while the object lives; it ends when its standard input closes and
// is killed if it does not within a few seconds.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace riptest {

class CCddbTestServer {
public:
    CCddbTestServer() {
        static int serial = 0;
        m_folder = std::filesystem::temp_directory_path() /
                   ("tw-cddb-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(m_folder);
        SetScenario(R"({"query": {"status": 500, "body": ""}})");
        std::ofstream(LogFile()).close();
        int input[2];
        int output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
        const std::string scenario = ScenarioFile();
        const std::string log = LogFile();
        std::vector<std::string> arguments{"/usr/bin/python3", TW_CDDB_TEST_SERVER, scenario, log};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        const int started = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        m_input = input[1];
        if (started != 0) {
            close(output[0]);
            throw std::runtime_error("cannot start the CD-database test server");
        }
        std::string line;
        pollfd poller{output[0], POLLIN, 0};
        char c = 0;
        while (line.find('\n') == std::string::npos && poll(&poller, 1, 15000) > 0 &&
               read(output[0], &c, 1) == 1) {
            line += c;
        }
        close(output[0]);
        if (line.rfind("PORT ", 0) != 0) {
            Stop();
            throw std::runtime_error("the CD-database test server did not start: " + line);
        }
        m_port = std::stoi(line.substr(5));
    }
    ~CCddbTestServer() {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CCddbTestServer(const CCddbTestServer&) = delete;
    CCddbTestServer& operator=(const CCddbTestServer&) = delete;

    int Port() const { return m_port; }
    // The JSON scenario the server answers from (see the script).
    void SetScenario(const std::string& json) const { std::ofstream(ScenarioFile()) << json; }
    // One JSON line per request received.
    std::vector<std::string> Requests() const {
        std::ifstream in(LogFile());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) {
                lines.push_back(line);
            }
        }
        return lines;
    }

private:
    std::string ScenarioFile() const { return (m_folder / "scenario.json").string(); }
    std::string LogFile() const { return (m_folder / "requests.log").string(); }
    void Stop() {
        if (m_input >= 0) {
            close(m_input);
            m_input = -1;
        }
        if (m_pid <= 0) {
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        int status = 0;
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        m_pid = -1;
    }

    std::filesystem::path m_folder;
    pid_t m_pid = -1;
    int m_input = -1;
    int m_port = 0;
};

}  // namespace riptest
