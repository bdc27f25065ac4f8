// A task whose main screen fills every limit: screen colour, tiles, a big
// background of 1920x1080, frames, corners, 50 pictures, 30 shapes, 50 text
// blocks of 25 lines, 10 lists of 25 items, 100 text windows with one right
// answer each and 30 buttons with pressed pictures, every picture and button
// a file of its own (110 in all, as a real task has them); optionally the
// intro sound and video, copied from the demo task. Written as Windows wrote task
// files: cp1251 with CR LF. Used by the benchmarks only.
#pragma once
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/cp1251.h"

namespace benchtask {

inline std::string N(int n) { return std::to_string(n); }

inline void WriteLines(const std::string& folder, const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  QFile f(QString::fromStdString(folder + name));
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A picture with some detail in it (a gradient and a disc), so that its
// decoding costs what a real picture's does.
inline void WritePicture(const std::string& folder, const std::string& name, int w, int h, QColor color,
                         bool alpha = false) {
  QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  img.fill(alpha ? Qt::transparent : Qt::white);
  QPainter p(&img);
  QLinearGradient g(0, 0, w, h);
  g.setColorAt(0, color);
  g.setColorAt(1, color.darker(200));
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  if (alpha)
    p.drawEllipse(0, 0, w, h);
  else
    p.drawRect(0, 0, w, h);
  p.setBrush(QColor(255, 255, 255, 160));
  p.drawEllipse(w / 4, h / 4, w / 2, h / 2);
  p.end();
  img.save(QString::fromStdString(folder + name));
}

// The typed answer that no text window takes.
inline std::string WrongAnswer() { return "Unknown city"; }

// Writes the task into `folder` (ending in "/", existing). `media`: the intro
// sound and video of the demo task in `demoFolder` go with it. `eighths`:
// the share of every limit's count of objects, in eighths (8: every limit).
inline void WriteFullTask(const std::string& folder, bool media, const std::string& demoFolder = "", int eighths = 8) {
  auto share = [eighths](int limit) { return std::max(1, limit * eighths / 8); };
  WritePicture(folder, "fon.bmp", 200, 200, QColor(200, 200, 255));
  WritePicture(folder, "bigfon.jpg", 1920, 1080, QColor(180, 220, 180));
  WritePicture(folder, "ramkahor.bmp", 100, 20, QColor(120, 60, 0));
  WritePicture(folder, "ramkavert.bmp", 20, 100, QColor(120, 60, 0));
  for (const char* c : {"cornerupleft.bmp", "cornerupright.bmp", "cornerbottomleft.bmp", "cornerbottomright.bmp"})
    WritePicture(folder, c, 60, 60, QColor(40, 40, 40));
  for (int n = 1; n <= share(50); ++n)
    WritePicture(folder, "pic" + N(n) + ".png", 200 + 2 * n, 150, QColor(n * 5, 100, 250 - n * 4), n % 2 == 0);
  for (int n = 1; n <= share(30); ++n) {
    WritePicture(folder, "btn" + N(n) + ".png", 120, 40, QColor(0, 100 + n * 5, 0));
    WritePicture(folder, "btndown" + N(n) + ".png", 120, 40, QColor(0, 40 + n * 2, 0));
  }
  if (media) {
    for (const char* f : {"intro.wav", "clip.mp4"})
      QFile::copy(QString::fromStdString(demoFolder + f), QString::fromStdString(folder + f));
  }

  std::vector<std::string> back = {"---background", "*screencolor*clCream#", "*fon*name*fon.bmp#",
                                   "*bigfon*name*bigfon.jpg#", "*framehoriz*name*ramkahor.bmp#",
                                   "*framehoriz*heightindivision*40#1#", "*framevert*name*ramkavert.bmp#",
                                   "*frametransparent*yes#",
                                   "*upleftcorner*name*cornerupleft.bmp# *uprightcorner*name*cornerupright.bmp#",
                                   "*bottomleftcorner*name*cornerbottomleft.bmp# "
                                   "*bottomrightcorner*name*cornerbottomright.bmp#",
                                   "*corner*heightindivision*16#1#"};
  for (int n = 1; n <= share(50); ++n) {
    const std::string p = "*picture" + N(n);
    back.push_back("---picture " + N(n));
    back.push_back(p + "*name*pic" + N(n) + ".png#");
    back.push_back(p + "*widthindivision*20#1# " + p + "*topindivision*50#" + N(n % 40) + "# " + p +
                   "*leftinpixels*" + N(n * 23 % 1100) + "#");
    if (n % 3 == 0) back.push_back(p + "transparent*yes# ");
  }
  for (int n = 1; n <= share(30); ++n) {
    const std::string s = "*shape" + N(n);
    back.push_back(s + "*form*" + (n % 3 == 0 ? "circle" : n % 3 == 1 ? "roundrect" : "ellipse") + "# " + s +
                   "*widthinpixels*40# " + s + "*heightindivision*70#3#");
    back.push_back(s + "*leftindivision*31#" + N(n) + "# " + s + "*topinpixels*" + N(500 + n * 3) + "# " + s +
                   "color*clRed# " + s + "pencolor*$00112233#");
  }
  if (media) {
    back.push_back("*sound*intro.wav#");
    back.push_back("*video*clip.mp4#");
    back.push_back("*videoscreen*widthindivision*5#1# *videoscreen*heightindivision*20#3#");
    back.push_back("*videoscreen*leftindivision*100#40# *videoscreen*topindivision*100#64#");
  }
  WriteLines(folder, "allbackpictures.txt", back);

  std::vector<std::string> texts;
  for (int n = 1; n <= share(50); ++n) {
    const std::string t = "*text" + N(n);
    texts.push_back("---text " + N(n));
    for (int m = 1; m <= 25; ++m)
      texts.push_back(t + "*string" + N(m) + "*" + vcl::Utf8ToCp1251("Строка ") + N(m) + " line of block " + N(n) +
                      "#");
    texts.push_back(t + "*fontsize*90#1# " + t + "*widthindivision*10#1# " + t + "*leftindivision*10#" +
                    N(n % 10) + "# " + t + "*topindivision*5#" + N(n / 10 % 5) + "#");
    texts.push_back(t + "fontcolor*clNavy# " + t + "transparent*yes# " + (n % 5 == 0 ? t + "bold*yes# " : ""));
  }
  for (int n = 1; n <= share(10); ++n) {
    const std::string l = "*list" + N(n);
    texts.push_back("---list " + N(n));
    for (int m = 1; m <= 25; ++m)
      texts.push_back(l + "*string" + N(m) + "*" + vcl::Utf8ToCp1251("Пункт ") + N(m) + " item#");
    texts.push_back(l + "*widthindivision*10#1# " + l + "*heightindivision*7#1# " + l + "*leftindivision*10#" +
                    N(n - 1) + "# " + l + "*topindivision*100#70# " + l + "*fontsize*80#1# " + l + "color*clInfoBk#");
  }
  WriteLines(folder, "allbacktexts.txt", texts);

  std::vector<std::string> windows;
  for (int n = 1; n <= share(100); ++n) {
    const std::string w = "*textwindow" + N(n);
    windows.push_back(w + "*widthindivision*10#1# " + w + "*leftindivision*10#" + N((n - 1) % 10) + "# " + w +
                      "*topindivision*40#" + N(22 + (n - 1) / 10) + "# " + w + "*fontsize*70#1#");
  }
  for (int n = 1; n <= share(100); ++n)
    windows.push_back(">>>*textwindow" + N(n) + "*rightanswer*" + vcl::Utf8ToCp1251("Город номер ") + N(n) +
                      ", capital#");
  WriteLines(folder, "alltextwindows.txt", windows);

  std::vector<std::string> buttons;
  for (int n = 1; n <= share(30); ++n) {
    const std::string b = "*button" + N(n);
    buttons.push_back("---button " + N(n));
    buttons.push_back(b + "*name*btn" + N(n) + ".png# " + b + "*pressedname*btndown" + N(n) + ".png# " + b +
                      "*widthinpixels*36# " + b + "*leftindivision*31#" + N(n) + "# " + b + "*topindivision*100#92#");
    // The first button checks the first text window's answer; the others
    // show a picture each.
    buttons.push_back(b + (n == 1 ? "*click*textwindow1#checktext^" : "*click*picture" + N(n) + "#visible^"));
  }
  WriteLines(folder, "allbuttons.txt", buttons);
}

// Only the intro sound and video of the full task on a plain screen: what
// starting the media costs by itself.
inline void WriteMediaOnlyTask(const std::string& folder, const std::string& demoFolder) {
  for (const char* f : {"intro.wav", "clip.mp4"})
    QFile::copy(QString::fromStdString(demoFolder + f), QString::fromStdString(folder + f));
  WriteLines(folder, "allbackpictures.txt",
             {"*screencolor*clCream#", "*sound*intro.wav#", "*video*clip.mp4#",
              "*videoscreen*widthindivision*5#1# *videoscreen*heightindivision*20#3#",
              "*videoscreen*leftindivision*100#40# *videoscreen*topindivision*100#64#"});
}

}  // namespace benchtask
