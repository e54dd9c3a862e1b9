#pragma once

#include <QProxyStyle>

// The program's widget style: the platform's own, but the standard icon the main window asks for as
// it is built (the menu bar's button for items that do not fit), which Qt keeps as PNG pictures, is
// read as PNG. A picture read without naming its format is first offered to every image plug-in,
// which loads them all at start-up (the SVG one with its library) for this one small icon.
class ProgramStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QIcon m_extension[2]; // read when first asked for: left to right, right to left
};
