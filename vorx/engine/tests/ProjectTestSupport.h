#pragma once
// What the project tests share: engine texts from literals, a disc image's sessions written to
// a file as the disc would hold them, and the manager's recorded message ids.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "vorx/DiscImage.h"
#include "vorx/Objects.h"
#include "vorx/Project.h"

namespace projecttest {

inline vorx::Ref<vorx::IString> text(const char* narrow) {
    return vorx::Ref<vorx::IString>::adopt(vorx::makeNarrowText(narrow, -1));
}

inline vorx::Ref<vorx::IString> utf8Text(const std::string& utf8) {
    std::u16string wide;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        uint32_t code = c;
        size_t n = 1;
        if (c >= 0xF0) {
            code = c & 0x07, n = 4;
        } else if (c >= 0xE0) {
            code = c & 0x0F, n = 3;
        } else if (c >= 0xC0) {
            code = c & 0x1F, n = 2;
        }
        for (size_t k = 1; k < n; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            wide.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            wide.push_back(static_cast<char16_t>(code));
        }
        i += n;
    }
    return vorx::Ref<vorx::IString>::adopt(
        vorx::makeWideText(wide.c_str(), static_cast<int32_t>(wide.size())));
}

// The blocks of every track of a session, in order.
inline std::vector<char> sessionBytes(vorx::IDiscImageSession* session) {
    std::vector<char> bytes;
    for (int32_t t = 0; t < session->GetTrackCount(); ++t) {
        auto track = vorx::Ref<vorx::IDiscImageTrack>::adopt(session->GetTrack(t));
        auto blocks = vorx::Ref<vorx::IBlockReadStream>::adopt(track->CreateStream());
        EXPECT_TRUE(blocks);
        if (!blocks) {
            return bytes;
        }
        std::vector<char> chunk(blocks->GetBlockSize() * 64);
        while (!blocks->IsAtEnd()) {
            const uint64_t got = blocks->Read(chunk.data(), 64);
            if (got == 0) {
                break;
            }
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
        }
        EXPECT_FALSE(blocks->GetStateFlag());
    }
    return bytes;
}

// Writes the disc as it would be after writing image: each session's bytes at its start block
// (2048-byte blocks), gaps zero-filled. Answers the number of bytes written.
inline uint64_t writeDisc(vorx::ISessionedDiscImage* image, const std::filesystem::path& path,
                          std::vector<char> earlier = {}) {
    std::vector<char> disc = std::move(earlier);
    for (int32_t s = 0; s < image->GetSessionCount(); ++s) {
        auto session = vorx::Ref<vorx::IDiscImageSession>::adopt(image->GetSession(s));
        if (session->IsRecorded() && !disc.empty()) {
            continue;  // already on the disc handed in
        }
        const auto at = static_cast<size_t>(session->GetStartBlock()) * 2048;
        const std::vector<char> bytes = sessionBytes(session.get());
        if (disc.size() < at + bytes.size()) {
            disc.resize(at + bytes.size(), 0);
        }
        std::copy(bytes.begin(), bytes.end(), disc.begin() + static_cast<long>(at));
    }
    std::ofstream out(path, std::ios::binary);
    out.write(disc.data(), static_cast<std::streamsize>(disc.size()));
    return disc.size();
}

}  // namespace projecttest
