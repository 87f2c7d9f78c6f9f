#pragma once
// Installing one downloaded data file by its item's action, with what it
// replaces or removes set aside in InstallerBackups, and recording the item
// in the local files version database.
#include "updates/updateitemclass.h"

#include <memory>

namespace Updates {

// The folder that holds the running program (the bundle's parent when the
// program runs from a ".app" folder).
QString RunningAppFolder();

// Installs at once (installer mode); the download sequence uses the job.
bool Version_HandleUpdateItem(const UpdateItemPtr &u, const FolderItemPtr &theFile);
void Version_SyncUpdateItem(const UpdateItemPtr &u);

// One install done a slice at a time: a large file is copied into the
// backups and written over its target a piece per step, each piece on disk
// before the next, so no step waits long.
class InstallItemJob
{
public:
    InstallItemJob(const UpdateItemPtr &u, const FolderItemPtr &theFile);
    ~InstallItemJob();
    InstallItemJob(const InstallItemJob &) = delete;
    InstallItemJob &operator=(const InstallItemJob &) = delete;
    // Does the next slice; true once the install ended.
    bool step();
    // Whether it ended installed.
    bool ok() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace Updates
