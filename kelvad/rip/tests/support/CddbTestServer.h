#pragma once
// The local CD-database server of the lookup tests (cddb_test_server.py under the system's
// Python, on 127.0.0.1 at a port it picks) with its scenario and request log in a fresh
// folder. The server runs while the object lives.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "curlpp/tests/support/TestHttpServer.h"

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
        m_server = std::make_unique<tw_test::TestHttpServer>(
            "", "", TW_CDDB_TEST_SERVER, std::vector<std::string>{ScenarioFile(), LogFile()});
    }
    ~CCddbTestServer() {
        m_server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CCddbTestServer(const CCddbTestServer&) = delete;
    CCddbTestServer& operator=(const CCddbTestServer&) = delete;

    int Port() const { return m_server->port(); }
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

    std::filesystem::path m_folder;
    std::unique_ptr<tw_test::TestHttpServer> m_server;
};

}  // namespace riptest
