#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/URI.h"
#include "vanto/data/Log.h"

namespace common::skin::testing {

// A folder of its own under the temp folder, removed with everything in it at the end.
class CTempFolder {
public:
    CTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-skin-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("no temp folder");
        }
        m_path = pattern;
    }
    ~CTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // Writes the file (folders made as needed) and returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path file = m_path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    // A skin folder with the text as its "skin.xml".
    vanto::P<vanto::IURI> skin(const std::string& name, const std::string& skinXml) const {
        write(name + "/skin.xml", skinXml);
        return uri(name);
    }

    vanto::P<vanto::IURI> uri(const std::string& relative) const {
        return vanto::uriOfNativePath(vanto::String::fromUTF8Bytes((m_path / relative).string()));
    }

private:
    std::filesystem::path m_path;
};

// A "skin.xml" whose root holds the elements.
inline std::string skinXml(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<skin>\n" + elements + "</skin>\n";
}

// Every error record written to the framework's log while it is registered.
class CErrorRecorder : public vanto::CObject, public vanto::ILog {
public:
    void setFormat(const vanto::String&, const vanto::String&) override {}
    void setLogLevel(std::int32_t) override {}
    std::int32_t getLogLevel() override { return vanto::kLogDebug; }
    void log(std::int32_t level, const vanto::String& component, const vanto::String& message,
             std::int64_t) override {
        if (level >= vanto::kLogError) {
            const std::lock_guard lock(m_mutex);
            m_errors.push_back(component.toStdString() + ": " + message.toStdString());
        }
    }
    std::vector<std::string> errors() const {
        const std::lock_guard lock(m_mutex);
        return m_errors;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_errors;
};

// Registers a recorder with the log manager for its lifetime.
class CLogCapture {
public:
    CLogCapture() : m_recorder(vanto::newObject<CErrorRecorder>()) {
        vanto::getLogManager()->addLog(vanto::String(u""), m_recorder);
    }
    ~CLogCapture() { vanto::getLogManager()->removeLog(vanto::String(u""), m_recorder); }
    std::vector<std::string> errors() const { return m_recorder->errors(); }

private:
    vanto::P<CErrorRecorder> m_recorder;
};

}  // namespace common::skin::testing
