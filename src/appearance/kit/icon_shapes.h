#pragma once

#include <QStringList>
#include <QStringView>

// A symbol on a 24x24 grid in SVG path syntax: `fill` filled (even-odd), `stroke` drawn 2 wide
// with round ends and joins, `cut` cleared 2.2 wide before the stroke so a slash stands apart
// from the fill under it. A part the symbol lacks is null.
struct IconShape
{
    const char *fill = nullptr;
    const char *stroke = nullptr;
    const char *cut = nullptr;
};

// The symbol called `name`, null for a name the set lacks.
const IconShape *iconShape(QStringView name);

// Every name of the set.
QStringList iconNames();
