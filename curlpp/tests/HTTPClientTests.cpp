/*
 * Runs real transfers against a local test server and checks what both sides saw. Most request
 * tests use the /echo page, whose JSON answer tells the method, headers, fields and body hashes
 * the server received. The fixture shares one server among its tests but gives each test its own
 * client. The HTTPS tests start their own servers and change the process-wide transfer settings,
 * which they put back at the end. The last test sends nothing and looks only at the file parts a
 * form request has stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "curlpp/CurlException.h"
#include "curlpp/CurlInitializer.h"
#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "curlpp/TransferSettings.h"
#include "support/Sha256.h"
#include "support/TestHttpServer.h"
#include "vanto/core/URI.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/VariantContainers.h"

using namespace curlpp::http;
using vanto::P;
using vanto::String;

namespace {

// Records what a client tells its listeners.
class CRecordingListener : public vanto::CObject, public IHTTPListener {
public:
    // The answer true goes with a 302 that is followed to its target, as the redirect test
    // expects.
    bool onRedirect(const vanto::IURI& target) override {
        calls.push_back("redirect " + target.toString().toStdString());
        return true;
    }
    void onLocation(const vanto::IURI& location) override {
        calls.push_back("location " + location.toString().toStdString());
    }
    // Counts before answering, so a call that stops the transfer is counted as well. Once
    // abortProgress is set the answer is false, which the error test expects to end the transfer.
    bool onProgress(std::int32_t direction, std::int64_t total, std::int64_t now,
                    std::int64_t) override {
        ++progressCalls;
        return !abortProgress;
    }
    // Redirects and locations share one list, so their order relative to each other can be
    // compared.
    std::vector<std::string> calls;
    int progressCalls = 0;
    bool abortProgress = false;
};

// A body source that never has anything ready without waiting and hands out a few bytes per
// read, as a pipe fed by a slow writer does.
class CTricklingStream : public vanto::CObject, public vanto::IInStream {
public:
    explicit CTricklingStream(std::string data) : m_data(std::move(data)) {}
    void readFully(void* buffer, std::int32_t count) override { read(buffer, count); }
    // Gives at most 7 bytes, however many are asked for: with 20 bytes left and a count of 16, the
    // reads return 7, 7, 6 and then 0.
    std::int32_t read(void* buffer, std::int32_t count) override {
        const auto n = static_cast<std::int32_t>(
            std::min<std::size_t>({std::size_t(count), 7, m_data.size() - m_position}));
        std::memcpy(buffer, m_data.data() + m_position, static_cast<std::size_t>(n));
        m_position += static_cast<std::size_t>(n);
        return n;
    }
    // Zero means here that nothing is ready yet, not that the data has ended. A sender that took
    // it for the end would send an empty body.
    std::int32_t readImmediate(void*, std::int32_t) override { return 0; }
    void skipFully(std::int32_t) override {}
    std::int32_t skip(std::int32_t) override { return 0; }
    std::int32_t skipImmediate(std::int32_t) override { return 0; }
    // The mark of the real end, which tells it apart from the zeros of readImmediate.
    bool isEndOfStream() override { return m_position == m_data.size(); }
    std::int64_t getPosition() override { return static_cast<std::int64_t>(m_position); }
    std::int64_t getSize() override { return static_cast<std::int64_t>(m_data.size()); }
    bool isClosed() override { return false; }
    void close() override {}
    P<vanto::IURI> getURI() override { return nullptr; }

private:
    std::string m_data;
    std::size_t m_position = 0;
};

// The fixture for plain HTTP. GoogleTest makes a new object of it for each test, so headers,
// credentials and listeners set on a client do not reach the next test, while the static server
// serves the whole suite.
class HTTPClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<tw_test::TestHttpServer>(); }
    // Ends the server after the last test of the suite instead of leaving it to static destruction
    // at exit.
    static void TearDownTestSuite() { s_server.reset(); }

    static std::string url(const std::string& path) { return s_server->url(path); }
    static vanto::CURI uri(const std::string& path) {
        return vanto::CURI(String::fromUTF8Bytes(url(path)));
    }

    // Runs a request into a JSON response (the server's echo).
    P<CJsonResponse> echo(IHTTPRequest& request) {
        const auto response = vanto::newObject<CJsonResponse>();
        // ASSERT macros cannot be used in a function that returns a value, so a wrong status is
        // recorded and the response is still returned.
        EXPECT_EQ(client->execute(&request, response.get()), 200);
        return response;
    }
    // Two placeholders tell the failures apart: a missing key gives "<absent>", a missing group
    // such as form gives "<no form>". The response must hold a JSON object, as its map is used
    // unchecked.
    static std::string field(const P<CJsonResponse>& response, const char* group, const char* key) {
        const auto* map =
            vanto::interfaceCast<vanto::CVariantMap>(response->getMap()->get(group).get());
        return map ? map->getString(key, "<absent>").toStdString()
                   : "<no " + std::string(group) + ">";
    }

    P<CHTTPClient> client = vanto::newObject<CHTTPClient>();
    static std::unique_ptr<tw_test::TestHttpServer> s_server;
};

// A static member that is not inline needs this definition outside the class.
std::unique_ptr<tw_test::TestHttpServer> HTTPClientTest::s_server;

// The fixture's client already exists when the second is made, and both calls must return the same
// initializer object.
TEST_F(HTTPClientTest, ClientsShareOneLibcurlInitialisation) {
    const auto second = vanto::newObject<CHTTPClient>();
    EXPECT_TRUE(curlpp::getCurlInitializer()->isInitialized());
    EXPECT_EQ(curlpp::getCurlInitializer().get(), curlpp::getCurlInitializer().get());
}

TEST_F(HTTPClientTest, GetReturnsStatusHeaderAndBody) {
    const auto listener = vanto::newObject<CRecordingListener>();
    client->addListener(listener.get());
    const auto response = client->executeNew(newHTTPGetRequest(uri("/hello")).get());
    EXPECT_EQ(response->getHeader()->getStatusCode(), 200);
    EXPECT_EQ(response->getHeader()->getValue("content-type").toStdString(),
              "text/plain; charset=utf-8");
    EXPECT_EQ(response->getBodyText().toStdString(), "hello, world");
    // The location is reported once even though no redirect took place.
    EXPECT_EQ(listener->calls, std::vector<std::string>{"location " + url("/hello")});
    client->removeListener(listener.get());
}

TEST_F(HTTPClientTest, A302IsReportedToListenersAnd301Or307AreNot) {
    struct Case {
        int code;
        std::vector<std::string> calls;
    };
    // Each code ends at /hello with status 200. The 302 reports the redirect and then the location
    // twice, while 301 and 307 report the final location once.
    const std::vector<Case> cases = {
        {302,
         {"redirect " + url("/hello"), "location " + url("/hello"), "location " + url("/hello")}},
        {301, {"location " + url("/hello")}},
        {307, {"location " + url("/hello")}},
    };
    for (const Case& c : cases) {
        // A new listener per round keeps the calls of one code out of the next comparison. It is
        // removed at the end of the round because the client is shared by all three.
        const auto listener = vanto::newObject<CRecordingListener>();
        client->addStrongListener(listener.get());
        const auto request = newHTTPGetRequest(uri("/redirect/" + std::to_string(c.code)));
        const auto response = newHTTPResponse();
        EXPECT_EQ(client->execute(request.get(), response.get()), 200) << c.code;
        EXPECT_EQ(response->getBodyText().toStdString(), "hello, world");
        EXPECT_EQ(listener->calls, c.calls) << c.code;
        client->removeListener(listener.get());
    }
}

// An HTTP error status is a result, not an exception: execute returns 404 and the body is stored
// as for a success.
TEST_F(HTTPClientTest, AnErrorStatusIsReturnedWithItsBody) {
    const auto response = newHTTPResponse();
    EXPECT_EQ(client->execute(newHTTPGetRequest(uri("/missing")).get(), response.get()), 404);
    EXPECT_EQ(response->getBodyText().toStdString(), "no such page");
}

TEST_F(HTTPClientTest, PostValuesKeepAmpersandsAndEqualSigns) {
    const auto request = newHTTPPostRequest(uri("/echo"));
    request->addPostData("a", "1");
    // Unescaped, this value would split at the ampersand and reach the server as a second field c,
    // which is why c is expected to be absent.
    request->addPostData("b", "x y&c=injected");
    // Puts the equal sign into the name, to show that names are escaped like values, and adds
    // letters outside ASCII, which must come back as UTF-8.
    request->addPostData("k=v", String(u"\u00e9t\u00e9"));
    const auto response = echo(*request);
    EXPECT_EQ(field(response, "form", "a"), "1");
    EXPECT_EQ(field(response, "form", "b"), "x y&c=injected");
    EXPECT_EQ(field(response, "form", "c"), "<absent>");
    EXPECT_EQ(field(response, "form", "k=v"), "\u00e9t\u00e9");
    EXPECT_EQ(response->getMap()->getString("method", "").toStdString(), "POST");
}

// With no pairs added, applyTo leaves out setMethod, and the server must see the client's default
// method.
TEST_F(HTTPClientTest, APostWithoutValuesStaysAGet) {
    const auto response = echo(*newHTTPPostRequest(uri("/echo")));
    EXPECT_EQ(response->getMap()->getString("method", "").toStdString(), "GET");
}

TEST_F(HTTPClientTest, MultipartFieldsAndFilePartsArriveIntact) {
    // 3 MiB and 17 bytes, 3145745 in all: an odd size, so the last piece cannot fill a buffer
    // whose size is a power of two.
    std::string big(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) {
        // Neighbouring bytes differ, starting with 0, 247, 238, so a lost or shifted piece changes
        // the hash.
        big[i] = static_cast<char>((i * 7919) >> 5);
    }
    const auto bigStream = vanto::newObject<vanto::CMemoryIOStream>();
    bigStream->write(big.data(), static_cast<std::int32_t>(big.size()));
    // Writing leaves the stream at its end and the request does not rewind it; without the seek
    // the part would not start at its first byte.
    bigStream->seek(0);
    const std::string small = "small file\n";
    const auto smallStream = vanto::newObject<vanto::CMemoryIOStream>();
    smallStream->write(small.data(), static_cast<std::int32_t>(small.size()));
    smallStream->seek(0);

    const auto request = vanto::newObject<CHTTPFormPostRequest>(uri("/echo"));
    request->addFormData("title", "a&b=c");
    request->addFileStream(bigStream, "big", "big.bin",
                           vanto::CMimeType("application/octet-stream"));
    request->addFileStream(smallStream, "small", "small.txt", vanto::CMimeType("text/plain"));
    const auto response = echo(*request);
    EXPECT_EQ(field(response, "form", "title"), "a&b=c");
    const auto* files =
        vanto::interfaceCast<vanto::CVariantMap>(response->getMap()->get("files").get());
    // The assertion ends the test here, before the null pointer would be used below.
    ASSERT_NE(files, nullptr);
    const auto* bigPart = vanto::interfaceCast<vanto::CVariantMap>(files->get("big").get());
    const auto* smallPart = vanto::interfaceCast<vanto::CVariantMap>(files->get("small").get());
    ASSERT_TRUE(bigPart && smallPart);
    // The parts are compared by hash and not by content, so the JSON answer need not carry
    // megabytes of binary data.
    EXPECT_EQ(bigPart->getString("sha256", "").toStdString(), tw_test::sha256Hex(big));
    EXPECT_EQ(bigPart->getString("filename", "").toStdString(), "big.bin");
    EXPECT_EQ(smallPart->getString("sha256", "").toStdString(), tw_test::sha256Hex(small));
    EXPECT_EQ(smallPart->getString("type", "").toStdString(), "text/plain");
}

// Covers the case of files without fields: the request may stay a GET only when both lists are
// empty.
TEST_F(HTTPClientTest, AFileOnlyFormIsAMultipartPost) {
    const auto stream = vanto::newObject<vanto::CMemoryIOStream>();
    stream->write("abc", 3);
    stream->seek(0);
    const auto request = vanto::newObject<CHTTPFormPostRequest>(uri("/echo"));
    request->addFileStream(stream, "f", "f.txt", vanto::CMimeType("text/plain"));
    const auto response = echo(*request);
    EXPECT_EQ(response->getMap()->getString("method", "").toStdString(), "POST");
    // Searches for the type instead of comparing the whole value, because a multipart header also
    // carries a boundary that differs between requests.
    EXPECT_NE(field(response, "headers", "content-type").find("multipart/form-data"),
              std::string::npos);
}

TEST_F(HTTPClientTest, RawPutAndPostSendTheStreamAsItStands) {
    // 200003 bytes with a distinct tail, so a body cut short or sent in part does not match the
    // hash.
    std::string body(200000, 'x');
    body += "end";
    for (const bool put : {true, false}) {
        // Each round needs a stream of its own, since the transfer before has read the other one
        // to its end.
        const auto stream = vanto::newObject<vanto::CMemoryIOStream>();
        stream->write(body.data(), static_cast<std::int32_t>(body.size()));
        stream->seek(0);
        P<IHTTPRequest> request;
        // The two classes differ only in the method they report; stream and content type take the
        // same path through applyTo.
        if (put) {
            request = vanto::newObject<CHTTPRawPutRequest>(String::fromUTF8Bytes(url("/echo")),
                                                           stream, "application/x-test");
        } else {
            request = vanto::newObject<CHTTPRawPostRequest>(String::fromUTF8Bytes(url("/echo")),
                                                            stream, "application/x-test");
        }
        const auto response = echo(*request);
        EXPECT_EQ(response->getMap()->getString("method", "").toStdString(), put ? "PUT" : "POST");
        EXPECT_EQ(response->getMap()->getString("body_sha256", "").toStdString(),
                  tw_test::sha256Hex(body));
        EXPECT_EQ(field(response, "headers", "content-type"), "application/x-test");
    }
}

TEST_F(HTTPClientTest, SlowBodySourcesAreReadToTheirEnd) {
    std::string body;
    // The numbers 0 to 4999 with their commas make 23890 bytes, which takes 3413 reads at 7 bytes
    // each. Every stretch is different, so a gap or a repeat shows in the hash.
    for (int i = 0; i < 5000; ++i) {
        body += std::to_string(i) + ",";
    }
    const auto put = vanto::newObject<CHTTPRawPutRequest>(String::fromUTF8Bytes(url("/echo")),
                                                          vanto::newObject<CTricklingStream>(body),
                                                          "text/plain");
    EXPECT_EQ(echo(*put)->getMap()->getString("body_sha256", "").toStdString(),
              tw_test::sha256Hex(body));

    // The same source again as a file part, because raw bodies and form parts reach the client
    // through different calls. It needs a new stream, as the first one is used up.
    const auto form = vanto::newObject<CHTTPFormPostRequest>(uri("/echo"));
    form->addFileStream(vanto::newObject<CTricklingStream>(body), "f", "f.txt",
                        vanto::CMimeType("text/plain"));
    const auto response = echo(*form);
    const auto* files =
        vanto::interfaceCast<vanto::CVariantMap>(response->getMap()->get("files").get());
    ASSERT_NE(files, nullptr);
    const auto* part = vanto::interfaceCast<vanto::CVariantMap>(files->get("f").get());
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getString("sha256", "").toStdString(), tw_test::sha256Hex(body));
}

TEST_F(HTTPClientTest, BasicAuthenticationAndPerTransferHeaders) {
    // The password contains characters with a meaning in URLs, forms and the user:password pair,
    // and must still be accepted. The credentials are set once and hold for one transfer: the
    // first request gets 200, the second 401.
    client->setBasicAuthentication("user", "p&ss:w=rd");
    auto response = newHTTPResponse();
    EXPECT_EQ(client->execute(newHTTPGetRequest(uri("/auth")).get(), response.get()), 200);
    // Per-transfer headers are gone in the next transfer.
    response = newHTTPResponse();
    EXPECT_EQ(client->execute(newHTTPGetRequest(uri("/auth")).get(), response.get()), 401);

    client->setBasicAuthentication("user", "");
    // Set on the client and not on a request, so it must show up in the next transfer and be gone
    // from the one after.
    client->addHeader("X-Once", "1");
    const auto first = echo(*newHTTPGetRequest(uri("/echo")));
    EXPECT_EQ(field(first, "headers", "authorization"), "Basic dXNlcjo=");
    EXPECT_EQ(field(first, "headers", "x-once"), "1");
    EXPECT_EQ(field(echo(*newHTTPGetRequest(uri("/echo"))), "headers", "x-once"), "<absent>");
}

TEST_F(HTTPClientTest, AFailedTransferLeavesNoHeadersBehind) {
    client->addHeader("X-Once", "1");
    // Nothing is expected to listen on port 1 of the local machine, so the connection fails before
    // an HTTP exchange starts. The header added above must be dropped on this path too, which the
    // echo afterwards shows.
    const auto refused = newHTTPGetRequest(vanto::CURI("http://127.0.0.1:1/"));
    EXPECT_THROW(client->execute(refused.get(), newHTTPResponse().get()), curlpp::CURLException);
    EXPECT_EQ(field(echo(*newHTTPGetRequest(uri("/echo"))), "headers", "x-once"), "<absent>");
}

TEST_F(HTTPClientTest, GzipBodiesArriveDecoded) {
    const auto response = client->executeNew(newHTTPGetRequest(uri("/gzip")).get());
    std::string expected;
    // 500 times 16 characters, 8000 in all. The comparison with the plain text fails if the
    // compressed bytes are stored as received.
    for (int i = 0; i < 500; ++i) {
        expected += "compressed text ";
    }
    EXPECT_EQ(response->getBodyText().toStdString(), expected);
}

TEST_F(HTTPClientTest, MethodsAndTheirFallback) {
    struct Case {
        int method;
        const char* sent;
    };
    // Pairs a method number with the name the server must see: 3 goes out as DELETE, while 7 and 0
    // both fall back to GET.
    for (const Case& c : std::vector<Case>{{3, "DELETE"}, {7, "GET"}, {0, "GET"}}) {
        // A request that only sets the URL, so the method set before stays in force.
        class CUrlOnly : public CHTTPBaseRequest {
        public:
            CUrlOnly(const vanto::CURI& uri, int method) : m_uri(uri.clone()), m_method(method) {}
            P<vanto::IURI> getURI() const override { return m_uri; }
            // Passes the tested number straight to the client, where the library's own requests
            // pass fixed constants. The base applyTo is not called, so headers added to this
            // request would not be sent.
            void applyTo(IHTTPClient& client) override {
                client.setURL(*m_uri);
                client.setMethod(m_method);
            }

        private:
            P<vanto::IURI> m_uri;
            int m_method;
        };
        const auto request = vanto::newObject<CUrlOnly>(uri("/echo"), c.method);
        EXPECT_EQ(echo(*request)->getMap()->getString("method", "").toStdString(), c.sent)
            << c.method;
    }
}

// Runs several failures one after another on the same client, so each also shows that the one
// before left the client usable.
TEST_F(HTTPClientTest, ErrorsOfTheTransferAndTheBody) {
    // A listener that stops the transfer: libcurl's code 42.
    const auto listener = vanto::newObject<CRecordingListener>();
    listener->abortProgress = true;
    client->addListener(listener.get());
    try {
        client->execute(newHTTPGetRequest(uri("/bytes?size=1000000")).get(),
                        newHTTPResponse().get());
        // Reached only when execute does not throw. The try block is used instead of EXPECT_THROW
        // because the code and title of the exception are checked too.
        ADD_FAILURE() << "no error";
    } catch (const curlpp::CURLException& error) {
        EXPECT_EQ(error.getCode(), 42);
        EXPECT_EQ(error.getTitle().toStdString(), "curlpp.curl.exception");
    }
    client->removeListener(listener.get());
    // Makes sure that the listener was really asked and the error did not come from elsewhere.
    EXPECT_GT(listener->progressCalls, 0);

    // Post data and form data together: code 34 before anything is sent.
    client->addPostData("a", "1");
    // Both kinds are put directly on the client, since each request class fills in only one of
    // them. The GET that follows adds neither.
    client->addFormData("b", "2");
    try {
        client->execute(newHTTPGetRequest(uri("/hello")).get(), newHTTPResponse().get());
        ADD_FAILURE() << "no error";
    } catch (const curlpp::CURLException& error) {
        EXPECT_EQ(error.getCode(), 34);
        EXPECT_EQ(error.getMessage().toStdString(),
                  "It is not allowed to mix PostData and FormData");
    }

    // A JSON body that does not parse: the status is kept and the body ends the message.
    const auto json = vanto::newObject<CJsonResponse>();
    try {
        // The server sends back the decoded text, {broken. The parser's error arises in complete,
        // after the transfer has succeeded, and reaches the caller as a CHTTPException that still
        // knows the status.
        client->execute(newHTTPGetRequest(uri("/json?text=%7Bbroken")).get(), json.get());
        ADD_FAILURE() << "no error";
    } catch (const CHTTPException& error) {
        EXPECT_EQ(error.getStatusCode(), 200);
        const std::string message = error.getMessage().toStdString();
        // Only the end is compared, which leaves the wording of the parser's message free to
        // change.
        EXPECT_TRUE(message.ends_with("\n{broken")) << message;
    }

    // Protocols other than HTTP and HTTPS are refused.
    EXPECT_THROW(client->execute(newHTTPGetRequest(vanto::CURI("file:///etc/hostname")).get(),
                                 newHTTPResponse().get()),
                 curlpp::CURLException);
}

TEST_F(HTTPClientTest, JsonResponsesGiveTheirObject) {
    const auto json = vanto::newObject<CJsonResponse>();
    EXPECT_EQ(client->execute(newHTTPGetRequest(uri("/json?text=%7B%22k%22%3A%22v%22%7D")).get(),
                              json.get()),
              200);
    // Asserted first because the next line uses the map. The array must be null, as the root is an
    // object.
    ASSERT_TRUE(json->getMap());
    EXPECT_EQ(json->getMap()->getString("k", "").toStdString(), "v");
    EXPECT_FALSE(json->getArray());
}

TEST_F(HTTPClientTest, BodyTextLeavesTheReadPositionAlone) {
    const auto response = client->executeNew(newHTTPGetRequest(uri("/hello")).get());
    auto* const body = vanto::interfaceCast<vanto::ISeekableInStream>(
        static_cast<CHTTPResponse*>(response.get())->getBody().get());
    ASSERT_NE(body, nullptr);
    // Position 3 lies neither at the start nor at the end of the 12 characters, so a getBodyText
    // that left the stream at 0 or 12 would be noticed.
    body->seek(3);
    EXPECT_EQ(response->getBodyText().toStdString(), "hello, world");
    EXPECT_EQ(body->getPosition(), 3);
}

// HTTPS against a CA made for the test: trusted only through the CA setting, and only for
// the name on the certificate.
TEST(HTTPClientHttps, VerifiesCertificateAndHostName) {
    // Declared before the server and therefore destroyed after it, so the certificates outlast the
    // server that uses them.
    const tw_test::TestCertificates certificates;
    tw_test::TestHttpServer server(certificates.certFile, certificates.keyFile);
    server.setHttps(true);
    // The settings belong to the whole process, so the old values are kept to be restored at the
    // end.
    const curlpp::TransferSettings saved = curlpp::getTransferSettings();
    const auto client = vanto::newObject<CHTTPClient>();
    // Joins status and body into one text, such as "200 hello, world", so one comparison covers
    // both. Exceptions of the transfer pass through to the caller.
    const auto get = [&](const std::string& host) {
        const auto request =
            newHTTPGetRequest(vanto::CURI(String::fromUTF8Bytes(server.url("/hello", host))));
        const auto response = newHTTPResponse();
        const int status = client->execute(request.get(), response.get());
        return std::to_string(status) + " " + response->getBodyText().toStdString();
    };
    EXPECT_THROW(get("localhost"), curlpp::CURLException);  // the system's CAs do not know it

    curlpp::TransferSettings withCa = saved;
    withCa.caFile = certificates.caFile;
    // The client made earlier is used again: a transfer takes the settings when it starts, so no
    // new client is needed.
    curlpp::setTransferSettings(withCa);
    EXPECT_EQ(get("localhost"), "200 hello, world");
    try {
        get("127.0.0.1");  // not the name on the certificate
        ADD_FAILURE() << "no error";
    } catch (const curlpp::CURLException& error) {
        // 60 is libcurl's code for a failed check of the server's certificate. The CA is trusted
        // by now, so what remains wrong is the host name.
        EXPECT_EQ(error.getCode(), 60) << error.getMessage().toStdString();
    }
    curlpp::setTransferSettings(saved);
}

// A server that prefers HTTP/2 is spoken to in HTTP/1.1, whose heads the header parser reads.
TEST(HTTPClientHttps, AnHttp2ServerIsAnsweredOverHttp11) {
    const tw_test::TestCertificates certificates;
    tw_test::TestHttpServer server(certificates.certFile, certificates.keyFile, TW_H2_TEST_SERVER);
    server.setHttps(true);
    const curlpp::TransferSettings saved = curlpp::getTransferSettings();
    curlpp::TransferSettings withCa = saved;
    withCa.caFile = certificates.caFile;
    // Without the test's CA the HTTPS connection would fail before any HTTP version came into
    // play.
    curlpp::setTransferSettings(withCa);
    const auto client = vanto::newObject<CHTTPClient>();
    const auto response = newHTTPResponse();
    const auto request =
        newHTTPGetRequest(vanto::CURI(String::fromUTF8Bytes(server.url("/", "localhost"))));
    EXPECT_EQ(client->execute(request.get(), response.get()), 200);
    // The version is checked twice: in the text the server sent and in the header the client
    // parsed.
    EXPECT_EQ(response->getBodyText().toStdString(), "hello over HTTP/1.1");
    EXPECT_EQ(client->getHeader()->getVersion().toStdString(), "HTTP/1.1");
    curlpp::setTransferSettings(saved);
}

}  // namespace

namespace {

TEST(HTTPFormPostRequest, FilePartsFromFilesTakeTheirNamesAndTypes) {
    // The process id in the folder name keeps test runs going on at the same time out of each
    // other's files.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("tw-form-" + std::to_string(getpid())) / "photo.jpg";
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is flushed and closed at the end of the statement, so all 10 bytes are
    // in the file before addFile opens it.
    std::ofstream(file) << "jpeg bytes";
    const auto uri = vanto::uriOfNativePath(String::fromUTF8Bytes(file.string()));
    struct Case {
        const char* name;
        const char* partName;
        const char* fileName;
    };
    // The part name stays as given in each case. The file name is its escaped form, or the name of
    // the file on disk when the given name is empty.
    for (const Case& c : std::vector<Case>{{"upload", "upload", "upload"},
                                           {"", "", "photo.jpg"},
                                           {"a b&c", "a b&c", "a%20b%26c"}}) {
        // The file's own URI serves as the request's address too; that does no harm, as the
        // request is never sent.
        const auto request = vanto::newObject<CHTTPFormPostRequest>(*uri);
        request->addFile(*uri, c.name);
        // Must hold before front is called, which is undefined on an empty vector.
        ASSERT_EQ(request->getFileParts().size(), 1u);
        const auto& part = request->getFileParts().front();
        EXPECT_EQ(part.name.toStdString(), c.partName);
        EXPECT_EQ(part.fileName.toStdString(), c.fileName);
        EXPECT_EQ(part.mimeType.toString().toStdString(), "application/jpg");
        EXPECT_EQ(part.stream->getSize(), 10);
    }
    std::filesystem::remove_all(file.parent_path());
}

}  // namespace
