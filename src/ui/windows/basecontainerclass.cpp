/*
 * Passes the parent on to QWidget; mWindow starts out null.
 */
#include "ui/windows/basecontainerclass.h"

#include "ui/windows/modifieddotwindowclass.h"

BaseContainerClass::BaseContainerClass(QWidget *parent) : QWidget(parent) {}
