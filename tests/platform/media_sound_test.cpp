// Sound streams: one per sound, 0 for what cannot be played, silent playback
// without a sound device.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <string>

#include "platform/bass.h"
#include "support/media_files.h"

namespace {

using testsupport::MediaFile;
using testsupport::WaitFor;

using vcl::HSTREAM;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { vcl::BASS_Init(-1, 44100, 0, nullptr, nullptr); }
  void TearDown() override { vcl::BASS_Free(); }
};

class SoundFormatTest : public SoundTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SoundFormatTest, StreamPlaysToItsEndOnce) {
  const HSTREAM stream = vcl::BASS_StreamCreateFile(false, MediaFile(GetParam()).c_str(), 0, 0, 0);
  ASSERT_NE(stream, 0u);
  EXPECT_FALSE(vcl::BASS_ChannelIsActive(stream));  // created, not started
  ASSERT_TRUE(vcl::BASS_ChannelPlay(stream, false));
  EXPECT_TRUE(vcl::BASS_ChannelIsActive(stream));
  // A one-second tone ends by itself and does not start again.
  EXPECT_TRUE(WaitFor([&] { return !vcl::BASS_ChannelIsActive(stream); }));
  QCoreApplication::processEvents();
  EXPECT_FALSE(vcl::BASS_ChannelIsActive(stream));
  EXPECT_TRUE(vcl::BASS_StreamFree(stream));
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundFormatTest,
                         ::testing::Values("tone.wav", "tone.mp3", "tone.ogg",
                                           "clip_h264_aac.mp4"));  // a video's sound plays too

TEST_F(SoundTest, WhatCannotBePlayedGivesNoStream) {
  const std::string cases[] = {
      MediaFile("no such sound.wav"),
      MediaFile("garbage.wav"),         // text that only claims to be a wave file
      MediaFile("clip_mpeg1.mpg"),      // a picture without any sound
      std::string(PELMORA_SOURCE_DIR) + "/tests/fixtures/media",  // a folder
      "",
  };
  for (const std::string& name : cases) {
    EXPECT_EQ(vcl::BASS_StreamCreateFile(false, name.c_str(), 0, 0, 0), 0u) << name;
  }
  EXPECT_EQ(vcl::BASS_StreamCreateFile(false, nullptr, 0, 0, 0), 0u);
}

// A sound plays on its own threads: it runs to its end while this thread
// handles no events at all (as during a pause action's sleep).
TEST_F(SoundTest, PlaysToItsEndWithoutTheEventLoop) {
  const HSTREAM stream = vcl::BASS_StreamCreateFile(false, MediaFile("tone.mp3").c_str(), 0, 0, 0);
  ASSERT_NE(stream, 0u);
  vcl::BASS_ChannelPlay(stream, false);
  QDeadlineTimer deadline(20000);
  while (vcl::BASS_ChannelIsActive(stream) && !deadline.hasExpired()) QThread::msleep(20);
  EXPECT_FALSE(vcl::BASS_ChannelIsActive(stream));
}

TEST_F(SoundTest, StopHaltsAndPlayGoesOn) {
  const HSTREAM stream = vcl::BASS_StreamCreateFile(false, MediaFile("tone.ogg").c_str(), 0, 0, 0);
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(vcl::BASS_ChannelPlay(stream, false));
  EXPECT_TRUE(vcl::BASS_ChannelStop(stream));
  EXPECT_FALSE(vcl::BASS_ChannelIsActive(stream));
  EXPECT_TRUE(vcl::BASS_ChannelPlay(stream, false));
  EXPECT_TRUE(vcl::BASS_ChannelIsActive(stream));
  EXPECT_TRUE(vcl::BASS_ChannelPlay(stream, true));
  EXPECT_TRUE(vcl::BASS_ChannelIsActive(stream));
}

TEST_F(SoundTest, FreedStreamIsGone) {
  const HSTREAM stream = vcl::BASS_StreamCreateFile(false, MediaFile("tone.wav").c_str(), 0, 0, 0);
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(vcl::BASS_ChannelPlay(stream, false));
  EXPECT_TRUE(vcl::BASS_ChannelStop(stream));
  EXPECT_TRUE(vcl::BASS_StreamFree(stream));
  EXPECT_FALSE(vcl::BASS_ChannelIsActive(stream));
  EXPECT_FALSE(vcl::BASS_ChannelPlay(stream, false));
  EXPECT_FALSE(vcl::BASS_ChannelStop(stream));
  EXPECT_FALSE(vcl::BASS_StreamFree(stream));
  // Calls on the handle of a failed creation do nothing and fail.
  EXPECT_FALSE(vcl::BASS_ChannelPlay(0, false));
  EXPECT_FALSE(vcl::BASS_ChannelStop(0));
  EXPECT_FALSE(vcl::BASS_StreamFree(0));
}

// The way the programs play a sound: stop and free the last one, then start
// the next, so only one plays at a time.
TEST_F(SoundTest, NextSoundReplacesThePlayingOne) {
  HSTREAM current = 0;
  for (const char* name : {"tone.wav", "tone.mp3", "tone.ogg"}) {
    const HSTREAM previous = current;
    if (current != 0) {
      vcl::BASS_ChannelStop(current);
      vcl::BASS_StreamFree(current);
    }
    current = vcl::BASS_StreamCreateFile(false, MediaFile(name).c_str(), 0, 0, 0);
    ASSERT_NE(current, 0u) << name;
    EXPECT_NE(current, previous);
    vcl::BASS_ChannelPlay(current, false);
    EXPECT_TRUE(vcl::BASS_ChannelIsActive(current));
    if (previous != 0) {
      EXPECT_FALSE(vcl::BASS_ChannelIsActive(previous));
    }
  }
}

TEST_F(SoundTest, WindowsStyleAndCyrillicNames) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir("Sounds"));
  const QString cyrillic = QString::fromUtf8("\xd0\x97\xd0\xb2\xd1\x83\xd0\xba.wav");  // "Звук.wav"
  ASSERT_TRUE(QFile::copy(QString::fromStdString(MediaFile("tone.wav")),
                          dir.path() + "/Sounds/" + cyrillic));
  // The same name in cp1251 ("Звук"), another letter case ("звук"), with "\".
  const std::string root = dir.path().toStdString();
  const std::string names[] = {root + "/Sounds/\xc7\xe2\xf3\xea.wav",
                               root + "\\sounds\\\xe7\xe2\xf3\xea.WAV"};
  for (const std::string& name : names) {
    const HSTREAM stream = vcl::BASS_StreamCreateFile(false, name.c_str(), 0, 0, 0);
    EXPECT_NE(stream, 0u) << name;
    vcl::BASS_StreamFree(stream);
  }
}

TEST(SoundDeviceTest, StreamsLiveBetweenInitAndFree) {
  const std::string tone = MediaFile("tone.wav");
  EXPECT_EQ(vcl::BASS_StreamCreateFile(false, tone.c_str(), 0, 0, 0), 0u);  // no device yet
  vcl::BASS_Init(-1, 44100, 0, nullptr, nullptr);
  EXPECT_FALSE(vcl::BASS_Init(-1, 44100, 0, nullptr, nullptr));  // already open
  const HSTREAM stream = vcl::BASS_StreamCreateFile(false, tone.c_str(), 0, 0, 0);
  ASSERT_NE(stream, 0u);
  vcl::BASS_ChannelPlay(stream, false);
  EXPECT_TRUE(vcl::BASS_Free());
  EXPECT_FALSE(vcl::BASS_ChannelIsActive(stream));
  EXPECT_FALSE(vcl::BASS_StreamFree(stream));
  EXPECT_EQ(vcl::BASS_StreamCreateFile(false, tone.c_str(), 0, 0, 0), 0u);
  EXPECT_FALSE(vcl::BASS_Free());
  // The device can be opened again, as a new main window does.
  vcl::BASS_Init(-1, 44100, 0, nullptr, nullptr);
  const HSTREAM again = vcl::BASS_StreamCreateFile(false, tone.c_str(), 0, 0, 0);
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, stream);
  vcl::BASS_Free();
}

}  // namespace

// A sound announced ahead plays as without the hint; one replaced after the
// hint is judged as it is when the stream is created.
TEST_F(SoundTest, FileAnnouncedAheadIsJudgedAsItIsWhenCreated) {
  QTemporaryDir dir;
  auto copy = [&](const char* fixture, const char* name) {
    const QString to = dir.path() + "/" + name;
    QFile::remove(to);
    QFile::copy(QString::fromStdString(MediaFile(fixture)), to);
    return to.toStdString();
  };
  const std::string good = copy("tone.wav", "intro.wav");
  vcl::PrepareSoundFile(good);
  const HSTREAM stream = vcl::BASS_StreamCreateFile(false, good.c_str(), 0, 0, 0);
  ASSERT_NE(stream, 0u);
  ASSERT_TRUE(vcl::BASS_ChannelPlay(stream, false));
  EXPECT_TRUE(vcl::BASS_ChannelIsActive(stream));

  const std::string spoiled = copy("tone.ogg", "second.wav");
  vcl::PrepareSoundFile(spoiled);
  copy("garbage.wav", "second.wav");
  EXPECT_EQ(vcl::BASS_StreamCreateFile(false, spoiled.c_str(), 0, 0, 0), 0u);

  // A hint for another file changes nothing of what is created.
  vcl::PrepareSoundFile(copy("tone.mp3", "other.mp3"));
  EXPECT_NE(vcl::BASS_StreamCreateFile(false, good.c_str(), 0, 0, 0), 0u);
}

// The media framework may still be loading its decoders for files already
// decided about when the program ends: the process exits cleanly all the same
// (it once aborted inside a decoder library's start-up now and then). Runs
// the test above as a program of its own, many times over.
TEST_F(SoundTest, ProgramEndsCleanlyWhileFilesStillLoad) {
  for (int run = 0; run < 16; ++run) {
    QProcess child;
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SoundTest.WhatCannotBePlayedGivesNoStream"});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "run " << run;
    EXPECT_EQ(child.exitCode(), 0) << "run " << run;
  }
}
