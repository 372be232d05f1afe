#pragma once
// Locators of the engine: where the bytes of a file come from ("file://" and "embobj:"
// texts), the file sources made from them and the manager's service that makes both.

#include <cstdint>
#include <string>

#include "vorx/Manager.h"
#include "vorx/Populate.h"
#include "vorx/engine/EmbeddedVolumes.h"
#include "vorx/engine/SharedCount.h"

namespace vorx::engine {

// A locator text (interface 31). Answers its text; sizes "file://" files from the file
// system and "embobj:" files from their embedded file system (any other text through the
// creator given to GetSize). Immutable; interlocked count.
class CLocator final : public CThreadSafeInterface_Impl<IReadStreamLocator, kIdReadStreamLocator> {
public:
    // One reference for the caller; embedded (may be none) is kept with a reference.
    static CLocator* create(std::string text, CEmbeddedVolumes* embedded);

    IString* GetSourceText() override;
    uint64_t GetSize(IReadStreamCreator* creator) override;
    const std::string& text() const { return m_text; }

private:
    CLocator(std::string text, CEmbeddedVolumes* embedded)
        : m_text(std::move(text)), m_embedded(Ref<CEmbeddedVolumes>::share(embedded)) {}
    ~CLocator() override = default;
    const std::string m_text;
    const Ref<CEmbeddedVolumes> m_embedded;
};

// The manager's locators and file sources (interfaces 20340 and 47): "file://" texts of local
// files and folders and "embobj:" texts of files in embedded file systems. A file source is a
// read stream that also answers its locator (31). Any thread. Raises nothing.
class CLocatorService final : public ILocatorService,
                              public IReadStreamCreator,
                              private CSharedCount {
public:
    // One reference for the caller; embedded is kept with a reference.
    static CLocatorService* create(CEmbeddedVolumes* embedded);

    int32_t AddRef() override { return addRef(); }
    int32_t Release() override { return release(); }
    bool QueryInterface(int32_t id, void** out) override;

    IReadStreamLocator* CreateLocator(IString* text, IReadStreamLocator* parent, int32_t rooted,
                                      int32_t reserved1, int32_t reserved2) override;
    IReadStream* CreateFileSource(IReadStreamLocator* locator, int32_t option) override;
    IReadStream* CreateReadStream(IString* text, int32_t option) override;

    // The file source of a locator text; none when it names nothing readable.
    IReadStream* openText(const std::string& text);
    // The locator of a text as it stands (a "file://" or "embobj:" text), none for others.
    CLocator* locatorOf(const std::string& text);

private:
    explicit CLocatorService(CEmbeddedVolumes* embedded)
        : m_embedded(Ref<CEmbeddedVolumes>::share(embedded)) {}
    ~CLocatorService() override = default;
    const Ref<CEmbeddedVolumes> m_embedded;
};

// Translates populated texts into the service's locators (interface 20343): what the manager
// hands to the directory populator.
class CLocatorTranslator final
    : public CThreadSafeInterface_Impl<ILocatorTranslator, kIdLocatorTranslator> {
public:
    explicit CLocatorTranslator(CLocatorService* service)
        : m_service(Ref<CLocatorService>::share(service)) {}
    IReadStreamLocator* Translate(IString* text) override {
        return m_service->CreateLocator(text, nullptr, 1, 0, 0);
    }

private:
    ~CLocatorTranslator() override = default;
    const Ref<CLocatorService> m_service;
};

// The narrow (UTF-8) text of an engine text, "" for none.
std::string narrowTextOf(IString* text);

}  // namespace vorx::engine
