/*
 * Reads whole files and replaces them through a temporary sibling. Write goes through create,
 * write, flush, close, hook, rename and folder flush in that order, and a step that fails before
 * the rename is done ends the call with the target unchanged.
 */
#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace cardroom::engine {

namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int errorNumber) {
    return what + " " + path.string() + ": " + std::strerror(errorNumber);
}

bool WriteAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        // The system may take fewer bytes than asked: if it takes 4 of 10, the loop goes on with
        // the remaining 6. A call interrupted by a signal is simply repeated.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Best effort: the file is already replaced, so a failure here is not reported. An empty folder
// means the current directory.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::filesystem::path AtomicFile::TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temporary = path;
    // Appends to the name, so the file stays in the target's folder and the rename does not cross
    // file systems.
    temporary += ".tmp";
    return temporary;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view contents, std::string* error,
                       const BeforeReplace& beforeReplace) {
    auto fail = [&](std::string reason) {
        if (error) {
            *error = std::move(reason);
        }
        return false;
    };
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            return fail("cannot create " + folder.string() + ": " + ec.message());
        }
    }
    const std::filesystem::path temporary = TemporaryPathFor(path);
    // Truncating clears what an interrupted write left behind. A newly created file is accessible
    // to its owner only.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return fail(Describe("cannot create", temporary, errno));
    }
    // Flushed before the rename, otherwise a power cut could leave the new name on incomplete
    // contents.
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        // Saved first, because close and unlink may overwrite errno.
        const int saved = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return fail(Describe("cannot write", temporary, saved));
    }
    if (::close(fd) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        return fail(Describe("cannot write", temporary, saved));
    }
    if (beforeReplace) {
        beforeReplace(temporary);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temporary.c_str());
        return fail(Describe("cannot replace", path, saved));
    }
    SyncFolder(folder);
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) {
            *error = Describe("cannot open", path, errno);
        }
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The source stream is tested, not bytes: copying an empty file sets the fail bit on bytes,
    // yet must return an empty string.
    if (in.bad()) {
        if (error) {
            *error = "cannot read " + path.string();
        }
        return std::nullopt;
    }
    return std::move(bytes).str();
}

} // namespace cardroom::engine
