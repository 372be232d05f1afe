#pragma once

#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/remote/RemoteVar.h"

namespace vanto {

// A procedure that one process calls in another: its name, fixed at construction, and its
// ordered parameters. The caller fills the parameters and hands the procedure to an endpoint;
// the serving side reads the parameters into its own procedure of the same name and runs
// execute. The procedure holds its parameters by reference; it is used by one thread at a
// time.
class CRemoteProc : public CObject {
public:
    explicit CRemoteProc(const String& name) : m_name(name) {}

    // Performs the procedure on the serving side, with the parameters just read. A procedure
    // that is only ever called (never served) keeps this empty body.
    virtual void execute() {}
    // True for a procedure that gets no reply.
    virtual bool isVoid() const = 0;

    String getName() const { return m_name; }
    void addParameter(CRemoteVar* parameter) { m_parameters.emplace_back(parameter); }
    const std::vector<P<CRemoteVar>>& getParameters() const { return m_parameters; }

private:
    const String m_name;
    std::vector<P<CRemoteVar>> m_parameters;
};

// A procedure without results: the caller does not wait for the peer.
class CRemoteVoid : public CRemoteProc {
public:
    using CRemoteProc::CRemoteProc;

    bool isVoid() const override { return true; }
};

// A procedure with ordered results: the caller waits for the reply, which fills the results.
class CRemoteFunction : public CRemoteProc {
public:
    using CRemoteProc::CRemoteProc;

    bool isVoid() const override { return false; }

    void addResult(CRemoteVar* result) { m_results.emplace_back(result); }
    const std::vector<P<CRemoteVar>>& getResults() const { return m_results; }

private:
    std::vector<P<CRemoteVar>> m_results;
};

}  // namespace vanto
