#pragma once

// The local HTTP(S) server of the network tests: http_test_server.py under the system's
// Python (Werkzeug), on 127.0.0.1 at a port it picks. The server runs while the object lives;
// it ends when its standard input closes and is killed if it does not within a few seconds.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tw_test {

// Runs a program with arguments (no shell) and gives its exit status, -1 when it could not run.
inline int runProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class TestHttpServer {
public:
    // HTTPS when a certificate and key file are given.
    // Another server script taking the same arguments may be named (the HTTP/2 one).
    // Arguments after the script's own go to it as they stand.
    explicit TestHttpServer(const std::string& certFile = {}, const std::string& keyFile = {},
                            const std::string& script = TW_HTTP_TEST_SERVER,
                            const std::vector<std::string>& scriptArguments = {}) {
        int input[2];
        int output[2];
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
            throw std::runtime_error("pipe failed");
        }
        std::vector<std::string> arguments{"/usr/bin/python3", script};
        if (!certFile.empty()) {
            arguments.insert(arguments.end(), {"--cert", certFile, "--key", keyFile});
        }
        arguments.insert(arguments.end(), scriptArguments.begin(), scriptArguments.end());
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int started = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        close(output[1]);
        m_input = input[1];
        if (started != 0) {
            close(output[0]);
            close(m_input);
            throw std::runtime_error("cannot start the test server");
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
            stop();
            throw std::runtime_error("the test server did not start: " + line);
        }
        // "PORT <port>", then the raw port when the script has one.
        std::istringstream ports(line.substr(5));
        ports >> m_port >> m_rawPort;
    }
    ~TestHttpServer() { stop(); }
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int port() const { return m_port; }
    // A port that answers every request with one fixed raw HTTP/1.1 response.
    int rawPort() const { return m_rawPort; }
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
        const std::string scheme = m_https ? "https" : "http";
        return scheme + "://" + host + ":" + std::to_string(m_port) + path;
    }
    void setHttps(bool https) { m_https = https; }

private:
    void stop() {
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

    pid_t m_pid = -1;
    int m_input = -1;
    int m_port = 0;
    int m_rawPort = 0;
    bool m_https = false;
};

// A test CA and a server certificate it signed for the name "localhost" only, made with
// openssl in a fresh folder.
struct TestCertificates {
    std::filesystem::path folder;
    std::string caFile, certFile, keyFile;

    TestCertificates() {
        folder =
            std::filesystem::temp_directory_path() / ("tw-net-certs-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string dir = folder.string() + "/";
        caFile = dir + "ca.pem";
        certFile = dir + "server.pem";
        keyFile = dir + "server.key";
        std::ofstream(dir + "ext.cnf") << "subjectAltName=DNS:localhost\n";
        const bool made =
            runProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                        dir + "ca.key", "-out", caFile, "-days", "2", "-subj",
                        "/CN=Tarnwell Test CA"}) == 0 &&
            runProgram({"openssl", "req", "-newkey", "rsa:2048", "-nodes", "-keyout", keyFile,
                        "-out", dir + "server.csr", "-subj", "/CN=localhost"}) == 0 &&
            runProgram({"openssl", "x509", "-req", "-in", dir + "server.csr", "-CA", caFile,
                        "-CAkey", dir + "ca.key", "-CAcreateserial", "-out", certFile, "-days", "2",
                        "-extfile", dir + "ext.cnf"}) == 0;
        if (!made) {
            throw std::runtime_error("openssl could not make the test certificates");
        }
    }
    ~TestCertificates() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace tw_test
