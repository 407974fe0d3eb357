#pragma once
// Turns the data of an RTF \pict group into an image: PNG and JPEG as they are, device-
// independent bitmaps (\dibitmap) with the file header they lack. Metafiles (WMF, EMF, PICT)
// cannot be drawn here; they, and data that does not decode, become a placeholder picture
// of the intended size so that the reader sees that something was there.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace zul {

enum RtfPictureKind {
    pkUnknown, // no blip type given
    pkPng,     // \pngblip
    pkJpeg,    // \jpegblip
    pkDib,     // \dibitmap
    pkBitmap,  // \wbitmap: device-dependent, never decodable without the device
    pkMetafile // \wmetafile, \emfblip, \macpict, \pmmetafile
};

class RtfPicture {
public:
    // Largest side of a picture in pixels; bigger goals are scaled down to it.
    static constexpr int kMaxSide = 8000;

    // The decoded image, or a null image when the kind cannot be drawn, the data is bad, a
    // side is longer than kMaxSide or the pixels would take more than maxBytes.
    static QImage decode(RtfPictureKind kind, const QByteArray& data, qint64 maxBytes);

    // The image as PNG. Encoding is the slow part of saving a note with plots, and a note is
    // saved before every calculation, so the bytes are kept per image (by its cacheKey, at
    // most kPngCacheBytes in all) and reused while the image is unchanged.
    static QByteArray encodePng(const QImage& image);
    // Lets encodePng reuse the bytes an image was decoded from.
    static void rememberPng(const QImage& image, const QByteArray& png);
    static constexpr qsizetype kPngCacheBytes = 64 << 20;

    // A grey framed box with a cross (64 x 48 pixels, one image shared by all callers).
    static QImage placeholder();
};

} // namespace zul
