/*
 * Checks the path of a driver message from its number to the text a user reads. Level and template
 * come from a table by id; reporting sends the id with named values to a sink, and
 * formatDriverMessage later puts those values into the template. Free text and trace lines travel
 * the same way under ids of their own, with the text as the value MESSAGE. The fixture uses a sink
 * that records messages, so the tests can read back what was reported.
 */
#include <gtest/gtest.h>

#include "kelvad/engine/EngineServices.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/DriverTrace.h"
#include "vorx/Component.h"
#include "vorx/Properties.h"
#include "vorx/Text.h"

namespace {

class DriverMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_manager = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
        // traceMessage takes no sink argument, so the manager is made known globally for it.
        SetLegacyManager(m_manager.get());
        m_sink = vorx::recordingSinkOf(m_manager.get());
    }
    // Withdraws the global pointer while m_manager still holds the manager; the member is released
    // only after TearDown.
    void TearDown() override { SetLegacyManager(nullptr); }
    std::string text(const vorx::CMessageSink::Message& message, const char* name) {
        vorx::IInterface* object = nullptr;
        if (!message.values || !message.values->GetInterface(name, &object)) {
            return "<none>";
        }
        // The text is copied into a string before Release, since the object may go away with that
        // reference.
        std::string out = static_cast<vorx::IString*>(object)->GetText();
        object->Release();
        return out;
    }

    vorx::Ref<vorx::IManager> m_manager;
    vorx::Ref<vorx::CMessageSink> m_sink;
};

TEST(DriverMessageTable, LevelsAndTextsById) {
    struct Case {
        int32_t id;
        int level;
        const char* text;
    };
    // Includes both ends of the table, -121 and 81. One step beyond them, 82 has level -1 and -122
    // has no text.
    const Case cases[] = {
        {-121, 0, "<First string>"},
        {-102, 1, "A DVD-Video IFO file contained invalid data."},
        {-94, 0, "Drive Error. (KEY: %x_SENSEKEY% ASC:%x_ASC%: ASCQ:%x_ASCQ%)."},
        {-93, 0, "The disc (DT: %_DT%) is lost."},
        {-14, 0, "RemoveTrack: Failed, session %2d_SESSION% is read-only (written to CD)"},
        {-11, 0, "CreateTrack: Failed, session %02d_SESSION% is read-only (written to CD)"},
        {0, 3, "No error"},
        {36, 4, "WriteCD: write_part blocks:%d_BLOCKS% done"},
        {59, 3, "plainmessage"},
        {67, 4, "high frequency plain message"},
        {81, 3, "<Last string>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(driverMessageLevel(c.id), c.level) << c.id;
        EXPECT_STREQ(driverMessageText(c.id), c.text) << c.id;
    }
    EXPECT_EQ(driverMessageLevel(82), -1);
    EXPECT_EQ(driverMessageText(-122), nullptr);
}

TEST_F(DriverMessagesTest, ReportsWithValuesAndSuppression) {
    reportDriverMessage(m_sink.get(), areaWriting, classFailed, -94,
                        {{"%_SENSEKEY%", 5}, {"%_ASC%", 0x24}, {"%_ASCQ%", 0}});
    reportDriverMessage(m_sink.get(), areaTrayOpen, classSucceeded, 10);
    reportDriverText(m_sink.get(), "Writes 3/Tries 4\n");
    auto messages = m_sink->messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].kind, areaWriting);
    EXPECT_EQ(messages[0].level, classFailed);
    // The conversion is part of the placeholder: %x_ASC% prints 0x24 as 24, in hexadecimal without
    // a prefix.
    EXPECT_EQ(formatDriverMessage(driverMessageText(-94), messages[0].values.get()),
              "Drive Error. (KEY: 5 ASC:24: ASCQ:0).");
    EXPECT_FALSE(messages[1].values) << "a message without values passes none";
    EXPECT_EQ(messages[2].id, kPlainMessage);
    EXPECT_EQ(messages[2].kind, areaText);
    EXPECT_EQ(messages[2].level, classTrace);
    EXPECT_EQ(text(messages[2], "MESSAGE"), "Writes 3/Tries 4\n");

    m_sink->clear();
    // The sink filters by message id, so free text disappears as a whole when its id is filtered.
    m_sink->setFiltered(kPlainMessage, true);
    reportDriverText(m_sink.get(), "hidden");
    EXPECT_TRUE(m_sink->messages().empty());
    // Reporting without a sink must simply return; the test passes if this call does.
    reportDriverMessage(nullptr, 0, 0, 1);
}

TEST_F(DriverMessagesTest, PlaceholdersTakeTheirConversions) {
    vorx::Ref<vorx::IProperties> values =
        vorx::Ref<vorx::IProperties>::adopt(m_sink->CreateProperties());
    values->Set("%_SESSION%", 3, 1);
    values->Set("%_DT%", 7, 1);
    values->Set("%_LENGTH%", 0x1A2, 1);
    // Width and fill come from the template: 3 becomes " 3" under %2d and "03" under %02d.
    EXPECT_EQ(formatDriverMessage(driverMessageText(-14), values.get()),
              "RemoveTrack: Failed, session  3 is read-only (written to CD)");
    EXPECT_EQ(formatDriverMessage(driverMessageText(-11), values.get()),
              "CreateTrack: Failed, session 03 is read-only (written to CD)");
    EXPECT_EQ(formatDriverMessage(driverMessageText(-93), values.get()),
              "The disc (DT: 7) is lost.");
    // 0x1A2 under %05X becomes 001A2. A placeholder without a value stays as written, and so does
    // a single percent sign.
    EXPECT_EQ(formatDriverMessage("Length: %05X_LENGTH% %d_MISSING% 100%", values.get()),
              "Length: 001A2 %d_MISSING% 100%");
}

TEST_F(DriverMessagesTest, TraceGoesToTheEngineSinkWithALineEnd) {
    std::vector<std::string> lines;
    // The handler sees lines beside the sink. Setting it returns the former one, which is kept for
    // the end of the test.
    const auto former = setTraceHandler([&](const std::string& line) { lines.push_back(line); });
    traceMessage("CWWrite %d blocks to %d", 32, 1000);
    ASSERT_EQ(lines, (std::vector<std::string>{"CWWrite 32 blocks to 1000\n"}));
    const auto messages = m_sink->messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].id, kHighFrequencyMessage);
    EXPECT_EQ(text(messages[0], "MESSAGE"), "CWWrite 32 blocks to 1000\n");

    m_sink->clear();
    // The filter holds back messages in the sink only; the handler still receives the long line
    // below.
    m_sink->setFiltered(kHighFrequencyMessage, true);
    traceMessage("quiet");
    EXPECT_TRUE(m_sink->messages().empty());
    const std::string longText(3000, 'x');
    traceMessage("%s", longText.c_str());
    // Of the 3000 characters 1022 remain, and the added line end makes 1023.
    EXPECT_EQ(lines.back().size(), 1023u) << "cut at 1022 characters and the line end";
    // Our handler refers to the local vector, so it must not stay installed after the test.
    setTraceHandler(former);
}

}  // namespace
