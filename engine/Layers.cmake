# The engine's layers, lowest first, and in each layer its modules, lowest first. Each layer is one
# static library; a module's code may include headers of its own module, of the modules listed before
# it in its layer and of the layers below, never of a module after it or a layer above. The engine's
# CMakeLists builds the libraries from this table and the test engine.layers (CheckLayers.cmake)
# checks every #include.
#   core      the building blocks, the logs, then the context's face (it names every service, and hands the
#             two below it its current pool, random source and log: base/Current.h, log/CurrentLog.h)
#   services  what the scene graph runs on: files, timers, the store, sound
#   scene     the scene graph, then its actions and its input, which act on its nodes
#   stage     what shows the scenes: the platform's faces (renderer, CPU picture and its codec, fonts,
#             window), the pixels (textures, sprites, labels, particles), the scene manager; last the
#             platform's SDL code (platform/Sdl*, a library of its own, engine_platform)
#   skeleton  the skeletal-animation runtime
#   engine    the context's maker (the one place that builds every service) and the umbrella target
#   harness   the deterministic test harness
# A module named folder/Prefix is the files of that folder whose names start with Prefix.
set(ENGINE_LAYERS core services scene stage skeleton engine harness)
set(ENGINE_LAYER_core base log context)
set(ENGINE_LAYER_services files scheduler store audio)
set(ENGINE_LAYER_scene scene actions input)
set(ENGINE_LAYER_stage platform render director platform/Sdl)
set(ENGINE_LAYER_engine)
set(ENGINE_LAYER_skeleton skeleton)
set(ENGINE_LAYER_harness harness)
# Files that sit above their module's layer: the context's maker builds every service.
set(ENGINE_FILE_LAYER_context/Context.cpp engine)
