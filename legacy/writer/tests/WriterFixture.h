#pragma once
// A fake drive opened through the drive layer, with a writer context whose messages are
// recorded.

#include <string>
#include <vector>

#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/scsi/tests/DriveFixture.h"
#include "legacy/writer/DriverContext.h"
#include "vorx/Component.h"
#include "vorx/Properties.h"
#include "vorx/Text.h"

class WriterFixture : public DriveFixture {
protected:
    void SetUp() override {
        DriveFixture::SetUp();
        m_engine = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
        m_sink = vorx::recordingSinkOf(m_engine.get());
        m_ctx.sink = m_sink.get();
    }
    // Opens the fake drive with the disc; the context's writer and reader are the device.
    void open(const platform::scsi::fake::FakeDisc& disc) {
        const int16_t host = attach("TARNWELL", "FAKE WRITER", disc);
        m_device.setModelOverride([](const std::string&) { return std::nullopt; });
        ASSERT_TRUE(m_device.Open(host, 0));
        settle();
        m_ctx.writer = &m_device;
        m_ctx.reader = &m_device;
        m_sink->clear();
    }
    // The "MESSAGE" texts the context posted, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& message : m_sink->messages()) {
            out.push_back(value(message, "MESSAGE"));
        }
        return out;
    }
    static std::string value(const vorx::CMessageSink::Message& message, const char* name) {
        vorx::IInterface* object = nullptr;
        if (!message.values || !message.values->GetInterface(name, &object)) {
            return "<none>";
        }
        std::string out = static_cast<vorx::IString*>(object)->GetText();
        object->Release();
        return out;
    }
    int calls(uint8_t opcode) const { return m_fake.callCount(opcode); }

    vorx::Ref<vorx::IManager> m_engine;
    vorx::Ref<vorx::CMessageSink> m_sink;
    ScsiBaseDevice m_device{m_manager};
    DriverContext m_ctx;
};
