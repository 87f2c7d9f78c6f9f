#pragma once
// A nesting counter used as a flag: it is on while at least one StartUpdating
// has not yet been matched by an EndUpdating. The styled-text reader keeps one
// per text style; caches and editing panes use one to ignore their own
// change events while they fill themselves.

class UpdatingTrackerClass
{
public:
    UpdatingTrackerClass() = default;
    virtual ~UpdatingTrackerClass() = default;

    virtual void StartUpdating();
    // Going below zero is reported and kept, so unmatched ends stay visible.
    virtual void EndUpdating();
    virtual bool IsUpdating() const;
    virtual void ClearUpdating();

protected:
    int updateCount = 0;
};
