#include "project/uFileHandling.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

std::size_t LastSeparator(std::string_view name) { return name.find_last_of("/\\"); }

// Writes go out in blocks of this size.
constexpr std::size_t WriteBlock = 1 << 16;

} // namespace

std::string ExtractPath(std::string_view name)
{
    // Dots play no part: a folder such as /home/us.er holds projects like any other.
    std::size_t separator = LastSeparator(name);
    return separator == std::string_view::npos ? std::string() : std::string(name.substr(0, separator + 1));
}

std::string RelativeTo(std::string_view name, std::string_view folder)
{
    const std::string dir = ExtractPath(name);
    if (dir == folder)
        return std::string(name.substr(dir.size()));
    return std::string(name);
}

std::string StripExtension(std::string_view name)
{
    // Only the last component has an extension; a dot in a folder name is part of the folder.
    std::size_t dot = name.rfind('.');
    std::size_t separator = LastSeparator(name);
    if (dot == std::string_view::npos || (separator != std::string_view::npos && dot < separator))
        return std::string(name);
    return std::string(name.substr(0, dot));
}

// ---- replace-on-success writer ----

TSafeFileWriter::~TSafeFileWriter() { Abandon(); }

bool TSafeFileWriter::Open(const std::string& target)
{
    Abandon();
    if (target.empty())
        return false;
    // Saving through a symbolic link replaces the file it points to, not the link.
    Target = target;
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved))
            Target = resolved;
    }
    std::size_t slash = Target.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : Target.substr(0, slash + 1);
    // Cut long names so the temporary name stays within the file-name limit.
    std::string base = (slash == std::string::npos ? Target : Target.substr(slash + 1)).substr(0, 200);
    // Process, writer and attempt make the name; a name taken all the same (a file left by a
    // writer that ended abruptly) only moves on to the next attempt.
    const std::string writer = std::to_string(::getpid()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
    for (int attempt = 0; attempt < 100 && Fd < 0; ++attempt) {
        TempName = dir + "." + base + "." + writer + "-" + std::to_string(attempt) + ".tmp";
        Fd = ::open(TempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (Fd < 0 && errno != EEXIST)
            break;
    }
    if (Fd < 0) {
        TempName.clear();
        return false;
    }
    // A replaced file keeps its permissions; a new one gets the usual ones (umask applied).
    struct stat old {};
    if (::stat(Target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(Fd, old.st_mode & 07777);
    Failed = false;
    Pending.clear();
    return true;
}

void TSafeFileWriter::Write(std::string_view bytes)
{
    if (Fd < 0 || Failed)
        return;
    Pending.append(bytes);
    if (Pending.size() >= WriteBlock)
        Flush();
}

void TSafeFileWriter::WriteLine(std::string_view text)
{
    if (Fd < 0 || Failed)
        return;
    Pending.append(text);
    Pending += '\n';
    if (Pending.size() >= WriteBlock)
        Flush();
}

bool TSafeFileWriter::Flush()
{
    std::size_t done = 0;
    while (!Failed && done < Pending.size()) {
        ssize_t n = ::write(Fd, Pending.data() + done, Pending.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            Failed = true;
        else
            done += static_cast<std::size_t>(n);
    }
    Pending.clear();
    return !Failed;
}

bool TSafeFileWriter::Commit()
{
    if (Fd < 0)
        return false;
    bool ok = Flush() && ::fsync(Fd) == 0;
    ok = ::close(Fd) == 0 && ok;
    Fd = -1;
    if (ok && ::rename(TempName.c_str(), Target.c_str()) == 0) {
        // Make the new directory entry itself durable.
        std::size_t slash = Target.rfind('/');
        std::string dir = slash == std::string::npos ? std::string(".") : Target.substr(0, slash + 1);
        int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        TempName.clear();
        return true;
    }
    ::unlink(TempName.c_str());
    TempName.clear();
    return false;
}

void TSafeFileWriter::Abandon()
{
    if (Fd >= 0) {
        ::close(Fd);
        Fd = -1;
    }
    if (!TempName.empty()) {
        ::unlink(TempName.c_str());
        TempName.clear();
    }
    Pending.clear();
    Failed = false;
}
