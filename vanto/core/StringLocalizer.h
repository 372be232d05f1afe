#pragma once

#include "vanto/core/IBase.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/ValueList.h"

namespace vanto {

// The lookup of user-visible texts by text key, with the English text of the call site as
// the default.
class IStringLocalizer : public virtual IBase {
public:
    // Removes every key.
    virtual void clear() = 0;
    // The localizer asked for keys that this one lacks (null: none). Takes no lock: the chain
    // is changed only while no other thread looks texts up.
    virtual void setNext(const P<IStringLocalizer>& next) = 0;
    // Stores the text of the key, replacing any earlier one.
    virtual void setText(const String& key, const String& text) = 0;
    // The key's text; else the next localizer's answer; else the default.
    virtual String localize(const String& key, const String& defaultText) = 0;
};

// A thread-safe table from keys to texts with an optional next localizer. Keys match exactly
// (case-sensitive); an empty text is a text, only a missing key is absent. The lock is held
// for the whole of clear, setText and localize, also while the next localizer is asked, so
// the locks of a chain are taken first to last; a chain must not lead back into itself.
class CStringLocalizer : public CObject, public IStringLocalizer {
public:
    CStringLocalizer();

    CStringLocalizer(const CStringLocalizer&) = delete;
    CStringLocalizer& operator=(const CStringLocalizer&) = delete;

    void clear() override;
    void setNext(const P<IStringLocalizer>& next) override;
    void setText(const String& key, const String& text) override;
    String localize(const String& key, const String& defaultText) override;

private:
    // Key to text, with case-sensitive names: keys of any encoding compare by their characters.
    CValueList m_table{true};
    P<IStringLocalizer> m_next;
    P<IMutex> m_lock;
};

// The process-wide localizer from the object registry, made by createStringLocalizer on the
// first request.
P<IStringLocalizer>& getStringLocalizer();
// A new CStringLocalizer with an empty table and no next localizer.
void createStringLocalizer(P<IStringLocalizer>& out);

// The text of the key in the current language through the process-wide localizer.
void localizeString(String& out, const String& key, const String& defaultText);
String lookupText(const String& key, const String& defaultText);

}  // namespace vanto
