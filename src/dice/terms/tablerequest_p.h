#pragma once
// The parameter list of a table term, «|table, sub-table, option, ...|»,
// read into the names and options that the table roll takes. Each piece is
// a roll text: names are the first quoted text a piece's roll carries;
// options are the texts each piece's roll carries, and, while the option
// list is still empty, the roll's value.
#include "model/variantlistclass.h"

#include <QString>
#include <functional>
#include <memory>

class RollClass;
using RollPtr = std::shared_ptr<RollClass>;

namespace TableTerms {

struct Request {
    QString tableName;
    QString subTableName;
    VariantListPtr options;
};

// rollPiece computes one piece as a nested roll.
Request ReadParameters(const QString &parameters, const std::function<RollPtr(const QString &)> &rollPiece);

} // namespace TableTerms
