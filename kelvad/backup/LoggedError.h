#pragma once
// An error that was reported to the engine's status device already. It is still the error it
// wraps (a catcher of E sees it), but the part streams catch it first and do not report it a
// second time, so the report with the failing file's name stays the one the status page shows.

template <class E>
class CLoggedError : public E {
public:
    explicit CLoggedError(const E& error) : E(error) {}
};
