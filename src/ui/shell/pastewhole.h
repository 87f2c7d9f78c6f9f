#pragma once
// A paste of megabytes from another program put together, on the thread
// that read it, with the short text it lands between. Landed on the
// window's thread, the field and then the table each wrote the whole text
// anew into memory the program had not used yet, which can cost some
// milliseconds a megabyte: a 50 MB paste into a short cell held the window
// for a third of a second or more. Made here, the whole goes in as it is and
// the field and the cell share it.
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

class PasteWhole
{
public:
    // A control holding more than this around its selection leaves the
    // paste to land as it comes: what is around is copied as the paste
    // starts and compared as it lands, a few milliseconds for 4 MB.
    static constexpr qsizetype kAroundMost = 1 << 21;
    // Shorter pastes are quick to put together where they land.
    static constexpr qsizetype kMadeFrom = 1 << 20;

    // What the paste lands between, read from the control as it starts;
    // lineFeedsOnly: the control turns CR LF and CR into LF.
    PasteWhole(QString before, QString after, bool lineFeedsOnly);

    struct Whole {
        QString text;
        // Read on the reading thread too: a pass over megabytes the window
        // need not make.
        bool surrogates = false;
        // The places of its surrogate pairs, when it holds no lone one.
        std::optional<std::vector<int>> pairs;
    };

    // On the reading thread: text made what the control takes, and the
    // whole put together when it is long.
    void make(QString &text);
    // The whole text, when the control still holds before and after around
    // the place inserted goes in; given once.
    std::optional<Whole> takeFor(QStringView before, const QString &inserted, QStringView after);
    bool holdsWhole() const { return !mWhole.text.isNull(); }

private:
    QString mBefore;
    QString mAfter;
    bool mLineFeedsOnly = false;
    QString mText;
    Whole mWhole;
};
