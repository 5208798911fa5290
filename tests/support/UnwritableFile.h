#pragma once

// A file that nothing may write, replace or remove while this lives, root included (the file system's
// immutable attribute): a write that fails, as on a full disk, without filling one. Setting it takes the
// privilege to, and a file system that has the attribute; isSet() says whether it took.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

namespace support {

class UnwritableFile {
public:
    explicit UnwritableFile(std::string path) : m_path(std::move(path)) { m_set = setImmutable(true); }
    ~UnwritableFile() { release(); }
    UnwritableFile(const UnwritableFile&) = delete;
    UnwritableFile& operator=(const UnwritableFile&) = delete;

    bool isSet() const { return m_set; }
    // The file may be written again.
    void release() {
        if (m_set) setImmutable(false);
        m_set = false;
    }

private:
    bool setImmutable(bool on) const {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string m_path;
    bool m_set = false;
};

} // namespace support
