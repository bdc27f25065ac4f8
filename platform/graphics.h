// Colours, fonts, pens, brushes and pictures, with the class library's
// encoding and names.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vcl {

// $00BBGGRR; system colours are $80000000 plus their index.
using TColor = std::int32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clLtGray = 0xC0C0C0, clDkGray = 0x808080, clMoneyGreen = 0xC0DCC0,
                 clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF, clMedGray = 0xA4A0A0;
constexpr TColor SysColor(int index) { return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index)); }
constexpr TColor clScrollBar = SysColor(0), clBackground = SysColor(1), clActiveCaption = SysColor(2),
                 clInactiveCaption = SysColor(3), clMenu = SysColor(4), clWindow = SysColor(5),
                 clWindowFrame = SysColor(6), clMenuText = SysColor(7), clWindowText = SysColor(8),
                 clCaptionText = SysColor(9), clActiveBorder = SysColor(10), clInactiveBorder = SysColor(11),
                 clAppWorkSpace = SysColor(12), clHighlight = SysColor(13), clHighlightText = SysColor(14),
                 clBtnFace = SysColor(15), clBtnShadow = SysColor(16), clGrayText = SysColor(17),
                 clBtnText = SysColor(18), clInactiveCaptionText = SysColor(19), clBtnHighlight = SysColor(20),
                 cl3DDkShadow = SysColor(21), cl3DLight = SysColor(22), clInfoText = SysColor(23),
                 clInfoBk = SysColor(24), clHotLight = SysColor(26), clGradientActiveCaption = SysColor(27),
                 clGradientInactiveCaption = SysColor(28), clMenuHighlight = SysColor(29), clMenuBar = SysColor(30);
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// Names are matched ignoring case; numbers in decimal or "$" hexadecimal.
// Anything else raises EConvertError "'%s' is not a valid integer value".
TColor StringToColor(const std::string& s);
std::string ColorToString(TColor color);  // a name when there is one, else "$00BBGGRR"
bool IdentToColor(const std::string& ident, TColor& color);
// The RGB value actually drawn ($00BBGGRR); system colours take the standard
// Windows defaults.
std::uint32_t ColorToRGB(TColor color);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// Height in pixels (negative: character height, as the class library keeps it)
// and Size in points at 96 dpi: Size = -Height * 72 / 96.
class TFont {
 public:
  TFont();
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  int Height() const { return height_; }
  void SetHeight(int height);
  int Size() const;
  void SetSize(int points);
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  unsigned Style() const { return style_; }
  void SetStyle(unsigned style);
  void Assign(const TFont& other);
  std::function<void()> OnChange;  // set by the owning control

 private:
  void Changed();
  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TColor color_ = clWindowText;
  unsigned style_ = 0;
};

class TPen {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; if (OnChange) OnChange(); }
  int Width() const { return width_; }
  void SetWidth(int w) { width_ = w; if (OnChange) OnChange(); }
  std::function<void()> OnChange;

 private:
  TColor color_ = clBlack;
  int width_ = 1;
};

class TBrush {
 public:
  TColor Color() const { return color_; }
  void SetColor(TColor c) { color_ = c; if (OnChange) OnChange(); }
  std::function<void()> OnChange;

 private:
  TColor color_ = clWhite;
};

// A picture loaded by file extension. An extension without a decoder raises
// EInvalidGraphic "Unknown picture file extension (.%s)"; a damaged file
// raises EInvalidGraphic too.
class TPicture {
 public:
  TPicture();
  ~TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;
  void LoadFromFile(const std::string& path);
  void Assign(const TPicture& other);
  void Clear();
  int Width() const;
  int Height() const;
  bool Empty() const;
  std::function<void()> OnChange;

  struct Impl;
  Impl* impl() const { return impl_.get(); }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace vcl
