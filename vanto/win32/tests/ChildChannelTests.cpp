#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "vanto/win32/ChildChannel.h"

namespace vanto::win32 {
namespace {

using Message = CChildChannel::Message;

std::vector<std::uint8_t> frame(std::uint32_t length, std::uint32_t type, std::uint32_t value) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t word : {length, type, value}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(word >> shift));
        }
    }
    return bytes;
}

// The child's end, as the child would hold it.
int childEnd(CChildChannel& channel) {
    const std::vector<int> ends = channel.getChildDescriptors();
    return ends.size() == 1 ? ends[0] : -1;
}

TEST(ChildChannelTest, MessagesCrossAsLengthPrefixedLittleEndianFrames) {
    const auto channel = newObject<CChildChannel>();
    const int child = childEnd(*channel);
    ASSERT_GE(child, 0);

    ASSERT_TRUE(channel->send({1174, 50}, 0));
    ASSERT_TRUE(channel->send({1175, -2}, 0));
    std::uint8_t received[24];
    ASSERT_EQ(::recv(child, received, sizeof received, MSG_WAITALL), 24);
    std::vector<std::uint8_t> expected = frame(8, 1174, 50);
    const std::vector<std::uint8_t> second = frame(8, 1175, static_cast<std::uint32_t>(-2));
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(std::vector<std::uint8_t>(received, received + 24), expected);

    // An answer that arrives in pieces is put together.
    const std::vector<std::uint8_t> answer = frame(8, 1124, 0x54575047);
    ASSERT_EQ(::send(child, answer.data(), 5, 0), 5);
    Message message;
    EXPECT_FALSE(channel->receive(message, 10));
    ASSERT_EQ(::send(child, answer.data() + 5, 7, 0), 7);
    ASSERT_TRUE(channel->receive(message, 1000));
    EXPECT_EQ(message.type, 1124u);
    EXPECT_EQ(message.value, 0x54575047);
    EXPECT_FALSE(channel->isBroken());
}

TEST(ChildChannelTest, APeerThatNeverReadsNeitherBlocksNorGrowsTheOutbox) {
    const auto channel = newObject<CChildChannel>();
    ASSERT_GE(childEnd(*channel), 0);
    // Far more than the socket buffer holds: every send returns at once, and once the buffer
    // is full the outbox keeps at most its bound before refusing.
    int refused = 0;
    for (int i = 0; i < 200000; ++i) {
        if (!channel->send({1174, i % 101}, 0)) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_FALSE(channel->flush(20));
    EXPECT_FALSE(channel->isBroken());

    // Reading drains the socket, and what waited in the outbox follows on the next flush.
    const int child = childEnd(*channel);
    std::uint8_t buffer[4096];
    while (::recv(child, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
    EXPECT_TRUE(channel->flush(1000));
}

TEST(ChildChannelTest, AClosedPeerOrAMalformedFrameBreaksTheChannel) {
    {
        const auto channel = newObject<CChildChannel>();
        const std::vector<std::uint8_t> bad = frame(4096, 1124, 0);
        ASSERT_EQ(::send(childEnd(*channel), bad.data(), bad.size(), 0),
                  static_cast<ssize_t>(bad.size()));
        Message message;
        EXPECT_FALSE(channel->receive(message, 100));
        EXPECT_TRUE(channel->isBroken());
        EXPECT_FALSE(channel->send({1125, 0}, 0));
    }
    {
        const auto channel = newObject<CChildChannel>();
        ::shutdown(childEnd(*channel), SHUT_RDWR);
        Message message;
        EXPECT_FALSE(channel->receive(message, 1000));
        EXPECT_TRUE(channel->isBroken());
        channel->closeChildEnd();
        EXPECT_TRUE(channel->getChildDescriptors().empty());
    }
}

}  // namespace
}  // namespace vanto::win32
