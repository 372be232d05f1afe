#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/MemoryBlock.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/data/ObservableOutStream.h"

namespace vanto {
namespace {

// Writes down each call into a shared log and answers false at its call numbered refuseAt
// (0: never).
class CLoggingListener : public CObject, public IOutStreamListener {
public:
    CLoggingListener(std::string name, std::vector<std::string>& log, int refuseAt = 0)
        : m_name(std::move(name)), m_log(log), m_refuseAt(refuseAt) {}

    bool onBytes(std::int32_t count) override {
        m_log.push_back(m_name + ":" + std::to_string(count));
        return ++calls != m_refuseAt;
    }
    int calls = 0;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    int m_refuseAt;
};

std::string textOf(CMemoryIOStream& stream) {
    const P<IMemoryBlock> block = stream.getMemoryBlock();
    const std::uint8_t* data = block->getData();
    return data ? std::string(reinterpret_cast<const char*>(data),
                              static_cast<std::size_t>(block->getSize()))
                : std::string();
}

P<CMemoryIOStream> sourceOf(const std::string& text) {
    return newObject<CMemoryIOStream>(
        newObject<CMemoryBlock>(static_cast<std::int32_t>(text.size()), text.data()));
}

TEST(ObservableOutStream, WritesTellEveryListenerInTheOrderAdded) {
    std::vector<std::string> log;
    const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    const P<CObservableOutStream> stream = newObject<CObservableOutStream>(target);
    const P<CLoggingListener> first = newObject<CLoggingListener>("first", log, 1);
    CLoggingListener second("second", log);
    second.addRef();  // lives on the stack; the frail entry holds no reference
    const P<CLoggingListener> third = newObject<CLoggingListener>("third", log);
    stream->addListener(first);
    stream->addFrailListener(&second);
    stream->addListener(third);

    stream->write("abc", 3);  // the refusal of the first does not stop a plain write
    EXPECT_EQ(stream->writeCounted("de", 2), 2);
    stream->removeListener(&second);
    stream->removeListener(third.get());
    stream->write("f", 1);
    stream->flush();

    EXPECT_EQ(log, (std::vector<std::string>{"first:3", "second:3", "third:3", "first:2",
                                             "second:2", "third:2", "first:1"}));
    EXPECT_EQ(textOf(*target), "abcdef");
    EXPECT_EQ(stream->getPosition(), 6);
    EXPECT_EQ(stream->getSize(), 6);
    EXPECT_FALSE(stream->getURI());
    stream->close();
    EXPECT_TRUE(target->isClosed());
    EXPECT_TRUE(stream->isClosed());
    EXPECT_THROW(stream->addListener(nullptr), CInvalidArgError);
    EXPECT_THROW(newObject<CObservableOutStream>(nullptr), CInvalidArgError);
}

TEST(ObservableOutStream, CopyStopsAtTheFirstRefusal) {
    struct SCase {
        const char* what;
        int firstRefusesAt;   // 0: never; -1: no listeners at all
        int secondRefusesAt;  // 0: never
        std::string written;
        std::vector<std::string> log;
    };
    const std::vector<SCase> cases = {
        {"no listeners", -1, 0, "abcdefghij", {}},
        {"all agree",
         0,
         0,
         "abcdefghij",
         {"first:4", "second:4", "first:4", "second:4", "first:2", "second:2"}},
        {"the first refuses the second chunk", 2, 0, "abcd", {"first:4", "second:4", "first:4"}},
        {"the second refuses the first chunk", 0, 1, "", {"first:4", "second:4"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> log;
        const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
        const P<CObservableOutStream> stream = newObject<CObservableOutStream>(target);
        if (c.firstRefusesAt >= 0) {
            stream->addListener(newObject<CLoggingListener>("first", log, c.firstRefusesAt));
            stream->addListener(newObject<CLoggingListener>("second", log, c.secondRefusesAt));
        }
        const P<CMemoryIOStream> source = sourceOf("abcdefghij");
        stream->copyFrom(source, nullptr, 4);
        EXPECT_EQ(textOf(*target), c.written);
        EXPECT_EQ(log, c.log);
    }
}

TEST(ObservableOutStream, CopyThroughTheCallersBuffer) {
    const P<CMemoryIOStream> target = newObject<CMemoryIOStream>();
    const P<CObservableOutStream> stream = newObject<CObservableOutStream>(target);
    char buffer[3];
    stream->copyFrom(sourceOf("through"), buffer, sizeof buffer);
    EXPECT_EQ(textOf(*target), "through");
    EXPECT_EQ(std::string(buffer, 1), "h");  // the last chunk passed through it
    EXPECT_THROW(stream->copyFrom(sourceOf("x"), nullptr, 0), CInvalidArgError);
    EXPECT_THROW(stream->copyFrom(nullptr, nullptr, 4), CInvalidArgError);
}

}  // namespace
}  // namespace vanto
