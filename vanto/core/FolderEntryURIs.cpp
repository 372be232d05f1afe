#include "vanto/core/FolderEntryURIs.h"

#include <string>
#include <string_view>
#include <utility>

#include "vanto/core/Object.h"
#include "vanto/core/URI.h"
#include "vanto/core/URIText.h"

namespace vanto {

using namespace uri_detail;

namespace {

// The name every entry's URI is compared with: a plain segment without escapes.
constexpr std::u16string_view kProbe = u"x";

// The text without the probe at its end, which must leave a "/" last; false otherwise.
bool cutProbe(const Text& text, std::u16string& prefix) {
    if (!text || !std::u16string_view(*text).ends_with(kProbe)) {
        return false;
    }
    prefix.assign(*text, 0, text->size() - kProbe.size());
    return !prefix.empty() && prefix.back() == u'/';
}

// A name that resolves as one segment of the folder's path.
bool isPlainSegment(std::u16string_view name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find(u'/') == std::u16string_view::npos;
}

std::u16string joined(std::u16string_view prefix, std::u16string_view name,
                      std::u16string_view end) {
    std::u16string text;
    text.reserve(prefix.size() + name.size() + end.size());
    text.append(prefix).append(name).append(end);
    return text;
}

std::u16string_view endOf(bool isFolder) {
    return isFolder ? u"/" : u"";
}

P<IURI> resolveEntry(const IURI& folder, std::u16string_view name, bool isFolder) {
    P<IURI> relative;
    newURIFromParts(relative, String(null), makeString(joined(u"", name, endOf(isFolder))),
                    String(null), String(null), String(null), String(null), String(null));
    P<IURI> uri;
    return newURIWithBase(uri, folder, *relative);
}

}  // namespace

// What the URIs of one folder's entries share: one entry resolved the general way (every part
// but the path's last segment is the same for all entries), and its texts up to the name.
//
// Resolving one plain name shows these parts: the names' segments neither take part in nor
// change the normalising of the folder's path, and escaping and decoding work on each
// character alone, so every entry's texts are the probe's with another name at their end.
class CFolderEntryParts : public CObject {
public:
    // Null when the folder's entries do not end in their names.
    static P<CFolderEntryParts> of(const IURI& folder) {
        const P<CFolderEntryParts> parts = newObject<CFolderEntryParts>();
        parts->m_probe = resolveEntry(folder, kProbe, false);
        const auto* probe = dynamic_cast<const CURI*>(parts->m_probe.get());
        if (probe == nullptr) {
            return nullptr;
        }
        const Fields& f = probe->m_fields;
        const bool plain =
            f.hierarchical && !f.query && !f.fragment &&
            cutProbe(f.escapedPath, parts->m_escapedPath) && cutProbe(f.path, parts->m_path) &&
            cutProbe(f.escapedSchemeSpecificPart, parts->m_escapedPart) &&
            cutProbe(f.schemeSpecificPart, parts->m_part) &&
            cutProbe(probe->textForm(), parts->m_text) && f.escapedFolder == parts->m_escapedPath &&
            f.folder && f.escapedFileName == kProbe && f.fileName == kProbe;
        return plain ? parts : nullptr;
    }

    // The parts of the entries of the subfolder with the decoded name (a plain segment): the
    // same texts with the subfolder's name and "/" after the prefixes.
    P<CFolderEntryParts> below(const std::u16string& name) const {
        const auto& probe = dynamic_cast<const CURI&>(*m_probe);
        const std::u16string escapedName = escape(name, kPathAllowed);
        const P<CFolderEntryParts> parts = newObject<CFolderEntryParts>();
        parts->m_escapedPath = joined(m_escapedPath, escapedName, u"/");
        parts->m_path = joined(m_path, name, u"/");
        parts->m_escapedPart = joined(m_escapedPart, escapedName, u"/");
        parts->m_part = joined(m_part, name, u"/");
        parts->m_text = joined(m_text, escapedName, u"/");
        const P<CURI> subProbe = newObject<CURI>();
        Fields& f = subProbe->m_fields;
        f = probe.m_fields;
        f.escapedPath = joined(parts->m_escapedPath, kProbe, u"");
        f.path = joined(parts->m_path, kProbe, u"");
        f.escapedSchemeSpecificPart = joined(parts->m_escapedPart, kProbe, u"");
        f.schemeSpecificPart = joined(parts->m_part, kProbe, u"");
        f.escapedFolder = parts->m_escapedPath;
        f.folder = joined(*probe.m_fields.folder, name, u"/");
        parts->m_probe = subProbe;
        return parts;
    }

    // Every part that all entries share.
    const IURI& getProbe() const { return *m_probe; }

    // A plain URI of an entry, its fields made from the probe's.
    P<IURI> makeFull(const std::u16string& name, bool isFolder) const {
        const auto& probe = dynamic_cast<const CURI&>(*m_probe);
        const std::u16string_view end = endOf(isFolder);
        std::u16string escapedName = escape(name, kPathAllowed);
        const P<CURI> uri = newObject<CURI>();
        Fields& f = uri->m_fields;
        f = probe.m_fields;
        f.escapedPath = joined(m_escapedPath, escapedName, end);
        f.path = joined(m_path, name, end);
        f.escapedSchemeSpecificPart = joined(m_escapedPart, escapedName, end);
        f.schemeSpecificPart = joined(m_part, name, end);
        f.escapedFileName.reset();
        f.fileName.reset();
        f.escapedExtension.reset();
        f.extension.reset();
        if (!isFolder) {
            // "." is never escaped, so the last one of both forms starts the extension.
            if (const std::size_t dot = escapedName.rfind(u'.'); dot != std::u16string::npos) {
                f.escapedExtension = escapedName.substr(dot);
                f.extension = name.substr(name.rfind(u'.'));
            }
            f.escapedFileName = escapedName;
            f.fileName = name;
        }
        f.escapedName = std::move(escapedName);
        f.name = name;
        return uri;
    }

    // The texts of an entry: escaped and decoded path and scheme-specific part, and the text
    // form.
    String escapedPath(std::u16string_view escapedName, bool isFolder) const {
        return makeString(joined(m_escapedPath, escapedName, endOf(isFolder)));
    }
    String path(std::u16string_view name, bool isFolder) const {
        return makeString(joined(m_path, name, endOf(isFolder)));
    }
    String escapedPart(std::u16string_view escapedName, bool isFolder) const {
        return makeString(joined(m_escapedPart, escapedName, endOf(isFolder)));
    }
    String part(std::u16string_view name, bool isFolder) const {
        return makeString(joined(m_part, name, endOf(isFolder)));
    }
    std::u16string text(std::u16string_view escapedName, bool isFolder) const {
        return joined(m_text, escapedName, endOf(isFolder));
    }

private:
    P<IURI> m_probe;
    std::u16string m_escapedPath;
    std::u16string m_path;
    std::u16string m_escapedPart;
    std::u16string m_part;
    std::u16string m_text;
};

namespace {

// The URI of one entry: the folder's shared parts and the entry's decoded name. Every text of
// the path is made when asked for. Resolving or relativizing turns it into a plain URI that
// answers from then on.
class CFolderEntryURI : public CObject, public IURI {
public:
    CFolderEntryURI(P<CFolderEntryParts> parts, std::u16string name, bool isFolder)
        : m_parts(std::move(parts)), m_name(std::move(name)), m_isFolder(isFolder) {}

    bool isEmpty() const override { return m_full ? m_full->isEmpty() : false; }
    bool isRelative() const override { return shared().isRelative(); }
    bool isHierarchical() const override { return shared().isHierarchical(); }
    bool isFolder() const override { return m_full ? m_full->isFolder() : m_isFolder; }
    bool hasScheme() const override { return shared().hasScheme(); }
    bool isScheme(const String& scheme) const override { return shared().isScheme(scheme); }
    String getScheme() const override { return shared().getScheme(); }
    String getSchemeSpecificPart() const override {
        return m_full ? m_full->getSchemeSpecificPart() : m_parts->part(m_name, m_isFolder);
    }
    String getEscapedSchemeSpecificPart() const override {
        return m_full ? m_full->getEscapedSchemeSpecificPart()
                      : m_parts->escapedPart(escapedName(), m_isFolder);
    }
    bool hasAuthority() const override { return shared().hasAuthority(); }
    String getAuthority() const override { return shared().getAuthority(); }
    String getEscapedAuthority() const override { return shared().getEscapedAuthority(); }
    bool hasUserInfo() const override { return shared().hasUserInfo(); }
    String getUserInfo() const override { return shared().getUserInfo(); }
    String getEscapedUserInfo() const override { return shared().getEscapedUserInfo(); }
    bool hasHost() const override { return shared().hasHost(); }
    String getHost() const override { return shared().getHost(); }
    bool hasPort() const override { return shared().hasPort(); }
    String getPortText() const override { return shared().getPortText(); }
    std::int32_t getPort() const override { return shared().getPort(); }
    bool hasPath() const override { return m_full ? m_full->hasPath() : true; }
    String getPath() const override {
        return m_full ? m_full->getPath() : m_parts->path(m_name, m_isFolder);
    }
    String getEscapedPath() const override {
        return m_full ? m_full->getEscapedPath() : m_parts->escapedPath(escapedName(), m_isFolder);
    }
    bool hasFileName() const override { return m_full ? m_full->hasFileName() : !m_isFolder; }
    String getFileName() const override {
        return m_full ? m_full->getFileName() : m_isFolder ? String(null) : makeString(m_name);
    }
    String getEscapedFileName() const override {
        return m_full       ? m_full->getEscapedFileName()
               : m_isFolder ? String(null)
                            : makeString(escapedName());
    }
    bool hasName() const override { return m_full ? m_full->hasName() : true; }
    String getName() const override { return m_full ? m_full->getName() : makeString(m_name); }
    String getEscapedName() const override {
        return m_full ? m_full->getEscapedName() : makeString(escapedName());
    }
    bool isExtension(const String& extension) const override {
        if (m_full) {
            return m_full->isExtension(extension);
        }
        const std::size_t dot = extensionStart();
        if (dot == std::u16string::npos) {
            return extension.isEmpty();
        }
        return equalsIgnoreCase(std::u16string_view(m_name).substr(dot),
                                extension.toStdU16String());
    }
    bool hasExtension() const override {
        return m_full ? m_full->hasExtension() : extensionStart() != std::u16string::npos;
    }
    String getExtension() const override {
        if (m_full) {
            return m_full->getExtension();
        }
        const std::size_t dot = extensionStart();
        return dot == std::u16string::npos ? String(null)
                                           : makeString(std::u16string_view(m_name).substr(dot));
    }
    String getEscapedExtension() const override {
        if (m_full) {
            return m_full->getEscapedExtension();
        }
        const std::size_t dot = extensionStart();
        return dot == std::u16string::npos
                   ? String(null)
                   : makeString(escape(std::u16string_view(m_name).substr(dot), kPathAllowed));
    }
    bool hasFolder() const override { return shared().hasFolder(); }
    String getFolder() const override { return shared().getFolder(); }
    String getEscapedFolder() const override { return shared().getEscapedFolder(); }
    P<IURI> getFolderURI() const override { return shared().getFolderURI(); }
    P<IURI> toFolderURI() const override {
        if (m_full) {
            return m_full->toFolderURI();
        }
        return m_isFolder ? clone() : getFolderURI();
    }
    bool hasQuery() const override { return shared().hasQuery(); }
    String getQuery() const override { return shared().getQuery(); }
    String getEscapedQuery() const override { return shared().getEscapedQuery(); }
    P<IEnum> getQueryParameterNames() const override { return shared().getQueryParameterNames(); }
    String getQueryParameter(const String& name) const override {
        return shared().getQueryParameter(name);
    }
    bool hasFragment() const override { return shared().hasFragment(); }
    String getFragment() const override { return shared().getFragment(); }
    String getEscapedFragment() const override { return shared().getEscapedFragment(); }
    bool isAbsolutePath() const override {
        return m_full ? m_full->isAbsolutePath() : m_parts->getProbe().isAbsolutePath();
    }
    bool isAbsoluteFolder() const override { return shared().isAbsoluteFolder(); }
    void resolve(const IURI& base) override { full().resolve(base); }
    void relativize(const IURI& base) override { full().relativize(base); }
    P<IURI> clone() const override {
        return m_full ? m_full->clone() : newObject<CFolderEntryURI>(m_parts, m_name, m_isFolder);
    }
    String toASCIIString() const override {
        return m_full ? m_full->toASCIIString() : makeString(escapeNonASCII(textForm()));
    }
    String toUTF8String() const override { return toString().toUTF8(); }
    String toString() const override {
        return m_full ? m_full->toString() : makeString(textForm());
    }

    // The parts of this folder's own entries; null when it is no folder or was changed.
    P<CFolderEntryParts> partsBelow() const {
        return m_isFolder && !m_full ? m_parts->below(m_name) : nullptr;
    }

private:
    // The parts that every entry of the folder has alike, while this URI is unchanged.
    const IURI& shared() const { return m_full ? *m_full : m_parts->getProbe(); }
    IURI& full() {
        if (!m_full) {
            m_full = m_parts->makeFull(m_name, m_isFolder);
        }
        return *m_full;
    }
    std::u16string escapedName() const { return escape(m_name, kPathAllowed); }
    std::u16string textForm() const { return m_parts->text(escapedName(), m_isFolder); }
    std::size_t extensionStart() const {
        return m_isFolder ? std::u16string::npos : m_name.rfind(u'.');
    }

    P<CFolderEntryParts> m_parts;
    std::u16string m_name;
    bool m_isFolder;
    // Set once the URI was changed in place.
    P<IURI> m_full;
};

}  // namespace

CFolderEntryURIs::CFolderEntryURIs(const IURI& folder) : m_folder(folder.clone()) {
    // A walk down a tree lists folders that were entries of the folder before: their parts
    // follow from that folder's.
    if (const auto* entry = dynamic_cast<const CFolderEntryURI*>(&folder)) {
        m_parts = entry->partsBelow();
    }
    if (!m_parts) {
        m_parts = CFolderEntryParts::of(folder);
    }
}

CFolderEntryURIs::~CFolderEntryURIs() = default;
CFolderEntryURIs::CFolderEntryURIs(const CFolderEntryURIs&) = default;
CFolderEntryURIs& CFolderEntryURIs::operator=(const CFolderEntryURIs&) = default;

P<IURI> CFolderEntryURIs::getEntryURI(const String& name, bool isFolder) const {
    std::u16string decoded = name.isNull() ? std::u16string() : name.toStdU16String();
    if (!m_parts || !isPlainSegment(decoded)) {
        return resolveEntry(*m_folder, decoded, isFolder);
    }
    return newObject<CFolderEntryURI>(m_parts, std::move(decoded), isFolder);
}

}  // namespace vanto
