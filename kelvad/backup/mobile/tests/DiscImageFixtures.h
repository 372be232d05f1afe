#pragma once
// Discs of mobile backups as image files for the status-file tests: multi-session Joliet
// images written by xorriso, UDF volumes formatted by mkudffs with files put into their root,
// ISO 9660 images with a UDF bridge from genisoimage, and the engine's disc information of
// such an image (its sessions and tracks as xorriso lists them).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "legacy/fs/udf/tests/UdfFileWriter.h"
#include "vorx/Drive.h"
#include "vorx/Interface.h"

namespace mobiletest {

// One track of a fake disc.
struct STrack {
    std::int64_t start = 0;
    std::int64_t length = 0;
    bool data = true;
    std::int64_t blockSize = 2048;
};

// The disc information of a disc whose sessions hold the tracks given (sessions in disc order);
// a disc without sessions is blank.
class CFakeDiscInfo final
    : public vorx::CInterface_Impl<vorx::IDiscInfo, vorx::kIdDiscInfo, vorx::IInterface> {
public:
    explicit CFakeDiscInfo(std::vector<std::vector<STrack>> sessions)
        : m_sessions(std::move(sessions)) {}

    std::int32_t GetDiscType() override { return 1; }
    std::int64_t GetCapacity() override { return 359'846; }
    std::int64_t GetFreeCapacity() override { return 0; }
    std::int64_t GetTotalCapacity() override { return 359'846; }
    vorx::IEnum* GetWriteSpeeds() override { return nullptr; }
    bool IsEmpty() override { return m_sessions.empty(); }
    bool UsesWholeCapacity() override { return m_sessions.empty(); }
    bool UsesTypeCapacity() override { return false; }
    bool IsErasable() override { return false; }
    bool IsFinalized() override { return false; }
    bool IsMultisession() override { return m_sessions.size() > 1; }
    std::int32_t GetLayerCount() override { return 1; }
    std::int64_t GetBlockCount() override { return 0; }
    std::int32_t GetSessionCount() override { return static_cast<std::int32_t>(m_sessions.size()); }
    bool GetSession(std::int32_t index, vorx::DiscSessionFacts* facts) override {
        if (index < 0 || index >= GetSessionCount()) {
            return false;
        }
        const auto& tracks = m_sessions[static_cast<size_t>(index)];
        facts->valid = true;
        facts->start = tracks.empty() ? 0 : tracks.front().start;
        facts->length = 0;
        for (const STrack& track : tracks) {
            facts->length += track.length;
        }
        facts->trackCount = static_cast<std::int32_t>(tracks.size());
        return true;
    }
    bool GetTrack(std::int32_t session, std::int32_t index, vorx::DiscTrackFacts* facts) override {
        if (session < 0 || session >= GetSessionCount()) {
            return false;
        }
        const auto& tracks = m_sessions[static_cast<size_t>(session)];
        if (index < 0 || index >= static_cast<std::int32_t>(tracks.size())) {
            return false;
        }
        const STrack& track = tracks[static_cast<size_t>(index)];
        facts->valid = true;
        facts->start = track.start;
        facts->length = track.length;
        facts->blockSize = track.blockSize;
        facts->data = track.data;
        facts->audio = !track.data;
        facts->type = track.data ? 1 : 3;
        return true;
    }

private:
    ~CFakeDiscInfo() override = default;
    std::vector<std::vector<STrack>> m_sessions;
};

inline vorx::Ref<vorx::IDiscInfo> fakeDisc(std::vector<std::vector<STrack>> sessions) {
    return vorx::Ref<vorx::IDiscInfo>::adopt(new CFakeDiscInfo(std::move(sessions)));
}

// The start blocks of an image's sessions as xorriso lists them.
inline std::vector<std::int64_t> sessionStarts(const std::filesystem::path& image) {
    std::vector<std::int64_t> starts;
    const std::string command =
        "xorriso -indev stdio:" + tooltest::quote(image) + " -toc 2>/dev/null";
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            int number = 0;
            long long start = 0;
            if (std::sscanf(line, "ISO session : %d , %lld", &number, &start) == 2) {
                starts.push_back(start);
            }
        }
        ::pclose(p);
    }
    return starts;
}

// Appends a Joliet session holding the folder's files to the image (made when missing);
// false when xorriso fails.
inline bool addJolietSession(const std::filesystem::path& image,
                             const std::filesystem::path& folder) {
    return tooltest::run("xorriso -dev stdio:" + tooltest::quote(image) +
                         " -joliet on -volid MOBILE -map " + tooltest::quote(folder) +
                         " / -commit -close off >/dev/null 2>&1") == 0;
}

// The disc of a multi-session image: one data track per session, in disc order.
inline vorx::Ref<vorx::IDiscInfo> discOfSessions(const std::vector<std::int64_t>& starts) {
    std::vector<std::vector<STrack>> sessions;
    for (const std::int64_t start : starts) {
        sessions.push_back({STrack{start, 0, true}});
    }
    return fakeDisc(std::move(sessions));
}

// A UDF volume of 8 MiB in image formatted by mkudffs (revision "2.01"), the files put into
// its root; empty on success, else what failed.
inline std::string makeUdfVolume(
    const std::filesystem::path& image,
    const std::vector<std::pair<std::u16string, std::vector<std::uint8_t>>>& files) {
    tooltest::writeFile(image, std::string(8 * 1024 * 1024, '\0'));
    int status = -1;
    const std::string log =
        tooltest::captureAll("mkudffs --media-type=hd --udfrev=2.01 -b 2048 --label=MobileBackup " +
                                 tooltest::quote(image),
                             &status);
    if (status != 0) {
        return "mkudffs failed: " + log;
    }
    fs::udf::testing::CUdfFileWriter writer(image);
    for (const auto& [name, content] : files) {
        if (std::string error = writer.addRootFile(name, content); !error.empty()) {
            return error;
        }
    }
    return writer.save() ? std::string() : "the volume was not written back";
}

}  // namespace mobiletest
