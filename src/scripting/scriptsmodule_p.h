#pragma once
// The module-wide state of ScriptsModule, shared by its source files.
#include "platform/dictionary.h"

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

class QPainter;
class TableClass;
using TablePtr = std::shared_ptr<TableClass>;

namespace ScriptsModule::detail {

// One return-value layer: the pair a dice-roll run hands back to its roll.
struct ReturnLayer {
    double number;
    QString text;
};

struct State {
    std::vector<QString> contexts;
    std::vector<DictionaryPtr> parameters;
    std::vector<TablePtr> directives;
    std::vector<ReturnLayer> returnLayers;
    DictionaryPtr globals = std::make_shared<Dictionary>();
    // Keys folded to lower case: the table compares them ignoring case.
    QHash<QString, QPainter *> graphics;
    // Seconds spent in modal host calls and finished nested runs, for the
    // run-time limit of the runs in progress.
    double excludedSeconds = 0;
    bool lastRunTimedOut = false;
};

State &state();

} // namespace ScriptsModule::detail
