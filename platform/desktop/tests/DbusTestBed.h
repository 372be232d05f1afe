#pragma once
// A private desktop for a test: dbus_bed.py runs a session bus with a notification daemon and a
// system bus with logind (python-dbusmock) and logs the calls they get. The bed points this
// process's DBUS_SESSION_BUS_ADDRESS and DBUS_SYSTEM_BUS_ADDRESS at its buses while it lives
// and ends everything it started when it goes, giving both variables back as it found them (a
// session address left unset would let the next test that asks for the bus autolaunch one,
// which writes into the home folder).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

extern char** environ;

class CDbusTestBed {
public:
    CDbusTestBed(const std::string& script, const std::filesystem::path& folder)
        : m_folder(folder),
          m_savedSession(variable("DBUS_SESSION_BUS_ADDRESS")),
          m_savedSystem(variable("DBUS_SYSTEM_BUS_ADDRESS")) {
        std::filesystem::create_directories(folder);
        int input[2];
        int output[2];
        if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        const std::string folderText = folder.string();
        const char* const argv[] = {"/usr/bin/python3", script.c_str(), folderText.c_str(),
                                    nullptr};
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        m_input = input[1];
        // The bed names its buses, then says it is ready.
        FILE* const lines = ::fdopen(output[0], "r");
        char line[512];
        while (m_pid > 0 && std::fgets(line, sizeof line, lines) != nullptr) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
                text.pop_back();
            }
            if (text.starts_with("session=")) {
                ::setenv("DBUS_SESSION_BUS_ADDRESS", text.substr(8).c_str(), 1);
            } else if (text.starts_with("system=")) {
                ::setenv("DBUS_SYSTEM_BUS_ADDRESS", text.substr(7).c_str(), 1);
            } else if (text == "ready") {
                m_ready = true;
                break;
            }
        }
        std::fclose(lines);
    }

    ~CDbusTestBed() {
        if (m_input >= 0) {
            ::close(m_input);
        }
        if (m_pid > 0) {
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        restore("DBUS_SESSION_BUS_ADDRESS", m_savedSession);
        restore("DBUS_SYSTEM_BUS_ADDRESS", m_savedSystem);
    }

    CDbusTestBed(const CDbusTestBed&) = delete;
    CDbusTestBed& operator=(const CDbusTestBed&) = delete;

    bool ready() const { return m_ready; }

    // The calls logged so far: "notifications.log" or "logind.log".
    std::string log(const char* name) const {
        std::ifstream in(m_folder / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The log once it holds text (the daemons write their logs shortly after answering).
    std::string waitForLog(const char* name, const std::string& text) const {
        std::string got;
        for (int round = 0; round < 50; ++round) {
            got = log(name);
            if (got.find(text) != std::string::npos) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return got;
    }

private:
    static std::optional<std::string> variable(const char* name) {
        const char* const value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::filesystem::path m_folder;
    std::optional<std::string> m_savedSession;
    std::optional<std::string> m_savedSystem;
    pid_t m_pid = -1;
    int m_input = -1;
    bool m_ready = false;
};
