// Static files for the web page: strict path rules, streamed reads, the page's content types.
#include "server/static_files.h"

#include <httplib.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "server/json_reply.h"

namespace server {
namespace {

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::optional<std::string> Canonical(const std::string& path) {
    char buf[PATH_MAX];
    if (!realpath(path.c_str(), buf)) return std::nullopt;
    return std::string(buf);
}

}  // namespace

std::optional<StaticFiles> StaticFiles::Open(const std::string& dir, std::string* error) {
    const auto root = Canonical(dir);
    struct stat st {};
    if (!root || stat(root->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (error) *error = "--web-root " + dir + " is not a folder";
        return std::nullopt;
    }
    return StaticFiles(*root == "/" ? std::string() : *root);
}

std::optional<std::string> StaticFiles::Resolve(const std::string& path) const {
    if (path.empty() || path[0] != '/') return std::nullopt;
    const std::string wanted = path == "/" ? "/index.html" : path;
    // Every segment a plain name: no empty, ".", ".." or hidden one, no NUL or backslash.
    size_t start = 1;
    while (start <= wanted.size()) {
        size_t end = wanted.find('/', start);
        if (end == std::string::npos) end = wanted.size();
        const std::string segment = wanted.substr(start, end - start);
        if (segment.empty() || segment[0] == '.') return std::nullopt;
        for (unsigned char c : segment)
            if (c < 0x20 || c == 0x7f || c == '\\') return std::nullopt;
        start = end + 1;
    }
    const std::string full = root_ + wanted;
    // The canonical name equals the asked one only when no symlink lies on the way.
    const auto real = Canonical(full);
    if (!real || *real != full) return std::nullopt;
    struct stat st {};
    if (stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return full;
}

const char* StaticFiles::ContentType(const std::string& file) {
    struct Type {
        const char* ext;
        const char* type;
    };
    static constexpr Type kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".wasm", "application/wasm"},
        {".data", "application/octet-stream"},
        {".json", "application/json"},
        {".webmanifest", "application/manifest+json"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".ico", "image/x-icon"},
        {".css", "text/css; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
    };
    for (const Type& t : kTypes)
        if (EndsWith(file, t.ext)) return t.type;
    return "application/octet-stream";
}

void ServeStaticFiles(httplib::Server& http, const StaticFiles& files) {
    // The API's own paths never reach the folder, so the page cannot shadow a route.
    http.Get(R"(/(?!v1/|v1$|healthz$|readyz$).*)", [files](const httplib::Request& req,
                                                           httplib::Response& res) {
        const auto file = files.Resolve(req.path);
        std::FILE* f = file ? std::fopen(file->c_str(), "rb") : nullptr;
        if (!f) {
            Refuse(res, 404, "not_found", "no such resource");
            return;
        }
        std::shared_ptr<std::FILE> open(f, std::fclose);
        struct stat st {};
        fstat(fileno(f), &st);
        res.status = 200;
        res.set_header("Cache-Control", "no-cache");
        res.set_header("X-Content-Type-Options", "nosniff");
        // Streamed: a large data file costs a buffer, not its size, per request.
        res.set_content_provider(size_t(st.st_size), StaticFiles::ContentType(*file),
                                 [open](size_t offset, size_t length, httplib::DataSink& sink) {
                                     char buf[64 * 1024];
                                     if (std::fseek(open.get(), long(offset), SEEK_SET) != 0)
                                         return false;
                                     const size_t n = std::fread(
                                         buf, 1, std::min(length, sizeof buf), open.get());
                                     if (n == 0) return false;
                                     sink.write(buf, n);
                                     return true;
                                 });
    });
}

}  // namespace server
