#pragma once
// Units of a text held in another text's block instead of copied out of
// it: from to to of block, shared with whoever else holds it, where the
// units from holeStart to holeStart + holeLength read patch instead. A cut
// of most of a text of megabytes keeps what it removed so, in the block it
// removed it from: a copy of those units held the window for half a second
// at 50 MB, and was a second copy of them.
#include <QString>
#include <QStringView>
#include <array>

struct BlockStretch {
    QString block;
    qsizetype from = 0;
    qsizetype to = 0;
    qsizetype holeStart = 0;
    qsizetype holeLength = 0;
    QString patch;

    // The whole of text, or its units from from to to.
    static BlockStretch Of(QString text);
    static BlockStretch Within(QString text, qsizetype from, qsizetype to);

    qsizetype size() const { return to - from - holeLength + patch.size(); }
    // The units in order: the block's before the hole, the patch, the
    // block's after it.
    std::array<QStringView, 3> parts() const;
    bool equals(QStringView text) const;
    // Whether the units, with around more about them, can be made one text
    // where the block lies: no one else holds it, and it has room for them.
    bool fitsInBlock(qsizetype around) const;
    // before, the units, then after, as one text: the block itself when the
    // units are all of it; made where the block lies when it fits there;
    // else a copy.
    QString text(QStringView before = {}, QStringView after = {}) &&;
};
