// The drive list from the mount table, the drive of a path and the readiness test.
#include <gtest/gtest.h>

#include <set>

#include "platform/Drives.h"

namespace morcel {
namespace {

TEST(Drives, ListStartsWithTheRootAndNamesEachMountOnce) {
    const std::vector<Drive> drives = ListDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives[0].root, "/");
    std::set<std::string> seen;
    for (const auto& d : drives) {
        EXPECT_TRUE(seen.insert(d.root).second) << d.root;
        EXPECT_EQ(d.root[0], '/') << d.root;
        EXPECT_FALSE(d.label.empty());
        EXPECT_EQ(DriveOf(d.root), d.root);
        EXPECT_EQ(DriveOf(d.root + "/sub/picture.jpg"), d.root);
        // A sibling that only shares the first letters is not on that drive.
        if (d.root != "/") {
            EXPECT_NE(DriveOf(d.root + "x/picture.jpg"), d.root);
        }
        EXPECT_TRUE(DriveReady(d.root)) << d.root;
    }
}

TEST(Drives, ReadinessOfPaths) {
    EXPECT_TRUE(DriveReady("/"));
    EXPECT_TRUE(DriveReady("/tmp"));
    // A folder that is gone still lies on a drive that answers.
    EXPECT_TRUE(DriveReady("/no/such/folder/anywhere"));
    EXPECT_FALSE(DriveReady(""));
    EXPECT_FALSE(DriveReady(std::string("/\0x", 3)));
    EXPECT_EQ(DriveOf("relative/path"), "/");
    EXPECT_EQ(DriveOf(""), "/");
}

}  // namespace
}  // namespace morcel
