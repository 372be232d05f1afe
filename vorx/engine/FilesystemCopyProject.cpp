/*
 * Walks a source folder tree depth first and rebuilds it below the root node of a data project.
 * The source and target setters check the interfaces they are given, and Run settles on a root
 * folder and starts the recursive copy. One copy call handles one folder: it loads it, enumerates
 * it, adds its files, calls itself for its subfolders and unloads it. The first false ends the
 * loops on every level above, and what was added until then stays in the project.
 */
#include "vorx/engine/FilesystemCopyProject.h"

#include "vorx/FileSystem.h"
#include "vorx/Manager.h"
#include "vorx/engine/DataProject.h"
#include "vorx/engine/ProjectSource.h"

namespace vorx::engine {
namespace {

constexpr int32_t kNoDescent = 0x1;
constexpr int32_t kUserAbort = -56;

class CFilesystemCopy final : public CInterface_Impl<IFilesystemCopy, kIdFilesystemCopy> {
public:
    bool SetTargetProject(IInterface* project) override {
        // Null is accepted and clears the target; Run then answers false until one is set.
        if (project && !CDataProject_Impl::from(project)) {
            return false;
        }
        project_ = Ref<IInterface>::share(project);
        return true;
    }
    bool SetSource(IInterface* source) override {
        if (source && !query<IVolume>(source, kIdVolume) &&
            !query<IDirectory>(source, kIdDirectory)) {
            return false;
        }
        source_ = Ref<IInterface>::share(source);
        return true;
    }
    bool SetFeedback(IInterface* feedback) override {
        feedback_ = query<IMessageSink>(feedback, kIdMessageSink);
        // Null counts as success and means no feedback; an object without the message sink
        // interface is refused and leaves feedback_ empty.
        return !feedback || feedback_;
    }
    bool Run(int32_t flags) override {
        CDataProject_Impl* project = CDataProject_Impl::from(project_.get());
        if (!project || !source_) {
            return false;
        }
        Ref<IDirectory> root = query<IDirectory>(source_.get(), kIdDirectory);
        if (!root) {
            auto volume = query<IVolume>(source_.get(), kIdVolume);
            // A source that is no folder itself must be a volume, whose root folder is taken over
            // with its reference.
            root = Ref<IDirectory>::adopt(volume ? volume->GetRootDirectory() : nullptr);
        }
        if (!root) {
            // Uses the project's manager directly, because manager_ is set only further down.
            reportMessage(project->manager(), kMessageFailure, u"The source has no folders.");
            return false;
        }
        manager_ = project->manager();
        return copy(root.get(), project->root(), flags);
    }

private:
    bool cancelled() {
        // Asked once on entering each folder, so a stop takes effect at the next folder and not
        // between two files.
        if (feedback_ && feedback_->IsCancelled(0)) {
            reportMessage(manager_, kUserAbort, {});
            return true;
        }
        return false;
    }

    bool copy(IDirectory* from, CDataNode* to, int32_t flags) {
        if (cancelled()) {
            return false;
        }
        if (!from->Load(3)) {
            reportMessage(manager_, kMessageFailure, u"A folder of the source cannot be read.");
            return false;
        }
        bool ok = true;
        // Enumeration needs the folder loaded. The returns above leave before a load has
        // succeeded, and later exits pass the Unload at the end.
        auto children = Ref<IEnum>::adopt(from->Enumerate(kEnumAll));
        while (ok && children && children->HasMore()) {
            auto node = Ref<INode>::adopt(static_cast<INode*>(children->Next(kIdNode)));
            if (!node) {
                continue;
            }
            auto name = Ref<IString>::adopt(node->GetName());
            const std::u16string wide = wideOf(name.get());
            CDataNode* existing = to->child(wide);
            if (auto directory = query<IDirectory>(node.get(), kIdDirectory)) {
                // With this flag subfolders are left out entirely, not created empty: flags 1
                // copies just the files directly in the source's root.
                if (flags & kNoDescent) {
                    continue;
                }
                Ref<CDataNode> target;
                if (existing && existing->isDirectory()) {
                    target = Ref<CDataNode>::share(existing);
                } else {
                    // A node that is still here is no folder, so it has to give up its name to the
                    // new one.
                    if (existing) {
                        to->RemoveChild(existing);
                    }
                    auto made = Ref<IDataDirectory>::adopt(
                        to->CreateDirectory(name.get(), name.get(), nullptr));
                    // Takes a second reference, since made gives up its own at the end of this
                    // block while the recursion below still needs the node.
                    target = Ref<CDataNode>::share(static_cast<CDataNode*>(made.get()));
                }
                if (!target) {
                    ok = false;
                    break;
                }
                // Also runs for a folder that was already in the project, which thus takes on the
                // source's times.
                copyTimes(node.get(), target.get());
                ok = copy(directory.get(), target.get(), flags);
            } else if (auto file = query<IFile>(node.get(), kIdFile)) {
                auto data = Ref<IReadStream>::adopt(file->GetSourceStream());
                if (existing) {
                    to->RemoveChild(existing);
                }
                // A missing stream and a refused add both leave made empty, so one message covers
                // the two cases.
                auto made = Ref<IDataNode>::adopt(data ? to->AddStreamFile(name.get(), data.get())
                                                       : nullptr);
                if (!made) {
                    reportMessage(manager_, kMessageFileError,
                                  u"\"" + wide + u"\" of the source cannot be read.");
                    ok = false;
                    break;
                }
                copyTimes(node.get(), static_cast<CDataNode*>(made.get()));
            }
        }
        from->Unload();
        return ok;
    }

    static void copyTimes(INode* from, CDataNode* to) {
        for (int32_t kind = 0; kind < 3; ++kind) {
            to->SetTime(kind, from->GetDate(kind));
        }
    }

    Ref<IInterface> project_;
    Ref<IInterface> source_;
    Ref<IMessageSink> feedback_;
    // Not owned; set by Run before the first copy call, for the messages sent during the
    // recursion.
    IManager* manager_ = nullptr;
};

}  // namespace

IFilesystemCopy* makeFilesystemCopy(IInterface* source, IInterface* targetProject) {
    auto copy = Ref<CFilesystemCopy>::adopt(new CFilesystemCopy);
    if ((source && !copy->SetSource(source)) ||
        (targetProject && !copy->SetTargetProject(targetProject))) {
        // The copier is released by its Ref here, so a refused argument leaves nothing for the
        // caller to free.
        return nullptr;
    }
    return copy.detach();
}

}  // namespace vorx::engine
