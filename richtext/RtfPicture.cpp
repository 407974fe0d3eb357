#include "richtext/RtfPicture.h"

#include <QBuffer>
#include <QCache>
#include <QImageReader>
#include <QImageWriter>
#include <QMutex>
#include <QPainter>

namespace zul {

namespace {

quint32 readLe32(const QByteArray& data, int at) {
    if (at + 4 > data.size())
        return 0;
    return quint32(uchar(data[at])) | quint32(uchar(data[at + 1])) << 8 |
           quint32(uchar(data[at + 2])) << 16 | quint32(uchar(data[at + 3])) << 24;
}

quint16 readLe16(const QByteArray& data, int at) {
    if (at + 2 > data.size())
        return 0;
    return quint16(uchar(data[at]) | uchar(data[at + 1]) << 8);
}

void appendLe32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

QImage readImage(const QByteArray& data, const char* format, qint64 maxBytes) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // A few bytes of header may claim any size: check before the pixels are allocated.
    const QSize size = reader.size();
    if (size.isValid() &&
        (size.width() > RtfPicture::kMaxSide || size.height() > RtfPicture::kMaxSide ||
         qint64(size.width()) * size.height() * 4 > maxBytes))
        return {};
    QImage image;
    if (!reader.read(&image) || image.sizeInBytes() > maxBytes)
        return {};
    return image;
}

// A DIB is a BMP file without its 14-byte file header; the header needs the offset of the
// pixel data, which follows the info header and the colour table.
QImage readDib(const QByteArray& dib, qint64 maxBytes) {
    const quint32 headerSize = readLe32(dib, 0);
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    quint32 colours = 0;
    quint32 masks = 0;
    int paletteEntry = 4;
    if (headerSize == 12) { // OS/2 core header
        const quint16 bits = readLe16(dib, 10);
        colours = bits <= 8 ? (1u << bits) : 0;
        paletteEntry = 3;
    } else {
        const quint16 bits = readLe16(dib, 14);
        const quint32 compression = readLe32(dib, 16);
        colours = readLe32(dib, 32);
        if (colours == 0 && bits <= 8)
            colours = 1u << bits;
        if (colours > 256)
            return {};
        if (headerSize == 40 && (compression == 3 || compression == 6))
            masks = compression == 3 ? 12 : 16;
    }
    const quint32 offset = 14 + headerSize + masks + colours * paletteEntry;
    QByteArray file;
    file.reserve(dib.size() + 14);
    file.append("BM");
    appendLe32(file, quint32(dib.size() + 14));
    appendLe32(file, 0);
    appendLe32(file, offset);
    file.append(dib);
    return readImage(file, "BMP", maxBytes);
}

struct PngCache {
    QMutex mutex;
    QCache<qint64, QByteArray> bytes{int(RtfPicture::kPngCacheBytes >> 10)}; // cost in KiB
};

PngCache& pngCache() {
    static PngCache cache;
    return cache;
}

} // namespace

void RtfPicture::rememberPng(const QImage& image, const QByteArray& png) {
    if (image.isNull() || png.isEmpty())
        return;
    PngCache& cache = pngCache();
    const QMutexLocker lock(&cache.mutex);
    cache.bytes.insert(image.cacheKey(), new QByteArray(png), int(png.size() >> 10) + 1);
}

QByteArray RtfPicture::encodePng(const QImage& image) {
    PngCache& cache = pngCache();
    {
        const QMutexLocker lock(&cache.mutex);
        if (const QByteArray* png = cache.bytes.object(image.cacheKey()))
            return *png;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(image))
        return {};
    buffer.close();
    rememberPng(image, png);
    return png;
}

QImage RtfPicture::decode(RtfPictureKind kind, const QByteArray& data, qint64 maxBytes) {
    if (data.isEmpty())
        return {};
    switch (kind) {
    case pkPng:
    case pkJpeg:
    case pkUnknown: {
        // Trust the bytes more than the keyword: some writers label JPEG data \pngblip.
        const QImage image = readImage(data, nullptr, maxBytes);
        if (data.startsWith("\x89PNG\r\n\x1a\n"))
            rememberPng(image, data);
        return image;
    }
    case pkDib:
        return readDib(data, maxBytes);
    case pkBitmap:
    case pkMetafile:
        return {};
    }
    return {};
}

QImage RtfPicture::placeholder() {
    // One small image, shared by every placeholder and shown at each one's display size:
    // a file full of empty pictures costs no more than its own bytes.
    static const QImage image = [] {
        const int w = 64, h = 48;
        QImage box(w, h, QImage::Format_RGB32);
        box.fill(QColor(235, 235, 235));
        QPainter painter(&box);
        painter.setPen(QColor(140, 140, 140));
        painter.drawRect(0, 0, w - 1, h - 1);
        painter.drawLine(0, 0, w - 1, h - 1);
        painter.drawLine(0, h - 1, w - 1, 0);
        return box;
    }();
    return image;
}

} // namespace zul
