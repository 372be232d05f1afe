#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bckprj/FilesystemObject.h"
#include "bckprj/PatternExpression.h"

namespace bckprj {

class CCompiledPattern;

// A filter answers one question: does it let an object through?
class IFilter : public virtual IBase {
public:
    virtual bool accepts(const IFilesystemObject& object) = 0;
};

// The settings of one include or exclude rule: whether it includes, the base URI of the part
// of the tree it speaks of, whether links are resolved before comparing, name patterns,
// attribute masks (-1 any, 0 clear, else set), and size and time ranges (inclusive; a
// maximum of all ones has no bound).
class IFilesystemObjectFilter : public IFilter {
public:
    virtual vanto::P<IFilesystemObjectFilter> clone() const = 0;
    virtual void setMatchFinalUris(bool match) = 0;
    virtual bool getMatchFinalUris() const = 0;
    virtual void setBaseUri(const IURI* uri) = 0;
    virtual vanto::P<IURI> getBaseUri() const = 0;
    virtual void setIncluding(bool including) = 0;
    virtual bool isIncluding() const = 0;
    // Index -1 appends; returns the index used.
    virtual std::int32_t insertPattern(const std::string& expression, std::int32_t type,
                                       std::int32_t index) = 0;
    virtual void removePattern(std::int32_t index) = 0;
    virtual void clearPatterns() = 0;
    virtual std::int32_t getPatternCount() const = 0;
    virtual std::string getPatternExpression(std::int32_t index) const = 0;
    virtual std::int32_t getPatternType(std::int32_t index) const = 0;
    virtual void setSizeMin(std::uint64_t value) = 0;
    virtual std::uint64_t getSizeMin() const = 0;
    virtual void setSizeMax(std::uint64_t value) = 0;
    virtual std::uint64_t getSizeMax() const = 0;
    virtual void setCreatedMin(std::uint64_t value) = 0;
    virtual std::uint64_t getCreatedMin() const = 0;
    virtual void setCreatedMax(std::uint64_t value) = 0;
    virtual std::uint64_t getCreatedMax() const = 0;
    virtual void setModifiedMin(std::uint64_t value) = 0;
    virtual std::uint64_t getModifiedMin() const = 0;
    virtual void setModifiedMax(std::uint64_t value) = 0;
    virtual std::uint64_t getModifiedMax() const = 0;
    virtual void setAccessedMin(std::uint64_t value) = 0;
    virtual std::uint64_t getAccessedMin() const = 0;
    virtual void setAccessedMax(std::uint64_t value) = 0;
    virtual std::uint64_t getAccessedMax() const = 0;
    virtual std::int32_t getFolderMask() const = 0;
    virtual void setFolderMask(std::int32_t mask) = 0;
    virtual std::int32_t getHiddenMask() const = 0;
    virtual void setHiddenMask(std::int32_t mask) = 0;
    virtual std::int32_t getSystemMask() const = 0;
    virtual void setSystemMask(std::int32_t mask) = 0;
    virtual std::int32_t getCompressedMask() const = 0;
    virtual void setCompressedMask(std::int32_t mask) = 0;
    virtual std::int32_t getArchivedMask() const = 0;
    virtual void setArchivedMask(std::int32_t mask) = 0;
    virtual std::int32_t getReadonlyMask() const = 0;
    virtual void setReadonlyMask(std::int32_t mask) = 0;
    // Stored and written to project files; takes no part in accepts.
    virtual std::int32_t getSymlinkMask() const = 0;
    virtual void setSymlinkMask(std::int32_t mask) = 0;
};

// The URIs and texts of one object as rules look at it: its URI and its final URI (links
// resolved), each with its text, made on first use and kept however many rules ask.
class CObjectTexts {
public:
    explicit CObjectTexts(const IFilesystemObject& object) : m_object(object) {}

    const IFilesystemObject& object() const noexcept { return m_object; }
    // The URI, or the final URI; raises CFilesystemObjectException when that cannot be read.
    const vanto::P<IURI>& uri(bool final);
    const std::string& text(bool final);
    // Whether the text is ASCII, hence valid UTF-8.
    bool isAsciiText(bool final);

private:
    struct SForm {
        vanto::P<IURI> uri;
        std::string text;
        bool hasText = false;
        bool ascii = false;
    };

    const IFilesystemObject& m_object;
    SForm m_forms[2];
};

// The filter. accepts compiles the patterns into one expression on its first call after they
// changed and keeps it; a compile error leaves the filter to try again next time. Not locked:
// one thread at a time (an enumeration works on clones). accepts raises CInvalidURIPattern
// for patterns that make no valid expression, CInternalError when matching fails, and
// CFilesystemObjectException when a final URI cannot be read.
class CFilesystemObjectFilter final : public CBase, public IFilesystemObjectFilter {
public:
    static constexpr std::uint64_t kNoMaximum = std::numeric_limits<std::uint64_t>::max();
    static constexpr std::int32_t kAnyValue = -1;

    CFilesystemObjectFilter();
    ~CFilesystemObjectFilter() override;

    bool accepts(const IFilesystemObject& object) override;
    // accepts over the object's texts, which the caller keeps for several filters.
    bool accepts(CObjectTexts& texts);
    vanto::P<IFilesystemObjectFilter> clone() const override;
    void setMatchFinalUris(bool match) override { m_matchFinalUris = match; }
    bool getMatchFinalUris() const override { return m_matchFinalUris; }
    void setBaseUri(const IURI* uri) override;
    vanto::P<IURI> getBaseUri() const override { return m_baseUri; }
    void setIncluding(bool including) override { m_including = including; }
    bool isIncluding() const override { return m_including; }
    std::int32_t insertPattern(const std::string& expression, std::int32_t type,
                               std::int32_t index) override;
    void removePattern(std::int32_t index) override;
    void clearPatterns() override;
    std::int32_t getPatternCount() const override;
    std::string getPatternExpression(std::int32_t index) const override;
    std::int32_t getPatternType(std::int32_t index) const override;
    void setSizeMin(std::uint64_t value) override { m_size.minimum = value; }
    std::uint64_t getSizeMin() const override { return m_size.minimum; }
    void setSizeMax(std::uint64_t value) override { m_size.maximum = value; }
    std::uint64_t getSizeMax() const override { return m_size.maximum; }
    void setCreatedMin(std::uint64_t value) override { m_created.minimum = value; }
    std::uint64_t getCreatedMin() const override { return m_created.minimum; }
    void setCreatedMax(std::uint64_t value) override { m_created.maximum = value; }
    std::uint64_t getCreatedMax() const override { return m_created.maximum; }
    void setModifiedMin(std::uint64_t value) override { m_modified.minimum = value; }
    std::uint64_t getModifiedMin() const override { return m_modified.minimum; }
    void setModifiedMax(std::uint64_t value) override { m_modified.maximum = value; }
    std::uint64_t getModifiedMax() const override { return m_modified.maximum; }
    void setAccessedMin(std::uint64_t value) override { m_accessed.minimum = value; }
    std::uint64_t getAccessedMin() const override { return m_accessed.minimum; }
    void setAccessedMax(std::uint64_t value) override { m_accessed.maximum = value; }
    std::uint64_t getAccessedMax() const override { return m_accessed.maximum; }
    std::int32_t getFolderMask() const override { return m_masks.folder; }
    void setFolderMask(std::int32_t mask) override { m_masks.folder = mask; }
    std::int32_t getHiddenMask() const override { return m_masks.hidden; }
    void setHiddenMask(std::int32_t mask) override { m_masks.hidden = mask; }
    std::int32_t getSystemMask() const override { return m_masks.system; }
    void setSystemMask(std::int32_t mask) override { m_masks.system = mask; }
    std::int32_t getCompressedMask() const override { return m_masks.compressed; }
    void setCompressedMask(std::int32_t mask) override { m_masks.compressed = mask; }
    std::int32_t getArchivedMask() const override { return m_masks.archived; }
    void setArchivedMask(std::int32_t mask) override { m_masks.archived = mask; }
    std::int32_t getReadonlyMask() const override { return m_masks.readOnly; }
    void setReadonlyMask(std::int32_t mask) override { m_masks.readOnly = mask; }
    std::int32_t getSymlinkMask() const override { return m_masks.symlink; }
    void setSymlinkMask(std::int32_t mask) override { m_masks.symlink = mask; }

private:
    struct Range {
        std::uint64_t minimum = 0;
        std::uint64_t maximum = kNoMaximum;
        bool holds(std::uint64_t value) const { return minimum <= value && value <= maximum; }
    };
    struct Masks {
        std::int32_t folder = kAnyValue;
        std::int32_t hidden = kAnyValue;
        std::int32_t system = kAnyValue;
        std::int32_t compressed = kAnyValue;
        std::int32_t archived = kAnyValue;
        std::int32_t readOnly = kAnyValue;
        std::int32_t symlink = kAnyValue;
    };

    bool matches(const IFilesystemObject& object, std::string_view relative, bool validUtf8);
    CCompiledPattern& compiledPattern();

    bool m_matchFinalUris = false;
    bool m_including = true;
    vanto::P<IURI> m_baseUri;
    std::size_t m_baseLength = 0;  // the length of the base's text
    std::vector<PatternRecord> m_patterns;
    Range m_size;
    Range m_created;
    Range m_modified;
    Range m_accessed;
    Masks m_masks;
    std::unique_ptr<CCompiledPattern> m_compiled;  // null while stale
};

// A new filter with the defaults: including, no base URI, no patterns, no limits.
vanto::P<IFilesystemObjectFilter> createFilesystemObjectFilter();

}  // namespace bckprj
