#pragma once
// The address a host tells others to reach it at.
#include <QHostAddress>
#include <QString>

namespace NetAddresses {

// For a socket bound to bound: that address when it is a particular one;
// for the any-address, the first non-loopback address of an interface that
// is up (IPv4 before IPv6, link-local IPv6 never), else the loopback address.
QString Reachable(const QHostAddress &bound);

// The address as people write it: an IPv4 peer that a dual-stack socket
// reports in its mapped IPv6 form (::ffff:127.0.0.1) reads 127.0.0.1.
QString Text(const QHostAddress &address);

} // namespace NetAddresses
