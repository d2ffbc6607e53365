// The image store: numbered and collision-free names, copy and move between
// roots, deletions held back until the save, the write lock, and names or
// linked folders that try to leave their root.
#include "cem/rules/ZinImageUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "commons/utils/ZinPooledSemaphore.h"

namespace cem {
namespace {

namespace fs = std::filesystem;

// Hands the store the same relative folder on every call, so a test decides where files go,
// including folders that climb out of the root or contain a line break.
class FixedFolderGenerator : public TZinImageRelativeFilePathGenerator {
 public:
  explicit FixedFolderGenerator(std::string folder) : folder_(std::move(folder)) {}
  std::string Execute() override { return folder_; }

 private:
  std::string folder_;
};

// Each test works in a temporary directory of its own with three folders: the ordinary root, the
// secured root, and "scans" for source files that lie outside both. The directory is removed with
// everything in it after the test.
class ZinImageUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string,
    // and it holds the real folder name afterwards.
    std::string pattern = (fs::temp_directory_path() / "imgXXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    // The trailing slash lets the tests append names directly; Root() and SecuredRoot() end in one
    // as well.
    base_ = pattern + "/";
    fs::create_directories(base_ + "images");
    fs::create_directories(base_ + "secured");
    fs::create_directories(base_ + "scans");
  }
  void TearDown() override { fs::remove_all(base_); }

  std::string Root() const { return base_ + "images/"; }
  std::string SecuredRoot() const { return base_ + "secured/"; }

  // A file with a little content; the folder is made as needed.
  std::string Touch(const std::string& path, const std::string& content = "x") const {
    fs::create_directories(fs::path(path).parent_path());
    // An existing file is overwritten, and the temporary stream closes here, so the content is on
    // disk when the path is returned.
    std::ofstream(path) << content;
    return path;
  }

  // Each call builds a new store with its own list of pending deletions, so a test that checks or
  // runs those deletions must keep the store it used.
  std::unique_ptr<TZinImageUtils> Store(const std::string& folder = "graves/A-1/") const {
    auto store = std::make_unique<TZinImageUtils>(Root(), SecuredRoot());
    store->SetImageRelativeFilePathGenerator(std::make_unique<FixedFolderGenerator>(folder));
    return store;
  }

  std::string base_;
};

// Sets how long a semaphore waits for a slot and puts the old value back.
class ScopedAcquireTimeout {
 public:
  ScopedAcquireTimeout(zin::TZinPooledSemaphore& semaphore, std::chrono::milliseconds timeout)
      : semaphore_(semaphore), previous_(semaphore.AcquireTimeout()) {
    // The old timeout was read in the initializer list, before this line replaces it. The
    // semaphore passed in is shared by the whole process, so without the restore in the destructor
    // a short wait would leak into later tests.
    semaphore_.SetAcquireTimeout(timeout);
  }
  ~ScopedAcquireTimeout() { semaphore_.SetAcquireTimeout(previous_); }
  // A copy would restore the old timeout a second time, possibly in the middle of another guard's
  // scope.
  ScopedAcquireTimeout(const ScopedAcquireTimeout&) = delete;
  ScopedAcquireTimeout& operator=(const ScopedAcquireTimeout&) = delete;

 private:
  zin::TZinPooledSemaphore& semaphore_;
  std::chrono::milliseconds previous_;
};

// A file that cannot be opened reads as an empty string, so a missing copy shows up as a failed
// comparison with the expected content.
std::string ReadImgFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ZinImageUtilsTest, NewNamesAreOneMoreThanTheLargestNumberOfTheirExtension) {
  const std::string folder = Root() + "numbers/";
  fs::create_directories(folder);
  auto store = Store();
  EXPECT_EQ(store->GetNewFileName(folder, TZinImgFileFormat::ffJpeg), "1.jpg");
  // Only names that are a plain number before the extension count. For jpg those are 1 and 7, so
  // the next is 8; "notes" and "12x" are passed over, and "40.JPG.txt" is a txt file. The bmp
  // files are numbered on their own, from 5 to 6, and with no pdf present the first one gets 1.
  for (const char* name : {"1.jpg", "7.jpg", "notes.jpg", "12x.jpg", "5.bmp", "40.JPG.txt"}) {
    Touch(folder + name);
  }
  EXPECT_EQ(store->GetNewFileName(folder, TZinImgFileFormat::ffJpeg), "8.jpg");
  EXPECT_EQ(store->GetNewFileName(folder, TZinImgFileFormat::ffBmp), "6.bmp");
  EXPECT_EQ(store->GetNewDocumentName(folder, "/x/Letter.pdf"), "1.pdf");
}

TEST_F(ZinImageUtilsTest, CopiesTakeTheNextNumberAndKeepTheOriginal) {
  // Takes number 2 for this extension, so the copied report has to become 3.PDF.
  Touch(Root() + "graves/A-1/2.PDF");
  const std::string report = Touch(base_ + "scans/Report.PDF", "report");
  auto store = Store("graves/A-1/");
  std::string name = "";
  bool renamed = false;
  // Both name and renamed are outputs: name receives the stored relative name, and renamed is true
  // because Report.PDF was given another file name.
  store->AssignImageFile(report, name, TZINCopyMode::cmCopy, renamed);
  EXPECT_EQ(name, "graves\\A-1\\3.PDF") << "stored names keep the backslash";
  EXPECT_TRUE(renamed);
  EXPECT_EQ(ReadImgFile(Root() + "graves/A-1/3.PDF"), "report");
  EXPECT_TRUE(fs::exists(report));
  // A copy leaves its source alone, so nothing is queued for deletion.
  EXPECT_TRUE(store->FilesToDeleteAfterSave().empty());

  // ".jpeg" is no image here: it is numbered as a document of its own kind.
  const std::string photo = Touch(base_ + "scans/photo.jpeg");
  store->AssignImageFile(photo, name, TZINCopyMode::cmCopy, renamed);
  EXPECT_EQ(name, "graves\\A-1\\1.jpeg");

  // An unsupported extension copied as an image copies nothing.
  EXPECT_THROW(store->CopyFileAndReturnNewFileName(report), EZinImageStoreError);
}

TEST_F(ZinImageUtilsTest, AMoveKeepsTheNameOrFindsAFreeOneAndDeletesOnlyAfterTheSave) {
  Touch(Root() + "maps/plan.jpg");
  Touch(Root() + "maps/plan(1).jpg");
  struct Case {
    const char* source;
    const char* recorded;
    bool renamed;
  };
  // The rows build on each other, so their order matters. "plan.jpg" finds itself and plan(1)
  // taken and becomes plan(2). "plan(1).jpg" then drops its old number and, with (1) and (2) now
  // in use, becomes plan(3). "(north)" is not a number and the name is free, so the last row is
  // unchanged.
  constexpr Case kCases[] = {{"plan.jpg", "maps\\plan(2).jpg", true},
                             {"plan(1).jpg", "maps\\plan(3).jpg", true},
                             {"site (north).jpg", "maps\\site (north).jpg", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.source);
    const std::string source = Touch(base_ + "scans/" + c.source, c.source);
    auto store = Store("maps/");
    std::string name;
    bool renamed = false;
    store->AssignImageFile(source, name, TZINCopyMode::cmMove, renamed);
    EXPECT_EQ(name, c.recorded);
    EXPECT_EQ(renamed, c.renamed);
    // Stored names use backslashes; DiskPathOf turns them into slashes so that the name can be
    // appended to the root.
    EXPECT_EQ(ReadImgFile(Root() + TZinImageUtils::DiskPathOf(name)), c.source);
    // Nothing is deleted before the records are saved.
    EXPECT_TRUE(fs::exists(source));
    // This has to be an ASSERT because the next line deletes whatever the list holds.
    ASSERT_EQ(store->FilesToDeleteAfterSave(), (std::vector<TZinFileDeletion>{{source, false}}));
    DeleteFilesAfterSave(store->FilesToDeleteAfterSave());
    EXPECT_FALSE(fs::exists(source));
  }
}

TEST_F(ZinImageUtilsTest, StoredNamesAreLeftOrMovedBetweenRootsByTheSecureFlag) {
  Touch(Root() + "graves/A-1/4.jpg", "four");
  {
    // Already in the store: nothing is copied, the name stays relative.
    auto store = Store();
    std::string name = "graves\\A-1\\4.jpg";
    bool renamed = false;
    store->AssignImageFile("graves\\A-1\\4.jpg", name, TZINCopyMode::cmCopy, renamed);
    EXPECT_EQ(name, "graves\\A-1\\4.jpg");
    EXPECT_FALSE(renamed);
    // cmLeave records the name exactly as it was given, so a full path stays a full path even
    // though the file lies under the root.
    store->AssignImageFile(Root() + "graves/A-1/4.jpg", name, TZINCopyMode::cmLeave, renamed);
    EXPECT_EQ(name, Root() + "graves/A-1/4.jpg");
    EXPECT_TRUE(TZinImageUtils::IsValidImageFolder(Root()));
    EXPECT_FALSE(TZinImageUtils::IsValidImageFolder(Root() + "missing"));
    EXPECT_FALSE(TZinImageUtils::IsValidImageFolder("images"));
    // A directory iterator equals the end iterator only when the folder is empty, so this shows
    // that nothing was copied to the secured root.
    EXPECT_EQ(fs::directory_iterator(SecuredRoot()), fs::directory_iterator());
  }
  // Switched to secured: copied into the secured root, removed from the
  // ordinary one only after the save.
  auto store = Store();
  store->SetIsSecure(true);
  // IsSecure selects the root to store into, and the toggled flag says the file still lies in the
  // other one. Together they make even a name that is already stored get copied across.
  store->SetSecureFlagToggled(true);
  std::string name = "graves\\A-1\\4.jpg";
  bool renamed = false;
  store->AssignImageFile("graves\\A-1\\4.jpg", name, TZINCopyMode::cmCopy, renamed);
  // Numbers are counted in the target root. The secured folder is still empty, so the file becomes
  // 1.jpg although it was 4.jpg in the ordinary root.
  EXPECT_EQ(name, "graves\\A-1\\1.jpg");
  EXPECT_EQ(ReadImgFile(SecuredRoot() + "graves/A-1/1.jpg"), "four");
  EXPECT_TRUE(fs::exists(Root() + "graves/A-1/4.jpg"));
  DeleteFilesAfterSave(store->FilesToDeleteAfterSave());
  EXPECT_FALSE(fs::exists(Root() + "graves/A-1/4.jpg"));
  // Gone already: the failure to clear the other root is reported.
  try {
    // Running the deletions does not empty the store's list, so the second call meets the same
    // entry, finds the file gone and throws.
    DeleteFilesAfterSave(store->FilesToDeleteAfterSave());
    ADD_FAILURE() << "a missing file was deleted";
  } catch (const EZinImageStoreError& e) {
    EXPECT_EQ(e.Message(), "File not found error occurred when trying to delete the file " +
                               Root() +
                               "graves/A-1/4.jpg. Please ensure you have sufficient rights on "
                               "the target directory.");
  }
}

TEST_F(ZinImageUtilsTest, WithOneRootForBothAFileOfTheStoreIsNeverDeleted) {
  const std::string other = Touch(Root() + "graves/B-2/1.jpg", "other grave");
  // With the same path for both roots, a file in the "other" root is also a file of this one, so
  // queuing it for deletion would remove a stored picture.
  TZinImageUtils store(Root(), Root());
  store.SetImageRelativeFilePathGenerator(std::make_unique<FixedFolderGenerator>("graves/A-1/"));
  for (TZINCopyMode mode : {TZINCopyMode::cmCopy, TZINCopyMode::cmMove}) {
    std::string name;
    bool renamed = false;
    // The source belongs to graves/B-2 while this store files under graves/A-1. Even cmMove must
    // not queue it, or the other grave would lose its picture.
    store.AssignImageFile(other, name, mode, renamed);
  }
  EXPECT_TRUE(store.FilesToDeleteAfterSave().empty());

  // A full name recorded before, outside the root, is not taken in again.
  const std::string scan = Touch(base_ + "scans/scan.jpg");
  // The recorded name already equals the source, which marks the file as unchanged: a move then
  // neither copies it, renames it nor queues its deletion.
  std::string name = scan;
  bool renamed = false;
  store.AssignImageFile(scan, name, TZINCopyMode::cmMove, renamed);
  EXPECT_EQ(name, scan);
  EXPECT_FALSE(renamed);
  EXPECT_TRUE(store.FilesToDeleteAfterSave().empty());
}

TEST_F(ZinImageUtilsTest, NamesThatLeaveTheRootAreRefused) {
  std::string name;
  bool renamed = false;
  auto store = Store();
  // The three names climb with backslashes, by going down one folder and up two, and with a bare
  // "..". Both kinds of separator have to be understood for the check to catch them.
  for (const char* bad : {"..\\..\\etc\\passwd", "graves/../../x.jpg", ".."}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(
        store->AssignImageFile(bad, name, TZINCopyMode::cmLeaveButUseRelativePath, renamed),
        EZinImageStoreError);
  }
  // Two dots are refused only as a whole path component. "a..b" and "..c" are ordinary folder
  // names and pass with just their separators changed.
  EXPECT_EQ(TZinImageUtils::DiskPathOf("a..b\\..c\\x.jpg"), "a..b/..c/x.jpg");
  // The folder from the generator is checked like a given name, and before it is created, so
  // "outside" must not exist afterwards.
  auto climbing = Store("../outside/");
  const std::string photo = Touch(base_ + "scans/photo.jpg");
  EXPECT_THROW(climbing->CopyFileAndReturnNewFileName(photo), EZinImageStoreError);
  EXPECT_FALSE(fs::exists(base_ + "outside"));
}

TEST_F(ZinImageUtilsTest, LinkedFoldersThatLeaveTheRootAreRefused) {
  fs::create_directories(base_ + "outside");
  // The path "graves/A-1/" has no ".." in it, so its text looks harmless. Only following the link
  // reveals that it ends outside the root.
  fs::create_directory_symlink(base_ + "outside", Root() + "graves");
  fs::create_directories(Root() + "real/kept");
  fs::create_directory_symlink(Root() + "real", Root() + "inner");
  const std::string photo = Touch(base_ + "scans/photo.jpg", "photo");
  std::string name;
  bool renamed = false;
  // Writes a file when called, so a writer that was run in spite of the refusal would leave a
  // trace in "outside" for the check below.
  const auto save = [](const std::string& file, TZinImgFileFormat) { std::ofstream(file) << "BM"; };
  // The first folder lies below the link and does not exist yet, so creating it would already
  // change "outside"; the second is the link itself.
  for (const char* folder : {"graves/A-1/", "graves/"}) {
    SCOPED_TRACE(folder);
    EXPECT_THROW(Store(folder)->CopyFileAndReturnNewFileName(photo), EZinImageStoreError);
    EXPECT_THROW(Store(folder)->AssignImageFile(photo, name, TZINCopyMode::cmMove, renamed),
                 EZinImageStoreError);
    EXPECT_THROW(Store(folder)->AutosaveImage(save, TZinImgFileFormat::ffBmp), EZinImageStoreError);
  }
  EXPECT_EQ(fs::directory_iterator(base_ + "outside"), fs::directory_iterator())
      << "nothing is made or written outside the root";

  // A link to a folder of the root itself stays in the root.
  EXPECT_EQ(Store("inner/kept/")->CopyFileAndReturnNewFileName(photo), "inner\\kept\\1.jpg");
  // The stored name keeps the link's path, inner\kept, while the bytes arrive in the folder it
  // points to.
  EXPECT_EQ(ReadImgFile(Root() + "real/kept/1.jpg"), "photo");
}

TEST_F(ZinImageUtilsTest, LineBreaksInStoredNamesAreRefused) {
  const std::string photo = Touch(base_ + "scans/photo.jpg");
  std::string name;
  bool renamed = false;
  // Both characters are legal in file names on this platform, so Touch can create such files and
  // the refusal has to come from the store.
  for (const char* bad : {"pho\nto.jpg", "pho\rto.jpg"}) {
    SCOPED_TRACE(bad);
    const std::string source = Touch(base_ + "scans/" + bad);
    // cmLeave copies nothing but would still record the name, so it has to refuse a line break as
    // well.
    for (TZINCopyMode mode : {TZINCopyMode::cmMove, TZINCopyMode::cmLeave}) {
      EXPECT_THROW(Store()->AssignImageFile(source, name, mode, renamed), EZinImageStoreError);
    }
    bool copied = false;
    EXPECT_THROW(Store()->MoveFileorDocumentToImageDirectory(source, name, copied, renamed),
                 EZinImageStoreError);
  }
  // Here the source name is fine and the break comes from the generated folder, so the finished
  // stored name must be checked, not just the source.
  for (const char* folder : {"graves/A\n1/", "graves/A\r1/"}) {
    SCOPED_TRACE(folder);
    EXPECT_THROW(Store(folder)->CopyFileAndReturnNewFileName(photo), EZinImageStoreError);
    EXPECT_THROW(Store(folder)->AssignImageFile(photo, name, TZINCopyMode::cmMove, renamed),
                 EZinImageStoreError);
  }
  EXPECT_FALSE(fs::exists(Root() + "graves")) << "no file or folder was made";
}

TEST_F(ZinImageUtilsTest, ANameTooLongForAFreeNumberIsTheStoresOwnError) {
  // 251 letters plus ".jpg" make 255 bytes, the usual limit for one file name. The name is already
  // taken in maps, and adding "(1)" would make 258, which the system refuses with ENAMETOOLONG.
  const std::string longest = std::string(251, 'p') + ".jpg";
  Touch(Root() + "maps/" + longest);
  const std::string source = Touch(base_ + "scans/" + longest);
  std::string name;
  bool renamed = false;
  try {
    Store("maps/")->AssignImageFile(source, name, TZINCopyMode::cmMove, renamed);
    ADD_FAILURE() << "moved";
  } catch (const EZinImageStoreError& e) {
    // rfind with position 0 tests for a prefix, which leaves the target name and the rest of the
    // message open.
    EXPECT_EQ(e.Message().rfind("An error " + std::to_string(ENAMETOOLONG) +
                                    " occurred moving the file " + source + " to ",
                                0),
              0u)
        << e.Message();
  }
}

TEST_F(ZinImageUtilsTest, AttachmentsNeverCarryAnExecuteBitAndProgramsAreRefused) {
  const std::string script = Touch(base_ + "scans/tool.jpg");
  // The source carries all three execute bits, so a copy that kept its permissions would fail the
  // mask check below.
  fs::permissions(script, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  const std::string copy =
      Root() + TZinImageUtils::DiskPathOf(Store()->CopyFileAndReturnNewFileName(script));
  EXPECT_EQ(fs::status(copy).permissions() &
                (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec),
            fs::perms::none);

  // None of these files exist, so the refusal rests on the extension alone, and "INSTALL.Bat"
  // shows that its case does not matter.
  for (const char* refused : {"setup.exe", "INSTALL.Bat", "run.sh", "app.desktop"}) {
    SCOPED_TRACE(refused);
    try {
      TZinImageUtils::ValidateAttachmentType(refused);
      ADD_FAILURE() << "accepted";
    } catch (const EZinImageStoreError& e) {
      EXPECT_EQ(e.Message(), "For security reasons, executable files may not be attached");
    }
  }
  // Named tool.jpg, but its execute bits are set: the permissions of an existing file count as
  // well as its extension.
  EXPECT_THROW(TZinImageUtils::ValidateAttachmentType(script), EZinImageStoreError);
  // Only the last extension decides, so "setup.exe.txt" is taken as a text file.
  EXPECT_NO_THROW(TZinImageUtils::ValidateAttachmentType("setup.exe.txt"));
}

TEST(ZinImageUtilsNamesTest, RelativePathsAndImagesAreToldByTheirNames) {
  struct Case {
    const char* name;
    bool relative;
  };
  // A drive letter, a server share and a leading slash make a name absolute. A single leading
  // backslash does not, and an empty name counts as relative.
  constexpr Case kCases[] = {{"C:\\x.jpg", false},  {"\\\\server\\share\\x.jpg", false},
                             {"/srv/x.jpg", false}, {"\\x.jpg", true},
                             {"x.jpg", true},       {"", true}};
  for (const Case& c : kCases) {
    EXPECT_EQ(TZinImageUtils::IsRelativePath(c.name), c.relative) << c.name;
  }
  EXPECT_TRUE(TZinImageUtils::IsImage("a.JPG"));
  EXPECT_TRUE(TZinImageUtils::IsImage("a.bmp"));
  EXPECT_FALSE(TZinImageUtils::IsImage("a.jpeg"));
  // The format lookup accepts .jpeg although IsImage does not, so the two calls cannot stand in
  // for each other.
  EXPECT_EQ(TZinImageUtils::ImageFileFormatOf("a.JPEG"), TZinImgFileFormat::ffJpeg);
  try {
    TZinImageUtils::ImageFileFormatOf("a.Png");
    ADD_FAILURE() << "accepted";
  } catch (const EZinImageStoreError& e) {
    EXPECT_EQ(e.Message(),
              "Cannot use image with this file extension, only JPG and BMP are supported.  File "
              "extension: .Png");
  }
}

TEST_F(ZinImageUtilsTest, WritesRunUnderTheSharedLockOfTheRoot) {
  using namespace std::chrono_literals;
  zin::TZinPooledSemaphore& shared = *zin::ImageStoreSemaphore();
  // Another holder of the root's slot: the write waits for it, then says the
  // folder is busy.
  zin::TZinPooledSemaphore other;
  // With a limit of one there is a single slot for the root, so holding it here blocks the store's
  // own semaphore.
  other.SetPoolLimit(1);
  other.SetPoolFolder(Root());
  other.Acquire();
  const std::string photo = Touch(base_ + "scans/photo.jpg");
  {
    // Keeps the test short. The message gives the wait in seconds, so 30 ms appears as 0.03.
    const ScopedAcquireTimeout short_wait(shared, 30ms);
    try {
      Store()->CopyFileAndReturnNewFileName(photo);
      ADD_FAILURE() << "copied without the lock";
    } catch (const zin::EZinPooledSemaphoreError& e) {
      EXPECT_EQ(e.Message(), "The image folder " + Root() +
                                 " is in use by another user and did not come free within 0.03 "
                                 "seconds. Please try again.");
    }
  }
  // Must come before the next cases, which would otherwise run into the busy slot instead of the
  // condition they test.
  other.Relinquish();

  // A pool that cannot be locked at all points to the setup.
  fs::create_symlink(photo, Root() + "SEMFIL0.NET");
  // The slot's file name is now a link, which the semaphore will not lock. That is reported at
  // once as a setup problem and not as a busy folder.
  try {
    Store()->CopyFileAndReturnNewFileName(photo);
    ADD_FAILURE() << "copied without the lock";
  } catch (const zin::EZinPooledSemaphoreError& e) {
    EXPECT_EQ(e.Message(),
              "Could not lock file for copy, please ensure that the default image path is "
              "configured to a legal path in setup.");
  }
  // The link has to go before the slot can be acquired again below.
  fs::remove(Root() + "SEMFIL0.NET");

  // Autosave numbers the picture and hands the writer its full name; a hold
  // taken outside is kept.
  shared.SetPoolFolder(Root());
  // The caller already holds the slot when AutosaveImage runs. The call has to work under that
  // hold and leave it in place, which IsAcquired confirms afterwards.
  shared.Acquire();
  auto store = Store("scans/");
  std::string written;
  const std::string name = store->AutosaveImage(
      [&written](const std::string& file, TZinImgFileFormat format) {
        EXPECT_EQ(format, TZinImgFileFormat::ffBmp);
        written = file;
        std::ofstream(file) << "BM";
      },
      TZinImgFileFormat::ffBmp);
  EXPECT_EQ(name, "scans\\1.bmp");
  // The writer receives a full path with slashes that it can open, while the returned name is
  // relative and uses backslashes for the record.
  EXPECT_EQ(written, Root() + "scans/1.bmp");
  EXPECT_EQ(store->FullyQualifiedFileNameAfterAutosave(), written);
  EXPECT_TRUE(shared.IsAcquired());
  shared.Relinquish();
  // A second slot file would mean that the autosave had taken another slot instead of using the
  // one already held.
  EXPECT_FALSE(fs::exists(Root() + "SEMFIL1.NET"));
}

TEST_F(ZinImageUtilsTest, AMissingRootThatCannotBeMadeIsReported) {
  const std::string photo = Touch(base_ + "scans/photo.jpg");
  // A plain file where a folder is needed: creating "blocker/images" fails whatever rights the
  // user has.
  Touch(base_ + "blocker");
  for (const std::string& root : {std::string(), base_ + "blocker/images"}) {
    TZinImageUtils store(root, root);
    try {
      store.CopyFileAndReturnNewFileName(photo);
      ADD_FAILURE() << "copied into " << root;
    } catch (const EZinImageStoreError& e) {
      EXPECT_EQ(e.Message().rfind("The default image path was not found, and could not be "
                                  "automatically created.  Please check",
                                  0),
                0u);
    }
  }
}

TEST_F(ZinImageUtilsTest, TwoProcessesImportingIntoOneFolderGetDifferentNumbers) {
  constexpr int kImports = 12;
  const std::string photo = Touch(base_ + "scans/photo.jpg");
  std::vector<pid_t> children;
  std::vector<int> outputs;
  // Both children are started before the parent reads from either, so their imports can overlap
  // and compete for the same numbers.
  for (int child = 0; child < 2; ++child) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child must leave through _exit on every path. Returning would carry on with the test in
    // a second process and run TearDown, deleting the folder the others still use.
    if (pid == 0) {
      ::close(pipe_fds[0]);
      // The names are sent in one write at the end. Twelve lines of at most 14 bytes make 168
      // bytes, which fits in a pipe, so a child does not have to wait for the parent to read.
      std::string names;
      // Each import waits for the other process's import to end.
      try {
        for (int i = 0; i < kImports; ++i) {
          names += Store("shared/")->CopyFileAndReturnNewFileName(photo) + "\n";
        }
      } catch (...) {
        ::_exit(3);
      }
      const bool written =
          ::write(pipe_fds[1], names.data(), names.size()) == static_cast<ssize_t>(names.size());
      ::_exit(written ? 0 : 2);
    }
    ::close(pipe_fds[1]);
    // The parent has closed its write end by now. Left open, it would keep the read loop below
    // from seeing the end of the data, and the next child would inherit it.
    children.push_back(pid);
    outputs.push_back(pipe_fds[0]);
  }
  // A multiset keeps duplicates: its size shows that all 24 names arrived, and the set built from
  // it shows that no two are equal.
  std::multiset<std::string> names;
  for (std::size_t i = 0; i < children.size(); ++i) {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(outputs[i], buffer, sizeof buffer)) > 0) text.append(buffer, got);
    ::close(outputs[i]);
    int status = 0;
    ::waitpid(children[i], &status, 0);
    // A child exits with 3 when an import throws and with 2 when its names were not fully written,
    // so a failure there is not mistaken for a numbering clash.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << i;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) names.insert(line);
  }
  EXPECT_EQ(names.size(), 2u * kImports);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 2u * kImports);
  // Counts the files themselves as well, since an import that overwrote another's file would leave
  // fewer than 24.
  EXPECT_EQ(std::distance(fs::directory_iterator(Root() + "shared"), fs::directory_iterator()),
            2 * kImports);
}

}  // namespace
}  // namespace cem
