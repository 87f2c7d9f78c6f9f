#include "core/timers.h"

#include "core/globalmodule.h"
#include "platform/dictionary.h"

#include <QCoreApplication>
#include <QPointer>
#include <exception>

namespace Timers {

namespace {

struct Registry {
    DictionaryPtr timers;    // name -> TimerBaseClass
    qint32 uniqueTimerId = 0;
    // Owned by the application object, which deletes it at quit.
    QPointer<GlobalTimerClass> driver;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

void Initialize()
{
    Registry &r = registry();
    r.timers = std::make_shared<Dictionary>();
    r.uniqueTimerId = 1;
    if (r.driver) {
        // It may be the very timer whose tick is running (a timer that
        // re-initialises the registry), so it goes once that tick is over.
        r.driver->stop();
        r.driver->deleteLater();
    }
    r.driver = new GlobalTimerClass;
    r.driver->start();
}

void AddTimer(const QString &name, const TimerBasePtr &newTimer)
{
    if (!newTimer) {
        GlobalModule::xERROR(QStringLiteral("Timers.AddTimer() : newTimer must not be NIL in Timers.AddTimer()"));
        return;
    }
    Registry &r = registry();
    if (!r.timers) {
        GlobalModule::xERROR(QStringLiteral("Timers.AddTimer() : the timers have not been initialized"));
        return;
    }
    if (newTimer->TimeBetweenExecutions_Seconds() < 0.25)
        GlobalModule::xERROR(QStringLiteral("Timers.AddTimer() : new timer's execution wait time is less than the "
                                            "global timer's period, so this timer won't fire as quickly as it wants to."));
    const QString key = name.isEmpty() ? NextTimerId() : name;
    // Removing first puts the new timer at the end of the enumeration.
    if (r.timers->hasKey(key))
        RemoveTimer_ByName(key);
    r.timers->setValue(key, Variant(newTimer));
}

void RemoveTimer_ByName(const QString &name)
{
    if (registry().timers)
        registry().timers->remove(name);
}

void RemoveTimer_ByTimer(const TimerBaseClass *theTimer)
{
    if (!theTimer) {
        GlobalModule::xERROR(QStringLiteral("Timers.RemoveTimer_ByTimer : theTimer = Nil"));
        return;
    }
    const DictionaryPtr timers = registry().timers;
    if (!timers)
        return;
    for (const QString &key : timers->keys()) {
        if (timers->value(key).toObject().get() == theTimer)
            RemoveTimer_ByName(key);
    }
}

QString NextTimerId()
{
    return QString::number(registry().uniqueTimerId++);
}

void Blip(const GlobalTimerClass *caller)
{
    Registry &r = registry();
    if (!caller || caller != r.driver.data() || !r.timers) {
        GlobalModule::xERROR(QStringLiteral("Timers.Blip() Timers.Blip() can only be called by the Timers module's "
                                            "own GlobalTimerClass object"));
        return;
    }
    // The snapshot keeps removed timers alive to the end of this tick.
    const QList<Variant> snapshot = r.timers->values();
    try {
        for (const Variant &entry : snapshot) {
            if (const auto timer = entry.as<TimerBaseClass>())
                timer->Blip();
        }
    } catch (const std::exception &e) {
        // A failing timer ends this tick; the rest run at the next one.
        GlobalModule::xERROR(QStringLiteral("Timers.Blip() : a timer failed - ") + QString::fromUtf8(e.what()));
    } catch (...) {
        GlobalModule::xERROR(QStringLiteral("Timers.Blip() : a timer failed"));
    }
}

GlobalTimerClass *gTimer()
{
    return registry().driver.data();
}

TimerBasePtr TimerNamed(const QString &name)
{
    const DictionaryPtr timers = registry().timers;
    return timers ? timers->value(name).as<TimerBaseClass>() : nullptr;
}

QStringList TimerNames()
{
    const DictionaryPtr timers = registry().timers;
    return timers ? timers->keys() : QStringList();
}

} // namespace Timers

GlobalTimerClass::GlobalTimerClass()
    : QTimer(QCoreApplication::instance())
{
    setInterval(250);
    setSingleShot(false);
    connect(this, &QTimer::timeout, this, [this] { Timers::Blip(this); });
}
