// The decoders behind the picture loader's extension table. Qt's own readers
// take the formats they decode completely; the others go to ImageMagick
// (read from memory with the format named, never by file name), Wavefront
// RLA to OpenImageIO's tool, enhanced metafiles to libemf2svg's converter and
// Qt's SVG renderer, and Encapsulated PostScript to Ghostscript; the helper
// programs run as processes of their own.
#pragma once
#include <QImage>
#include <string>

namespace vcl {

enum class PictureDecoder { None, Qt, Magick, Rla, Emf, Ghostscript };

// The decoder chosen by a file extension (lower case, without the dot);
// None when nothing here decodes that extension.
PictureDecoder DecoderForExtension(const std::string& ext);

// The most pixels one picture may have, from Qt's reader's allocation limit
// (four bytes a pixel), so every decoder refuses the same picture bombs.
long long PictureLimitPixels();

// Decodes the regular file `disk` (a UTF-8 path) with `decoder`. A null image
// when the file is damaged, not of its type or larger than the limit.
QImage DecodePicture(PictureDecoder decoder, const std::string& disk, const std::string& ext);

}  // namespace vcl
