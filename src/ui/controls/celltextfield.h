#pragma once
// A field for a text of any length, for the table editor's cells: the
// toolkit's fields lay a whole paragraph out at once, which holds the window
// for seconds on a megabyte. The layer that has a field laying out only what
// shows (the code editor's) installs the maker; until it does, none is made
// and the owner keeps to its own fields.
//
// Positions are UTF-16 positions of text(), as in the toolkit's fields.
#include <QWidget>
#include <functional>

class CellTextField : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual QString text() const = 0;
    // A new text, with the caret at its start and nothing to undo.
    virtual void setText(const QString &text) = 0;
    virtual int selectionStart() const = 0;
    virtual int selectionLength() const = 0;
    virtual void setSelection(int start, int length) = 0;
    virtual void selectAll() = 0;
    // Replaces the selection as a paste does: one step to undo.
    virtual void insert(const QString &text) = 0;
    // While held, a field that copies a long text into memory of its own
    // in idle turns waits: the owner is copying the same text, and gives
    // its copy through shareEqualText once done.
    virtual void holdOwnCopy(bool) {}
    // The text, loaded and unedited, replaced by same, a copy of it,
    // shared: the field's copy is made from that, loaded let go of. False
    // when the field was edited since, holds another text or keeps no copy.
    virtual bool shareEqualText(const QString &, const QString &) { return false; }
    // The owner goes on editing text where it lies: a field still reading
    // it (loaded, or copying it) makes its own copy now and holds it no
    // longer.
    virtual void letGoOf(const QString &) {}

    // The owner's answers. A key before the field takes it, as
    // ListKeys::KeyText tells it; True swallows it.
    std::function<bool(const QString &key)> KeyDown;
    // After each change of the text, not after setText.
    std::function<void()> TextChanged;
    // When set, told instead of TextChanged of a change it can name: removed
    // units at start replaced by inserted. An owner that keeps a copy of a
    // text of megabytes then changes it there without reading it all again.
    std::function<void(int start, int removed, const QString &inserted)> TextEdited;
    std::function<void()> LostFocus;

    // oneLine: a field over one grid cell, without scroll bars.
    using Maker = std::function<CellTextField *(QWidget *parent, bool oneLine)>;
    static void SetMaker(Maker make);
    static bool CanMake();
    // A new field owned by parent; null while no maker is installed.
    static CellTextField *Make(QWidget *parent, bool oneLine);
};
