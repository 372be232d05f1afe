// A stand-in for the progress program: it reads the handler's messages from descriptor 3 and
// writes what it received into the log file named by TW_PROGRESS_LOG, one line each:
// "pid <own id>", "args <count>", "arg <text>" for each argument, "msg <type> <value>" for each
// message, "end" when it closes. TW_PROGRESS_BEHAVIOUR picks how it answers the identify
// message: "answer" (the default) with the identification, "wrong" with another value, "mute"
// not at all, "hang" answers and then stops reading for good.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kChannel = 3;
constexpr std::uint32_t kIdentify = 1124;
constexpr std::uint32_t kClose = 1125;
constexpr std::int32_t kIdentification = 0x54575047;

FILE* g_log = nullptr;

void logLine(const std::string& line) {
    if (g_log != nullptr) {
        std::fprintf(g_log, "%s\n", line.c_str());
        std::fflush(g_log);
    }
}

bool readAll(void* buffer, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    while (count > 0) {
        const ssize_t got = ::read(kChannel, bytes, count);
        if (got <= 0) {
            return false;
        }
        bytes += got;
        count -= static_cast<std::size_t>(got);
    }
    return true;
}

std::uint32_t u32(const unsigned char* b) {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void answer(std::int32_t value) {
    unsigned char frame[12];
    const std::uint32_t words[3] = {8, kIdentify, static_cast<std::uint32_t>(value)};
    for (int w = 0; w < 3; ++w) {
        for (int i = 0; i < 4; ++i) {
            frame[w * 4 + i] = static_cast<unsigned char>(words[w] >> (8 * i));
        }
    }
    (void)!::write(kChannel, frame, sizeof frame);
}

}  // namespace

int main(int argc, char** argv) {
    const char* logPath = std::getenv("TW_PROGRESS_LOG");
    g_log = logPath != nullptr ? std::fopen(logPath, "w") : nullptr;
    const char* behaviourText = std::getenv("TW_PROGRESS_BEHAVIOUR");
    const std::string behaviour = behaviourText != nullptr ? behaviourText : "answer";
    logLine("pid " + std::to_string(::getpid()));
    logLine("args " + std::to_string(argc - 1));
    for (int i = 1; i < argc; ++i) {
        logLine(std::string("arg ") + argv[i]);
    }
    unsigned char frame[12];
    while (readAll(frame, sizeof frame)) {
        const std::uint32_t type = u32(frame + 4);
        const auto value = static_cast<std::int32_t>(u32(frame + 8));
        logLine("msg " + std::to_string(type) + " " + std::to_string(value));
        if (type == kIdentify && behaviour != "mute") {
            answer(behaviour == "wrong" ? kIdentification + 1 : kIdentification);
            if (behaviour == "hang") {
                for (;;) {
                    ::pause();
                }
            }
        }
        if (type == kClose) {
            break;
        }
    }
    logLine("end");
    return 0;
}
