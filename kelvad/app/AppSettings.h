#pragma once
// The application's user settings: the profile operations over the product key of the
// settings registry (plain sections and per-project-type sections), the settings value store
// over a section, and the small named accessors of the application object.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/ValueStore.h"
#include "vanto/win32/Registry.h"
#include "vanto/win32/RegistryValueStore.h"

// Settings of the current user below the product key ("Software\...\<product>"), one key per
// section; a section text with backslashes nests keys, and a per-type section is the current
// project type's name, a backslash and the section. Section and value names compare without
// regard to case. Every call opens the section's key (creating what is missing) and lets go
// of it before it returns; nothing is cached. Reads give the caller's default for a missing
// value or a failed read, writes answer whether they stored. Nothing raises. Used on the GUI
// thread; the registry keeps concurrent readers and writers consistent.
class CAppSettings {
public:
    // The current project type's name ("Unknown Project" without a project).
    using TypeNameSource = std::function<vanto::String()>;

    // registry null: the process-wide one.
    CAppSettings(const vanto::P<vanto::win32::CRegistry>& registry, const vanto::String& productKey,
                 TypeNameSource typeName);

    const vanto::String& ProductKey() const { return m_productKey; }

    // The section's key below the product key, created with the product key when missing;
    // none when the registry cannot be written.
    std::optional<vanto::win32::RegistryKey> GetSectionKey(const vanto::String& section) const;

    // The stored 4 bytes as a signed integer whatever the stored kind, or the default.
    int32_t GetProfileInt(const vanto::String& section, const vanto::String& name,
                          int32_t defaultValue) const;
    bool WriteProfileInt(const vanto::String& section, const vanto::String& name, int32_t value);
    // The stored text up to its first zero character, or the default.
    vanto::String GetProfileString(const vanto::String& section, const vanto::String& name,
                                   const vanto::String& defaultValue) const;
    bool WriteProfileString(const vanto::String& section, const vanto::String& name,
                            const vanto::String& value);
    // True with a new array of the stored bytes and its length; false with none and 0.
    bool GetProfileBinary(const vanto::String& section, const vanto::String& name,
                          std::unique_ptr<uint8_t[]>& data, uint32_t& length) const;
    bool WriteProfileBinary(const vanto::String& section, const vanto::String& name,
                            const void* data, uint32_t length);
    // The stored 8 bytes (fewer bytes filled up with zeros), or the default.
    int64_t GetProfileInt64(const vanto::String& section, const vanto::String& name,
                            int64_t defaultValue) const;
    bool WriteProfileInt64(const vanto::String& section, const vanto::String& name, int64_t value);

    // A text of the user's section, else of the same section below the product key of the
    // machine (the machine's settings file), else the default; only a text value counts.
    vanto::String GetUserThenMachineString(const vanto::String& section, const vanto::String& name,
                                           const vanto::String& defaultValue) const;

    // The same on the current project type's section "<type name>\<section>".
    vanto::String ProjectSection(const vanto::String& section) const;
    int32_t GetProjectProfileInt(const vanto::String& section, const vanto::String& name,
                                 int32_t defaultValue) const;
    vanto::String GetProjectProfileString(const vanto::String& section, const vanto::String& name,
                                          const vanto::String& defaultValue) const;
    void WriteProjectProfileInt(const vanto::String& section, const vanto::String& name,
                                int32_t value);
    void WriteProjectProfileString(const vanto::String& section, const vanto::String& name,
                                   const vanto::String& value);
    int64_t GetProjectProfileInt64(const vanto::String& section, const vanto::String& name,
                                   int64_t defaultValue) const;
    void WriteProjectProfileInt64(const vanto::String& section, const vanto::String& name,
                                  int64_t value);

    // The address of the settings value store of a section:
    // "registry:HKEY_CURRENT_USER/<product key>[/<section>]", every backslash a slash.
    vanto::String SettingsStoreAddress(const vanto::String& section) const;
    // That store, opened for reading and writing through the value-store manager; raises what
    // the manager raises.
    vanto::P<vanto::IValueStore> OpenSettingsStore(const vanto::String& section) const;

    // Named accessors.
    bool IsMakerSkinMode() const;
    void SetTrayCloseOnVerify(bool close);
    // Whether the disc is ejected after a write: only an EjectCD of exactly 1 ejects, and
    // the after-write shut-down keeps the disc in unless the caller ignores the shut-down or
    // the write went to an image file.
    bool ShouldEjectAfterWrite(bool ignoreShutdown, bool writingToImage,
                               bool shutDownAfterBurn) const;
    void SetEjectAfterWrite(bool eject);
    void SetNotifyAfterShutdown(bool notify);
    void SetOnTheFly(bool onTheFly);
    // The per-type verify setting (the write options' flag is the caller's).
    bool GetVerify() const;
    void SetVerify(bool verify);
    vanto::String GetInitialProjectDirectory() const;
    // The user's desktop folder ending in exactly one "/".
    static vanto::String GetDefaultProjectDirectory();
    void SetInitialProjectDirectory(const vanto::String& folder);
    // InitialDirectory of the per-type section; an empty result falls back to the initial
    // project folder.
    vanto::String GetInitialDirectory(const vanto::String& section,
                                      const vanto::String& defaultValue) const;
    void SetInitialDirectory(const vanto::String& section, const vanto::String& folder);
    void SetShowProblemGuide(bool show);
    // Always true when the new DVD module is not part of the build (featureOn false).
    bool UseOldDVDModule(bool featureOn) const;
    void SetUseOldDVDModule(bool featureOn, bool useOld);

    // The answer of a question with a do-not-ask-again box.
    struct Answer {
        bool yes = false;
        bool dontAskAgain = false;
    };
    // Shows the question text; the caller's dialog.
    using AskFunction = std::function<Answer(const vanto::String& text)>;
    // Remove-entries confirmation n: a remembered yes answers at once; otherwise asks and
    // remembers a yes with the box ticked. A no is never remembered.
    bool ConfirmRemoveEntries(int32_t n, const AskFunction& ask);

private:
    vanto::P<vanto::win32::CRegistry> m_registry;
    vanto::String m_productKey;
    TypeNameSource m_typeName;
};
