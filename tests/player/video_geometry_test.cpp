// The video window's size and place when a video plays: a size of 0 is taken
// from the video (both 0: its natural size; one 0: its aspect ratio), and an
// axis whose size was computed is centred again when the window stood centred.
#include <string>

#include "player_fixture.h"
#include "screen/description.h"

namespace {

using testsupport::MediaFile;
using playertest::PlayerTest;

class VideoGeometry : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    form1 = new player::TForm1(nullptr);
    form1->SetWindowState(vcl::TWindowState::wsNormal);
    form1->SetBounds(0, 0, 900, 700);
    cw = form1->ClientWidth();
    ch = form1->ClientHeight();
  }
  static int Half(int x) { return screen::RoundHalfEven(static_cast<long double>(x) / 2); }
  // Plays `file` with the window at these bounds; returns the bounds after.
  vcl::TControl& Play(const std::string& file, int left, int top, int width, int height) {
    vcl::TVideoWindow& window = form1->VideoWindow1();
    window.SetBounds(left, top, width, height);
    form1->VideoFileName = MediaFile(file);
    form1->PlayVideo();
    EXPECT_TRUE(window.Visible()) << file;
    EXPECT_TRUE(form1->FilterGraph1().Playing()) << file;
    return window;
  }
  int cw = 0, ch = 0;
};

void ExpectBounds(const vcl::TControl& c, int left, int top, int width, int height, const char* what) {
  EXPECT_EQ(c.Left(), left) << what;
  EXPECT_EQ(c.Top(), top) << what;
  EXPECT_EQ(c.Width(), width) << what;
  EXPECT_EQ(c.Height(), height) << what;
}

TEST_F(VideoGeometry, SizesFromTheVideo) {
  const char* clip = "clip_mpeg1.mpg";  // 160 by 120
  ExpectBounds(Play(clip, Half(cw), Half(ch), 0, 0), Half(cw - 160), Half(ch - 120), 160, 120,
               "natural size, centred");
  ExpectBounds(Play(clip, 10, 20, 0, 0), 10, 20, 160, 120, "natural size, placed");
  ExpectBounds(Play(clip, 5, Half(ch) + 2, 320, 0), 5, Half(ch - 240), 320, 240,
               "height from the ratio; 2 pixels off the centre counts as centred");
  ExpectBounds(Play(clip, 5, Half(ch) - 6, 320, 0), 5, Half(ch - 240), 320, 240, "6 pixels off");
  ExpectBounds(Play(clip, 5, Half(ch) + 7, 320, 0), 5, Half(ch) + 7, 320, 240, "7 pixels off keeps its top");
  ExpectBounds(Play(clip, Half(cw), 30, 0, 60), Half(cw - 80), 30, 80, 60, "width from the ratio, centred again");
  ExpectBounds(Play(clip, Half(cw - 333) + 1, 30, 333, 55), Half(cw - 333) + 1, 30, 333, 55,
               "both sizes given: kept, whatever the ratio");
  // Sizes computed for one video stay for the next.
  Play(clip, 0, 0, 320, 0);
  ExpectBounds(Play("clip_h264_aac.mp4", 0, 0, 320, 240), 0, 0, 320, 240, "second video");
  ExpectBounds(Play("clip_h264_aac.mp4", 40, 50, 0, 96), 40, 50, 128, 96, "64 by 48 video");
}

TEST_F(VideoGeometry, SoundOnlyFileKeepsTheWindowsSizes) {
  ExpectBounds(Play("tone.wav", 10, 20, 0, 0), 10, 20, 0, 0, "no sizes");
  ExpectBounds(Play("tone.wav", 10, 20, 320, 0), 10, 20, 320, 0, "one size");
}

TEST_F(VideoGeometry, WhatCannotBeRenderedRaisesAndKeepsTheWindow) {
  vcl::TVideoWindow& window = form1->VideoWindow1();
  window.SetBounds(1, 2, 0, 0);
  form1->VideoFileName = MediaFile("garbage.avi");
  EXPECT_THROW(form1->PlayVideo(), vcl::EVideoError);
  EXPECT_FALSE(window.Visible());
  ExpectBounds(window, 1, 2, 0, 0, "unchanged");
  form1->VideoFileName.clear();
  EXPECT_THROW(form1->PlayVideo(), vcl::EVideoError);
}

}  // namespace
