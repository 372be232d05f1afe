#pragma once

#include "html/ScriptObject.h"
#include "html/win32/Variant.h"

namespace html::win32 {

// The script engine's version as a dispatch object's type information tells it (at least 8;
// 8 without type information). From 11 on, objects are put by reference.
std::int32_t engineVersionOf(IDispatch* dispatch);

// A page object seen as a script object through its plain dispatch interface: members are
// looked up by name (lower case first), only object properties can be read, no names are
// listed. Asks the page at every call; keeps the page object alive. GUI thread only.
class JSDispatchObject : public vanto::CObject, public virtual js::Object {
public:
    explicit JSDispatchObject(IDispatch* dispatch);

    IDispatch* getDispatch() const { return m_dispatch.get(); }
    std::int32_t getEngineVersion() const { return m_version; }
    bool equals(const js::Value* other) const override;
    bool hasProperty(const vanto::String& name) const override;
    js::Handler getProperty(const vanto::String& name) const override;
    std::vector<vanto::String> getPropertyNames() const override;
    // Nothing for a missing member; a refused put raises vanto::CException.
    void setProperty(const vanto::String& name, const vanto::P<js::Value>& value) override;
    // Sets the undefined value.
    void removeProperty(const vanto::String& name) override;

protected:
    DISPID lookup(const vanto::String& name) const;

private:
    std::int32_t m_version;
    TComPtr<IDispatch> m_dispatch;
};

// A page object through its extended dispatch interface: exact names, members created on
// put, names listed, deleted by name.
class JSDispatchExObject : public vanto::CObject, public virtual js::Object {
public:
    explicit JSDispatchExObject(IDispatchEx* dispatch);

    IDispatchEx* getDispatchEx() const { return m_dispatch.get(); }
    std::int32_t getEngineVersion() const { return m_version; }
    bool equals(const js::Value* other) const override;
    bool hasProperty(const vanto::String& name) const override;
    js::Handler getProperty(const vanto::String& name) const override;
    std::vector<vanto::String> getPropertyNames() const override;
    // A member that cannot be made or a refused put raises vanto::CException.
    void setProperty(const vanto::String& name, const vanto::P<js::Value>& value) override;
    void removeProperty(const vanto::String& name) override;

private:
    std::int32_t m_version;
    TComPtr<IDispatchEx> m_dispatch;
};

// Page functions: a call passes the arguments last first and gives the undefined value when
// the page refuses it.
class JSDispatchFunction : public JSDispatchObject, public js::Function {
public:
    using JSDispatchObject::JSDispatchObject;

    bool equals(const js::Value* other) const override;
    js::Handler call(const js::Arguments& arguments) override;
};

class JSDispatchExFunction : public JSDispatchExObject, public js::Function {
public:
    using JSDispatchExObject::JSDispatchExObject;

    bool equals(const js::Value* other) const override;
    js::Handler call(const js::Arguments& arguments) override;
};

vanto::P<JSDispatchObject> castToJSDispatchObject(const vanto::P<js::Value>& value);
vanto::P<JSDispatchExObject> castToJSDispatchExObject(const vanto::P<js::Value>& value);
vanto::P<JSDispatchFunction> castToJSDispatchFunction(const vanto::P<js::Value>& value);
vanto::P<JSDispatchExFunction> castToJSDispatchExFunction(const vanto::P<js::Value>& value);

}  // namespace html::win32
