#pragma once
// The typed-roll history of the dice roller: the texts in the order they were
// first rolled, no two equal ignoring letter case, at most 20 (the oldest
// goes). It lives as long as the window and is never stored.
#include <QStringList>

class RollHistory
{
public:
    static constexpr int kMaxRows = 20;

    // Appends a text not yet present; an empty text adds nothing.
    // True when the rows changed.
    bool Add(const QString &text);
    bool Contains(const QString &text) const;
    const QStringList &Rows() const { return mRows; }

private:
    QStringList mRows;
};
