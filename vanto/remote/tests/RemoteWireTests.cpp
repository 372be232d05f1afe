#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RemoteSupport.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/DataStream.h"
#include "vanto/data/MemoryIOStream.h"
#include "vanto/remote/RemoteException.h"
#include "vanto/remote/RemoteStreamClient.h"

namespace vanto {
namespace {

using namespace remotetest;

// An endpoint whose input is prepared bytes and whose output is collected.
struct BufferEndpoint {
    P<CBufferedIOStream> in;
    P<CBufferedIOStream> out = newObject<CBufferedIOStream>();
    P<CRemoteStreamClient> endpoint;

    explicit BufferEndpoint(const std::string& incoming = std::string())
        : in(bufferWith(incoming)) {
        endpoint = newObject<CRemoteStreamClient>(P<IInStream>(in), P<IOutStream>(out));
    }
};

TEST(RemoteWire, AVoidCallGoesOutAsItsKindNameAndParameters) {
    BufferEndpoint wire;
    CRemoteVoid setAudioStream(String("setAudioStream"));
    setAudioStream.addParameter(newObject<CRemoteVarInteger>(String("nAudioIndex"), 1).get());
    wire.endpoint->call(setAudioStream);
    const std::string bytes = drain(*wire.out);
    ASSERT_EQ(bytes.size(), 45u);
    EXPECT_EQ(bytes, wireString("void") + wireString("setAudioStream") + wireString("nAudioIndex") +
                         wireInt32(1));
}

// A parameter of each kind as it goes out after the kind and the name of the call.
class CRecord {
public:
    std::int32_t x = 0x01020304;
    double y = 0.5;
};

TEST(RemoteWire, ParameterKindsHaveTheirEncodings) {
    struct Case {
        const char* what;
        P<CRemoteVar> var;
        std::string bytes;
    };
    const CRecord record;
    std::string recordBytes(sizeof(CRecord), '\0');
    std::memcpy(recordBytes.data(), &record, sizeof(CRecord));
    double half = 0.5;
    std::string halfBytes(8, '\0');
    std::memcpy(halfBytes.data(), &half, 8);
    const Case cases[] = {
        {"bool", newObject<CRemoteVarBool>(String("b"), true), wireString("b") + "\x01"},
        {"int64", newObject<CRemoteVarInteger64>(String("l"), -2),
         wireString("l") + std::string("\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8)},
        {"double", newObject<CRemoteVarDouble>(String("d"), 0.5), wireString("d") + halfBytes},
        {"empty string", newObject<CRemoteVarString>(String("s"), String("")),
         wireString("s") + std::string(4, '\0')},
        {"string", newObject<CRemoteVarString>(String("s"), String::fromUTF8Bytes("h\xC3\xA9")),
         wireString("s") + wireString("h\xC3\xA9")},
        {"absent object", newObject<CRemoteVarObject>(String("o"), nullptr),
         wireString("o") + "\x01"},
        {"absent URI", newObject<CRemoteVarURI>(String("u"), nullptr), "\x01"},
        {"URI", newObject<CRemoteVarURI>(String("u"), newObject<CURI>(String("file:///a")).get()),
         std::string("\x00", 1) + wireString("file:///a")},
        {"record", newObject<CRemoteVarStruct<CRecord>>(String("r"), record),
         wireInt32(sizeof(CRecord)) + recordBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BufferEndpoint wire;
        CRemoteVoid proc(String("p"));
        proc.addParameter(c.var.get());
        wire.endpoint->call(proc);
        EXPECT_EQ(drain(*wire.out), wireString("void") + wireString("p") + c.bytes);
    }
}

TEST(RemoteWire, FunctionRepliesFillTheResultsOrRaise) {
    struct Case {
        const char* what;
        std::string reply;
        const char* error;  // null: the call succeeds
        bool broken;
    };
    const Case cases[] = {
        {"return", wireString("return") + wireString("sum") + wireInt32(42), nullptr, false},
        {"notfound", wireString("notfound"), "Remote Procedure not found on host: add", false},
        {"error first", wireString("Error: no codec"), "Error: no codec", false},
        {"error later", wireString("open failed. Error: disk"), "open failed. Error: disk", false},
        {"other word", wireString("Return"), "Unexpected return received: Return", true},
        {"result of another name", wireString("return") + wireString("total") + wireInt32(1),
         "Parameter not expected", true},
        {"reply cut short", wireString("return") + wireString("sum"), nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BufferEndpoint wire(c.reply);
        CAddFunction add;
        if (c.error == nullptr && !c.broken) {
            EXPECT_EQ(wire.endpoint->callInteger(add), 42);
        } else {
            try {
                wire.endpoint->call(add);
                ADD_FAILURE() << "no error";
            } catch (const CRemoteException& error) {
                ASSERT_NE(c.error, nullptr) << error.getMessage().toStdString();
                EXPECT_EQ(error.getMessage().toStdString(), c.error);
            } catch (const CException& error) {
                EXPECT_EQ(c.error, nullptr) << error.getMessage().toStdString();
            }
        }
        EXPECT_EQ(wire.endpoint->isBroken(), c.broken);
        if (c.broken) {
            EXPECT_THROW(wire.endpoint->call(add), CRemoteException);
        }
    }
}

TEST(RemoteWire, TypedCallsCheckTheKindOfTheFirstResult) {
    BufferEndpoint wire(wireString("return") + wireString("sum") + wireInt32(3));
    CAddFunction add;
    EXPECT_THROW(wire.endpoint->callString(add), CCastError);
    CRemoteFunction noResults(String("f"));
    BufferEndpoint empty(wireString("return"));
    empty.endpoint->call(noResults);  // reads nothing after the reply word
    EXPECT_FALSE(empty.endpoint->isBroken());
    EXPECT_THROW(empty.endpoint->callBool(noResults), CException);
}

TEST(RemoteWire, RecordOfAnotherSizeFailsBeforeAnyRecordByte) {
    const std::string record(sizeof(CRecord) + 1, 'x');
    BufferEndpoint wire(wireString("return") + wireInt32(sizeof(CRecord) + 1) + record);
    CRemoteFunction get(String("get"));
    get.addResult(newObject<CRemoteVarStruct<CRecord>>(String("r"), CRecord()).get());
    try {
        wire.endpoint->call(get);
        ADD_FAILURE() << "no error";
    } catch (const CRemoteException& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "CRemoveVarStruct: size of struct is different");
    }
    EXPECT_EQ(wire.in->getSize(), static_cast<std::int64_t>(record.size()));
}

// An object that reads itself as one integer.
class CNumber : public CObject, public ISerializable {
public:
    std::int32_t value = 0;
    void serialize(IDataOutStream& out) const override { out.writeInt32(value); }
    bool deserialize(IDataInStream& in) override {
        value = in.readInt32();
        return true;
    }
};

TEST(RemoteWire, ObjectResultsReadIntoTheTargetAndReportBadMarkers) {
    BufferEndpoint good(wireString("return") + wireString("o") + std::string(1, '\0') +
                        wireInt32(77) + wireInt32(123456));
    CRemoteFunction get(String("get"));
    get.addResult(newObject<CRemoteVarObject>(String("o"), nullptr).get());
    const auto target = newObject<CNumber>();
    const P<ISerializable> result = good.endpoint->callObject(get, target.get());
    EXPECT_EQ(result.get(), static_cast<ISerializable*>(target.get()));
    EXPECT_EQ(target->value, 77);

    BufferEndpoint bad(wireString("return") + wireString("o") + std::string(1, '\0') +
                       wireInt32(77) + wireInt32(654321));
    CRemoteFunction again(String("get"));
    again.addResult(newObject<CRemoteVarObject>(String("o"), newObject<CNumber>().get()).get());
    try {
        bad.endpoint->call(again);
        ADD_FAILURE() << "no error";
    } catch (const CRemoteException& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Error reading o:Error in object serialization.. write/read differ?");
    }
}

TEST(RemoteServe, ServesFunctionsAndIgnoresUnknownKinds) {
    BufferEndpoint wire(wireString("function") + wireString("add") + wireString("a") +
                        wireInt32(2) + wireString("b") + wireInt32(40));
    const auto add = newObject<CAddFunction>();
    wire.endpoint->addProcedure(add.get());
    EXPECT_TRUE(wire.endpoint->processRequest());
    EXPECT_EQ(drain(*wire.out), wireString("return") + wireString("sum") + wireInt32(42));

    // All protocol words are compared exactly.
    BufferEndpoint upper(wireString("VOID") + wireString("add"));
    upper.endpoint->addProcedure(add.get());
    EXPECT_FALSE(upper.endpoint->processRequest());
    EXPECT_EQ(drain(*upper.out), "");
    EXPECT_EQ(add->calls, 1);
}

TEST(RemoteServe, AnUnknownCallBreaksTheConnectionWithAnError) {
    // The parameters that follow an unknown void call cannot be skipped: reading on would
    // take them for the next request.
    BufferEndpoint wire(wireString("void") + wireString("missing") + wireString("void") +
                        wireString("add"));
    const auto add = newObject<CAddFunction>();
    wire.endpoint->addProcedure(add.get());
    try {
        wire.endpoint->processRequest();
        ADD_FAILURE() << "no error";
    } catch (const CRemoteException& error) {
        EXPECT_EQ(error.getMessage().toStdString(), "Remote Procedure not found on this computer");
    }
    EXPECT_TRUE(wire.endpoint->isBroken());
    EXPECT_TRUE(wire.in->isClosed());
    EXPECT_THROW(wire.endpoint->processRequest(), CRemoteException);
    EXPECT_EQ(add->calls, 0);

    BufferEndpoint function(wireString("function") + wireString("missing") + wireString("x") +
                            wireInt32(1));
    EXPECT_FALSE(function.endpoint->processRequest());
    EXPECT_EQ(drain(*function.out), wireString("notfound"));
    EXPECT_TRUE(function.endpoint->isBroken());
}

TEST(RemoteServe, PeerLengthsAreBoundedBeforeAllocation) {
    // Over a stream of unknown length only the limit applies.
    BufferEndpoint huge(wireInt32(static_cast<std::int32_t>(kMaxRemoteStringBytes + 1)));
    EXPECT_THROW(huge.endpoint->processRequest(), CRemoteException);
    EXPECT_TRUE(huge.endpoint->isBroken());

    // A stream that knows its size refuses a count beyond what follows.
    const std::string bytes = wireString("void") + wireInt32(1000) + "abc";
    const auto memory = newObject<CMemoryIOStream>();
    memory->write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    memory->seek(0);
    const auto out = newObject<CBufferedIOStream>();
    const auto endpoint = newObject<CRemoteStreamClient>(P<IInStream>(memory), P<IOutStream>(out));
    try {
        endpoint->processRequest();
        ADD_FAILURE() << "no error";
    } catch (const CRemoteException& error) {
        EXPECT_NE(error.getMessage().toStdString().find("longer than the data"), std::string::npos);
    }
}

TEST(RemoteServe, WorkerNeedsAPipe) {
    BufferEndpoint wire;
    try {
        wire.endpoint->startWorker(10);
        ADD_FAILURE() << "no error";
    } catch (const CRemoteException& error) {
        EXPECT_EQ(error.getMessage().toStdString(),
                  "Work in Thread only possible with named Pipe Streams");
    }
}

}  // namespace
}  // namespace vanto
