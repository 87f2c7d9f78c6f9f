#include "editor/widgets/clipboardtext.h"

#include "ui/shell/copiedtextdata.h"
#include "ui/shell/textfieldcommands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace {

// The editor's own text rides beside the plain text under this type, so that
// a copy or a drag from one code editor field into another keeps its line
// ends exactly.
const QString kEditorText = QStringLiteral("application/x-vellomar-code-text");

struct Watch {
    QPointer<QClipboard> board;
    bool known = false;
    bool text = false;
};

Watch &watch()
{
    static Watch state;
    QClipboard *board = QGuiApplication::clipboard();
    if (state.board != board) {
        state = Watch{board};
        // Connected before any field's reaction, so each of them finds the
        // state stale and the first one asks.
        QObject::connect(board, &QClipboard::dataChanged, board, [] { watch().known = false; });
    }
    return state;
}

} // namespace

bool ClipboardText::held()
{
    Watch &state = watch();
    if (!state.known) {
        state.text = state.board && TextFieldCommands::HoldsTextToPaste();
        state.known = true;
    }
    return state.text;
}

void ClipboardText::foundEmpty()
{
    Watch &state = watch();
    state.known = true;
    state.text = false;
}

void ClipboardText::onChange(const QObject *context, std::function<void()> react)
{
    if (QClipboard *board = watch().board)
        QObject::connect(board, &QClipboard::dataChanged, context, std::move(react));
}

QMimeData *ClipboardText::dataFor(const QString &text)
{
    return new CopiedTextData(text, CopiedTextData::LineEnds::LineFeeds, kEditorText);
}

bool ClipboardText::carriesEditorText(const QMimeData &data)
{
    return data.hasFormat(kEditorText);
}

QString ClipboardText::textOf(const QMimeData &data)
{
    // This program's own copy gives its text as it is, without converting
    // megabytes there and back.
    if (const auto *own = qobject_cast<const CopiedTextData *>(&data); own && own->ownFormat() == kEditorText)
        return own->givenText();
    if (carriesEditorText(data))
        if (const QByteArray own = data.data(kEditorText); !own.isEmpty())
            return QString::fromUtf8(own);
    return data.text();
}
