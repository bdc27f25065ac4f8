// The background part of a screen: screen colour, background tiles, big
// background, frames, pictures, corners, shapes, intro sound and intro video.
//
// The main screen and the Ura (victory or loss) screen run the very same
// builders. What differs between the two is carried by a ScreenBuild: which
// description file is read, whose measure readers (and so whose centre flag)
// are used, the Ura component names, handler kinds and button table, and the
// few rules in which the Ura screen departs from the main screen. Make one
// with MainScreenBuild or UraScreenBuild and hand it to the builders below.
//
// How the Ura unit uses them (in its own order: colour, tiles, big background,
// frames, pictures, corners, texts, buttons, sound, video):
//
//   MeasureReader& uraMeasures = UraMeasures(host); // the Ura unit's own readers
//   ScreenBuild b = UraScreenBuild(host, uraMeasures, UraPicturesFile);
//   // the Ura screen colour is the Ura unit's own business (clBtnFace default
//   // in the designer), then:
//   BuildFonTiles(b);    // "uraBP" k
//   BuildBigFon(b);      // "uraFON"; "bigfon.bmp" also without the pictures file
//   BuildFrames(b);      // "uraRH" k / "uraRV" k, UraFrameHoriz / UraFrameVert handlers
//   BuildPictures(b);    // "picture" N / "uraRIS" N-1, into Pictures
//   BuildCorners(b);     // "uraUGOL" i
//   ... BuildUraTexts ...
//   BuildButtons(b);     // vostrel_serv_knopki.h: "URANazhimalka" N into UraButtons
//   PlayScreenSound(b);
//   PlaceScreenVideo(b); // the Ura video rules (no size defaults, height against
//                        // the client height, stop first in the designer)
//
// BuildShapes is never run for the Ura screen.
#pragma once
#include <string>
#include <vector>

#include "screen/description.h"
#include "screen/host.h"

namespace screen {

struct ScreenBuild {
  BuilderHost& host;
  std::string file;        // the description file (full path) the builders read
  MeasureReader& reader;   // the calling unit's measure readers and centre flag
  bool ura = false;        // Ura names, handler kinds, UraButtons table, Ura video rules

  // Key case of the value lookups (names, colours, form words).
  KeyCase valueCase = KeyCase::Exact;
  // Without its description file the big background still takes "bigfon.bmp".
  bool bigFonDefaultWithoutFile = false;
  // Key case of the "*bigfon*name*" lookup.
  KeyCase bigFonNameCase = KeyCase::Exact;
  // Buttons 1 to buttonCount; key case of their "*name*" and "*pressedname*"
  // lookups and of their two yes/no flags.
  int buttonCount = 30;
  KeyCase buttonNameCase = KeyCase::Exact;
  KeyCase buttonFlagCase = KeyCase::IgnoreCase;

  // The object kind of this screen for a main-screen kind (FonTile ->
  // UraFonTile and so on when ura; kinds without a Ura form stay).
  ObjectKind Kind(ObjectKind mainKind) const;
};

// The main screen: TaskFolder + fileName ("allbackpictures.txt" for the
// background, "allbuttons.txt" for the buttons), the host's case rule.
// `reader` is one of the host's own (BuilderHost::Measures).
ScreenBuild MainScreenBuild(BuilderHost& host, MeasureReader& reader,
                            const std::string& fileName = "allbackpictures.txt");
// The Ura screen, reading `uraPicturesFile` (a full path, as the Ura unit
// keeps it).
ScreenBuild UraScreenBuild(BuilderHost& host, MeasureReader& reader, const std::string& uraPicturesFile);

// The host's measure readers and centre flag of this unit (the designer's
// fill-in form reads its measures through these too), in the host's key case.
MeasureReader& BackpicMeasures(BuilderHost& host);

// The whole background part of the main screen, in order: screen colour,
// tiles, big background, frames, pictures, corners, shapes, intro sound,
// intro video. A bad colour, an undecodable picture or a video that cannot be
// rendered is shown and that object left out (screen/build_errors.h); errors
// reading the description files propagate and abandon the rest of the build.
void BuildMainScreen(BuilderHost& host);

// Background tiles: one control per tile, up to kMaxTileControls tiles; a
// picture so small that more tiles would be needed gets one control
// ("BP0"/"uraBP0", the only entry of FonTiles) that repeats it over the client
// area, which looks the same.
constexpr long long kMaxTileControls = 4096;
void BuildFonTiles(const ScreenBuild& b);
// The picture files the background builders load, in the order they load
// them (tiles, big background, frames, pictures, corners), and nothing said
// of a missing one.
std::vector<std::string> BackgroundPictureFiles(const ScreenBuild& b);
void BuildBigFon(const ScreenBuild& b);
void BuildFrames(const ScreenBuild& b);
void BuildCorners(const ScreenBuild& b);
void BuildPictures(const ScreenBuild& b);
void BuildShapes(const ScreenBuild& b);
// Tells the host which sound and video the screen will play, before the rest
// of its build, so that they can load meanwhile.
void PrepareScreenMedia(const ScreenBuild& b);
void PlayScreenSound(const ScreenBuild& b);
void PlaceScreenVideo(const ScreenBuild& b);

// ---- arithmetic of the builders, open for tests --------------------------

// Which big background name a screen of this size asks for.
enum class BigFonVariant { Normal, Square, Long };
BigFonVariant BigFonVariantFor(int screenWidth, int screenHeight);

// The frame tile length after the adjustment that keeps the squeezed last
// tile of an edge at least about four fifths of the others. 0 when the start
// length is not positive (no tiles along that edge).
int AdjustFrameTileLength(int edge, int startLength);

}  // namespace screen
