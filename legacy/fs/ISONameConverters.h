#pragma once
// The naming rules of the ISO 9660, Joliet and UDF directory trees: ISO level 1 (8.3 names),
// level 2 (31 characters), Romeo (long upper-case names), Joliet (UCS-2, optionally with a
// restricted character set), UDF (the Joliet machinery with 127-character limits) and the null
// rule. A converter keeps the identifiers it gives out unique by putting a counter into
// placeholder places of a name that is already taken.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "legacy/fs/ISOFilesystem.h"
#include "vorx/Interface.h"
#include "vorx/Manager.h"
#include "vorx/NameConverter.h"
#include "vorx/Text.h"

// ISO 9660 level 1: 8.3 names of d-characters with the version suffix ";1".
class CISOFilesystem::CISOLevel1NameConverter
    : public vorx::CInterface_Impl<vorx::INameConverter, vorx::kIdNameConverter, vorx::IInterface> {
public:
    // The character that marks a place for a digit of the uniqueness counter.
    static constexpr char kPlaceholder = 1;

    explicit CISOLevel1NameConverter(vorx::IManager* engine);

    int32_t GetNameLength(const void* key, vorx::IString* name, int32_t kind) override;
    bool WriteName(const void* key, void* buffer, vorx::IString* name, int32_t kind) override;
    vorx::IString* GetNameString(const void* key, vorx::IString* name, int32_t kind) override;

    ~CISOLevel1NameConverter() override;

    // As GetNameString, without the version suffix of a file identifier.
    virtual vorx::IString* GetNameStringWithoutVersion(const void* key, vorx::IString* name,
                                                       int32_t kind);
    // Takes name (with the version suffix when the rule adds one) out of the free identifiers.
    virtual void ReserveName(vorx::IString* name);
    // Gives key its name as it stands when the rule keeps it unchanged (only the version suffix
    // or the bare dot of the rule added) and no earlier name took it. A directory claims these
    // names of its children first, so that a name the rule must change takes the counter and
    // never pushes a valid name aside. True when the name was claimed.
    virtual bool ClaimUnchangedName(const void* key, vorx::IString* name, int32_t kind);
    // Makes, caches and reserves the identifier of key; false when none can be made.
    virtual bool MakeUniqueName(const void* key, const std::string& name, std::string& out,
                                int32_t kind);
    // Raises counter until candidate with it gives a free identifier; false when the
    // candidate has too few placeholders for the counter.
    virtual bool FindFreeCounter(const std::string& candidate, uint64_t& counter);
    // Puts the digits of counter into the placeholders of candidate.
    virtual bool ApplyCounter(const std::string& candidate, uint64_t counter, std::string& out);
    virtual std::string MakeFileName(const std::string& name);
    virtual std::string MakeDirectoryName(const std::string& name);
    virtual std::string MakeLabel(const std::string& name);
    // Each adds one placeholder; false when the candidate holds nothing but placeholders.
    virtual bool AddFilePlaceholder(std::string& candidate);
    virtual bool AddDirectoryPlaceholder(std::string& candidate);
    virtual bool AddLabelPlaceholder(std::string& candidate);
    virtual void MapCharacters(std::string& candidate, int32_t kind);
    virtual char MapCharacter(char c);

    bool addVersion() const { return addVersion_; }
    int32_t maxBaseLength() const { return maxBaseLength_; }
    int32_t maxFileLength() const { return maxFileLength_; }
    int32_t maxDirectoryLength() const { return maxDirectoryLength_; }
    int32_t maxLabelLength() const { return maxLabelLength_; }
    int32_t maxExtensionLength() const { return maxExtensionLength_; }
    bool dotsInDirectories() const { return dotsInDirectories_; }

protected:
    struct Limits {
        bool addVersion;
        bool dotsInDirectories;
        int32_t maxBase;
        int32_t maxFile;
        int32_t maxDirectory;
        int32_t maxLabel;
        int32_t maxExtension;
    };
    CISOLevel1NameConverter(vorx::IManager* engine, const Limits& limits);

    // Turns the name's narrow text into an identifier through the cache.
    const std::string* identifierFor(const void* key, vorx::IString* name, int32_t kind);

    bool addVersion_;
    bool dotsInDirectories_;
    int32_t maxBaseLength_;
    int32_t maxFileLength_;
    int32_t maxDirectoryLength_;
    int32_t maxLabelLength_;
    int32_t maxExtensionLength_;
    vorx::Ref<vorx::IManager> engine_;
    std::map<const void*, std::string> nameCache_;
    std::set<std::string> usedNames_;
    // For each mapped candidate, the candidate with its placeholders and the counter at which
    // its last identifier was found: every identifier passed on the way there is still taken,
    // so the next search for the same candidate resumes there.
    std::map<std::string, std::pair<std::string, uint64_t>> resume_;
};

// ISO 9660 level 2: names of up to 31 d-characters with ";1".
class CISOFilesystem::CISOLevel2NameConverter : public CISOFilesystem::CISOLevel1NameConverter {
public:
    explicit CISOLevel2NameConverter(vorx::IManager* engine);
    std::string MakeFileName(const std::string& name) override;

protected:
    CISOLevel2NameConverter(vorx::IManager* engine, const Limits& limits);
};

// Long upper-case names of up to 128 characters without version suffix.
class CISOFilesystem::CISORomeoNameConverter : public CISOFilesystem::CISOLevel2NameConverter {
public:
    explicit CISORomeoNameConverter(vorx::IManager* engine);
    char MapCharacter(char c) override;

protected:
    CISORomeoNameConverter(vorx::IManager* engine, const Limits& limits);
};

// Joliet: UCS-2 names of up to 64 characters with ";1", written big-endian. A file name
// without extension gets no dot and may take all 64 characters. Control characters and the
// characters Joliet forbids ('*', '/', ':', ';', '?', '\') become '_'; the restricted form
// also replaces '"', '<', '>' and '|'.
class CISOFilesystem::CISOJolietNameConverter : public CISOFilesystem::CISORomeoNameConverter {
public:
    static constexpr char16_t kPlaceholderW = 1;

    CISOJolietNameConverter(vorx::IManager* engine, bool restricted);

    int32_t GetNameLength(const void* key, vorx::IString* name, int32_t kind) override;
    bool WriteName(const void* key, void* buffer, vorx::IString* name, int32_t kind) override;
    vorx::IString* GetNameString(const void* key, vorx::IString* name, int32_t kind) override;

    ~CISOJolietNameConverter() override;

    vorx::IString* GetNameStringWithoutVersion(const void* key, vorx::IString* name,
                                               int32_t kind) override;
    void ReserveName(vorx::IString* name) override;
    bool ClaimUnchangedName(const void* key, vorx::IString* name, int32_t kind) override;

    virtual bool MakeUniqueNameW(const void* key, const std::u16string& name, std::u16string& out,
                                 int32_t kind);
    virtual bool FindFreeCounterW(const std::u16string& candidate, uint64_t& counter);
    virtual bool ApplyCounterW(const std::u16string& candidate, uint64_t counter,
                               std::u16string& out);
    virtual std::u16string MakeFileNameW(const std::u16string& name);
    virtual std::u16string MakeDirectoryNameW(const std::u16string& name);
    virtual std::u16string MakeLabelW(const std::u16string& name);
    virtual bool AddFilePlaceholderW(std::u16string& candidate);
    virtual bool AddDirectoryPlaceholderW(std::u16string& candidate);
    virtual bool AddLabelPlaceholderW(std::u16string& candidate);
    virtual void MapCharactersW(std::u16string& candidate, int32_t kind);
    virtual char16_t MapCharacterW(char16_t c);

    bool restricted() const { return restricted_; }

protected:
    CISOJolietNameConverter(vorx::IManager* engine, const Limits& limits, bool restricted);

    const std::u16string* identifierForW(const void* key, vorx::IString* name, int32_t kind);

    bool restricted_;
    std::map<const void*, std::u16string> nameCacheW_;
    std::set<std::u16string> usedNamesW_;
    std::map<std::u16string, std::pair<std::u16string, uint64_t>> resumeW_;
};

// UDF: the Joliet rules with the restricted character set and 127-character names. UDF file
// identifiers carry no version, so no ";1" is added, and may hold ':' and '\'.
class CISOFilesystem::CUDFNameConverter : public CISOFilesystem::CISOJolietNameConverter {
public:
    explicit CUDFNameConverter(vorx::IManager* engine);
    char16_t MapCharacterW(char16_t c) override;
};

// Every name is "DUMMY123".
class CISOFilesystem::CISONullNameConverter
    : public vorx::CInterface_Impl<vorx::INameConverter, vorx::kIdNameConverter, vorx::IInterface> {
public:
    explicit CISONullNameConverter(vorx::IManager* engine);
    int32_t GetNameLength(const void* key, vorx::IString* name, int32_t kind) override;
    bool WriteName(const void* key, void* buffer, vorx::IString* name, int32_t kind) override;
    vorx::IString* GetNameString(const void* key, vorx::IString* name, int32_t kind) override;

private:
    vorx::Ref<vorx::IManager> engine_;
};

// The factories: each makes fresh converters of its rule over the engine it was given.
namespace iso_naming_detail {
template <class Converter>
class ConverterFactory
    : public vorx::CInterface_Impl<vorx::INameConverterFactory, vorx::kIdNameConverterFactory,
                                   vorx::IInterface> {
public:
    explicit ConverterFactory(vorx::IManager* engine)
        : engine_(vorx::Ref<vorx::IManager>::share(engine)) {}
    vorx::INameConverter* CreateNameConverter() override { return new Converter(engine_.get()); }
    vorx::IManager* engine() const { return engine_.get(); }

protected:
    vorx::Ref<vorx::IManager> engine_;
};
}  // namespace iso_naming_detail

class CISOFilesystem::CISOLevel1NameConverterFactory
    : public iso_naming_detail::ConverterFactory<CISOFilesystem::CISOLevel1NameConverter> {
public:
    using ConverterFactory::ConverterFactory;
};

class CISOFilesystem::CISOLevel2NameConverterFactory
    : public iso_naming_detail::ConverterFactory<CISOFilesystem::CISOLevel2NameConverter> {
public:
    using ConverterFactory::ConverterFactory;
};

class CISOFilesystem::CISORomeoNameConverterFactory
    : public iso_naming_detail::ConverterFactory<CISOFilesystem::CISORomeoNameConverter> {
public:
    using ConverterFactory::ConverterFactory;
};

class CISOFilesystem::CISOJolietNameConverterFactory
    : public vorx::CInterface_Impl<vorx::INameConverterFactory, vorx::kIdNameConverterFactory,
                                   vorx::IInterface> {
public:
    explicit CISOJolietNameConverterFactory(vorx::IManager* engine);
    vorx::INameConverter* CreateNameConverter() override;

private:
    vorx::Ref<vorx::IManager> engine_;
};

class CISOFilesystem::CISOJolietRestrictedNameConverterFactory
    : public vorx::CInterface_Impl<vorx::INameConverterFactory, vorx::kIdNameConverterFactory,
                                   vorx::IInterface> {
public:
    explicit CISOJolietRestrictedNameConverterFactory(vorx::IManager* engine);
    vorx::INameConverter* CreateNameConverter() override;

private:
    vorx::Ref<vorx::IManager> engine_;
};

class CISOFilesystem::CUDFRestrictedNameConverterFactory
    : public iso_naming_detail::ConverterFactory<CISOFilesystem::CUDFNameConverter> {
public:
    using ConverterFactory::ConverterFactory;
};

class CISOFilesystem::CISONullNameConverterFactory
    : public iso_naming_detail::ConverterFactory<CISOFilesystem::CISONullNameConverter> {
public:
    using ConverterFactory::ConverterFactory;
};
