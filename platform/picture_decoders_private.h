// The decoders behind the picture loader's extension table. Qt's own readers
// take the formats they decode completely; the others go to ImageMagick
// (read from memory with the format named, never by file name), Wavefront
// RLA to OpenImageIO's tool, enhanced metafiles to libemf2svg's converter and
// Qt's SVG renderer, and Encapsulated PostScript to Ghostscript; the helper
// programs run as processes of their own. Animator cels and Paint Shop Pro
// images have decoders of our own (picture_own_decoders_private.h).
#pragma once
#include <QImage>
#include <string>

namespace vcl {

enum class PictureDecoder { None, Qt, Magick, Rla, Emf, Ghostscript, AnimatorCel, PaintShopPro };

// The decoder chosen by a file extension (lower case, without the dot);
// None when nothing here decodes that extension.
PictureDecoder DecoderForExtension(const std::string& ext);

// The most pixels one picture may have, from Qt's reader's allocation limit
// (four bytes a pixel), so every decoder refuses the same picture bombs.
long long PictureLimitPixels();

// Whether a picture of this size is within that limit.
bool PictureWithinLimit(long long width, long long height);

// Decodes the regular file `disk` (a UTF-8 path) with `decoder`. A null image
// when the file is damaged, not of its type or larger than the limit.
QImage DecodePicture(PictureDecoder decoder, const std::string& disk, const std::string& ext);

// Whether the picture of a file with this extension follows from the file's
// bytes alone. Not so for an SVG, which may draw other files it names beside
// it, nor for a Dr. Halo CUT, whose palette is the file of its name beside it.
bool DecodedFromItsBytesAlone(const std::string& ext);

// The whole file as the decoders read it; false when it cannot be read, is
// empty, or is larger than any picture within the limit could reasonably be.
bool ReadPictureFile(const std::string& disk, QByteArray& bytes);

// DecodePicture for a file already read whole into `bytes` (`disk` is its
// path, for the files beside it that some formats take).
QImage DecodePictureBytes(PictureDecoder decoder, const QByteArray& bytes, const std::string& disk,
                          const std::string& ext);

}  // namespace vcl
