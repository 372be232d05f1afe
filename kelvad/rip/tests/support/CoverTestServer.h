#pragma once
// The picture server of the cover-art tests (cover_test_server.py) over a folder of its own:
// tests put pictures into folder() and fetch them by url("/a/name.jpg").

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "curlpp/tests/support/TestHttpServer.h"
#include "vanto/core/URI.h"

namespace cover_test {

class CCoverServer {
public:
    CCoverServer()
        : m_folder(
              std::filesystem::temp_directory_path() /
              ("tw-cover-server-" + std::to_string(::getpid()) + "-" + std::to_string(s_count++))) {
        std::filesystem::create_directories(m_folder);
        ::setenv("TW_COVER_FOLDER", m_folder.c_str(), 1);
        m_server = std::make_unique<tw_test::TestHttpServer>("", "", TW_COVER_TEST_SERVER);
    }
    ~CCoverServer() {
        m_server.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::filesystem::path& folder() const { return m_folder; }
    std::string url(const std::string& path) const { return m_server->url(path); }
    // Serves the bytes at the path (relative, "/"-separated) below the folder.
    void put(const std::string& path, const std::string& bytes) const {
        const std::filesystem::path file = m_folder / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // How many requests the path has had.
    int hits(const std::string& path) const {
        const auto client = curlpp::http::newHTTPClient();
        const auto body = vanto::newObject<curlpp::http::CHTTPResponse>();
        const auto request = vanto::newObject<curlpp::http::CHTTPGetRequest>(
            vanto::CURI(vanto::String::fromUTF8Bytes(url("/hits" + path))));
        client->execute(request.get(), body.get());
        return std::stoi(body->getBodyText().toStdString());
    }

private:
    static inline int s_count = 0;
    std::filesystem::path m_folder;
    std::unique_ptr<tw_test::TestHttpServer> m_server;
};

}  // namespace cover_test
