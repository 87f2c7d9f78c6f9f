/*
 * Keeps one maker for the whole program and calls it for each field; setting an empty one
 * uninstalls it.
 */
#include "ui/controls/celltextfield.h"

namespace {
CellTextField::Maker &maker()
{
    static CellTextField::Maker make;
    return make;
}
} // namespace

void CellTextField::SetMaker(Maker make) { maker() = std::move(make); }

bool CellTextField::CanMake() { return bool(maker()); }

CellTextField *CellTextField::Make(QWidget *parent, bool oneLine)
{
    return maker() ? maker()(parent, oneLine) : nullptr;
}
