// Downloading a 1 GiB file from a local nginx over HTTP and HTTPS, beside the curl program on
// the same URL: the HTTP client's execute writing into a file stream against `curl -o` into
// the same file, and the download stream read to its end against `curl -o /dev/null`. HTTPS
// uses a test CA made with openssl, trusted by both through its file. Each run is a child
// process (best of three; peak memory from wait4). The goal is at least 0.95 of curl's
// throughput; the download stream's memory stays within its 10 MiB queue plus a constant.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "curl/HttpInStream.h"
#include "curlpp/HTTPClient.h"
#include "curlpp/HTTPRequests.h"
#include "curlpp/HTTPResponses.h"
#include "curlpp/TransferSettings.h"
#include "curlpp/tests/support/TestHttpServer.h"
#include "vanto/core/URI.h"
#include "vanto/data/StreamFactory.h"

// Writes a file of random data, serves it with a local nginx and times the client under test and
// curl fetching it, first over HTTP and then over HTTPS. Work passes inward as callables:
// bestOfTurns alternates the two sides, inChild forks and measures one run, and the body's return
// value becomes the child's exit status, where 0 means success. The results come back as Run
// values, which keepBest reduces to one for each side and report prints. The served file, the
// certificates and the transfer settings must be ready before the first fork, and nginx must run
// until the last download has ended.
extern char** environ;

namespace {

constexpr std::int64_t kFileBytes = 1024LL * 1024 * 1024;
using Clock = std::chrono::steady_clock;

// One measured run, or the best so far. Zero seconds marks a value that has taken no run yet,
// which keepBest relies on.
struct Run {
    double seconds = 0;
    long maxRssKiB = 0;
    bool ok = false;
};

// Runs work in a child process and measures it.
Run inChild(const std::function<int()>& work) {
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // _exit leaves without flushing stdio, so report lines still buffered in the parent are
        // not printed a second time by the child.
        _exit(work());
    }
    int status = 0;
    rusage usage{};
    // On Linux the usage covers the child and the descendants it has waited for, and ru_maxrss is
    // the largest single process among them in KiB, not their sum. That is how curl's memory, one
    // process further down, gets into the figure.
    wait4(pid, &status, 0, &usage);
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.maxRssKiB = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Looks the program up in PATH and returns its exit code, or -1 when it cannot be started or ends
// by a signal. The list must not be empty, as its first entry names the program.
int spawnAndWait(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        // The pointers borrow from the strings in arguments, which must stay unchanged until the
        // spawn.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The port is left at 0 in the zeroed address, so bind lets the kernel choose a free one and
// getsockname reads it back. The socket is closed so that nginx can bind the same number.
int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

bool canConnect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// nginx serving a folder on 127.0.0.1 (sendfile on) over HTTP and, with the certificate of
// "localhost", over HTTPS on a second port; stopped at the end.
class CNginx {
public:
    CNginx(const std::filesystem::path& folder, const tw_test::TestCertificates& certificates)
        : m_port(freePort()), m_tlsPort(freePort()) {
        const std::string dir = folder.string();
        // The temporary stream is destroyed at the end of this statement, so the configuration is
        // complete on file before nginx starts. With "daemon off" and "master_process off" the
        // spawned process is the server itself, and its pid is the one to signal later.
        std::ofstream(dir + "/nginx.conf")
            << "daemon off; master_process off; worker_processes 1; error_log stderr;\n"
            << "pid " << dir << "/nginx.pid;\nevents {}\nhttp {\n access_log off; sendfile on;\n"
            << " client_body_temp_path " << dir << "/t1; proxy_temp_path " << dir << "/t2;\n"
            << " fastcgi_temp_path " << dir << "/t3; uwsgi_temp_path " << dir << "/t4;\n"
            << " scgi_temp_path " << dir << "/t5;\n"
            << " server { listen 127.0.0.1:" << m_port << "; root " << dir << "/www; }\n"
            << " server { listen 127.0.0.1:" << m_tlsPort << " ssl; root " << dir << "/www;\n"
            << "  ssl_certificate " << certificates.certFile << "; ssl_certificate_key "
            << certificates.keyFile << "; }\n}\n";
        std::vector<std::string> arguments{"nginx", "-p", dir, "-c", dir + "/nginx.conf"};
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, "nginx", nullptr, nullptr, argv.data(), environ) != 0) {
            std::fprintf(stderr, "nginx does not start (package nginx-light)\n");
            std::exit(1);
        }
        // Polls until both ports accept a TCP connection, for at most 200 pauses of 20 ms, about 4
        // seconds. The TLS port is tried only once the plain one answers.
        for (int i = 0; i < 200 && !(canConnect(m_port) && canConnect(m_tlsPort)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~CNginx() {
        // The destructor runs only after a constructor that got past the spawn, so m_pid is a real
        // process here and not the initial -1, which kill would take as every process it may
        // signal.
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/" + name;
    }
    // The certificate names "localhost" only.
    std::string tlsUrl(const std::string& name) const {
        return "https://localhost:" + std::to_string(m_tlsPort) + "/" + name;
    }

private:
    int m_port;
    int m_tlsPort;
    pid_t m_pid = -1;
};

int clientIntoFile(const std::string& url, const std::string& file) {
    const auto stream = vanto::getStreamManager()->createOutStream(
        *vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(file)), vanto::kShareNone,
        vanto::kCreateAnew, false);
    const auto client = vanto::newObject<curlpp::http::CHTTPClient>();
    const auto response = vanto::newObject<curlpp::http::CHTTPResponse>(stream);
    const auto request =
        curlpp::http::newHTTPGetRequest(vanto::CURI(vanto::String::fromUTF8Bytes(url)));
    const int status = client->execute(request.get(), response.get());
    // Closed before the size is read, so that the check sees the finished file.
    stream->close();
    // The condition groups as (status and size) ? 0 : 1, so either mismatch fails the run.
    return status == 200 && std::filesystem::file_size(file) == kFileBytes ? 0 : 1;
}

int streamToEnd(const std::string& url) {
    curl::CHttpInStream stream(vanto::String::fromUTF8Bytes(url));
    std::vector<char> buffer(256 * 1024);
    std::int64_t total = 0;
    while (!stream.isEndOfStream()) {
        // The data is dropped and only counted; a stream that ends early shows as a wrong total.
        total += stream.read(buffer.data(), static_cast<std::int32_t>(buffer.size()));
    }
    return total == kFileBytes ? 0 : 1;
}

// A failure sticks: it clears ok and leaves seconds nonzero, so no later run can replace it. With
// runs of 2.0, 1.8 and 1.9 s the 1.8 s run is kept whole, its memory peak included.
void keepBest(Run& best, const Run& run) {
    if (!run.ok) {
        best.ok = false;
        best.seconds = run.seconds;
    } else if (best.seconds == 0 || (best.ok && run.seconds < best.seconds)) {
        best = run;
    }
}

// Ours and the peer take turns, three times each, so that load from elsewhere on the machine
// falls on both; the best run of each counts.
std::pair<Run, Run> bestOfTurns(const std::function<Run()>& ours,
                                const std::function<Run()>& peer) {
    Run bestOurs;
    Run bestPeer;
    for (int i = 0; i < 3; ++i) {
        // The peer goes first in each turn, though the returned pair has ours first.
        keepBest(bestPeer, peer());
        keepBest(bestOurs, ours());
    }
    return {bestOurs, bestPeer};
}

// The ratio is curl's time over ours, which equals our throughput over curl's: 2.0 s against 1.9 s
// gives 512.0 and 538.9 MiB/s and a ratio of 0.95.
void report(const char* what, const Run& ours, const Run& peer) {
    const double mib = static_cast<double>(kFileBytes) / (1024 * 1024);
    std::printf(
        "%-43s ours %7.1f MiB/s (%6ld KiB peak)  curl %7.1f MiB/s (%6ld KiB peak)  ratio %.2f%s\n",
        what, mib / ours.seconds, ours.maxRssKiB, mib / peer.seconds, peer.maxRssKiB,
        peer.seconds / ours.seconds, ours.ok && peer.ok ? "" : "  (A RUN FAILED)");
}

}  // namespace

int main() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/var/tmp/tw_http_bench_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directories(folder / "www");
    {
        std::ofstream out(folder / "www" / "big.bin", std::ios::binary);
        // The fixed seed gives the same bytes on every run of the benchmark. They are written as
        // 1024 blocks of 1 MiB, each of 131072 words; the enclosing scope closes the file before
        // it is served.
        std::mt19937_64 random(11);
        std::vector<std::uint64_t> block(1024 * 1024 / 8);
        for (std::int64_t written = 0; written < kFileBytes; written += 1024 * 1024) {
            std::generate(block.begin(), block.end(), random);
            out.write(reinterpret_cast<const char*>(block.data()), 1024 * 1024);
        }
    }
    const tw_test::TestCertificates certificates;
    // Our children trust the test CA through the transfer settings, curl through --cacert.
    curlpp::TransferSettings settings = curlpp::getTransferSettings();
    settings.caFile = certificates.caFile;
    // Set in the parent before any fork, so that each child starts with a copy of it.
    curlpp::setTransferSettings(settings);
    bool allOk = true;
    {
        // This scope ends before the folder is removed, so nginx has stopped by the time its files
        // go.
        const CNginx nginx(folder, certificates);
        const std::string target = (folder / "out.bin").string();
        for (const bool tls : {false, true}) {
            const std::string url = tls ? nginx.tlsUrl("big.bin") : nginx.url("big.bin");
            const auto curl = [&](const std::string& output) {
                std::vector<std::string> arguments{"curl", "-s", "-o", output, url};
                if (tls) {
                    arguments.insert(arguments.end(), {"--cacert", certificates.caFile});
                }
                return spawnAndWait(arguments);
            };
            // curl too is started from inside a forked child, so that inChild measures both sides
            // in the same way.
            const auto [oursFile, peerFile] =
                bestOfTurns([&] { return inChild([&] { return clientIntoFile(url, target); }); },
                            [&] { return inChild([&] { return curl(target); }); });
            const auto [oursStream, peerNull] =
                bestOfTurns([&] { return inChild([&] { return streamToEnd(url); }); },
                            [&] { return inChild([&] { return curl("/dev/null"); }); });
            const std::string scheme = tls ? "HTTPS: " : "HTTP:  ";
            report((scheme + "execute into a file stream").c_str(), oursFile, peerFile);
            report((scheme + "CHttpInStream read to the end").c_str(), oursStream, peerNull);
            allOk = allOk && oursFile.ok && peerFile.ok && oursStream.ok && peerNull.ok;
        }
    }
    // The exit code reflects failed runs only; a ratio below the goal does not change it.
    const int rc = allOk ? 0 : 1;
    std::filesystem::remove_all(folder);
    return rc;
}
