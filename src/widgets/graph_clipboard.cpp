// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/graph_clipboard.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

#include "widgets/qpainter_canvas.h"

namespace velunara {

namespace {

// Clipboard formats of a vector graphic: the metafile under the names that office programs and
// Qt's Windows clipboard mapping look for, and SVG for drawing programs.
const char* const kEmfMimeTypes[] = {"image/x-emf",
                                     "application/x-qt-windows-mime;value=\"Enhanced Metafile\""};
const char* const kSvgMimeType = "image/svg+xml";

}  // namespace

QByteArray RenderSvg(int width, int height, const std::function<void(GraphCanvas&)>& draw) {
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(width + 1, height + 1));
    generator.setViewBox(QRect(0, 0, width + 1, height + 1));
    generator.setResolution(96);
    generator.setTitle(QApplication::applicationDisplayName());
    {
        QPainter painter(&generator);
        QPainterCanvas canvas(painter, false);
        draw(canvas);
    }
    return svg;
}

std::string BitmapFileBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP")) {
        return {};
    }
    return bytes.toStdString();
}

void PutGraphicOnClipboard(const QImage& bitmap, const std::string& emf, const QByteArray& svg) {
    auto* data = new QMimeData;
    data->setImageData(bitmap);
    if (!emf.empty()) {
        const QByteArray bytes(emf.data(), static_cast<qsizetype>(emf.size()));
        for (const char* type : kEmfMimeTypes) {
            data->setData(QString::fromLatin1(type), bytes);
        }
    }
    data->setData(QString::fromLatin1(kSvgMimeType), svg);
    QApplication::clipboard()->setMimeData(data);
}

}  // namespace velunara
