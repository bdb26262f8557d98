// The current engine context's log as the log functions reach it, below the context's face: the
// context sets it when it becomes current and clears it when it goes.
#pragma once

namespace engine {

class Log;

void setCurrentLog(Log* log);

}  // namespace engine
