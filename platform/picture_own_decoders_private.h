// Picture formats no library here decodes, read by our own code from the
// file's bytes in memory: Autodesk Animator cels and pictures, and Paint
// Shop Pro images. Each refuses, with a null image, a file it cannot read
// completely, and a picture over the common pixel limit before allocating
// anything for it; their cost is linear in the pixels they produce.
#pragma once
#include <QByteArray>
#include <QImage>

namespace vcl {

// An Animator Pro cel or picture (the 32-byte header, its palette and 8-bit
// pixels), or the older headerless 320 x 200 cel: a palette, then the pixels.
QImage DecodeAnimatorCel(const QByteArray& bytes);

// A Paint Shop Pro image, file versions 3 and later: its full-size composite
// image when it has one, else its raster layers composited.
QImage DecodePaintShopPro(const QByteArray& bytes);

}  // namespace vcl
