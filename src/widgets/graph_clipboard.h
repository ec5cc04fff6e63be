// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <functional>
#include <string>

#include "graph/graph_canvas.h"

namespace velunara {

// A drawing as an SVG picture of (width + 1) x (height + 1) pixels, like the metafile: `draw`
// draws into the rectangle (0, 0, width, height) of an off-screen canvas.
QByteArray RenderSvg(int width, int height, const std::function<void(GraphCanvas&)>& draw);

// The bytes of a BMP file of the image; empty when it cannot be encoded.
std::string BitmapFileBytes(const QImage& image);

// Puts a graphic on the clipboard in every form the graphs offer: the screen bitmap, the
// enhanced metafile (when there is one) under the names office programs look for, and SVG.
void PutGraphicOnClipboard(const QImage& bitmap, const std::string& emf, const QByteArray& svg);

}  // namespace velunara
