// The data folder: reading, failed opens, and a real folder winning over .dat archives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MediaSupport.h"

namespace {

using media_test::PlatformTest;

class FilesTest : public PlatformTest {
  protected:
    std::string ReadAll(const char* path) {
        const FileHandle file = FileOpen(path);
        if (!file.Valid()) {
            return "(cannot open)";
        }
        std::string text(static_cast<std::size_t>(std::max(FileSize(path), 0L)), '\0');
        const int got = FileRead(text.data(), static_cast<int>(text.size()), file);
        FileClose(file);
        text.resize(static_cast<std::size_t>(std::max(got, 0)));
        return text;
    }

    void Pack(const std::string& folder, const std::string& archive) {
        const std::string command =
            std::string(VELK_PACK_DATA) + " " + folder + " " + archive + " >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
};

TEST_F(FilesTest, FailedOpenReportsOnceAndReadsAsEnded) {
    Start();
    testing::internal::CaptureStderr();
    const FileHandle file = FileOpen("file/mapdata/map99.csv");
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(file.Value(), -1);
    EXPECT_NE(message.find("file/mapdata/map99.csv"), std::string::npos) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;

    char buffer[16] = "untouched";
    EXPECT_EQ(FileRead(buffer, 16, file), -1);
    FileClose(file); // ignored
    for (int unknown : {0, 7, 12345}) {
        EXPECT_EQ(FileRead(buffer, 16, FileHandle(unknown)), -1) << unknown;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(FileSize("file/font1.otf"), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("file/font1.otf"), std::string::npos);
}

// A pipe or a link to a device among the data is refused with one warning naming it, at once: the
// game must not wait on a pipe nobody writes, nor read a device without end.
TEST_F(FilesTest, PipesAndDevicesAreRefusedWithoutWaiting) {
    folder_.Write("file/mapdata/keep.txt", "");
    const std::filesystem::path root = folder_.Path();
    ASSERT_EQ(mkfifo((root / "file/mapdata/map0.csv").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", root / "file/endless.png");
    std::filesystem::create_symlink("map0.csv", root / "file/mapdata/map1.csv");
    Start();
    for (const char* path :
         {"file/mapdata/map0.csv", "file/endless.png", "file/mapdata/map1.csv"}) {
        SCOPED_TRACE(path);
        testing::internal::CaptureStderr();
        EXPECT_EQ(FileOpen(path).Value(), -1);
        EXPECT_EQ(FileSize(path), -1);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find("not a file"), std::string::npos) << message;
    }
}

TEST_F(FilesTest, ReadsContinueWhereTheyStoppedAndStopAtTheEnd) {
    const std::string bytes("head\r\nbody\0tail\n", 16);
    folder_.Write("file/mixed.bin", bytes);
    Start();
    EXPECT_EQ(FileSize("file/mixed.bin"), static_cast<long>(bytes.size()));
    const FileHandle file = FileOpen("file/mixed.bin");
    const FileHandle other = FileOpen("file/mixed.bin");
    EXPECT_NE(file.Value(), 0);
    EXPECT_NE(file, other);
    char head[6];
    ASSERT_EQ(FileRead(head, 6, file), 6);
    EXPECT_EQ(std::string(head, 6), "head\r\n");
    char rest[64];
    ASSERT_EQ(FileRead(rest, 64, file), 10);
    EXPECT_EQ(std::string(rest, 10), bytes.substr(6));
    EXPECT_EQ(FileRead(rest, 64, file), 0);
    EXPECT_EQ(FileRead(rest, 0, file), 0);
    // The second handle has its own position.
    ASSERT_EQ(FileRead(rest, 3, other), 3);
    EXPECT_EQ(std::string(rest, 3), "hea");
    FileClose(file);
    FileClose(other);
    EXPECT_EQ(FileRead(rest, 3, file), -1); // a closed handle names nothing
}

TEST_F(FilesTest, PathsAreReadWithEitherSlashAndStayInsideTheDataFolder) {
    folder_.Write("file/graph/x.txt", "x");
    folder_.Write("secret.txt", "outside");
    Start();
    for (const char* path : {"file/graph/x.txt", "./file/graph/x.txt", "file//graph/x.txt",
                             "file\\graph\\x.txt", "file/audio/../graph/x.txt"}) {
        EXPECT_EQ(ReadAll(path), "x") << path;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(FileOpen("../secret.txt").Value(), -1);
    EXPECT_EQ(FileOpen("").Value(), -1);
    EXPECT_EQ(FileOpen("file/graph").Value(), -1); // a folder is not a file
    testing::internal::GetCapturedStderr();
}

TEST_F(FilesTest, RealFolderWinsOverArchivesAndDeeperArchivesWinOverOuterOnes) {
    // file.dat: the whole folder; file/graph.dat: just file/graph/. A few files are also real.
    folder_.Write("pack/file/a.txt", "a from file.dat");
    folder_.Write("pack/file/graph/b.txt", "b from file.dat");
    folder_.Write("pack/file/graph/c.txt", "c from file.dat");
    folder_.Write("pack/graph/c.txt", "c from graph.dat");
    folder_.Write("pack/graph/d.txt", "d from graph.dat");
    folder_.Write("file/a.txt", "a from the folder");
    folder_.Write("file/graph/d.txt", "d from the folder");
    Pack("pack/file", "file.dat");
    Pack("pack/graph", "file/graph.dat");
    Start();
    EXPECT_EQ(ReadAll("file/a.txt"), "a from the folder");
    EXPECT_EQ(ReadAll("file/graph/b.txt"), "b from file.dat");
    EXPECT_EQ(ReadAll("file/graph/c.txt"), "c from graph.dat");
    EXPECT_EQ(ReadAll("file/graph/d.txt"), "d from the folder");
    EXPECT_EQ(FileSize("file/graph/b.txt"), 15);
}

TEST_F(FilesTest, AnArchiveAloneStandsInForTheDataFolder) {
    folder_.Write("pack/file/mapdata/map0.csv", "block,1,2\r\nexit,3");
    Pack("pack/file", "file.dat");
    Start();
    EXPECT_EQ(ReadAll("file/mapdata/map0.csv"), "block,1,2\r\nexit,3");
}

// Archives reached through symbolic links (as velkaronde-check links the archive it is given into
// a working folder): each stands in for its folder like a plain one. The mount point was once
// computed from the link's target, outside the data root, and the archive never mounted.
TEST_F(FilesTest, ArchivesReachedThroughLinksAreMounted) {
    folder_.Write("elsewhere/pack/file/a.txt", "a from the linked file.dat");
    folder_.Write("elsewhere/pack/graph/b.txt", "b from the linked graph.dat");
    Pack("elsewhere/pack/file", "elsewhere/whole.dat");
    Pack("elsewhere/pack/graph", "elsewhere/pictures.dat");
    folder_.Write("file/c.txt", "c from the folder");
    const std::filesystem::path root = folder_.Path();
    std::filesystem::create_symlink(root / "elsewhere/whole.dat", root / "file.dat");
    std::filesystem::create_symlink("../elsewhere/pictures.dat", root / "file/graph.dat");
    testing::internal::CaptureStderr();
    Start();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    EXPECT_EQ(ReadAll("file/a.txt"), "a from the linked file.dat");
    EXPECT_EQ(ReadAll("file/graph/b.txt"), "b from the linked graph.dat");
    EXPECT_EQ(ReadAll("file/c.txt"), "c from the folder");
}

} // namespace
