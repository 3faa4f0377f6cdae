// The descriptor closer: closed once on leaving, never when released.
#include "storage/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

namespace versetta {
namespace {

// fcntl(F_GETFD) succeeds only on an open descriptor; a failure counts as closed only when errno
// is EBADF, so any other error still reads as open.
bool IsOpen(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

TEST(FileDescriptor, ClosesOnLeaving) {
  int ends[2];
  // The write end is closed at once so that only the read end is left for the closer to own.
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[1]);
  {
    const FileDescriptor fd(ends[0]);
    EXPECT_EQ(fd.Get(), ends[0]);
    EXPECT_TRUE(IsOpen(ends[0]));
  }
  EXPECT_FALSE(IsOpen(ends[0]));
}

TEST(FileDescriptor, LeavesAReleasedDescriptorOpen) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[1]);
  {
    FileDescriptor fd(ends[0]);
    EXPECT_EQ(fd.Release(), ends[0]);
    // After Release the closer holds -1, so leaving the block below must not close ends[0].
    EXPECT_EQ(fd.Get(), -1);
  }
  EXPECT_TRUE(IsOpen(ends[0]));
  ::close(ends[0]);
}

}  // namespace
}  // namespace versetta
