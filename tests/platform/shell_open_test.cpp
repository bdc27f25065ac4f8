// Opening a document that is not a program: the desktop's default
// application for its type gets the file as one argument, in the file's own
// folder, and nothing ever passes through a shell command line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/shell.h"

namespace {

// Gives each test its own temporary tree and points the four XDG variables into it, so the only
// default application that can be found is the one Default() writes. The real environment comes
// back in TearDown().
class ShellOpenDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    // The type database is read once, from the real data folders, before
    // they are swapped for the test's own below.
    ASSERT_EQ(QMimeDatabase().mimeTypeForFile("x.txt", QMimeDatabase::MatchExtension).name(), "text/plain");
    // The old values must be read before the setenv calls below. nullopt records a variable that
    // was not set at all, which differs from one set to an empty string.
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
      const char* old = std::getenv(v);
      saved.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
    }
    // QFile::open() does not create missing folders, so these must exist before any Write(). The
    // documents lie in task and the application in run, which lets the test tell the two working
    // folders apart.
    QDir(root.path()).mkpath("data/applications");
    QDir(root.path()).mkpath("config");
    QDir(root.path()).mkpath("task");
    QDir(root.path()).mkpath("run");
    ::setenv("XDG_DATA_HOME", (Root() + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (Root() + "/config").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (Root() + "/nodata").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (Root() + "/noconfig").c_str(), 1);
    // The stand-in application writes down its arguments and folder.
    app = Root() + "/run/fakeapp";
    // Each argument goes on a line of its own, so a split file name would show as extra lines.
    // args.txt is written before cwd.txt; the wait in the first test relies on that order.
    Write(app, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + Root() + "/run/args.txt\"\npwd > \"" + Root() +
                   "/run/cwd.txt\"\n");
    // A file created by QFile has no execute permission, and the script could not be started
    // without it.
    QFile::setPermissions(QString::fromStdString(app),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  std::string Root() const { return root.path().toStdString(); }
  // A failed ASSERT leaves only this function, so the caller carries on. WriteOnly truncates an
  // existing file, which lets Default() be called repeatedly.
  static void Write(const std::string& path, const std::string& text) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
  }
  // Makes fake.desktop the default for text/plain. extra is appended after the Exec line and must
  // consist of whole lines, each with its newline.
  void Default(const std::string& exec, const std::string& extra = "") {
    Write(Root() + "/config/mimeapps.list", "[Default Applications]\ntext/plain=fake.desktop;\n");
    Write(Root() + "/data/applications/fake.desktop",
          "[Desktop Entry]\nType=Application\nName=Fake\nExec=" + exec + "\n" + extra);
  }
  // A missing file reads as empty text, the same as one created but not yet filled, so callers can
  // poll it or use it to show that nothing ran.
  std::string Read(const std::string& path) const {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
  }

  QTemporaryDir root;
  std::string app;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(ShellOpenDocument, FileNameIsOneArgumentAndReachesNoShell) {
  Default(app + " --open %f");
  // In a shell command with the name in single quotes, the first apostrophe would end the quoting
  // and touch would run, leaving a file PWNED.
  const std::string name = "doc';touch PWNED;'.txt";
  Write(Root() + "/task/" + name, "hello");
  const std::vector<std::string> argv = vcl::OpenCommandFor(Root() + "/task/" + name);
  EXPECT_EQ(argv, (std::vector<std::string>{app, "--open", Root() + "/task/" + name}));

  ASSERT_TRUE(vcl::ShellOpen(name, Root() + "/task/"));
  // The application runs as a separate process, so its output is polled for up to 20 seconds. Once
  // cwd.txt has text, args.txt is already complete.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Read(Root() + "/run/cwd.txt").empty(); }, 20000));
  EXPECT_EQ(Read(Root() + "/run/args.txt"), "--open\n" + Root() + "/task/" + name + "\n");
  // trimmed() drops the newline that pwd prints. Both sides are made canonical because the
  // temporary folder may be reached through a symbolic link.
  EXPECT_EQ(QDir(QString::fromStdString(Read(Root() + "/run/cwd.txt")).trimmed()).canonicalPath(),
            QDir(QString::fromStdString(Root() + "/task")).canonicalPath());
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Root() + "/task/PWNED")));
  EXPECT_FALSE(QFile::exists("PWNED"));
}

TEST_F(ShellOpenDocument, NothingStartsWithoutASafeDefaultApplication) {
  Write(Root() + "/task/notes.txt", "hello");
  const std::string file = Root() + "/task/notes.txt";
  EXPECT_TRUE(vcl::OpenCommandFor(file).empty());  // no default application at all
  EXPECT_FALSE(vcl::ShellOpen("notes.txt", Root() + "/task/"));

  struct Case {
    const char* what;
    std::string exec, extra;
  };
  // Every row must be refused both when the command is built and when the file is opened. In the
  // last row the opening quote is never closed.
  const Case cases[] = {
      {"a shell command line", "sh -c \"cat %f\"", ""},
      {"through env", "env sh -c %f", ""},
      {"in a terminal", app + " %f", "Terminal=true\n"},
      {"no application", app + " %f", "Hidden=true\n"},
      {"broken quoting", "\"" + app + " %f", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Default(c.exec, c.extra);
    EXPECT_TRUE(vcl::OpenCommandFor(file).empty());
    EXPECT_FALSE(vcl::ShellOpen("notes.txt", Root() + "/task/"));
  }
  // A process started by mistake would need a moment to write args.txt, so checking at once would
  // prove little. The two sh rows never write that file; for them the return values above are the
  // check.
  QTest::qWait(200);
  EXPECT_EQ(Read(Root() + "/run/args.txt"), "");
}

TEST_F(ShellOpenDocument, ExecLineQuotingAndFieldCodes) {
  const std::string file = Root() + "/task/a b.txt";
  Write(file, "x");
  struct Case {
    std::string exec;
    std::vector<std::string> argv;
  };
  // Quotes group words and then vanish, so "two words" stays one argument. %i and %c leave no
  // argument behind, and 100%% becomes 100%. The blank in the file name must not split it either.
  const Case cases[] = {
      {app + " %U", {app, "file://" + QUrl::fromLocalFile(QString::fromStdString(file)).path().toStdString()}},
      {"\"" + app + "\" --name \"two words\" %i %f", {app, "--name", "two words", file}},
      {app + " 100%% %c", {app, "100%", file}},  // no field code for the file: it goes last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exec);
    Default(c.exec);
    std::vector<std::string> want = c.argv;
    if (c.exec.find("%U") != std::string::npos)
      want = {app, QUrl::fromLocalFile(QString::fromStdString(file)).toString().toStdString()};
    EXPECT_EQ(vcl::OpenCommandFor(file), want);
  }
}

}  // namespace
