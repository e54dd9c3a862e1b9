#pragma once

#include "platform/ui/fonts.h"

#include <QLabel>
#include <QPalette>
#include <QPushButton>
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

// A placed caption; the dialogs' section and field captions stand on white.
inline QLabel* placedCaption(QWidget* parent, const QString& name, const QString& text, int left, int top,
                             int width, int height, bool whiteBackground = false)
{
    auto* label = placedControl<QLabel>(parent, name, left, top, width, height);
    label->setText(text);
    if (whiteBackground) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Qt::white);
        label->setPalette(palette);
        label->setAutoFillBackground(true);
    }
    return label;
}

// A placed push button of the dialogs: Enter in a box of the dialog does not press it.
inline QPushButton* placedButton(QWidget* parent, const QString& name, const QString& text, int left, int top,
                                 int width, int height)
{
    auto* button = placedControl<QPushButton>(parent, name, left, top, width, height);
    button->setText(text);
    button->setAutoDefault(false);
    return button;
}
