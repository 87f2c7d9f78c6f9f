// The symbol strip: its two fields and their widths, the type pictures,
// the symbol menu in text order and what a click on either field does.
#include "editor/editfieldglobals.h"
#include "editor/widgets/editfieldcontrols.h"
#include "ui/controls/controlhooks.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the symbol strip without a user: it paints the strip into an image, clicks it by
// coordinate and checks texts, widths and menus. The fixture swaps the menu popup for a hook that
// records the items and returns the one named by choice as if it had been picked. Widths come from
// the last paint, so a test paints before it reads a width or works out where to click. Symbols
// reach the strip through GetSymbols, and a pick comes back through SymbolSelected.
DocumentSymbolPtr symbol(const QString &name, int offset, const QString &type)
{
    return std::make_shared<DocumentSymbol>(name, offset, type);
}

class SymbolStrip : public ::testing::Test
{
protected:
    void SetUp() override
    {
        strip.resize(436, 16);
        // Returning null stands for a menu dismissed without a choice, which is what happens while
        // choice is empty.
        ControlHooks::SetMenuPopup([this](QMenu &menu, const QPoint &) -> QAction * {
            for (QAction *item : menu.actions())
                shown.append((item->isChecked() ? QStringLiteral("[x]") : QString()) + item->text());
            ++menus;
            // Item texts carry leading spaces as indentation, so they are trimmed before being
            // compared with choice.
            for (QAction *item : menu.actions())
                if (!choice.isEmpty() && item->text().trimmed() == choice)
                    return item;
            return nullptr;
        });
    }
    // The hook is not part of the fixture but captures it, so it must be cleared before the
    // fixture is destroyed.
    void TearDown() override { ControlHooks::SetMenuPopup({}); }

    // Paints the strip once so that its widths are those of the last paint.
    QImage paint()
    {
        QImage image(strip.size(), QImage::Format_ARGB32);
        QPainter g(&image);
        strip.repaint(g, image.width(), image.height());
        return image;
    }
    // Measures with the system font at 10 points; the exact widths expected below hold only while
    // the strip draws with the same font.
    static double textWidth(const QString &text)
    {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPointSize(10);
        return QFontMetricsF(font).horizontalAdvance(text);
    }

    EditFieldControls strip;
    QStringList shown;
    QString choice;
    int menus = 0;
};

TEST_F(SymbolStrip, NewStripShowsTheStartAndNoSymbol)
{
    EXPECT_EQ(strip.TextSelectionInfo(), QStringLiteral("1:0"));
    EXPECT_EQ(strip.Text(), QStringLiteral("<No selected symbol>"));
    paint();
    // The sum is rounded once, after the margin is added: a text 17.6 wide gives 27.6, so 28.
    EXPECT_EQ(strip.selectionInfoWidth(), qRound(textWidth(QStringLiteral("1:0")) + 10));
    const int knob =
        EditFieldGlobals::loadMaskedPicture(EditFieldGlobals::EditorPicture(QStringLiteral("knobImage"))).width();
    // A picture that failed to load has width 0, and the width check below would then pass without
    // any knob.
    EXPECT_GT(knob, 0);
    EXPECT_EQ(strip.symbolsWidth(), qRound(textWidth(strip.Text()) + 15 + knob));
}

TEST_F(SymbolStrip, TypePicturesByTypeWord)
{
    struct Case {
        const char *type;
        QRgb fill;
    };
    for (const Case &c : {Case{"class", 0x9393C0}, Case{"Method", 0x82A3D5}, Case{"property", 0x888888},
                          Case{"", 0x888888}}) {
        SCOPED_TRACE(c.type);
        const QImage picture = EditFieldControls::ImageForSymbol(QString::fromLatin1(c.type));
        EXPECT_EQ(picture.size(), QSize(11, 11));
        // The corner is never covered by the letter; 16-bit colour rounds the low bits.
        const QColor corner = picture.pixelColor(0, 0);
        // QColor built from a QRgb ignores the alpha bits, so the fills can be written without
        // them.
        const QColor wanted(c.fill);
        EXPECT_NEAR(corner.red(), wanted.red(), 8);
        EXPECT_NEAR(corner.green(), wanted.green(), 8);
        EXPECT_NEAR(corner.blue(), wanted.blue(), 8);
        // The lightest fill has a lightness of about 171, so only the pixels of a letter can
        // exceed 200.
        bool white = false;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x)
                white = white || picture.pixelColor(x, y).lightness() > 200;
        // An empty type begins with its terminating zero and must show no letter; that alone sets
        // it apart from property, which has the same grey.
        EXPECT_EQ(white, c.type[0] != 0);
    }
}

TEST_F(SymbolStrip, MenuListsSymbolsByOffsetAndChecksTheCurrentOne)
{
    // This is a different object from the Init that GetSymbols returns, so the check mark cannot
    // depend on both being the same pointer.
    strip.setCurrentSymbol(symbol(QStringLiteral("Init"), 120, QStringLiteral("Method")));
    // The map iterates by name, as Init, Main, Run; the expected order by offset (10, 120, 300)
    // therefore has to come from sorting in the strip.
    strip.GetSymbols = [] {
        return std::map<QString, DocumentSymbolPtr>{{QStringLiteral("Run"), symbol(QStringLiteral("Run"), 300, "Method")},
                                                    {QStringLiteral("Main"), symbol(QStringLiteral("Main"), 10, "class")},
                                                    {QStringLiteral("Init"), symbol(QStringLiteral("Init"), 120, "Method")}};
    };
    paint();
    EXPECT_TRUE(strip.MouseDown(strip.selectionInfoWidth() + 3, 4));
    EXPECT_EQ(shown, QStringList({"Main", "[x]    Init", "    Run"}));
}

TEST_F(SymbolStrip, ClicksOutsideTheSymbolFieldOpenNothingAndTheSeparatorsDo)
{
    strip.GetSymbols = [] {
        return std::map<QString, DocumentSymbolPtr>{{QStringLiteral("A"), symbol(QStringLiteral("A"), 0, "class")}};
    };
    paint();
    const int left = strip.selectionInfoWidth();
    const int right = left + strip.symbolsWidth();
    // Both edges belong to the field: if it starts at 30 and is 150 wide, clicks at 30 and 180
    // open the menu, while 29 and 181 do not.
    EXPECT_FALSE(strip.MouseDown(left - 1, 5));
    EXPECT_FALSE(strip.MouseDown(right + 1, 5));
    EXPECT_EQ(menus, 0);
    EXPECT_TRUE(strip.MouseDown(left, 5));
    EXPECT_TRUE(strip.MouseDown(right, 5));
    EXPECT_EQ(menus, 2);
}

TEST_F(SymbolStrip, NoSymbolsMeansNoMenuAndTheClickIsNotTaken)
{
    paint();
    // The point lies inside the symbol field, so a refused click is due to the lack of symbols and
    // not to its place.
    const int x = strip.selectionInfoWidth() + 2;
    EXPECT_FALSE(strip.MouseDown(x, 5)) << "GetSymbols not handled";
    strip.GetSymbols = [] { return std::map<QString, DocumentSymbolPtr>(); };
    EXPECT_FALSE(strip.MouseDown(x, 5));
    EXPECT_EQ(menus, 0);
}

TEST_F(SymbolStrip, ChoosingShowsTheSymbolBeforeReportingItAndDismissingChangesNothing)
{
    const DocumentSymbolPtr run = symbol(QStringLiteral("Run"), 300, "Method");
    strip.GetSymbols = [run] { return std::map<QString, DocumentSymbolPtr>{{QStringLiteral("Run"), run}}; };
    QString seenWhenReported;
    int reports = 0;
    // Reading Text() inside the callback shows that the strip has already taken the new symbol
    // when it reports it.
    strip.SymbolSelected = [&](const DocumentSymbolPtr &chosen) {
        ++reports;
        seenWhenReported = strip.Text();
        EXPECT_EQ(chosen, run);
    };
    paint();
    // With choice still empty the menu is dismissed: the click counts as taken, yet nothing is
    // reported and no symbol is set.
    EXPECT_TRUE(strip.MouseDown(strip.selectionInfoWidth() + 1, 0));
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(strip.currentSymbol(), nullptr);
    choice = QStringLiteral("Run");
    EXPECT_TRUE(strip.MouseDown(strip.selectionInfoWidth() + 1, 0));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(seenWhenReported, QStringLiteral("Run"));
}

TEST_F(SymbolStrip, LongerCaretTextMovesTheSymbolFieldAndNoSymbolNarrowsIt)
{
    paint();
    const int before = strip.selectionInfoWidth();
    strip.setTextSelectionInfo(QStringLiteral("1234:567 (89)"));
    paint();
    EXPECT_GT(strip.selectionInfoWidth(), before);
    strip.setCurrentSymbol(symbol(QStringLiteral("LongSymbolName"), 0, "Method"));
    paint();
    const int withSymbol = strip.symbolsWidth();
    strip.setCurrentSymbol(nullptr);
    paint();
    EXPECT_EQ(strip.Text(), QStringLiteral("<No selected symbol>"));
    const int knob =
        EditFieldGlobals::loadMaskedPicture(EditFieldGlobals::EditorPicture(QStringLiteral("knobImage"))).width();
    EXPECT_EQ(strip.symbolsWidth(), qRound(textWidth(strip.Text()) + 15 + knob));
    EXPECT_NE(strip.symbolsWidth(), withSymbol);
}

TEST_F(SymbolStrip, ScreenshotOfTheStripAndItsMenu)
{
    strip.setTextSelectionInfo(QStringLiteral("12:4 (3)"));
    strip.setCurrentSymbol(symbol(QStringLiteral("Init"), 120, "Method"));
    strip.GetSymbols = [] {
        return std::map<QString, DocumentSymbolPtr>{{QStringLiteral("Run"), symbol(QStringLiteral("Run"), 300, "Method")},
                                                    {QStringLiteral("Main"), symbol(QStringLiteral("Main"), 10, "class")},
                                                    {QStringLiteral("Init"), symbol(QStringLiteral("Init"), 120, "Method")}};
    };
    const QImage image = paint();
    // The strip's own menu as the user sees it, below the symbol field.
    QImage shownMenu;
    // Replaces the fixture's hook, so shown and menus stay untouched here. The menu really opens,
    // because it can be grabbed only once its window is exposed.
    ControlHooks::SetMenuPopup([&shownMenu](QMenu &menu, const QPoint &) -> QAction * {
        // Unlike exec, popup returns at once, which leaves the hook free to grab the menu and hide
        // it.
        menu.popup(QPoint(0, 0));
        if (QTest::qWaitForWindowExposed(&menu))
            shownMenu = menu.grab().toImage();
        menu.hide();
        return nullptr;
    });
    EXPECT_TRUE(strip.MouseDown(strip.selectionInfoWidth() + 2, 4));
    ASSERT_FALSE(shownMenu.isNull());
    // The menu is drawn from the left edge of the symbol field, so the canvas must reach past that
    // offset plus the menu's width when this exceeds the strip.
    QImage combined(std::max(image.width(), strip.selectionInfoWidth() + shownMenu.width()),
                    image.height() + shownMenu.height(), QImage::Format_ARGB32);
    combined.fill(Qt::white);
    QPainter g(&combined);
    g.drawImage(0, 0, image);
    g.drawImage(strip.selectionInfoWidth(), image.height(), shownMenu);
    // Painting has to end before the image is saved.
    g.end();
    // Saving does not create directories, so the path is made first.
    QDir().mkpath(QStringLiteral(VL_SCREENS_DIR));
    EXPECT_TRUE(combined.save(QStringLiteral(VL_SCREENS_DIR "/symbol_strip_menu.png")));
}

} // namespace
