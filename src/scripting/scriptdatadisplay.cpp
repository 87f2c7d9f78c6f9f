// The script document in windows: its table-cell picture, its preview, the
// hot zone of the cell and the editors it opens through the shell's hooks.
#include "scripting/scriptdataclass.h"

#include "core/globalmodule.h"
#include "dice/sets/cache_dicesets.h"
#include "dice/sets/dicesetwriteover.h"
#include "model/vl_datanotifier.h"
#include "platform/textstart.h"
#include "scripting/scriptinghooks.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

QImage ScriptDataClass::PaintMe(int kind, int width, int height)
{
    if (kind != 1 || width <= 0 || height <= 0)
        return QImage();
    const auto &draw = ScriptsModule::Shell().drawEditableObject;
    if (!draw)
        return QImage();
    const Color color = mScriptText().isEmpty() ? Color(170, 170, 170) : Color(0, 85, 255);
    return draw(QStringLiteral("S"), QStringLiteral("Script"), color, width, height);
}

bool ScriptDataClass::MouseActionXY(int x, int y, int width, int height)
{
    return width - 16 <= x && x <= width && 0 <= y && y <= height;
}

QImage ScriptDataClass::PreviewMe()
{
    const QString text = mScriptText();
    if (text.isEmpty()) {
        QImage picture(200, 50, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.fillRect(1, 1, 199, 49, Qt::white);
        QFont font = painter.font();
        font.setPointSize(10);
        painter.setFont(font);
        painter.setPen(QColor(68, 68, 68));
        const QString message = QStringLiteral("No Script Text To Display");
        const QFontMetrics metrics(font);
        const int x = (picture.width() - metrics.horizontalAdvance(message)) / 2;
        const int y = (picture.height() - metrics.height()) / 2 + metrics.ascent();
        painter.drawText(x, y, message);
        return picture;
    }
    // The code editor control is never placed in a window, so its top and
    // height are 0: the white block and the text start at the picture's top.
    QImage picture(200, 200, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(1, 0, 199, 200, Qt::white);
    const QRect area(5, 5, picture.width() - 10, picture.height() - 10);
    if (const auto &draw = ScriptsModule::Shell().drawHighlightedText) {
        draw(painter, text, area);
        return picture;
    }
    QFont font = painter.font();
    font.setPointSize(9);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Only the lines the picture shows, each cut past the right edge, are laid out.
    const int rows = area.height() / std::max(1, QFontMetrics(font).lineSpacing()) + 2;
    const QString shown = TextStart::Lines(text, rows, TextStart::ColumnsIn(area.width()), u'\n').text;
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs, shown);
    return picture;
}

void ScriptDataClass::EditObjCopy(const DataNotifierPtr &token)
{
    if (!token) {
        GlobalModule::xERROR(QStringLiteral("ScriptDataClass.EditMe: dn was Nil!"));
        return;
    }
    if (const auto copy = std::dynamic_pointer_cast<ScriptDataClass>(Duplicate()))
        copy->Call_EditInDialogWindow(token);
}

EditingDialogWindow *ScriptDataClass::EditInDialogWindow(const DataNotifierPtr &token)
{
    const auto &open = ScriptsModule::Shell().editInDialogWindow;
    return open ? open(std::static_pointer_cast<ScriptDataClass>(selfPointer()), token) : nullptr;
}

EditingDocumentWindow *ScriptDataClass::EditInDocumentWindow(const FolderItemPtr &file)
{
    const auto &open = ScriptsModule::Shell().editInDocumentWindow;
    return open ? open(std::static_pointer_cast<ScriptDataClass>(selfPointer()), file) : nullptr;
}

void ScriptDataClass::DataAvailable(const DataNotifierPtr &token)
{
    const auto edited = token ? token->myData.as<ScriptDataClass>() : nullptr;
    if (!edited) {
        GlobalModule::xERROR(QStringLiteral("ScriptDataClass.DataAvailable: theData.myData was not a ScriptDataClass!"));
        return;
    }
    setMScriptText(edited->mScriptText());
    // The user saved the script in its editor.
    const Cache_DiceSets::UserWrites user;
    Cache_DiceSets::DiceSets_WriteDiceSets();
}
