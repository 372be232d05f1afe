#pragma once

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/win32/PipeClient.h"

namespace vanto::win32::pipetest {

// Generous: the tests run on loaded machines.
constexpr std::int64_t kPatienceMs = 30000;

// A pipe name no other test process uses.
inline String uniquePipeName(const char* what) {
    static std::atomic<int> counter{0};
    return String::fromUTF8Bytes("vanto-test-" + std::string(what) + "-" +
                                 std::to_string(::getpid()) + "-" + std::to_string(++counter));
}

inline std::string bytesOf(const void* data, std::int32_t count) {
    return std::string(static_cast<const char*>(data), static_cast<std::size_t>(count));
}

// Reads exactly count bytes with the client's blocking read.
inline std::string readBytes(IPipeClient& client, std::int32_t count) {
    std::string data(static_cast<std::size_t>(count), '\0');
    client.read(data.data(), count);
    return data;
}

inline void writeText(IPipeClient& client, const std::string& text) {
    client.write(text.data(), static_cast<std::int32_t>(text.size()));
}

// Waits until the condition holds; false when the patience ran out.
inline bool eventually(const std::function<bool()>& condition,
                       std::int64_t patienceMs = kPatienceMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A message as it travels: the 32-bit little-endian length, then the bytes.
inline std::string frame(const std::string& payload) {
    const auto size = static_cast<std::uint32_t>(payload.size());
    std::string data;
    for (int shift = 0; shift < 32; shift += 8) {
        data += static_cast<char>((size >> shift) & 0xFF);
    }
    return data + payload;
}

// Writes raw bytes to a socket.
inline bool sendRaw(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t sent = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

// Reads raw bytes from a socket until count bytes came or the peer closed.
inline std::string receiveRaw(int fd, std::size_t count) {
    std::string data;
    char chunk[256];
    while (data.size() < count) {
        const ssize_t got = ::recv(fd, chunk, std::min(sizeof(chunk), count - data.size()), 0);
        if (got <= 0) {
            break;
        }
        data.append(chunk, static_cast<std::size_t>(got));
    }
    return data;
}

// The message text of an error raised by the call; empty when nothing was raised.
template <class Error, class Call>
std::string errorOf(Call&& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.getMessage().toStdString();
    }
    return std::string();
}

}  // namespace vanto::win32::pipetest
