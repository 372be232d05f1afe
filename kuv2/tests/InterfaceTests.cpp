/*
 * Checks four small parts of the library: the folder holder, the cast helpers, the copying of
 * size-prefixed parameter blocks and the plug-in extension list. The cast helpers are driven by
 * fakes whose queryCast answer is set from the test, so a refusal, a delegate and a list of
 * delegates can each be produced at will. The parameter block test feeds sizes that are too small,
 * negative or huge and looks at which fields arrive. The list test ends with a round trip through
 * a memory stream. Each test builds its own objects, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "TestObjects.h"
#include "kuv2/BaseDirectories.h"
#include "kuv2/Casts.h"
#include "kuv2/PluginExtensions.h"
#include "vanto/core/DataStreams.h"
#include "vanto/core/System.h"
#include "vanto/data/BufferedIOStream.h"
#include "vanto/data/DataStream.h"

namespace kuv2::testing {
namespace {

TEST(BaseDirectoriesTest, StartWithTheSystemTemporaryFolderAndStoreClones) {
    auto folders = vanto::newObject<common::CBaseDirectories>();
    ASSERT_TRUE(folders->getTempFolder());
    EXPECT_EQ(text(folders->getTempFolder()->toString()),
              text(vanto::getSystem()->getTempFolder()->toString()));
    EXPECT_FALSE(folders->getFolderB());
    EXPECT_FALSE(folders->getFolderC());
    EXPECT_FALSE(folders->getFolderD());

    auto uri = vanto::newObject<vanto::CURI>(u"file:///work/one/");
    folders->setFolderC(uri);
    // Changing the caller's URI after the call separates a clone from a shared pointer: a setter
    // that kept the pointer would now answer "two".
    uri->assign(vanto::CURI(u"file:///work/two/"));
    EXPECT_EQ(text(folders->getFolderC()->toString()), "file:///work/one/");
    folders->setFolderC(nullptr);
    EXPECT_FALSE(folders->getFolderC());
}

// Objects that answer the cast question in the ways the protocol knows.
class CAnswering : public vanto::CObject {
public:
    // With both pointers left null, a true answer offers nothing to follow. The pointers are bare,
    // so the test has to keep their targets alive during the cast.
    bool answer = true;
    vanto::IBase* delegate = nullptr;
    const vanto::CDelegateNode* list = nullptr;
    bool queryCast(const std::type_info&, vanto::IBase*& outDelegate,
                   const vanto::CDelegateNode*& outList) const override {
        outDelegate = delegate;
        outList = list;
        return answer;
    }
};

// Unlike the fake above, this one really implements the source interfaces. A refusal is thus
// tested on an object whose type alone would have satisfied the cast.
class CAnsweringSource : public CScriptedSource {
public:
    bool answer = true;
    vanto::IBase* delegate = nullptr;
    bool queryCast(const std::type_info&, vanto::IBase*& outDelegate,
                   const vanto::CDelegateNode*&) const override {
        outDelegate = delegate;
        return answer;
    }
};

TEST(MediaCastTest, FollowsTheFrameworkProtocol) {
    auto source = vanto::newObject<CScriptedSource>();
    auto refusing = vanto::newObject<CAnsweringSource>();
    refusing->answer = false;
    auto delegating = vanto::newObject<CAnswering>();
    delegating->delegate = static_cast<common::IAudioSource*>(source.get());
    auto listed = vanto::newObject<CAnswering>();
    auto plain = vanto::newObject<CAnswering>();
    // The first list entry has a delegate of its own, which is not followed.
    auto entryWithDelegate = vanto::newObject<CAnswering>();
    entryWithDelegate->delegate = static_cast<common::IAudioSource*>(source.get());
    auto second = vanto::newObject<CScriptedSource>();
    const vanto::CDelegateNode tail{static_cast<common::IAudioSource*>(second.get()), nullptr};
    // The list runs from entryWithDelegate, which is no source itself, to the second source. Both
    // nodes live on the stack and must outlast the casts.
    const vanto::CDelegateNode head{entryWithDelegate.get(), &tail};
    listed->list = &head;

    EXPECT_EQ(common::castToAudioSource(nullptr), nullptr);
    EXPECT_EQ(common::castToAudioSource(static_cast<common::IAudioSource*>(refusing.get())),
              nullptr);
    EXPECT_EQ(common::castToAudioSource(static_cast<common::IAudioSource*>(source.get())),
              static_cast<common::IAudioSource*>(source.get()));
    EXPECT_EQ(common::castToVideoSource(delegating.get()),
              static_cast<common::IVideoSource*>(source.get()));
    // The answer has to be second. Getting source instead would mean that the delegate of the
    // first entry was followed.
    EXPECT_EQ(common::castToAudioSource(listed.get()),
              static_cast<common::IAudioSource*>(second.get()));
    // Plain agrees to the cast but offers neither delegate nor list, so the result is null.
    EXPECT_EQ(common::castToAudioFormat(plain.get()), nullptr);
    EXPECT_EQ(common::castToVideoFormat(static_cast<common::IAudioSource*>(source.get())), nullptr);
}

TEST(ParameterBlockTest, CopiesNoMoreThanTheStatedAndTheOwnSize) {
    struct Case {
        std::int32_t stated;
        std::int32_t expectedRate;
        // Stated sizes of 8 and 12 bytes end just before and just after nSampleRate, hence 0 and
        // 44100. nMaxHeight lies further back and needs more than 12. A size of 1 << 30 is cut to
        // the block's own 32 bytes.
        std::int32_t expectedHeight;
    } cases[] = {{32, 44100, 576}, {8, 0, 0},  {12, 44100, 0},
                 {0, 0, 0},        {-1, 0, 0}, {1 << 30, 44100, 576}};
    for (const Case& c : cases) {
        struct {
            common::SSourceParams params;
            // The guard lies behind the block, where a copy of all the stated bytes would run into
            // it.
            std::uint8_t guard[64];
        } given{};
        given.params.nSize = c.stated;
        given.params.nSampleRate = 44100;
        given.params.nMaxHeight = 576;
        std::memset(given.guard, 0xEE, sizeof(given.guard));
        const auto copy = common::copySourceParams(&given.params);
        // The copy carries its own size, whatever size the caller stated.
        EXPECT_EQ(copy.nSize, 32) << c.stated;
        EXPECT_EQ(copy.nSampleRate, c.expectedRate) << c.stated;
        EXPECT_EQ(copy.nMaxHeight, c.expectedHeight) << c.stated;
    }
    common::SSourceParams flag{};
    std::memset(reinterpret_cast<std::uint8_t*>(&flag) + 4, 7, 1);  // a peer's "true"
    // The flag byte holds 7, so a nonzero value other than 1 has to count as true as well.
    EXPECT_TRUE(common::copySourceParams(&flag).bDontClose);
    // A null block is allowed and gives a block with its own size filled in.
    EXPECT_EQ(common::copyFormatParams(nullptr).nSize, 120);
    common::SObjectParams object{};
    object.nSize = 4000;
    EXPECT_EQ(common::copyObjectParams(&object).nSize, 4);
}

// Joins the entries in list order, so one string comparison covers their number, spelling and
// order.
std::string listed(common::IPluginExtensions& list) {
    std::string all;
    for (std::int32_t i = 0; i < list.getCount(); ++i) {
        all += text(list.getExtension(i)) + ";";
    }
    return all;
}

TEST(PluginExtensionsTest, LowerCaseWithoutDuplicatesAndRoundTrip) {
    auto list = vanto::newObject<common::CPluginExtensions>();
    EXPECT_TRUE(list->addExtension(u"MP3"));
    EXPECT_FALSE(list->addExtension(u"mp3"));
    EXPECT_FALSE(list->addExtension(u"Mp3"));
    EXPECT_TRUE(list->addExtension(u"flac"));
    // The bytes C3 84 are a capital A umlaut and come back as C3 A4, so lower-casing has to reach
    // beyond ASCII.
    EXPECT_TRUE(list->addExtension(vanto::String::fromUTF8("\xC3\x84U")));  // non-ASCII
    EXPECT_EQ(listed(*list), "mp3;flac;\xC3\xA4u;");

    auto queue = vanto::newObject<vanto::CBufferedIOStream>();
    vanto::CDataOutStream out(queue);
    list->serialize(out);
    // Four bytes for the list, then for each entry four bytes plus its UTF-8 bytes: 4 + 7 + 8 + 7
    // = 26. The umlaut takes two bytes, which makes the last text three long.
    EXPECT_EQ(queue->getSize(), 4 + (4 + 3) + (4 + 4) + (4 + 3));
    auto copy = vanto::newObject<common::CPluginExtensions>();
    // The entry added beforehand shows that deserialize appends to the list instead of replacing
    // it.
    copy->addExtension(u"wav");
    vanto::CDataInStream in(queue);
    EXPECT_TRUE(copy->deserialize(in));
    EXPECT_EQ(listed(*copy), "wav;mp3;flac;\xC3\xA4u;");
}

}  // namespace
}  // namespace kuv2::testing
