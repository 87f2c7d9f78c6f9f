#pragma once
// What the four loot panes share: controls placed at their design
// coordinates and locked to chosen pane edges (the dynamic properties
// "LockLeft", "LockTop", "LockRight" and "LockBottom" that the splitter also
// reads), so that they move or stretch when the window is resized; the
// loading mark under which field handlers store nothing; and the host
// window's modified mark and minimum size.
#include "loot/widgets/namesandfigures.h"
#include "model/updatingtrackerclass.h"
#include "ui/windows/basecontainerclass.h"

#include <QFont>
#include <QHash>
#include <QRect>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QAbstractItemView;
class QHeaderView;
class VL_ListBox;
class VL_ModelListBox;
class UtilityButton;

class LootPane : public BaseContainerClass
{
    Q_OBJECT
public:
    enum Lock { Left = 1, Top = 2, Right = 4, Bottom = 8, All = 15 };

    LootPane(int width, int height, QWidget *parent = nullptr);

    // The column-widths text with the items of the columns in least raised
    // to the pixels given there: a pixel item only when that is more, any
    // other item always (the caller found it too narrow).
    static QString WidenColumnWidths(const QString &widths, const QHash<int, int> &least);

protected:
    // Places a control at its design rectangle, locked to the given edges.
    template<class W>
    W *place(W *control, const QRect &design, int locks)
    {
        control->setParent(this);
        lock(control, design, locks);
        return control;
    }
    QLabel *label(const QString &text, const QRect &design, int locks, bool bold = true,
                  Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter);
    QGroupBox *group(const QString &caption, const QRect &design, int locks);
    QLineEdit *lineField(const QRect &design, int locks);
    QPlainTextEdit *textArea(const QRect &design, int locks);
    VL_ListBox *list(const QStringList &headings, const QString &widths, const QRect &design, int locks);
    // The same list over a model of the pane's, for rows by the thousand:
    // the headings are the model's, the look and widths those of list().
    VL_ModelListBox *modelList(QAbstractItemModel *model, const QString &widths, const QRect &design, int locks);
    UtilityButton *utility(int type, const QRect &design, int locks);
    // Widens the given columns of a list that was filled to their longest
    // text, so that amounts show whole instead of cut short; narrower texts
    // keep the design widths.
    void fitColumnsToText(VL_ListBox *box, const QList<int> &columns);
    // The same for a list just filled with rows: their texts are measured
    // without reading every cell back from the list.
    void fitColumnsToText(VL_ListBox *box, const QList<int> &columns, const QList<QStringList> &rows);
    void fitColumnsToText(VL_ModelListBox *box, const QList<int> &columns, const QList<QStringList> &rows);

    // Moves a placed control to another design rectangle (same locks), or
    // several at once.
    void redesign(QWidget *control, const QRect &design);
    void redesign(const QList<std::pair<QWidget *, QRect>> &designs);
    // A placed control's design rectangle; empty for one not placed.
    QRect designOf(const QWidget *control) const;
    // A placed control that moves (shift) and grows (grow) by -1, 0 or 1
    // times the pixels a part of the pane is wider than its design.
    struct Stretch {
        QWidget *control;
        QRect design;
        int shift;
        int grow;
    };
    Stretch stretch(QWidget *control, int shift, int grow) const { return {control, designOf(control), shift, grow}; }
    // Redesigns the controls for a part extra pixels wider than its design.
    void stretchBy(const QList<Stretch> &stretches, int extra);
    // One font for a column of captions: the largest size up to the pane's
    // 10 points at which each caption fits its label less inset pixels, so
    // that right-aligned captions keep clear of a frame on their left.
    static void evenCaptions(const QList<QLabel *> &captions, int inset = kCaptionInset);
    // Pixels between the Split Info group's frame and the longest caption.
    static constexpr int kCaptionInset = 6;
    // Shows a figure in its label: a text wider than the label gives up a
    // point or two (down to 7), and one still too wide shows whole in the
    // label's tool tip.
    static void showFigure(QLabel *label, const QString &text);
    // The pixels the figures lack in labels of that width, even in the
    // smallest font a figure may take; 0 when they fit.
    static int figuresLacking(const QList<QLabel *> &figures, int width);
    // A list of names and figures (see NamesAndFigures), measured once: the
    // pixels its longest name needs, and each figure column's needs.
    struct NamesAndFiguresList {
        VL_ListBox *box;
        int nameColumn;
        QList<int> figureColumns;
        int name;
        QList<NamesAndFigures::Column> columns;
    };
    NamesAndFiguresList measureNamesAndFigures(VL_ListBox *box, int nameColumn, const QList<int> &figureColumns) const;
    // How its columns would share its width were it listWidth pixels wide,
    // and the pixels it would lack. Other columns keep the pixels of the
    // list's design widths.
    NamesAndFigures::Widths shareNamesAndFigures(const NamesAndFiguresList &list, int listWidth) const;
    // Gives the figure columns those widths, the name column the rest, and a
    // figure too wide for its column in the list's font a smaller one.
    void showNamesAndFigures(const NamesAndFiguresList &list, const NamesAndFigures::Widths &widths);
    // The host window may not be narrower than the pane's design plus extra
    // pixels; a narrower window grows.
    void widenMinimum(int extra);

    void setModified(bool modified);
    // The host window may grow but not shrink below the pane's present size.
    void fixMinimumSize();
    void setWindowTitleText(const QString &title);

    void resizeEvent(QResizeEvent *event) override;

    UpdatingTrackerClass mLoadingFields;

private:
    void lock(QWidget *control, const QRect &design, int locks);
    // What the panes' lists share, VL_ListBox or VL_ModelListBox, before the
    // caller applies the design widths.
    void paneListLook(QAbstractItemView *box, QHeaderView *header, const QString &widths);

    struct Placed {
        QWidget *control;
        QRect design;
        int locks;
    };
    std::vector<Placed> mPlaced;
    QHash<const QAbstractItemView *, QString> mDesignWidths;
    QSize mDesign;
};
