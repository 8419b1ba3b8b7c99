#include "core/uRecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

// Opens path without blocking and keeps it only when it is a regular file; the descriptor is
// switched back to blocking writes and reads, which a regular file never holds up.
int OpenRegular(const std::string& path, int flags, int& error)
{
    struct stat st {};
    // A pipe or device is refused before it is touched: even a brief non-blocking open of a
    // named pipe lets a writer waiting on it go ahead. The check after the open still holds
    // against a file replaced in between.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = NotARegularFile;
        return -1;
    }
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = errno;
        // A named pipe without a partner refuses a non-blocking writer: still not a file.
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            error = NotARegularFile;
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = NotARegularFile;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    error = 0;
    return fd;
}

} // namespace

std::FILE* OpenRecordFile(const std::string& path, bool append, int& error)
{
    // Emptied only once it is known to be a regular file.
    const int fd = OpenRegular(path, O_WRONLY | O_CREAT | (append ? O_APPEND : 0), error);
    if (fd < 0)
        return nullptr;
    if (!append && ::ftruncate(fd, 0) != 0) {
        error = errno;
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, append ? "a" : "w");
    if (!f) {
        error = errno;
        ::close(fd);
    }
    return f;
}

int OpenRegularForReading(const std::string& path, int& error) { return OpenRegular(path, O_RDONLY, error); }

std::string InFolder(std::string_view name, std::string_view folder)
{
    if (name.find_first_of("/\\") != std::string_view::npos)
        return std::string(name);
    return std::string(folder) + std::string(name);
}

std::string RecordFilePath(std::string_view name, std::string_view folder)
{
    if (!name.empty())
        return InFolder(name, folder);
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string path = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string();
    return path.substr(0, path.find_last_of('/') + 1) + "record.dat";
}

std::string RecordHeaderLine(std::string_view source)
{
    char stamp[64];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%d.%m.%Y %H:%M:%S", &local);
    std::string line = std::string("--- ") + stamp;
    if (!source.empty())
        line.append(" ").append(source);
    return line + " ---\n";
}
