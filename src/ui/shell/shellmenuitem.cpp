/*
 * Keeps each caption as given in a property of the item and shows it with its ampersands doubled.
 * CaptionOf reads that property back first, and works the caption out of the shown text only for
 * items made elsewhere.
 */
#include "ui/shell/shellmenuitem.h"

#include <QMenu>

namespace {
const char *const kCaption = "vl_caption";

QString escaped(const QString &caption)
{
    QString text = caption;
    return text.replace(u'&', QStringLiteral("&&"));
}
} // namespace

ShellMenuItem::ShellMenuItem(const QString &caption)
{
    SetCaption(caption);
    // Action is looked up when the item is chosen, so a subclass's override runs.
    connect(this, &QAction::triggered, this, [this] { Action(); });
}

void ShellMenuItem::SetCaption(const QString &caption)
{
    mCaption = caption;
    setProperty(kCaption, caption);
    setText(escaped(caption));
}

namespace MenuModule {

QAction *PlainItem(const QString &caption, QObject *parent)
{
    auto *item = new QAction(parent);
    item->setProperty(kCaption, caption);
    if (caption == QLatin1String("-"))
        item->setSeparator(true);
    else
        item->setText(escaped(caption));
    return item;
}

QString CaptionOf(const QAction *item)
{
    if (!item)
        return QString();
    const QVariant caption = item->property(kCaption);
    if (caption.isValid())
        return caption.toString();
    if (item->isSeparator())
        return QStringLiteral("-");
    // The bar's own items keep "&&" for one ampersand and "&" before a mnemonic.
    QString text = item->text();
    // Doubled ampersands wait as \x01 while single ones go: "&Save && Close" becomes "Save &
    // Close".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    return text.replace(u'\x01', u'&');
}

} // namespace MenuModule
