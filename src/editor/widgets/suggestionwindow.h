#pragma once
// The completion popup: a borderless floating list under the caret. It talks
// to the editor only through the message bus, with itself as type and
// sender: 1 cancelled, 2 options request (answered in entry 3), 3 a key
// typed through, 4 an option chosen. It reports one outcome at most and
// closes itself 10 ms later.
#include "platform/object.h"

#include <QListWidget>
#include <QTimer>
#include <QWidget>
#include <memory>

class AutocompleteOptions;

// Made with std::make_shared: the shared object is its message type.
class SuggestionWindow : public QWidget, public Object
{
public:
    static constexpr int kRowHeight = 14;

    SuggestionWindow();
    QString className() const override { return QStringLiteral("SuggestionWindow"); }

    // Asks for the options and, when there are some, lists them and shows
    // itself with its top-left corner at the screen point (x, y).
    void show(int x, int y);
    QListWidget *optionList() const { return mList; }
    bool decided() const { return mOptionSubmitted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool optionListKeyDown(const QString &key);
    void submit(const QString &option);
    void cancel(bool refocus);
    void loadSuggestions(const QStringList &options);
    std::shared_ptr<AutocompleteOptions> requestOptions();
    void post(int code, const QVariant &value);

    QListWidget *mList;
    QTimer mCloseTimer;
    bool mOptionSubmitted = false;
};
