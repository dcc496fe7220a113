// JSON replies and the strict body reader.
#include "server/json_reply.h"

#include <cmath>
#include <set>
#include <vector>

namespace server {

void Reply(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& code,
            const std::string& message) {
    Reply(res, status, Json{{"error", code}, {"message", message}});
}

// Parses with a callback that watches the keys, then checks the result in order: a JSON object, no
// repeated field, no unknown field. The callback is needed because the finished object holds one
// value per key and no longer shows a repetition.
std::optional<Json> ReadBody(const httplib::Request& req, httplib::Response& res,
                             std::initializer_list<const char*> allowed) {
    // Two values for one key would leave which one counts to the parser: refused.
    std::vector<std::set<std::string>> open;
    bool duplicate = false;
    Json body = Json::parse(
        req.body,
        [&](int, Json::parse_event_t event, Json& parsed) {
            if (event == Json::parse_event_t::object_start) {
                open.emplace_back();
            } else if (event == Json::parse_event_t::object_end) {
                if (!open.empty()) open.pop_back();
            } else if (event == Json::parse_event_t::key && !open.empty()) {
                duplicate = duplicate || !open.back().insert(parsed.get<std::string>()).second;
            }
            // Returning true keeps the value; false would make the parser drop it.
            return true;
        },
        false);
    // With exceptions turned off in the parse call, malformed text comes back as a discarded
    // value. This is tested before the duplicate flag, so broken JSON is reported as bad_body even
    // if a key was repeated in it.
    if (body.is_discarded() || !body.is_object()) {
        Refuse(res, 400, "bad_body", "the body must be a JSON object");
        return std::nullopt;
    }
    if (duplicate) {
        Refuse(res, 400, "duplicate_field", "a field is given twice");
        return std::nullopt;
    }
    // Looks at the top-level names; names inside nested objects are not compared with the list.
    for (const auto& [key, value] : body.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) {
            // The name is the client's text: shown escaped, in the JSON, never in a log.
            Refuse(res, 400, "unknown_field", "unknown field \"" + key + "\"");
            return std::nullopt;
        }
    }
    return body;
}

std::optional<std::string> TextField(const Json& body, const char* name, size_t maxBytes,
                                     bool required, httplib::Response& res) {
    const auto it = body.find(name);
    if (it == body.end()) {
        // An absent optional field reads as the empty string, so the caller cannot tell it from ""
        // sent on purpose. An explicit null is present but not a string, and is refused below.
        if (!required) return std::string();
        Refuse(res, 400, "bad_field", std::string("missing field \"") + name + "\"");
        return std::nullopt;
    }
    // The limit counts bytes, not characters: an "é" in UTF-8 uses two.
    if (!it->is_string() || it->get_ref<const std::string&>().size() > maxBytes) {
        Refuse(res, 400, "bad_field",
               std::string("\"") + name + "\" must be a text of at most " +
                   std::to_string(maxBytes) + " bytes");
        return std::nullopt;
    }
    // PostgreSQL's text ends at a NUL: what is stored would not be what was sent.
    if (it->get_ref<const std::string&>().find('\0') != std::string::npos) {
        Refuse(res, 400, "bad_field", std::string("\"") + name + "\" holds a NUL byte");
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::optional<double> NumberField(const Json& body, const char* name, httplib::Response& res) {
    const auto it = body.find(name);
    // The type is tested first because converting a non-number would throw. Integers are accepted
    // and widened to double.
    if (it == body.end() || !it->is_number() || !std::isfinite(it->get<double>())) {
        Refuse(res, 400, "bad_field", std::string("\"") + name + "\" must be a finite number");
        return std::nullopt;
    }
    return it->get<double>();
}

std::optional<int64_t> IntegerField(const Json& body, const char* name, httplib::Response& res) {
    const auto it = body.find(name);
    // Goes by how the number is written: 5 is an integer, 5.0 is a float and is refused.
    if (it == body.end() || !it->is_number_integer()) {
        Refuse(res, 400, "bad_field", std::string("\"") + name + "\" must be an integer");
        return std::nullopt;
    }
    // The parser stores non-negative integers as unsigned. Without this test 9223372036854775808
    // would turn negative in the conversion below.
    if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)) {
        Refuse(res, 400, "bad_field", std::string("\"") + name + "\" is too large");
        return std::nullopt;
    }
    return it->get<int64_t>();
}

}  // namespace server
