/*
 * Account data and Qt's style hints are turned into the values the program expects: a name of
 * bounded length and a time in ticks.
 */
#include "platform/system.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <pwd.h>
#include <unistd.h>

namespace System {

namespace {

constexpr int kMaxNameLength = 255;
constexpr int kDefaultDoubleClickMs = 500;
// Menu bars sit inside each window here; no screen-wide bar takes room at the top.
constexpr int kMenuBarHeight = 0;

QString capped(const QString &name)
{
    if (name.size() <= kMaxNameLength)
        return name;
    qsizetype length = kMaxNameLength;
    // If the 255th unit opens a surrogate pair, the cut falls at 254 so that no half character
    // remains.
    if (name.at(length - 1).isHighSurrogate())
        --length;
    return name.left(length);
}

} // namespace

QString NameFromAccount(const QString &account, const QString &gecos, bool shortName)
{
    // The GECOS field is "Full Name,Room,Work phone,Home phone,Other".
    const QString fullName = gecos.section(u',', 0, 0).trimmed();
    // A field such as ",Room 4" has an empty first part and so yields the account name.
    return capped(shortName || fullName.isEmpty() ? account : fullName);
}

QString LoginUserName(bool shortName)
{
    const passwd *entry = getpwuid(geteuid());
    if (!entry)
        return capped(qEnvironmentVariable("USER"));
    return NameFromAccount(QString::fromLocal8Bit(entry->pw_name),
                           QString::fromLocal8Bit(entry->pw_gecos ? entry->pw_gecos : ""), shortName);
}

int DoubleClickTicks()
{
    int milliseconds = kDefaultDoubleClickMs;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        milliseconds = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    // Adding 500 before dividing rounds to the nearest tick: 410 ms gives 25100 / 1000 = 25.
    return (milliseconds * 60 + 500) / 1000;
}

int MenuBarHeight()
{
    return kMenuBarHeight;
}

} // namespace System
