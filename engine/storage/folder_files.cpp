// POSIX listing and removal of a folder's files.
#include "engine/storage/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

// Lists and removes the files of one folder, and clears out temp files that an interrupted atomic
// write left behind. The cleanup takes a full listing first, keeps the names that fit the
// temp-file pattern and unlinks those. No state is kept between calls; a failure comes back as the
// return value plus an optional error text.
std::optional<std::vector<std::string>> ListRegularFiles(const std::string& dir,
                                                         std::string* error) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        if (error) *error = "cannot read the folder '" + dir + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::string> names;
    const int fd = ::dirfd(d);
    while (const dirent* entry = ::readdir(d)) {
        struct stat st {};
        // Not followed: a link to a file elsewhere is not one of this folder's files.
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(d);
    return names;
}

bool RemoveFile(const std::string& path, std::string* error) {
    if (::unlink(path.c_str()) == 0) return true;
    if (error) *error = "cannot remove '" + path + "': " + std::strerror(errno);
    return false;
}

bool IsAtomicWriteTemp(const std::string& name) {
    // The last marker counts, since the file's own name may contain one too. "save.db.tmp-4242-0"
    // leaves the tail "4242-0", which splits into "4242" and "0"; "a.tmp-12-3-4" fails because
    // "3-4" is not all digits.
    const std::size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return false;
    const std::string tail = name.substr(at + 5);
    const std::size_t dash = tail.find('-');
    auto digits = [](const std::string& s) {
        return !s.empty() && s.size() <= 20 &&
               s.find_first_not_of("0123456789") == std::string::npos;
    };
    return dash != std::string::npos && digits(tail.substr(0, dash)) &&
           digits(tail.substr(dash + 1));
}

int RemoveOrphanTemps(const std::string& dir) {
    const auto names = ListRegularFiles(dir, nullptr);
    // Cleanup is best effort: errors are dropped, and a file that cannot be removed is just not
    // counted.
    if (!names) return 0;
    int removed = 0;
    for (const std::string& name : *names)
        if (IsAtomicWriteTemp(name) && RemoveFile(dir + "/" + name, nullptr)) ++removed;
    return removed;
}

std::string FolderOfPath(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace engine
