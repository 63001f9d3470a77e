// Writing every byte to a descriptor, and what a failing one reports.
#include "platform/writeall.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace tap {
namespace {

TEST(WriteAll, EveryByteArrives)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const int fd = fileno(file);
    std::string bytes;
    // 7 is odd, so the bytes run through all 256 values, NUL included, before repeating.
    for (int i = 0; i < 300000; ++i)
        bytes.push_back(static_cast<char>(i * 7));
    EXPECT_EQ(write_all(fd, bytes), 0);
    // One byte of spare room lets the count from pread reveal a file longer than what was written.
    std::string back(bytes.size() + 1, '\0');
    EXPECT_EQ(pread(fd, back.data(), back.size(), 0), static_cast<ssize_t>(bytes.size()));
    back.resize(bytes.size());
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(write_all(fd, ""), 0);
    std::fclose(file);
}

TEST(WriteAll, AFailedWriteGivesItsErrno)
{
    // On Linux, each write to this device fails with ENOSPC, so no disk has to be filled.
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    EXPECT_EQ(write_all(full, "x"), ENOSPC);
    close(full);
    EXPECT_EQ(write_all(-1, "x"), EBADF);
}

}  // namespace
}  // namespace tap
