#include "screen/vostrel_serv_backpic.h"

#include <algorithm>
#include <vector>

#include "platform/files.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/sysutils.h"
#include "screen/File_functions.h"
#include "screen/build_errors.h"

namespace screen {

namespace {

KeyCase HostCase(const BuilderHost& host) {
  return host.ValueLookupsIgnoreCase() ? KeyCase::IgnoreCase : KeyCase::Exact;
}

std::string Num(int n) { return std::to_string(n); }

bool InTaskFolder(const BuilderHost& host, const std::string& name) {
  return vcl::FileExists(host.TaskFolder + name);
}

std::string Value(const ScreenBuild& b, const std::string& key, ValueTrim trim = ValueTrim::Trimmed) {
  return ReadValue(b.file, key, b.valueCase, trim);
}

struct Size {
  int w = 0, h = 0;
};

// The natural size of a picture, measured the way every builder measures it:
// loaded into the host's measuring image with automatic size on.
Size NaturalSize(BuilderHost& host, const std::string& name) {
  vcl::TImage& servant = host.ImageServant();
  servant.SetStretch(false);
  servant.SetAutoSize(true);
  servant.Picture().LoadFromFile(host.TaskFolder + name);
  return {servant.Width(), servant.Height()};
}

void SetHint(BuilderHost& host, vcl::TControl& control, ObjectKind kind, const std::string& fileName) {
  const std::string hint = host.HintFor(kind, control.Name(), fileName, 0);
  if (hint.empty()) return;
  control.SetHint(hint);
  control.SetShowHint(true);
}

// The file of a background piece (tile, frame, corner): the named file when
// it exists, else the default. The designer reports a named file that is
// missing (when `report`); the player passes over it.
std::string ChoosePicture(const ScreenBuild& b, const std::string& key, const std::string& defaultName,
                          bool report = true) {
  std::string name;
  if (vcl::FileExists(b.file)) name = Value(b, key);
  if (!name.empty() && !InTaskFolder(b.host, name)) {
    if (report && b.host.IsDesigner()) b.host.ShowFileError(name);
    name.clear();
  }
  if (name.empty()) name = defaultName;
  return name;
}

// The four corners: upper left, upper right, lower left, lower right.
const char* const kCornerKeys[4] = {"*upleftcorner*name*", "*uprightcorner*name*", "*bottomleftcorner*name*",
                                    "*bottomrightcorner*name*"};
const char* const kCornerDefaults[4] = {"cornerupleft.bmp", "cornerupright.bmp", "cornerbottomleft.bmp",
                                        "cornerbottomright.bmp"};

}  // namespace

ObjectKind ScreenBuild::Kind(ObjectKind mainKind) const {
  if (!ura) return mainKind;
  switch (mainKind) {
    case ObjectKind::FonTile: return ObjectKind::UraFonTile;
    case ObjectKind::BigFon: return ObjectKind::UraBigFon;
    case ObjectKind::FrameHoriz: return ObjectKind::UraFrameHoriz;
    case ObjectKind::FrameVert: return ObjectKind::UraFrameVert;
    case ObjectKind::Corner: return ObjectKind::UraCorner;
    case ObjectKind::Picture: return ObjectKind::UraPicture;
    case ObjectKind::TextLine: return ObjectKind::UraTextLine;
    case ObjectKind::Button: return ObjectKind::UraButton;
    default: return mainKind;
  }
}

ScreenBuild MainScreenBuild(BuilderHost& host, MeasureReader& reader, const std::string& fileName) {
  const KeyCase c = HostCase(host);
  ScreenBuild b{host, host.TaskFolder + fileName, reader};
  b.valueCase = c;
  b.bigFonNameCase = c;
  b.buttonNameCase = c;
  return b;
}

ScreenBuild UraScreenBuild(BuilderHost& host, MeasureReader& reader, const std::string& uraPicturesFile) {
  const KeyCase c = HostCase(host);
  ScreenBuild b{host, uraPicturesFile, reader, true};
  b.valueCase = c;
  b.bigFonDefaultWithoutFile = true;
  b.bigFonNameCase = KeyCase::IgnoreCase;
  if (host.IsDesigner()) {
    b.buttonCount = 10;
    b.buttonNameCase = KeyCase::Exact;
    b.buttonFlagCase = KeyCase::Exact;
  } else {
    b.buttonNameCase = c;
  }
  return b;
}

MeasureReader& BackpicMeasures(BuilderHost& host) { return host.Measures(MeasureUnit::Backpic); }

BigFonVariant BigFonVariantFor(int screenWidth, int screenHeight) {
  if (screenHeight == 0) return BigFonVariant::Normal;
  // Computed in extended precision, kept as a double, compared with extended
  // constants: a ratio of exactly 1.3 or 1.47 keeps the normal name.
  const double x = static_cast<double>(static_cast<long double>(screenWidth) / screenHeight);
  if (static_cast<long double>(x) < 1.3L) return BigFonVariant::Square;
  if (static_cast<long double>(x) > 1.47L) return BigFonVariant::Long;
  return BigFonVariant::Normal;
}

int AdjustFrameTileLength(int edge, int startLength) {
  if (startLength <= 0) return 0;
  // From this length on the remainder stays `edge` and the lengthening would
  // never stop: the tile, scaled to its thickness, is far longer than the
  // edge. One tile then covers the whole edge, as a picture merely longer than
  // the edge gives.
  if (static_cast<long long>(startLength) >= 5LL * (edge / 4 + 1)) return edge + 1;
  int length = startLength;
  while (edge % length < 4 * (length / 5)) ++length;  // ends at edge + 1 at the latest
  return length;
}

void BuildMainScreen(BuilderHost& host) {
  MeasureReader& reader = BackpicMeasures(host);
  reader.ClearCentre();
  const ScreenBuild b = MainScreenBuild(host, reader);
  PrepareScreenMedia(b);
  const std::string colour = Value(b, "*screencolor*");
  if (!colour.empty()) BuildOrSkip([&] { host.Form1().SetColor(vcl::StringToColor(colour)); });
  BuildFonTiles(b);
  BuildBigFon(b);
  BuildFrames(b);
  BuildPictures(b);
  BuildCorners(b);
  BuildShapes(b);
  PlayScreenSound(b);
  PlaceScreenVideo(b);
}

namespace {

template <class T>
void FreeAll(Table<T>& table) {
  for (auto& ref : table) delete ref.get();
  table.clear();
}

// One background tile control, its place and size.
vcl::TImage* NewTile(const ScreenBuild& b, int k) {
  BuilderHost& host = b.host;
  vcl::TImage* tile = new vcl::TImage(&host.Form1());
  host.Tables().FonTiles[static_cast<size_t>(k)] = tile;
  tile->SetParent(&host.Form1());
  tile->SetName(host.ComponentName(b.Kind(ObjectKind::FonTile), k));
  tile->SetStretch(false);
  tile->SetAutoSize(true);
  return tile;
}

void BuildFonTilesOf(const ScreenBuild& b, const std::string& name) {
  BuilderHost& host = b.host;
  Table<vcl::TImage>& tiles = host.Tables().FonTiles;
  const Size pic = NaturalSize(host, name);
  if (pic.w <= 0 || pic.h <= 0) return;  // a picture without pixels tiles nothing
  const int cw = host.Form1().ClientWidth(), ch = host.Form1().ClientHeight();
  const long long columns = cw / pic.w + 1, rows = ch / pic.h + 1;
  const long long count = columns * rows;
  const ObjectKind kind = b.Kind(ObjectKind::FonTile);
  if (count > kMaxTileControls) {
    // So many tiles would be controls by the thousand (millions for a
    // picture of a pixel). The tiles lie edge to edge from the upper left
    // corner, each showing the picture unscaled, the last column and row cut
    // at the client area's edge, all behind everything else: one control of
    // the client area's size that repeats the picture shows exactly that.
    tiles.assign(1, {});
    vcl::TImage* tile = NewTile(b, 0);
    tile->SetAutoSize(false);
    tile->SetTiled(true);
    tile->SetBounds(0, 0, cw, ch);
    tile->SendToBack();
    tile->Picture().LoadFromFile(host.TaskFolder + name);
    host.AttachHandlers(kind, *tile, false, false);
    return;
  }
  tiles.assign(static_cast<size_t>(count), {});
  const int n = static_cast<int>(count), across = static_cast<int>(columns), down = static_cast<int>(rows);
  for (int k = 0; k < n; ++k) {
    const int c = k % across, q = k / across;
    vcl::TImage* tile = NewTile(b, k);
    if (k > 0 && c == across - 1) {
      tile->SetAutoSize(false);
      tile->SetWidth(cw - (across - 1) * pic.w);
      tile->SetHeight(pic.h);
    }
    if (q == down - 1) {
      tile->SetAutoSize(false);
      if (k != n - 1) tile->SetWidth(pic.w);
      tile->SetHeight(ch - (down - 1) * pic.h);
    }
    // A picture both wider and taller than the client area gives the single
    // tile 0, exempt from the last column; it takes the client width like
    // every other last-column tile, so it covers the client area with the
    // picture's upper left part.
    if (n == 1) tile->SetWidth(cw);
    tile->SetTop(q * pic.h);
    tile->SetLeft(c * pic.w);
    tile->SendToBack();
    tile->Picture().LoadFromFile(host.TaskFolder + name);
    host.AttachHandlers(kind, *tile, false, false);
  }
}

}  // namespace

void BuildFonTiles(const ScreenBuild& b) {
  BuilderHost& host = b.host;
  Table<vcl::TImage>& tiles = host.Tables().FonTiles;
  tiles.clear();
  const std::string name = ChoosePicture(b, "*fon*name*", "fon.bmp");
  if (!InTaskFolder(host, name)) return;
  BuildOrSkip([&] { BuildFonTilesOf(b, name); }, [&] { FreeAll(tiles); });
}

namespace {

// The big background's file: the one named (or the one named for the
// screen's shape), else "bigfon.bmp"; empty without one. The designer keeps
// a missing name, reported when `report`, and so shows no big background.
std::string BigFonName(const ScreenBuild& b, bool report) {
  BuilderHost& host = b.host;
  const bool haveFile = vcl::FileExists(b.file);
  if (!haveFile && !b.bigFonDefaultWithoutFile) return "";
  std::string name;
  if (haveFile) name = ReadValue(b.file, "*bigfon*name*", b.bigFonNameCase);
  // The designer keeps a missing name (and so shows no big background); the
  // player drops it and falls back to the default.
  auto checkMissing = [&] {
    if (name.empty() || InTaskFolder(host, name)) return;
    if (host.IsDesigner()) {
      if (report) host.ShowFileError(name);
    } else {
      name.clear();
    }
  };
  checkMissing();
  if (!name.empty()) {
    const BigFonVariant variant = BigFonVariantFor(vcl::Screen->Width(), vcl::Screen->Height());
    if (variant != BigFonVariant::Normal) {
      const std::string other = ReadValue(
          b.file, variant == BigFonVariant::Square ? "*bigfon*squarename*" : "*bigfon*longname*", KeyCase::Exact);
      if (!other.empty()) {
        name = other;
        checkMissing();
      }
    }
  }
  if (name.empty()) name = "bigfon.bmp";
  return name;
}

}  // namespace

void BuildBigFon(const ScreenBuild& b) {
  BuilderHost& host = b.host;
  host.Tables().BigFonImage = nullptr;
  const std::string name = BigFonName(b, true);
  if (name.empty() || !InTaskFolder(host, name)) return;
  const int cw = host.Form1().ClientWidth(), ch = host.Form1().ClientHeight();
  const ObjectKind kind = b.Kind(ObjectKind::BigFon);
  vcl::TImage* fon = new vcl::TImage(&host.Form1());
  host.Tables().BigFonImage = fon;
  BuildOrSkip(
      [&] {
        fon->SetParent(&host.Form1());
        fon->SetName(host.ComponentName(kind, 0));
        fon->SetVisible(false);
        fon->SetStretch(true);
        fon->SetAutoSize(false);
        fon->SetTop(1);
        fon->SetLeft(1);
        fon->SetWidth(cw - 2);
        fon->SetHeight(ch - 2);
        fon->Picture().LoadFromFile(host.TaskFolder + name);
        fon->SetVisible(true);
        host.AttachHandlers(kind, *fon, false, false);
      },
      [&] { delete fon; });
}

// One frame tile at place k of the frame table, stretched over its place.
void AddFrameTile(const ScreenBuild& b, ObjectKind kind, int k, const std::string& file, bool transparent, int left,
                  int top, int width, int height) {
  BuilderHost& host = b.host;
  vcl::TImage* tile = new vcl::TImage(&host.Form1());
  host.Tables().FrameTiles[static_cast<size_t>(k)] = tile;
  tile->SetParent(&host.Form1());
  tile->SetName(host.ComponentName(kind, k));
  tile->SetStretch(true);
  tile->SetAutoSize(false);
  if (transparent) tile->SetTransparent(true);
  tile->SetBounds(left, top, width, height);
  tile->Picture().LoadFromFile(host.TaskFolder + file);
  host.AttachHandlers(kind, *tile, false, false);
}

void BuildFrames(const ScreenBuild& b) {
  BuilderHost& host = b.host;
  Table<vcl::TImage>& table = host.Tables().FrameTiles;
  table.clear();
  const int cw = host.Form1().ClientWidth(), ch = host.Form1().ClientHeight();

  // Horizontal frame: tile length `length`, thickness `thick`.
  const std::string hName = ChoosePicture(b, "*framehoriz*name*", "ramkahor.bmp");
  int thick = 0, length = 0;
  Size hPic;
  const bool haveH = InTaskFolder(host, hName) && BuildOrSkip([&] { hPic = NaturalSize(host, hName); });
  if (haveH) {
    const Size pic = hPic;
    const long double W = pic.w, H = pic.h;
    length = pic.w > 0 ? cw / (cw / pic.w + 1) : 0;
    thick = b.reader.ReadInDivision(b.file, "*framehoriz*heightindivision*", ch);
    if (thick == 0) thick = b.reader.ReadInPixels(b.file, "*framehoriz*heightinpixels*");
    if (thick != 0) {
      length = ClampMeasure(W / (H / thick));
    } else if (length != 0) {
      thick = ClampMeasure(H / (W / length));
    }
    // A length of 0 (a picture too short to scale, or no client width) or
    // below leaves the top and bottom edges without frame.
    length = AdjustFrameTileLength(cw, length);
  }

  // Vertical frame: width `wide`, tile height `tileH`.
  const std::string vName = ChoosePicture(b, "*framevert*name*", "ramkavert.bmp");
  int wide = 0, tileH = 0;
  Size vPic;
  const bool haveV = InTaskFolder(host, vName) && BuildOrSkip([&] { vPic = NaturalSize(host, vName); });
  if (haveV) {
    const Size pic = vPic;
    const long double W = pic.w, H = pic.h;
    wide = b.reader.ReadInDivision(b.file, "*framevert*widthindivision*", cw);
    if (wide == 0) wide = b.reader.ReadInPixels(b.file, "*framevert*widthinpixels*");
    if (wide == 0) wide = thick;
    if (wide == 0) wide = pic.w;
    tileH = pic.w > 0 && wide != 0 ? ClampMeasure(H / (W / wide)) : 0;
    // As above: no positive tile height, no side frames.
    tileH = AdjustFrameTileLength(ch, tileH);
  }

  const int across = thick != 0 && length > 0 ? cw / length + 1 : 0;
  const int down = wide != 0 && tileH > 0 ? ch / tileH + 1 : 0;
  table.assign(static_cast<size_t>(2 * across + 2 * down), {});
  const bool transparent = FlagSet(b.file, "*frametransparent*yes#");

  // Top row, then bottom row; the last tile of a row takes what is left of
  // the edge.
  // A picture that fails leaves out its whole edge pair, reported once.
  auto freeTiles = [&](int from, int to) {
    for (int k = from; k < to; ++k) delete table[static_cast<size_t>(k)].get();
  };
  if (haveH) {
    const ObjectKind kind = b.Kind(ObjectKind::FrameHoriz);
    BuildOrSkip(
        [&] {
          for (int k = 0; k < 2 * across; ++k) {
            const bool topRow = k < across;
            const bool last = k == across - 1 || k == 2 * across - 1;
            AddFrameTile(b, kind, k, hName, transparent, (topRow ? k : k - across) * length,
                         topRow ? 0 : ch - thick, last ? cw - length * (across - 1) : length, thick);
          }
        },
        [&] { freeTiles(0, 2 * across); });
  }
  // Left column, then right column, over the rows in the corners.
  if (haveV) {
    const ObjectKind kind = b.Kind(ObjectKind::FrameVert);
    const int first = 2 * across;
    BuildOrSkip(
        [&] {
          for (int k = first; k < first + 2 * down; ++k) {
            const bool leftColumn = k < first + down;
            const bool last = k == first + down - 1 || k == first + 2 * down - 1;
            AddFrameTile(b, kind, k, vName, transparent, leftColumn ? 0 : cw - wide,
                         (leftColumn ? k - first : k - first - down) * tileH, wide,
                         last ? ch - tileH * (down - 1) : tileH);
          }
        },
        [&] { freeTiles(first, first + 2 * down); });
  }
}

void BuildCorners(const ScreenBuild& b) {
  BuilderHost& host = b.host;
  Table<vcl::TImage>& table = host.Tables().Corners;
  table.clear();
  const int cw = host.Form1().ClientWidth(), ch = host.Form1().ClientHeight();
  const bool transparent = FlagSet(b.file, "*cornertransparent*yes#");
  std::string names[4];
  bool present[4] = {};
  Size last;
  for (int i = 0; i < 4; ++i) {
    names[i] = ChoosePicture(b, kCornerKeys[i], kCornerDefaults[i]);
    if (InTaskFolder(host, names[i])) present[i] = BuildOrSkip([&] { last = NaturalSize(host, names[i]); });
  }
  if (std::none_of(std::begin(present), std::end(present), [](bool p) { return p; })) return;
  // One size for all four, from the picture measured last.
  int h = b.reader.ReadInDivision(b.file, "*corner*heightindivision*", ch);
  if (h == 0) h = b.reader.ReadInPixels(b.file, "*corner*heightinpixels*");
  if (h == 0) h = last.h;
  const int w = ClampMeasure(static_cast<long double>(last.w) / (static_cast<long double>(last.h) / h));
  table.assign(4, {});
  const ObjectKind kind = b.Kind(ObjectKind::Corner);
  for (int i = 0; i < 4; ++i) {
    if (!present[i]) continue;
    vcl::TImage* corner = new vcl::TImage(&host.Form1());
    table[static_cast<size_t>(i)] = corner;
    BuildOrSkip(
        [&] {
          corner->SetParent(&host.Form1());
          corner->SetName(host.ComponentName(kind, i));
          corner->SetStretch(true);
          corner->SetAutoSize(false);
          if (transparent) corner->SetTransparent(true);
          corner->SetWidth(w);
          corner->SetHeight(h);
          corner->Picture().LoadFromFile(host.TaskFolder + names[i]);
          corner->SetLeft(i == 1 || i == 3 ? cw - w : 0);
          corner->SetTop(i >= 2 ? ch - h : 0);
          host.AttachHandlers(kind, *corner, false, false);
        },
        [&] { delete corner; });
  }
}

std::vector<std::string> BackgroundPictureFiles(const ScreenBuild& b) {
  BuilderHost& host = b.host;
  std::vector<std::string> files;
  auto add = [&](const std::string& name) {
    if (!name.empty() && InTaskFolder(host, name)) files.push_back(host.TaskFolder + name);
  };
  add(ChoosePicture(b, "*fon*name*", "fon.bmp", false));
  add(BigFonName(b, false));
  add(ChoosePicture(b, "*framehoriz*name*", "ramkahor.bmp", false));
  add(ChoosePicture(b, "*framevert*name*", "ramkavert.bmp", false));
  if (vcl::FileExists(b.file))
    for (int n = 1; n <= 50; ++n) add(Value(b, "*picture" + Num(n) + "*name*"));
  for (int i = 0; i < 4; ++i) add(ChoosePicture(b, kCornerKeys[i], kCornerDefaults[i], false));
  return files;
}

void BuildPictures(const ScreenBuild& b) {
  BuilderHost& host = b.host;
  Table<vcl::TImage>& table = host.Tables().Pictures;
  table.clear();
  const ObjectKind kind = b.Kind(ObjectKind::Picture);
  if (!vcl::FileExists(b.file)) return;
  for (int n = 1; n <= 50; ++n) {
    if (!vcl::FileExists(b.file)) return;
    const std::string prefix = "*picture" + Num(n);
    const std::string name = Value(b, prefix + "*name*");
    if (name.empty()) continue;
    if (!InTaskFolder(host, name)) {
      host.ShowFileError(name);
      continue;
    }
    Size pic;
    if (!BuildOrSkip([&] { pic = NaturalSize(host, name); })) continue;
    const int cw = host.Form1().ClientWidth(), ch = host.Form1().ClientHeight();
    const Placement place = PlacePicture(b.reader, b.file, prefix, pic.w, pic.h, cw, ch);
    table.resize(static_cast<size_t>(n));
    const bool transparent = FlagSet(b.file, prefix + "transparent*yes# ");
    const bool hidden = FlagSet(b.file, prefix + "visible*no# ");
    vcl::TImage* image = new vcl::TImage(&host.Form1());
    table[static_cast<size_t>(n - 1)] = image;
    image->SetParent(&host.Form1());
    if (!host.IsDesigner()) image->SetName(host.ComponentName(kind, n));
    image->SetStretch(true);
    image->SetAutoSize(false);
    if (transparent) image->SetTransparent(true);
    image->SetWidth(place.width);
    image->SetHeight(place.height);
    image->SetTop(place.top);
    image->SetLeft(place.left);
    if (!BuildOrSkip([&] { image->Picture().LoadFromFile(host.TaskFolder + name); }, [&] { delete image; }))
      continue;
    if (hidden) image->SetVisible(false);
    if (host.IsDesigner()) image->SetName(host.ComponentName(kind, n));
    host.AttachHandlers(kind, *image, false, false);
    SetHint(host, *image, kind, name);
  }
}

void BuildShapes(const ScreenBuild& b) {
  BuilderHost& host = b.host;
  Table<vcl::TShape>& table = host.Tables().Shapes;
  table.clear();
  const ObjectKind kind = b.Kind(ObjectKind::Shape);
  for (int n = 1; n <= 30; ++n) {
    const std::string prefix = "*shape" + Num(n);
    std::string form;
    if (vcl::FileExists(b.file)) form = Value(b, prefix + "*form*", ValueTrim::LowerTrimmed);
    if (form.empty()) continue;
    const int cw = host.Form1().ClientWidth(), ch = host.Form1().ClientHeight();
    int h = b.reader.ReadSize(b.file, prefix, "*height", ch);
    int w = b.reader.ReadSize(b.file, prefix, "*width", cw);
    if (form == "circle" || form == "square" || form == "roundsquare") w = h = std::max(w, h);
    const int left = b.reader.ReadPlace(b.file, prefix, "*left", cw, w);
    const int top = b.reader.ReadPlace(b.file, prefix, "*top", ch, h);
    const std::string fill = Value(b, prefix + "color*");
    const std::string outline = Value(b, prefix + "pencolor*");
    table.resize(static_cast<size_t>(n));
    const bool hidden = FlagSet(b.file, prefix + "visible*no# ");
    vcl::TShape* shape = new vcl::TShape(&host.Form1());
    table[static_cast<size_t>(n - 1)] = shape;
    shape->SetParent(&host.Form1());
    if (!host.IsDesigner()) shape->SetName(host.ComponentName(kind, n));
    vcl::TShapeType type = vcl::TShapeType::stCircle;
    if (form == "ellipse") type = vcl::TShapeType::stEllipse;
    if (form == "square") type = vcl::TShapeType::stSquare;
    if (form == "rectangle") type = vcl::TShapeType::stRectangle;
    if (form == "roundrect" || form == "roundrectangle") type = vcl::TShapeType::stRoundRect;
    if (form == "roundsquare") type = vcl::TShapeType::stRoundSquare;
    shape->SetShape(type);
    shape->SetHeight(h);
    shape->SetWidth(w);
    shape->SetTop(top);
    shape->SetLeft(left);
    // A colour that does not convert is reported and the shape left out.
    if (!BuildOrSkip(
            [&] {
              if (!fill.empty()) shape->Brush().SetColor(vcl::StringToColor(fill));
              if (!outline.empty()) shape->Pen().SetColor(vcl::StringToColor(outline));
            },
            [&] { delete shape; }))
      continue;
    shape->Pen().SetWidth(vcl::Screen->Height() / 400);
    if (hidden) shape->SetVisible(false);
    if (host.IsDesigner()) shape->SetName(host.ComponentName(kind, n));
    host.AttachHandlers(kind, *shape, false, false);
    SetHint(host, *shape, kind, "");
  }
}

// The media files that PlayScreenSound and PlaceScreenVideo will play, when
// they are there to play, told to the host before the rest of the build.
void PrepareScreenMedia(const ScreenBuild& b) {
  BuilderHost& host = b.host;
  if (!vcl::FileExists(b.file)) return;
  std::string sound = Value(b, "*sound*");
  std::string video = Value(b, "*video*");
  if (sound.empty() || !InTaskFolder(host, sound)) sound.clear();
  else sound = host.TaskFolder + sound;
  if (video.empty() || !InTaskFolder(host, video) || FlagSet(b.file, "*videoscreenvisible*no#"))
    video.clear();
  else video = host.TaskFolder + video;
  if (!sound.empty() || !video.empty()) host.PrepareMedia(sound, video);
}

void PlayScreenSound(const ScreenBuild& b) {
  BuilderHost& host = b.host;
  if (!vcl::FileExists(b.file)) return;
  const std::string name = Value(b, "*sound*");
  if (name.empty()) return;
  if (!InTaskFolder(host, name)) {
    if (host.IsDesigner()) host.ShowFileError(name);
    return;
  }
  host.PlayAudio(host.TaskFolder + name);
}

namespace {

struct VideoBox {
  int width = 0, height = 0, top = 0, left = 0;
};

void ApplyBox(vcl::TVideoWindow& window, const VideoBox& box) {
  window.SetWidth(box.width);
  window.SetHeight(box.height);
  window.SetTop(box.top);
  window.SetLeft(box.left);
}

// The main screen's window: a missing size is a quarter of the client area
// (the height in division counts against the client width), a top or left
// of 0 is centred.
VideoBox MainVideoBox(const ScreenBuild& b, int cw, int ch) {
  MeasureReader& r = b.reader;
  VideoBox box;
  box.width = r.ReadInDivision(b.file, "*videoscreen*widthindivision*", cw);
  if (box.width == 0) box.width = r.ReadInPixels(b.file, "*videoscreen*widthinpixels*");
  if (box.width == 0) box.width = cw / 4;
  box.height = r.ReadInDivision(b.file, "*videoscreen*heightindivision*", cw);
  if (box.height == 0) box.height = r.ReadInPixels(b.file, "*videoscreen*heightinpixels*");
  if (box.height == 0) box.height = ch / 4;
  box.top = r.ReadPlace(b.file, "*videoscreen", "*top", ch, box.height);
  if (box.top == 0) box.top = (ch - box.height) / 2;
  box.left = r.ReadPlace(b.file, "*videoscreen", "*left", cw, box.width);
  if (box.left == 0) box.left = (cw - box.width) / 2;
  return box;
}

// The Ura screen's window: no defaults at all; the playback gives a size of
// 0 the video's own.
VideoBox UraVideoBox(const ScreenBuild& b, int cw, int ch) {
  VideoBox box;
  box.width = b.reader.ReadSize(b.file, "*videoscreen", "*width", cw);
  box.height = b.reader.ReadSize(b.file, "*videoscreen", "*height", ch);
  box.top = b.reader.ReadPlace(b.file, "*videoscreen", "*top", ch, box.height);
  box.left = b.reader.ReadPlace(b.file, "*videoscreen", "*left", cw, box.width);
  return box;
}

void PlaceUraScreenVideo(const ScreenBuild& b) {
  BuilderHost& host = b.host;
  vcl::TVideoWindow& window = host.VideoWindow1();
  if (host.IsDesigner()) {
    host.FilterGraph1().Stop();
    host.FilterGraph1().SetActive(false);
    if (window.Visible()) window.SetVisible(false);
  }
  if (!vcl::FileExists(b.file)) return;
  const std::string name = Value(b, "*video*");
  if (name.empty()) return;
  if (!InTaskFolder(host, name)) {
    host.ShowFileError(name);
    return;
  }
  ApplyBox(window, UraVideoBox(b, host.Form1().ClientWidth(), host.Form1().ClientHeight()));
  const bool hidden = FlagSet(b.file, "*videoscreenvisible*no#");
  if (host.IsDesigner()) {
    if (hidden) return;
    host.VideoFileName = host.TaskFolder + name;
    if (host.FilterGraph1().Playing()) host.FilterGraph1().Stop();
    BuildOrSkip([&] { host.PlayVideo(); });
  } else {
    host.VideoFileName = host.TaskFolder + name;
    if (!hidden) BuildOrSkip([&] { host.PlayVideo(); });
  }
}

}  // namespace

void PlaceScreenVideo(const ScreenBuild& b) {
  if (b.ura) {
    PlaceUraScreenVideo(b);
    return;
  }
  BuilderHost& host = b.host;
  vcl::TVideoWindow& window = host.VideoWindow1();
  const int cw = host.Form1().ClientWidth(), ch = host.Form1().ClientHeight();
  if (host.IsDesigner()) {
    // A rebuild never shows the window of an earlier build.
    window.SetVisible(false);
    if (!vcl::FileExists(b.file) || FindLineNoCase(b.file, "*video*").empty()) return;
    const std::string name = Value(b, "*video*");
    if (!name.empty() && !InTaskFolder(host, name)) host.ShowFileError(name);
    ApplyBox(window, MainVideoBox(b, cw, ch));
    if (FlagSet(b.file, "*videoscreenvisible*no#")) return;
    host.VideoFileName = host.TaskFolder + name;
    if (vcl::FileExists(host.VideoFileName)) {
      if (host.FilterGraph1().Playing()) host.FilterGraph1().Stop();
      BuildOrSkip([&] { host.PlayVideo(); });
    }
    return;
  }
  // The player sizes the window whenever the file exists, also without a
  // video of its own: later "playvideo" actions use this geometry.
  if (!vcl::FileExists(b.file)) return;
  const std::string name = Value(b, "*video*");
  if (!name.empty() && !InTaskFolder(host, name)) host.ShowFileError(name);
  ApplyBox(window, MainVideoBox(b, cw, ch));
  const bool hidden = FlagSet(b.file, "*videoscreenvisible*no#");
  if (name.empty()) return;
  host.VideoFileName = host.TaskFolder + name;
  if (vcl::FileExists(host.VideoFileName) && !hidden) BuildOrSkip([&] { host.PlayVideo(); });
}

}  // namespace screen
