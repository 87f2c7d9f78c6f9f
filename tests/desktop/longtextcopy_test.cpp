// A long text copied in this program, read by other programs from the X
// clipboard and selection: what they receive, and how (in chunks of at most
// a megabyte, so that no request to the server holds the window), when two
// read at once and when one goes away mid-way.
#include "desktopsupport.h"

#include "support/waitfor.h"
#include "ui/shell/copiedtextdata.h"
#include "ui/shell/xcbclip.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

// What a program reading the selection received.
struct Received {
    bool answered = false;
    bool incremental = false;
    std::vector<int> chunks;
    QByteArray bytes;
    bool ended = false;
};

// The property's value, deleted once read (which asks for the next chunk).
QByteArray takeProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t *type)
{
    const auto reply = XcbClip::owned(
        xcb_get_property_reply(c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 26),
                               nullptr));
    xcb_flush(c);
    if (!reply)
        return {};
    *type = reply->type;
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// Reads the selection as UTF-8 text the way another program does, over a
// connection of its own, keeping each chunk's size; with leaveAfter, stops
// taking chunks (and so stays silent) after that many.
Received readAsAnotherProgram(const char *selectionName, int leaveAfter = -1)
{
    Received got;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                   &xcb_disconnect);
    xcb_connection_t *c = connection.get();
    if (xcb_connection_has_error(c))
        return got;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t property = XcbClip::atom(c, "TEST_READ");
    const xcb_atom_t incremental = XcbClip::atom(c, "INCR");
    xcb_convert_selection(c, window, XcbClip::atom(c, selectionName), XcbClip::atom(c, "UTF8_STRING"), property, XCB_CURRENT_TIME);
    xcb_flush(c);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto event = XcbClip::owned(xcb_poll_for_event(c));
        if (!event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        const int type = event->response_type & 0x7f;
        xcb_atom_t valueType = XCB_ATOM_NONE;
        if (type == XCB_SELECTION_NOTIFY && !got.answered) {
            got.answered = true;
            if (reinterpret_cast<xcb_selection_notify_event_t *>(event.get())->property == XCB_ATOM_NONE)
                return got;
            QByteArray value = takeProperty(c, window, property, &valueType);
            if (valueType != incremental) {
                got.chunks.push_back(int(value.size()));
                got.bytes = value;
                got.ended = true;
                return got;
            }
            got.incremental = true;
        } else if (type == XCB_PROPERTY_NOTIFY && got.incremental) {
            const auto *change = reinterpret_cast<xcb_property_notify_event_t *>(event.get());
            if (change->atom != property || change->state != XCB_PROPERTY_NEW_VALUE)
                continue;
            if (leaveAfter >= 0 && int(got.chunks.size()) >= leaveAfter)
                return got;
            const QByteArray chunk = takeProperty(c, window, property, &valueType);
            if (chunk.isEmpty()) {
                got.ended = true;
                return got;
            }
            got.chunks.push_back(int(chunk.size()));
            got.bytes += chunk;
        }
    }
    return got;
}

// Readers on threads of their own, while this program answers them.
std::vector<Received> readAllAtOnce(const std::vector<std::function<Received()>> &readers)
{
    std::vector<std::future<Received>> reading;
    for (const auto &reader : readers)
        reading.push_back(std::async(std::launch::async, reader));
    const auto allDone = [&reading] {
        for (auto &one : reading)
            if (one.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return false;
        return true;
    };
    (void)QTest::qWaitFor(allDone, vl::test::kWaitMs);
    std::vector<Received> got;
    for (auto &one : reading)
        got.push_back(one.get());
    return got;
}

// Some 3 MB of lines with accents, a character beyond the plane and CR LF
// line ends, which other programs get as LF.
QString longText()
{
    QString text;
    while (text.size() < 3 * 1024 * 1024)
        text += QStringLiteral("a line of w\u00F6rds with an emoji \U0001F600 and more words\r\n");
    return text;
}

class LongTextCopyOnDesktop : public Desktop::ProgramOnDesktop
{
protected:
    void TearDown() override
    {
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
        Desktop::ProgramOnDesktop::TearDown();
    }
};

} // namespace

TEST_F(LongTextCopyOnDesktop, ALongTextReachesOtherProgramsWholeInChunksOfAMegabyteFromTheClipboardAndTheSelection)
{
    const QString text = longText();
    QString lines = text;
    const QByteArray expected = lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8();
    // As a field of the program copies, and as a field of the toolkit does.
    const struct {
        const char *how;
        std::function<QMimeData *()> data;
    } copies[] = {
        {"a field of the program",
         [&text] { return new CopiedTextData(text, CopiedTextData::LineEnds::LineFeeds); }},
        {"a toolkit field",
         [&text] {
             auto *data = new QMimeData;
             data->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
             return data;
         }},
    };
    for (const auto &copy : copies) {
        for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
            const char *selection = mode == QClipboard::Clipboard ? "CLIPBOARD" : "PRIMARY";
            SCOPED_TRACE(std::string(copy.how) + ", " + selection);
            QGuiApplication::clipboard()->setMimeData(copy.data(), mode);
            const Received got = readAllAtOnce({[selection] { return readAsAnotherProgram(selection); }}).front();
            ASSERT_TRUE(got.answered && got.ended);
            EXPECT_TRUE(got.incremental);
            EXPECT_GE(got.chunks.size(), 3u);
            for (const int chunk : got.chunks)
                EXPECT_LE(chunk, 1 << 20);
            EXPECT_TRUE(got.bytes == expected) << got.bytes.size() << " bytes of " << expected.size();
            EXPECT_TRUE(Desktop::ClipboardAsOthersSeeIt(mode) == QString::fromUtf8(expected));
        }
    }
}

TEST_F(LongTextCopyOnDesktop, TwoProgramsReadALongTextAtOnceWholeWhileAThirdGoesAwayMidway)
{
    const QString text = longText();
    QGuiApplication::clipboard()->setMimeData(new CopiedTextData(text, CopiedTextData::LineEnds::AsGiven));
    const QByteArray expected = text.toUtf8();
    const std::vector<Received> got = readAllAtOnce({
        [] { return readAsAnotherProgram("CLIPBOARD"); },
        [] { return readAsAnotherProgram("CLIPBOARD", 1); },
        [] { return readAsAnotherProgram("CLIPBOARD"); },
    });
    for (const size_t whole : {0u, 2u}) {
        SCOPED_TRACE(whole);
        EXPECT_TRUE(got[whole].ended);
        EXPECT_TRUE(got[whole].bytes == expected) << got[whole].bytes.size() << " bytes of " << expected.size();
    }
    EXPECT_FALSE(got[1].ended);
    // The text is still there for the next reader, whole.
    EXPECT_TRUE(readAllAtOnce({[] { return readAsAnotherProgram("CLIPBOARD"); }}).front().bytes == expected);
    // A short text goes as it did, in one piece.
    QGuiApplication::clipboard()->setMimeData(new CopiedTextData(QStringLiteral("short \u00E9"),
                                                                 CopiedTextData::LineEnds::AsGiven));
    const Received shortOne = readAllAtOnce({[] { return readAsAnotherProgram("CLIPBOARD"); }}).front();
    EXPECT_FALSE(shortOne.incremental);
    EXPECT_EQ(QString::fromUtf8(shortOne.bytes), QStringLiteral("short \u00E9"));
}
