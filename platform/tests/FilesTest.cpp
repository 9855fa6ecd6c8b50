// Files and folders: listing, paths, whole-file reads and the safe replacement of a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Files.h"
#include "platform/PictureFile.h"
#include "platform/tests/TempFolder.h"

namespace morcel {
namespace {

// Runs the file functions against real files and compares the disk afterwards with what the calls
// promised. Tests that need a disk build their own TempFolder, fill it with Touch, call the
// function under test, then look at the result through Slurp and Entries. These helpers use plain
// standard streams and directory iteration, so a fault in the tested functions cannot hide itself.
// The current directory is the one state here that belongs to the whole process, so the test that
// changes it puts it back.
void Touch(const std::string& path, const std::string& content = "x") {
    std::ofstream(path, std::ios::binary) << content;
}

// Every name in the folder, sorted.
std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Iteration order is unspecified, so the names are sorted by byte value: capitals come before
    // small letters, and "Morcel.ini.ab-cde" before "Morcel.ini.abc" because '-' is below 'c'.
    std::sort(names.begin(), names.end());
    return names;
}

// Returns the bytes unchanged, "\r\n" included. A file that cannot be opened gives an empty
// string, so a comparison with non-empty content fails.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Files, ListsPictureFilesByExtensionWithoutCaseAndSorted) {
    TempFolder dir;
    // Near misses among the names: "jpg" has no dot, "x.jpeg" is another extension, "d.jpg.txt"
    // ends in the wrong one, and ".hidden.jpg" fits but is hidden.
    for (const char* name :
         {"b.JPG", "a.bmp", "c.Bmp", "notes.txt", "jpg", "x.jpeg", ".hidden.jpg", "d.jpg.txt"}) {
        Touch(dir / name);
    }
    ::mkdir((dir / "folder.jpg").c_str(), 0755);
    // A link counts as what it points to: the one to a file is listed, the broken one is dropped.
    ASSERT_EQ(::symlink((dir / "a.bmp").c_str(), (dir / "link.bmp").c_str()), 0);
    ASSERT_EQ(::symlink((dir / "missing.bmp").c_str(), (dir / "broken.bmp").c_str()), 0);

    const std::vector<std::string> expected = {"a.bmp", "b.JPG", "c.Bmp", "link.bmp"};
    EXPECT_EQ(ListFiles(dir.path(), {".bmp", ".jpg"}), expected);
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(ListFiles(dir / "nowhere", {".bmp"}).empty());
}

TEST(Files, ListsDirectoriesSortedWithoutDotEntries) {
    TempFolder dir;
    for (const char* name : {"zeta", "Alpha", "beta", ".config"})
        ::mkdir((dir / name).c_str(), 0755);
    Touch(dir / "file");
    // Unlike hidden pictures, hidden folders are listed; only "." and ".." are left out.
    const std::vector<std::string> expected = {".config", "Alpha", "beta", "zeta"};
    EXPECT_EQ(ListDirectories(dir.path()), expected);
    EXPECT_TRUE(ListDirectories(dir / "file").empty());
}

TEST(Files, ExistenceTellsFilesFromDirectories) {
    TempFolder dir;
    Touch(dir / "f.bmp");
    EXPECT_TRUE(FileExists(dir / "f.bmp"));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(DirectoryExists(dir.path()));
    EXPECT_FALSE(DirectoryExists(dir / "f.bmp"));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(DirectoryExists(""));
    // An embedded NUL must not stand for the shorter path before it.
    EXPECT_FALSE(DirectoryExists(dir.path() + std::string(1, '\0') + "x"));
    // The slash operator binds first, so the NUL is appended to the finished path. It is built by
    // count because the literal "\0" would convert to an empty string.
    EXPECT_FALSE(FileExists(dir / "f.bmp" + std::string(1, '\0')));
}

TEST(Files, PathParts) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    // The folder part keeps its final slash, so folder and name put together give the path back in
    // each case.
    const Case cases[] = {
        {"/home/ann/chat.jpg", "/home/ann/", "chat.jpg"},
        {"/chat.jpg", "/", "chat.jpg"},
        {"chat.jpg", "", "chat.jpg"},
        {"/home/ann/", "/home/ann/", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    }
    EXPECT_EQ(JoinPath("/home/ann", "Morcel.ini"), "/home/ann/Morcel.ini");
    EXPECT_EQ(JoinPath("/", "Morcel.ini"), "/Morcel.ini");
    // An empty folder adds no slash; otherwise a relative name would turn into one at the root.
    EXPECT_EQ(JoinPath("", "Morcel.ini"), "Morcel.ini");
}

TEST(Files, CurrentDirectoryFollowsSetCurrentDirectory) {
    TempFolder dir;
    const std::string before = CurrentDirectory();
    SetCurrentDirectory(dir.path());
    char real[4096];
    // The temporary folder may be reached through a link, while the current directory is reported
    // with links resolved, so the expected value is resolved too.
    ASSERT_NE(::realpath(dir.path().c_str(), real), nullptr);
    EXPECT_EQ(CurrentDirectory(), real);
    EXPECT_THROW(SetCurrentDirectory(dir / "nowhere"), FileError);
    // A failed change must leave the process where it was.
    EXPECT_EQ(CurrentDirectory(), real);
    SetCurrentDirectory(before);
}

TEST(Files, ReadWholeFileHonoursItsCap) {
    TempFolder dir;
    // The length is given because construction from the bare literal would stop at the NUL and
    // keep only "a".
    const std::string content("a\0b\r\nc", 6);
    Touch(dir / "f", content);
    const auto bytes = ReadWholeFile(dir / "f");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
    // The cap is inclusive: six bytes pass a cap of 6 and fail a cap of 5.
    EXPECT_EQ(ReadWholeFile(dir / "f", 6).size(), 6u);
    EXPECT_THROW(ReadWholeFile(dir / "f", 5), FileError);
    Touch(dir / "empty", "");
    EXPECT_TRUE(ReadWholeFile(dir / "empty").empty());
    EXPECT_THROW(ReadWholeFile(dir / "missing"), FileError);
    EXPECT_THROW(ReadWholeFile(dir.path()), FileError);
    // A device that never ends is stopped by the cap.
    EXPECT_THROW(ReadWholeFile("/dev/zero", 100000), FileError);
}

TEST(Files, WriteFileAtomicallyReplacesTheFileAndLeavesNoTemporary) {
    TempFolder dir;
    const std::string path = dir / "Morcel.ini";
    WriteFileAtomically(path, "first\r\n");
    EXPECT_EQ(Slurp(path), "first\r\n");
    ::chmod(path.c_str(), 0640);
    WriteFileAtomically(path, "second");
    EXPECT_EQ(Slurp(path), "second");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The exact list of entries is what shows that no temporary stayed behind.
    const std::vector<std::string> only = {"Morcel.ini"};
    EXPECT_EQ(Entries(dir.path()), only);

    // Through a link to a file of the expected kind, the linked file gets the content and the
    // link stays; without an expected first line no link is followed.
    const std::string link = dir / "link.ini";
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    EXPECT_THROW(WriteFileAtomically(link, "third"), FileError);
    // The expected first line must match in full; "sec" is only the beginning of "second".
    EXPECT_THROW(WriteFileAtomically(link, "third", "sec"), FileError);
    // This succeeds only if the two refused calls left the linked file's first line as "second".
    WriteFileAtomically(link, "third", "second");
    EXPECT_EQ(Slurp(path), "third");
    struct stat lst {};
    // lstat looks at the link itself; stat would follow it and report a regular file.
    ASSERT_EQ(::lstat(link.c_str(), &lst), 0);
    EXPECT_TRUE(S_ISLNK(lst.st_mode));
}

TEST(Files, WriteFileAtomicallyKeepsExactlyThePermissionBits) {
    struct Case {
        mode_t old;
        bool written;
    };
    // Set-id and sticky bits are never carried over; a file its owner may not write is refused.
    const Case cases[] = {{0644, true},  {0600, true},  {04755, true}, {06775, true},
                          {01666, true}, {0444, false}, {0000, false}, {0044, false}};
    for (const Case& c : cases) {
        TempFolder dir;
        const std::string path = dir / "Morcel.ini";
        Touch(path, "old");
        // chmod sets the mode exactly, whereas the mode given at creation is reduced by the umask.
        ASSERT_EQ(::chmod(path.c_str(), c.old), 0);
        if (c.written) {
            WriteFileAtomically(path, "new");
            EXPECT_EQ(Slurp(path), "new") << std::oct << c.old;
        } else {
            // Renaming over a file needs write permission on the folder, not on the file, so a
            // read-only file is protected only if its mode is checked first.
            try {
                WriteFileAtomically(path, "new");
                // Records the failure without leaving the test, so the mode and the folder are
                // still checked for this case.
                ADD_FAILURE() << "written over mode " << std::oct << c.old;
            } catch (const FileError& e) {
                EXPECT_NE(std::string(e.what()).find("accès refusé"), std::string::npos)
                    << e.what();
            }
        }
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The left mask includes the set-id and sticky bits so that their loss is seen: 04755 must
        // become 0755. A refused file such as 0444 keeps its mode.
        EXPECT_EQ(st.st_mode & 07777, c.old & 0777) << std::oct << c.old;
        const std::vector<std::string> only = {"Morcel.ini"};
        EXPECT_EQ(Entries(dir.path()), only) << std::oct << c.old;
    }
}

TEST(Files, WriteFileAtomicallyRemovesItsOwnStaleTemporaries) {
    TempFolder dir;
    const std::string path = dir / "Morcel.ini";
    Touch(path, "old");
    // What a write stopped before its rename leaves, and look-alikes that are not its own.
    Touch(dir / "Morcel.ini.a1B2c3");
    // A stale temporary is the file's own name, a dot and exactly six letters or digits. The next
    // ones differ by length (3 and 7), by a '-', or by the name in front.
    Touch(dir / "Morcel.ini.ZZZZZZ");
    Touch(dir / "Morcel.ini.abc");
    Touch(dir / "Morcel.ini.abcdefg");
    Touch(dir / "Morcel.ini.ab-cde");
    Touch(dir / "Autre.ini.a1B2c3");
    Touch(dir / "kept");
    // The suffixes of this link and of the directory below do fit, but neither is a regular file,
    // so both must stay.
    ASSERT_EQ(::symlink((dir / "kept").c_str(), (dir / "Morcel.ini.Link00").c_str()), 0);
    ASSERT_EQ(::mkdir((dir / "Morcel.ini.Dir000").c_str(), 0755), 0);
    WriteFileAtomically(path, "new");
    EXPECT_EQ(Slurp(path), "new");
    const std::vector<std::string> left = {
        "Autre.ini.a1B2c3",  "Morcel.ini",     "Morcel.ini.Dir000",  "Morcel.ini.Link00",
        "Morcel.ini.ab-cde", "Morcel.ini.abc", "Morcel.ini.abcdefg", "kept"};
    EXPECT_EQ(Entries(dir.path()), left);
}

TEST(Files, FailedWriteKeepsTheOldFileAndNamesIt) {
    TempFolder dir;
    // A folder that is a file cannot take a temporary, even for root.
    Touch(dir / "plain", "old");
    const std::string blocked = dir / "plain/Morcel.ini";
    try {
        WriteFileAtomically(blocked, "new");
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(blocked), std::string::npos) << e.what();
    }
    EXPECT_EQ(Slurp(dir / "plain"), "old");
    EXPECT_THROW(WriteFileAtomically(dir / "gone/Morcel.ini", "new"), FileError);

    // The path is a directory: rename fails after the temporary was written; it is removed.
    ::mkdir((dir / "Morcel.ini").c_str(), 0755);
    Touch(dir / "Morcel.ini/keep", "old");
    EXPECT_THROW(WriteFileAtomically(dir / "Morcel.ini", "new"), FileError);
    EXPECT_EQ(Slurp(dir / "Morcel.ini/keep"), "old");
    // "gone" is not in the list either: a missing folder is reported, not created.
    const std::vector<std::string> left = {"Morcel.ini", "plain"};
    EXPECT_EQ(Entries(dir.path()), left);
}

TEST(Files, FailuresAreExplainedInFrench) {
    const std::pair<int, const char*> common[] = {
        {EACCES, "accès refusé"},
        {EPERM, "accès refusé"},
        {ENOENT, "le dossier ou le fichier n'existe pas"},
        {ENOSPC, "le disque est plein"},
        {EROFS, "le support est en lecture seule"},
        {EISDIR, "c'est un dossier"},
        {ENAMETOOLONG, "le nom est trop long"},
    };
    for (const auto& [error, text] : common) EXPECT_EQ(SystemErrorText(error), text) << error;
    // A rare failure keeps the system's wording rather than none.
    EXPECT_EQ(SystemErrorText(EXDEV), std::strerror(EXDEV));

    // What the player reads when a file cannot be opened, whoever opens it.
    TempFolder dir;
    // Returns the text of the FileError. If nothing is thrown, the result "no error" contains none
    // of the expected fragments, so the check below fails.
    const auto message = [](auto&& read) {
        try {
            read();
        } catch (const FileError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    const std::string missing = dir / "absent.bmp";
    // 304 bytes, above the 255 that common Linux file systems allow for one name.
    const std::string tooLong = dir / (std::string(300, 'x') + ".bmp");
    const std::pair<std::string, const char*> cases[] = {
        {message([&] { ReadWholeFile(missing); }), "n'existe pas"},
        {message([&] { LoadPictureFile(missing); }), "n'existe pas"},
        {message([&] { LoadPictureFile(tooLong); }), "le nom est trop long"},
        {message([&] { ReadWholeFile(dir.path()); }), "c'est un dossier"},
    };
    for (const auto& [shown, part] : cases) {
        EXPECT_NE(shown.find(part), std::string::npos) << shown;
        // "No such" begins the system's English text for a missing file, which must not show up
        // beside the French.
        EXPECT_EQ(shown.find("No such"), std::string::npos) << shown;
    }
}

}  // namespace
}  // namespace morcel
