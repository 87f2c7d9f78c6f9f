#pragma once
// The address a host tells others to reach it at.
#include <QHostAddress>
#include <QString>

namespace NetAddresses {

// For a socket bound to bound: that address when it is a particular one;
// for the any-address, the first non-loopback address of an interface that
// is up (IPv4 before IPv6, link-local IPv6 never), else the loopback address.
QString Reachable(const QHostAddress &bound);

} // namespace NetAddresses
