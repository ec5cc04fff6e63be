// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace velunara {

// Reads a picture of the program's resources with the toolkit's own reader of the format named.
// Format detection is off: it would load every image plug-in installed and ask each of them,
// which costs the start-up a few milliseconds for pictures whose format is known. A picture that
// cannot be read gives a null image.
inline QImage ReadResourceImage(const QString& path, const char* format) {
    QImageReader reader(path, format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// A button glyph (an XPM picture of the resources) as an icon.
inline QIcon GlyphIcon(const QString& path) {
    return QIcon(QPixmap::fromImage(ReadResourceImage(path, "XPM")));
}

}  // namespace velunara
