// A pause sleeps as long as it says: a click made meanwhile runs once it is
// over, not during it.
#include <QMetaObject>

#include <chrono>
#include <thread>

#include "player_fixture.h"

namespace {

using playertest::PlayerTest;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

TEST_F(PlayerTest, AClickDuringAPauseRunsWhenThePauseIsOver) {
  Picture("p1.bmp", 20, 20);
  Picture("b.bmp", 60, 40);
  Write("allbackpictures.txt", {"*picture1*name*p1.bmp#*picture1*leftinpixels*20#*picture1*topinpixels*20#"});
  Write("allbuttons.txt", {"*button1*name*b.bmp#*button1*leftinpixels*300#*button1*topinpixels*100#",
                           "*button2*name*b.bmp#*button2*leftinpixels*400#*button2*topinpixels*100#",
                           "*button1*click*#pause 5^", "*button2*click*picture1#invisible^"});
  Start();
  vcl::TControl* picture = Find("RIS0");
  ASSERT_NE(picture, nullptr);
  bool clicked = false, visibleAfterClick = false;
  // Button 2 is clicked 0.15 s into the half-second pause of button 1.
  std::thread later([&] {
    std::this_thread::sleep_for(150ms);
    QMetaObject::invokeMethod(
        qApp,
        [&] {
          Click(Button(2));
          clicked = true;
          visibleAfterClick = picture->Visible();
        },
        Qt::QueuedConnection);
  });
  const auto start = Clock::now();
  Click(Button(1));
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  later.join();
  ASSERT_TRUE(clicked);
  EXPECT_TRUE(visibleAfterClick) << "button 2 ran during the pause";
  EXPECT_GE(took.count(), 500);
  EXPECT_FALSE(picture->Visible());
}

}  // namespace
