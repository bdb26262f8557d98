// The current engine context's reference pool and random source as the building blocks reach them,
// below the context's face: the context sets both when it becomes current and clears them when it goes.
#pragma once

namespace engine {

class AutoreleasePool;
class Random;

void setCurrentPool(AutoreleasePool* pool);
void setCurrentRandom(Random* random);

}  // namespace engine
