/*
 * Runs the path, text-file and file-replacing functions against real folders and then looks at
 * what is left on disk. A test fills a ScratchFolder, makes its calls and reads the folder back,
 * so a lost old file or a stray temporary shows up as a wrong content or entry count. Paths go in
 * as cp1251, which Cp produces from the UTF-8 literals, while ResolvePath gives back the UTF-8
 * name on disk. Errors a healthy disk would not give are armed through rename_fault and
 * write_fault, and IoMessage turns the resulting EInOutError into text to compare.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/cp1251.h"
#include "platform/sysutils.h"
#include "support/rename_fault.h"
#include "support/scratch_folder.h"
#include "support/write_fault.h"

namespace {

namespace fs = std::filesystem;

// A character outside the code page would turn into a question mark here, so names in these tests
// must stay within cp1251. Plain ASCII paths are the same bytes in both encodings, which is why
// some calls go without it.
std::string Cp(const std::string& utf8) { return vcl::Utf8ToCp1251(utf8); }

// Any other exception type passes through and fails the test. The fallback text matches no
// expected message, so a call that wrongly succeeds fails the comparison readably.
std::string IoMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const vcl::EInOutError& e) {
    return e.Message();
  }
  return "(no error)";
}

// ---- path resolution --------------------------------------------------------

class ResolvePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("Data_Task/Pictures/Pic.BMP", "p");
    dir.Write("Data_Task/Привет.txt", "r");
    dir.Write("Data_Task/ЁЛКА/x.txt", "x");
    // These two names differ only in letter case, so a request for file.txt fits both and equals
    // neither. The pair needs a file system that tells case apart; elsewhere the second write
    // would land in the first file.
    dir.Write("amb/File.txt", "1");
    dir.Write("amb/FILE.TXT", "2");
    // Another pair differing only in case, but asked for by exact name as well, to show that an
    // exact match settles the choice.
    dir.Write("ex/Name.txt", "1");
    dir.Write("ex/NAME.txt", "2");
    dir.Write("Її/a.txt", "u");
  }
  ScratchFolder dir;
};

// Each path is looked up part by part: a part found on disk takes its spelling there, and from the
// first part that cannot be settled the remainder stays as asked, with backslashes turned into
// slashes. So data_task\missing\pic.bmp keeps the corrected Data_Task and then goes on with
// missing/pic.bmp.
TEST_F(ResolvePathTest, WindowsStylePathsTable) {
  struct Case {
    const char* windows;  // UTF-8 here, given to ResolvePath as cp1251
    const char* disk;
  };
  const Case cases[] = {
      {"Data_Task/Pictures/Pic.BMP", "Data_Task/Pictures/Pic.BMP"},      // as on disk
      {"data_task\\pictures\\pic.bmp", "Data_Task/Pictures/Pic.BMP"},    // backslashes, other case
      {"DATA_TASK\\привет.TXT", "Data_Task/Привет.txt"},                 // Cyrillic letter case
      {"data_task\\ёлка\\X.TXT", "Data_Task/ЁЛКА/x.txt"},                // Ё and ё
      {"data_task\\pictures\\..\\PICTURES\\.\\pic.bmp", "Data_Task/Pictures/../Pictures/./Pic.BMP"},
      {"data_task\\", "Data_Task/"},
      {"amb\\file.txt", "amb/file.txt"},                                  // ambiguous: as written
      {"AMB\\file.txt", "amb/file.txt"},
      {"ex\\NAME.txt", "ex/NAME.txt"},                                    // exact wins
      {"ex\\Name.txt", "ex/Name.txt"},
      {"ex\\name.TXT", "ex/name.TXT"},                                    // ambiguous
      {"data_task\\missing\\pic.bmp", "Data_Task/missing/pic.bmp"},       // rest as written
      {"data_task\\new.txt", "Data_Task/new.txt"},
      {"її\\A.TXT", "її/A.TXT"},  // only Russian letters fold; Ї is not lowered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows);
    // The scratch folder's own path is converted too, since the whole argument must be cp1251; the
    // expected value below stays UTF-8.
    std::string windows = Cp(dir.Path()) + "\\" + Cp(c.windows);
    EXPECT_EQ(vcl::ResolvePath(windows), dir.Path() + "/" + c.disk);
  }
}

TEST_F(ResolvePathTest, RelativePathsStartAtTheCurrentDirectory) {
  // Changes the directory of the whole process, so the relative paths below are looked up inside
  // the scratch folder.
  dir.EnterAsCurrentDir();
  EXPECT_EQ(vcl::ResolvePath("DATA_TASK\\Pictures\\PIC.bmp"), "Data_Task/Pictures/Pic.BMP");
  EXPECT_EQ(vcl::ResolvePath(".\\data_task\\PICTURES"), "./Data_Task/Pictures");
  // Goes up one level and comes back in through the scratch folder's own name, so the lookup must
  // work after a leading dot-dot and keep it in the result.
  EXPECT_EQ(vcl::ResolvePath("..\\" + Cp(fs::path(dir.Path()).filename().string()) + "\\DATA_TASK"),
            "../" + fs::path(dir.Path()).filename().string() + "/Data_Task");
  EXPECT_EQ(vcl::ResolvePath(""), "");
}

TEST_F(ResolvePathTest, ExistenceAndDeletion) {
  const std::string root = Cp(dir.Path());
  EXPECT_TRUE(vcl::FileExists(root + "\\data_task\\PICTURES\\pic.bmp"));
  EXPECT_FALSE(vcl::FileExists(root + "\\data_task\\pictures"));  // a folder is no file
  EXPECT_TRUE(vcl::DirectoryExists(root + "\\data_task\\pictures\\"));
  EXPECT_FALSE(vcl::DirectoryExists(root + "\\data_task\\pictures\\pic.bmp"));
  EXPECT_FALSE(vcl::FileExists(root + "\\amb\\file.txt"));  // ambiguous names find nothing
  // The capitals match Привет.txt on disk through the Russian case folding. The same call further
  // down returns false because the file is gone by then.
  EXPECT_TRUE(vcl::DeleteFile(root + "\\DATA_TASK\\" + Cp("ПРИВЕТ.txt")));
  EXPECT_FALSE(dir.Exists("Data_Task/Привет.txt"));
  EXPECT_FALSE(vcl::DeleteFile(root + "\\DATA_TASK\\" + Cp("ПРИВЕТ.txt")));
  EXPECT_FALSE(vcl::DeleteFile(root + "\\data_task"));  // folders are not deleted
}

TEST(Files, CurrentDirIsCp1251) {
  ScratchFolder dir;
  fs::create_directory(dir / "Задание");
  // The current directory belongs to the process, so it is put back before anything is checked; a
  // failed expectation then cannot leave later tests in a folder that gets removed.
  const std::string old = fs::current_path().string();
  fs::current_path(dir / "Задание");
  std::string cwd = vcl::GetCurrentDir();
  fs::current_path(old);
  // The scratch path may itself run through a link, while the system reports the current directory
  // with links resolved, hence canonical.
  EXPECT_EQ(cwd, Cp(fs::canonical(dir.Path()).string() + "/Задание"));
}

// ---- text files -------------------------------------------------------------

TEST(Files, ReaderLineEnds) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // Literals are split after \x1A because a hex escape takes in all hex digits that follow:
  // unsplit, the c or a would become part of the escape. The last case shows that trailing blanks,
  // tabs and the byte A0 stay in the line.
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},                 // last line without line end
      {"\r\n\r\n", {"", ""}},
      {"a\rb\r\nc", {"ab", "c"}},             // a lone CR is dropped
      {"a\r", {"a"}},
      {"a\r\r\nb", {"a", "b"}},
      {"a\r\nb\x1A" "c\r\nd\r\n", {"a", "b"}},  // Ctrl+Z ends the file
      {"\x1A" "a\r\n", {}},
      {"a\r\n\x1A", {"a"}},
      {"\xCF\xF0\xE8\xE2\xE5\xF2 \t\xA0\r\n", {"\xCF\xF0\xE8\xE2\xE5\xF2 \t\xA0"}},
  };
  ScratchFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    dir.Write("f.txt", c.bytes);
    EXPECT_EQ(vcl::ReadAllLines(Cp(dir / "f.txt")), c.lines);
  }
}

TEST(Files, ReaderViewAndClose) {
  ScratchFolder dir;
  dir.Write("f.txt", "one\r\ntw\ro\r\n");
  vcl::TextFileReader reader(dir / "f.txt");
  std::string_view v;
  // A view does not own its characters, so each one is compared before the next read is made.
  ASSERT_TRUE(reader.ReadLineView(v));
  EXPECT_EQ(v, "one");
  ASSERT_TRUE(reader.ReadLineView(v));
  EXPECT_EQ(v, "two");
  EXPECT_FALSE(reader.ReadLineView(v));
  reader.Close();
  // Reading after Close raises an error, unlike the end of the file just above, which gives false.
  EXPECT_THROW(reader.ReadLineView(v), vcl::EInOutError);
}

TEST(Files, WriterEndsEveryLineWithCrLf) {
  ScratchFolder dir;
  // Longer than what replaces it, so leftover bytes of the old content would show.
  dir.Write("out.txt", "old content that is longer\r\n");
  vcl::WriteAllLines(Cp(dir / "out.txt"), {"\xCF\xF0\xE8", "", "x#"});
  EXPECT_EQ(dir.Read("out.txt"), "\xCF\xF0\xE8\r\n\r\nx#\r\n");
  // No lines give an empty file, not one holding a single line end.
  vcl::WriteAllLines(Cp(dir / "out.txt"), {});
  EXPECT_EQ(dir.Read("out.txt"), "");
  // A long file goes through more than one buffer.
  std::vector<std::string> many(20000, std::string(10, 'z'));
  // 20000 lines of 10 letters and 2 line-end bytes make 240000 bytes, and reading them back must
  // lose or split nothing where buffers meet.
  vcl::WriteAllLines(Cp(dir / "big.txt"), many);
  EXPECT_EQ(vcl::ReadAllLines(Cp(dir / "big.txt")), many);
}

TEST(Files, FailuresRaiseInOutErrors) {
  ScratchFolder dir;
  fs::create_directory(dir / "folder");
  // The errors come from the constructors, before any line is read or written. A missing name in
  // an existing folder and a missing folder give different messages.
  EXPECT_EQ(IoMessage([&] { vcl::TextFileReader r(dir / "none.txt"); }), "File not found");
  EXPECT_EQ(IoMessage([&] { vcl::TextFileReader r(dir / "nofolder/none.txt"); }), "Path not found");
  EXPECT_EQ(IoMessage([&] { vcl::TextFileReader r(dir / "folder"); }), "Access denied");
  EXPECT_EQ(IoMessage([&] { vcl::TextFileWriter w(dir / "folder"); }), "Access denied");
  EXPECT_EQ(IoMessage([&] { vcl::TextFileWriter w(dir / "nofolder/x.txt"); }), "Path not found");
  // A device is never put aside for a file.
  if (fs::exists("/dev/full")) {
    EXPECT_EQ(IoMessage([&] { vcl::TextFileWriter w("/dev/full"); }), "Access denied");
  }
}

// ---- replacing a file ---------------------------------------------------------

TEST(ReplaceFile, RenamesOverTheTarget) {
  ScratchFolder dir;
  dir.Write("new.tmp", "new");
  dir.Write("Target.txt", "old");
  // The target is given in another case and must resolve to Target.txt. Taken literally, it would
  // create a second file beside it and leave the old one as it was.
  vcl::ReplaceFile(dir / "new.tmp", Cp(dir.Path()) + "\\TARGET.TXT");
  EXPECT_EQ(dir.Read("Target.txt"), "new");
  EXPECT_FALSE(dir.Exists("new.tmp"));
  EXPECT_FALSE(dir.Exists("TARGET.TXT"));
}

TEST(ReplaceFile, MissingSourceLeavesTheTarget) {
  ScratchFolder dir;
  dir.Write("t.txt", "old");
  EXPECT_EQ(IoMessage([&] { vcl::ReplaceFile(dir / "none.tmp", dir / "t.txt"); }), "File not found");
  EXPECT_EQ(dir.Read("t.txt"), "old");
}

TEST(ReplaceFile, TargetThatIsAFolderStays) {
  ScratchFolder dir;
  dir.Write("new.tmp", "new");
  dir.Write("t/inside.txt", "kept");
  // The source must survive as well, so that the caller still holds the new content after the
  // refusal.
  EXPECT_THROW(vcl::ReplaceFile(dir / "new.tmp", dir / "t"), vcl::EInOutError);
  EXPECT_EQ(dir.Read("t/inside.txt"), "kept");
  EXPECT_EQ(dir.Read("new.tmp"), "new");
}

TEST(ReplaceFile, FailedRenameLeavesBothFiles) {
  ScratchFolder dir;
  dir.Write("new.tmp", "new");
  dir.Write("t.txt", "old");
  // The renames to come fail with the listed errors in turn. EBUSY is 16 on Linux, and its message
  // carries just that number.
  rename_fault::Scope fault({EBUSY});
  EXPECT_EQ(IoMessage([&] { vcl::ReplaceFile(dir / "new.tmp", dir / "t.txt"); }), "I/O error 16");
  EXPECT_EQ(dir.Read("t.txt"), "old");
  EXPECT_EQ(dir.Read("new.tmp"), "new");
}

// Counts the direct entries, names starting with a dot included, so a forgotten temporary is
// noticed without knowing its name.
int EntryCount(const std::string& folder) {
  return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(ReplaceFile, AcrossFileSystemsCopiesNextToTheTarget) {
  ScratchFolder dir;
  dir.Write("new.tmp", "new\r\ncontent\r\n");
  dir.Write("t.txt", "old");
  ::chmod((dir / "new.tmp").c_str(), 0600);
  ::chmod((dir / "t.txt").c_str(), 0640);  // the old file's permissions stay
  rename_fault::Scope fault({EXDEV});  // as if the two lay on different disks
  vcl::ReplaceFile(dir / "new.tmp", dir / "t.txt");
  // The first rename fails with EXDEV; the second moves the finished copy, made beside the target,
  // over it. The target thus goes from old to new content in one step.
  EXPECT_EQ(rename_fault::Calls(), 2);
  EXPECT_EQ(dir.Read("t.txt"), "new\r\ncontent\r\n");
  EXPECT_FALSE(dir.Exists("new.tmp"));
  EXPECT_EQ(EntryCount(dir.Path()), 1);
  // 0640 is the old target's mode; the source's 0600 must not come along with the content.
  EXPECT_EQ(fs::status(dir / "t.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(ReplaceFile, AcrossFileSystemsFailureLeavesTheTarget) {
  ScratchFolder dir;
  dir.Write("new.tmp", "new");
  dir.Write("t.txt", "old");
  // EXDEV forces the copy, then EIO stops the rename that would put it in place. At that point the
  // copy has to go while both originals stay.
  rename_fault::Scope fault({EXDEV, EIO});
  EXPECT_THROW(vcl::ReplaceFile(dir / "new.tmp", dir / "t.txt"), vcl::EInOutError);
  EXPECT_EQ(dir.Read("t.txt"), "old");
  EXPECT_EQ(dir.Read("new.tmp"), "new");
  EXPECT_EQ(EntryCount(dir.Path()), 2);  // no copy left behind
}

TEST(ReplaceFile, RealSecondFileSystem) {
  struct stat a, b;
  // Equal device numbers mean that a plain rename would work, and the copying path would not be
  // reached.
  if (::stat("/dev/shm", &a) != 0 || ::stat(fs::temp_directory_path().c_str(), &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system at hand";
  ScratchFolder shm("/dev/shm");
  ScratchFolder tmp;
  shm.Write("new.tmp", "new");
  tmp.Write("t.txt", "old");
  vcl::ReplaceFile(shm / "new.tmp", tmp / "t.txt");
  EXPECT_EQ(tmp.Read("t.txt"), "new");
  EXPECT_FALSE(shm.Exists("new.tmp"));
  EXPECT_EQ(EntryCount(tmp.Path()), 1);
}

// ---- hostile entries: pipes, devices, links --------------------------------

int EntryCountIn(const std::string& folder) {
  return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(HostileEntries, PipesAndDevicesAreNeverOpened) {
  ScratchFolder dir;
  ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0644), 0);
  // Filled beforehand to show that the text is emptied even when the result is false.
  std::string text = "stale";
  // Nobody writes into the pipe: an open would wait for good.
  EXPECT_FALSE(vcl::ReadTextFileIfExists(dir / "pipe.txt", text));
  EXPECT_EQ(text, "");
  // Reading this device would never come to an end, so it has to be refused by its kind.
  EXPECT_FALSE(vcl::ReadTextFileIfExists("/dev/zero", text));
  EXPECT_EQ(IoMessage([&] { vcl::TextFileReader r(dir / "pipe.txt"); }), "Access denied");
  EXPECT_EQ(IoMessage([&] { vcl::TextFileWriter w(dir / "pipe.txt"); }), "Access denied");
  EXPECT_FALSE(vcl::FileExists(dir / "pipe.txt"));
}

TEST(HostileEntries, LinkLoopIsReportedWithTheFileName) {
  ScratchFolder dir;
  fs::create_symlink("b.txt", dir / "a.txt");
  fs::create_symlink("a.txt", dir / "b.txt");
  std::string text;
  // A missing file is a plain false for this function, but a loop raises an error, since something
  // does exist under that name.
  const std::string message = IoMessage([&] { vcl::ReadTextFileIfExists(dir / "a.txt", text); });
  EXPECT_NE(message.find("symbolic links"), std::string::npos) << message;
  EXPECT_NE(message.find(Cp(dir / "a.txt")), std::string::npos) << message;
  EXPECT_NE(IoMessage([&] { vcl::TextFileReader r(dir / "a.txt"); }).find(Cp(dir / "a.txt")), std::string::npos);
}

// Close is what puts the content under its final name: a writer destroyed without it leaves the
// old file as it was.
void WriteOne(const std::string& path, const std::string& line) {
  vcl::TextFileWriter w(path);
  w.WriteLine(line);
  w.Close();
}

TEST(SafeWrite, ALinkIsReplacedNeverFollowed) {
  ScratchFolder dir;
  dir.Write("elsewhere/victim.txt", "precious");
  fs::create_symlink(dir / "elsewhere/victim.txt", dir / "result.txt");
  WriteOne(dir / "result.txt", "5");
  EXPECT_EQ(dir.Read("elsewhere/victim.txt"), "precious");
  EXPECT_FALSE(fs::is_symlink(dir / "result.txt"));
  EXPECT_EQ(dir.Read("result.txt"), "5\r\n");
  EXPECT_EQ(EntryCountIn(dir.Path()), 2);  // the folder and the file: no temporary left
}

TEST(SafeWrite, FullDiskLeavesTheOldFileOrNone) {
  ScratchFolder dir;
  dir.Write("old.txt", "2\r\n");
  {
    // The fault covers paths below the scratch folder and is armed for this block, so the unclosed
    // writer further down is tested without it.
    write_fault::Scope full(dir.Path(), ENOSPC);
    EXPECT_EQ(IoMessage([&] { WriteOne(dir / "old.txt", "5"); }), "Disk full");
    EXPECT_EQ(IoMessage([&] { WriteOne(dir / "new.txt", "5"); }), "Disk full");
    // Proves that the messages came from injected failures, at least one for each of the two
    // attempts.
    EXPECT_GE(write_fault::Armed().failed, 2);
  }
  EXPECT_EQ(dir.Read("old.txt"), "2\r\n");
  EXPECT_FALSE(dir.Exists("new.txt"));
  EXPECT_EQ(EntryCountIn(dir.Path()), 1);
  // A writer given up before it is closed leaves nothing either.
  { vcl::TextFileWriter w(dir / "old.txt"); w.WriteLine("never"); }
  EXPECT_EQ(dir.Read("old.txt"), "2\r\n");
  EXPECT_EQ(EntryCountIn(dir.Path()), 1);
}

TEST(SafeWrite, KeepsTheModeAndRefusesReadOnlyFiles) {
  ScratchFolder dir;
  dir.Write("shared.txt", "old");
  ::chmod((dir / "shared.txt").c_str(), 0664);
  WriteOne(dir / "shared.txt", "new");
  EXPECT_EQ(dir.Read("shared.txt"), "new\r\n");
  // A new file under a common umask such as 022 would end up as 0644, so the group's write bit
  // shows that the mode was carried over.
  EXPECT_EQ(fs::status(dir / "shared.txt").permissions() & fs::perms::all, static_cast<fs::perms>(0664));

  dir.Write("locked.txt", "old");
  ::chmod((dir / "locked.txt").c_str(), 0444);
  // Replacing by rename asks for write permission on the folder, not on the file, so the file's
  // own read-only mode has to be checked separately.
  EXPECT_EQ(IoMessage([&] { WriteOne(dir / "locked.txt", "new"); }), "Access denied");
  EXPECT_EQ(dir.Read("locked.txt"), "old");
  EXPECT_EQ(fs::status(dir / "locked.txt").permissions() & fs::perms::all, static_cast<fs::perms>(0444));
  EXPECT_EQ(EntryCountIn(dir.Path()), 2);
}

// What killed writes left: one of ours and old, one of ours being written
// right now, and an old one that is not ours.
void MakeLeftovers(const ScratchFolder& dir) {
  dir.Write(".pelmora-abc123.tmp", "left by a killed run");
  dir.Write(".pelmora-def456.tmp", "a write running right now");
  dir.Write(".other-abc123.tmp", "not ours");
  // Access and modification time, in this order, both far in the past. They are set after the
  // files are written, as writing would renew them; def456 keeps its fresh time.
  const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimes((dir / ".pelmora-abc123.tmp").c_str(), old);
  ::utimes((dir / ".other-abc123.tmp").c_str(), old);
}
// A file must both carry the prefix and be old to be removed: def456 fails on age, .other on the
// prefix.
void ExpectOnlyOldLeftoversOfOursGone(const ScratchFolder& dir) {
  EXPECT_FALSE(dir.Exists(".pelmora-abc123.tmp"));
  EXPECT_TRUE(dir.Exists(".pelmora-def456.tmp"));
  EXPECT_TRUE(dir.Exists(".other-abc123.tmp"));
}

TEST(SafeWrite, StaleTemporaryFilesOfOursAreCleanedUp) {
  ScratchFolder dir;
  MakeLeftovers(dir);
  WriteOne(dir / "t.txt", "x");
  ExpectOnlyOldLeftoversOfOursGone(dir);
}

// Also a replace from another file system (a temporary file in memory, as
// the working directory may be) and the sweep at a program's start.
TEST(SafeWrite, EveryReplaceAndTheStartSweepOurStaleTemporaryFiles) {
  struct Case {
    const char* title;
    std::function<void(const ScratchFolder& dir, const std::string& elsewhere)> write;
  };
  const Case cases[] = {
      {"replace from the same folder",
       [](const ScratchFolder& dir, const std::string&) {
         dir.Write("new.tim", "x");
         vcl::ReplaceFile(dir / "new.tim", dir / "t.txt");
       }},
      {"replace from another file system",
       [](const ScratchFolder& dir, const std::string& elsewhere) {
         // The unnamed stream is closed at the end of this statement, so the content is on disk
         // before the replace starts.
         std::ofstream(elsewhere + "/new.tim") << "x";
         vcl::ReplaceFile(elsewhere + "/new.tim", dir / "t.txt");
       }},
      {"start", [](const ScratchFolder& dir, const std::string&) { vcl::RemoveStaleTemporaries(dir.Path() + "/"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ScratchFolder dir;
    // Lies on another file system just where /dev/shm exists and is a mount of its own; otherwise
    // the second case goes the way of the first.
    ScratchFolder elsewhere(fs::exists("/dev/shm") ? "/dev/shm" : "");
    dir.Write("t.txt", "old");
    MakeLeftovers(dir);
    c.write(dir, elsewhere.Path());
    ExpectOnlyOldLeftoversOfOursGone(dir);
  }
}

TEST(SafeWrite, FreshFileRemovesAnOldFileAndRefusesAnythingElse) {
  ScratchFolder dir;
  dir.Write("tmp.tim", "old");
  {
    vcl::TextFileWriter w(dir / "tmp.tim", vcl::WriteMode::Fresh);
    w.WriteLine("x");
    w.Close();
  }
  EXPECT_EQ(dir.Read("tmp.tim"), "x\r\n");
  dir.Write("target.txt", "kept");
  fs::create_symlink(dir / "target.txt", dir / "link.tim");
  // An ordinary write replaces a link, but Fresh refuses it and leaves both the link and the file
  // behind it alone.
  EXPECT_THROW(vcl::TextFileWriter(dir / "link.tim", vcl::WriteMode::Fresh), vcl::EInOutError);
  EXPECT_EQ(dir.Read("target.txt"), "kept");
  EXPECT_TRUE(fs::is_symlink(dir / "link.tim"));
  { vcl::TextFileWriter w(dir / "gone.tim", vcl::WriteMode::Fresh); }
  EXPECT_FALSE(dir.Exists("gone.tim"));  // given up unclosed
}

}  // namespace
