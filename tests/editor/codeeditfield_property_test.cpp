// Seeded random keys, clicks, pastes, drops, undos and redos on texts with
// CR, LF and CR LF line ends: the selection stays consistent, the line table
// always equals one built afresh, and undoing everything restores the text.
#include "codeedittestsupport.h"

#include <QRandomGenerator>

using namespace CodeEditTest;

namespace {

// Drives one field through long runs of random edits and, after every step, compares its
// selection, caret and line table with what its text alone implies. Each run seeds its own
// generator and resets the text, then picks weighted actions that go through the field's own
// handlers. Once the steps are done it undoes until nothing is left and expects the initial text.
// A failure is traced to its seed, step and kind of action.
class PropertyTest : public FieldTest
{
protected:
    // Describes each line as offset, length and delimiter length, so two tables compare as string
    // lists and a mismatch prints the lines that differ.
    QStringList layoutOf(const LineManager &table) const
    {
        QStringList out;
        for (int i = 0; i < table.Count(); ++i) {
            const TextLinePtr line = table.getLine(i);
            out << QStringLiteral("%1,%2,%3").arg(line->offset).arg(line->length()).arg(line->delimiterLength);
        }
        return out;
    }
    void checkInvariants(const QString &where)
    {
        SCOPED_TRACE(where.toStdString());
        const int length = field->TextLength();
        const int start = field->SelStart();
        const int count = field->SelLength();
        ASSERT_GE(start, 0);
        ASSERT_LE(start, length);
        ASSERT_GE(count, 0);
        ASSERT_LE(start + count, length);
        // An empty selection pins the caret to its start; otherwise the caret may be anywhere in
        // the selection, both ends included.
        if (count == 0)
            ASSERT_EQ(field->CaretPos(), start);
        else
            ASSERT_TRUE(start <= field->CaretPos() && field->CaretPos() <= start + count);
        ASSERT_EQ(field->CaretLine(), field->LineNumAtCharPos(field->CaretPos()));
        const QString text = field->Text();
        const GapBuffer &storage = *field->TextStorage();
        // The selection may never start between the CR and LF of one line end. At either end of
        // the text one of the two positions lies outside it.
        ASSERT_FALSE(storage.charAt(start - 1) == U'\r' && storage.charAt(start) == U'\n');
        auto copy = std::make_shared<GapBuffer>();
        copy->setText(text);
        LineManager fresh(copy, 4);
        // The length is asked of the buffer and not of the QString, which counts UTF-16 units, so
        // the fresh table gets the buffer's own measure.
        fresh.setText(copy->Length());
        ASSERT_EQ(layoutOf(*field->lines()), layoutOf(fresh));
    }
    QString randomText(QRandomGenerator &random, const QString &ending)
    {
        // The last piece is a single character of four UTF-8 bytes, which takes two QChars and so
        // exercises offsets that differ between the two counts.
        static const QString pieces[] = {s("a"), s("bc"), s(" "), s("\t"), s("("), s(")"), s("x y"), s("\xF0\x9D\x84\x9E")};
        QString out;
        const int n = random.bounded(1, 6);
        // One to five pieces, as the upper bound is exclusive; about one in five is a line end.
        // The 8 must match the size of the array.
        for (int i = 0; i < n; ++i)
            out += random.bounded(5) == 0 ? ending : pieces[random.bounded(8)];
        return out;
    }
};

TEST_F(PropertyTest, RandomEditingKeepsTheModelConsistent)
{
    const QString endings[] = {s("\r"), s("\n"), s("\r\n")};
    for (quint32 seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(QStringLiteral("seed %1").arg(seed).toStdString());
        QRandomGenerator random(seed);
        // Seed 1 uses LF, seed 2 CR LF and seed 3 CR. With bracket closing on for even seeds, the
        // six combinations get four seeds each.
        const QString ending = endings[seed % 3];
        const QString initial = s("Sub A()") + ending + s("\tx = (1)") + ending + s("End Sub");
        field->setText(initial);
        field->AutoCloseBrackets = seed % 2 == 0;
        for (int step = 0; step < 160; ++step) {
            // Moves the fake clock by 1 to 59 ticks, so whatever the field times sees both short
            // and long gaps.
            ticks += random.bounded(1, 60);
            const int what = random.bounded(100);
            QString name;
            if (what < 35) {
                const QString keys = s("ab ({)\t") + QChar(13);
                type(QString(keys.at(random.bounded(int(keys.size())))));
                name = s("type");
            } else if (what < 55) {
                static const int codes[] = {8, 127, 28, 29, 30, 31, 1, 4, 11, 12};
                const Qt::KeyboardModifiers mods[] = {{}, Qt::ShiftModifier, Qt::AltModifier,
                                                      Qt::ShiftModifier | Qt::ControlModifier, Qt::ShiftModifier | Qt::AltModifier};
                // The bounds 5 and 10 are the sizes of the two arrays and have to change with
                // them.
                withModifiers(mods[random.bounded(5)], [&] { key(codes[random.bounded(10)]); });
                name = s("key");
            } else if (what < 68) {
                // Points up to ten pixels outside the left, top and right edges are included, so
                // clicks off the text are covered too.
                const int x = random.bounded(-10, field->width() + 10);
                const int y = random.bounded(-10, field->height());
                withModifiers(random.bounded(4) == 0 ? Qt::ShiftModifier : Qt::KeyboardModifiers(), [&] {
                    field->handleMouseDown(x, y, false);
                });
                // The modifiers are already restored here, so a drag never runs with Shift, even
                // after a Shift-click.
                if (random.bounded(3) == 0)
                    field->handleMouseDrag(x + random.bounded(-40, 40), y + random.bounded(-30, 30));
                field->handleMouseUp(x, y);
                name = s("click");
            } else if (what < 76) {
                field->setSelText(randomText(random, ending));
                name = s("paste");
            } else if (what < 82) {
                // handleDrop takes only the text; the place comes from the drag-over before it.
                field->handleDragOver(random.bounded(0, field->width()), random.bounded(0, field->height()));
                field->handleDrop(randomText(random, ending));
                name = s("drop");
            } else if (what < 93) {
                field->Undo();
                name = s("undo");
            } else {
                field->Redo();
                name = s("redo");
            }
            checkInvariants(QStringLiteral("step %1 (%2)").arg(step).arg(name));
            // An ASSERT in a helper leaves only that helper, so the test has to stop itself here.
            if (HasFatalFailure())
                return;
        }
        // Undoing must end exactly at the initial text, whichever mix of undos and redos came
        // before.
        while (field->CanUndo())
            field->Undo();
        ASSERT_EQ(field->Text(), initial);
    }
}

} // namespace
