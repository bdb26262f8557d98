// Depends on: the engine context, the log.
#include "engine/director/Application.h"

#include "engine/context/Context.h"
#include "engine/log/Log.h"

namespace engine {

Application::Application() {
    Context* context = Context::currentOrNull();
    if (!context) {
        logError("an application was made with no engine context; it is not registered");
        return;
    }
    // Only a message: registration goes on and overwrites the pointer, which the context does not
    // own.
    if (context->application()) logError("a second application was made; the newest one is used");
    context->setApplication(this);
}

Application::~Application() {
    Context* context = Context::currentOrNull();
    // The identity check matters when a newer application has registered, or another context is
    // current: destroying this one must not unregister that one.
    if (context && context->application() == this) context->setApplication(nullptr);
}

Application* Application::getInstance() {
    Context* context = Context::currentOrNull();
    return context ? context->application() : nullptr;
}

}  // namespace engine
