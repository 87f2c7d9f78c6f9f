// The keys the menus show, pressed in every kind of text field: an item
// that is on takes its key, whatever the field binds it to itself, and it
// is on as the program's state is when the key is pressed, with no menu
// opened since that state changed.
#include "textfieldkinds.h"

#include "ui/controls/controlhooks.h"

#include <QKeySequence>
#include <QSet>
#include <map>
#include <set>

using namespace TextFieldTest;

namespace {

// The application's part of the chain: it offers the items it is told to
// and runs what no field or window runs. Which item a key chose, whoever
// ran it, is noted.
class Application : public MenuHandler
{
public:
    Application()
    {
        // An item shown in two menus is listed twice and is one item.
        QSet<QAction *> watched;
        for (QAction *item : Menu1::instance()->CommandItems())
            if (!watched.contains(item)) {
                watched.insert(item);
                connections.push_back(
                    QObject::connect(item, &QAction::triggered, [this, item] { ran.append(item->objectName()); }));
            }
    }
    ~Application() override
    {
        for (const QMetaObject::Connection &c : connections)
            QObject::disconnect(c);
    }
    void MenuEnable() override
    {
        for (const QString &name : on + off)
            if (QAction *item = Menu1::instance()->Item(name))
                item->setEnabled(on.contains(name));
    }
    bool MenuAction(const QString &) override { return true; }
    QStringList on;
    QStringList off;
    QStringList ran;
    std::vector<QMetaObject::Connection> connections;
};

// The items the Edit menu shows for what a field does itself keep their
// keys in the field; the window's own commands close or shrink it.
bool actsInFieldOrWindow(const QString &name)
{
    static const std::set<QString> names = {"EditUndo", "EditRedo",  "EditCut",  "EditCopy",     "EditPaste",
                                            "EditClear", "EditSelectAll", "FileClose", "WindowMinimize"};
    return names.count(name) > 0;
}

class MenuKeys : public FieldFixture
{
protected:
    void SetUp() override
    {
        FieldFixture::SetUp();
        MenuDispatch::SetApplicationHandler(&application);
        // Text > Color... in a styled field asks for a colour: none is chosen.
        ControlHooks::SetColorPicker([](Color, const QString &, Color &) { return false; });
    }
    void TearDown() override
    {
        ControlHooks::SetColorPicker({});
        MenuDispatch::SetApplicationHandler(nullptr);
        FieldFixture::TearDown();
    }

    // Each key of the bar's commands, with the items that show it.
    static std::map<QString, QStringList> commandKeys()
    {
        std::map<QString, QStringList> keys;
        for (QAction *item : Menu1::instance()->CommandItems())
            if (!item->shortcut().isEmpty() && !actsInFieldOrWindow(item->objectName()))
                keys[item->shortcut().toString()].append(item->objectName());
        return keys;
    }

    void press(const QKeySequence &sequence)
    {
        const QKeyCombination combination = sequence[0];
        key(combination.key(), combination.keyboardModifiers());
    }

    Application application;
};

TEST_F(MenuKeys, AnItemThatIsOnTakesItsKeyFromTheFieldsOwnBinding)
{
    const std::map<QString, QStringList> keys = commandKeys();
    ASSERT_TRUE(keys.count("Ctrl+K"));
    for (const auto &[sequence, items] : keys)
        application.on += items;
    for (const Kind &kind : Kinds()) {
        for (const auto &[sequence, items] : keys) {
            SCOPED_TRACE(std::string(kind.name) + ", " + sequence.toStdString());
            open(kind);
            Put(field, "1d20 + 4");
            key(Qt::Key_Home, Qt::ControlModifier);
            key(Qt::Key_Right);
            MenuDispatch::Refresh(window.get());
            application.ran.clear();
            press(QKeySequence(sequence));
            ASSERT_EQ(application.ran.size(), 1);
            EXPECT_TRUE(items.contains(application.ran.first())) << application.ran.first().toStdString();
            EXPECT_EQ(TextOf(field), "1d20 + 4");
        }
    }
}

TEST_F(MenuKeys, AnItemTurnedOnSinceTheLastMenuTakesItsKeyAtOnce)
{
    for (const Kind &kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        open(kind);
        Put(field, "1d20 + 4");
        key(Qt::Key_Home, Qt::ControlModifier);
        // Connected: Connect... is off, as the menus last showed it.
        application.on.clear();
        application.off = QStringList{"ConnectConnectMenu"};
        MenuDispatch::Refresh(window.get());
        ASSERT_FALSE(Enabled(Menu1::instance()->Item("ConnectConnectMenu")));
        // Disconnected, with no menu opened and no window activated since.
        application.off.clear();
        application.on = QStringList{"ConnectConnectMenu"};
        application.ran.clear();
        key(Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(application.ran, QStringList{"ConnectConnectMenu"});
        EXPECT_EQ(TextOf(field), "1d20 + 4");
    }
}

} // namespace
