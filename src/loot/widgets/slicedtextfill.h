#pragma once
// Puts a long text into a plain text field a slice at a time from the event
// loop: a text document takes a tenth of a second for every thirty thousand
// lines, and a loot's notes may hold many more. The field is read-only until
// the last slice is in; closing the field's window stops the filling.
#include <QObject>
#include <QString>
#include <QTimer>

class QPlainTextEdit;

class SlicedTextFill : public QObject
{
    Q_OBJECT
public:
    // Characters that go into the field in one turn of the event loop.
    static constexpr qsizetype kSliceChars = 200'000;

    explicit SlicedTextFill(QPlainTextEdit *field);

    // Replaces the field's text: a short one at once, a long one in slices.
    void fill(const QString &text);
    // True while slices are still to come; the field then holds a part.
    bool isFilling() const { return mTimer.isActive(); }

signals:
    // The whole text is in the field.
    void filled();

private:
    void nextSlice();
    void finish();
    // Where the slice from `from` ends: after a line end when one is near.
    qsizetype sliceEnd(qsizetype from) const;

    QPlainTextEdit *mField;
    QString mText;
    qsizetype mDone = 0;
    QTimer mTimer;
};
