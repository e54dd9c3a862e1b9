#pragma once

#include "platform/ui/fonts.h"

#include <QString>
#include <QWidget>

// A control of the given kind, named and placed at a position given in twips.
template <typename W>
W* placedControl(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto* control = new W(parent);
    control->setObjectName(name);
    control->setGeometry(Fonts::px(left), Fonts::px(top), Fonts::px(width), Fonts::px(height));
    return control;
}
