// The section entries of the run report and the cleaning of added elements.
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "kelvad/support/ReportNamespaces.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/support/TextHelpers.h"

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Also the offset at which the declared prefix starts: "xmlns:zub" plus 6 leaves "zub".
constexpr std::size_t kXmlnsPrefixLength = 6;  // "xmlns:"

// The colon is part of the comparison, so a plain "xmlns" does not count. A default namespace
// therefore stays on its element and is never moved to the root.
bool isNamespaceDeclaration(const char* name) {
    return std::strncmp(name, "xmlns:", kXmlnsPrefixLength) == 0;
}

// The prefix of a qualified name, empty when it has none.
std::string prefixOf(const char* name) {
    // "zub:name" gives "zub"; ":name" gives an empty prefix, just like a name without a colon.
    const char* colon = std::strchr(name, ':');
    return colon != nullptr ? std::string(name, colon) : std::string();
}

// Two different names can become equal once cleaned, and an element may not carry an attribute
// twice. With "a_" and "a__" both taken, a new "a_" ends up as "a___".
void renameAttribute(TiXmlElement& element, TiXmlAttribute& attribute, std::string name) {
    while (element.Attribute(name.c_str()) != nullptr) {
        name += '_';
    }
    attribute.SetName(name.c_str());
}

// "--" may not stand inside a comment, nor "-" at its end.
std::string cleanComment(std::string text) {
    // Each insertion splits one pair, so the loop ends, and searching again from the start catches
    // longer runs: "a---b" becomes "a- --b", then "a- - -b".
    for (std::size_t at; (at = text.find("--")) != std::string::npos;) {
        text.insert(at + 1, " ");
    }
    if (!text.empty() && text.back() == '-') {
        text += ' ';
    }
    return text;
}

}  // namespace

// Goes through the tree with a queue instead of recursion, so deep nesting does not use up the
// stack. Names and values are written back only when the cleaning changed them.
void CSessionReport::SanitizeElement(TiXmlElement& element) {
    std::deque<TiXmlElement*> queue{&element};
    while (!queue.empty()) {
        TiXmlElement& current = *queue.front();
        queue.pop_front();
        bool changed = false;
        std::string name = sanitizeXmlName(current.Value(), &changed);
        if (changed) {
            current.SetValue(name.c_str());
        }
        for (TiXmlAttribute* attribute = current.FirstAttribute(); attribute != nullptr;
             attribute = attribute->Next()) {
            // Renaming leaves the attribute object in its place in the list, so the loop's Next()
            // still works.
            name = sanitizeXmlName(attribute->Name(), &changed);
            if (changed) {
                renameAttribute(current, *attribute, std::move(name));
            }
            std::string value = sanitizeXmlText(attribute->Value(), '?', &changed);
            if (changed) {
                attribute->SetValue(value.c_str());
            }
        }
        for (TiXmlNode* child = current.FirstChild(); child != nullptr;
             child = child->NextSibling()) {
            // Value() of an element is its name, which is cleaned when its turn in the queue
            // comes. For the other nodes Value() is the content, so those are cleaned as text
            // right here.
            if (TiXmlElement* childElement = child->ToElement()) {
                queue.push_back(childElement);
                continue;
            }
            std::string value = sanitizeXmlText(child->Value(), '?', &changed);
            if (child->ToComment() != nullptr) {
                std::string comment = cleanComment(value);
                // Must be evaluated before the move below. A comment whose characters are all
                // valid may still need its hyphens split, and that alone has to trigger the write.
                changed = changed || comment != value;
                value = std::move(comment);
            }
            if (changed) {
                child->SetValue(value.c_str());
            }
        }
    }
}

// Looks at the element's own attributes only; declarations on descendants stay where they are. A
// prefix the root already declares keeps the root's URI, and the element's declaration is dropped
// either way.
void CSessionReport::HoistNamespaces(TiXmlElement& element) {
    const Lock lock(m_lock);
    std::vector<std::string> moved;
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        if (!isNamespaceDeclaration(attribute->Name())) {
            continue;
        }
        if (m_root->Attribute(attribute->Name()) == nullptr) {
            m_root->SetAttribute(attribute->Name(), attribute->Value());
        }
        moved.emplace_back(attribute->Name());
    }
    // A second pass, because removing an attribute deletes it and the loop above still needs its
    // Next().
    for (const std::string& name : moved) {
        element.RemoveAttribute(name.c_str());
    }
}

// Walks depth first with a stack of the prefixes declared so far. For an "a:x" holding a "b:y"
// that declares b itself, the result is just "a". Each prefix is listed once, in the order of
// first use.
std::vector<std::string> CSessionReport::UsedPrefixes(const TiXmlElement& element) {
    // Prefixes the element and its descendants use without declaring them on the way down.
    struct Walker {
        std::vector<std::string> scope;
        std::vector<std::string> used;

        void note(const std::string& prefix) {
            // "xml" is bound by the XML standard, and "xmlns" is what prefixOf returns for the
            // declarations themselves; neither may be declared.
            if (prefix.empty() || prefix == "xml" || prefix == "xmlns") {
                return;
            }
            for (const std::vector<std::string>* list : {&scope, &used}) {
                for (const std::string& known : *list) {
                    if (known == prefix) {
                        return;
                    }
                }
            }
            used.push_back(prefix);
        }

        void walk(const TiXmlElement& current) {
            const std::size_t depth = scope.size();
            // Declarations are collected before any name is noted, since an element may use a
            // prefix that it declares itself.
            for (const TiXmlAttribute* a = current.FirstAttribute(); a != nullptr; a = a->Next()) {
                if (isNamespaceDeclaration(a->Name())) {
                    scope.emplace_back(a->Name() + kXmlnsPrefixLength);
                }
            }
            note(prefixOf(current.Value()));
            for (const TiXmlAttribute* a = current.FirstAttribute(); a != nullptr; a = a->Next()) {
                note(prefixOf(a->Name()));
            }
            for (const TiXmlElement* child = current.FirstChildElement(); child != nullptr;
                 child = child->NextSiblingElement()) {
                walk(*child);
            }
            // Drops this element's declarations again, so that they do not cover its siblings.
            scope.resize(depth);
        }
    };
    Walker walker;
    walker.walk(element);
    return std::move(walker.used);
}

// Expects the caller to hold m_lock, as it changes the root without locking. A declaration that is
// already there is kept, so a real URI is not overwritten by the substitute.
void CSessionReport::declarePrefixes(const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes) {
        const std::string declaration = "xmlns:" + prefix;
        if (m_root->Attribute(declaration.c_str()) == nullptr) {
            m_root->SetAttribute(declaration.c_str(), undeclaredPrefixNamespace(prefix).c_str());
        }
    }
}

// Parsing and cleaning happen on a private element before the lock is taken; only the linking
// needs it. Names must be cleaned before UsedPrefixes reads them, or it would collect prefixes
// that no longer occur. Null, empty or unparsable XML yields an entry named invalidName, which
// holds the cleaned source as text if there was one.
void CSessionReport::addSectionEntry(TiXmlElement*& section, const char* entryName,
                                     const char* invalidName, const char* xml,
                                     const std::string& id, bool wrap) {
    std::unique_ptr<TiXmlElement> entry;
    if (xml != nullptr && *xml != 0) {
        TiXmlDocument parsed;
        parsed.Parse(xml, nullptr, TIXML_ENCODING_UTF8);
        const TiXmlElement* root = parsed.Error() ? nullptr : parsed.RootElement();
        if (root != nullptr) {
            if (wrap) {
                entry = std::make_unique<TiXmlElement>(entryName);
                // InsertEndChild copies, as does Clone below. Both are needed because parsed owns
                // its tree and deletes it at the end of this block.
                entry->InsertEndChild(*root);
            } else {
                entry.reset(root->Clone()->ToElement());
            }
        }
    }
    const bool valid = entry != nullptr;
    if (!valid) {
        // Kept beside an earlier valid entry of the id, which it does not replace.
        entry = std::make_unique<TiXmlElement>(invalidName);
        if (xml != nullptr && *xml != 0) {
            entry->LinkEndChild(new TiXmlText(sanitizeXmlText(xml, '?').c_str()));
        }
    }
    SanitizeElement(*entry);
    const std::vector<std::string> prefixes = UsedPrefixes(*entry);
    const std::string cleanId = sanitizeXmlText(id, '?');

    const Lock lock(m_lock);
    TiXmlElement* stored = nullptr;
    // Ids are stored cleaned, so the cleaned id is compared. A second valid entry with the id
    // "cpu" takes the place of the first, while an invalid one skips the search and is appended.
    for (TiXmlElement* child = valid ? section->FirstChildElement(entryName) : nullptr;
         child != nullptr; child = child->NextSiblingElement(entryName)) {
        const char* childId = child->Attribute("id");
        if (childId != nullptr && cleanId == childId) {
            // The tree receives a copy here, whereas LinkEndChild below takes the entry itself.
            // From here on only stored may be used.
            stored = section->ReplaceChild(child, *entry)->ToElement();
            break;
        }
    }
    if (stored == nullptr) {
        stored = section->LinkEndChild(entry.release())->ToElement();
    }
    // Set last, so it overrides an id that the XML's own root element brought along.
    stored->SetAttribute("id", cleanId.c_str());
    HoistNamespaces(*stored);
    declarePrefixes(prefixes);
}

// Without wrap the entry keeps the name of the XML's root element. A later call with the same id
// replaces it only if that name is "system-info", because the search goes by name.
void CSessionReport::AddSystemInfo(const char* xml, const std::string& id, bool wrap) {
    addSectionEntry(m_systemInfos, "system-info", "invalid-system-info", xml, id, wrap);
}

void CSessionReport::AddLogfileInfo(const char* xml, const std::string& id, bool wrap) {
    addSectionEntry(m_logfileInfos, "logfile-info", "invalid-logfile-info", xml, id, wrap);
}
