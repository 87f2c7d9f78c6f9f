#pragma once
// One column of a plain-text report: the name by which cells are set, the
// title, the width in characters and the justification ("Left", "MIddle" or
// "Right", letter case ignored). Class tag "ReportColumn".
#include "loot/lootrecord.h"

class ReportColumnClass;
using ReportColumnPtr = std::shared_ptr<ReportColumnClass>;

class ReportColumnClass : public LootRecord
{
public:
    explicit ReportColumnClass(const Variant &parent);
    ReportColumnClass(const Variant &parent, const QString &name, const QString &title, const QString &justification,
                      qint32 width);
    static ReportColumnPtr New(const QString &name, const QString &title, const QString &justification, qint32 width,
                               const Variant &parent = Variant());

    QString className() const override { return QStringLiteral("ReportColumnClass"); }

    QString mName() const;
    void setMName(const QString &name);
    QString mTitle() const;
    void setMTitle(const QString &title);
    QString mJustification() const;
    void setMJustification(const QString &justification);
    qint32 mWidth() const;
    void setMWidth(qint32 width);

    QString FormatTitle() const;
    // Nil gives Width blanks; any other value its text, fitted.
    QString FormatData(const Variant &value) const;
    // The piece repeated Width times, fitted.
    QString FormatDivider(const QString &piece) const;

private:
    QString PadString(const QString &text) const;
};
