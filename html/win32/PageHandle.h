#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "html/win32/PageChannel.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace html::win32 {

// A value as the page runtime hands it over: a primitive, an object of the page held by the
// runtime under a number, or a list.
struct SPageValue {
    enum class Kind { Undefined, Null, Boolean, Number, Text, Object, List };
    Kind kind = Kind::Undefined;
    bool boolean = false;
    double number = 0;
    vanto::String text;
    // Objects: the runtime's number and the document it lives in; what kind of object it is.
    std::int64_t handle = 0;
    std::string document;
    bool function = false;
    vanto::String tagName;  // elements only
    bool mouseEvent = false;
    bool event = false;
    std::vector<SPageValue> items;
};

class CPageHandle;

// An argument of a request: a primitive or a page object.
struct SPageArgument {
    static SPageArgument undefinedValue();
    static SPageArgument null();
    static SPageArgument boolean(bool value);
    static SPageArgument number(double value);
    static SPageArgument text(const vanto::String& value);
    static SPageArgument object(const CPageHandle& handle);
    // A program object the channel keeps under the number, as the page's proxy of it.
    static SPageArgument program(std::int64_t number, bool function);
    std::string json;
};

// One object of one document of the page, reached through the channel. Every operation asks
// the page; a handle of an earlier document, a closed page or a failing script give no result.
class CPageHandle {
public:
    CPageHandle() = default;
    CPageHandle(const vanto::P<IPageChannel>& channel, std::string document, std::int64_t id)
        : m_channel(channel), m_document(std::move(document)), m_id(id) {}

    // The current document of the page (its window with window = true).
    static std::optional<CPageHandle> current(const vanto::P<IPageChannel>& channel,
                                              bool window = false);

    bool isValid() const { return m_channel && m_id > 0; }
    const vanto::P<IPageChannel>& getChannel() const { return m_channel; }
    const std::string& getDocument() const { return m_document; }
    std::int64_t getId() const { return m_id; }
    // A handle of the same page on an object of a result.
    CPageHandle handleOf(const SPageValue& value) const;

    // The runtime's operation on this object.
    std::optional<SPageValue> request(const char* operation,
                                      const std::vector<SPageArgument>& arguments = {}) const;
    std::optional<SPageValue> get(const char* property) const;
    bool set(const char* property, const SPageArgument& value) const;
    // Calls the object's method.
    std::optional<SPageValue> call(const char* method,
                                   const std::vector<SPageArgument>& arguments = {}) const;
    // Property texts and numbers: the default when the page gives no such value.
    vanto::String getText(const char* property, const vanto::String& fallback) const;
    std::optional<double> getNumber(const char* property) const;
    std::optional<bool> getBoolean(const char* property) const;

private:
    vanto::P<IPageChannel> m_channel;
    std::string m_document;
    std::int64_t m_id = 0;
};

// A page's use of a program object handed to it: a call of one of its functions (or of the
// object itself, member empty) whose Promise waits for the answer, a put or a delete.
struct SProgramCall {
    enum class Kind { Call, Put, Remove };
    Kind kind = Kind::Call;
    std::int64_t call = 0;
    std::int64_t object = 0;
    std::string document;
    vanto::String member;
    std::vector<SPageValue> arguments;
};

// The script that defines the page runtime when the document has none yet.
const std::string& pageRuntimeScript();
// An event message of the page runtime: the listener's number and the event; empty for any
// other message.
std::optional<std::pair<std::int64_t, SPageValue>> decodePageMessage(const std::string& message);
// A program call message of the page runtime; empty for any other message.
std::optional<SProgramCall> decodeProgramCall(const std::string& message);
// Settles the Promise of the page's call in the document with the value, or rejects it with an
// Error of the message (ok false, value a text).
void settleProgramCall(const vanto::P<IPageChannel>& channel, const SProgramCall& call, bool ok,
                       const SPageArgument& value);

}  // namespace html::win32
