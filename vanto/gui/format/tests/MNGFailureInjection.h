#pragma once
// Makes libmng's next calls of one kind fail in this test program: the program's own mng_create
// stands in front of libmng's and hands on to it unless a failure is armed.

#include "vanto/gui/format/MNGHandle.h"

namespace vanto::formattest {

// While it lives, mng_create answers with the code instead of creating anything.
class CFailingMNGCreate {
public:
    explicit CFailingMNGCreate(mng_retcode code);
    ~CFailingMNGCreate();
    CFailingMNGCreate(const CFailingMNGCreate&) = delete;
    CFailingMNGCreate& operator=(const CFailingMNGCreate&) = delete;
};

}  // namespace vanto::formattest
