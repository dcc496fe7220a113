// The body's header rules and the counted read.
#include "server/body_rules.h"

#include <algorithm>
#include <cctype>

#include "server/json_reply.h"

namespace server {
namespace {

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for a negative char, which bytes above 127 can be.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

void Close(httplib::Response& res) {
    // What is left of the body on the wire is never read as a next request.
    res.set_header("Connection", "close");
}

}  // namespace

// The message gives the cap in whole KiB, rounded down, so caps are best chosen as multiples of
// 1024.
void RefuseTooLarge(httplib::Response& res, size_t cap) {
    Refuse(res, 413, "body_too_large",
           "the body is larger than " + std::to_string(cap / 1024) + " KiB");
    Close(res);
}

// Framing is judged first, since the length means nothing until it is unambiguous; then size,
// coding and type. A request without a body passes before the last three, so it needs no
// Content-Type.
bool BodyHeadersAcceptable(const httplib::Request& req, httplib::Response& res, size_t cap) {
    const size_t lengths = req.get_header_value_count("Content-Length");
    const bool chunked = req.has_header("Transfer-Encoding");
    std::string length;
    for (size_t i = 0; i < lengths; ++i) {
        const std::string v = Trim(req.get_header_value("Content-Length", i));
        // Repeated lengths must agree as text: "10" twice passes, "10" with "010" does not. At
        // most 18 digits keeps the value below 10^18, so the stoull calls further down cannot
        // overflow and throw.
        if (v.empty() || v.size() > 18 ||
            !std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            (i > 0 && v != length)) {
            Refuse(res, 400, "bad_framing", "conflicting or malformed Content-Length");
            Close(res);
            return false;
        }
        length = v;
    }
    if (chunked &&
        (lengths > 0 || Lower(Trim(req.get_header_value("Transfer-Encoding"))) != "chunked")) {
        Refuse(res, 400, "bad_framing", "one framing: Content-Length or chunked");
        Close(res);
        return false;
    }
    const bool hasBody = chunked || (!length.empty() && std::stoull(length) > 0);
    if (!hasBody) return true;
    // A chunked body announces no length and passes this test; ReadCappedBody has to enforce the
    // cap for it.
    if (!length.empty() && std::stoull(length) > cap) {
        RefuseTooLarge(res, cap);
        return false;
    }
    if (req.has_header("Content-Encoding")) {
        // A compressed body is its decoded size only once decoded: none is taken.
        Refuse(res, 415, "content_encoding", "compressed bodies are not accepted");
        Close(res);
        return false;
    }
    const std::string type = Lower(req.get_header_value("Content-Type"));
    // Drops parameters, so "application/json; charset=utf-8" is accepted.
    const std::string media = Trim(type.substr(0, type.find(';')));
    if (media != "application/json") {
        Refuse(res, 415, "content_type", "the body must be sent as application/json");
        Close(res);
        return false;
    }
    return true;
}

std::optional<std::string> ReadCappedBody(const httplib::ContentReader& reader,
                                          httplib::Response& res, size_t cap) {
    std::string body;
    bool over = false;
    reader([&](const char* data, size_t n) {
        // Tested before appending, so the buffer never holds more than cap bytes. A body of
        // exactly cap bytes is accepted.
        if (body.size() + n > cap) {
            over = true;
            return false;  // stops the read: the rest is never taken
        }
        body.append(data, n);
        return true;
    });
    if (over) {
        RefuseTooLarge(res, cap);
        return std::nullopt;
    }
    return body;
}

}  // namespace server
