// The decoders behind the picture loader's extension table. Qt's own readers
// take the formats they decode completely, in this process. Every other
// decoder runs as a process of its own under limits (helper_run_private.h):
// our decoding helper (ImageMagick, read from memory with the format named,
// and Qt's SVG renderer), OpenImageIO's tool for Wavefront RLA, libemf2svg's
// converter for enhanced metafiles and Ghostscript for Encapsulated
// PostScript. Animator cels and Paint Shop Pro images have decoders of our
// own (picture_own_decoders_private.h), linear in the pixels they make, that
// decode here too.
#pragma once
#include <QByteArray>
#include <QImage>
#include <chrono>
#include <functional>
#include <string>

namespace vcl {

enum class PictureDecoder { None, Qt, Magick, Rla, Emf, Ghostscript, AnimatorCel, PaintShopPro };

// The decoder chosen by a file extension (lower case, without the dot);
// None when nothing here decodes that extension.
PictureDecoder DecoderForExtension(const std::string& ext);

// Whether the decoder runs in a process of its own (the others decode here,
// and only the build's memory budget bounds them).
inline bool DecodedOutOfProcess(PictureDecoder decoder) {
  return decoder == PictureDecoder::Magick || decoder == PictureDecoder::Rla || decoder == PictureDecoder::Emf ||
         decoder == PictureDecoder::Ghostscript;
}

// The most pixels one picture may have, from Qt's reader's allocation limit
// (four bytes a pixel), so every decoder refuses the same picture bombs.
long long PictureLimitPixels();

// Whether a picture of this size is within that limit.
bool PictureWithinLimit(long long width, long long height);

// The longest one picture may take to decode.
constexpr std::chrono::milliseconds kPictureTimeLimit{5000};

// What one decode may take.
struct DecodeLimits {
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + kPictureTimeLimit;
  long long maxPixels = PictureLimitPixels();  // at most PictureLimitPixels()
  std::function<bool()> keepWaiting;           // asked while a helper runs; false stops it
};

enum class DecodeEnd {
  Done,
  Damaged,   // damaged, not of its type, larger than any picture may be, or its helper failed
  TooLarge,  // a valid size, but more pixels than `maxPixels` allows
  OverTime,  // still decoding at the deadline
  Stopped,   // `keepWaiting` said no
};

struct Decoded {
  QImage image;  // null unless Done
  DecodeEnd end = DecodeEnd::Damaged;
};

// Whether the picture of a file with this extension follows from the file's
// bytes alone. Not so for an SVG, which may draw other files it names beside
// it, nor for a Dr. Halo CUT, whose palette is the file of its name beside it.
bool DecodedFromItsBytesAlone(const std::string& ext);

// The whole file as the decoders read it; false when it cannot be read, is
// empty, or is larger than any picture within the limit could reasonably be.
bool ReadPictureFile(const std::string& disk, QByteArray& bytes);

// The bytes of pixels decoding these bytes here will make, from the file's
// header alone: -1 when the header does not tell, or for a decoder that does
// not decode in this process.
long long DecodedBytesFromHeader(PictureDecoder decoder, const QByteArray& bytes, const std::string& ext);

// Decodes the regular file `disk` (a UTF-8 path) with `decoder`.
Decoded DecodePicture(PictureDecoder decoder, const std::string& disk, const std::string& ext,
                      const DecodeLimits& limits = {});

// DecodePicture for a file already read whole into `bytes` (`disk` is its
// path, for the files beside it that some formats take).
Decoded DecodePictureBytes(PictureDecoder decoder, const QByteArray& bytes, const std::string& disk,
                           const std::string& ext, const DecodeLimits& limits = {});

// The loader's own reading of headers, before any decoder runs: the size an
// enhanced metafile's frame gives on a 96-dpi screen, a Wavefront RLA's
// active window, an EPS's PostScript part and bounding box. False when the
// bytes are not such a file.
bool EmfSize(const QByteArray& bytes, long long& width, long long& height);
bool RlaSize(const QByteArray& bytes, long long& width, long long& height);
struct BoundingBox {
  long long left = 0, bottom = 0, width = 0, height = 0;
};
bool EpsPage(const QByteArray& file, QByteArray& postScript, BoundingBox& box);

// The decoding helper's answer (the pixels of one picture), checked as it
// comes; a null image in `decoded` unless it was a whole, valid answer within
// `maxPixels`.
Decoded ReadHelperReply(const QByteArray& reply, long long maxPixels);

}  // namespace vcl
