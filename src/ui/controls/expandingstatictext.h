#pragma once
// A label that wraps its words at spaces, draws them itself and sets its own
// height to the lines it needs, so that prompt windows can lay out rows of
// varying height. Assigning Text re-wraps and re-sizes at once; a paint
// wraps again only when the text, the font or the width changed since.
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <functional>

class QFontMetricsF;

class ExpandingStaticText : public QWidget
{
    Q_OBJECT
public:
    explicit ExpandingStaticText(QWidget *parent = nullptr);

    QString Text() const { return myText; }
    void setText(const QString &text);

    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int TextSize = 0;  // points; 0 is the default size
    int Alignment = 0; // 0 left, 1 centred, 2 right; others draw nothing

    // The lines of a text at an available width, as the label wraps them: a
    // word wider than the width gets a line of its own.
    static QStringList WrapLines(const QString &text, double available,
                                 const std::function<double(const QString &)> &widthOf);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Wraps, sizes and, with a painter, draws.
    void DrawTheText(QPainter *g);

    QString myText;

private:
    QFont drawingFont() const;
    const QStringList &wrappedLines(const QFont &f, const QFontMetricsF &fm, double available);

    // The last wrap and what it was made for.
    QStringList mLines;
    QString mWrappedText;
    QFont mWrappedFont;
    double mWrappedWidth = 0;
    bool mWrapped = false;
};
