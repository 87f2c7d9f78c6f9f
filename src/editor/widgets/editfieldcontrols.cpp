/*
 * Paints a strip with the selection text on the left and the current symbol beside it, and opens a
 * menu of symbols when the second part is clicked. Painting also measures both parts and stores
 * their widths, which the mouse handling then uses for its hit test, so a click is judged by the
 * last paint. A choice in the menu goes through setCurrentSymbol, which repaints, and is then
 * reported to the SymbolSelected callback.
 */
#include "editor/widgets/editfieldcontrols.h"

#include "editor/editfieldglobals.h"
#include "ui/controls/controlhooks.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QString kNoSymbol = QStringLiteral("<No selected symbol>");

QFont stripFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(10);
    return font;
}

QImage knob()
{
    return EditFieldGlobals::loadMaskedPicture(EditFieldGlobals::EditorPicture(QStringLiteral("knobImage")));
}

} // namespace

EditFieldControls::EditFieldControls(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Promises Qt that each paint covers the whole widget; the backdrop does so, with a plain fill
    // when its picture is missing.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void EditFieldControls::setTextSelectionInfo(const QString &text)
{
    mTextselectioninfo = text;
    repaint();
}

// Null is allowed and brings back the placeholder text.
void EditFieldControls::setCurrentSymbol(const DocumentSymbolPtr &symbol)
{
    mCurrentsymbol = symbol;
    repaint();
}

QString EditFieldControls::Text() const
{
    return mCurrentsymbol ? mCurrentsymbol->Name : kNoSymbol;
}

void EditFieldControls::repaint(QPainter &g, int w, int h)
{
    const QImage back = EditFieldGlobals::EditorPicture(QStringLiteral("plasticBack"));
    if (back.isNull())
        g.fillRect(0, 0, w, h, QColor(0xE8, 0xE8, 0xE8));
    else
        g.drawImage(QRect(0, 0, w, h), back);
    const QFont font = stripFont();
    g.setFont(font);
    g.setPen(QColor(0x44, 0x44, 0x44));
    const QFontMetricsF metrics(font);
    // Centres the text by its ascent: a height of 20 and an ascent of 11 give 15.5, rounded to 16,
    // less 1 is 15.
    const int baseline = int(std::lround((h + metrics.ascent()) / 2.0)) - 1;
    g.drawText(5, baseline, mTextselectioninfo);
    SelectionInfoWidth = int(std::lround(metrics.horizontalAdvance(mTextselectioninfo) + 10));

    const QImage knobPicture = knob();
    const QString text = Text();
    // Room for the text, the gaps and the knob: a text of 80 and a knob of 9 make 104, and an 11
    // pixel symbol picture raises that to 117. After a selection part of 70 the right border then
    // stands at 187.
    SymbolsWidth = int(std::lround(metrics.horizontalAdvance(text) + 10 + knobPicture.width() + 5));
    if (mCurrentsymbol) {
        const QImage type = ImageForSymbol(mCurrentsymbol->Type);
        SymbolsWidth += type.width() + 2;
        g.drawImage(SelectionInfoWidth + 5, (h - type.height()) / 2, type);
        g.setPen(QColor(0x44, 0x44, 0x44));
        g.setFont(font);
        g.drawText(SelectionInfoWidth + 5 + type.width() + 4, baseline, text);
    } else {
        g.drawText(SelectionInfoWidth + 5, baseline, text);
    }
    if (!knobPicture.isNull())
        g.drawImage(SelectionInfoWidth + SymbolsWidth - knobPicture.width() - 5, (h - knobPicture.height()) / 2 + 1,
                    knobPicture);
    g.setPen(QColor(0xCC, 0xCC, 0xCC));
    g.drawLine(SelectionInfoWidth, 0, SelectionInfoWidth, h);
    g.drawLine(SelectionInfoWidth + SymbolsWidth, 0, SelectionInfoWidth + SymbolsWidth, h);
    g.setPen(QColor(0x88, 0x88, 0x88));
    g.drawLine(0, h - 1, w, h - 1);
}

void EditFieldControls::paintEvent(QPaintEvent *)
{
    QPainter g(this);
    repaint(g, width(), height());
}

// Returns whether the click was used; on false, mousePressEvent passes the event to the base
// class.
bool EditFieldControls::MouseDown(int x, int y)
{
    Q_UNUSED(y);
    if (x < SelectionInfoWidth || x > SelectionInfoWidth + SymbolsWidth)
        return false;
    return showSymbolMenu();
}

void EditFieldControls::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!MouseDown(at.x(), at.y()))
        QWidget::mousePressEvent(event);
}

// True means that a menu was shown, even if it was closed without a choice. Without a symbol
// source or any symbols it returns false.
bool EditFieldControls::showSymbolMenu()
{
    if (!GetSymbols)
        return false;
    std::vector<DocumentSymbolPtr> symbols;
    // Null symbols are dropped here because the sort and the menu dereference each entry.
    for (const auto &[name, symbol] : GetSymbols())
        if (symbol)
            symbols.push_back(symbol);
    if (symbols.empty())
        return false;
    // Ordering by offset lists symbols as they occur in the text, which puts the indented methods
    // below the class they follow. Equal offsets keep their incoming order.
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const DocumentSymbolPtr &a, const DocumentSymbolPtr &b) { return a->Offset < b->Offset; });
    QMenu menu;
    std::vector<std::pair<QAction *, DocumentSymbolPtr>> items;
    const QString current = Text();
    for (const DocumentSymbolPtr &symbol : symbols) {
        const bool method = symbol->Type.compare(QLatin1String("Method"), Qt::CaseInsensitive) == 0;
        QAction *item = menu.addAction(method ? QStringLiteral("    ") + symbol->Name : symbol->Name);
        item->setCheckable(true);
        // Matched by name without regard to case, so several symbols of the same name are all
        // ticked.
        item->setChecked(symbol->Name.compare(current, Qt::CaseInsensitive) == 0);
        item->setIcon(QIcon(QPixmap::fromImage(ImageForSymbol(symbol->Type))));
        items.emplace_back(item, symbol);
    }
    QAction *chosen = ControlHooks::PopUp(menu, mapToGlobal(QPoint(SelectionInfoWidth, 0)));
    // A dismissed menu yields no matching action, and the current symbol stays as it was. The
    // actions belong to the local menu, so the pointers in items must not outlive this call.
    for (const auto &[item, symbol] : items) {
        if (item != chosen)
            continue;
        // Set before the callback, so the strip already holds the new symbol when SymbolSelected
        // runs.
        setCurrentSymbol(symbol);
        if (SymbolSelected)
            SymbolSelected(mCurrentsymbol);
        break;
    }
    return true;
}

QImage EditFieldControls::ImageForSymbol(const QString &type)
{
    QImage picture(11, 11, QImage::Format_RGB16);
    QColor fill(0x88, 0x88, 0x88);
    if (type.compare(QLatin1String("class"), Qt::CaseInsensitive) == 0)
        fill = QColor(0x93, 0x93, 0xC0);
    else if (type.compare(QLatin1String("method"), Qt::CaseInsensitive) == 0)
        fill = QColor(0x82, 0xA3, 0xD5);
    picture.fill(fill);
    // An empty type has no initial to draw and gets the plain grey tile.
    if (type.isEmpty())
        return picture;
    QPainter g(&picture);
    QFont font(QStringLiteral("arial"));
    font.setPixelSize(10);
    g.setFont(font);
    g.setPen(Qt::white);
    const QFontMetricsF metrics(font);
    const QString letter = type.left(1);
    // Centres the initial: a letter 7 wide in the 11 pixel tile starts at 2.
    const int x = int(std::lround((picture.width() - metrics.horizontalAdvance(letter)) / 2.0));
    const int baseline = int(std::lround((picture.height() + metrics.ascent()) / 2.0)) - 1;
    g.drawText(x, baseline, letter);
    return picture;
}
