#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/remote/RemoteProc.h"
#include "vanto/remote/RemoteVar.h"

namespace kuv2::common {

// The shapes of the call objects of the child-process protocol (RemoteServers.h names one
// class per operation on top of them). A call object carries one operation's name, its
// parameter variables in wire order and, for a function, the result variable "Result". The
// host builds one per call with the argument values (target null); the child keeps one per
// operation registered with its endpoint and runs execute on its target.
//
// execute notes, for the serving loop of the child, whether the call being served is a
// function (lastServedCallWasFunction): a function whose operation fails must still be
// answered, with a status that names the failure.

// Whether the call that the calling thread served last was a function. resetServedCall
// clears the note before the next request is read.
bool lastServedCallWasFunction();
void resetServedCall();
void noteServedCall(bool function);

// A procedure (no reply) that runs action on the target with the procedure itself.
template <class Target>
class TServedProc : public vanto::CRemoteVoid {
public:
    using Action = void (*)(Target&, TServedProc&);

    TServedProc(Target* target, const char* name, Action action)
        : vanto::CRemoteVoid(vanto::String(name)), m_target(target), m_action(action) {}

    void execute() override {
        noteServedCall(false);
        m_action(*m_target, *this);
    }

    // A parameter of kind Var, appended in wire order.
    template <class Var, class... Args>
    vanto::P<Var> addParam(Args&&... args) {
        auto variable = vanto::newObject<Var>(std::forward<Args>(args)...);
        addParameter(variable.get());
        return variable;
    }

private:
    vanto::P<Target> m_target;
    Action m_action;
};

// A function whose result is a variable of kind Var, filled by action from the target.
template <class Target, class Var>
class TServedFunction : public vanto::CRemoteFunction {
public:
    using Action = void (*)(Target&, TServedFunction&);

    template <class Placeholder>
    TServedFunction(Target* target, const char* name, Action action, Placeholder&& placeholder)
        : vanto::CRemoteFunction(vanto::String(name)),
          m_target(target),
          m_action(action),
          m_result(vanto::newObject<Var>(vanto::String("Result"),
                                         std::forward<Placeholder>(placeholder))) {
        addResult(m_result.get());
    }

    void execute() override {
        noteServedCall(true);
        m_action(*m_target, *this);
    }

    template <class V, class... Args>
    vanto::P<V> addParam(Args&&... args) {
        auto variable = vanto::newObject<V>(std::forward<Args>(args)...);
        addParameter(variable.get());
        return variable;
    }

    Var& result() { return *m_result; }

private:
    vanto::P<Target> m_target;
    Action m_action;
    vanto::P<Var> m_result;
};

// A function without parameters whose result is the value the getter reads from the target.
template <class Target, class Var>
class TGetterFunction : public TServedFunction<Target, Var> {
public:
    using Value = std::decay_t<decltype(std::declval<Var&>().getValue())>;
    using Getter = Value (*)(Target&);

    TGetterFunction(Target* target, const char* name, Getter getter)
        : TServedFunction<Target, Var>(target, name, &TGetterFunction::run, Value{}),
          m_getter(getter) {}

private:
    static void run(Target& target, TServedFunction<Target, Var>& self) {
        auto& me = static_cast<TGetterFunction&>(self);
        me.result().setValue(me.m_getter(target));
    }

    Getter m_getter;
};

}  // namespace kuv2::common
