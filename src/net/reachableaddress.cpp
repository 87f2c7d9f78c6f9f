/*
 * Chooses an address to give out and writes addresses as text; Reachable() reads the machine's
 * interfaces afresh at each call, so its answer can change as networks come and go.
 */
#include "net/reachableaddress.h"

#include <QNetworkInterface>

namespace NetAddresses {

namespace {

bool isAny(const QHostAddress &address)
{
    return address == QHostAddress::Any || address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6;
}

} // namespace

QString Reachable(const QHostAddress &bound)
{
    // A null address is treated like the any-address, so the interfaces are searched for it too.
    if (!bound.isNull() && !isAny(bound))
        return bound.toString();
    QHostAddress firstIPv6;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning)
            || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            // The link-local test leaves out such IPv4 addresses as well as IPv6 ones.
            if (address.isLoopback() || address.isNull() || address.isLinkLocal())
                continue;
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                return address.toString();
            // Only remembered, not returned, because a later interface may still have an IPv4
            // address, which is preferred.
            if (firstIPv6.isNull() && address.protocol() == QAbstractSocket::IPv6Protocol)
                firstIPv6 = address;
        }
    }
    if (!firstIPv6.isNull())
        return firstIPv6.toString();
    return QHostAddress(QHostAddress::LocalHost).toString();
}

QString Text(const QHostAddress &address)
{
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        bool mapped = false;
        // mapped stays false for a genuine IPv6 address, which is then written unchanged below.
        const quint32 ipv4 = address.toIPv4Address(&mapped);
        if (mapped)
            return QHostAddress(ipv4).toString();
    }
    return address.toString();
}

} // namespace NetAddresses
