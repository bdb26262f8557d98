// Depends on: the context's face, the standard library.
#include <cstdio>
#include <cstdlib>

#include "engine/base/Current.h"
#include "engine/context/Context.h"
#include "engine/log/CurrentLog.h"

namespace engine {

namespace {
// Not owned. The context's constructor points it at the new context, and the destructor clears it
// only if it still points there.
Context* current = nullptr;
}

void Context::setCurrent(Context* context) {
    current = context;
    // The pool, random source and log switch together with the context, so passing null leaves
    // none of them pointing into a context being torn down.
    setCurrentPool(context ? &context->pool_ : nullptr);
    setCurrentRandom(context ? &context->random_ : nullptr);
    setCurrentLog(context ? &context->log_ : nullptr);
}

Context* Context::currentOrNull() {
    return current;
}

Trace* Context::listeningTrace() {
    return current && current->trace().enabled() ? &current->trace() : nullptr;
}

Context& context() {
    if (!current) {
        std::fputs(
            "engine: context() was called with no engine context; make one first (the launcher, the "
            "harness or the platform glue does)\n",
            stderr);
        std::abort();
    }
    return *current;
}

}  // namespace engine
