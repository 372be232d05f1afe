#pragma once
// What the manager of a data project written over several discs asks of the application: the
// compilation it spans, the current engine project and the engine's project serializer, the
// engine's disc types and disc groups, the number of the disc being written, the run report
// and the engine objects of each part. CDataDiscSpanningAppHost answers from the application
// object; tests give their own. GUI thread.

#include <cstdint>
#include <memory>

#include "vorx/EngineDefaults.h"
#include "vorx/Interface.h"
#include "vorx/Project.h"

class CProjectData;

class IDataDiscSpanningHost {
public:
    virtual ~IDataDiscSpanningHost() = default;

    // The program-side volume of the compilation being spanned, with a reference; none
    // without a project.
    virtual vorx::Ref<vorx::IInterface> GetProjectVolume() = 0;
    // The application's current engine project (none without one).
    virtual vorx::Ref<vorx::IProject> GetEngineProject() = 0;
    // The engine's project serializer (interface id 110), none without an engine.
    virtual vorx::Ref<vorx::IMultiUrlSerializer> GetProjectSerializer() = 0;

    // Bytes a disc of the engine disc type takes, at most hintBytes when it is > 0.
    virtual std::int64_t GetMaximumDiscCapacity(std::int32_t discType,
                                                std::int64_t hintBytes) const = 0;
    // The disc group (0-8, -1 none) of a disc of the type with that capacity.
    virtual std::int32_t GetDiscGroup(std::int32_t discType, std::int64_t capacity) const = 0;
    virtual bool IsDiscTypeRewriteable(std::int32_t discType) const = 0;
    // The engine's medium category of the disc type (0 CD, 1 DVD, 2 Blu-ray, 3 HD DVD).
    virtual std::int32_t GetDiscTypeCategory(std::int32_t discType) const = 0;

    // The job saves its parts as disc archive files on the hard disk instead of writing discs.
    virtual bool IsWritingToImage() const = 0;
    // The index of the disc being written, counted from 0.
    virtual std::int32_t GetCurrentDiscIndex() const = 0;
    // Ends the run report's open process of the type ("write-data", "write-backup").
    virtual void EndReportProcess(const char* type) = 0;

    // Engine objects of a part, made empty (their owner creates them).
    virtual std::unique_ptr<CProjectData> MakeProjectData() = 0;
};
