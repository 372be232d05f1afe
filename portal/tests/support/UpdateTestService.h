#pragma once
// The update service of the portal tests (update_test_server.py) over HTTPS with a test CA:
// tests put files into it, sign them with a key of their own and read what it received.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "curlpp/TransferSettings.h"
#include "curlpp/tests/support/TestHttpServer.h"
#include "portal/PortalSettings.h"
#include "portal/tests/support/CurlTool.h"

namespace portal_test {

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class CUpdateService {
public:
    explicit CUpdateService(const char* script = TW_UPDATE_TEST_SERVER)
        : m_folder(m_certificates.folder / "served") {
        std::filesystem::create_directories(m_folder);
        ::setenv("TW_UPDATE_FOLDER", m_folder.c_str(), 1);
        m_server = std::make_unique<tw_test::TestHttpServer>(m_certificates.certFile,
                                                             m_certificates.keyFile, script);
        m_server->setHttps(true);
        m_trust = std::make_unique<CTrustedCa>(m_certificates.caFile);
        const std::string dir = m_certificates.folder.string() + "/";
        m_keyFile = dir + "package.key";
        if (tw_test::runProgram(
                {"openssl", "genpkey", "-algorithm", "ed25519", "-out", m_keyFile}) != 0 ||
            tw_test::runProgram({"openssl", "pkey", "-in", m_keyFile, "-pubout", "-out",
                                 dir + "package.pub"}) != 0) {
            throw std::runtime_error("openssl could not make the package key");
        }
        m_publicKey = readFile(dir + "package.pub");
        portal::writePortalSetting(portal::kSettingUpdateHost,
                                   vanto::String::fromUTF8Bytes(hostAndPort()));
        portal::writePortalSetting(portal::kSettingPackageKey,
                                   vanto::String::fromUTF8Bytes(m_publicKey));
    }
    ~CUpdateService() {
        m_trust.reset();
        m_server.reset();
    }

    // The name the certificate was made for, with the server's port.
    std::string hostAndPort() const { return "localhost:" + std::to_string(m_server->port()); }
    const std::string& publicKey() const { return m_publicKey; }
    const std::filesystem::path& folder() const { return m_folder; }

    // Serves the bytes under the name, without a signature.
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
    }
    void remove(const std::string& name) const { std::filesystem::remove(m_folder / name); }
    // Serves the bytes and their signature name + ".sig" under the test key.
    void putSigned(const std::string& name, const std::string& bytes) const {
        put(name, bytes);
        sign(name, name + ".sig");
    }
    // Signs the served file into another served file.
    void sign(const std::string& name, const std::string& signatureName) const {
        if (tw_test::runProgram({"openssl", "pkeyutl", "-sign", "-inkey", m_keyFile, "-rawin",
                                 "-in", (m_folder / name).string(), "-out",
                                 (m_folder / signatureName).string()}) != 0) {
            throw std::runtime_error("openssl could not sign " + name);
        }
    }
    // The "data" objects received so far, as the server's JSON text.
    std::string log() const {
        const std::string out = (m_certificates.folder / "log.json").string();
        tw_test::runProgram({"curl", "-s", "--cacert", m_certificates.caFile, "-o", out,
                             m_server->url("/log", "localhost")});
        return readFile(out);
    }

private:
    tw_test::TestCertificates m_certificates;
    std::filesystem::path m_folder;
    std::unique_ptr<tw_test::TestHttpServer> m_server;
    std::unique_ptr<CTrustedCa> m_trust;
    std::string m_keyFile;
    std::string m_publicKey;
};

}  // namespace portal_test
