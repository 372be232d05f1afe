#pragma once

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Project.h"

// An engine project that is only told apart by its address.
class CFakeProject final : public vorx::CInterface_Impl<vorx::IProject, vorx::kIdProject> {
public:
    vorx::IInterface* GetComponent(const char*) override { return nullptr; }
    vorx::IFinalizePolicy* GetFinalizePolicy() override { return nullptr; }
    vorx::IFinalizeSetting* GetFinalizeSetting() override { return nullptr; }
    std::int32_t GetProjectKind() override { return 0; }
};
