#pragma once
// How many times the preference store has written its file in this run, for
// the tests and benchmarks that check how often a command writes it.
#include <QtGlobal>

namespace XMLPreferences {

quint64 WriteCount();

} // namespace XMLPreferences
