/*
 * Implements two COM objects in memory for tests: a dispatch object that keeps its members in a
 * list, and the type information it hands out. Names become ids through GetIDsOfNames or
 * GetDispID, and the ids go to Invoke, directly or through InvokeEx. Tests fill members with the
 * setters and afterwards read back the recorded calls. Each Invoke replaces the record of the one
 * before, while looked-up names accumulate. Both objects start with a count of one and delete
 * themselves at zero, so they must be created with new.
 */
#pragma once

#include <string>
#include <vector>

#include "html/win32/Variant.h"

namespace html::win32::testing {

// A page object as a script engine shows it: named members with values, created on demand
// through the extended interface, and a default member that counts its arguments. It records
// what the program asked of it. With plainOnly it refuses the extended interface.
class TestPageObject : public IDispatchEx {
public:
    struct Member {
        std::string name;
        DISPID id;
        CVariant value;
    };

    // Version 0 means the object has no type information: GetTypeInfoCount then reports 0 and
    // GetTypeInfo fails.
    explicit TestPageObject(std::uint16_t version = 0, bool plainOnly = false)
        : m_version(version), m_plainOnly(plainOnly) {}
    virtual ~TestPageObject() {
        for (Member* member : m_members) {
            delete member;
        }
    }

    // The returned pointer takes over the count of one the object is born with, so no AddRef is
    // made here.
    static TComPtr<TestPageObject> make(std::uint16_t version = 0, bool plainOnly = false) {
        return TComPtr<TestPageObject>::adopt(new TestPageObject(version, plainOnly));
    }

    void setNumber(const std::string& name, std::int32_t value) {
        VARIANT& slot = ensure(name).value.get();
        // Clearing comes before the type is overwritten, because a slot that held an object would
        // otherwise never release it.
        variantClear(slot);
        slot.vt = VT_I4;
        slot.lVal = value;
    }
    // The slot holds a reference of its own, so object must not be null and the caller keeps the
    // reference it had.
    void setObject(const std::string& name, IDispatch* object) {
        VARIANT& slot = ensure(name).value.get();
        variantClear(slot);
        slot.vt = VT_DISPATCH;
        slot.pdispVal = object;
        object->AddRef();
    }
    // The three members that make a script function.
    void makeCallable() {
        setNumber("constructor", 0);
        setNumber("call", 0);
        setNumber("apply", 0);
    }
    // The pointer stays good while other members are added, but not after DeleteMemberByName
    // removes this one.
    const Member* find(const std::string& name) const {
        for (const Member* member : m_members) {
            if (member->name == name) {
                return member;
            }
        }
        return nullptr;
    }

    std::uint32_t refCount() const { return m_count; }
    std::uint16_t lastFlags() const { return m_lastFlags; }
    int invokeExCalls() const { return m_invokeExCalls; }
    // The types of the last call's arguments, in the order the block held them.
    const std::vector<VARTYPE>& lastArgumentTypes() const { return m_lastTypes; }
    const std::vector<std::int32_t>& lastArgumentNumbers() const { return m_lastNumbers; }
    std::vector<std::string> lookedUpNames;

    HRESULT QueryInterface(const IID& iid, void** object) override {
        // One pointer serves all three interfaces, since IDispatchEx derives from IDispatch and
        // that from IUnknown.
        if (iid == IID_IUnknown || iid == IID_IDispatch ||
            (iid == IID_IDispatchEx && !m_plainOnly)) {
            *object = static_cast<IDispatchEx*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++m_count; }
    std::uint32_t Release() override {
        // The count is copied first because m_count is gone once the object has deleted itself.
        const std::uint32_t count = --m_count;
        if (count == 0) {
            delete this;
        }
        return count;
    }
    HRESULT GetTypeInfoCount(std::uint32_t* count) override {
        *count = m_version ? 1 : 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const IID&, BSTR* names, std::uint32_t, LCID, DISPID* ids) override {
        const std::string name = fromBSTR(names[0]).toStdString();
        // Recorded before the lookup, so names that are not found show up too. Only names[0] is
        // resolved, and GetDispID records nothing.
        lookedUpNames.push_back(name);
        const Member* const member = find(name);
        *ids = member ? member->id : DISPID_UNKNOWN;
        return member ? S_OK : DISP_E_UNKNOWNNAME;
    }
    HRESULT Invoke(DISPID id, const IID&, LCID, std::uint16_t flags, DISPPARAMS* parameters,
                   VARIANT* result, EXCEPINFO*, std::uint32_t*) override {
        // The record is made before the id is checked, so a refused call leaves its flags and
        // arguments as well. A null block leaves both lists empty.
        m_lastFlags = flags;
        m_lastTypes.clear();
        m_lastNumbers.clear();
        for (std::uint32_t i = 0; parameters && i < parameters->cArgs; ++i) {
            m_lastTypes.push_back(parameters->rgvarg[i].vt);
            // The -1 keeps this list in step with the types. COM passes arguments last first, so a
            // call with (7, "a") is recorded as {-1, 7}; the type list tells a real -1 from a
            // filler.
            m_lastNumbers.push_back(parameters->rgvarg[i].vt == VT_I4 ? parameters->rgvarg[i].lVal
                                                                      : -1);
        }
        // Calling the object itself returns the argument count, 3 for three arguments. Both result
        // and parameters must be given here.
        if (id == DISPID_VALUE && (flags & DISPATCH_METHOD)) {
            result->vt = VT_I4;
            result->lVal = static_cast<std::int32_t>(parameters->cArgs);
            return S_OK;
        }
        Member* const member = byId(id);
        if (!member) {
            return DISP_E_MEMBERNOTFOUND;
        }
        // Tested before the put flags, so a call that combines method and property get on a named
        // member reads its value. The method flag alone ends in DISP_E_MEMBERNOTFOUND.
        if (flags & DISPATCH_PROPERTYGET) {
            variantCopy(*result, member->value.get());
            return S_OK;
        }
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            // The new value is the block's first argument, so a put must pass at least one.
            variantCopy(member->value.get(), parameters->rgvarg[0]);
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    }
    HRESULT GetDispID(BSTR name, std::uint32_t flags, DISPID* id) override {
        const std::string text = fromBSTR(name).toStdString();
        const Member* member = find(text);
        // With fdexNameEnsure a missing name becomes an empty member; without it the lookup fails.
        // Names are compared exactly, whatever the other flags say.
        if (!member && (flags & fdexNameEnsure)) {
            member = &ensure(text);
        }
        *id = member ? member->id : DISPID_UNKNOWN;
        return member ? S_OK : DISP_E_UNKNOWNNAME;
    }
    HRESULT InvokeEx(DISPID id, LCID locale, std::uint16_t flags, DISPPARAMS* parameters,
                     VARIANT* result, EXCEPINFO* exception, IServiceProvider*) override {
        // Invoke records the call the same way for both routes, so this count is what tells them
        // apart.
        ++m_invokeExCalls;
        return Invoke(id, IID_NULL, locale, flags, parameters, result, exception, nullptr);
    }
    HRESULT DeleteMemberByName(BSTR name, std::uint32_t) override {
        const std::string text = fromBSTR(name).toStdString();
        for (auto it = m_members.begin(); it != m_members.end(); ++it) {
            if ((*it)->name == text) {
                delete *it;
                // The erase invalidates the iterator, which is why the loop is left at once. An
                // absent name yields S_FALSE, which is still a success code.
                m_members.erase(it);
                return S_OK;
            }
        }
        return S_FALSE;
    }
    HRESULT DeleteMemberByDispID(DISPID) override { return E_NOTIMPL; }
    HRESULT GetMemberProperties(DISPID, std::uint32_t, std::uint32_t*) override {
        return E_NOTIMPL;
    }
    HRESULT GetMemberName(DISPID id, BSTR* name) override {
        const Member* const member = byId(id);
        if (!member) {
            return DISP_E_UNKNOWNNAME;
        }
        *name = toBSTR(vanto::String::fromUTF8(member->name.c_str()));
        return S_OK;
    }
    HRESULT GetNextDispID(std::uint32_t, DISPID id, DISPID* next) override {
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            // The start value matches at index 0; after that the member following id is taken.
            // With ids 100, 101 and 102, asking after 101 stops at index 2 and gives 102, and
            // asking after 102 gives S_FALSE with next left untouched.
            if (id == DISPID_STARTENUM || (i > 0 && m_members[i - 1]->id == id)) {
                *next = m_members[i]->id;
                return S_OK;
            }
        }
        return S_FALSE;
    }
    HRESULT GetNameSpaceParent(IUnknown**) override { return E_NOTIMPL; }

private:
    Member& ensure(const std::string& name) {
        for (Member* member : m_members) {
            if (member->name == name) {
                return *member;
            }
        }
        // On a new object the first member gets id 100 and the second 101, clear of DISPID_VALUE,
        // which is 0, and of the negative reserved ids.
        m_members.push_back(new Member{name, static_cast<DISPID>(100 + m_members.size()), {}});
        return *m_members.back();
    }
    Member* byId(DISPID id) {
        for (Member* member : m_members) {
            if (member->id == id) {
                return member;
            }
        }
        return nullptr;
    }

    std::uint16_t m_version;
    bool m_plainOnly;
    std::uint32_t m_count = 1;
    std::uint16_t m_lastFlags = 0;
    int m_invokeExCalls = 0;
    std::vector<VARTYPE> m_lastTypes;
    std::vector<std::int32_t> m_lastNumbers;
    // Owned pointers rather than values, so references from ensure survive the vector's growth.
    std::vector<Member*> m_members;
};

// Carries nothing but a major version number. The attributes live inside the object, so
// ReleaseTypeAttr has nothing to free and the pointer is good only as long as the object.
class TestTypeInfo : public ITypeInfo {
public:
    explicit TestTypeInfo(std::uint16_t version) { m_attributes.wMajorVerNum = version; }
    virtual ~TestTypeInfo() = default;
    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    std::uint32_t AddRef() override { return ++m_count; }
    std::uint32_t Release() override {
        const std::uint32_t count = --m_count;
        if (count == 0) {
            delete this;
        }
        return count;
    }
    HRESULT GetTypeAttr(TYPEATTR** attributes) override {
        *attributes = &m_attributes;
        return S_OK;
    }
    void ReleaseTypeAttr(TYPEATTR*) override {}

private:
    TYPEATTR m_attributes;
    std::uint32_t m_count = 1;
};

// Defined down here because it needs the complete TestTypeInfo. The new object's first reference
// goes to the caller, who must release it.
inline HRESULT TestPageObject::GetTypeInfo(std::uint32_t, LCID, ITypeInfo** info) {
    if (!m_version) {
        *info = nullptr;
        return E_NOTIMPL;
    }
    *info = new TestTypeInfo(m_version);
    return S_OK;
}

}  // namespace html::win32::testing
