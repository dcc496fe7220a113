// libFuzzer target of the games server's body reader: the strict JSON object check and the
// typed fields each route reads, with the routes' own field lists, and the link code's
// normalising. None of it needs the database. No body may crash or throw; a refusal is a 400
// whose body is the error form; an accepted field has the type and size the route asked for.
#include <httplib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/progress/save_string.h"
#include "server/json_reply.h"
#include "server/secrets.h"

namespace {

using server::Json;

[[noreturn]] void Fail(const char* what, const std::string& body) {
    std::fprintf(stderr, "server_body_fuzz: %s\nbody: %s\n", what, body.c_str());
    std::abort();
}

// A refusal: one 400 in the shared error form; an acceptance writes nothing.
void CheckReply(const httplib::Response& res, bool accepted, const std::string& body) {
    if (accepted) {
        if (res.status != -1 || !res.body.empty()) Fail("an accepted body wrote a reply", body);
        return;
    }
    if (res.status != 400) Fail("a refusal that is not a 400", body);
    const Json reply = Json::parse(res.body, nullptr, false);
    if (!reply.is_object() || !reply.contains("error") || !reply["error"].is_string() ||
        !reply.contains("message") || !reply["message"].is_string())
        Fail("a refusal without the error form", body);
}

// Each route's reading, up to where the database takes over.
bool ReadRoute(int route, const httplib::Request& req, httplib::Response& res) {
    switch (route) {
        case 0: {  // PUT a save
            const auto body = server::ReadBody(
                req, res, {"data", "description", "played_time", "game_version", "reset"});
            if (!body) return false;
            const auto data = server::TextField(*body, "data", 1 << 20, true, res);
            if (!data) return false;
            const auto description = server::TextField(*body, "description", 256, true, res);
            if (!description || description->size() > 256) return false;
            const auto version = server::TextField(*body, "game_version", 32, false, res);
            if (!version || version->size() > 32) return false;
            const auto played = server::NumberField(*body, "played_time", res);
            if (!played) return false;
            if (!std::isfinite(*played)) Fail("a played time that is not finite", req.body);
            SaveRecord record;
            std::string why;
            (void)ParseSaveString(*data, record, &why);
            return true;
        }
        case 1: {  // POST an achievement
            const auto body = server::ReadBody(req, res, {"id", "percent"});
            if (!body) return false;
            const auto id = server::TextField(*body, "id", 64, true, res);
            if (!id) return false;
            if (id->size() > 64) Fail("an overlong id was accepted", req.body);
            const auto percent = server::NumberField(*body, "percent", res);
            if (!percent) return false;
            if (!std::isfinite(*percent)) Fail("a percent that is not finite", req.body);
            return true;
        }
        case 2: {  // POST a score
            const auto body = server::ReadBody(req, res, {"score"});
            if (!body) return false;
            const auto score = server::IntegerField(*body, "score", res);
            if (!score) return false;
            const Json& given = (*body)["score"];
            if (given.is_number_unsigned() ? given.get<uint64_t>() != uint64_t(*score)
                                           : given.get<int64_t>() != *score)
                Fail("a score that is not the one sent", req.body);
            return true;
        }
        case 3: {  // POST a device
            const auto body = server::ReadBody(req, res, {"name"});
            if (!body) return false;
            return bool(server::TextField(*body, "name", 32, false, res));
        }
        default: {  // POST a link code
            const auto body = server::ReadBody(req, res, {"code"});
            if (!body) return false;
            const auto typed = server::TextField(*body, "code", 32, true, res);
            if (!typed) return false;
            const std::string code = server::NormaliseLinkCode(*typed);
            if (!code.empty() && code.size() != 6) Fail("a link code of another length", req.body);
            return true;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int route = uint8_t(data[0] - '0') % 5;  // "0" to "4" pick the route
    httplib::Request req;
    req.method = "POST";
    req.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    httplib::Response res;
    const bool accepted = ReadRoute(route, req, res);
    CheckReply(res, accepted, req.body);
    return 0;
}
