#pragma once
// What the portal tests share: a portal error as "code title: message", and a listener that
// notes the progress reports it hears and answers as told.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "portal/Portal.h"
#include "portal/PortalException.h"
#include "vanto/core/Object.h"

namespace portal_test {

inline std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const portal::CPortalException& error) {
        return std::to_string(error.getCode()) + " " + error.getTitle().toStdString() + ": " +
               error.getMessage().toStdString();
    } catch (const vanto::CException& error) {
        return error.getMessage().toStdString();
    }
    return "no error";
}

// A file of the size with bytes that repeat only after 251 (no text in it by chance).
inline void writeTestFile(const std::filesystem::path& path, std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7919u) % 251u);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
}

class CRecordingListener : public vanto::CObject, public portal::IPortalListener {
public:
    explicit CRecordingListener(bool answer = true) : m_answer(answer) {}
    bool onProgress(portal::ICallbackData& data) override {
        ++calls;
        if (data.getKind() == portal::ICallbackData::kUpload) {
            ++uploadCalls;
            uploaded = std::max(uploaded, data.getDone());
            uploadName = data.getName();
        }
        return m_answer;
    }
    int calls = 0;
    int uploadCalls = 0;
    std::int64_t uploaded = 0;
    vanto::String uploadName{vanto::null};

private:
    bool m_answer;
};

}  // namespace portal_test
