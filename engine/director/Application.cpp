#include "engine/director/Application.h"

#include "engine/log/Log.h"

namespace engine {

namespace {
Application* instance = nullptr;
}

Application::Application() {
    if (instance) logError("a second application was made; the newest one is used");
    instance = this;
}

Application::~Application() {
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() {
    return instance;
}

}  // namespace engine
