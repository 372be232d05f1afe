#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "vorx/EngineDefaults.h"
#include "vorx/EntryPoints.h"
#include "vorx/FilesystemModifier.h"
#include "vorx/Objects.h"
#include "vorx/engine/AudioProject.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/EngineManager.h"
#include "vorx/engine/ImageFilesystem.h"
#include "vorx/engine/Install.h"
#include "vorx/engine/MaximumFileSize.h"
#include "vorx/engine/ProjectImageCreator.h"
#include "vorx/engine/ProjectSource.h"
#include "vorx/engine/tests/ProjectTestSupport.h"

// Files a host produces while the image is built: a modifier registers one-shot streams, the
// project spools those of unknown length into the working folder and adds them with their real
// length; the spools go with the project.

namespace {

namespace stdfs = std::filesystem;
using projecttest::text;
using vorx::Ref;
using vorx::engine::CDataProject_Impl;

std::string pattern(size_t size, int seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 13 + static_cast<size_t>(seed) * 101 + i / 977) & 0xFF);
    }
    return bytes;
}

// A stream made while it is read, like an archive part: its length is known only at its end;
// it fails at failAt when that is inside it; restartable streams know their length at once.
class CProducedStream final
    : public vorx::CInterface_Impl<vorx::IWeakReadStream, vorx::kIdWeakReadStream> {
public:
    CProducedStream(std::string bytes, bool restartable, size_t failAt = std::string::npos)
        : bytes_(std::move(bytes)), restartable_(restartable), failAt_(failAt) {}

    uint32_t Read(void* buffer, uint32_t size) override {
        if (failed_ || (!restartable_ && passes_ > 0 && at_ == 0 && ended_)) {
            return 0;
        }
        const size_t end = std::min(bytes_.size(), failAt_);
        const size_t n = std::min<size_t>(size, end - std::min(at_, end));
        std::copy_n(bytes_.data() + at_, n, static_cast<char*>(buffer));
        at_ += n;
        if (at_ >= failAt_) {
            failed_ = true;
        } else if (at_ >= bytes_.size() && !ended_) {
            ended_ = true;
            ++passes_;
        }
        return static_cast<uint32_t>(n);
    }
    uint32_t ReadSome(void* buffer, uint32_t size) override { return Read(buffer, size); }
    bool IsEndOfStream() override { return ended_ || failed_; }
    bool HasError() override { return failed_; }
    uint64_t GetPosition() override { return at_; }
    bool Seek(uint64_t) override { return false; }
    bool Skip(uint64_t) override { return false; }
    int64_t GetLength() override {
        return restartable_ || ended_ ? static_cast<int64_t>(bytes_.size()) : -1;
    }
    bool CanRestart(int32_t) override { return restartable_; }
    bool Restart(uint64_t position, int32_t) override {
        if (!restartable_ || position > bytes_.size()) {
            return false;
        }
        at_ = position;
        return true;
    }
    double GetProgress() override { return -1.0; }

    int passes() const { return passes_; }

private:
    const std::string bytes_;
    const bool restartable_;
    const size_t failAt_;
    size_t at_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    int passes_ = 0;
};

// A host that makes its parts one after the other, each once the one before has ended, and
// adds each part's file once it is complete, as the backup's modifier does.
class CPartsModifier final : public vorx::CInterface_Impl<vorx::IDiscImageFilesystemModifier,
                                                          vorx::kIdDiscImageFilesystemModifier> {
public:
    struct Part {
        std::string name;
        Ref<CProducedStream> stream;
        std::string reference;
    };
    explicit CPartsModifier(std::string folder) : folder_(std::move(folder)) {}

    void plan(std::string name, std::string bytes, bool restartable = false,
              size_t failAt = std::string::npos) {
        planned_.push_back({std::move(name),
                            Ref<CProducedStream>::adopt(
                                new CProducedStream(std::move(bytes), restartable, failAt)),
                            {}});
    }
    bool ModifyFilesystem(vorx::IImageFilesystem* fs, vorx::IStreamRegistry* registry) override {
        ++calls;
        if (refuse) {
            return false;
        }
        // The next part begins once the last one has ended.
        if (begun_ < planned_.size() && (begun_ == 0 || complete(planned_[begun_ - 1]))) {
            ++begun_;
        }
        for (size_t i = 0; i < begun_; ++i) {
            Part& part = planned_[i];
            const std::string path = folder_ + part.name;
            if (complete(part) && !part.reference.empty() &&
                !fs->Exists(text(path.c_str()).get())) {
                if (!fs->CreateFolder(text(folder_.c_str()).get()) ||
                    !fs->AddFile(text(folder_.c_str()).get(), text(part.name.c_str()).get(),
                                 text(part.reference.c_str()).get())) {
                    return false;
                }
            }
        }
        for (size_t i = registered_; i < begun_; ++i) {
            auto entry =
                Ref<vorx::IString>::adopt(registry->RegisterStream(planned_[i].stream.get(), 1.0));
            planned_[i].reference = entry->GetText();
            ++registered_;
        }
        return true;
    }
    const std::vector<Part>& parts() const { return planned_; }

    int calls = 0;
    bool refuse = false;

private:
    // A part is complete once its length is known: at its end, or at once for a stream that
    // can start again.
    static bool complete(const Part& part) { return part.stream->GetLength() >= 0; }

    const std::string folder_;
    std::vector<Part> planned_;
    size_t begun_ = 0;
    size_t registered_ = 0;
};

class FilesystemModifierTest : public ::testing::Test {
protected:
    FilesystemModifierTest()
        : manager_(Ref<vorx::IManager>::adopt(vorx::createManager())),
          project_(Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager_.get()))),
          modifier_(Ref<CPartsModifier>::adopt(new CPartsModifier("/"))) {
        setWorkingFolder(spools_.path);
        project_->AddFileSystem(text("Joliet").get());
        project_->setFilesystemModifier(modifier_.get());
    }
    void setWorkingFolder(const stdfs::path& folder) {
        const std::u16string url = vorx::engine::fileLocatorOf(folder.string());
        manager_->SetWorkingFolder(
            Ref<vorx::IString>::adopt(
                vorx::makeWideText(url.c_str(), static_cast<int32_t>(url.size())))
                .get());
    }
    Ref<vorx::ISessionedDiscImage> image() {
        return Ref<vorx::ISessionedDiscImage>::adopt(project_->CreateDiscImage({}));
    }
    size_t spoolCount() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : stdfs::directory_iterator(spools_.path)) {
            ++n;
        }
        return n;
    }
    std::vector<int32_t> messageIds() const {
        std::vector<int32_t> ids;
        for (const auto& m : vorx::recordingSinkOf(manager_.get())->messages()) {
            ids.push_back(m.id);
        }
        return ids;
    }
    // The image written out and unpacked with 7z.
    stdfs::path unpack(vorx::ISessionedDiscImage* image, const std::string& name) {
        const stdfs::path iso = out_.path / (name + ".iso");
        projecttest::writeDisc(image, iso);
        const stdfs::path into = out_.path / name;
        EXPECT_EQ(tooltest::run("7z x -y -o" + tooltest::quote(into) + " " + tooltest::quote(iso) +
                                " >/dev/null"),
                  0);
        return into;
    }

    tooltest::TempDir spools_{"spools"};
    tooltest::TempDir out_{"modified"};
    Ref<vorx::IManager> manager_;
    Ref<CDataProject_Impl> project_;
    Ref<CPartsModifier> modifier_;
};

TEST_F(FilesystemModifierTest, PartsOfUnknownLengthAreSpooledAddedWithRealLengthAndGoWithProject) {
    if (!tooltest::haveTools({"7z"})) {
        GTEST_SKIP() << "7z is not installed";
    }
    const std::vector<std::string> bytes = {pattern(3 * 1048576 + 17, 1), pattern(5000, 2),
                                            pattern(0, 3)};
    modifier_->plan("backup.001.zubbak", bytes[0]);
    modifier_->plan("backup.002.zubbak", bytes[1]);
    modifier_->plan("backup.003.zubbak", bytes[2]);

    auto first = image();
    ASSERT_TRUE(first) << ::testing::PrintToString(messageIds());
    // One round per part to spool it, one that adds the last and registers nothing.
    EXPECT_EQ(modifier_->calls, 4);
    EXPECT_EQ(spoolCount(), 3u);
    // A second image (a simulation before the write) takes the spools; the parts, which can
    // be read once only, are not read again.
    auto second = image();
    ASSERT_TRUE(second);
    for (const auto& part : modifier_->parts()) {
        EXPECT_EQ(part.stream->passes(), 1) << part.name;
    }
    for (const char* name : {"first", "second"}) {
        const stdfs::path into =
            unpack(name == std::string("first") ? first.get() : second.get(), name);
        for (size_t i = 0; i < bytes.size(); ++i) {
            const stdfs::path file = into / modifier_->parts()[i].name;
            ASSERT_TRUE(stdfs::exists(file)) << file;
            EXPECT_EQ(stdfs::file_size(file), bytes[i].size()) << file;
            EXPECT_TRUE(tooltest::readFile<std::string>(file) == bytes[i]) << file;
        }
    }
    auto root = Ref<vorx::IDataDirectory>::adopt(project_->GetRootDirectory());
    EXPECT_EQ(root->GetChildCount(), 3);

    // The spools go once the disc's project and images are let go of.
    first = {};
    second = {};
    root = {};
    project_ = {};
    modifier_ = {};
    EXPECT_EQ(spoolCount(), 0u);
}

TEST_F(FilesystemModifierTest, RestartableStreamsOfKnownLengthAreReadInPlaceWithoutSpool) {
    if (!tooltest::haveTools({"7z"})) {
        GTEST_SKIP() << "7z is not installed";
    }
    const std::string bytes = pattern(70000, 4);
    auto nested = Ref<CPartsModifier>::adopt(new CPartsModifier("/.data/inner/"));
    nested->plan("viewer.bin", bytes, true);
    project_->setFilesystemModifier(nested.get());
    auto built = image();
    ASSERT_TRUE(built) << ::testing::PrintToString(messageIds());
    EXPECT_EQ(spoolCount(), 0u);
    const stdfs::path file = unpack(built.get(), "viewer") / ".data" / "inner" / "viewer.bin";
    ASSERT_TRUE(stdfs::exists(file)) << file;
    EXPECT_EQ(stdfs::file_size(file), bytes.size());
    EXPECT_TRUE(tooltest::readFile<std::string>(file) == bytes);
}

TEST_F(FilesystemModifierTest, FailuresStopTheBuildAndLeaveNoSpool) {
    struct Case {
        const char* what;
        bool refuse;
        bool failingStream;
        bool workingFolderIsFile;
        std::vector<int32_t> messages;
    };
    const std::vector<Case> cases = {
        {"the modifier refuses", true, false, false, {vorx::engine::kMessageFailure}},
        // The stream reports its own failure; the engine adds nothing to it.
        {"a part fails while it is spooled", false, true, false, {}},
        {"the working folder cannot hold spools",
         false,
         false,
         true,
         {vorx::engine::kMessageFileError}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto project = Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager_.get()));
        auto modifier = Ref<CPartsModifier>::adopt(new CPartsModifier("/"));
        modifier->refuse = c.refuse;
        modifier->plan("part.zubbak", pattern(300000, 5), false,
                       c.failingStream ? 200000 : std::string::npos);
        project->setFilesystemModifier(modifier.get());
        const stdfs::path blocker = out_.path / "not-a-folder";
        tooltest::writeFile(blocker, std::string_view("x"));
        setWorkingFolder(c.workingFolderIsFile ? blocker : spools_.path);
        vorx::recordingSinkOf(manager_.get())->clear();

        EXPECT_FALSE(Ref<vorx::ISessionedDiscImage>::adopt(project->CreateDiscImage({})));
        EXPECT_EQ(messageIds(), c.messages);
        EXPECT_EQ(spoolCount(), 0u);
        auto root = Ref<vorx::IDataDirectory>::adopt(project->GetRootDirectory());
        EXPECT_EQ(root->GetChildCount(), 0);
    }
}

TEST_F(FilesystemModifierTest, ImageFilesystemMakesFoldersAndRefusesWhatItCannotAdd) {
    auto registry = Ref<vorx::engine::CStreamRegistry>::adopt(
        vorx::engine::CStreamRegistry::create(manager_.get()));
    auto root = Ref<vorx::IDataDirectory>::adopt(project_->GetRootDirectory());
    auto fs = Ref<vorx::engine::CImageFilesystem>::adopt(
        vorx::engine::CImageFilesystem::create(root.get(), registry.get()));
    auto stream = Ref<CProducedStream>::adopt(new CProducedStream("abc", true));
    const std::string reference =
        Ref<vorx::IString>::adopt(registry->RegisterStream(stream.get(), 0.5))->GetText();
    EXPECT_FALSE(registry->RegisterStream(nullptr, 1.0));

    EXPECT_TRUE(fs->Exists(text("/").get()));
    EXPECT_FALSE(fs->Exists(text("/a").get()));
    EXPECT_TRUE(fs->CreateFolder(text("/a/b/").get()));
    EXPECT_TRUE(fs->Exists(text("/a/b").get()));
    EXPECT_TRUE(
        fs->AddFile(text("/a/b/").get(), text("f.txt").get(), text(reference.c_str()).get()));
    EXPECT_TRUE(fs->Exists(text("/a/b/f.txt").get()));

    struct Refused {
        const char* what;
        const char* folder;
        const char* name;
        const char* reference;
    };
    for (const Refused& r : std::vector<Refused>{
             {"an unknown reference", "/a", "g.txt", "stream:99"},
             {"a name that is taken", "/a/b", "f.txt", reference.c_str()},
             {"a missing folder", "/nowhere", "g.txt", reference.c_str()},
             {"a file as folder", "/a/b/f.txt", "g.txt", reference.c_str()},
             {"a name with a slash", "/a", "x/y", reference.c_str()},
             {"an empty name", "/a", "", reference.c_str()},
             {"a relative folder", "a", "g.txt", reference.c_str()},
         }) {
        EXPECT_FALSE(fs->AddFile(text(r.folder).get(), text(r.name).get(), text(r.reference).get()))
            << r.what;
    }
    EXPECT_FALSE(fs->CreateFolder(text("/a/b/f.txt/c").get()));
    EXPECT_FALSE(fs->CreateFolder(text("/a/../c").get()));
    EXPECT_FALSE(fs->Exists(text("/c").get()));
}

TEST(DiscImageCreatorInterfaces, DataCreatorsTakeAModifierAndTellTheirRoom) {
    auto manager = Ref<vorx::IManager>::adopt(vorx::createManager());
    auto data = Ref<CDataProject_Impl>::adopt(CDataProject_Impl::create(manager.get()));
    auto factory =
        Ref<vorx::IDiscImageCreatorFactory>::adopt(vorx::engine::makeIsoImageCreatorFactory());
    auto creator = Ref<vorx::IInterface>::adopt(
        factory->CreateDiscImageCreator(static_cast<vorx::IDataProject*>(data.get()), 0));
    ASSERT_TRUE(creator);

    auto host =
        vorx::query<vorx::IFilesystemModifierHost>(creator.get(), vorx::kIdFilesystemModifierHost);
    ASSERT_TRUE(host);
    EXPECT_FALSE(Ref<vorx::IDiscImageFilesystemModifier>::adopt(host->GetFilesystemModifier()));
    auto modifier = Ref<CPartsModifier>::adopt(new CPartsModifier("/"));
    ASSERT_TRUE(host->SetFilesystemModifier(modifier.get()));
    EXPECT_EQ(Ref<vorx::IDiscImageFilesystemModifier>::adopt(host->GetFilesystemModifier()).get(),
              modifier.get());
    EXPECT_EQ(data->filesystemModifier(), modifier.get());
    ASSERT_TRUE(host->SetFilesystemModifier(nullptr));
    EXPECT_FALSE(data->filesystemModifier());

    // The target side: with no disc the room is unbounded.
    auto target = vorx::query<vorx::IDiscImageTarget>(creator.get(), vorx::kIdDiscImageTarget);
    ASSERT_TRUE(target);
    EXPECT_GT(target->GetFreeSpace(100, 0), int64_t{1} << 40);

    // Projects of other kinds take no modifier.
    auto audio = Ref<vorx::engine::CAudioProject_Impl>::adopt(
        vorx::engine::CAudioProject_Impl::create(manager.get()));
    auto audioFactory =
        Ref<vorx::IDiscImageCreatorFactory>::adopt(vorx::engine::makeAudioCdImageCreatorFactory());
    auto audioCreator = Ref<vorx::IInterface>::adopt(
        audioFactory->CreateDiscImageCreator(static_cast<vorx::IProject*>(audio.get()), 0));
    ASSERT_TRUE(audioCreator);
    auto audioHost = vorx::query<vorx::IFilesystemModifierHost>(audioCreator.get(),
                                                                vorx::kIdFilesystemModifierHost);
    ASSERT_TRUE(audioHost);
    EXPECT_FALSE(audioHost->SetFilesystemModifier(modifier.get()));
}

TEST(MaximumFileSize, FourGibMinusOneOnFatElseNoLimit) {
    EXPECT_EQ(vorx::engine::maximumFileSizeOf(true), 4294967295);
    EXPECT_EQ(vorx::engine::maximumFileSizeOf(false), -1);

    vorx::engine::install();
    tooltest::TempDir dir("maxsize");
    const std::string missing = (dir.path / "not" / "yet" / "backup.zubbak").string();
    for (const std::string& location :
         {dir.path.string(), missing, std::string("file://") + missing, std::string("http://x/y"),
          std::string()}) {
        EXPECT_EQ(VORX_GetMaximumFileSize(text(location.c_str()).get()), -1) << location;
    }
    EXPECT_EQ(VORX_GetMaximumFileSize(nullptr), -1);
}

}  // namespace
