#pragma once
// A fake drive opened through one of the writer's drivers: the context createDevice makes,
// its medium drivers, and the messages the context posted.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/engine/PropertyBag.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/scsi/tests/DriveFixture.h"
#include "legacy/writer/BusConfiguration.h"
#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/DriverMessages.h"
#include "vorx/Component.h"
#include "vorx/Text.h"

class ContextFixture : public DriveFixture {
protected:
    // The generic MMC recorder class.
    static constexpr float kMmcRecorder = 21;

    void SetUp() override {
        DriveFixture::SetUp();
        m_engine = vorx::Ref<vorx::IManager>::adopt(vorx::createManager());
        m_sink = vorx::recordingSinkOf(m_engine.get());
    }
    void TearDown() override {
        m_ctx.reset();
        resetLegacyDriveLayer();
        DriveFixture::TearDown();
    }
    // Opens the fake drive holding the disc through the driver; the disc's unit attention is
    // taken, the trace and the messages are empty.
    DeviceContext& open(const platform::scsi::fake::FakeDisc& disc,
                        const DriverDescriptor& driver = kMmcDvdDriver,
                        float model = kMmcRecorder) {
        const int16_t host = attach("TARNWELL", "FAKE WRITER", disc);
        settle();
        resetLegacyDriveLayer();
        auto bag = vorx::Ref<vorx::IProperties>::adopt(CreatePropertyBag());
        bag->SetFloat("Device", model);
        m_ctx = createDevice(driver, host, 0, m_engine.get(), bag.get());
        EXPECT_TRUE(m_ctx);
        m_fake.clearTrace();
        m_sink->clear();
        return *m_ctx;
    }
    MediumDriver& medium(int index) { return m_ctx->media[static_cast<size_t>(index)]; }

    // The ids of the messages posted, in order.
    std::vector<int32_t> ids() const {
        std::vector<int32_t> out;
        for (const auto& message : m_sink->messages()) {
            out.push_back(message.id);
        }
        return out;
    }
    // The "MESSAGE" texts posted, in order.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& message : m_sink->messages()) {
            const std::string text = value(message, "MESSAGE");
            if (text != "<none>") {
                out.push_back(text);
            }
        }
        return out;
    }
    bool posted(const std::string& part) const {
        for (const auto& text : texts()) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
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
    static int32_t number(const vorx::CMessageSink::Message& message, const char* name) {
        int32_t out = -1;
        uint32_t unsignedValue = 0;
        if (message.values && !message.values->GetInt32(name, &out) &&
            message.values->GetUInt32(name, &unsignedValue)) {
            out = static_cast<int32_t>(unsignedValue);
        }
        return out;
    }
    int calls(uint8_t opcode) const { return m_fake.callCount(opcode); }

    vorx::Ref<vorx::IManager> m_engine;
    vorx::Ref<vorx::CMessageSink> m_sink;
    std::unique_ptr<DeviceContext> m_ctx;
};
