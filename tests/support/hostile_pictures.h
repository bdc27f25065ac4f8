// Pictures of a few hundred bytes that would take a decoder minutes: made
// at test time, byte by byte.
#pragma once
#include <QByteArray>
#include <QtEndian>

#include "support/picture_writers.h"

namespace testsupport {

using picturewriters::Le16;
using picturewriters::Le32;

// A placeable metafile of `size` x `size` pixels (96 units to the inch) that
// paints `count` rectangles over its whole canvas.
inline QByteArray FullCanvasWmf(int size, int count) {
  auto record = [](int function, const QByteArray& params) {
    return Le32(static_cast<quint32>(3 + params.size() / 2)) + Le16(function) + params;
  };
  QByteArray records;
  records += record(0x020B, Le16(0) + Le16(0));
  records += record(0x020C, Le16(size) + Le16(size));
  records += record(0x02FC, Le16(0) + Le32(0x0000FF) + Le16(0));
  records += record(0x012D, Le16(0));
  for (int i = 0; i < count; ++i) records += record(0x041B, Le16(size) + Le16(size) + Le16(0) + Le16(0));
  records += record(0x0000, QByteArray());
  const int words = 9 + records.size() / 2;
  QByteArray header = Le16(1) + Le16(9) + Le16(0x0300) + Le32(static_cast<quint32>(words)) + Le16(1) + Le32(8) + Le16(0);
  QByteArray placeable = Le32(0x9AC6CDD7) + Le16(0) + Le16(0) + Le16(0) + Le16(size) + Le16(size) + Le16(96) + Le32(0);
  quint16 sum = 0;
  for (int i = 0; i < placeable.size(); i += 2) sum ^= qFromLittleEndian<quint16>(placeable.constData() + i);
  return placeable + Le16(sum) + header + records;
}

// An EPS that loops for ever.
inline constexpr char kLoopingEps[] = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{} loop\n";

}  // namespace testsupport
