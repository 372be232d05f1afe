#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/core/ValueList.h"
#include "vanto/gui/EditField.h"
#include "vanto/gui/TextField.h"
#include "vanto/gui/tests/ControlTestSupport.h"

namespace vanto::gui::test {
namespace {

class TextFields : public ::testing::Test, public ControlFixture {};

TEST_F(TextFields, AlignmentIsKeptAndReachesEveryPeer) {
    struct Case {
        std::int32_t align;
        std::int32_t shown;
    };
    for (const Case c : {Case{2, 2}, Case{1, 1}, Case{7, 0}, Case{0, 0}}) {
        const P<CTextArea> area = newObject<CTextArea>(nullptr, true, 0, nullptr);
        area->setText(String(u"Label"));
        area->setTextAlign(c.align);
        shown(area);
        auto* const peer = peerOf<CRecordingTextFieldPeer>(*area);
        ASSERT_NE(peer, nullptr);
        EXPECT_TRUE(peer->wrapped);
        EXPECT_EQ(peer->alignment, c.shown);
        EXPECT_EQ(area->getTextAlign(), c.align);
    }
}

TEST_F(TextFields, AlignmentIsPassedOnWhileRealizedAndNotCompared) {
    const P<CTextField> field = shown(newObject<CTextField>(nullptr, true, 0, nullptr));
    field->setTextAlign(0);
    field->setTextAlign(2);
    EXPECT_EQ(peerOf<CRecordingTextFieldPeer>(*field)->alignment, 2);
    EXPECT_FALSE(peerOf<CRecordingTextFieldPeer>(*field)->wrapped);
    field->unrealize();
    field->realize();
    EXPECT_EQ(peerOf<CRecordingTextFieldPeer>(*field)->alignment, 2);
}

TEST_F(TextFields, SetUpReadsTheAlignmentFromTheProperties) {
    const P<CTextField> field = newObject<CTextField>(nullptr, true, 0, nullptr);
    field->setTextAlign(2);
    field->setUp(String(u"a"), nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(field->getTextAlign(), 2);  // no list: unchanged
    const P<IValueList> empty = newObject<CValueList>();
    field->setUp(String(u"b"), nullptr, nullptr, nullptr, empty.get());
    EXPECT_EQ(field->getTextAlign(), 0);
    empty->setInt(String(u"textAlign"), 1);
    field->setUp(String(u"c"), frame.get(), nullptr, nullptr, empty.get());
    EXPECT_EQ(field->getTextAlign(), 1);
    EXPECT_EQ(field->getText(), String(u"c"));
    EXPECT_EQ(field->getParentWindow(), static_cast<IWindow*>(frame.get()));
}

TEST_F(TextFields, AFactoryOfAnotherKindLeavesTheAreaWithoutPeer) {
    const String key(u"vanto.gui.CoreTextAreaFactory");
    const P<IBase> factory = system->getCoreWindowFactory(key);
    const P<IBase> stranger = newObject<CValueList>();
    system->removeCoreWindowFactory(key, factory.get());
    system->addCoreWindowFactory(key, stranger.get());
    const P<CTextArea> area = newObject<CTextArea>(nullptr, true, 0, nullptr);
    area->setText(String(u"Notes"));
    EXPECT_THROW(shown(area), CCastError);
    EXPECT_FALSE(area->hasCoreWindow());
    area->setTextAlign(1);  // no peer to reach: only stored
    system->removeCoreWindowFactory(key, stranger.get());
    system->addCoreWindowFactory(key, factory.get());
    area->realize();
    EXPECT_EQ(peerOf<CRecordingTextFieldPeer>(*area)->alignment, 1);
    EXPECT_EQ(area->getText(), String(u"Notes"));
}

class EditFields : public ::testing::Test, public ControlFixture {};

TEST_F(EditFields, SettingsAndListenersGivenBeforeRealizingReachThePeer) {
    const P<CEditField> field = newObject<CEditField>(true, nullptr, true, 0, nullptr);
    const auto a = listener("A");
    const auto b = listener("B");
    field->addTextChangeListener(a.get());
    field->addTextChangeListenerFrail(b.get());
    field->setPasswordChar(u'*');
    field->paste();  // no peer: nothing kept for later
    shown(field);
    auto* const peer = peerOf<CRecordingEditFieldPeer>(*field);
    EXPECT_TRUE(peer->masked);
    EXPECT_EQ(peer->maskChar, u'*');
    EXPECT_TRUE(system->callLog->matching("paste").empty());
    EXPECT_TRUE(peer->type(String(u"secret")));
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(field->getText(), String(u"secret"));
    field->removeTextChangeListener(b.get());
}

TEST_F(EditFields, ReadOnlyRefusesTypingAndMaskNeedsPasswordMode) {
    const P<CEditArea> area = newObject<CEditArea>(nullptr, true, 0, nullptr);
    area->setReadOnly(true);
    area->setPasswordChar(u'*');
    shown(area);
    auto* const peer = peerOf<CRecordingEditFieldPeer>(*area);
    EXPECT_TRUE(peer->multiLine);
    EXPECT_FALSE(peer->masked);
    EXPECT_EQ(peer->maskChar, 0);
    EXPECT_EQ(area->getPasswordChar(), u'*');
    EXPECT_FALSE(peer->type(String(u"x")));
    EXPECT_TRUE(area->isReadOnly());
    area->setReadOnly(false);
    EXPECT_TRUE(peer->type(String(u"x")));
}

TEST_F(EditFields, ListenerRemovedWhileRealizedLeavesThePeerFirst) {
    const P<CEditField> field = newObject<CEditField>(nullptr, true, 0, nullptr);
    field->setId(String(u"name"));
    shown(field);
    const auto a = listener("A");
    field->addTextChangeListener(a.get());
    field->paste();
    EXPECT_TRUE(field->removeTextChangeListener(a.get()));
    EXPECT_FALSE(field->removeTextChangeListener(a.get()));
    peerOf<CRecordingEditFieldPeer>(*field)->type(String(u"x"));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(system->callLog->matching("name.paste").size(), 1u);
}

TEST_F(EditFields, PasswordConstructorAddsTheProperty) {
    const P<IValueList> properties = newObject<CValueList>();
    properties->setString(String(u"skin"), String(u"dark"));
    const P<CEditField> plain = newObject<CEditField>(false, properties.get(), false, 0, nullptr);
    EXPECT_FALSE(properties->contains(String(u"password")));
    const P<CEditField> masked = newObject<CEditField>(true, properties.get(), false, 0, nullptr);
    EXPECT_TRUE(masked->getCreationProperties()->getBool(String(u"password"), false));
}

}  // namespace
}  // namespace vanto::gui::test
