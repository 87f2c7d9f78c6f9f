// Seeded random edits on texts mixing CR, LF and CR LF: after every edit the
// line table must equal a fresh one built from the same text.
#include "editortestsupport.h"

#include <random>

namespace {

// Holds a line table as plain vectors, so that two tables can be compared whole. The test makes
// one edit to a buffer and its line table, builds a second table from a copy of the resulting
// text, and compares the snapshots of both. The longest length is worked out here from the lines
// themselves, which gives a check on the manager's own answer.
struct Snapshot {
    std::vector<int> starts;
    std::vector<int> lengths;
    std::vector<int> delimiters;
    int longestLength = 0;
};

Snapshot snapshot(LineManager &lines)
{
    Snapshot s;
    for (int i = 0; i < lines.Count(); ++i) {
        const TextLinePtr line = lines.getLine(i);
        s.starts.push_back(line->offset);
        s.lengths.push_back(line->length());
        s.delimiters.push_back(line->delimiterLength);
        s.longestLength = std::max(s.longestLength, line->length());
    }
    return s;
}

// Never empty, and may be longer than maxLength: a round can add a CR LF pair, so 3 rounds give up
// to 6 characters.
QString randomPiece(std::mt19937 &rng, int maxLength)
{
    // CR and LF are listed twice to make line ends frequent, 4 picks in 9.
    static const char16_t alphabet[] = {u'a', u'b', u' ', u'\t', u'\r', u'\n', u'x', u'\r', u'\n'};
    std::uniform_int_distribution<int> length(1, maxLength);
    std::uniform_int_distribution<int> pick(0, int(std::size(alphabet)) - 1);
    QString text;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) {
        if (pick(rng) == 0) {
            text += QStringLiteral("\r\n");
            continue;
        }
        text += QChar(alphabet[pick(rng)]);
    }
    return text;
}

TEST(LineTableProperty, IncrementalTableEqualsAFreshOneAfterEveryEdit)
{
    // A seed fixes the whole run of edits, so a failure can be repeated from its trace.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        auto buffer = std::make_shared<GapBuffer>();
        buffer->setText(randomPiece(rng, 60));
        auto lines = std::make_shared<LineManager>(buffer, 4);
        lines->setText(buffer->Length());
        for (int step = 0; step < 300; ++step) {
            const int length = buffer->Length();
            // The upper end is included, so text can also be added after the last character.
            std::uniform_int_distribution<int> where(0, length);
            std::uniform_int_distribution<int> kind(0, 5);
            int offset = where(rng);
            // Edits aimed at CR LF pairs as often as anywhere else.
            if (kind(rng) == 0) {
                for (int p = 0; p < length; ++p)
                    if (buffer->charAt(p) == U'\r' && p + 1 < length && buffer->charAt(p + 1) == U'\n') {
                        // Lands between the CR and LF of the first pair: in "ab\r\n" p is 2 and
                        // the offset 3. Without a pair the random offset stays.
                        offset = p + 1;
                        break;
                    }
            }
            int count = 0;
            QString text;
            switch (kind(rng)) {
            case 0: text = QString(QChar(u'a' + step % 3)); break;
            case 1: count = 1; break;
            case 2: text = randomPiece(rng, 3); break;
            case 3: count = std::uniform_int_distribution<int>(0, 12)(rng); break;
            case 4: count = 1000; text = randomPiece(rng, 2); break; // past the end
            default:
                count = std::uniform_int_distribution<int>(0, 4)(rng);
                text = randomPiece(rng, 5);
                break;
            }
            // Both the buffer and the line table must get the same clamped count, or they would
            // describe different edits.
            count = buffer->clampCount(offset, count);
            ASSERT_TRUE(buffer->replace(offset, count, text));
            // Called once the buffer already holds the new text.
            lines->replace(offset, count, text);

            auto freshBuffer = std::make_shared<GapBuffer>();
            freshBuffer->setText(buffer->getText(0, buffer->Length()));
            auto fresh = std::make_shared<LineManager>(freshBuffer, 4);
            fresh->setText(freshBuffer->Length());
            const Snapshot got = snapshot(*lines);
            const Snapshot want = snapshot(*fresh);
            const QString trace = QStringLiteral("seed %1, step %2").arg(seed).arg(step);
            // Stops at the first difference, since later edits would build on a wrong table.
            ASSERT_EQ(got.starts, want.starts) << trace.toStdString();
            ASSERT_EQ(got.lengths, want.lengths) << trace.toStdString();
            ASSERT_EQ(got.delimiters, want.delimiters) << trace.toStdString();
            ASSERT_EQ(lines->longestLineLength(), want.longestLength) << trace.toStdString();
            const TextLinePtr longest = lines->getLongestLine();
            // With nothing but empty lines, no longest line is asked for. Otherwise only its
            // length is compared, as several lines may tie.
            if (want.longestLength > 0) {
                ASSERT_TRUE(longest) << trace.toStdString();
                ASSERT_EQ(longest->length(), want.longestLength) << trace.toStdString();
            }
        }
    }
}

} // namespace
