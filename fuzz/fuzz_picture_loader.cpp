// The picture loader's own reading of untrusted bytes, before and after any
// decoder runs: the format's extension, the headers it checks itself (the
// size of an enhanced metafile or a Wavefront RLA, an EPS's PostScript part
// and bounding box), the decoding helper's answer as the loader takes it, and
// the request as the helper takes it. An answer taken must hold what it says
// and no more than was allowed.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/picture_decoders_private.h"
#include "platform/picture_protocol_private.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string head, content;
  fuzzsupport::Split(data, size, head, content);
  const QByteArray bytes(content.data(), static_cast<qsizetype>(content.size()));

  vcl::DecoderForExtension(head);
  long long w = 0, h = 0;
  vcl::EmfSize(bytes, w, h);
  vcl::RlaSize(bytes, w, h);
  QByteArray ps;
  vcl::BoundingBox box;
  if (vcl::EpsPage(bytes, ps, box) && (ps.size() > bytes.size() || !ps.startsWith("%!"))) std::abort();

  // The helper's answer, within a small allowance so that large claims are
  // refused before anything is made of them.
  const long long allowed = head.empty() ? 4096 : static_cast<unsigned char>(head[0]) * 64;
  const vcl::Decoded answer = vcl::ReadHelperReply(bytes, allowed);
  if (answer.end == vcl::DecodeEnd::Done) {
    const QImage& image = answer.image;
    if (image.isNull() || static_cast<long long>(image.width()) * image.height() > allowed) std::abort();
    if (bytes.size() != static_cast<qsizetype>(vcl::picture_protocol::kReplyHeader) +
                            static_cast<qsizetype>(image.width()) * image.height() * 4)
      std::abort();
  } else if (!answer.image.isNull()) {
    std::abort();
  }

  // A request as the loader writes it reads back as it was; the helper
  // refuses anything else without fault.
  vcl::picture_protocol::Request request;
  vcl::picture_protocol::ParseRequest(content, request);
  vcl::picture_protocol::Request made;
  made.job = (size & 1) ? vcl::picture_protocol::Job::Svg : vcl::picture_protocol::Job::Magick;
  made.coder = head.substr(0, vcl::picture_protocol::kMaxCoder);
  made.maxPixels = size;
  made.data = std::string_view(content).substr(0, content.size() / 2);
  made.palette = std::string_view(content).substr(content.size() / 2);
  const std::string whole = vcl::picture_protocol::RequestHead(made) + std::string(made.data) +
                            vcl::picture_protocol::PaletteHead(made) + std::string(made.palette);
  vcl::picture_protocol::Request back;
  if (!vcl::picture_protocol::ParseRequest(whole, back) || back.job != made.job || back.coder != made.coder ||
      back.maxPixels != made.maxPixels || back.data != made.data || back.palette != made.palette)
    std::abort();
  return 0;
}
