// JSON replies and bodies: the error form every refusal shares, and a strict body reader.
#pragma once

#include <httplib.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace server {

using Json = nlohmann::json;

void Reply(httplib::Response& res, int status, const Json& body);
// {"error": code, "message": message}
void Refuse(httplib::Response& res, int status, const std::string& code,
            const std::string& message);

// The body as a JSON object holding only `allowed` fields; otherwise a 400 is written and
// nothing is returned.
std::optional<Json> ReadBody(const httplib::Request& req, httplib::Response& res,
                             std::initializer_list<const char*> allowed);

// Typed fields; each writes a 400 naming the field and returns nothing when the field is
// missing (and `required`) or of the wrong type or size.
std::optional<std::string> TextField(const Json& body, const char* name, size_t maxBytes,
                                     bool required, httplib::Response& res);
std::optional<double> NumberField(const Json& body, const char* name, httplib::Response& res);
std::optional<int64_t> IntegerField(const Json& body, const char* name, httplib::Response& res);

}  // namespace server
