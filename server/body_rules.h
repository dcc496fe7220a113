// What a request body must be before a byte of it is read: its length within the cap, no
// content coding, JSON, one framing. The counted read for a chunked body.
#pragma once

#include <httplib.h>

#include <cstddef>
#include <optional>
#include <string>

namespace server {

// Checks the headers; false (and the refusal written, with Connection: close) when the body
// must not be read.
bool BodyHeadersAcceptable(const httplib::Request& req, httplib::Response& res, size_t cap);

// Reads the body, counting the decoded bytes as they come; nothing (and a 413 written) as
// soon as the count passes `cap`.
std::optional<std::string> ReadCappedBody(const httplib::ContentReader& reader,
                                          httplib::Response& res, size_t cap);

void RefuseTooLarge(httplib::Response& res, size_t cap);

}  // namespace server
