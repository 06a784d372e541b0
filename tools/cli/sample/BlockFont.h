#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace kavira::sample {

// A 5x7 block font for the sample's pictures: the generator runs in a
// QCoreApplication (no font database) and its pixels must not depend on the
// fonts a machine has. Covers A-Z, 0-9, space and - / . , : & ' ( ) + ? ! · .
// Lower case is drawn as upper case; other characters as blanks.
class BlockFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;
    static constexpr int kAdvance = 6; // glyph and one column of space

    // Whether the dot at (column, row) of the glyph for c is set.
    static bool dot(QChar c, int column, int row);

    // Width of a line in glyph units (advance per character, without the last gap).
    static int width(const QString &text) { return text.isEmpty() ? 0 : int(text.size()) * kAdvance - 1; }

    // Draws text with square dots of `scale` pixels, top-left at (x, y).
    static void draw(QImage &image, int x, int y, const QString &text, int scale, const QColor &color);
    // The same, centred on (cx, cy).
    static void drawCentred(QImage &image, int cx, int cy, const QString &text, int scale, const QColor &color);
};

} // namespace kavira::sample
