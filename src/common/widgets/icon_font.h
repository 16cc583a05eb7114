#pragma once
// Icons by their Material Design Icons names ("clock", "content-copy"), read from the system's
// materialdesignicons webfont: its SVG font maps each name to a code point, its TrueType font
// gives the outline. Without the font installed every look-up answers "none" and callers draw
// nothing (the kit's own drawn glyphs do not depend on it).

#include <QPainterPath>
#include <QString>

namespace kelvaro {

// The code point of a name, 0 when the font has no such name or is not installed.
uint materialIconCodePoint(const QString &name);
// The outline of a name on a 24 × 24 grid (the font's em box); empty when unknown.
QPainterPath materialIconPath(const QString &name);
// "contentCopy" → "content-copy": the code's camel-case names in the font's spelling.
QString materialIconName(const QString &camelCaseName);

}  // namespace kelvaro
