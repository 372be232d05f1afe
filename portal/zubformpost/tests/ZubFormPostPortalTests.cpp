#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "curlpp/CurlException.h"
#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "curlpp/tests/support/TestHttpServer.h"
#include "portal/PortalSettings.h"
#include "portal/tests/support/CurlTool.h"
#include "portal/tests/support/FileDigest.h"
#include "portal/tests/support/PortalTestSupport.h"
#include "portal/zubformpost/ZubFormPostPortal.h"
#include "vanto/core/URI.h"
#include "vanto/data/Variant.h"

namespace {

using portal::zubformpost::CZubFormPostPortal;

using portal_test::CRecordingListener;

class FormUpload : public testing::Test {
protected:
    void SetUp() override {
        m_server = std::make_unique<tw_test::TestHttpServer>(
            m_certificates.certFile, m_certificates.keyFile, TW_FORM_UPLOAD_TEST_SERVER);
        m_server->setHttps(true);
        m_trust = std::make_unique<portal_test::CTrustedCa>(m_certificates.caFile);
        m_file = std::filesystem::temp_directory_path() /
                 ("tw-form-upload-" + std::to_string(getpid()) + ".bin");
        portal_test::writeTestFile(m_file, 6u << 20);
    }
    void TearDown() override { std::filesystem::remove(m_file); }

    // Posts a field and the file to the portal's endpoint with the portal on the client.
    std::int32_t upload(CZubFormPostPortal& portal) {
        const vanto::P<curlpp::http::IHTTPClient> client = curlpp::http::newHTTPClient();
        const auto request = vanto::newObject<curlpp::http::CHTTPFormPostRequest>(*portal.getUri());
        request->addFormData(u"title", u"Harbour & pier");
        request->addFile(vanto::CURI(vanto::String::fromUTF8Bytes("file://" + m_file.string())),
                         u"video");
        const portal::CTransferListening listening(*client, portal);
        return client->execute(request.get(),
                               vanto::newObject<curlpp::http::CHTTPResponse>().get());
    }
    std::string last() const {
        return portal_test::pageText(m_certificates.caFile, m_server->url("/last", "localhost"));
    }

    tw_test::TestCertificates m_certificates;
    std::unique_ptr<tw_test::TestHttpServer> m_server;
    std::unique_ptr<portal_test::CTrustedCa> m_trust;
    std::filesystem::path m_file;
};

TEST_F(FormUpload, TheEndpointIsParameterTwoElseTheSetting) {
    portal::writePortalSetting(portal::zubformpost::kSettingEndpoint, u"");
    const auto portal = vanto::newObject<CZubFormPostPortal>();
    EXPECT_TRUE(portal->getUri()->isEmpty()) << "no built-in endpoint";
    portal::writePortalSetting(portal::zubformpost::kSettingEndpoint,
                               u"https://forms.example/post");
    EXPECT_EQ(portal->getUri()->toString().toStdString(), "https://forms.example/post");
    portal->setParam(portal::kParamUploadTarget, u"https://other.example/up?x=1");
    EXPECT_EQ(portal->getUri()->getHost().toStdString(), "other.example");
    EXPECT_EQ(portal->getName().toStdString(), "zubformupload");
    EXPECT_TRUE(portal->login(nullptr));
    EXPECT_EQ(portal->createFileSystem(), nullptr);
    EXPECT_TRUE(portal::zubformpost::CPortalProvider().canHandle(
        vanto::CURI(vanto::String(u"ftp://anything.example/x"))));
    portal::writePortalSetting(portal::zubformpost::kSettingEndpoint, u"");
}

TEST_F(FormUpload, TheFieldsAndFilePartReachTheEndpointWithProgress) {
    // Listeners are not held: each outlives the portal it is added to.
    const auto listener = vanto::newObject<CRecordingListener>(true);
    const auto portal = vanto::newObject<CZubFormPostPortal>();
    portal->setParam(portal::kParamUploadTarget,
                     vanto::String::fromUTF8Bytes(m_server->url("/upload", "localhost")));
    portal->addListener(listener.get());
    EXPECT_EQ(upload(*portal), 200);
    const std::string answer = last();
    EXPECT_NE(answer.find("\"whole\": true"), std::string::npos) << answer;
    EXPECT_NE(answer.find("\"title\": \"Harbour & pier\""), std::string::npos) << answer;
    EXPECT_NE(answer.find("\"sha256\": \"" + portal_test::sha256sumOf(m_file.string()) + "\""),
              std::string::npos)
        << answer;
    EXPECT_GT(listener->calls, 0);
    EXPECT_GT(listener->uploaded, static_cast<std::int64_t>(std::filesystem::file_size(m_file)));
    EXPECT_TRUE(listener->uploadName.isEmpty() && !listener->uploadName.isNull());
}

TEST_F(FormUpload, AListenerAnsweringFalseAbortsTheUpload) {
    const auto stop = vanto::newObject<CRecordingListener>(false);
    const auto portal = vanto::newObject<CZubFormPostPortal>();
    portal->setParam(portal::kParamUploadTarget,
                     vanto::String::fromUTF8Bytes(m_server->url("/upload", "localhost")));
    portal->addListener(stop.get());
    try {
        upload(*portal);
        FAIL() << "the upload ran to its end";
    } catch (const curlpp::CURLException& error) {
        EXPECT_EQ(error.getCode(), 42) << error.getMessage().toStdString();
    }
    EXPECT_EQ(stop->calls, 1) << "no report after the abort";
    // The endpoint notes the cut body once the connection is gone.
    std::string answer;
    for (int i = 0; i < 200 && answer.find("received") == std::string::npos; ++i) {
        answer = last();
    }
    EXPECT_NE(answer.find("\"whole\": false"), std::string::npos) << answer;
}

}  // namespace
