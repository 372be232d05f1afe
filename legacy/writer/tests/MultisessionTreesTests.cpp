// Two sessions written one after the other onto a CD-R and a DVD+R: each session's file tree
// opens through the ISO file system from what the drive reads back.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "legacy/fs/ISOFilesystem.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "legacy/writer/WriteJobRunner.h"
#include "legacy/writer/tests/ContextFixture.h"
#include "vorx/Component.h"

namespace {

using platform::scsi::fake::DiscStatus;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using tooltest::quote;
using tooltest::run;
using vorx::Ref;

// Size of an ISO 9660 block and of a data sector's user data; all conversions between image bytes
// and disc addresses here use it.
constexpr uint32_t kBlock = 2048;

// The names in a volume's root, directories with a trailing "/".
std::set<std::string> rootNames(vorx::IVolume* volume) {
    // A set makes the comparison independent of the order in which the directory lists its
    // entries. A volume without a root gives an empty set, and a node without a name adds an empty
    // string.
    std::set<std::string> names;
    auto root = Ref<vorx::IDirectory>::adopt(volume->GetRootDirectory());
    if (!root) {
        return names;
    }
    root->Load(3);
    auto e = Ref<vorx::IEnum>::adopt(root->Enumerate(vorx::kEnumAll));
    while (e && e->HasMore()) {
        auto node = Ref<vorx::INode>::adopt(static_cast<vorx::INode*>(e->Next(vorx::kIdNode)));
        auto name = Ref<vorx::IString>::adopt(node->GetName());
        names.insert(name ? name->GetText() : "");
    }
    return names;
}

// Describes a session with a single track whose number equals the session number. layoutSessions
// is one higher than the session unless this is the last: session 1 of 2 gives 2, and so does the
// closing session 2. The first write must leave the disc appendable, or there would be no second
// session to write.
WriteJob sessionJob(uint32_t blocks, int session, int32_t start, bool last) {
    WriteJob job;
    WriteTrack track;
    track.length = static_cast<int32_t>(blocks);
    track.number = session;
    track.start = start;
    job.tracks = {track};
    job.sessionNumber = session;
    job.layoutSessions = last ? session : session + 1;
    return job;
}

// Serves blocks straight from the image, counting from the start of the track and not of the disc,
// so the second session's image is also read from its block 0. The image is captured by reference
// and must outlive the returned source. A request past the end is refused as a whole: with 10
// blocks, first 8 and count 2 succeeds, count 3 fails.
TrackDataSource imageSource(const std::vector<uint8_t>& image) {
    return [&image](size_t, int64_t first, uint32_t count, uint8_t* out) {
        const size_t at = static_cast<size_t>(first) * kBlock;
        if (at + size_t{count} * kBlock > image.size()) {
            return false;
        }
        std::memcpy(out, image.data() + at, size_t{count} * kBlock);
        return true;
    };
}

class MultisessionTreesTest : public ContextFixture {};

TEST_F(MultisessionTreesTest, BothSessionsOpenThroughTheIsoFileSystem) {
    ASSERT_TRUE(tooltest::haveTools({"genisoimage"}));
    tooltest::TempDir dir{"multisession"};
    tooltest::writeFile(dir.path / "one/first.txt", std::string_view("first session\n"));
    tooltest::writeFile(dir.path / "two/second.txt", std::string_view("second session\n"));
    const auto firstIso = dir.path / "first.iso";
    // The first image is built once, outside the loop, because it starts at block 0 on either
    // medium. The second depends on where each drive continues and is built per medium.
    ASSERT_EQ(run("genisoimage -quiet -o " + quote(firstIso) + " " + quote(dir.path / "one")), 0);
    const std::vector<uint8_t> first = tooltest::readFile(firstIso);

    const std::tuple<const char*, Profile, int, const DriverDescriptor*> media[] = {
        {"CD-R", Profile::cdR, 1, &kMmcWriterDriver},
        {"DVD+R", Profile::dvdPlusR, 6, &kMmcDvdDriver}};
    for (const auto& [name, profile, type, driver] : media) {
        SCOPED_TRACE(name);
        // The previous round's context is given up before the next disc and driver are opened.
        m_ctx.reset();
        open(FakeDisc::blank(profile), *driver);
        CWriteJobRunner runner(*m_ctx, type);
        const auto firstBlocks = static_cast<uint32_t>(first.size() / kBlock);
        ASSERT_TRUE(runner.write(sessionJob(firstBlocks, 1, 0, false), WriteOptions{},
                                 imageSource(first), WriteMethod::trackAtOnce))
            << runner.error();
        ASSERT_EQ(m_fake.disc().status, DiscStatus::appendable);

        // The second session's image carries the first session's tree and its own, with
        // addresses from where the drive will write it.
        const auto next = static_cast<int32_t>(m_fake.disc().nextTrackStart);
        const auto secondIso = dir.path / (std::string(name) + "-second.iso");
        // With -C genisoimage gets the start of the last session, 0, and of the next one. With -M
        // it merges the tree of the first image into the new one.
        ASSERT_EQ(run("genisoimage -quiet -C 0," + std::to_string(next) + " -M " + quote(firstIso) +
                      " -o " + quote(secondIso) + " " + quote(dir.path / "two")),
                  0);
        const std::vector<uint8_t> second = tooltest::readFile(secondIso);
        const auto secondBlocks = static_cast<uint32_t>(second.size() / kBlock);
        ASSERT_TRUE(runner.write(sessionJob(secondBlocks, 2, next, true), WriteOptions{},
                                 imageSource(second), WriteMethod::trackAtOnce))
            << runner.error();
        EXPECT_EQ(m_fake.disc().sessions, 2);

        // Each session as the drive reads it back, opened by the ISO file system.
        std::vector<uint8_t> back(first.size());
        // Reading back takes disc addresses: 0 for the first session, next for the second.
        ASSERT_TRUE(runner.readBack(0, firstBlocks, back.data())) << runner.error();
        const auto firstBack = dir.path / (std::string(name) + "-1.bin");
        tooltest::writeFile(firstBack, back.data(), back.size());
        // Resizing alone could leave bytes of the first session in the buffer; zeroing it means
        // that what is compared later came from the second read.
        back.assign(second.size(), 0);
        ASSERT_TRUE(runner.readBack(next, secondBlocks, back.data())) << runner.error();
        const auto secondBack = dir.path / (std::string(name) + "-2.bin");
        tooltest::writeFile(secondBack, back.data(), back.size());

        auto engine = Ref<vorx::IManager>::adopt(vorx::createManager());
        auto fs = Ref<CISOFilesystem>::adopt(new CISOFilesystem(engine.get(), 0x1));
        auto firstStream =
            Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream(firstBack.string()));
        auto firstVolume = Ref<vorx::IVolume>::adopt(fs->OpenVolume(firstStream.get(), nullptr));
        ASSERT_TRUE(firstVolume);
        EXPECT_EQ(rootNames(firstVolume.get()), (std::set<std::string>{"FIRST.TXT"}));

        auto secondStream =
            Ref<vorx::IReadStream>::adopt(vorx::createFileReadStream(secondBack.string()));
        // The file begins with the second session's first block, but the addresses inside it count
        // from next. The session object carries that offset, so a volume descriptor at disc block
        // next + 16 is found at block 16 of the file.
        auto session =
            Ref<vorx::ISession>::adopt(vorx::createSession(secondStream.get(), next, true));
        auto secondVolume =
            Ref<vorx::IVolume>::adopt(fs->OpenSessionVolume(session.get(), nullptr));
        ASSERT_TRUE(secondVolume);
        // FIRST.TXT is listed because the merged root directory is stored in the second session.
        // Its contents lie below next and are not in this file, so names are all that can be
        // compared here. They are upper case because the images are plain ISO 9660.
        EXPECT_EQ(rootNames(secondVolume.get()),
                  (std::set<std::string>{"FIRST.TXT", "SECOND.TXT"}));
    }
}

}  // namespace
