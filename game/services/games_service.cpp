// The active games service, the screens' listener and the printable status names.
#include "game/services/games_service.h"

namespace {
GamesService* activeService = nullptr;
ServiceScreenListener* screenListener = nullptr;
}  // namespace

std::string_view ToString(SavedGameStatus status) {
    switch (status) {
        case SavedGameStatus::Success:
            return "Success";
        case SavedGameStatus::TimeoutError:
            return "TimeoutError";
        case SavedGameStatus::InternalError:
            return "InternalError";
        case SavedGameStatus::AuthenticationError:
            return "AuthenticationError";
        case SavedGameStatus::BadInputError:
            return "BadInputError";
    }
    return "UnknownError";
}

GamesService::~GamesService() {
    if (activeService == this) activeService = nullptr;
}

GamesService* GamesService::Instance() {
    return activeService;
}

void GamesService::SetInstance(GamesService* service) {
    activeService = service;
}

ServiceScreenListener* GamesService::ScreenListener() {
    return screenListener;
}

void GamesService::SetScreenListener(ServiceScreenListener* listener) {
    screenListener = listener;
}
