/*
 * Bundles what the parts of an audio chain share: services such as the memory and log managers, a
 * few switches, plug-in names, and a table of text values per group and URI. The inline setters
 * and getters work straight on the fields, without a lock. Only part of the state is streamed, so
 * a context that reads itself back keeps its own services, attachment and temp suffix.
 */
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kuv2/BaseDirectories.h"
#include "kuv2/Context.h"
#include "kuv2/LogManager.h"
#include "vanto/core/Object.h"

namespace kuv2::audio {

// The audio context of a media chain (see IKUVContext for the contract and the serialised
// form). Options A, B, C and the feature mask are stored, serialised and returned only.
class CKUVContextAudio : public IKUVContextAudio, public vanto::CObject {
public:
    // Creates its own memory manager, directories and log manager, so their getters have an object
    // to return before any setter is called.
    CKUVContextAudio();

    void setMemoryManager(const vanto::P<vanto::IMemoryManager>& manager) override {
        m_memoryManager = manager;
    }
    vanto::P<vanto::IMemoryManager> getMemoryManager() override { return m_memoryManager; }
    void setOptionB(bool value) override { m_optionB = value; }
    bool getOptionB() override { return m_optionB; }
    void setOptionA(bool value) override { m_optionA = value; }
    bool getOptionA() override { return m_optionA; }
    vanto::P<common::IBaseDirectories> getBaseDirectories() override { return m_directories; }
    vanto::P<common::ILogManager> getLogManager() override { return m_logManager; }
    void setLogManager(const vanto::P<common::ILogManager>& logManager) override {
        m_logManager = logManager;
    }
    vanto::String getProperty(std::int32_t group, const vanto::P<vanto::IURI>& uri) override;
    void setProperty(std::int32_t group, const vanto::P<vanto::IURI>& uri,
                     const vanto::String& value) override;
    // Names keep the order in which they were added, and a name added twice is listed twice.
    void addPlugin(const vanto::String& name) override { m_plugins.push_back(name); }
    std::int32_t getPluginCount() override { return static_cast<std::int32_t>(m_plugins.size()); }
    vanto::String getPlugin(std::int32_t index) override {
        // at() checks the range: an index past the end raises std::out_of_range, and so does -1,
        // which the cast turns into a huge value.
        return m_plugins.at(static_cast<std::size_t>(index));
    }
    void clearPlugins() override { m_plugins.clear(); }
    void setTempSuffix(const vanto::String& suffix) override { m_tempSuffix = suffix; }
    vanto::String getTempSuffix() override { return m_tempSuffix; }
    vanto::String getExtensionWithoutTempSuffix(const vanto::P<vanto::IURI>& uri) override;
    bool hasFeatures(std::int32_t bits) override;
    void setFeatureMask(std::int64_t mask) override { m_featureMask = mask; }
    std::int64_t getFeatureMask() override { return m_featureMask; }
    vanto::P<vanto::IBase> getAttachment() override { return m_attachment; }
    void setAttachment(const vanto::P<vanto::IBase>& attachment) override {
        m_attachment = attachment;
    }
    bool getOptionC() override { return m_optionC; }
    void setOptionC(bool value) override { m_optionC = value; }

    // The plug-in names and the groups of the table are counted in 16 bits: a context with more
    // raises CKUVError rather than writing a form that reads back wrong.
    void serialize(vanto::IDataOutStream& out) const override;
    bool deserialize(vanto::IDataInStream& in) override;

private:
    static vanto::String keyOf(const vanto::P<vanto::IURI>& uri);

    vanto::P<vanto::IMemoryManager> m_memoryManager;
    vanto::P<common::IBaseDirectories> m_directories;
    vanto::P<common::ILogManager> m_logManager;
    // Group number, then URI key, then value. Both levels are sorted, so equal tables are written
    // in the same order however they were filled.
    std::map<std::int32_t, std::map<vanto::String, vanto::String>> m_properties;
    std::vector<vanto::String> m_plugins;
    vanto::P<vanto::IBase> m_attachment;
    bool m_optionA = true;
    bool m_optionB = false;
    std::int64_t m_featureMask = 0;
    bool m_optionC = false;
    // Compared with the end of an extension; while it is empty, extensions are returned whole.
    vanto::String m_tempSuffix;
};

}  // namespace kuv2::audio
