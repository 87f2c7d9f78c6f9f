#pragma once
// The thin strip beside a code editor: on the left the caret text its host
// gives it ("1:0"), on the right the current document symbol with a small
// type picture and a pop-up knob. A click on the symbol field pops up the
// document's symbols in text order; the choice becomes the current symbol
// and is reported. The strip knows nothing of the editor: it asks its host
// for the symbols (GetSymbols) and reports the choice (SymbolSelected).
#include "editor/symbolsdefinition.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <map>

class EditFieldControls : public QWidget
{
public:
    explicit EditFieldControls(QWidget *parent = nullptr);

    // --- Events raised to the host (empty: unhandled) ---------------------
    std::function<void(const DocumentSymbolPtr &symbol)> SymbolSelected;
    // The document's symbols (the keys are not used); empty when none.
    std::function<std::map<QString, DocumentSymbolPtr>()> GetSymbols;

    QString TextSelectionInfo() const { return mTextselectioninfo; }
    // Stores the text and repaints at once.
    void setTextSelectionInfo(const QString &text);
    DocumentSymbolPtr currentSymbol() const { return mCurrentsymbol; }
    void setCurrentSymbol(const DocumentSymbolPtr &symbol);
    // The current symbol's name, or "<No selected symbol>".
    QString Text() const;

    // Paints the whole strip on g (size w by h) and works out the two widths.
    using QWidget::repaint;
    void repaint(QPainter &g, int w, int h);
    int selectionInfoWidth() const { return SelectionInfoWidth; }
    int symbolsWidth() const { return SymbolsWidth; }

    // True when the click lies in the symbol field and a menu was shown.
    bool MouseDown(int x, int y);
    // A new 11 by 11 picture of a symbol type's colour and first letter.
    static QImage ImageForSymbol(const QString &type);

protected:
    bool showSymbolMenu();
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QString mTextselectioninfo = QStringLiteral("1:0");
    DocumentSymbolPtr mCurrentsymbol;
    int SelectionInfoWidth = 0;
    int SymbolsWidth = 0;
};
