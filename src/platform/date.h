#pragma once
// A point in local wall-clock time, counted as the original framework did: a
// Double of seconds since 1 January 1904, 00:00 local time.
#include <QDateTime>
#include <QString>

class Date
{
public:
    Date() = default; // 1 January 1904, 00:00
    explicit Date(double totalSeconds) : mTotalSeconds(totalSeconds) {}
    Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static Date fromQDateTime(const QDateTime &dt);
    // The local wall-clock time of an instant given in milliseconds since 1970 UTC.
    static Date fromMSecsSinceEpoch(qint64 msecs);
    static Date now();

    double totalSeconds() const { return mTotalSeconds; }
    void setTotalSeconds(double s) { mTotalSeconds = s; }

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int dayOfWeek() const; // 1 Sunday .. 7 Saturday, as the original

    QDateTime toQDateTime() const; // local time

    // The system's date and time texts.
    QString shortDate() const;
    QString longDate() const;
    QString shortTime() const;
    QString longTime() const;
    // "YYYY-MM-DD HH:MM:SS", the framework's standard text of a Date.
    QString sqlDateTime() const;

    bool operator==(const Date &o) const { return mTotalSeconds == o.mTotalSeconds; }
    bool operator<(const Date &o) const { return mTotalSeconds < o.mTotalSeconds; }

private:
    QDateTime wallClock() const; // the fields, held as UTC so DST never shifts them
    double mTotalSeconds = 0;
};
