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

    // The decoded image, or a null image when the kind cannot be drawn or the data is bad.
    static QImage decode(RtfPictureKind kind, const QByteArray& data);

    // A grey framed box with a cross, about the given size (at most 512 pixels a side).
    static QImage placeholder(QSize size);
};

} // namespace zul
