// The "udf/" tree of embedded file systems: volumes made by the system's formatter (mkudffs)
// with files put into their root, listed and read through the engine manager's locators.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/fs/tests/ToolSupport.h"
#include "legacy/fs/udf/tests/UdfFileWriter.h"
#include "vorx/engine/EngineManager.h"
#include "vorx/engine/LocatorText.h"
#include "vorx/engine/Locators.h"

using vorx::Ref;

namespace {

// Ends at the first Read that returns 0. A stream that breaks off early therefore gives a shorter
// text, which the caller's comparison with the expected content shows.
std::string readAll(vorx::IReadStream* stream) {
    std::string out;
    char buffer[4096];
    while (const uint32_t n = stream->Read(buffer, sizeof buffer)) {
        out.append(buffer, n);
    }
    return out;
}

// The braces select the iterator-range constructor, since iterators cannot be uint8_t elements;
// the result has one byte for each char.
std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The parameter is the UDF revision given to mkudffs. Manager, resolver and stream creator are
// made anew for each test, the last two being views queried from the same manager.
class UdfVolumeTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Skipping returns before the manager exists, so the members stay empty.
        if (!tooltest::haveTools({"mkudffs"})) {
            GTEST_SKIP() << "mkudffs (udftools) is not installed";
        }
        m_manager =
            Ref<vorx::engine::CEngineManager>::adopt(vorx::engine::CEngineManager::create());
        m_resolver = vorx::query<vorx::IEmbeddedObjectResolver>(m_manager.get(),
                                                                vorx::kIdEmbeddedObjectResolver);
        m_creator =
            vorx::query<vorx::IReadStreamCreator>(m_manager.get(), vorx::kIdReadStreamCreator);
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there is no manager to shut down.
        if (m_manager) {
            m_manager->Shutdown();
        }
    }
    // Needs the manager from SetUp. Callers pass .get() of the temporary, which lives until the
    // call it is an argument of has returned.
    Ref<vorx::IString> str(const std::string& s) {
        return Ref<vorx::IString>::adopt(m_manager->CreateStringA(s.c_str(), -1));
    }
    // A formatted volume of 8 MiB with the files put into its root; its "embobj:" base.
    std::string makeVolume(const std::vector<std::pair<std::u16string, std::string>>& files) {
        const auto image = m_folder.path / "volume.udf";
        // The file must have its full size before mkudffs runs: the command names no block count,
        // so the size of the volume comes from the file.
        tooltest::writeFile(image, std::string(8 * 1024 * 1024, '\0'));
        int status = -1;
        const std::string log =
            tooltest::captureAll("mkudffs --media-type=hd --udfrev=" + std::string(GetParam()) +
                                     " -b 2048 --label=MobileBackup " + tooltest::quote(image),
                                 &status);
        // These checks are EXPECT because ASSERT returns without a value and cannot be used in a
        // function that returns a string. The status starts at -1, so a run that never sets it
        // counts as failed.
        EXPECT_EQ(status, 0) << log;
        fs::udf::testing::CUdfFileWriter writer(image);
        for (const auto& [name, content] : files) {
            EXPECT_EQ(writer.addRootFile(name, bytesOf(content)), "");
        }
        // Saved before the base is returned, since the tests then read the image file through the
        // manager.
        EXPECT_TRUE(writer.save());
        return vorx::engine::embeddedBaseOf(vorx::engine::fileLocatorOf(image.string()), 0);
    }

    // Declared first and so destroyed last: the references below are released before the folder
    // with the image is removed.
    tooltest::TempDir m_folder{"udfvolume"};
    Ref<vorx::engine::CEngineManager> m_manager;
    Ref<vorx::IEmbeddedObjectResolver> m_resolver;
    Ref<vorx::IReadStreamCreator> m_creator;
};

TEST_P(UdfVolumeTest, RootFilesAreListedAndReadByteForByte) {
    // One file small enough for its entry, one over several blocks of the partition.
    const std::string small = "<config/>";
    std::string large;
    // 9000 bytes pass four blocks of 2048 (8192), so the text needs at least five. The running
    // line numbers make blocks that are swapped or repeated show up in the comparison.
    for (int i = 0; large.size() < 9000; ++i) {
        large += "line " + std::to_string(i) + "\n";
    }
    const std::string base = makeVolume({{u"zubsync.cfg", small}, {u"Pictures.dat", large}});
    ASSERT_TRUE(m_resolver);

    // The path "udf/" with nothing behind it names the root, whose name is the label given to
    // mkudffs.
    const auto root =
        Ref<vorx::IEmbeddedEntry>::adopt(m_resolver->GetEntry(str(base + "udf/").get()));
    ASSERT_TRUE(root);
    EXPECT_EQ(vorx::engine::narrowTextOf(Ref<vorx::IString>::adopt(root->GetName()).get()),
              "MobileBackup");
    const auto entries =
        Ref<vorx::IEmbeddedEntryEnum>::adopt(m_resolver->GetEntryEnum(str(base + "udf/*.*").get()));
    ASSERT_TRUE(entries);
    ASSERT_TRUE(entries->Open());
    std::vector<std::string> names;
    // The first entry is there after Open without a MoveNext; later ones need MoveNext to succeed
    // first. When it fails, the null reference ends the loop.
    for (auto entry = Ref<vorx::IEmbeddedEntry>::adopt(entries->GetEntry()); entry;
         entry = Ref<vorx::IEmbeddedEntry>::adopt(entries->MoveNext() ? entries->GetEntry()
                                                                      : nullptr)) {
        // IsDirectory is asked of the enumerator, not of the entry, so it has to come before the
        // next MoveNext.
        EXPECT_FALSE(entries->IsDirectory());
        names.push_back(
            vorx::engine::narrowTextOf(Ref<vorx::IString>::adopt(entry->GetName()).get()));
    }
    entries->Close();
    // The names come back in the order in which makeVolume added the files.
    EXPECT_EQ(names, (std::vector<std::string>{"zubsync.cfg", "Pictures.dat"}));

    for (const auto& [name, content] : {std::pair{"zubsync.cfg", small}, {"Pictures.dat", large}}) {
        SCOPED_TRACE(name);
        const auto stream = Ref<vorx::IReadStream>::adopt(
            m_creator->CreateReadStream(str(base + "udf/" + name).get(), 0));
        ASSERT_TRUE(stream);
        EXPECT_EQ(stream->GetSize(), content.size());
        EXPECT_EQ(readAll(stream.get()), content);
    }
    // The volume has no Joliet or ISO 9660 tree, and a name that is not there is none.
    EXPECT_FALSE(
        Ref<vorx::IEmbeddedEntry>::adopt(m_resolver->GetEntry(str(base + "joliet/").get())));
    EXPECT_FALSE(Ref<vorx::IReadStream>::adopt(
        m_creator->CreateReadStream(str(base + "udf/missing.cfg").get(), 0)));
}

// Zeros hold no volume structures, so neither a root entry nor an enumerator is given; the
// enumerator is refused outright and not handed out empty. The revision plays no part here, so
// both runs do the same.
TEST_P(UdfVolumeTest, AnObjectWithoutUdfHasNoUdfTree) {
    const auto plain = m_folder.path / "zeros.bin";
    tooltest::writeFile(plain, std::string(1024 * 1024, '\0'));
    const std::string base =
        vorx::engine::embeddedBaseOf(vorx::engine::fileLocatorOf(plain.string()), 0);
    EXPECT_FALSE(Ref<vorx::IEmbeddedEntry>::adopt(m_resolver->GetEntry(str(base + "udf/").get())));
    EXPECT_FALSE(Ref<vorx::IEmbeddedEntryEnum>::adopt(
        m_resolver->GetEntryEnum(str(base + "udf/*.*").get())));
}

INSTANTIATE_TEST_SUITE_P(Revisions, UdfVolumeTest, ::testing::Values("1.02", "2.01"),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the dot has to go: "1.02" becomes udf102.
                             std::string name = info.param;
                             name.erase(name.find('.'), 1);
                             return "udf" + name;
                         });

}  // namespace
