// Rolls shown in real edit fields and static texts (offscreen widgets).
#include "dice/eval/evaltestsupport.h"
#include "dice/widgets/widgettargets.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>

namespace {

// The widgets are members, and the test framework builds a new fixture object for each test, so no
// text, format or undo history passes from one test to the next.
class WidgetTargetsTest : public EvalTest
{
protected:
    QTextEdit field;
    QLabel label;

    // What a user reads in the field's block at index, and the format of the
    // character at offset within it.
    QString blockText(int index) const { return field.document()->findBlockByNumber(index).text(); }
    QTextCharFormat formatAt(int position) const
    {
        QTextCursor cursor(field.document());
        // A text cursor reports the format of the character before it, so it is placed one past
        // the character asked about. The position counts from the start of the whole document,
        // across its blocks.
        cursor.setPosition(position + 1);
        return cursor.charFormat();
    }

    static StyledTextPtr styled(const QStringList &texts, bool bold = false)
    {
        // Each string becomes exactly one run, even when it holds line breaks, so the number of
        // runs equals the number of strings. The test of the run limit depends on this.
        StyledTextPtr text = StyledText::create();
        for (const QString &t : texts) {
            StyleRun run(t);
            run.SetBold(bold);
            text->AppendStyleRun(run);
        }
        return text;
    }
};

TEST_F(WidgetTargetsTest, RollReplacesThenAppendsAfterBlankLine)
{
    XMLPreferences::SetPrefInteger(QStringLiteral("ChatTextSize"), 17, false);
    field.setPlainText(QStringLiteral("earlier text"));

    feed({3, 5, 2});
    const RollPtr first = DICE::Roll(QStringLiteral("3d6"), DICE::TargetFor(&field), false);
    EXPECT_EQ(first->GetValue(), 10);
    // The draws 3, 5, 2 are shown from high to low, and their sum is 10. The earlier text is gone
    // because the last argument, append, is false.
    EXPECT_EQ(field.toPlainText(), QStringLiteral("3d6(5, 3, 2)=10"));

    feed({6, 6, 1});
    DICE::Roll(QStringLiteral("3d6"), DICE::TargetFor(&field), true);
    EXPECT_EQ(field.toPlainText(), QStringLiteral("3d6(5, 3, 2)=10\n\n3d6(6, 6, 1)=13"));
    // The three blocks are the first roll, the blank separator and the second roll. The separator
    // has no characters, so its size is read from the block's own character format, which must
    // also carry the chat size of 17.
    EXPECT_EQ(field.document()->blockCount(), 3);
    EXPECT_EQ(field.document()->findBlockByNumber(1).charFormat().fontPointSize(), 17);

    // The total of the second roll: bold, in its own colour, at the chat size.
    const int total = field.toPlainText().lastIndexOf(QStringLiteral("13"));
    const QTextCharFormat format = formatAt(total);
    EXPECT_EQ(format.fontWeight(), QFont::Bold);
    EXPECT_EQ(format.foreground().color(), QColor(0xff, 0, 0));
    EXPECT_EQ(format.fontPointSize(), 17);
    EXPECT_NE(formatAt(0).fontWeight(), QFont::Bold) << "the roll text itself is plain";
    // Appending leaves the user's caret where it was, here at the start, and does not move it to
    // the new text.
    EXPECT_EQ(field.textCursor().position(), 0);

    // Each roll is one undo step.
    field.undo();
    EXPECT_EQ(field.toPlainText(), QStringLiteral("3d6(5, 3, 2)=10"));
}

TEST_F(WidgetTargetsTest, AppendedRollsScrollTheFieldToTheEnd)
{
    field.resize(200, 80);
    // The field is small and shown, so that twelve appended rolls, with the blank lines between
    // them, are more than it can display.
    field.show();
    for (int i = 0; i < 12; ++i)
        DICE::Roll(QStringLiteral("2+3"), DICE::TargetFor(&field), true);
    const QScrollBar *bar = field.verticalScrollBar();
    // Without this check the next one could pass with nothing to scroll, when value and maximum
    // are both 0.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

}

TEST_F(WidgetTargetsTest, StaticTextGetsTheWholeTotalAsPlainText)
{
    // The label starts with markup, for which the default text format would let Qt guess rich
    // text. Setting the format to plain text ensures that a result is shown literally.
    label.setText(QStringLiteral("<b>old</b>"));
    feed({3, 5, 2});
    DICE::Roll(QStringLiteral("3d6/4"), {DICE::TargetFor(&field), DICE::TargetFor(&label)}, false);
    // One roll serves both targets, as only three draws are fed. 10 / 4 is 2.5, and the label gets
    // the whole number 2 while the field gets the full working.
    EXPECT_EQ(label.text(), QStringLiteral("2"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    EXPECT_TRUE(field.toPlainText().startsWith(QStringLiteral("3d6(5, 3, 2)")));
}

TEST_F(WidgetTargetsTest, ClosedWindowsWidgetsAreLeftAlone)
{
    auto *doomedField = new QTextEdit;
    auto *doomedLabel = new QLabel;
    // The targets must be made while the widgets still exist. They outlive the widgets and have to
    // notice the deletion by themselves.
    const DICE::RollTargetPtr deadField = DICE::TargetFor(doomedField);
    const DICE::RollTargetPtr deadLabel = DICE::TargetFor(doomedLabel);
    delete doomedField;
    delete doomedLabel;

    // The live label stands between two dead targets, so its 5 shows that a dead target is skipped
    // and does not end the delivery to those after it.
    const RollPtr r = DICE::Roll(QStringLiteral("2+3"), {deadField, DICE::TargetFor(&label), deadLabel}, true);
    EXPECT_EQ(r->GetValue(), 5);
    EXPECT_EQ(label.text(), QStringLiteral("5"));
    DICE::ShowResult(styled({QStringLiteral("x")}), {deadField}, 1, false);
    deadField->SetText(QStringLiteral("y"));
    deadField->ScrollToBottom();
}

TEST_F(WidgetTargetsTest, NilTargetOnlyComputes)
{
    field.setPlainText(QStringLiteral("kept"));
    const RollPtr r = DICE::Roll(QStringLiteral("2+3"), DICE::TargetFor(nullptr), true);
    // No widget gives a null target, which Roll accepts: the expression is still computed and the
    // roll is returned to the caller.
    EXPECT_EQ(r->GetValue(), 5);
    EXPECT_EQ(field.toPlainText(), QStringLiteral("kept"));
}

TEST_F(WidgetTargetsTest, TargetForEachKindOfWidget)
{
    // A text browser is a subclass of the text edit, so it counts as an edit field although the
    // user cannot type in it.
    QTextBrowser browser;
    QPushButton button;
    struct Case {
        const char *name;
        QWidget *widget;
        int kind; // -1: no target
    };
    const std::vector<Case> cases = {
        {"nil", nullptr, -1},
        {"edit field", &field, DICE::RollTarget::EditField},
        {"read-only edit field", &browser, DICE::RollTarget::EditField},
        {"static text", &label, DICE::RollTarget::StaticText},
        {"button", &button, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DICE::RollTargetPtr target = DICE::TargetFor(c.widget);
        // A null target is turned into -1, so that one comparison covers both the kinds of target
        // and the widgets that have none.
        EXPECT_EQ(target ? int(target->TargetKind()) : -1, c.kind);
    }
}

TEST_F(WidgetTargetsTest, EmptyResultLeavesAppendedFieldAndClearsReplacedOne)
{
    field.setPlainText(QStringLiteral("kept"));
    // An empty expression has nothing to show. Appending therefore adds neither text nor a
    // separator, while replacing still empties the field.
    DICE::Roll(QString(), DICE::TargetFor(&field), true);
    EXPECT_EQ(field.toPlainText(), QStringLiteral("kept"));
    DICE::Roll(QString(), DICE::TargetFor(&field), false);
    EXPECT_EQ(field.toPlainText(), QString());
}

TEST_F(WidgetTargetsTest, AppendToEmptyFieldAddsNoBlankLine)
{
    // Append is on, but the blank line only separates a result from earlier text, and here there
    // is none.
    DICE::ShowResult(styled({QStringLiteral("a")}), {DICE::TargetFor(&field)}, 0, true);
    EXPECT_EQ(field.toPlainText(), QStringLiteral("a"));
}

TEST_F(WidgetTargetsTest, LongResultReplacesFieldWithPlainText)
{
    field.setPlainText(QStringLiteral("earlier"));
    QStringList texts;
    // One run more than the limit switches to plain text. The field is then replaced although
    // append is true, and the bold of the runs is lost.
    for (int i = 0; i < DICE::kMaxStyledRuns + 1; ++i)
        texts.append(QStringLiteral("x"));
    DICE::ShowResult(styled(texts, true), {DICE::TargetFor(&field)}, 0, true);
    EXPECT_EQ(field.toPlainText(), texts.join(QString()));
    EXPECT_NE(formatAt(0).fontWeight(), QFont::Bold);
}

TEST_F(WidgetTargetsTest, EveryLineTakesTheFirstParagraphsAlignment)
{
    field.setPlainText(QStringLiteral("before"));
    // Two runs make three paragraphs, because the breaks lie inside the runs. Paragraph 0 is
    // centred and paragraph 2 is set to the right, yet the loop below expects all three centred.
    StyledTextPtr text = styled({QStringLiteral("one\ntwo"), QStringLiteral("\nthree")});
    text->SetParagraphAlignment(0, StyledText::AlignCenter);
    text->SetParagraphAlignment(2, StyledText::AlignRight);
    DICE::ShowResult(text, {DICE::TargetFor(&field)}, 0, true);

    // Five blocks: the old text, the blank separator, then "one", "two" and "three" as blocks 2 to
    // 4.
    ASSERT_EQ(field.document()->blockCount(), 5);
    EXPECT_EQ(blockText(2), QStringLiteral("one"));
    EXPECT_EQ(blockText(4), QStringLiteral("three"));
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(field.document()->findBlockByNumber(i).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << i;
    EXPECT_NE(field.document()->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter)
        << "the text already there keeps its alignment";
}

} // namespace
