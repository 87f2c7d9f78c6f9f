#pragma once
// The corpus of the dice golden check: the roll texts the project's tests,
// benchmarks and help pages use (rolltexts.txt, gathered by
// scripts/harvest_rolltexts.py) followed by generated ones, and the record of
// everything a user, a file or a peer sees of one roll of each.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace DiceGolden {

// The gathered texts, in file order; empty when the file cannot be read.
QStringList GatheredTexts(const QString &path);
// count texts made from a fixed seed: every term kind, special, method
// keyword, condition, marker and directive, mixed, with refused and
// over-budget ones among them. The same list on every machine.
QStringList GeneratedTexts(int count);

// The golden file: records one after another, compressed.
QByteArray Pack(const QStringList &records);
QStringList Unpack(const QByteArray &packed);

} // namespace DiceGolden
