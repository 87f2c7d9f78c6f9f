#pragma once
// A menu item that acts on its own when chosen (its Action), as the items of
// the menus built from the data folder do. The caption is kept as given: an
// "&" in a file's name shows as itself, not as a mnemonic.
#include <QAction>

class ShellMenuItem : public QAction
{
    Q_OBJECT
public:
    explicit ShellMenuItem(const QString &caption = QString());

    // The caption as given.
    QString Caption() const { return mCaption; }
    void SetCaption(const QString &caption);

    // True when the choice is fully handled.
    virtual bool Action() { return false; }
    // What an item of the data menus reports when nothing handles its choice.
    static inline const QString kNoHandler =
        QStringLiteral("Unable to find an associated menu handler for this Menu Item!!!");
    // Sets the item's state before its menu shows.
    virtual void EnableMenu() {}

private:
    QString mCaption;
};

namespace MenuModule {
// A plain item (a submenu's title or a picture's name) with that caption,
// enabled; "-" makes a separator.
QAction *PlainItem(const QString &caption, QObject *parent);
// The caption of any item as given (the "&" of mnemonics not doubled).
QString CaptionOf(const QAction *item);
} // namespace MenuModule
